#pragma once
// The background list window: the operator chooses a background list (.bgp) and sends it with its
// files to the single board, one sign or a group. The reserve list row (a .pla sent with an
// advertising cycle) and the special list row (.vt3) are made and kept hidden, as the boards in
// the field expect only background lists from here.
#include <QDialog>

#include "transfer/ListTransfer.h"
#include "transfer/TransferContext.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormKELMImage : public QDialog {
  Q_OBJECT
 public:
  TFormKELMImage(TTransferContext context, QWidget* parent = nullptr);

  QWidget* body = nullptr;  // every control; disabled while a send runs
  QGroupBox* rgImageSetup = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* eBlockImg = nullptr;
  QToolButton* sbBIPath = nullptr;
  QPushButton* BtnSend = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* eBlockAni = nullptr;
  QToolButton* sbBAPath = nullptr;
  QLabel* laLabel1 = nullptr;
  QComboBox* cbADCycle = nullptr;
  QPushButton* BtnSend2 = nullptr;
  QCheckBox* cbInforImg = nullptr;
  QLineEdit* eInforImg = nullptr;
  QToolButton* sbIIPath = nullptr;
  QLabel* Label14 = nullptr;
  QComboBox* CBDisplay = nullptr;
  QPushButton* BitBtnOk = nullptr;

  TListTransfer& Transfer() { return transfer_; }

 public slots:
  void FormCreate();
  void sbPathClick();
  void BtnSendClick();
  void BitBtnOkClick();

 private:
  QString ListFolder() const;
  // The background list the window sends: the schedule's (key BlockImageFileName).
  QString& BackgroundListPath() const;
  void ShowStoredList(QLineEdit* edit, const QString& stored);

  TTransferContext c_;
  TListTransfer transfer_;
};
