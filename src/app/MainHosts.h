#pragma once
// The hosts the main window lends other areas, each a small object it owns: the services (event
// log, message box, texts), the upload's host with its windows, the controller commands' host
// with their windows, and the transfers' host. Each forwards to the main window's own members, so
// that the window itself is a QMainWindow and nothing else.
#include "appcore/AppServices.h"
#include "control/ui/ControlWindowHost.h"
#include "transfer/TransferContext.h"
#include "upload/ui/UploadWindowHost.h"

class TFormMain;

class TMainServices : public TAppServices {
 public:
  explicit TMainServices(TFormMain& form) : form_(form) {}
  void WriteLog(const QString& prefix, const QString& message, TColor colour = clBlack) override;
  int ShowMessageBox(const TMessageBoxArgs& args) override;
  QString UiText(const QString& key) const override;

 private:
  TFormMain& form_;
};

class TMainUploadHost : public TUploadWindowHost {
 public:
  TMainUploadHost(TFormMain& form, TAppServices& services) : TUploadWindowHost(services), form_(form) {}
  void LockMainWindow(bool locked) override;
  void LeaveBoardView() override;
  void SetWatchTimerEnabled(bool enabled) override;
  bool SaveSignFile(const QString& path) override;
  int RunDialog(QDialog& dialog) override;
  QWidget* DialogParent() override;
  void TakeBoardParamSettings(const TBoardParamSettings& settings) override;
  void SetScheduleCaption(const QString& caption) override;
  void SetDriveCommandsEnabled(bool enabled) override;
  void SyncBoardTime() override;
  void LoadDisplaySettings() override;
  bool ReopenLastSchedule() override;
  void SelectFirstScheduleRow() override;
  void SetUploadCommandEnabled(bool enabled) override;

 private:
  TFormMain& form_;
};

class TMainControlHost : public TControlWindowHost {
 public:
  explicit TMainControlHost(TFormMain& form) : form_(form) {}
  void EndBoardViewAndPreview() override;
  bool ChangeLanguage(const QString& languageName) override;
  void ShowMemoryUsage() override;
  bool ChooseColour(QColor* colour) override;
  void OpenWebAddress(const QString& address) override;
  void OpenLinkSetup(QWidget* owner) override;
  void OpenBoardSizeWindow(QWidget* owner) override;
  TBoardSizeSource BoardSize() const override;
  bool ConfirmScheduleReplace() override;
  void ApplyBoardSize(const TBoardSizeSettings& values) override;
  TConsoleSettings ConsoleSettings() const override;
  int RunDialog(QDialog& dialog) override;
  QWidget* DialogParent() override;

 private:
  TFormMain& form_;
};

class TMainTransferHost : public TTransferHost {
 public:
  explicit TMainTransferHost(TFormMain& form) : form_(form) {}
  QString ChooseOpenFile(const TOpenFileRequest& request) override;
  bool AskBeforeScheduleGoes() override;
  void ShowStatusText(const QString& text) override;
  void RunScheduleCommand(const std::function<void()>& command) override;

 private:
  TFormMain& form_;
};
