#pragma once
// The message console. This build holds its controller commands page (tsETC): message storage
// control, the two signal outputs, power, clock and clock read, the link set-up and board size
// buttons; the target combo CBDisplay below the pages (sign-list mode); the board preview panels
// and the window size that follows the board. The message pages come with the consoles.
#include <QDialog>
#include <QStringList>

#include "appcore/AppServices.h"
#include "messages/ui/ConsoleCommands.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TBoardData;

class TFormProtocol : public QDialog {
  Q_OBJECT
 public:
  // boardData: the board link's data, whose clock replies the page shows while the console is
  // open (null: none).
  TFormProtocol(TAppServices& services, const TConsoleSettings& settings, TConsoleCommands& commands,
                TBoardData* boardData, QWidget* parent = nullptr);
  ~TFormProtocol() override;

  // The page's command buttons and the whole console on or off, then the console to the front.
  void EnableCommands(bool enable);
  // The preview panels and the window size for the board size of the settings.
  void LayOutBoard(const TConsoleSettings& settings);

  QTabWidget* pcMessage = nullptr;
  QWidget* tsETC = nullptr;
  QGroupBox* gbSync = nullptr;
  QLabel *TeLabel22 = nullptr, *TeLabel23 = nullptr, *SLabel1 = nullptr, *SLabel2 = nullptr;
  QComboBox *cbSoundSec1 = nullptr, *cbSoundSec2 = nullptr;
  QPushButton* SendSync = nullptr;
  QGroupBox* RGSaveControl = nullptr;
  QRadioButton *rbChange = nullptr, *rbClear = nullptr;
  QPushButton* SendSaveControl = nullptr;
  QPushButton *BComPort = nullptr, *BKELMSize = nullptr;
  QPushButton *BitBtnPowerLEDOn = nullptr, *BitBtnPowerLEDOff = nullptr, *BitBtnSyncLED = nullptr,
              *BKELMTime = nullptr;
  QLabel* Label25 = nullptr;
  QLabel* Label20 = nullptr;
  QComboBox* CBDisplay = nullptr;
  QFrame *PBoardSide = nullptr, *PanelPreMain = nullptr, *PanelBoard = nullptr, *PanelMidBoard = nullptr,
         *PanelSmlBoard = nullptr;

 public slots:
  void SendSaveControlClick();
  void SendSyncClick();
  void BitBtnPowerLEDOnClick();
  void BitBtnPowerLEDOffClick();
  void BitBtnSyncLEDClick();
  void BKELMTimeClick();
  void BComPortClick();
  void BKELMSizeClick();
  void tsShow(int page);

 private:
  void BuildCommandsPage();
  void FormCreate();
  void CopySignCombo();
  TTargetChoice Target() const;
  TWalkControls PageControls();
  int OutputIndex(const QComboBox* combo) const;

  TAppServices& services_;
  TConsoleSettings settings_;
  TConsoleCommands& commands_;
  TBoardData* boardData_;
};
