// The main window's part in the board hardware settings: the menu items that open the brightness,
// power times, temperature, board size and LED module type windows (each saves the settings after its window
// closed), the board size window of the console, and what the board size window asks of the
// program (its values, the question before the schedule goes, the program rebuilt for a new size).
#include <QComboBox>

#include "app/FormMain.h"
#include "control/ui/FormControl.h"
#include "control/ui/FormLEDSet.h"
#include "control/ui/FormOnOffTime.h"
#include "control/ui/FormSignSeting.h"
#include "control/ui/FormTempSetup.h"
#include "link/BoardLink.h"
#include "registry/FormUserSet.h"

THardwareSections TFormMain::HardwareSections() {
  return {Settings.Brightness, Settings.Power, Settings.Temperature, Settings.Mac};
}

namespace {

// Opens a hardware window modally, kept in field while it is shown.
template <typename TWindow>
void RunHardwareWindow(TFormMain& main, QDialog*& field, TControlContext context, THardwareSections sections,
                       QWidget* owner) {
  TWindow window(context, sections, owner);
  field = &window;
  main.RunDialog(window);
  field = nullptr;
}

}  // namespace

void TFormMain::NControlClick() {
  if (!UserSetForm) return;
  FillLinkSettings();
  FillControlSettings();
  RunHardwareWindow<TFormControl>(*this, ControlForm, ControlContext(), HardwareSections(), this);
  SaveSettings();
}

void TFormMain::NPowerOnOffClick() {
  if (!UserSetForm) return;
  FillLinkSettings();
  FillControlSettings();
  RunHardwareWindow<TFormOnOffTime>(*this, OnOffTimeForm, ControlContext(), HardwareSections(), this);
  SaveSettings();
}

void TFormMain::NTempSetupClick() {
  if (!UserSetForm) return;
  FillLinkSettings();
  FillControlSettings();
  RunHardwareWindow<TFormTempSetup>(*this, TempSetupForm, ControlContext(), HardwareSections(), this);
}

void TFormMain::NLEDSetClick() {
  if (!UserSetForm) return;
  FillLinkSettings();
  FillControlSettings();
  RunHardwareWindow<TFormLEDSet>(*this, LEDSetForm, ControlContext(), HardwareSections(), this);
  // Close takes the type and colour order; they reach the file with the next save.
  TakeControlSettings();
}

void TFormMain::NProgramSetingClick() {
  OpenBoardSizeWindow(this);
  SaveSettings();
}

void TFormMain::OpenBoardSizeWindow(QWidget* owner) {
  if (!UserSetForm) return;
  FillLinkSettings();
  FillControlSettings();
  RunHardwareWindow<TFormSignSeting>(*this, SignSetingForm, ControlContext(), HardwareSections(), owner);
}

TBoardSizeSettings TFormMain::BoardSize() const {
  TBoardSizeSettings v;
  v.ModuleWidth = Settings.ModuleWidth;
  v.ModuleHeight = Settings.ModuleHeight;
  v.ProgramType = Settings.ProgramType;
  v.DivisionHeight = Settings.DivisionHeight;
  v.SectionSize = Settings.SectionSize;
  v.MessageDirection = Settings.MessageDirection;
  v.KELMType2 = Settings.KELMType2;
  v.UseSD = Settings.UseSD;
  return v;
}

bool TFormMain::ConfirmScheduleReplace() { return ConfirmSaveShowList(); }

void TFormMain::ApplyBoardSize(const TBoardSizeSettings& v) {
  Settings.ModuleWidth = v.ModuleWidth;
  Settings.ModuleHeight = v.ModuleHeight;
  Settings.ProgramType = v.ProgramType;
  Settings.DivisionHeight = v.DivisionHeight;
  Settings.SectionSize = v.SectionSize;
  Settings.MessageDirection = static_cast<qint8>(v.MessageDirection);
  Settings.KELMType2 = v.KELMType2;
  Settings.UseSD = v.UseSD;
  ControlSettings.ProgramType = v.ProgramType;
  link_->board.ModuleWidth = v.ModuleWidth;
  link_->board.ModuleHeight = v.ModuleHeight;
  FillBoardParamSettings();
  // The console's sections 1 and 2 were laid out for the old board.
  for (auto& slot : Display.Protocol.ConsoleMessages) slot[1] = slot[2] = TConsoleMessageParams{};
  // The operator was asked before the command began: the new size starts a new, empty schedule.
  SkipSaveQuestion = 1;
  BNewClick();
  ApplyBoardSizeChange();
}
