// The main window's part in the board hardware settings: the rows of the hardware windows (the
// brightness, power times and board size windows save the settings after they closed; the LED
// module type window's Close changes the type and colour order in the settings), and what the
// board size window asks of the program: its values, the question before the schedule goes, and
// the program rebuilt for a new size.
#include "app/FormMain.h"
#include "control/ui/HardwareCommandRows.h"
#include "link/BoardLink.h"

THardwareCommandContext TFormMain::HardwareCommandContext() {
  auto windowOpen = [this](const QString& row, QDialog* window) {
    if (row == "NControl") ControlForm = window;
    else if (row == "NPowerOnOff") OnOffTimeForm = window;
    else if (row == "NTempSetup") TempSetupForm = window;
    else if (row == "NProgramSeting") SignSetingForm = window;
    else if (row == "NLEDSet") LEDSetForm = window;
    else if (row == "BKELMMacSetting") MacSettingForm = window;
    else if (row == "BKELMLANSetting") LanSettingForm = window;
  };
  auto closed = [this](const QString& row) {
    // The brightness and power times windows wrote their sections.
    if (row == "NControl") bench_.TellSettings(TSettingsSection::Brightness);
    if (row == "NPowerOnOff") bench_.TellSettings(TSettingsSection::Power);
    if (row == "NControl" || row == "NPowerOnOff" || row == "NProgramSeting") SaveSettings();
    if (row == "NProgramSeting") ShowWindowTitle();  // the depth stays as chosen also when no board took it
  };
  return {bench_.ControlContext(controlHost_),
          controlHost_,
          {Settings.Brightness, Settings.Power, Settings.Temperature, Settings.Mac},
          [this] { return signListRead_; },
          windowOpen,
          closed};
}

TBoardSizeSource TFormMain::BoardSize() const {
  const TMainSettings& s = Settings;
  return {s.Board.ModuleWidth, s.Board.ModuleHeight, s.Board.ProgramType, s.DivisionHeight,
          s.SectionSize,       s.Board.MessageDirection, s.KELMType2,     s.Upload.UseSD};
}

bool TFormMain::ConfirmScheduleReplace() { return ConfirmSaveShowList(); }

void TFormMain::ApplyBoardSize(const TBoardSizeSettings& v) {
  Settings.Board.ModuleWidth = v.ModuleWidth;
  Settings.Board.ModuleHeight = v.ModuleHeight;
  Settings.Board.ProgramType = v.ProgramType;
  Settings.DivisionHeight = v.DivisionHeight;
  Settings.SectionSize = v.SectionSize;
  Settings.Board.MessageDirection = static_cast<qint8>(v.MessageDirection);
  Settings.KELMType2 = v.KELMType2;
  Settings.Upload.UseSD = v.UseSD;
  // The console's sections 1 and 2 were laid out for the old board.
  for (auto& slot : Display.Protocol.ConsoleMessages) slot[1] = slot[2] = TConsoleMessageParams{};
  bench_.TellSettings(TSettingsSection::Board);
  // The operator was asked before the command began: the new size starts a new, empty schedule.
  ScheduleState().SkipSaveQuestion = true;
  BNewClick();
  ApplyBoardSizeChange();
  ShowWindowTitle();
}
