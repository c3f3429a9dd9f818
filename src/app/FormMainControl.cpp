// The main window's part in the controller commands: its online menu items and BReset, the daily
// clock job, the information and other-settings windows, and what the commands ask of it
// (TControlHost): its sign combo, the end of a reset, the language switch, the colour dialog.
#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "app/AppTexts.h"
#include "app/ExternalPrograms.h"
#include "app/FormMain.h"
#include "app/MainSchedule.h"
#include "control/OnlineCommands.h"
#include "control/ui/FormAbout.h"
#include "control/ui/FormEtcSetting.h"
#include "link/BoardLink.h"
#include "link/Firmware.h"
#include "registry/FormUserSet.h"
#include "schedule/ScheduleCodes.h"

// ---------------------------------------------------------------------------------------------
// Making the commands and the board data they show.

void TFormMain::FillControlSettings() {
  TControlSettings& c = ControlSettings;
  c.ProgramType = Settings.ProgramType;
  c.ProgramVersionParts = VersionParts;
  c.DisplayType = Settings.DisplayType;
  c.ColorOder = Settings.ColorOder;
  c.LanguageName = Settings.LanguageName;
  c.MainFormHide = Settings.MainFormHide;
  c.ShowHomePage = Settings.ShowHomePage;
  c.ShowTitleLeft = Settings.ShowTitleLeft;
  c.LogFolder = Folders.LogFolder;
  c.HomePage = Settings.HomePage;
  c.FlagVersionCheck = Settings.FlagVersionCheck;
  c.DivPort1 = Settings.DivPort[0];
  c.KELMType = Settings.KELMType;
  c.SysFolderPath = AppDir + Folders.SysFolder;
}

void TFormMain::TakeControlSettings() {
  const TControlSettings& c = ControlSettings;
  Settings.DisplayType = c.DisplayType;
  Settings.ColorOder = c.ColorOder;
  Settings.LanguageName = c.LanguageName;
  Settings.MainFormHide = c.MainFormHide;
  // The other-settings window changes the frame options on the link itself.
  Settings.CrcCheck = link_->settings.CrcCheck;
  Settings.FlagDlePacket = link_->settings.FlagDlePacket;
}

TControlContext TFormMain::ControlContext() {
  return TControlContext{*this, *link_, UserSetForm->SignRecords(), ControlSettings, *this};
}

void TFormMain::CreateControlCommands() {
  if (onlineCommands_ || !UserSetForm) return;
  FillControlSettings();
  onlineCommands_ = std::make_unique<TOnlineCommands>(ControlContext());
}

void TFormMain::ConnectBoardData() {
  // Replies that the main window shows: the board clock, the version panel; the clock text takes
  // the weekday names of the present language.
  TBoardWindowHooks& hooks = link_->board.hooks;
  hooks.mainClock = [this](const QString& text) {
    boardClock_ = text;
    UpdateClockLabel();
  };
  hooks.versionCaption = [this](const QString& text) { pVerInfor->setText(text); };
  hooks.weekdayText = [this](int weekday) {
    QStringList names;
    for (int i = 1; i <= 7; ++i) names << UiText(QString("FormOnOffTimecbDateItem%1").arg(i));
    return WeekdayText(static_cast<unsigned>(weekday), names);
  };
  // What the board said last, as the settings keep it, until a board says more.
  link_->board.VerInfo1 = Settings.VerInfo1;
  link_->board.VerInfo2 = Settings.VerInfo2;
  link_->board.FirmwareVersion_ = FirmwareVersionFromText(Settings.VerInfo2, 6.5f);
  link_->board.BoardReportedDepth = Settings.ProgramType;
}

TTargetChoice TFormMain::SignComboChoice() const { return {cbSign->currentIndex(), cbSign->currentText()}; }

// ---------------------------------------------------------------------------------------------
// The online menu, BReset and the daily job.

void TFormMain::OnlineCommandClick() {
  const QString name = sender() ? sender()->objectName() : QString("mmKELMShow");
  if (!onlineCommands_) return;
  FillLinkSettings();
  QAction* item = MenuItem(name);
  const TWalkControls controls{[item] { if (item) item->setEnabled(false); },
                                  [item] { if (item) item->setEnabled(true); }};
  if (name == "mmPowerOn") onlineCommands_->PowerOn(SignComboChoice(), controls);
  else if (name == "mmPowerOff") onlineCommands_->PowerOff(SignComboChoice(), controls);
  else if (name == "mmTimeSync") onlineCommands_->SetClock(SignComboChoice(), QDateTime::currentDateTime(), controls);
  else if (name == "mmKELMTimeRead") onlineCommands_->ReadClock(SignComboChoice(), controls);
  else if (name == "BReset") onlineCommands_->Reset(SignComboChoice());
  else ReportMissingCommand(name);  // the board view belongs to the preview
}

void TFormMain::SyncBoardTime() {
  if (!onlineCommands_) return;
  FillLinkSettings();
  onlineCommands_->SetClock(SignComboChoice(), QDateTime::currentDateTime());
}

// ---------------------------------------------------------------------------------------------
// The windows.

void TFormMain::NEtcSetingClick() {
  if (!UserSetForm) return;
  FillLinkSettings();
  FillControlSettings();
  {
    TFormEtcSetting window(ControlContext(), this);
    EtcSettingForm = &window;
    RunDialog(window);
    EtcSettingForm = nullptr;
  }
  TakeControlSettings();
  SaveSettings();
}

void TFormMain::NAboutClick() {
  if (!UserSetForm) return;
  FillLinkSettings();
  FillControlSettings();
  {
    TFormAbout window(ControlContext(), this);
    AboutForm = &window;
    RunDialog(window);
    AboutForm = nullptr;
  }
}

// ---------------------------------------------------------------------------------------------
// TControlHost

QStringList TFormMain::SignComboEntries() const {
  QStringList entries;
  for (int i = 0; i < cbSign->count(); ++i) entries << cbSign->itemText(i);
  return entries;
}

void TFormMain::SetSignComboIndex(int index) {
  const QString before = cbSign->currentText();
  cbSign->setCurrentIndex(index >= 0 && index < cbSign->count() ? index : -1);
  if (cbSign->currentText() != before) cbSignClick();  // as the operator's choice would
}

void TFormMain::EndBoardViewAndPreview() {
  LeaveBoardView();
  if (SpeedButtonPreview->isChecked()) {
    SpeedButtonPreview->setChecked(false);
    PreviewClick();
  }
  EnableEditing(true);
}

void TFormMain::ShowMemoryUsage() {
  schedule_->Run([](TScheduleWorkspace& w) { w.Grid.ShowMemoryUsage(); });
}

bool TFormMain::ChooseColour(QColor* colour) {
  if (ColourDialogHook) return ColourDialogHook(colour);
  const QColor chosen = QColorDialog::getColor(*colour, this);
  if (!chosen.isValid()) return false;
  *colour = chosen;
  return true;
}

void TFormMain::OpenWebAddress(const QString& address) {
  // Only a web address: a caption must not make a click run a program or open a local file.
  if (!IsWebAddress(address)) {
    WriteLog("", AppText(*this, "AppHomePageRefused").arg(address), clRed);
    return;
  }
  if (Programs.openDefault && Programs.openDefault(address)) WriteLog("", AppText(*this, "AppProgramStarted").arg(address));
  else WriteLog("", AppText(*this, "AppProgramNotStarted").arg(address), clRed);
}

void TFormMain::OpenLinkSetup(QWidget*) {
  if (Settings.MultiComm == 1) NSignMultiClick();
  else NPortClick();
}

TConsoleSettings TFormMain::ConsoleSettings() const {
  TConsoleSettings s;
  s.MultiComm = Settings.MultiComm;
  s.SaveControl = Display.EntInfo.SaveControl;
  s.ModuleWidth = Settings.ModuleWidth;
  s.ModuleHeight = Settings.ModuleHeight;
  s.SmlBoardWidth = SmlBoardWidth;
  s.SmlBoardHeight = SmlBoardHeight;
  s.PreviewZoom = MenuSetup.PreviewZoom;
  return s;
}
