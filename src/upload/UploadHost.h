#pragma once
// What the upload commands ask of the main window: locking it while they run, the sign list's
// file, the choices and notes its windows show (upload/ui's TUploadWindowHost) and the few
// main-window actions they trigger.
// TFormMain implements it; every member has a harmless default, so tests override what they look at.
#include <QString>
#include <memory>
#include <vector>

#include "link/BoardParams.h"
#include "platform/RemovableDrives.h"

class QWidget;
struct TScheduleItem;

// The "please wait" note of a drive copy: shown while it is held.
class TWaitNote {
 public:
  virtual ~TWaitNote() = default;
};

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
  // The window the upload's windows belong to (the main window), passed through as it is.
  virtual QWidget* DialogParent() { return nullptr; }
  // The movies a transfer of the first count items of list listName sends: the operator ticks
  // them (TFormTransferOption), each item's tick written into its valid byte. False when the
  // operator cancelled; without a window every movie goes as it is.
  virtual bool ChooseMovies(TScheduleItem* items, int count, const QString& listName) { return true; }
  // The drive the operator picks among drives (TFormDriveView; readTexts: the read-back's
  // captions): its index, or -1 when cancelled or without a window.
  virtual int PickDrive(const std::vector<platform::TDriveInfo>& drives, bool readTexts) { return -1; }
  // The drive copy's note (text in red, no buttons) in front of owner, shown until it is let go;
  // none without a window.
  virtual std::unique_ptr<TWaitNote> ShowWaitNote(const QString& text, QWidget* owner) { return nullptr; }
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
