/*
 * Writes module sizes into an ini file, reads them back through ReadMainBoardSettings and checks
 * the sizes taken, the refusals collected in OutOfRange and the text built from each. Every table
 * row goes through the same write, read and compare path, so a new case needs only a new row. The
 * last test calls IsBoardSize directly, at the limits and one step past them.
 */
#include <gtest/gtest.h>

#include "appcore/MainBoardSettings.h"
#include "platform/IniFile.h"
#include "support/ProgramFolderTest.h"
#include "support/TestServices.h"

namespace {

class MainBoardSettingsTest : public TProgramFolderTest {
 protected:
  TMainBoardSettings Read(const QByteArray& file) {
    WriteFile("Vantoric.ini", file);
    return ReadMainBoardSettings(platform::TIniFile(PathOf("Vantoric.ini")), {"english", 1});
  }
  TTestServices services_;
};

// Stored sizes are used as they stand within 1..240 x 1..32; anything else (values that would
// overflow once multiplied into pixels or bytes included) takes the default, 6 x 2, and is named.
TEST_F(MainBoardSettingsTest, StoredSizesOutsideTheBoardLimitsTakeTheDefault) {
  struct TCase {
    const char* width;
    const char* height;
    int expectedWidth, expectedHeight;
    // Expected refusals, width before height, with the value as parsed: $7FFFFFFF is named as
    // 2147483647. Text that gives no 32-bit number takes the default without being named.
    QStringList named;
  } const cases[] = {
      {"1", "1", 1, 1, {}},
      {"240", "32", 240, 32, {}},
      {"12", "4", 12, 4, {}},
      {"268435456", "2", 6, 2, {"ModuleWidth=268435456"}},
      {"2147483647", "2147483647", 6, 2, {"ModuleWidth=2147483647", "ModuleHeight=2147483647"}},
      {"-2147483648", "3", 6, 3, {"ModuleWidth=-2147483648"}},
      {"$7FFFFFFF", "4", 6, 4, {"ModuleWidth=2147483647"}},
      {"0", "0", 6, 2, {"ModuleWidth=0", "ModuleHeight=0"}},
      {"-1", "-1", 6, 2, {"ModuleWidth=-1", "ModuleHeight=-1"}},
      {"241", "33", 6, 2, {"ModuleWidth=241", "ModuleHeight=33"}},
      {"10", "65536", 10, 2, {"ModuleHeight=65536"}},
      {"2147483648", "x", 6, 2, {}},  // not a 32-bit integer: the default, as for any unreadable number
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.width) + " x " + c.height);
    const TMainBoardSettings b =
        Read(QByteArray("[Main]\r\nModuleWidth=") + c.width + "\r\nModuleHeight=" + c.height + "\r\nProgramType=8\r\n");
    EXPECT_EQ(b.ModuleWidth, c.expectedWidth);
    EXPECT_EQ(b.ModuleHeight, c.expectedHeight);
    EXPECT_EQ(b.ProgramType, 8);  // the other keys are read as before
    QStringList lines;
    for (const TBoardSizeRefusal& r : b.OutOfRange) lines << BoardSizeRefusalText(services_, r);
    // Stops here on a mismatch, because the loop below indexes lines by the positions in named.
    ASSERT_EQ(lines.size(), c.named.size()) << lines.join(" | ").toStdString();
    for (qsizetype i = 0; i < c.named.size(); ++i) {
      EXPECT_TRUE(lines[i].startsWith(c.named[i] + " is out of range")) << lines[i].toStdString();
      // The key decides which default the text must end with: 10 x 65536 keeps width 10 and gives
      // one line, ending in "; 2 is used".
      const bool width = c.named[i].startsWith("ModuleWidth");
      EXPECT_TRUE(lines[i].endsWith(width ? "; 6 is used" : "; 2 is used")) << lines[i].toStdString();
    }
    EXPECT_TRUE(IsBoardSize(b.ModuleWidth, b.ModuleHeight));
  }
}

TEST(BoardSizeTest, TheLimitsAreInclusive) {
  EXPECT_TRUE(IsBoardSize(1, 1));
  EXPECT_TRUE(IsBoardSize(240, 32));
  // Each refused pair breaks one limit while the other side is valid, so a missing check on either
  // side shows.
  EXPECT_FALSE(IsBoardSize(0, 1));
  EXPECT_FALSE(IsBoardSize(1, 0));
  EXPECT_FALSE(IsBoardSize(241, 32));
  EXPECT_FALSE(IsBoardSize(240, 33));
}

}  // namespace
