#pragma once
// The editor of one sign of the sign list: name, group, link kind and address, board size, board
// number and notice. Apply writes what the boxes show into the sign's record; the list's file
// takes it at the next save. First, previous, next and last walk the list (unapplied edits are
// dropped, as the operator expects from a record editor).
#include <QDialog>
#include <QStringList>

#include "appcore/AppServices.h"
#include "link/ui/SerialPortCombo.h"
#include "registry/SignList.h"
#include "registry/SignListSettings.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;
class QLabel;
class QCheckBox;
class TUpDown;

// This PC's first IPv4 adapter address that is not loopback, or "127.0.0.1".
QString LocalAdapterIp();

class TFormSignInput : public QDialog {
  Q_OBJECT
 public:
  TFormSignInput(TAppServices& services, TSignList& list, int row, const QStringList& groupNameList,
                 TSignListContext context, QWidget* parent = nullptr);
  ~TFormSignInput() override;

  int CurrentRow() const { return row_; }  // 0-based index of the sign shown
  void ShowRecord(int row);
  void FillComPorts();

  QLabel* Label7 = nullptr;
  QLabel* laSignNo = nullptr;
  QLineEdit* Edit7 = nullptr;
  TUpDown* UpDownSignNo = nullptr;
  QLineEdit* Edit10 = nullptr;
  QComboBox* cbGroupName = nullptr;
  QRadioButton* rbSerial = nullptr;
  QGroupBox* gbSerial = nullptr;
  TSerialPortCombo* ComBox1 = nullptr;  // the machine's ports, then the stored name as stored
  QComboBox* BaudBox1 = nullptr;
  QRadioButton* rbLAN = nullptr;
  QGroupBox* gbLAN = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLineEdit* Edit3 = nullptr;
  QCheckBox* cbDDNS = nullptr;
  QRadioButton* rbServer = nullptr;
  QGroupBox* gbServer = nullptr;
  QLineEdit* Edit11 = nullptr;
  QRadioButton* rbUDP = nullptr;
  QGroupBox* gbUDP = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit12 = nullptr;
  QRadioButton* rbCDMA = nullptr;
  QLineEdit* Edit4 = nullptr;
  TUpDown* UpDownHeight = nullptr;
  QLineEdit* Edit5 = nullptr;
  TUpDown* UpDownWidth = nullptr;
  QLineEdit* Edit6 = nullptr;
  QPushButton* BFirst = nullptr;
  QPushButton* BRev = nullptr;
  QPushButton* BNext = nullptr;
  QPushButton* BLast = nullptr;
  QPushButton* BApply = nullptr;
  QPushButton* BCancel = nullptr;

 signals:
  void Applied(int row);

 public slots:
  bool BApplyClick();
  void BFirstClick();
  void BRevClick();
  void BNextClick();
  void BLastClick();
  void rbSerialClick();
  void Edit4KeyUp();
  void Edit5KeyUp();
  void Edit7KeyUp();
  void UpDownHeightClick();
  void UpDownWidthClick();
  void UpDownSignNoClick();

 private:
  void BuildControls();
  void FormCreate(int row);
  void UpdateNavigation();
  void ShowConversionError(const QString& text);
  // Reads a number box on key release: default when it is no number, clamped to the spinner.
  void TakeBox(QLineEdit* box, TUpDown* spinner, int fallback, int digits);
  static void FormatBox(QLineEdit* box, const TUpDown* spinner, int digits);

  TAppServices& services_;
  TSignList& list_;
  int row_ = 0;
  QStringList groupNames_;
  TSignListContext context_;
  const TSignListSettings& settings_;
  const TLinkSettings& link_;
};
