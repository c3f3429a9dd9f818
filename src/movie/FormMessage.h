#pragma once
// The converter's message box: the suite's dialog with one to three buttons, sized from the
// caller's width in characters and number of lines, here at most 600 pixels wide.
#include <QDialog>

#include "app/AppServices.h"

class QLabel;
class QPushButton;

namespace movie {

class TFormMessage : public QDialog {
  Q_OBJECT
 public:
  explicit TFormMessage(QWidget* owner);

  // Lays the box out for args (caption: the window's title text).
  void Prepare(const QString& caption, const TMessageBoxArgs& args);
  // Shows a box modally and returns the button pressed (mrYes, mrNo, mrCancel) or mrNone.
  static int Run(QWidget* owner, const QString& caption, const TMessageBoxArgs& args);

  // The window's outer width for a width in characters: 20 pixels each, from 300 to 600.
  static int WidthForChars(int widthChars);

  int Tag = mrNone;
  QLabel* laMessage = nullptr;
  QPushButton* btnYes = nullptr;
  QPushButton* btnNo = nullptr;
  QPushButton* btnCancel = nullptr;

 public slots:
  void btnYesClick();
  void btnNoClick();
  void btnCancelClick();
};

}  // namespace movie
