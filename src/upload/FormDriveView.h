#pragma once
// The drive chooser: a removable drive with a medium is taken at once; only when there is none
// does the operator pick one of the removable drives in TFormDriveView. Fixed disks are never
// offered, so a board file set never lands on the machine's own disks by mistake.
#include <QDialog>
#include <functional>
#include <vector>

#include "platform/RemovableDrives.h"

class QLabel;
class QPushButton;
class QTableWidget;
class TAppServices;
class TUploadHost;

using TDriveLister = std::function<std::vector<platform::TDriveInfo>()>;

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

// The drive a drive command works on (its root folder), or an empty text when there is none or
// the operator cancelled; "There is no removable disk." is shown when there is none.
QString ChooseDrive(TAppServices& services, TUploadHost& host, const TDriveLister& lister, bool readTexts);
