// The main window's part in the schedule upload, the drive export and read-back and the
// unattended sending: it makes them once, runs them on its schedule and lends them its controls.
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "app/FormMain.h"
#include "app/MainPreviewPlayback.h"
#include "app/MainSchedule.h"
#include "app/StringGrid.h"
#include "control/ConsoleControl.h"
#include "link/BoardLink.h"
#include "platform/FileNames.h"
#include "registry/ui/FormUserSet.h"
#include "upload/BoardFileSet.h"
#include "upload/DriveExport.h"
#include "upload/ScheduleUpload.h"
#include "records/TextRecord.h"
#include "upload/UnattendedSending.h"

// ---------------------------------------------------------------------------------------------
// Making the commands.

void TFormMain::CreateUploadCommands() {
  if (bench_.Unattended() || !signListRead_) return;
  // Read when a command runs, so that a test may name its drives after the start.
  const TDriveLister drives = [this] { return DriveLister ? DriveLister() : platform::RemovableDrives(); };
  bench_.CreateUpload(uploadHost_, [this](int page) { return NormalMessageSection(page); }, drives);
  // The one set of timers: the unattended sending's handlers run on them; the clock label follows
  // the clock timer.
  TUnattendedSending& unattended = *bench_.Unattended();
  BootTimer = &unattended.BootTimer;
  GolfTimer = &unattended.GolfTimer;
  NowTimer = &unattended.NowTimer;
  connect(BootTimer, &QTimer::timeout, this, [this] { BootTimerRan = true; });
  connect(NowTimer, &QTimer::timeout, this, [this] { UpdateClockLabel(); });
  // The upload button is down while the upload runs, and only then.
  connect(&bench_.Upload()->BoardRun(), &TBoardRun::changed, this, [this] { ShowUploadRun(); });
}

void TFormMain::ShowUploadRun() {
  const TScheduleUpload* upload = bench_.Upload();
  SpeedButtonSchTransfer->setChecked(upload && upload->BoardRun().Running());
}

std::optional<TTextRecordSection> TFormMain::NormalMessageSection(int page) const {
  if (page < 0 || page >= kNormalMessagePages) return std::nullopt;
  // Slot 0 is the emergency page; normal page p is slot p + 1.
  return ConsoleRecordSection(Display.Protocol.ConsoleMessages[static_cast<size_t>(page + 1)][0]);
}

// ---------------------------------------------------------------------------------------------
// The upload command of the toggle button and its menu item (rows of the frame: the button is
// the frame's).

void TFormMain::RunUploadCommand() {
  // The button and the menu item start the upload; while one runs, they start nothing.
  TScheduleUpload* upload = bench_.Upload();
  if (upload && !upload->BoardRun().Running()) {
    pnMainButton->setFocus();
    upload->Run();
  } else {
    raise();
  }
  ShowUploadRun();  // a click toggled the button: it shows the run again
}

// ---------------------------------------------------------------------------------------------
// TUploadHost

void TFormMain::LockMainWindow(bool locked) {
  const bool on = !locked;
  EnableEditing(on);
  for (const char* row : {"SpeedButtonPreview", "mmPreview", "mmKELMShow", "SpeedButtonSchTransfer", "BitBtnKELMSetup"})
    bench_.Commands.SetEnabled(row, on);
  ToolbarMain->setEnabled(on);
  // The window's own controls, not the window: the transfer window and the message boxes are
  // its children and must still take input.
  centralWidget()->setEnabled(on);
  if (locked) return;
  if (playback_) playback_->BoardViewNoStop = true;  // the board was told to play its new list
  bench_.Commands.SetEnabled("NSignMulti", true);
  raise();
}

void TFormMain::LeaveBoardView() {
  if (playback_) playback_->LeaveBoardView();
}

void TFormMain::SetWatchTimerEnabled(bool enabled) {
  if (!GolfTimer) return;
  if (enabled) GolfTimer->start();
  else GolfTimer->stop();
}

void TFormMain::TakeBoardParamSettings(const TBoardParamSettings& s) {
  Settings.Board.ModuleWidth = s.ModuleWidth;
  Settings.Board.ModuleHeight = s.ModuleHeight;
  for (int i = 0; i < 4; ++i) {
    Settings.Brightness.Bright[i] = s.Bright[static_cast<size_t>(i)];
    Settings.Brightness.btTime[i] = s.btTime[static_cast<size_t>(i)];
  }
  Settings.Brightness.BrightnessAuto = s.BrightnessAuto != 0;
  Settings.Brightness.CDSMin = s.CDSMin;
  Settings.Brightness.CDSMax = s.CDSMax;
  Settings.Brightness.BrightLow = s.BrightLow;
  Settings.Brightness.BrightHigh = s.BrightHigh;
  bench_.TellSettings(TSettingsSection::Board);
  bench_.TellSettings(TSettingsSection::Brightness);
  // The schedule reads the drive's board schedule next, at the drive's board size: the board
  // section it holds is the one just set.
  LayOutBoardView();
  FormResize();
}

void TFormMain::SetScheduleCaption(const QString& caption) { PanelSchName->setText(caption); }

void TFormMain::SetDriveCommandsEnabled(bool enabled) {
  bench_.Commands.SetEnabled("mmUSBDrive", enabled);
  bench_.Commands.SetEnabled("mmUSBDriveRead", enabled);
}

void TFormMain::SyncBoardTime() {
  // Setting the boards' clocks is the controller commands' mmTimeSync row.
  bench_.Commands.Run("mmTimeSync");
}

bool TFormMain::ReopenLastSchedule() {
  const QString name = platform::FileNamePart(Settings.Schedule.ScheduleFilePath);
  const QString path = AppDir + Folders.PlaylistFolder + "/" + name;
  if (name.isEmpty() || !QFileInfo(platform::FindPathNoCase(path)).isFile()) return false;
  schedule_->Run([&](TScheduleWorkspace& w) { w.State.ScheduleSaved = w.OpenListFile(path); });
  PanelSchName->setText(UiText("PanelName6") + " (" + name + ")");
  return true;
}

void TFormMain::SelectFirstScheduleRow() {
  schedule_->Run([this](TScheduleWorkspace& w) {
    w.State.PreviewStopIndex = 0;
    if (StringGrid->RowCount() > 1) w.Grid.SetCurrentItem(0);
    w.Grid.ShowMemoryUsage();
  });
}

void TFormMain::SetUploadCommandEnabled(bool enabled) {
  bench_.Commands.SetEnabled("SpeedButtonSchTransfer", enabled);
  bench_.Commands.SetEnabled("mmTransfer", enabled);
}
