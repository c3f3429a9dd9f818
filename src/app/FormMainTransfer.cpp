// The main window's part in the file, font and firmware transfers: it opens their windows from
// its menu and lends them its settings' sections, its sign combo, its file dialog and its schedule.
#include <QComboBox>
#include <QDir>
#include <QFileDialog>

#include "app/FormMain.h"
#include "app/MainSchedule.h"
#include "link/BoardLink.h"
#include "platform/DialogFilter.h"
#include "registry/ui/FormUserSet.h"
#include "transfer/ui/TransferCommands.h"

TTransferContext TFormMain::TransferContext() {
  TTransferContext context{bench_.UploadContext(uploadHost_), bench_.Compiler(), Settings.Transfer, transferHost_, {}, nullptr};
  context.driveLister = [this] { return DriveLister ? DriveLister() : platform::RemovableDrives(); };
  return context;
}

void TFormMain::InstallTransferRows() {
  TTransferCommandContext c{[this] { return TransferContext(); }, this, [this](QDialog& d) { return RunDialog(d); },
                            {}, {}};
  c.opened = [this](const QString& name, QDialog* window) {
    if (name == "mmKELMImage") KELMImageForm = window;
    else if (name == "mmFont") FontForm = window;
    else if (name == "mmFirmwreUpdate") FirmwareForm = window;
    else if (name == "mmKELMFileList") KELMFileListForm = window;
  };
  c.closed = [this](const QString& name) {
    if (name == "mmFirmwreUpdate") raise();
  };
  // The windows work on the sign list.
  c.enabled = [this] { return signListRead_; };
  InstallTransferCommands(bench_.Commands, c);
}

// ---------------------------------------------------------------------------------------------
// TTransferHost

QString TFormMain::ChooseOpenFile(const TOpenFileRequest& request) {
  if (OpenFileHook) return OpenFileHook(request);
  QDir().mkpath(request.folder);
  QFileDialog dialog(this, request.title, request.folder);
  dialog.setNameFilters(platform::DialogNameFilters(request.filter));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(request.defaultSuffix);
  if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

bool TFormMain::AskBeforeScheduleGoes() { return schedule_->ConfirmSaveShowList(); }

void TFormMain::ShowStatusText(const QString& text) {
  // The main window has no status bar: file messages go to the event log.
  WriteLog("", text, clRed);
}

void TFormMain::RunScheduleCommand(const std::function<void()>& command) {
  schedule_->Run([&](TScheduleWorkspace&) { command(); });
}
