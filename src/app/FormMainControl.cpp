// The main window's part in the controller commands: the rows of its online menu items, BReset,
// the information and other-settings windows, and what the commands ask of it (TControlHost): its
// sign combo, the end of a reset, the language switch, the colour dialog.
#include <QColorDialog>
#include <QComboBox>
#include <QPushButton>

#include "app/ExternalPrograms.h"
#include "app/FormMain.h"
#include "app/MainPreviewPlayback.h"
#include "app/MainSchedule.h"
#include "control/OnlineCommands.h"
#include "control/ui/ConsoleCommandRows.h"
#include "control/ui/ControlCommands.h"
#include "control/ui/FormTotSetup.h"
#include "link/BoardLink.h"
#include "registry/ui/FormUserSet.h"

// ---------------------------------------------------------------------------------------------
// The rows of the commands.

TControlCommandContext TFormMain::ControlCommandContext() {
  auto walkControls = [this](const QString& row) {
    TCommandTable& table = bench_.Commands;
    return TWalkControls{[&table, row] { table.SetEnabled(row, false); }, [&table, row] { table.SetEnabled(row, true); }};
  };
  return {bench_.ControlContext(controlHost_),
          controlHost_,
          *bench_.OnlineCommands(),
          [this] { return bench_.Target.Choice(); },
          walkControls,
          [this] { return signListRead_; },  // the sign list has been read
          [this](const QString& row, QDialog* window) {
            if (row == "NEtcSeting") EtcSettingForm = window;
          },
          [this] { SaveSettings(); }};
}

// ---------------------------------------------------------------------------------------------
// TControlHost

void TFormMain::EndBoardViewAndPreview() {
  LeaveBoardView();
  if (SpeedButtonPreview->isChecked()) {
    SpeedButtonPreview->setChecked(false);
    bench_.Commands.Run("SpeedButtonPreview");  // the preview's row, with its button up: it stops
  }
  EnableEditing(true);
}

void TFormMain::ShowMemoryUsage() {
  schedule_->Run([](TScheduleWorkspace& w) { w.Grid.ShowMemoryUsage(); });
}

bool TFormMain::ChooseColour(QColor* colour) {
  if (ColourDialogHook) return ColourDialogHook(colour);
  const QColor chosen = QColorDialog::getColor(*colour, this);
  if (!chosen.isValid()) return false;
  *colour = chosen;
  return true;
}

void TFormMain::OpenWebAddress(const QString& address) {
  // Only a web address: a caption must not make a click run a program or open a local file.
  if (!IsWebAddress(address)) {
    WriteLog("", UiText("AppHomePageRefused").arg(address), clRed);
    return;
  }
  if (Programs.openDefault && Programs.openDefault(address)) WriteLog("", UiText("AppProgramStarted").arg(address));
  else WriteLog("", UiText("AppProgramNotStarted").arg(address), clRed);
}

void TFormMain::OpenLinkSetup(QWidget*) {
  bench_.Commands.Run(Settings.Link.MultiComm == 1 ? "NSignMulti" : "NPort");
  if (TFormTotSetup* hub = OpenTotSetupWindow()) hub->RefreshTargets();  // the open hub shows the new links
}

void TFormMain::OpenBoardSizeWindow(QWidget*) { bench_.Commands.Run("NProgramSeting"); }

TConsoleSettings TFormMain::ConsoleSettings() const {
  return {Settings.Link.MultiComm,
          Display.EntInfo.SaveControl,
          Settings.Board.ModuleWidth,
          Settings.Board.ModuleHeight,
          SmlBoardWidth,
          SmlBoardHeight,
          MenuSetup.PreviewZoom,
          Settings.Link.ShowKelmProtoclTest,
          Settings.Board.FlagRedGrnReverse,
          bench_.EffectNames.Names(),
          bench_.DirectionNames.Names(),
          UiText("NoEffect"),
          bench_.SpeedTexts.Names(),
          bench_.HoldTimeTexts,
          DisplaySettingsFiles().sysFolder};
}

TConsoleCommandContext TFormMain::ConsoleCommandContext() {
  return {bench_.ControlContext(controlHost_), controlHost_, Display.ProtocolInfo(), Display.EntInfo,
          {Settings.SendingDelay, Settings.SendingCycle, Settings.Schedule.SvrMsgMaxCnt, Settings.MessageCount},
          [this] { return signListRead_; },
          [this](const QString& row, QDialog* window) { (row == "NEnt" ? EntSetForm : ProtocolForm) = window; },
          [this](const QString& row) { SaveDisplaySettings(row == "NEnt" ? dkEntInfo : dkProtocol); },
          [this](QWidget* panel, TConsolePreviewEvents events) {
            return playback_ ? playback_->MakeConsolePreview(panel, std::move(events)) : nullptr;
          }};
}
