#pragma once
// The firmware window: what the addressed board reports of itself, the chosen image file and its
// information block, the version check, and the upgrade (or, in drive mode, the image written for
// a removable drive).
#include <QDialog>

#include "transfer/FirmwareTransfer.h"
#include "transfer/TransferContext.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormFirmware : public QDialog {
  Q_OBJECT
 public:
  TFormFirmware(TTransferContext context, QWidget* parent = nullptr);
  ~TFormFirmware() override;

  QWidget* body = nullptr;
  QLabel* TeLabel1 = nullptr;
  QLabel* Label1 = nullptr;  // the board's information (the version replies write it)
  QLabel* TeLabel2 = nullptr;
  QLabel* Label2 = nullptr;  // the file's information
  QLabel* TntLabel2 = nullptr;
  QLineEdit* ePath = nullptr;
  QLabel* Label14 = nullptr;
  QComboBox* CBDisplay = nullptr;
  QPushButton* BVerCheck = nullptr;
  QPushButton* FileOpen = nullptr;
  QPushButton* DataTransfer = nullptr;
  QPushButton* BUSBDrive = nullptr;
  QPushButton* BitBtnOk = nullptr;

  int FirmwareLayout = 0;
  int FirmwareFileVersion = 0;

  TFirmwareTransfer& Transfer() { return transfer_; }

 public slots:
  void FormCreate();
  void FileOpenClick();
  void BVerCheckClick();
  void DataTransferClick();
  void BUSBDriveClick();
  void BitBtnOkClick();

 private:
  // Reads the file's information into Label2; false (with the status text) when it is empty or
  // cannot be read.
  bool ReadFileInformation(const QString& path);
  // The firmware path the field shows, for Send and the drive copy.
  QString FieldPath();

  TTransferContext c_;
  TFirmwareTransfer transfer_;
};
