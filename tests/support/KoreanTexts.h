#pragma once
// Running a window or a command with the Korean texts in force, and finding the program's own
// texts that still show in English there. A text counts as shown in English when a line holds a
// run of two words or more of the English form of a row of the program's texts (the parts between
// its placeholders), or when a control's whole caption is a one-word English form; rows whose two
// forms are alike (captions the windows were designed with) never count.
#include <QString>
#include <QStringList>
#include <functional>
#include <ostream>

#include "lang/ProgramTexts.h"
#include "lang/UiTextTable.h"

class QWidget;

// A list of findings shows as its lines when a check fails.
inline void PrintTo(const QStringList& list, std::ostream* os) { *os << list.join('\n').toStdString(); }
class TTestServices;

// The program's own texts in Korean, in force for code without services at hand (readers,
// previews), while it lives.
class TKoreanTextsInForce {
 public:
  TKoreanTextsInForce();

 private:
  lang::TUiTextTable table_;
  lang::TTextsInForce inForce_{table_};
};

// The keys of the rows whose English form the text shows, with the text: "<key>: <text>".
QStringList EnglishProgramTextsIn(const QString& text);
// The same over every logged line and message box of services.
QStringList EnglishProgramTextsLogged(const TTestServices& services);
// The same over what window and its child controls show: captions, titles, list items, tool tips.
QStringList EnglishProgramTextsShownBy(const QWidget& window);

// Whether text holds a Hangul syllable.
bool HasHangul(const QString& text);
// What Qt's own file dialog that open shows says: its look-in, file-name, file-type labels and its
// cancel button, read as soon as it is shown, then the dialog is cancelled. Empty when none showed.
QStringList FileDialogTextsOnceShown(const std::function<void()>& open);
