#pragma once
// What the converter's window uses of its program: its UI text table, read from the language
// file in Sys/lang, its message box (the suite's dialog with a 600-pixel width limit) and a log
// that goes to the standard error stream (the converter has no event log view).
#include <QPointer>
#include <QWidget>

#include "appcore/AppServices.h"
#include "lang/ProgramTexts.h"
#include "lang/UiTextTable.h"

namespace movie {

// The converter's message boxes are at most 600 pixels wide (the main program's 720).
inline constexpr int kConverterMessageBoxWidth = 600;

class TConverterServices : public TAppServices {
 public:
  // The window the message boxes are centred over.
  void SetOwner(QWidget* owner) { owner_ = owner; }

  // Reads Sys/lang/vt_<language>.ini of the program folder into the text table; keys the file
  // lacks keep their built-in texts (Korean for "korea" in any letter case, else English).
  void LoadUiTexts(const QString& language);

  void WriteLog(const QString& prefix, const QString& message, TColor colour = clBlack) override;
  int ShowMessageBox(const TMessageBoxArgs& args) override;
  QString UiText(const QString& key) const override;

 private:
  QPointer<QWidget> owner_;
  lang::TUiTextTable texts_;
  lang::TTextsInForce inForce_{texts_};  // what the movie reader without services reads
};

}  // namespace movie
