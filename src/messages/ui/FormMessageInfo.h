#pragma once
// The measurement text window: up to eight measurement infos of four lines (font size, position,
// colour, text) over the main window's measurement fields, sent in one frame of command 0x97 to
// the single board, one sign or a group. Only the send button stores the edits in the fields; the
// opener saves them after the window closed.
#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "appcore/AppServices.h"
#include "appcore/TargetSelection.h"
#include "messages/DisplaySettings.h"
#include "messages/MeasureCommands.h"
#include "registry/SignRecord.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
struct TMessageInfoContext {
  TAppServices& services;
  TMeasureCommands& commands;  // the send of the window's frame to its target choice
  int multiComm = 0;           // 1: sign-list mode, the window shows its target choice
  bool driveMode = false;      // removable-drive mode: the button stores, nothing is sent
  TMeasureInfos& infos;  // MeasureInfoOn, MeasureFont, MeasureX, MeasureY, MeasureColor, MeasureText
  int measFileCount = 0;
  int programType = 2;
  bool flagRedGrnReverse = false;
  // The main window's target: its entries are copied when the window opens, and it takes the
  // window's choice before a send (null: none).
  TTargetSelection* target = nullptr;
};

class TFormMessageInfo : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kInfos = 8;
  static constexpr int kLines = 4;

  explicit TFormMessageInfo(TMessageInfoContext context, QWidget* parent = nullptr);

  std::array<QGroupBox*, kInfos> TntGroupBox{};
  std::array<QCheckBox*, kInfos> cbInfo{};
  std::array<std::array<QComboBox*, kLines>, kInfos> cbFontSize{}, cbColor{};
  std::array<std::array<QSpinBox*, kLines>, kInfos> udX{}, udY{};
  std::array<std::array<QLineEdit*, kLines>, kInfos> eData{};
  std::array<QLabel*, 20> laInfo{};
  QLabel* laNoInfo = nullptr;  // in place of the infos when none is set up
  QLabel* Label1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QPushButton *btnCon = nullptr, *BitBtnCancel = nullptr;

 public slots:
  void btnConClick();
  void cbInfoMouseDown();

 private:
  void BuildInfo(int i, int left);
  void FormCreate();
  void LayOutButtons();
  void StoreInfo(int i);
  void SendPayload(const QByteArray& payload);
  void eDataEdited(int info, int line, const QString& text);

  TMessageInfoContext c_;
  std::array<std::array<QString, kLines>, kInfos> lastText_{};  // what each edit held before a key
};
