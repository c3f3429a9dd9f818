#pragma once
// What the upload commands ask of the main window: locking it while they run, the sign list's
// file, modal dialogs and the few main-window actions they trigger.
// TFormMain implements it; every member has a harmless default, so tests override what they look at.
#include <QDialog>
#include <QString>

#include "link/BoardParams.h"

class TUploadHost {
 public:
  virtual ~TUploadHost() = default;
  // The main window with its editing buttons, toolbar and panels off (true) or on again (false);
  // unlocking also releases the upload button and sets BoardViewStopped.
  virtual void LockMainWindow(bool locked) {}
  // Leaves board view when its button is down (before an upload).
  virtual void LeaveBoardView() {}
  // The data-file watch timer (GolfTimer) on or off.
  virtual void SetWatchTimerEnabled(bool enabled) {}
  // TFormUserSet::SaveSignFile of the sign list window.
  virtual bool SaveSignFile(const QString& path) { return false; }
  // Runs a modal dialog and returns its result (tests answer without showing it).
  virtual int RunDialog(QDialog& dialog) { return dialog.exec(); }
  virtual QWidget* DialogParent() { return nullptr; }
  // The main window's settings take what a drive's parameter block says (module size, brightness).
  virtual void TakeBoardParamSettings(const TBoardParamSettings& settings) {}
  // The schedule name panel and the menu commands of the drive export and read-back.
  virtual void SetScheduleCaption(const QString& caption) {}
  virtual void SetDriveCommandsEnabled(bool enabled) {}
  // The daily clock setting of the boards (SyncBoardTime, controller commands).
  virtual void SyncBoardTime() {}
  // Loads the text-display settings and their data files (at the end of the start timer).
  virtual void LoadDisplaySettings() {}
  // Reopens the last schedule at start (the start timer); false when it does not exist.
  virtual bool ReopenLastSchedule() { return false; }
  // After the start timer's reopen (or its skipping): the first grid row chosen, preview from the
  // start, the memory panel refreshed.
  virtual void SelectFirstScheduleRow() {}
  virtual void SetUploadCommandEnabled(bool enabled) {}
};
