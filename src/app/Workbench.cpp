/*
 * Builds the main program's state and wires its parts together. The constructor prepares folders,
 * paths and the board link; CreateSchedule adds the schedule and its compiler, and CreateUpload
 * must follow because it uses both. The controller commands need only the link, the signs and the
 * settings. Menu set-up bytes and texts are pushed into the sections that use them by separate
 * calls, while the board's parameter settings are filled from the main settings through a callback
 * given to the link.
 */
#include "app/Workbench.h"

#include <QDir>
#include <QTime>

#include "appcore/AppServices.h"
#include "control/LedModules.h"
#include "control/MeasureTextsSend.h"
#include "control/OnlineCommands.h"
#include "lang/NameTables.h"
#include "link/BoardLink.h"
#include "schedule/ui/ScheduleWorkspace.h"
#include "upload/BoardFileSet.h"
#include "upload/UnattendedSending.h"
#include "upload/UploadCommands.h"

TWorkbench::TWorkbench(TAppServices& services, const QString& appDir) : AppDir(appDir), services_(services) {
  // From here on, relative file names in the whole process resolve against the program folder.
  QDir::setCurrent(AppDir);
  CreateFolderTree(AppDir, Folders);  // a folder that cannot be made fails later on its own terms
  SettingsPath = MainSettingsPath();
  HoldTimeTexts = lang::HoldTimeTexts();
  // Fills in the link's memory folder before the link is built on Settings.Link.
  SetSectionFolders();
  link_ = std::make_unique<TBoardLink>(services_, Settings.Link, Settings.Reported);
  link_->Retries.path = RetryFilePath();
  // A block is built from the settings as they are at that moment.
  link_->board.paramSettingsFromSettings = [this](TBoardParamSettings& p) { FillBoardParamSettings(Settings, p); };
}

TWorkbench::~TWorkbench() {
  // The schedule goes before the link: the link must not keep its stop index.
  if (link_) link_->board.previewStopIndex = nullptr;
}

void TWorkbench::SetSectionFolders() {
  TLinkSettings& l = Settings.Link;
  l.memoryWriteFolder = AppDir + Folders.MemoryWriteFolder;
  TScheduleSettings& s = Settings.Schedule;
  // cleanPath drops the trailing separator: "P/" and "Data/" join to "P/Data". The program and
  // KELM folders below are treated alike.
  s.DataFolder = QDir::cleanPath(AppDir + Folders.DataFolder);
  s.ImageFolder = AppDir + Folders.ImageFolder;
  s.VideoFolder = AppDir + Folders.VideoFolder;
  s.PlaylistFolder = AppDir + Folders.PlaylistFolder;
  s.SysFolder = AppDir + Folders.SysFolder;
  TUploadFolders& u = Settings.Upload.folders;
  u.program = QDir::cleanPath(AppDir);
  u.image = AppDir + Folders.ImageFolder;
  u.video = AppDir + Folders.VideoFolder;
  u.playlist = AppDir + Folders.PlaylistFolder;
  u.sys = AppDir + Folders.SysFolder;
  u.backup = AppDir + Folders.BackupFolder;
  u.write = AppDir + Folders.MemoryWriteFolder;
  u.read = AppDir + Folders.MemoryReadFolder;
  TTransferSettings& t = Settings.Transfer;
  t.fontFolder = AppDir + Folders.FontFolder;
  t.kelmFolder = QDir::cleanPath(AppDir + Folders.KelmFolder);
  t.firmwareFolder = AppDir + Folders.FirmwareFolder;
}

void TWorkbench::CreateSchedule(TScheduleHost& host, TScheduleEditors& editors, TMessageConsoleState& console,
                                QTableWidget& grid) {
  schedule_ = std::make_unique<TScheduleWorkspace>(services_, host, editors, console, grid, Settings.Schedule,
                                                   Settings.Board);
  // The link holds a plain pointer into the schedule object, so it is set only once that object
  // exists and is cleared in the destructor.
  link_->board.previewStopIndex = &schedule_->State.PreviewStopIndex;
  compiler_ = std::make_unique<TBoardFileSetCompiler>(services_, *link_, schedule_->Names, UploadSections());
}

void TWorkbench::CreateUpload(TUploadHost& host, TNormalSectionSource sections, TDriveLister drives) {
  // unattended_ is made last, so when it is set the other upload objects exist too. A second call
  // changes nothing, and the first host stays in use.
  if (unattended_) return;
  // The context dereferences schedule_, so CreateSchedule must have run.
  const TUploadContext context = UploadContext(host);
  driveExport_ = std::make_unique<TRemovableDriveExport>(context, drives);
  driveRead_ = std::make_unique<TRemovableDriveRead>(context, drives);
  // The callback looks up driveExport_ when it runs; that member is declared before upload_ and so
  // outlives it.
  upload_ = std::make_unique<TScheduleUpload>(context, *compiler_, std::move(sections), [this] { driveExport_->Run(); });
  unattended_ = std::make_unique<TUnattendedSending>(context);
  InstallDriveCommands(Commands, *driveExport_, *driveRead_);
}

void TWorkbench::CreateControl(TControlHost& host) {
  // A repeated call keeps the commands bound to the first host.
  if (onlineCommands_) return;
  onlineCommands_ = std::make_unique<TOnlineCommands>(ControlContext(host));
  measureTexts_ = std::make_unique<TMeasureTextsSend>(services_, *link_, Signs.Records(), &Target);
}

TSignListContext TWorkbench::SignListContext() { return {Settings.SignList, Settings.Link, Settings.Board}; }

TUploadSections TWorkbench::UploadSections() {
  return {Settings.Upload, Settings.Board, Settings.Schedule, Display.TimeSet};
}

TUploadContext TWorkbench::UploadContext(TUploadHost& host) {
  return {services_,      *link_,         Signs.Records(),  *schedule_,      Settings.Upload,
          host,           Settings.Board, Settings.SignList, Display.TimeSet, VersionParts,
          Display,        Target};
}

void TWorkbench::TakeMenuSetup() {
  // The link mode keeps its number; for the other two, each value but 0 counts as on.
  Settings.Link.LinkMode = MenuSetup.LinkMode;
  Settings.Link.ShowAddress = MenuSetup.ShowAddress != 0;
  Settings.Schedule.BackgroundColumn = MenuSetup.BgEffect != 0;
}

void TWorkbench::TakeTexts() {
  // Before CreateSchedule there are no name tables to fill, so texts loaded earlier need a call
  // after it.
  if (!schedule_) return;
  TScheduleNames& n = schedule_->Names;
  n.KindNames = KindNames.Names();
  n.EffectNames = EffectNames.Names();
  n.DirectionNames = DirectionNames.Names();
  n.SpeedTexts = SpeedTexts.Names();
  // Taken from the member as it stands, so a change of language must refresh HoldTimeTexts first.
  n.HoldTimeTexts = HoldTimeTexts;
  n.NoEffect = services_.UiText("NoEffect");
  n.Message76 = services_.UiText("Message76");
  n.Message77 = services_.UiText("Message77");
}

void FillBoardParamSettings(const TMainSettings& settings, TBoardParamSettings& p) {
  p.KELMType2 = settings.KELMType2;
  p.ModuleWidth = settings.Board.ModuleWidth;
  p.ModuleHeight = settings.Board.ModuleHeight;
  for (int i = 0; i < 4; ++i) {
    p.Bright[static_cast<size_t>(i)] = settings.Brightness.Bright[i];
    p.btTime[static_cast<size_t>(i)] = settings.Brightness.btTime[i];
  }
  p.BrightnessAuto = settings.Brightness.BrightnessAuto ? 1 : 0;
  p.CDSMin = settings.Brightness.CDSMin;
  p.CDSMax = settings.Brightness.CDSMax;
  p.BrightLow = settings.Brightness.BrightLow;
  p.BrightHigh = settings.Brightness.BrightHigh;
  p.PowerOffDays = settings.Power.Day;
  // QTime is invalid for hour 24 or minute 60; the remainders turn 24:00 into 00:00.
  p.StartTime = QTime(settings.Power.StartTime.Hour % 24, settings.Power.StartTime.Minute % 60);
  p.EndTime = QTime(settings.Power.EndTime.Hour % 24, settings.Power.EndTime.Minute % 60);
  p.DDayYear = settings.DDayYear;
  p.DDayMonth = settings.DDayMonth;
  p.DDayDay = settings.DDayDay;
  p.VerInfo1 = settings.Reported.VerInfo1;
  // The module bytes of the chosen type; a type outside the board's list builds the first one,
  // as the other-settings window would choose it, and a colour order outside the list RGB, the
  // default, so no code the board does not know is written.
  const int depth = settings.Board.ProgramType;
  const int colourOrder = IsColourOrder(settings.ColorOder) ? settings.ColorOder : 0;
  // The argument of value_or is evaluated even when the first call succeeds, so type 0 must give a
  // result for the board's depth; otherwise value() throws.
  p.ledModule = ScanTypeNames(settings.DisplayType, colourOrder, depth, settings.Reported.VerInfo1)
                    .value_or(ScanTypeNames(0, colourOrder, depth, settings.Reported.VerInfo1).value());
}
