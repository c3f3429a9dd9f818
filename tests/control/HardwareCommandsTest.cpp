// The board hardware commands: the brightness schedule and light sensor, the power times, the
// temperatures, the board size and the resets, as payload tables and against simulated boards.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "control/HardwareCommands.h"
#include "upload/ScheduleUpload.h"

namespace {

// Checks the hardware commands on two levels. The payload builders are run as tables without a
// board; then whole commands run against simulated boards, and the tests compare the frames
// received, the log lines and boxes, the host's applied sizes and the bytes left in the parameter
// block. Commands() builds a new command object over the fixture's settings for a call, so a test
// changes the settings and the link mode first and then runs the command, which opens its own
// link. The board size tests add a simulated firmware and depth, since these decide whether a size
// is sent and by which command.
constexpr uint8_t kBrightness = 0x44, kLightSensor = 0x69, kPowerTimes = 0x46, kTemperature = 0x83,
                  kCorrection = 0x84, kAutoTemperature = 0x85, kSize = 0x40, kSizeOld = 0x4A, kReset = 0x89,
                  kSpec = 0x6B, kVersion = 0x6F;

// Gives count bytes of the block, from offset from, as hex text. The block must hold at least from
// + count bytes: nothing is checked here, and ParamBlock() can be empty when no command has stored
// anything.
QString BlockBytes(const QByteArray& block, int from, int count) {
  return HexBytes(std::span(reinterpret_cast<const uint8_t*>(block.constData()) + from, static_cast<size_t>(count)));
}

// The two digits of the hour become the two hex digits of the byte: "12" gives 0x12, not 0x0C. A
// single "0" stands for midnight and goes out as 24, while "00" stays 0x00.
TEST(BrightnessScheduleTest, StartHoursAreSentAsTheirDigits) {
  const struct {
    const char* text;
    uint8_t byte;
  } cases[] = {{"0", 0x24}, {"00", 0x00}, {"9", 0x09}, {"23", 0x23}, {"12 ", 0x12}};
  for (const auto& c : cases) {
    TBrightnessSettings s;
    s.btTime[1] = c.text;
    // Bytes 0 to 3 are the percentages and 4 to 7 the start hours, so btTime[1] lands in byte 5.
    EXPECT_EQ(BrightnessSchedule(s)[5], c.byte) << c.text;
  }
}

// An hour is one or two digits from 0 to 23, and a blank before it is allowed. A sign is refused
// even where the number would fit, as in "+5".
TEST(BrightnessScheduleTest, OnlyHoursOfTheDayAreAccepted) {
  for (const char* good : {"0", "00", "9", "23", " 7"}) EXPECT_TRUE(BrightnessHourValid(good)) << good;
  for (const char* bad : {"", "24", "1A", "abc", "-1", "123", "+5"}) EXPECT_FALSE(BrightnessHourValid(bad)) << bad;
}

// Percentages go out unscaled; the block holds them scaled to 0..255.
TEST(BrightnessScheduleTest, TheBlockScalesPercentagesAndKeepsHours) {
  TBrightnessSettings s;
  s.Bright[0] = 30, s.Bright[1] = 100, s.Bright[2] = 20, s.Bright[3] = 0;
  s.btTime[0] = "6", s.btTime[1] = "12", s.btTime[2] = "18", s.btTime[3] = "0";
  s.BrightnessAuto = true;
  s.CDSMin = 8, s.CDSMax = 94, s.BrightLow = 50, s.BrightHigh = 100;
  const TBrightnessSchedule schedule = BrightnessSchedule(s);
  // The values go out in plain binary, 30 as 1E and 94 as 5E, except the hours, which keep their
  // digits. The 01 after the hours is the automatic flag.
  EXPECT_EQ(HexBytes(schedule), "1E 64 14 00 06 12 18 24 01 08 5E 32 64");
  TBoardParams params;
  StoreBrightnessBytes(params, schedule);
  // Scaling is value * 255 / 100 with the fraction dropped: 30 gives 76.5 and is stored as 76
  // (4C), 94 gives 239.7 and is stored as 239 (EF). Hours and the automatic flag are copied as
  // they are. The 13 bytes start at offset 7 of the block.
  EXPECT_EQ(HexBytes(std::span(params.bytes).subspan(7, 13)), "4C FF 33 00 06 12 18 24 01 14 EF 7F FF");
}

// The first box is bit 0 and the seventh bit 6, set when the box is not ticked: the last two off
// give 0x20 + 0x40 = 0x60. Bit 7 stays clear even with all seven days off.
TEST(PowerScheduleTest, OffDaysAreTheUntickedBoxes) {
  const struct {
    std::array<bool, 7> on;
    uint8_t mask;
  } cases[] = {{{1, 1, 1, 1, 1, 1, 1}, 0x00}, {{0, 0, 0, 0, 0, 0, 0}, 0x7F}, {{0, 1, 1, 1, 1, 1, 1}, 0x01},
               {{1, 1, 1, 1, 1, 1, 0}, 0x40}, {{1, 1, 1, 1, 1, 0, 0}, 0x60}};
  for (const auto& c : cases) EXPECT_EQ(OffDayMask(c.on), c.mask) << int(c.mask);
  TPowerTimeSettings s;
  s.StartTime.Hour = 7, s.StartTime.Minute = 30, s.EndTime.Hour = 22, s.EndTime.Minute = 5;
  // The mask comes first, then start and end as hour and minute, whose decimal digits are used as
  // hex digits: 22:05 is sent as 22 05.
  EXPECT_EQ(HexBytes(PowerSchedule(0x60, s)), "60 07 30 22 05");
}

// Hours 0 and 12 are both shown as 12 and differ only in pm. Each row is also turned back, so the
// two functions must stay inverses of each other.
TEST(PowerScheduleTest, TwelveHourForm) {
  const struct {
    int hour;
    int shown;
    bool pm;
  } cases[] = {{0, 12, false}, {12, 12, true}, {23, 11, true}, {7, 7, false}, {13, 1, true}};
  for (const auto& c : cases) {
    // Starts false in each round, so a true must come from this call and not from the row before.
    bool pm = false;
    EXPECT_EQ(TwelveHourOf(c.hour, &pm), c.shown) << c.hour;
    EXPECT_EQ(pm, c.pm) << c.hour;
    EXPECT_EQ(HourOfTwelve(c.shown, c.pm), c.hour) << c.hour;
  }
}

// The result is the character's code, not its value: "5" gives 0x35. Blanks around the digit are
// dropped and an empty field counts as '0', but two digits, a letter or a sign give nothing.
TEST(TemperatureDigitTest, OneDigitOrNothing) {
  const struct {
    const char* text;
    std::optional<uint8_t> byte;
  } cases[] = {{"0", '0'}, {"5", '5'}, {" 9 ", '9'}, {"", '0'}, {"12", std::nullopt}, {"a", std::nullopt},
               {"-1", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(DigitByte(c.text), c.byte) << c.text;
}

// The new size command starts at firmware 6.53; 6.52 still gets the old one.
TEST(ScreenSizeTest, TheCommandFollowsTheFirmwareAndTheLinesCompareVersions) {
  EXPECT_EQ(ScreenSizeCommand(6.52f), kSizeOld);
  EXPECT_EQ(ScreenSizeCommand(6.53f), kSize);
  TScreenSizeParams p;
  p.depth = 24, p.height = 2, p.width = 6;
  // Depth, height and width lead the frame, height before width: 24, 2 and 6 give 18 02 06. The
  // factory reset form is these three bytes without the tail.
  EXPECT_EQ(HexBytes(p.Bytes()), "18 02 06 00 00 F1");
  EXPECT_EQ(HexBytes(p.FactoryResetBytes()), "18 02 06");
  // The board's line takes just the bracketed model out of "[KELM-H]-02x12" and writes 6.4 as
  // V06.40. The program's line joins its three version parts to V01.23.
  const QString lines = VersionComparisonText("[KELM-H]-02x12", 6.4f, 8, {"1", "2", "3"}, 24);
  EXPECT_TRUE(lines.startsWith("[KELM-H] V06.40 BPP:08Bit\r\n")) << lines.toStdString();
  EXPECT_TRUE(lines.endsWith("[Vantoric] V01.23 BPP:24Bit")) << lines.toStdString();
  // Item and depth must convert back and forth without loss for items 0 to 3.
  for (int item = 0; item < 4; ++item) EXPECT_EQ(ItemOfDepth(DepthOfItem(item)), item);
}

// Holds the settings the commands work on. A command may also write to them: SendPowerTimes leaves
// its day mask in power_.Day, so they must outlive the command object that Commands() returns.
class HardwareCommandsTest : public TControlTest {
 protected:
  THardwareCommands Commands() { return THardwareCommands(Context(), {brightness_, power_, temperature_, mac_}); }
  // Counts how often a command locks and releases the window's controls. A count of 0 for
  // disabled_ shows that a command gave up before it started its walk.
  TWalkControls Counted() { return {[this] { ++disabled_; }, [this] { ++enabled_; }}; }
  // Index -1 with an empty name chooses no sign and no group, which means the single board.
  static TTargetChoice Single() { return {-1, QString()}; }
  // A sign whose board does not answer the link.
  TSignRecord DeadSign(const QString& name, const QString& group) { return Sign(name, group, FreeTcpPort()); }

  TBrightnessSettings brightness_;
  TPowerTimeSettings power_;
  TTemperatureSettings temperature_;
  TMacSettings mac_;
  int disabled_ = 0, enabled_ = 0;
};

TEST_F(HardwareCommandsTest, TheBrightnessScheduleGoesOutAndIntoTheBlock) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  brightness_.CDSMin = 8, brightness_.CDSMax = 94;
  Commands().SendBrightness(Single(), Counted());
  // The test sets the two sensor limits, 8 (08) and 94 (5E); the other bytes are the defaults of
  // TBrightnessSettings: 50, 100, 70 and 30 percent, the hours 6, 12, 18 and midnight as 24,
  // automatic off, then 10 and 100.
  EXPECT_EQ(Requests(sim, kBrightness), QStringList{"32 64 46 1E 06 12 18 24 00 08 5E 0A 64"});
  EXPECT_EQ(LinesOf("", "LogMessage20LogMessage45OK]").size(), 1u);
  // The sensor limits are bytes 9 and 10 of the schedule, so they lie at 7 + 9 = 16 in the block,
  // scaled: 8 becomes 20 (14) and 94 becomes 239 (EF).
  EXPECT_EQ(BlockBytes(ParamBlock(), 16, 2), "14 EF");
  EXPECT_EQ(disabled_, 1);
  EXPECT_EQ(enabled_, 1);
}

// The removable drive gets the block only; no link is opened.
TEST_F(HardwareCommandsTest, TheDriveModeStoresTheBrightnessInTheBlockOnly) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  link_.settings.LinkMode = 2;
  brightness_.BrightnessAuto = true;
  brightness_.Bright[0] = 100;
  Commands().SendBrightness(Single(), Counted());
  EXPECT_TRUE(sim.received.empty());
  EXPECT_EQ(LinesOf("", "LogMessage21LogMessage45USB Save OK]").size(), 1u);
  // Offset 7 holds the first percentage, 100 scaled to 255; offset 15 below is the automatic flag,
  // copied unscaled.
  EXPECT_EQ(BlockBytes(ParamBlock(), 7, 1), "FF");
  EXPECT_EQ(BlockBytes(ParamBlock(), 15, 1), "01");
}

TEST_F(HardwareCommandsTest, AGroupWalkGoesOnAfterASignThatDoesNotOpen) {
  TBoardSim& b = NewSim();
  // C shares B's board but belongs to group H, so a second frame at that board would show that the
  // walk had left its group.
  UseSigns({DeadSign("A", "G"), Sign("B", "G", b.TcpPort()), Sign("C", "H", b.TcpPort())});
  Commands().SendBrightness(Choice("G"), Counted());
  EXPECT_EQ(LinesOf("A : ", "LogMessage06").size(), 1u);
  EXPECT_EQ(Requests(b, kBrightness).size(), 1u);
  EXPECT_EQ(LinesOf("B : ", "LogMessage20LogMessage45OK]").size(), 1u);
  // The block is stored although one sign of the group could not be reached.
  EXPECT_FALSE(ParamBlock().isEmpty());
}

// One board's failure reply cancels its own wait; the next board still gets its full wait.
TEST_F(HardwareCommandsTest, AFailureReplyDoesNotCutTheNextBoardsBrightnessShort) {
  TBoardSim& a = NewSim();
  TBoardSim& b = NewSim();
  // 0x40 is a failure result, so A's exchange ends at once with its [FAIL] line.
  a.config.resultFor[kBrightness] = 0x40;
  // The delay makes B's answer come later than its request by 150 ms. If A's cancelled wait
  // carried over, B's wait would end before that and its OK line would be missing.
  b.config.delayMs = 150;
  UseSigns({Sign("A", "G", a.TcpPort()), Sign("B", "G", b.TcpPort())});
  Commands().SendBrightness(Choice("G"), Counted());
  EXPECT_EQ(LinesOf("A : ", "LogMessage20LogMessage45FAIL]").size(), 1u);
  EXPECT_EQ(LinesOf("B : ", "LogMessage20LogMessage45OK]").size(), 1u);
}

// A chosen sign that is not set up: the box, nothing sent, the block left alone.
TEST_F(HardwareCommandsTest, ASignThatIsNotSetUpGetsNothing) {
  TBoardSim& sim = NewSim();
  UseSigns({Sign("A", "G", sim.TcpPort(), "XY")});
  Commands().SendBrightness(Choice("A"), Counted());
  EXPECT_TRUE(sim.received.empty());
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_TRUE(services_.boxes[0].message.contains("Message33"));
  EXPECT_TRUE(ParamBlock().isEmpty());
  // The refusal comes before the controls are locked, so there is nothing to release.
  EXPECT_EQ(disabled_, 0);
}

TEST_F(HardwareCommandsTest, TheLightSensorReadShowsTheReply) {
  TBoardSim& sim = NewSim();
  sim.config.lightSensor = 42;
  sim.config.ledBrightness = 77;
  UseSingleBoard(sim);
  // Starts with values the board does not report, so a signal that was not sent cannot pass for a
  // reading.
  std::pair<int, int> shown{-1, -1};
  // Must be connected before the command runs, because the reading is delivered as a signal during
  // the exchange.
  QObject::connect(&link_.board.events, &TBoardEvents::lightValues, [&](int value, int percent) { shown = {value, percent}; });
  Commands().ReadLightSensor(Single(), Counted());
  EXPECT_EQ(Requests(sim, kLightSensor), QStringList{"00"});
  EXPECT_EQ(shown, std::make_pair(42, 77));
  EXPECT_EQ(LinesOf("", "LogMessage29").size(), 1u);
}

// The second reply a board announces: a sign's failure code 4 gives the red "DVI " line.
TEST_F(HardwareCommandsTest, AnAnnouncedSecondReplyIsJudged) {
  TBoardSim& sim = NewSim();
  // The text names the command, 0x44, and the result its second reply carries, 4.
  ASSERT_TRUE(AnnounceSecondReply(sim.config, "0x44:4"));
  UseSigns({Sign("A", "G", sim.TcpPort())});
  Commands().SendBrightness(Choice("A"), Counted());
  const auto lines = LinesOf("A : ", "DVI LogMessage20LogMessage45FAIL]");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].colour, clRed);
}

// The power times open and close the single board's link like every command.
TEST_F(HardwareCommandsTest, ThePowerTimesGoOutOverTheirOwnLink) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  power_.StartTime.Hour = 7, power_.StartTime.Minute = 30, power_.EndTime.Hour = 22, power_.EndTime.Minute = 5;
  Commands().SendPowerTimes(Single(), 0x60, Counted());
  EXPECT_EQ(Requests(sim, kPowerTimes), QStringList{"60 07 30 22 05"});
  // The mask given as an argument is also kept in the settings.
  EXPECT_EQ(power_.Day, 0x60);
  // The five bytes lie at offset 70 of the block exactly as they were sent, without scaling.
  EXPECT_EQ(BlockBytes(ParamBlock(), 70, 5), "60 07 30 22 05");
  EXPECT_EQ(LinesOf("", "LogMessage25").size(), 1u);
}

TEST_F(HardwareCommandsTest, ThePowerTimesOfAGroupAndOfTheDrive) {
  TBoardSim& a = NewSim();
  TBoardSim& other = NewSim();
  // X has a working board but is in group H, so its empty record shows that the walk kept to G. B
  // comes last and does not answer, which must not undo what A received.
  UseSigns({Sign("A", "G", a.TcpPort()), Sign("X", "H", other.TcpPort()), DeadSign("B", "G")});
  Commands().SendPowerTimes(Choice("G"), 0x01, Counted());
  EXPECT_EQ(Requests(a, kPowerTimes).size(), 1u);
  EXPECT_TRUE(other.received.empty());
  EXPECT_EQ(LinesOf("B : ", "LogMessage06").size(), 1u);

  link_.settings.LinkMode = 2;
  Commands().SendPowerTimes(Choice("G"), 0x7F, Counted());
  // Still the one frame from the first call: in drive mode the new mask 7F goes to the log and the
  // block, not to the board.
  EXPECT_EQ(Requests(a, kPowerTimes).size(), 1u);
  EXPECT_EQ(LinesOf("", "LogMessage25 [USB Save OK]").size(), 1u);
  EXPECT_EQ(BlockBytes(ParamBlock(), 70, 1), "7F");
}

// Runs the two sets and then the three reads over one board. The labels are filled by signals from
// the link's board, and a label stays empty as long as no reply with characters has come for it.
TEST_F(HardwareCommandsTest, TemperatureExchangesAndTheirLabels) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  QString label1, label3, label8, label9;
  const TBoardEvents* events = &link_.board.events;
  QObject::connect(events, &TBoardEvents::temperatureCorrection, [&](const QString& t) { label1 = t; });
  QObject::connect(events, &TBoardEvents::temperature, [&](const QString& t) { label3 = t; });
  QObject::connect(events, &TBoardEvents::fanTemperatures, [&](const QString& on, const QString& off) {
    label8 = on;
    label9 = off;
  });
  using TExchange = THardwareCommands::TTemperatureExchange;
  temperature_.PNIndex = 0, temperature_.PValue1 = "1", temperature_.PValue2 = "5";
  temperature_.ONValue1 = "3", temperature_.ONValue2 = "5", temperature_.OFFValue1 = "3", temperature_.OFFValue2 = "0";
  Commands().Temperature(Single(), TExchange::SetCorrection, Counted());
  Commands().Temperature(Single(), TExchange::SetAutoTemperature, Counted());
  // The bytes after the leading 00 are characters: a blank (20) for PNIndex 0, then '1' and '5'.
  // The fan limits go the same way, 35 as 33 35 and 30 as 33 30.
  EXPECT_EQ(Requests(sim, kCorrection), QStringList{"00 20 31 35"});
  EXPECT_EQ(Requests(sim, kAutoTemperature), QStringList{"00 33 35 33 30"});
  EXPECT_TRUE(label1.isEmpty()) << "a set's reply carries no characters";

  sim.config.correction = "-15";
  Commands().Temperature(Single(), TExchange::ReadCorrection, Counted());
  Commands().Temperature(Single(), TExchange::ReadAutoTemperature, Counted());
  Commands().Temperature(Single(), TExchange::ReadTemperature, Counted());
  // The board's "-15" is a correction in tenths, so the label puts a point before the last digit.
  EXPECT_EQ(label1, "-1.5");
  EXPECT_EQ(label8, "35 'C");
  EXPECT_EQ(label9, "30 'C");
  EXPECT_EQ(label3, "23.5  'C");
  EXPECT_EQ(Requests(sim, kTemperature), QStringList{"01"});
  // The two sets and the two reads of correction and fan limits share this text and make four
  // lines. The temperature read has its own, counted below.
  EXPECT_EQ(LinesOf("", "LogMessage61 LogMessage45OK]").size(), 4u);
  EXPECT_EQ(LinesOf("", "LogMessage62 LogMessage45OK]").size(), 1u);

  temperature_.PNIndex = 1, temperature_.PValue1 = "0", temperature_.PValue2 = "5";
  Commands().Temperature(Single(), TExchange::SetCorrection, Counted());
  // PNIndex 1 sends a minus sign (2D) in place of the blank. last() is needed because the earlier
  // set and the read are still in the list.
  EXPECT_EQ(Requests(sim, kCorrection).last(), "00 2D 30 35");
}

// A sign that connects to the program's server gets no temperature command; the choice is copied
// to the main window.
TEST_F(HardwareCommandsTest, ATemperatureGroupSkipsServerSigns) {
  TBoardSim& sim = NewSim();
  UseSigns({Sign("A", "G", sim.TcpPort()), Sign("S", "G", FreeTcpPort(), "02", ckTcpServer)});
  link_.settings.SvrCommOpenDly = 100;
  target_.Select(1);  // the main window shows sign A
  Commands().Temperature(Choice("G"), THardwareCommands::TTemperatureExchange::ReadTemperature, Counted());
  EXPECT_EQ(Requests(sim, kTemperature).size(), 1u);
  EXPECT_TRUE(LinesOf("S : ", "LogMessage62").empty());
  // Index 0 is the group's entry and 1 is sign A, so the main window has moved from A to the
  // group.
  EXPECT_EQ(copiedChoices_, std::vector<int>{0});
}

// Starts each test with a size of 10 by 3 modules at depth 24. Width and height differ, so swapped
// bytes show up in the frames and in the block.
class BoardSizeTest : public HardwareCommandsTest {
 protected:
  void SetUp() override {
    HardwareCommandsTest::SetUp();
    values_.ModuleWidth = 10, values_.ModuleHeight = 3, values_.ProgramType = 24, values_.KELMType2 = 1;
  }
  // Sets what the board reports about itself: the version text with its V number and the depth.
  // The default depth equals the ProgramType in values_, because a different one stops a group
  // walk.
  static void Firmware(TBoardSim& sim, const char* version, uint8_t depth = 24) {
    sim.config.versionText = QByteArray("KELM-H_02x12 V") + version + "\r2024-01-01";
    sim.config.specDepth = depth;
  }
  TBoardSizeSettings values_;
};

TEST_F(BoardSizeTest, TheSizeCommandFollowsTheReportedFirmware) {
  const struct {
    const char* firmware;
    uint8_t command;
  } cases[] = {{"6.52", kSizeOld}, {"6.53", kSize}};
  for (const auto& c : cases) {
    // The board is new in each round while the log and host_ run on, which is why the checks after
    // the loop expect two of each.
    TBoardSim& sim = NewSim();
    Firmware(sim, c.firmware);
    UseSingleBoard(sim);
    EXPECT_TRUE(Commands().ApplyBoardSize(Single(), values_, false, Counted()));
    // 18 is depth 24, 03 the height and 0A the width. The same six bytes go out under either
    // command; just the command byte follows the firmware.
    EXPECT_EQ(Requests(sim, c.command), QStringList{"18 03 0A 00 00 F1"}) << c.firmware;
    // One run asks for the version twice and for the spec once.
    EXPECT_EQ(Requests(sim, kVersion).size(), 2u);
    EXPECT_EQ(Requests(sim, kSpec).size(), 1u);
  }
  EXPECT_EQ(LinesOf("", "LogMessage26(3 X 10) LogMessage45OK]").size(), 2u);
  ASSERT_EQ(host_.applied.size(), 2u);
  EXPECT_EQ(host_.applied[0].ModuleWidth, 10);
  // In the block the width (0A) stands before the height (03), the reverse of the frame's order.
  EXPECT_EQ(BlockBytes(ParamBlock(), 0, 3), "01 0A 03");
  EXPECT_TRUE(services_.boxes.empty());
}

// Signs get the size of their own record; the program takes the window's size.
TEST_F(BoardSizeTest, ASignGetsItsRecordsSize) {
  TBoardSim& sim = NewSim();
  Firmware(sim, "6.60");
  TSignRecord sign = Sign("A", "G", sim.TcpPort());
  // The record holds height and width as digits in one text: "04" is 4 and "012" is 12, sent as 04
  // 0C.
  SetFieldText(sign.BoardSize, "04012");
  UseSigns({sign});
  Commands().ApplyBoardSize(Choice("A"), values_, false, Counted());
  EXPECT_EQ(Requests(sim, kSize), QStringList{"18 04 0C 00 00 F1"});
  ASSERT_EQ(host_.applied.size(), 1u);
  // The frame carried the record's height of 4, yet the program keeps the 3 from the window.
  EXPECT_EQ(host_.applied[0].ModuleHeight, 3);
  EXPECT_EQ(link_.board.CurrentParamSettings().ModuleHeight, 3);
  EXPECT_EQ(copiedChoices_, std::vector<int>{1});
}

// Boards set not to answer: the first sign answers all the same (6.00: the old size command), the
// second says nothing. The second gets the command of the fallback firmware, not the first's.
TEST_F(BoardSizeTest, ASignThatToldNothingGetsTheFallbacksSizeCommandNotTheSignBeforeIt) {
  TBoardSim& a = NewSim();
  TBoardSim& b = NewSim();
  Firmware(a, "6.00");
  // B receives both questions but leaves them unanswered, so the program learns no firmware from
  // it.
  b.config.muted = {kSpec, kVersion};
  link_.settings.FlagReplyPacket = true;
  link_.settings.ReplyPacket1_DelayTime = 60;
  UseSigns({Sign("A", "G", a.TcpPort()), Sign("B", "G", b.TcpPort())});
  Commands().ApplyBoardSize(Choice("G"), values_, false, Counted());
  EXPECT_EQ(Requests(a, kSizeOld).size(), 1u);
  EXPECT_TRUE(Requests(a, kSize).empty());
  // 6.00 lies below 6.53, so a version left over from A would have sent B the old command.
  EXPECT_EQ(Requests(b, kSize).size(), 1u);
  EXPECT_TRUE(Requests(b, kSizeOld).empty());
  EXPECT_TRUE(services_.boxes.empty());
}

// A depth that does not match stops a group walk at that sign; firmware below 5.0 stops it too.
TEST_F(BoardSizeTest, TheVersionChecksOfAGroup) {
  const struct {
    const char* what;
    const char* firmware;
    uint8_t depth;
    const char* box;
  } cases[] = {{"depth", "6.60", 8, "Message84"}, {"firmware", "4.90", 24, "Message101"}};
  for (const auto& c : cases) {
    TBoardSim& a = NewSim();
    TBoardSim& b = NewSim();
    Firmware(a, c.firmware, c.depth);
    UseSigns({Sign("A", "G", a.TcpPort()), Sign("B", "G", b.TcpPort())});
    // The services outlive a round, so the first round's box has to go before the second is
    // counted.
    services_.boxes.clear();
    Commands().ApplyBoardSize(Choice("G"), values_, false, Counted());
    EXPECT_TRUE(Requests(a, kSize).empty()) << c.what;
    // A failed check ends the whole walk, unlike a sign that cannot be opened, after which the
    // walk goes on.
    EXPECT_TRUE(b.received.empty()) << c.what;
    ASSERT_EQ(services_.boxes.size(), 1u) << c.what;
    EXPECT_TRUE(services_.boxes[0].message.contains(c.box)) << c.what;
  }
}

// A refusal's lines show the model the refused board named in this walk, none when it named none
// (its short spec reply on 4.90 and a version reply without texts): never the KELM-G the board
// before it named, nor the one the link's report held before the walk.
TEST_F(BoardSizeTest, ARefusalShowsTheRefusedBoardsOwnModel) {
  for (const bool afterKelmG : {true, false}) {
    SCOPED_TRACE(afterKelmG ? "after a KELM-G of the group" : "the report holding a KELM-G's texts");
    TBoardSim& g = NewSim();
    TBoardSim& old = NewSim();
    // The KELM-G names itself in the text form of its spec reply.
    g.config.specDepth = 24;
    g.config.specTextForm = true;
    SetSimModel(g.config, "KELM-G");
    ASSERT_TRUE(SetSimFirmware(g.config, "6.60"));
    old.config.specDepth = 24;
    // The digits are read as they stand: major 0x04 and minor 0x90 make V04.90, below the 5.0 a
    // group needs.
    old.config.firmwareMajor = 0x04, old.config.firmwareMinor = 0x90;
    for (TBoardSim* sim : {&g, &old})
      sim->SetHandler(kVersion, [](TBoardSim& s, const TSimRequest& r) { return std::optional<TSimReply>(s.Ack(r)); });
    std::vector<TSignRecord> signs = {Sign("B", "G", old.TcpPort())};
    // Put in front of B, so that the KELM-G has already named itself when the walk reaches the old
    // board.
    if (afterKelmG) signs.insert(signs.begin(), Sign("A", "G", g.TcpPort()));
    UseSigns(signs);
    // Plants a model text in the link's report before the walk. In the round without the KELM-G
    // sign this is the one place its name could come from.
    link_.board.VerInfo1 = "[KELM-G]-02x12";
    services_.boxes.clear();
    Commands().ApplyBoardSize(Choice("G"), values_, false, Counted());
    EXPECT_TRUE(Requests(old, kSize).empty());
    EXPECT_TRUE(Requests(old, kSizeOld).empty());
    ASSERT_EQ(services_.boxes.size(), 1u);
    EXPECT_TRUE(services_.boxes[0].message.contains("Message101"));
    // The blank follows the line break directly: the place where a model such as "[KELM-H]" would
    // stand is empty.
    EXPECT_TRUE(services_.boxes[0].message.contains("\r\n V04.90 BPP:24Bit")) << services_.boxes[0].message.toStdString();
    EXPECT_FALSE(services_.boxes[0].message.contains("KELM-G"));
  }
}

// A single board reporting 4.9 still gets the size (single precision lies above 4.9); a group
// stops there (below 5.0).
TEST_F(BoardSizeTest, TheFirmwareCheckOfASingleBoard) {
  const struct {
    const char* firmware;
    bool sent;
  } cases[] = {{"4.80", false}, {"4.90", true}};
  for (const auto& c : cases) {
    TBoardSim& sim = NewSim();
    Firmware(sim, c.firmware);
    UseSingleBoard(sim);
    Commands().ApplyBoardSize(Single(), values_, false, Counted());
    // The board that passes gets the old command, since 4.90 is still below 6.53.
    EXPECT_EQ(Requests(sim, kSizeOld).size(), c.sent ? 1u : 0u) << c.firmware;
  }
}

// Three calls in a row: for the program alone, which sends and logs nothing; in drive mode, which
// logs the save; and with the schedule kept, which is refused. The counts of host_.applied run
// through all three.
TEST_F(BoardSizeTest, ProgramOnlyDriveModeAndTheScheduleQuestion) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  Commands().ApplyBoardSize(Single(), values_, true, Counted());
  EXPECT_TRUE(sim.received.empty());
  EXPECT_TRUE(services_.log.empty());
  EXPECT_EQ(host_.applied.size(), 1u);

  link_.settings.LinkMode = 2;
  Commands().ApplyBoardSize(Single(), values_, false, Counted());
  EXPECT_TRUE(sim.received.empty());
  EXPECT_EQ(LinesOf("", "LogMessage26 [USB Save OK]").size(), 1u);
  EXPECT_EQ(host_.applied.size(), 2u);

  // Kept schedule: nothing changes at all.
  host_.replaceSchedule = false;
  // A new width, 20 or 0x14, makes a wrong store visible: the block must still show the earlier
  // 0A.
  values_.ModuleWidth = 20;
  EXPECT_FALSE(Commands().ApplyBoardSize(Single(), values_, false, Counted()));
  EXPECT_EQ(host_.applied.size(), 2u);
  EXPECT_EQ(BlockBytes(ParamBlock(), 1, 1), "0A");
  // The third call returned false before it locked the controls, so just the first two are
  // counted.
  EXPECT_EQ(disabled_, 2);
}

// Older firmware sends without compressed images for this run only.
TEST_F(BoardSizeTest, ImageCompressionIsOffForTheRunOnly) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  link_.settings.ImageComp = true;
  // Puts an older firmware into the link's report before the run, with compression switched on, so
  // that the run has a setting to change and to put back.
  link_.board.FirmwareVersion_ = 6.24f;
  Commands().ApplyBoardSize(Single(), values_, false, Counted());
  // Shows that the run reached the board; otherwise an untouched ImageComp would prove nothing.
  ASSERT_EQ(Requests(sim, kSpec).size(), 1u);
  EXPECT_TRUE(link_.settings.ImageComp);
}

// Goes from the plain reset to a refused factory reset, an acknowledged one and one in drive mode.
// The plain reset and the refusal must leave the program's size alone; the acknowledgement makes
// it take over the window's values.
TEST_F(BoardSizeTest, TheResetsAndWhenTheFactoryResetChangesTheProgram) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  values_.ModuleHeight = 2, values_.ModuleWidth = 6;
  Commands().ResetBoards(Single(), false, values_, Counted());
  EXPECT_EQ(Requests(sim, kReset), QStringList{"00"});
  EXPECT_EQ(LinesOf("", "Message19 [OK] ").size(), 1u);
  EXPECT_TRUE(host_.applied.empty());

  // The factory reset goes out under the old size command, so this is the answer to refuse. The
  // plain reset has its own command.
  sim.config.resultFor[kSizeOld] = 0x40;
  Commands().ResetBoards(Single(), true, values_, Counted());
  EXPECT_EQ(Requests(sim, kSizeOld), QStringList{"18 02 06"});
  EXPECT_EQ(LinesOf("", "FormSignSetingFactoryReset [FAIL] ").size(), 1u);
  EXPECT_TRUE(host_.applied.empty()) << "no board acknowledged it";

  // Removes the refusal, so the same reset is now acknowledged.
  sim.config.resultFor.erase(kSizeOld);
  Commands().ResetBoards(Single(), true, values_, Counted());
  // The one entry comes from this call: the two resets before it added none.
  ASSERT_EQ(host_.applied.size(), 1u);
  EXPECT_EQ(settings_.ProgramType, 24);
  EXPECT_EQ(BlockBytes(ParamBlock(), 1, 2), "06 02");

  link_.settings.LinkMode = 2;
  // Taken after the earlier resets, so that an equal count afterwards means the drive mode sent
  // nothing.
  const size_t before = sim.received.size();
  Commands().ResetBoards(Single(), true, values_, Counted());
  EXPECT_EQ(sim.received.size(), before);
}

}  // namespace
