/*
 * Passes each call on a host interface straight to the main window's member of the same name, with
 * the same arguments and result. Other areas thus depend on small interfaces and not on TFormMain.
 * The hosts keep no state of their own beyond references, so the window must outlive them, and its
 * members decide all behaviour.
 */
#include "app/MainHosts.h"

#include "app/FormMain.h"

// The default colour stands only in the header. C++ picks default arguments by the type the call
// is made through, so a call through TAppServices uses the default declared there.
void TMainServices::WriteLog(const QString& prefix, const QString& message, TColor colour) {
  form_.WriteLog(prefix, message, colour);
}
int TMainServices::ShowMessageBox(const TMessageBoxArgs& args) { return form_.ShowMessageBox(args); }
QString TMainServices::UiText(const QString& key) const { return form_.UiText(key); }

void TMainUploadHost::LockMainWindow(bool locked) { form_.LockMainWindow(locked); }
void TMainUploadHost::LeaveBoardView() { form_.LeaveBoardView(); }
void TMainUploadHost::SetWatchTimerEnabled(bool enabled) { form_.SetWatchTimerEnabled(enabled); }
bool TMainUploadHost::SaveSignFile(const QString& path) { return form_.SaveSignFile(path); }
int TMainUploadHost::RunDialog(QDialog& dialog) { return form_.RunDialog(dialog); }
// Turning the window's address into a QWidget pointer needs the full class definition, which is
// why FormMain.h is included here and a forward declaration is enough in the header.
QWidget* TMainUploadHost::DialogParent() { return &form_; }
void TMainUploadHost::TakeBoardParamSettings(const TBoardParamSettings& settings) { form_.TakeBoardParamSettings(settings); }
void TMainUploadHost::SetScheduleCaption(const QString& caption) { form_.SetScheduleCaption(caption); }
void TMainUploadHost::SetDriveCommandsEnabled(bool enabled) { form_.SetDriveCommandsEnabled(enabled); }
void TMainUploadHost::SyncBoardTime() { form_.SyncBoardTime(); }
void TMainUploadHost::LoadDisplaySettings() { form_.LoadDisplaySettings(); }
bool TMainUploadHost::ReopenLastSchedule() { return form_.ReopenLastSchedule(); }
void TMainUploadHost::SelectFirstScheduleRow() { form_.SelectFirstScheduleRow(); }
void TMainUploadHost::SetUploadCommandEnabled(bool enabled) { form_.SetUploadCommandEnabled(enabled); }

void TMainControlHost::EndBoardViewAndPreview() { form_.EndBoardViewAndPreview(); }
bool TMainControlHost::ChangeLanguage(const QString& languageName) { return form_.ChangeLanguage(languageName); }
void TMainControlHost::ShowMemoryUsage() { form_.ShowMemoryUsage(); }
bool TMainControlHost::ChooseColour(QColor* colour) { return form_.ChooseColour(colour); }
void TMainControlHost::OpenWebAddress(const QString& address) { form_.OpenWebAddress(address); }
void TMainControlHost::OpenLinkSetup(QWidget* owner) { form_.OpenLinkSetup(owner); }
void TMainControlHost::OpenBoardSizeWindow(QWidget* owner) { form_.OpenBoardSizeWindow(owner); }
TBoardSizeSource TMainControlHost::BoardSize() const { return form_.BoardSize(); }
bool TMainControlHost::ConfirmScheduleReplace() { return form_.ConfirmScheduleReplace(); }
void TMainControlHost::ApplyBoardSize(const TBoardSizeSettings& values) { form_.ApplyBoardSize(values); }
TConsoleSettings TMainControlHost::ConsoleSettings() const { return form_.ConsoleSettings(); }
// Ends in the same window member as the upload host's RunDialog, so a change there affects the
// dialogs of both areas.
int TMainControlHost::RunDialog(QDialog& dialog) { return form_.RunDialog(dialog); }
QWidget* TMainControlHost::DialogParent() { return &form_; }

QString TMainTransferHost::ChooseOpenFile(const TOpenFileRequest& request) { return form_.ChooseOpenFile(request); }
bool TMainTransferHost::AskBeforeScheduleGoes() { return form_.AskBeforeScheduleGoes(); }
void TMainTransferHost::ShowStatusText(const QString& text) { form_.ShowStatusText(text); }
// The command is handed over and not called here; whether and when it runs is up to the window.
void TMainTransferHost::RunScheduleCommand(const std::function<void()>& command) { form_.RunScheduleCommand(command); }
