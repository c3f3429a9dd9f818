#pragma once
// The main program's state, without its windows: the folders, the settings (in the sections the
// areas hold by reference), the texts, the board link, the sign list, the schedule workspace and
// the upload and controller commands. TFormMain owns one and is its frame: it builds the windows, gives each area
// its context from here and runs the commands of the command table. Nothing here knows a widget
// (the schedule works on the frame's grid, which the frame hands in).
//
// Each area's context is a struct of references into this object, so that a window, a timer and
// a command read and write the same values: there is no copy to fill before a command and to take
// back after it.
#include <QString>
#include <QStringList>
#include <memory>

#include "app/MainSettings.h"
#include "app/MenuSetup.h"
#include "app/ProgramFolders.h"
#include "app/SettingsEvents.h"
#include "appcore/CommandTable.h"
#include "appcore/TargetSelection.h"
#include "control/ControlContext.h"
#include "lang/NameTables.h"
#include "lang/ProgramTexts.h"
#include "lang/UiTextTable.h"
#include "link/BoardParams.h"
#include "link/RetryCount.h"
#include "messages/DisplaySettings.h"
#include "registry/GroupFiles.h"
#include "registry/SignList.h"
#include "registry/SignListSettings.h"
#include "upload/BoardFileSetUpload.h"
#include "upload/DriveExport.h"
#include "upload/ScheduleUpload.h"

class QTableWidget;
class TAppServices;
class TBoardLink;
class TBoardFileSetCompiler;
class TMeasureTextsSend;
class TOnlineCommands;
class TRemovableDriveExport;
class TRemovableDriveRead;
class TScheduleUpload;
class TScheduleWorkspace;
class TUnattendedSending;

class TWorkbench {
 public:
  // appDir: the program folder, ending with '/'. The folder tree is made beside it, and the
  // sections learn their folders (they never change while the program runs).
  TWorkbench(TAppServices& services, const QString& appDir);
  ~TWorkbench();
  TWorkbench(const TWorkbench&) = delete;
  TWorkbench& operator=(const TWorkbench&) = delete;

  TAppServices& Services() { return services_; }

  // ---- Folders and files
  QString AppDir;  // ends with '/'
  TProgramFolders Folders;
  QString SettingsPath;  // <program>.ini
  QString GroupFilePath() const { return AppDir + Folders.SysFolder + "/group.ini"; }
  QString RetryFilePath() const { return RetryCountPath(AppDir + Folders.SysFolder); }

  // ---- Settings
  TMainSettings Settings;   // the areas' sections are Settings.Board, .Link, .SignList, .Schedule, .Upload, .Transfer
  TMenuSetupBlock MenuSetup;
  TDisplaySettings Display;  // the information-display settings (TimeSet, MsgInfo, EntInfo, ...)
  TGroupNames GroupNames;
  QStringList VersionParts;  // the program's file version, split at the dots
  // Every change of a section of Settings, MenuSetup or Display is told here once it is complete.
  TSettingsEvents SettingsEvents;
  void TellSettings(TSettingsSection section) { SettingsEvents.Tell(section); }

  // ---- Texts and the name lists of the pickers (position is the code)
  lang::TUiTextTable UiTexts;
  lang::TTextsInForce TextsInForce{UiTexts};  // what code without services at hand reads
  lang::TNameList KindNames, EffectNames, DirectionNames, SpeedTexts;
  QStringList HoldTimeTexts;
  QStringList GroupNameList;

  // ---- The commands of the menus and buttons; each area installs its rows.
  TCommandTable Commands;

  // ---- The board link and the sign list
  TBoardLink& Link() { return *link_; }
  TSignList Signs;
  // The main window's target (cbSign shows it): every command and window that starts on the
  // main window's target reads it here.
  TTargetSelection Target;

  // ---- The schedule workspace, on the frame's grid, and the compile every save runs.
  void CreateSchedule(TScheduleHost& host, TScheduleEditors& editors, TMessageConsoleState& console, QTableWidget& grid);
  TScheduleWorkspace& Schedule() { return *schedule_; }
  TBoardFileSetCompiler& Compiler() { return *compiler_; }

  // ---- The upload, the drive commands and the unattended sending (made once the sign list has
  // been read; null before).
  void CreateUpload(TUploadHost& host, TNormalSectionSource sections, TDriveLister drives);
  TScheduleUpload* Upload() { return upload_.get(); }
  TRemovableDriveExport* DriveExport() { return driveExport_.get(); }
  TRemovableDriveRead* DriveRead() { return driveRead_.get(); }
  TUnattendedSending* Unattended() { return unattended_.get(); }

  // ---- The controller commands, on the main window's sign choice and dialogs (host); made once.
  void CreateControl(TControlHost& host);
  TOnlineCommands* OnlineCommands() { return onlineCommands_.get(); }
  TMeasureTextsSend* MeasureTexts() { return measureTexts_.get(); }
  int InfoDisplayChoice = 0;  // the other-settings window's display choice, kept while the program runs
  // What the controller commands read and write of the settings, as references into them.
  TControlSettings ControlSettings{Settings.Board.ProgramType, VersionParts,        Settings.DisplayType,
                                   Settings.ColorOder,         Settings.LanguageName, InfoDisplayChoice,
                                   Settings.MainFormHide,      Settings.ShowHomePage, Settings.ShowTitleLeft,
                                   Folders.LogFolder,          Settings.HomePage,     Settings.DivPort[0],
                                   Settings.KELMType,          AppDir + Folders.SysFolder};
  TControlContext ControlContext(TControlHost& host) {
    return {services_, *link_, Signs.Records(), ControlSettings, host, Target};
  }

  // ---- The areas' contexts: references into this object.
  TSignListContext SignListContext();
  TUploadSections UploadSections();
  TUploadContext UploadContext(TUploadHost& host);

  // The menu set-up's bytes that other areas read (link mode, shown address, background column),
  // put into their sections: after every read or change of the block. Those bytes are read there
  // only, by the frame too; the block's other bytes are read from the block.
  void TakeMenuSetup();
  // The schedule's name tables from the texts: after every change of the texts.
  void TakeTexts();

 private:
  void SetSectionFolders();

  TAppServices& services_;
  std::unique_ptr<TBoardLink> link_;
  std::unique_ptr<TScheduleWorkspace> schedule_;
  // Declared last, so that they go before the link and the schedule they use.
  std::unique_ptr<TBoardFileSetCompiler> compiler_;
  std::unique_ptr<TRemovableDriveExport> driveExport_;
  std::unique_ptr<TRemovableDriveRead> driveRead_;
  std::unique_ptr<TScheduleUpload> upload_;
  std::unique_ptr<TUnattendedSending> unattended_;
  std::unique_ptr<TOnlineCommands> onlineCommands_;
  std::unique_ptr<TMeasureTextsSend> measureTexts_;
};

// The fields a built parameter block takes from the main settings.
void FillBoardParamSettings(const TMainSettings& settings, TBoardParamSettings& params);
