// The information format block of command 0x96.
#include <gtest/gtest.h>

#include "records/InfoFormatBlock.h"

namespace {

TEST(InfoFormatBlockTest, LinesAnalogClockAndTheUntickedLineOption) {
  TTimeSetSettings t;
  TInfoLine& line = t.InfoSets[1].Lines[2];  // set 2, line 3: bytes 60 + 30
  line.Font = 2;
  line.XPos = 5;
  line.YPos = -1;  // nothing chosen
  line.Fields[0] = {34, 1, 0};   // D-Day in red
  line.Fields[5] = {41, 2, 0};   // a Korean unit field in green
  t.InfoSets[0].Analog = 1;
  t.InfoSets[0].AnalogXPos = 3;
  t.InfoSets[0].AnalogYPos = 2;
  t.AnalogFileName = "/x/clock.frm ";
  for (bool swap : {false, true}) {
    const QByteArray b = BuildInfoFormatBlock(t, swap);
    ASSERT_EQ(b.size(), 253);
    EXPECT_EQ(b.mid(90, 15).toHex(' '), QByteArray(swap ? "03 05 ff 02 1d 00 00 00 00 00 00 00 00 01 19"
                                                         : "03 05 ff 01 1d 00 00 00 00 00 00 00 00 02 19"));
    EXPECT_EQ(b.mid(180, 3).toHex(' '), QByteArray("01 03 02"));
    EXPECT_EQ(b.mid(183, 20), QByteArray("c\0l\0o\0c\0k\0.\0f\0r\0m\0\0\0", 20));
  }
  // The upload writes every line; the information window's send leaves an unticked one zero.
  EXPECT_NE(BuildInfoFormatBlock(t, false).mid(90, 15), QByteArray(15, '\0'));
  EXPECT_EQ(BuildInfoFormatBlock(t, false, true).mid(90, 15), QByteArray(15, '\0'));
  line.Enabled = true;
  EXPECT_EQ(BuildInfoFormatBlock(t, false, true), BuildInfoFormatBlock(t, false));
}

}  // namespace
