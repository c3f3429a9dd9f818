// The reply parser: replies split and joined in both layouts, stuffed replies, CRC checks, window
// acknowledgements, the RS-485 restart and the result rules.
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "link/Firmware.h"
#include "link/Crc16.h"
#include "link/Frames.h"
#include "link/LinkTestUtil.h"
#include "link/ReplyParser.h"

namespace {

// A reply frame as a board sends it (ETX 0x03 always).
std::vector<uint8_t> Reply(int protocolKind, bool crc, uint8_t command, const std::vector<uint8_t>& data, bool stuffed = false) {
  // Kind 0 is framed by 10 02 and 10 03, kind 1 by 02 and 03. The address is fixed at 0, so a test
  // that needs another board calls BuildFrame itself.
  TFrameLayout layout;
  layout.dle = protocolKind == 0;
  layout.crc = crc;
  layout.stuffed = stuffed;
  return BuildFrame(layout, 0, command, data).bytes;
}

// OnReplyComplete fills commands and datas in step, while sizes also grows on a refusal, so after
// one the indexes no longer match. Clearing just one of the lists shifts them as well.
class TRecordingHandler : public TReplyHandler {
 public:
  void OnReplyRefused(const TReplyView& r, TReplyRefusal why) override {
    refused.emplace_back(r.command, why);
    sizes.push_back(r.data.size());
  }
  bool OnReplyComplete(const TReplyView& r, TReplyFlags&) override {
    commands.push_back(r.command);
    sizes.push_back(r.data.size());
    datas.emplace_back(r.data.begin(), r.data.end());
    return keep;
  }
  bool FirmwareIsAbove(double version) const override { return FirmwareAbove(firmware, version); }
  std::vector<uint8_t> commands;
  std::vector<std::pair<uint8_t, TReplyRefusal>> refused;
  std::vector<size_t> sizes;  // data count of every reply handed over, taken or refused
  std::vector<std::vector<uint8_t>> datas;
  bool keep = true;
  float firmware = 6.5f;
};

class ReplyParserTest : public ::testing::Test {
 protected:
  void SetUp() override { parser.SetHandler(&handler); }
  void Options(int kind, bool crc, bool dle = false, bool rs485 = false) {
    TParserOptions o;
    o.protocolKind = kind;
    o.crcCheck = crc;
    o.flagDlePacket = dle;
    o.rs485 = rs485;
    parser.SetOptions(o);
  }
  void Feed(const std::vector<uint8_t>& bytes) { parser.ProcessReceivedBytes(bytes); }
  TReplyFlags flags;
  std::string text;
  TReplyParser parser{flags, text};
  TRecordingHandler handler;
};

}  // namespace

TEST_F(ReplyParserTest, ReassemblesSplitAndJoinedRepliesInBothLayouts) {
  for (int kind : {0, 1}) {
    for (bool crc : {true, false}) {
      Options(kind, crc);
      handler.commands.clear();
      handler.datas.clear();
      // These data contain 10 03 and 02, bytes that also mark frame ends and starts. They come
      // back unchanged only if the parser goes by the length and not by the first end mark it
      // meets.
      const std::vector<uint8_t> one = Reply(kind, crc, 'b', {0x05, 0x10, 0x03, 0x02, 0x00});
      const std::vector<uint8_t> two = Reply(kind, crc, 'C', {0x00});
      std::vector<uint8_t> joined = one;
      joined.insert(joined.end(), two.begin(), two.end());
      // Every way of cutting the two replies into two reads gives the same two replies.
      for (size_t cut = 0; cut <= joined.size(); ++cut) {
        Feed(std::vector<uint8_t>(joined.begin(), joined.begin() + static_cast<std::ptrdiff_t>(cut)));
        Feed(std::vector<uint8_t>(joined.begin() + static_cast<std::ptrdiff_t>(cut), joined.end()));
      }
      // Each cut adds two replies. For kind 1 without CRC the frames take 12 and 8 bytes, so 21
      // cuts give 42 commands.
      ASSERT_EQ(handler.commands.size(), 2 * (joined.size() + 1)) << "layout " << kind << " crc " << crc;
      for (size_t i = 0; i < handler.commands.size(); i += 2) {
        EXPECT_EQ(handler.commands[i], 'b');
        EXPECT_EQ(HexOf(handler.datas[i]), "05 10 03 02 00");
        EXPECT_EQ(handler.commands[i + 1], 'C');
      }
      EXPECT_TRUE(flags.replyReceived);
      EXPECT_FALSE(flags.crcFailed);
    }
  }
}

TEST_F(ReplyParserTest, ChecksTheCrcAsTheSettingsSay) {
  Options(0, true);
  std::vector<uint8_t> reply = Reply(0, true, 'C', {0x00});
  // The frame ends in two CRC bytes, 10 and 03, so size - 4 is the first CRC byte; data and
  // framing stay intact.
  reply[reply.size() - 4] ^= 1;
  Feed(reply);
  EXPECT_TRUE(flags.replyReceived);
  EXPECT_TRUE(flags.crcFailed);  // completes, with the failure noted
  // crcFailed describes the latest reply, so a good one clears it.
  Feed(Reply(0, true, 'C', {0x00}));
  EXPECT_FALSE(flags.crcFailed);
  // 0x9F always carries a CRC, even with the check off.
  Options(0, false);
  Feed(Reply(0, true, 0x9F, {0x00}));
  EXPECT_EQ(handler.commands.back(), 0x9F);
  EXPECT_FALSE(flags.crcFailed);
}

TEST_F(ReplyParserTest, UnstuffsStuffedRepliesAcrossReads) {
  Options(0, true, true);
  // 'f' replies are stuffed; data with 0x10 bytes and a CRC computed over the doubled bytes.
  const std::vector<uint8_t> data = {0x10, 0x10, 0x03, 0x26};
  const std::vector<uint8_t> frame = Reply(0, true, 'f', data, true);
  // Both 0x10 data bytes are doubled on the wire, so some cuts fall inside a pair. The parser has
  // to remember across reads that it has seen the first half.
  for (size_t cut = 1; cut < frame.size(); ++cut) {
    handler.datas.clear();
    Feed(std::vector<uint8_t>(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(cut)));
    Feed(std::vector<uint8_t>(frame.begin() + static_cast<std::ptrdiff_t>(cut), frame.end()));
    ASSERT_EQ(handler.datas.size(), 1u) << cut;
    EXPECT_EQ(HexOf(handler.datas[0]), "10 10 03 26") << cut;
    EXPECT_FALSE(flags.crcFailed) << cut;
  }
  // A stuffed reply with a CRC whose data is one result byte passes the single-result rule.
  Feed(Reply(0, true, 'S', {0x00}, true));
  EXPECT_FALSE(flags.dataFailed);
  // Flag 0x40 missing on a stuffed reply: CRC failed without a computation.
  Feed(Hex("10 02 00 80 00 53 00 12 34 10 03"));
  EXPECT_TRUE(flags.crcFailed);
}

TEST_F(ReplyParserTest, StuffedCrcHighByte0x10IsTakenAsCrc) {
  Options(0, true, true);
  // Search a one-byte 'T' reply whose CRC high byte is 0x10.
  for (int v = 0; v < 256; ++v) {
    const std::vector<uint8_t> frame = Reply(0, true, 'T', {static_cast<uint8_t>(v)}, true);
    // Goes on only when both bytes before the closing 10 03 are 0x10, where the CRC could be
    // mistaken for stuffed data or an end mark.
    if (frame[frame.size() - 4] != 0x10 || frame[frame.size() - 3] != 0x10) continue;
    Feed(frame);
    EXPECT_FALSE(flags.crcFailed);
    ASSERT_FALSE(handler.sizes.empty());
    EXPECT_EQ(handler.sizes.back(), 1u);
    return;
  }
  GTEST_SKIP() << "no value gives a CRC high byte 0x10";
}

TEST_F(ReplyParserTest, WindowAcknowledgements) {
  Options(0, true);
  flags.windowAckPending = true;
  // Two of the three bytes already end the wait, but the reply counts as received only once 5A
  // arrives in a later read.
  Feed(Hex("51 4B"));
  EXPECT_FALSE(flags.windowAckPending);
  EXPECT_FALSE(flags.replyReceived);
  Feed(Hex("5A"));
  EXPECT_TRUE(flags.replyReceived);
  EXPECT_NE(text.find("Reply : 51 4B 5A "), std::string::npos);
  // A frame right after the magic starts anew.
  std::vector<uint8_t> more = Hex("51 4B 5A");
  const std::vector<uint8_t> reply = Reply(0, true, 'C', {0x00});
  more.insert(more.end(), reply.begin(), reply.end());
  handler.commands.clear();
  Feed(more);
  EXPECT_EQ(handler.commands.size(), 1u);
  // Three bytes that are not the magic start nothing.
  flags.replyReceived = false;
  Feed(Hex("51 41 41"));
  EXPECT_FALSE(flags.replyReceived);
}

TEST_F(ReplyParserTest, Rs485FrameStartInsideDataRestartsTheFrame) {
  Options(0, false, false, true);
  // A cut-off reply, then a whole one: the whole one is taken.
  std::vector<uint8_t> bytes = Hex("10 02 00 00 05 62 AA BB");
  const std::vector<uint8_t> good = Reply(0, false, 'C', {0x01});
  // The two inserts together place the whole good frame behind the eight bytes: its tail first,
  // then its 10 02 at offset 8. Without the restart, 10 02 would pass for the two data bytes still
  // due.
  bytes.insert(bytes.end(), good.begin() + 2, good.end());  // 10 02 inside the data
  bytes.insert(bytes.begin() + 8, {0x10, 0x02});
  Feed(bytes);
  ASSERT_EQ(handler.commands.size(), 1u);
  EXPECT_EQ(handler.commands[0], 'C');
  EXPECT_EQ(HexOf(handler.datas[0]), "01");
  // STX layout on RS-485: any 0x02 in the data restarts.
  Options(1, false, false, true);
  handler.commands.clear();
  // In this layout the command comes before the two length bytes. Length 5 again promises four
  // data bytes, but after AA the 02 opens the next frame.
  Feed(Hex("02 00 00 62 00 05 AA 02 00 00 43 00 02 01 03"));
  ASSERT_EQ(handler.commands.size(), 1u);
  EXPECT_EQ(handler.commands[0], 'C');
}

TEST_F(ReplyParserTest, DataAreTakenOnlyOnceTheCrcAndTheResultHavePassed) {
  // taken means that OnReplyComplete saw the reply; refusal is the reason given to OnReplyRefused,
  // and an empty one means that it must not be called.
  struct TCase {
    const char* name;
    uint8_t command;
    std::vector<uint8_t> data;
    bool spoilCrc;
    bool taken;
    std::optional<TReplyRefusal> refusal;
  };
  const std::vector<uint8_t> block(510, 7);
  // The same parameter block appears with a spoiled and a good CRC, so the CRC alone decides. A
  // failed result refuses 'b' and 'A', yet the 0x9F refusal still goes to the handler.
  const std::vector<TCase> cases = {
      {"show status, bad CRC", 'a', {1, 2, 3}, true, false, TReplyRefusal::Crc},
      {"show status (its first byte is no result)", 'a', {9, 2, 3}, false, true, std::nullopt},
      {"parameter block, bad CRC", 'e', block, true, false, TReplyRefusal::Crc},
      {"parameter block", 'e', block, false, true, std::nullopt},
      {"spec reply, bad CRC", 'k', {0xF1, 8, 0x06, 0x52, 0, 8}, true, false, TReplyRefusal::Crc},
      {"version reply, bad CRC", 'o', {0xF1, 'V', '6'}, true, false, TReplyRefusal::Crc},
      {"fetched block, bad CRC", 'c', {0, 0, 0, 0, 1, 0, 'x'}, true, false, TReplyRefusal::Crc},
      {"file list with a failed result", 'b', {0x20}, false, false, TReplyRefusal::Result},
      {"board type with a failed result", 'A', {0x81}, false, false, TReplyRefusal::Result},
      {"firmware refusal (judged by its handling)", 0x9F, {0x80, 0x00}, false, true, std::nullopt},
      {"firmware block, bad CRC", 0x9F, {0x00}, true, false, TReplyRefusal::Crc},
  };
  for (const TCase& c : cases) {
    Options(0, true);
    // The parser writes to this same object, so a failure noted for the row before has to be wiped
    // here.
    flags = TReplyFlags{};
    handler.commands.clear();
    handler.refused.clear();
    std::vector<uint8_t> reply = Reply(0, true, c.command, c.data);
    if (c.spoilCrc) reply[reply.size() - 4] ^= 0xFF;
    Feed(reply);
    EXPECT_TRUE(flags.replyReceived) << c.name;
    EXPECT_EQ(flags.crcFailed, c.spoilCrc) << c.name;
    EXPECT_EQ(!handler.commands.empty(), c.taken) << c.name;
    if (c.refusal) {
      ASSERT_EQ(handler.refused.size(), 1u) << c.name;
      EXPECT_EQ(handler.refused[0].second, *c.refusal) << c.name;
    } else {
      EXPECT_TRUE(handler.refused.empty()) << c.name;
    }
  }
}

TEST_F(ReplyParserTest, AReplyTheGateRefusesLeavesNoTrace) {
  Options(0, true);
  // Address and command must both match. A reply that fails either test must not change the flags,
  // write to the dump or reach the handler.
  parser.SetGate([](const TReplyView& r) { return r.address == 3 && r.command == 'E'; });
  TFrameLayout layout;
  layout.crc = true;
  Feed(BuildFrame(layout, 4, 'E', std::vector<uint8_t>{0x00}).bytes);  // another board
  Feed(BuildFrame(layout, 3, 'a', std::vector<uint8_t>{0x00}).bytes);  // another command
  EXPECT_FALSE(flags.replyReceived);
  EXPECT_TRUE(handler.commands.empty());
  EXPECT_TRUE(text.empty());
  std::vector<uint8_t> spoiled = BuildFrame(layout, 4, 'E', std::vector<uint8_t>{0x05}).bytes;
  spoiled[spoiled.size() - 4] ^= 0xFF;
  Feed(spoiled);  // a refused reply with a bad CRC leaves no CRC failure behind
  // Checked before the next good reply, which would clear the flag anyway.
  EXPECT_FALSE(flags.crcFailed);
  Feed(BuildFrame(layout, 3, 'E', std::vector<uint8_t>{0x00}).bytes);
  EXPECT_TRUE(flags.replyReceived);
  EXPECT_FALSE(flags.crcFailed);
  EXPECT_EQ(handler.commands, std::vector<uint8_t>{'E'});
}

TEST_F(ReplyParserTest, HandlerCanTurnAReplyIntoNoReply) {
  Options(0, true);
  // The CRC is good, so it is the handler's false that keeps the reply from counting as received.
  handler.keep = false;
  Feed(Reply(0, true, 'k', {0x00}));
  EXPECT_FALSE(flags.replyReceived);
}

TEST_F(ReplyParserTest, ResultRulesPerCommandGroup) {
  struct TCase { uint8_t command; std::vector<uint8_t> data; float firmware; bool failed; bool cancels; };
  // 'C' passes with the single byte 0, but 00 00 fails because of its length. 'A' accepts 0x80 but
  // not 0x81. 'b' fails on 0x20 alone and passes when another byte follows. 0x91, 0x92 and 0x96
  // also set a cancel when they fail; 0x9F does not.
  const std::vector<TCase> cases = {
      {'C', {0x00}, 6.5f, false, false},       {'C', {0x04}, 6.5f, true, false},
      {'C', {0x00, 0x00}, 6.5f, true, false},  {'?', {0x10}, 6.5f, false, false},
      {'A', {0x80}, 6.5f, false, false},       {'A', {0x81}, 6.5f, true, false},
      {'b', {0x20, 0x01}, 6.5f, false, false}, {'b', {0x20}, 6.5f, true, false},
      {0x91, {0x00}, 6.5f, false, false},      {0x91, {0x40}, 6.5f, true, true},
      {0x92, {0x00, 0x01}, 6.5f, false, false},{0x92, {0x05}, 6.5f, true, true},
      {0x96, {0x20}, 6.5f, true, true},        {0x9F, {0x80}, 6.5f, false, false},
      {0x9F, {0x80, 0x00}, 6.5f, true, false}, {'1', {0xEE}, 6.5f, false, false},
      {'J', {0x00, 0x01}, 6.6f, true, false},  {'J', {0x00, 0x01}, 6.52f, false, false},
      {'e', std::vector<uint8_t>(510, 0), 6.5f, true, false},
  };
  for (const TCase& c : cases) {
    Options(0, true);
    // Set before the feed, because it is needed while the reply is judged: 'J' with 00 01 fails at
    // 6.6 and passes at 6.52.
    handler.firmware = c.firmware;
    flags = TReplyFlags{};
    Feed(Reply(0, true, c.command, c.data));
    ASSERT_TRUE(flags.replyReceived) << int(c.command);
    EXPECT_EQ(flags.dataFailed, c.failed) << int(c.command) << " R " << int(c.data[0]);
    EXPECT_EQ(flags.cancels.Cancelled(), c.cancels) << int(c.command);
    EXPECT_EQ(flags.cancels.ByReply(), c.cancels) << int(c.command);
    if (c.failed) {
      // The code is the first data byte even when the length is at fault, so 'C' with 00 00 fails
      // with code 0. Look at dataFailed first: code 0 does not mean success.
      EXPECT_EQ(flags.dataFailCode, c.data[0]);
    }
  }
}

TEST_F(ReplyParserTest, ReplyDumpInBothLayouts) {
  TParserOptions o;
  o.protocolKind = 0;
  parser.SetOptions(o);
  const std::vector<uint8_t> reply = Reply(0, true, 'C', {0x00});
  Feed(reply);
  // 0x40 marks the CRC, and length 4 counts the command, one data byte and two CRC bytes. The CRC
  // is read from bytes 7 and 8 of the frame, so no checksum is written out here.
  EXPECT_EQ(text, "\r\n                \t Reply : 10 02 00 40 04 43 00 " + HexOf(std::span(reply).subspan(7, 2)) + " 10 03 ");
  text.clear();
  o.protocolKind = 1;
  o.crcCheck = false;
  parser.SetOptions(o);
  Feed(Reply(1, false, 'C', {0x00}));
  EXPECT_EQ(text, "\r\n                \t Reply : 02 00 00 43 00 02 00 03 ");
}

TEST_F(ReplyParserTest, UnknownCommandsAndEmptyLengthsAreGivenUp) {
  Options(0, false);
  Feed(Hex("10 02 00 00 02 50 00 10 03"));  // 'P' is no reply command
  EXPECT_FALSE(flags.replyReceived);
  Feed(Hex("10 02 00 00 01 43 10 03"));  // the length counts no data byte
  EXPECT_FALSE(flags.replyReceived);
  // Back in state 0, the parser no longer waits for the rest of a frame it gave up.
  EXPECT_EQ(parser.State().state, 0);
}

TEST_F(ReplyParserTest, OverlongAndHostileInputStaysInsideTheState) {
  // A length far beyond the buffer, plain and stuffed, and a run of 0x10 on RS-485.
  Options(0, false, true, true);
  // The length is 0x1FFF, or 8191, so the 5000 bytes that follow do not complete the frame.
  std::vector<uint8_t> bytes = Hex("10 02 00 1F FF 62");
  bytes.insert(bytes.end(), 5000, 0x41);
  Feed(bytes);
  bytes = Hex("10 02 00 80 00 53");
  bytes.insert(bytes.end(), 5000, 0x42);
  Feed(bytes);
  // Length 0x20 leaves 31 data bytes after the command, so 40 bytes of 0x10 run on past the place
  // where 10 03 is due.
  bytes = Hex("10 02 00 00 20 62");
  bytes.insert(bytes.end(), 40, 0x10);
  Feed(bytes);
  EXPECT_LE(parser.State().dataCount, static_cast<int>(TReplyState::kDataCapacity));
  // Random noise in every layout and setting.
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    // The divisors produce all 16 settings within the 200 rounds: round 0 has kind 0 with only the
    // CRC check off, round 35 has kind 1 with all three on.
    Options(round % 2, round % 3 != 0, round % 5 == 0, round % 7 == 0);
    std::vector<uint8_t> noise(1 + random() % 3000);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(random() % 5 == 0 ? 0x10 : random());
    Feed(noise);
    ASSERT_LE(parser.State().dataCount, static_cast<int>(TReplyState::kDataCapacity));
  }
}

TEST_F(ReplyParserTest, BytesArrivingDuringTheHandlingAreTakenAfterIt) {
  // A handler that runs the event loop (a box, a synchronous window message) may see more bytes
  // arrive; they are parsed once the reply in hand is finished, in order.
  class TReentrant : public TReplyHandler {
   public:
    TReplyParser* parser = nullptr;
    std::vector<uint8_t> more;
    std::vector<uint8_t> seen;
    bool OnReplyComplete(const TReplyView& r, TReplyFlags&) override {
      seen.push_back(r.command);
      if (!more.empty()) {
        std::vector<uint8_t> bytes;
        // The swap empties more before the call, so the second reply does not feed it again. The
        // local vector is gone before 'D' is handled, so the parser needs its own copy of the
        // waiting bytes.
        bytes.swap(more);
        parser->ProcessReceivedBytes(bytes);
        seen.push_back('|');
      }
      return true;
    }
  } reentrant;
  reentrant.parser = &parser;
  reentrant.more = Reply(0, true, 'D', {0x00});
  parser.SetHandler(&reentrant);
  Options(0, true);
  Feed(Reply(0, true, 'C', {0x00}));
  // The bar marks the return of the inner call; handling 'D' inside that call would give CD|
  // instead.
  EXPECT_EQ(std::string(reentrant.seen.begin(), reentrant.seen.end()), "C|D");
}
