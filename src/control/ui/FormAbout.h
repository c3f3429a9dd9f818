#pragma once
// The information window: product title, edition and version, trademark and mail lines, the
// maker's web link and logo (when ShowHomePage is on), the folders the program keeps its files
// in, and the version read of one controller or of every sign of the sign list (BVerCheck).
#include <QDialog>

#include "control/ControlContext.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QWidget;

class TFormAbout : public QDialog {
  Q_OBJECT
 public:
  TFormAbout(TControlContext context, QWidget* parent = nullptr);
  ~TFormAbout() override;

  QTabWidget* pcInfor = nullptr;
  QWidget *tsProduct = nullptr, *tsFolder = nullptr;
  QLabel *ImageLogo = nullptr, *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label7 = nullptr,
         *Label5 = nullptr, *Label6 = nullptr, *Label4 = nullptr, *Label14 = nullptr;
  QTextEdit* reFolder = nullptr;
  QComboBox* CBDisplay = nullptr;
  QPushButton *BVerCheck = nullptr, *BSave = nullptr;

  // The maker's web address that Label4 shows and opens.
  static QString WebAddress();

 public slots:
  void BVerCheckClick();
  void Label4Click();
  // The folder page has no version read: the button shows on the product page only.
  void pcInforClick(int page);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildProductPage();
  void BuildFolderPage();
  void FormCreate();

  TControlContext c_;
};
