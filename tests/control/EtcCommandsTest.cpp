// The other-settings commands: the LED module type with its block bytes, the address, the system
// information display, memory files, screen show and hide, and the screen fill, against
// simulated boards; their payloads as tables.
#include <gtest/gtest.h>

#include <QFile>

#include "ControlTestSupport.h"
#include "control/EtcCommands.h"
#include "control/LedModules.h"

namespace {

constexpr uint8_t kLedModule = 0x49, kAddress = 0x88, kInfo = 0x8E, kDelete = 0x48, kShowHide = 0x8F,
                  kDisplay = 0x45, kFill = 0x42;

TEST(FillColourTest, EachDepthPacksTheColourItsWay) {
  const struct {
    int depth;
    QColor colour;
    const char* bytes;
  } cases[] = {
      {2, QColor(255, 128, 0), "02 FF 00 00 00"},   {2, QColor(0, 0, 128), "02 AA 00 00 00"},
      {2, QColor(255, 0, 0), "02 55 00 00 00"},     {2, QColor(0, 0, 0), "02 00 00 00 00"},
      {8, QColor(180, 84, 233), "08 D5 00 00 00"},  {3, QColor(255, 128, 0), "03 27 00 00 00"},
      {3, QColor(0, 255, 0), "03 38 00 00 00"},     {8, QColor(0, 0, 255), "08 C0 00 00 00"},
      {8, QColor(0, 0, 128), "08 80 00 00 00"},     {8, QColor(255, 255, 255), "08 FF 00 00 00"},
      {24, QColor(255, 128, 0), "18 FF 80 00 00"},
  };
  for (const auto& c : cases) EXPECT_EQ(HexBytes(FillColourPayload(c.depth, c.colour)), c.bytes) << c.depth;
  EXPECT_EQ(FillDepthName(2), "2BPP(3Color)");
  EXPECT_EQ(FillDepthName(5), "24BPP(FullColor)");
}

TEST(BoardAddressTest, TheEditIsReadAsHexadecimal) {
  const struct {
    const char* text;
    uint8_t address;
  } cases[] = {{"10", 0x10}, {"1F", 0x1F}, {"1f  ", 0x1F}, {"", 0}, {"G1", 0}, {"0x10", 0}, {"300", 0x00}, {"-1", 0}};
  for (const auto& c : cases) EXPECT_EQ(BoardAddressFromText(c.text), c.address) << c.text;
}

class EtcCommandsTest : public TControlTest {
 protected:
  TEtcCommands Commands() { return TEtcCommands(Context()); }
  TWalkControls Counted() { return {[this] { ++disabled_; }, [this] { ++enabled_; }}; }
  int disabled_ = 0, enabled_ = 0;
};

// The module type goes to the boards with six bytes (seven to a board that names itself a KELM-G
// controller); the block gets bytes 33-38 by the model the program holds, and the window's choice
// goes into the main window's combo.
TEST_F(EtcCommandsTest, TheModuleTypeGoesOutAndIntoTheBlock) {
  TBoardSim& sim = NewSim();
  UseSigns({Sign("A", "G", sim.TcpPort())});
  target_.Select(0);
  settings_.ProgramType = 8;
  EXPECT_TRUE(Commands().SendDisplayType(Choice("A"), 1, 5, Counted()));
  EXPECT_EQ(Requests(sim, kLedModule), QStringList{"00 10 01 10 06 02"});
  EXPECT_EQ(copiedChoices_, std::vector<int>{1});
  EXPECT_EQ(LinesOf("A : ", "LogMessage31").size(), 1u);
  QByteArray block = ParamBlock();
  ASSERT_EQ(block.size(), 510);
  EXPECT_EQ(HexBytes(std::span(reinterpret_cast<const uint8_t*>(block.constData()) + 33, 6)), "00 10 01 10 06 02");

  SetSimModel(sim.config, "KELM-G");
  link_.board.VerInfo1 = "KELM-G_02x12";
  EXPECT_TRUE(Commands().SendDisplayType(Choice("A"), 1, 0, Counted()));
  EXPECT_EQ(Requests(sim, kLedModule).back(), "0F 10 01 10 01 02 00");
  block = ParamBlock();
  EXPECT_EQ(HexBytes(std::span(reinterpret_cast<const uint8_t*>(block.constData()) + 33, 6)), "00 0F 01 10 01 02");
  EXPECT_EQ(enabled_, 2);
}

// A group of a KELM-G and a KELM-H, in both orders, the link's report holding the other model's
// texts: each board takes the module bytes of the model it names to the version query in this
// walk (seven bytes of the KELM-G table, or six), never those of the board before it.
TEST_F(EtcCommandsTest, EachBoardTakesTheModuleBytesOfTheModelItNames) {
  for (const bool kelmGFirst : {true, false}) {
    SCOPED_TRACE(kelmGFirst ? "KELM-G, then KELM-H" : "KELM-H, then KELM-G");
    TBoardSim& a = NewSim();
    TBoardSim& b = NewSim();
    SetSimModel(a.config, kelmGFirst ? "KELM-G" : "KELM-H");
    SetSimModel(b.config, kelmGFirst ? "KELM-H" : "KELM-G");
    UseSigns({Sign("A", "G", a.TcpPort()), Sign("B", "G", b.TcpPort())});
    settings_.ProgramType = 8;
    link_.board.VerInfo1 = kelmGFirst ? "[KELM-H]-02x12" : "KELM-G_02x12";
    EXPECT_TRUE(Commands().SendDisplayType(Choice("G"), 1, 0, Counted()));
    const QString kelmG = "0F 10 01 10 01 02 00", kelmH = "00 10 01 10 01 02";
    EXPECT_EQ(Requests(a, kLedModule), QStringList{kelmGFirst ? kelmG : kelmH});
    EXPECT_EQ(Requests(b, kLedModule), QStringList{kelmGFirst ? kelmH : kelmG});
    for (const TBoardSim* sim : {&a, &b}) {
      ASSERT_FALSE(sim->received.empty());
      EXPECT_EQ(sim->received.front().command, 0x6F);
    }
  }
}

// A type or a colour order outside its list (RGB to BGR, 0 to 5) names no module: nothing goes
// to the board or into the block, and the refusal is logged in red.
TEST_F(EtcCommandsTest, ATypeOrColourOrderOutsideTheListIsRefused) {
  const struct {
    int depth, type, colour;
  } cases[] = {{2, 18, 0}, {8, 1, 6}, {8, 1, -1}, {24, 1, 0xFF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("depth %1, type %2, colour %3").arg(c.depth).arg(c.type).arg(c.colour).toStdString());
    services_.log.clear();
    TBoardSim& sim = NewSim();
    UseSingleBoard(sim);
    settings_.ProgramType = c.depth;
    EXPECT_FALSE(Commands().SendDisplayType({}, c.type, c.colour, Counted()));
    EXPECT_TRUE(sim.received.empty());
    EXPECT_FALSE(QFile::exists(PathOf("Memory/Write/param000.set")));
    ASSERT_EQ(services_.log.size(), 1u);
    EXPECT_EQ(services_.log[0].colour, clRed);
    EXPECT_EQ(disabled_, 0);
  }
}

// In the removable-drive mode nothing is sent: one line, and the block gets the bytes.
TEST_F(EtcCommandsTest, TheRemovableDriveModeOnlyWritesTheBlock) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  link_.settings.LinkMode = 2;
  settings_.ProgramType = 24;
  EXPECT_TRUE(Commands().SendDisplayType({}, 16, 0, Counted()));
  EXPECT_TRUE(sim.received.empty());
  ASSERT_EQ(LinesOf("", "LogMessage31 [USB Save OK]").size(), 1u);
  EXPECT_EQ(LinesOf("", "LogMessage31 [USB Save OK]")[0].colour, clBlack);
  const QByteArray block = ParamBlock();
  EXPECT_EQ(HexBytes(std::span(reinterpret_cast<const uint8_t*>(block.constData()) + 33, 6)), "00 01 02 31 01 01");
  EXPECT_TRUE(copiedChoices_.empty());
}

// Each one-byte command and the system information display to one sign: frame, line, copied
// choice, and the block's byte 24 after the display command.
TEST_F(EtcCommandsTest, TheOneShotCommandsReachTheSign) {
  TBoardSim& sim = NewSim();
  sim.SetHandler(kInfo, [](TBoardSim&, const TSimRequest& r) { return std::optional<TSimReply>(TSimReply{r.command, {1}}); });
  UseSigns({Sign("A", "G", sim.TcpPort())});
  QString crcLabel;
  // Connected, as while the other-settings window is open: reply 0x8E is the CRC check's answer.
  QObject::connect(&link_.board.events, &TBoardEvents::crcChecked, [&](const QString& t) { crcLabel = t; });
  const struct {
    const char* what;
    std::function<void(TEtcCommands&)> run;
    uint8_t command;
    const char* data;
    const char* label;
  } cases[] = {
      {"address", [&](TEtcCommands& c) { c.SetAddress(Choice("A"), "1F", Counted()); }, kAddress, "1F", "Message73"},
      {"read", [&](TEtcCommands& c) { c.SystemInfoDisplay(Choice("A"), true, 1, Counted()); }, kInfo, "01 00",
       "LogMessage67"},
      {"hide info", [&](TEtcCommands& c) { c.SystemInfoDisplay(Choice("A"), false, 1, Counted()); }, kInfo, "00 01",
       "LogMessage67"},
      {"delete", [&](TEtcCommands& c) { c.DeleteMemoryFiles(Choice("A"), true, Counted()); }, kDelete, "02",
       "LogMessage70"},
      {"hide", [&](TEtcCommands& c) { c.ScreenShowHide(Choice("A"), true, Counted()); }, kShowHide, "01",
       "KELM Display Screen Control"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sim.received.clear();
    services_.log.clear();
    target_.Select(0);  // the main window shows the group: each command's choice of A reaches it
    TEtcCommands commands = Commands();
    c.run(commands);
    EXPECT_EQ(Requests(sim, c.command), QStringList{c.data});
    EXPECT_EQ(LinesOf("A : ", QString(c.label) + " LogMessage45OK]").size(), 1u);
  }
  EXPECT_EQ(crcLabel, "FormEtcSetingItem2");  // the board reported 1: not shown
  EXPECT_EQ(static_cast<uint8_t>(ParamBlock()[24]), 1);
  EXPECT_EQ(copiedChoices_.size(), 5u);
  EXPECT_EQ(enabled_, 5);
}

// One board's failure reply to the deletion cancels the wait that runs; the next board still
// gets its own wait and its answer.
TEST_F(EtcCommandsTest, AFailureReplyDoesNotCutTheNextBoardsWaitShort) {
  TBoardSim& a = NewSim();
  TBoardSim& b = NewSim();
  a.config.resultFor[kDelete] = 0x40;
  b.config.delayMs = 150;
  UseSigns({Sign("A", "G", a.TcpPort()), Sign("B", "G", b.TcpPort())});
  Commands().DeleteMemoryFiles(Choice("G"), false, Counted());
  EXPECT_EQ(LinesOf("A : ", "LogMessage70 LogMessage45FAIL]").size(), 1u);
  EXPECT_EQ(LinesOf("B : ", "LogMessage70 LogMessage45OK]").size(), 1u);
}

// The fill: the display stops first; a colour fills the screen, the end of a fill starts the
// display again (a board that names itself a KELM-G to the version query gets the fill that ends
// it first, and is started also when that fill fails). The link's report holds the other model.
TEST_F(EtcCommandsTest, TheScreenFillAndItsEnd) {
  const struct {
    const char* what;
    bool kelmG;
    bool endOfFill;
    bool fillFails;
    QStringList sent;  // command byte and data of every frame
  } cases[] = {
      {"fill", false, false, false, {"45 02", "42 18 FF 80 00 00"}},
      {"end", false, true, false, {"45 02", "6F F1", "45 01"}},
      {"KELM-G end", true, true, false, {"45 02", "6F F1", "42 00 01 01 01 00", "45 01"}},
      {"KELM-G end, fill refused", true, true, true, {"45 02", "6F F1", "42 00 01 01 01 00", "45 01"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TBoardSim& sim = NewSim();
    if (c.fillFails) sim.config.resultFor[kFill] = 0x40;
    SetSimModel(sim.config, c.kelmG ? "KELM-G" : "KELM-H");
    UseSingleBoard(sim);
    link_.board.VerInfo1 = c.kelmG ? "[KELM-H]-02x12" : "KELM-G_02x12";
    services_.log.clear();
    Commands().FillScreen({}, FillColourPayload(24, QColor(255, 128, 0)), c.endOfFill, Counted());
    QStringList sent;
    for (const TSimRequest& r : sim.received) sent << HexBytes(std::span(&r.command, 1)) + " " + HexBytes(r.data);
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(LinesOf("", "LogMessage47 LogMessage45OK]").size(), 1u);
    EXPECT_EQ(LinesOf("", "LogMessage18").size(), c.fillFails ? 1u : 0u);
    EXPECT_EQ(LinesOf("", "LogMessage46 LogMessage45OK]").size(), c.endOfFill ? 1u : 0u);
  }
}

// The end of a fill over a group of a KELM-G and a KELM-H, in both orders: each board is judged by
// what it names to the version query in this walk, never by the board before it; a board that
// names no model after a KELM-G only gets its display started again.
TEST_F(EtcCommandsTest, TheEndOfAFillFollowsWhatEachBoardNames) {
  const struct {
    const char* what;
    const char* first;   // model the first board names; nullptr: it names none
    const char* second;
  } cases[] = {
      {"KELM-G, then KELM-H", "KELM-G", "KELM-H"},
      {"KELM-H, then KELM-G", "KELM-H", "KELM-G"},
      {"KELM-G, then one that names nothing", "KELM-G", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TBoardSim& a = NewSim();
    TBoardSim& b = NewSim();
    for (auto [sim, model] : {std::pair{&a, c.first}, std::pair{&b, c.second}}) {
      if (model) SetSimModel(sim->config, model);
      else sim->SetHandler(0x6F, [](TBoardSim& s, const TSimRequest& r) { return std::optional<TSimReply>(s.Ack(r)); });
    }
    UseSigns({Sign("A", "G", a.TcpPort()), Sign("B", "G", b.TcpPort())});
    link_.board.VerInfo1 = "[KELM-H]-02x12";
    Commands().FillScreen(Choice("G"), FillColourPayload(24, Qt::red), true, Counted());
    for (auto [sim, model] : {std::pair{&a, c.first}, std::pair{&b, c.second}}) {
      const bool kelmG = model && QString(model) == "KELM-G";
      EXPECT_EQ(Requests(*sim, kFill), kelmG ? QStringList{"00 01 01 01 00"} : QStringList{}) << (model ? model : "none");
      EXPECT_EQ(Requests(*sim, kDisplay), (QStringList{"02", "01"}));
      EXPECT_EQ(Requests(*sim, 0x6F).size(), 1);
    }
  }
}

TEST_F(EtcCommandsTest, AFailedStopLeavesTheBoardAlone) {
  TBoardSim& a = NewSim();
  TBoardSim& b = NewSim();
  a.config.resultFor[kDisplay] = 0x40;
  UseSigns({Sign("A", "G", a.TcpPort()), Sign("B", "G", b.TcpPort())});
  Commands().FillScreen(Choice("G"), FillColourPayload(24, Qt::red), false, Counted());
  EXPECT_EQ(Requests(a, kFill).size(), 0);
  EXPECT_EQ(Requests(b, kFill), QStringList{"18 FF 00 00 00"});
  // In a group walk the stop's mark has a blank inside the bracket.
  EXPECT_EQ(LinesOf("A : ", "LogMessage47 LogMessage45 FAIL]").size(), 1u);
}

// The check after the last command of a group walk fails on 4; after the single board's it
// fails on 0x80 with the box.
TEST_F(EtcCommandsTest, TheFillsAnnouncedResult) {
  TBoardSim& a = NewSim();
  a.config.resultFor[kFill] = 3;
  a.config.secondReplyFor[kFill] = TSimReply{kFill, {4}};
  UseSigns({Sign("A", "G", a.TcpPort())});
  Commands().FillScreen(Choice("G"), FillColourPayload(24, Qt::red), false, {});
  EXPECT_EQ(LinesOf("A : ", "DVI LogMessage18").size(), 1u);
  EXPECT_TRUE(services_.boxes.empty());

  TBoardSim& b = NewSim();
  b.config.resultFor[kFill] = 3;
  b.config.secondReplyFor[kFill] = TSimReply{kFill, {0x80}};
  UseSingleBoard(b);
  Commands().FillScreen({}, FillColourPayload(24, Qt::red), false, {});
  EXPECT_EQ(LinesOf("", "KELM-G LogMessage18").size(), 1u);
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_EQ(services_.boxes[0].message, "\r\nLogMessage76\r\n");
}

}  // namespace
