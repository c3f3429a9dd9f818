#pragma once
// The drive chooser: the operator picks one of the removable drives when none has a medium
// (upload/DriveChoice.h asks for it through the host, TUploadWindowHost).
#include <QDialog>
#include <vector>

#include "platform/RemovableDrives.h"

class QLabel;
class QPushButton;
class QTableWidget;
class TAppServices;

class TFormDriveView : public QDialog {
  Q_OBJECT
 public:
  // readTexts: the read-back's captions ("Read at USB Memory", "Read").
  TFormDriveView(TAppServices& services, bool readTexts, QWidget* parent = nullptr);

  std::vector<platform::TDriveInfo> Candidates;
  void FillDriveList();
  void MarkDriveRow(int row);  // row 1 is the first drive
  int ChosenIndex() const { return chosen_; }

  QLabel* laSchName = nullptr;
  QTableWidget* sgSchGrid = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnCon = nullptr;

 public slots:
  void btnSaveClick();
  void btnConClick();

 private:
  std::vector<quint8> marks_;
  int chosen_ = 0;
};
