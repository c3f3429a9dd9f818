#include <gtest/gtest.h>

#include "appcore/CommandTable.h"

namespace {

TEST(CommandTableTest, ARowRunsItsHandlerByName) {
  TCommandTable table;
  int runs = 0;
  table.Install({"mmNew", "BtnNew", [&] { ++runs; }, {}});
  EXPECT_TRUE(table.Has("mmNew"));
  EXPECT_TRUE(table.Enabled("mmNew"));
  EXPECT_TRUE(table.Run("mmNew"));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(table.Find("mmNew")->captionKey, "BtnNew");
  // Names are compared whole and with case: another control's name runs nothing.
  EXPECT_FALSE(table.Run("mmnew"));
  EXPECT_FALSE(table.Run("mmNewX"));
  EXPECT_FALSE(table.Run(""));
  EXPECT_EQ(runs, 1);
}

TEST(CommandTableTest, AnInstallUnderTheSameNameReplacesTheRowInItsPlace) {
  TCommandTable table;
  QStringList ran;
  table.Install(std::vector<TCommandRow>{{"NPort", "MenuPort", [&] { ran << "port"; }, {}},
                                         {"NControl", "MenuControl", [&] { ran << "placeholder"; }, {}},
                                         {"NAbout", "MenuAbout", [&] { ran << "about"; }, {}}});
  // The area, once built, installs its row under the placeholder's name.
  table.Install({"NControl", "MenuControl", [&] { ran << "control"; }, {}});
  EXPECT_EQ(table.Names(), (QStringList{"NPort", "NControl", "NAbout"}));
  table.Run("NControl");
  EXPECT_EQ(ran, QStringList{"control"});
}

TEST(CommandTableTest, TheEnabledRuleDecidesWhetherTheCommandRuns) {
  TCommandTable table;
  bool allowed = false;
  int runs = 0;
  table.Install({"mmUSBDrive", "MenuCopyUSBDrive", [&] { ++runs; }, [&] { return allowed; }});
  table.Install({"mmBaseball", {}, {}, {}});  // a row without a handler runs nothing
  EXPECT_FALSE(table.Enabled("mmUSBDrive"));
  EXPECT_FALSE(table.Run("mmUSBDrive"));
  allowed = true;
  EXPECT_TRUE(table.Enabled("mmUSBDrive"));
  EXPECT_TRUE(table.Run("mmUSBDrive"));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(table.Enabled("mmBaseball"));
  EXPECT_FALSE(table.Run("mmBaseball"));
  EXPECT_FALSE(table.Enabled("NoSuchRow"));
}

TEST(CommandTableTest, ACommandMayInstallRowsWhileItRuns) {
  TCommandTable table;
  int later = 0;
  table.Install({"first", {}, [&] {
                   // Enough rows to move the table's storage under the running handler.
                   for (int i = 0; i < 64; ++i) table.Install({QString("row%1").arg(i), {}, [&] { ++later; }, {}});
                   table.Install({"first", {}, [&] { ++later; }, {}});
                 },
                 {}});
  EXPECT_TRUE(table.Run("first"));
  EXPECT_EQ(table.Names().size(), 65);
  EXPECT_TRUE(table.Run("first"));  // the replacement
  EXPECT_TRUE(table.Run("row63"));
  EXPECT_EQ(later, 2);
}

// The controls of a row are off while its rule says no or while they are switched off by hand; the
// listener (the binding of the controls) hears every change, and only changes of the rules.
TEST(CommandTableTest, TheTableTellsTheControlsTheStateOfEachRow) {
  TCommandTable table;
  QStringList told;
  table.SetStateListener([&](const QString& name, bool enabled) { told << name + (enabled ? " on" : " off"); });
  bool allowed = false;
  table.Install({"mmUSBDrive", "MenuCopyUSBDrive", [] {}, [&] { return allowed; }});
  table.Install({"sbNew", "BtnNew", [] {}, {}});
  EXPECT_EQ(told, QStringList{"mmUSBDrive off"});  // a row that may run leaves its controls on
  EXPECT_FALSE(table.ControlsEnabled("mmUSBDrive"));
  EXPECT_TRUE(table.ControlsEnabled("sbNew"));
  allowed = true;
  table.Refresh();
  EXPECT_EQ(told, (QStringList{"mmUSBDrive off", "mmUSBDrive on"}));
  table.Refresh();  // the rules say what they said: nothing to tell
  EXPECT_EQ(told.size(), 2);

  told.clear();
  table.SetEnabled("sbNew", false);
  EXPECT_FALSE(table.ControlsEnabled("sbNew"));
  table.SetEnabled("sbNew", true);
  EXPECT_TRUE(table.ControlsEnabled("sbNew"));
  // Switched on again, a row stays off while its rule says no.
  allowed = false;
  table.SetEnabled("mmUSBDrive", false);
  table.SetEnabled("mmUSBDrive", true);
  EXPECT_FALSE(table.ControlsEnabled("mmUSBDrive"));
  EXPECT_EQ(told, (QStringList{"sbNew off", "sbNew on", "mmUSBDrive off", "mmUSBDrive off"}));
}

TEST(CommandTableTest, ASwitchIsKeptByNameAndToldToALaterListener) {
  TCommandTable table;
  EXPECT_TRUE(table.ControlsEnabled("NDDay"));  // a menu item without a row keeps its controls on
  table.SetEnabled("mmUSBDriveRead", false);    // the drive rows are installed once the upload exists
  EXPECT_FALSE(table.ControlsEnabled("mmUSBDriveRead"));
  table.Install({"mmUSBDriveRead", "MenuUSBDriveRead", [] {}, {}});
  table.Install({"mmBaseball", {}, [] {}, [] { return false; }});
  EXPECT_FALSE(table.ControlsEnabled("mmUSBDriveRead"));
  QStringList told;
  table.SetStateListener([&](const QString& name, bool enabled) { told << name + (enabled ? " on" : " off"); });
  EXPECT_EQ(told, (QStringList{"mmUSBDriveRead off", "mmBaseball off"}));
}

// The program's own calls run a row whose controls are switched off (the grid's keys run the row
// buttons' rows while the buttons are off); a rule's no stops them too.
TEST(CommandTableTest, TheProgramRunsARowWhoseControlsAreSwitchedOff) {
  TCommandTable table;
  int runs = 0;
  bool allowed = true;
  table.Install({"sbUp", "BtnUp", [&] { ++runs; }, [&] { return allowed; }});
  table.SetEnabled("sbUp", false);
  EXPECT_TRUE(table.Enabled("sbUp"));
  EXPECT_TRUE(table.Run("sbUp"));
  allowed = false;
  EXPECT_FALSE(table.Run("sbUp"));
  EXPECT_EQ(runs, 1);
}

}  // namespace
