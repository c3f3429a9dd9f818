#pragma once
// What the file, font and firmware transfers work with, as the main window holds it: the upload's
// context (texts and log, link, sign list, schedule workspace, upload settings and host), the
// board file set compiler, the transfer settings, and the few main-window actions only the
// transfers ask for.
#include <QString>
#include <functional>

#include "transfer/TransferSettings.h"
#include "upload/DriveChoice.h"
#include "upload/ScheduleUpload.h"

class QWidget;

class TBoardFileSetCompiler;

// The file-open dialog as a transfer window asks for it.
struct TOpenFileRequest {
  QString title;
  QString folder;         // initial folder (made when missing)
  QString filter;         // "Text (*.ext)|*.ext|..." pairs
  QString defaultSuffix;  // without the dot
  QString fileName;       // preset, "" for none
};

class TTransferHost {
 public:
  virtual ~TTransferHost() = default;
  // The file-open dialog; the chosen path, or "" when cancelled.
  virtual QString ChooseOpenFile(const TOpenFileRequest& request) { return {}; }
  // Asks before the open schedule is given up when it was changed (the main window's
  // ConfirmSaveShowList); false keeps it.
  virtual bool AskBeforeScheduleGoes() { return true; }
  // A file message where the main window shows them.
  virtual void ShowStatusText(const QString& text) {}
  // Runs a command on the main window's schedule, its state in step before and after.
  virtual void RunScheduleCommand(const std::function<void()>& command) { command(); }
};

struct TTransferContext {
  TUploadContext upload;
  TBoardFileSetCompiler& compiler;
  TTransferSettings& settings;
  TTransferHost& host;
  // The drives a drive command may write to (empty: the machine's removable drives).
  TDriveLister driveLister;
  // The window a transfer runs from: its progress windows belong to it, so that their Cancel
  // takes clicks while it is shown modally.
  QWidget* owner = nullptr;

  TAppServices& services() const { return upload.services; }
  TBoardLink& link() const { return upload.link; }
  QWidget* ProgressOwner() const { return owner ? owner : upload.host.DialogParent(); }
};

// The context of a window's transfers: their progress windows belong to owner.
inline TTransferContext OwnedBy(TTransferContext context, QWidget* owner) {
  context.owner = owner;
  return context;
}

// A window's own controls around a command: disabled once the command has passed its checks,
// enabled again when it is over. A command that ends before its checks are passed runs neither.
struct TWindowLock {
  std::function<void()> disable;
  std::function<void()> enable;
  void Disable() const { if (disable) disable(); }
  void Enable() const { if (enable) enable(); }
};
