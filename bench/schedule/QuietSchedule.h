#pragma once
// A schedule host and a message console that do nothing, for the benchmarks that run a schedule
// workspace without the main window (header only: the benchmarks that include it link the
// schedule area themselves).
#include "schedule/MessageConversion.h"
#include "schedule/ScheduleModel.h"

class TQuietHost : public TScheduleHost {
 public:
  bool ConfirmSaveShowList() override { return true; }
  void SetCommandEnabled(TListCommand, bool) override {}
  void SetGridVisible(bool) override {}
  void SetListCaption(const QString&) override {}
  void SetMemoryPanelText(const QString&) override {}
  void DrawItemOnBoardImage(int) override {}
  void FormResize() override {}
  void FreeCellEditors() override {}
  void SetMainWindowEnabled(bool) override {}
  QStringList RunOpenDialog(const TOpenDialogArgs&) override { return {}; }
  TSaveDialogResult RunSaveDialog(const TOpenDialogArgs&) override { return {}; }
};

class TNoConsole : public TMessageConsoleState {
 public:
  TNormalMessagePage* NormalPage(int) override { return nullptr; }
  void SaveDisplaySettings(int) override {}
};
