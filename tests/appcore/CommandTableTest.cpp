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

}  // namespace
