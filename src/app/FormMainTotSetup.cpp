// The main window's part in the set-up hub: its row (BitBtnKELMSetup), what the hub is given of
// the main window, and the hub kept up to date while it is open (menu set-up, language, link set-up,
// the service keys).
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QSignalBlocker>

#include "app/FormMain.h"
#include "appcore/CommandTable.h"
#include "control/AutoTransfer.h"
#include "control/ui/FormTotSetup.h"
#include "registry/ui/FormUserSet.h"
#include "control/ui/HardwareCommandRows.h"
#include "link/BoardLink.h"
#include "upload/DriveExport.h"
#include "upload/ScheduleUpload.h"

TFormTotSetup* TFormMain::OpenTotSetupWindow() const { return qobject_cast<TFormTotSetup*>(TotSetupForm); }

void TFormMain::InstallTotSetupRow() {
  bench_.Commands.Install({"BitBtnKELMSetup", "BtnKELMSetup", [this] { RunTotSetupWindow(); },
                           [this] { return signListRead_; }});
}

TTotSetupOptions TFormMain::TotSetupOptions() const {
  QStringList addresses;
  for (int i = 0; i < cbKELMAddress->count(); ++i) addresses << cbKELMAddress->itemText(i);
  return {AppDir + Folders.PlaylistFolder, addresses,           MenuSetup.ReadTime,     Settings.Link.ShowAddress,
          Settings.InforForm,              Settings.ShowMacaddress, Settings.ShowAutoUpGrade};
}

void TFormMain::RunTotSetupWindow() {
  // The hub opens the hardware windows over the same sections and window fields as their rows.
  THardwareCommandContext hardware = HardwareCommandContext();
  auto windowOpen = [this, hardwareOpen = hardware.windowOpen](const QString& row, QDialog* window) {
    if (row == "NEtcSeting") EtcSettingForm = window;
    else hardwareOpen(row, window);
  };
  auto upload = [this](TSetupUploadRequest request) {
    TScheduleUpload* upload = bench_.Upload();
    if (!upload) return TUploadOutcome{};
    request.driveExport = [this](const QString& path) {
      if (TRemovableDriveExport* drive = bench_.DriveExport()) drive->RunCompiledList(path);
    };
    return upload->RunFromSetupWindow(request);
  };
  auto chooseList = [this](const QString& folder, const QString& fileName) {
    TOpenFileRequest request;
    request.title = "Open File";
    request.folder = folder;
    request.filter = "Playlist File (*.pla)|*.pla|BG Playlist (*.bgp)|*.bgp|All files (*.*)|*.pla";
    request.defaultSuffix = "pla";
    request.fileName = fileName;
    return ChooseOpenFile(request);
  };
  TTotSetupContext context{std::move(hardware.control),
                           hardware.windows,
                           hardware.sections,
                           {Settings.Schedule.ScheduleFilePath, Settings.LastTotSchName, Settings.AutoSendingDelayTime1,
                            Settings.AutoSendingDelayTime2, Settings.AutoChecked},
                           TotSetupOptions(),
                           [this](const QString& row) { return bench_.Commands.Run(row); },
                           windowOpen,
                           [this] {
                             SaveSettings();
                             SaveGroupNames();
                           },
                           [this](int index) {
                             Settings.Link.KelmAddress = index;
                             const QSignalBlocker quiet(cbKELMAddress);  // the main combo's handler does not run
                             cbKELMAddress->setCurrentIndex(index >= 0 && index < cbKELMAddress->count() ? index : -1);
                             bench_.TellSettings(TSettingsSection::Link);
                           },
                           [this](int index) { bench_.Target.Select(index); },
                           upload,
                           chooseList,
                           [this](TFormTotSetup& hub) { RunAutoTransfer(hub); }};
  TFormTotSetup window(context, this);
  TotSetupForm = &window;
  RunDialog(window);
  TotSetupForm = nullptr;
}

// The hub's automatic transfer: the ticked steps, the pauses and the target the hub shows, over
// the main window's link, signs, upload and console sections. The hub locked itself before; the
// run's progress windows belong to it, so that their Cancel takes clicks while it is modal.
void TFormMain::RunAutoTransfer(TFormTotSetup& hub) {
  TScheduleUpload* upload = bench_.Upload();
  if (!upload) return;
  TAutoTransferContext context{OwnedBy(TransferContext(), &hub), upload->FileSetUpload(), Display.Protocol,
                               {Settings.DisplayType, Settings.ColorOder, Settings.KELMType2, Settings.MessageCount},
                               [&hub] { hub.EnableCommands(true); }};
  TAutoTransferRequest request;
  for (int step = 0; step < kAutoTransferSteps; ++step) request.checks[size_t(step)] = hub.StepChecked(step);
  request.firstPause = hub.Delay1();
  request.secondPause = hub.Delay2();
  request.schedulePath = hub.eSchPath->text();
  const TTargetChoice choice = hub.Choice();
  static const std::vector<TSignRecord> none;
  request.target = AutoTransferTarget(Settings.Link.MultiComm, signListRead_ ? bench_.Signs.Records() : none,
                                      choice.index, choice.text);
  request.preludeShown = [&hub] { return !hub.UpDownDelay->isHidden(); };  // shown by F12
  TAutoTransfer(std::move(context)).Run(request);
}
