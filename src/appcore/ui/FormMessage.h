#pragma once
// The one modal question and notice dialog of the programs, and the layout it takes from the
// caller's width in characters and number of text lines. The box then grows to its text as the
// label's font draws it: wider, up to its widest size, while a line does not fit, a line still
// wider broken between words (or anywhere in a word longer than the line, a path or a script
// written without blanks), and as high as the lines, the buttons always below them.
// Operations that wait may also create the dialog themselves as a modeless note: they rely only on
// its controls, its click handlers and the Tag codes 6, 7 and 2.
#include <QDialog>

#include "appcore/AppServices.h"

class QFont;
class QLabel;
class QPushButton;

inline constexpr int kMessageBoxMaxWidth = 720;  // the movie converter uses 600

struct TMessageBoxLayout {
  int windowWidth = 0;
  int windowHeight = 0;
  int labelTop = 0;
  int labelHeight = 0;
  int buttonTop = 0;
  int buttonLeft[3] = {};
  bool buttonVisible[3] = {};
  int buttonCount = 1;
  int widestWidth = kMessageBoxMaxWidth;  // the box grows no wider for its text
};

// 20 px a character (300 to maxWidth), the label 18 + 13 px a line, the row of buttons centred.
TMessageBoxLayout LayOutMessageBox(int widthChars, int extraLines, int buttonCount, int maxWidth = kMessageBoxMaxWidth);

// The layout grown to message as font draws it (see above); *shown gets the text the label shows,
// its long lines broken.
TMessageBoxLayout FitMessageBox(const TMessageBoxLayout& layout, const QString& message, const QFont& font,
                                QString* shown);

class TFormMessage : public QDialog {
  Q_OBJECT
 public:
  explicit TFormMessage(QWidget* owner);

  int Tag = 0;  // the outcome: 6, 7 or 2 from the buttons, 0 when closed otherwise
  QLabel* laMessage;
  QPushButton* btnYes;
  QPushButton* btnNo;
  QPushButton* btnCancel;

  // Puts the caller's texts, colour and the layout, grown to the text, on the window.
  void Arrange(const TMessageBoxArgs& args, const QString& caption, const TMessageBoxLayout& layout);

 public slots:
  void btnYesClick();
  void btnNoClick();
  void btnCancelClick();
};

// Builds, shows modally and frees the dialog; returns its Tag.
int RunMessageBox(QWidget* owner, const TMessageBoxArgs& args, const QString& caption,
                  int maxWidth = kMessageBoxMaxWidth);
