#pragma once
// The font window: three font rows, each a board font file of one kind or, on a KELM-G board
// (and over HDMI), a Windows font face; the choice is stored in the settings and sent to the
// single board, one sign or a group (in drive mode it only prepares the files for the drive).
#include <QDialog>
#include <array>

#include "transfer/FontTransfer.h"
#include "transfer/TransferContext.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormFont : public QDialog {
  Q_OBJECT
 public:
  TFormFont(TTransferContext context, QWidget* parent = nullptr);

  QWidget* body = nullptr;
  QGroupBox* rgFontSetup = nullptr;
  QLabel *laFontLabel1 = nullptr, *laFontLabel2 = nullptr, *laFontLabel3 = nullptr;
  std::array<QComboBox*, 3> cbFontKind{};                // cbFontKind1..3
  std::array<std::array<QLineEdit*, 3>, 2> eFont{};      // eFont11..13, eFont21..23 (set 2 hidden)
  std::array<std::array<QToolButton*, 3>, 2> sbPathFont{};
  std::array<QCheckBox*, 3> cWFont{};
  std::array<QComboBox*, 3> cbWFont1{};                  // cbWFont11..13
  QLabel* Label14 = nullptr;
  QComboBox* CBDisplay = nullptr;
  QPushButton* BtnSend = nullptr;
  QPushButton* BitBtnOk = nullptr;

  // The rows as the controls hold them (both sets take the kind combos).
  TFontRows Rows() const;

 public slots:
  void FormCreate();
  void FillFaceNames();
  void sbPathFontClick();
  void cbFontKind2Click();
  void cbFontKind3Click();
  void cbWFontClick();
  void BtnSendClick();
  void BitBtnOkClick();

 private:
  bool FacesAvailable() const;
  void EnableRow(int row);

  TTransferContext c_;
};
