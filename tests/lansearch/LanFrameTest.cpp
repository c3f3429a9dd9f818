/*
 * Checks the bytes of frames sent to a controller and the cutting of received bytes into reply
 * records. BuildLanFrame is held to literal bytes and also read back through the simulator's
 * TSimRequestReader, so that builder and reader agree on lengths, sums and doubled bytes. Replies
 * built by the simulator are fed to TLanReplyJoiner in pieces: Add returns records that are
 * certain, and Flush gives out what was held back for lack of further bytes.
 */
#include <gtest/gtest.h>

#include "BoardSim.h"
#include "LanSearchResponder.h"
#include "lansearch/DirectLink.h"
#include "lansearch/LanFrame.h"
#include "lansearch/LanRecords.h"

using namespace lansearch;

namespace {

QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// The frame as a controller reads it.
std::optional<TSimRequest> ReadFrame(const QByteArray& bytes) {
  TSimRequestReader reader(0);
  reader.Append(bytes);
  return reader.Next();
}

QByteArray DataOf(const TSimRequest& request) {
  // Copies the bytes, so the result stays valid after the request is gone.
  return QByteArray(reinterpret_cast<const char*>(request.data.data()), static_cast<qsizetype>(request.data.size()));
}

QByteArray Reply(const char* mac, bool longForm = true) {
  boardsim::TSimulatedLanController c;
  c.mac = mac;
  c.longForm = longForm;
  return boardsim::BuildControllerReply(c);
}

}  // namespace

TEST(LanFrameTest, SearchFrameWithoutFlags) {
  const QByteArray frame = BuildLanFrame({}, kLanSearchCommand, BuildSearchRequest());
  // 22 = 2 start bytes, 4 for address, flags, length and command, 14 of text and 2 end bytes. The
  // length byte 0x0F is 15: the text plus the command byte.
  ASSERT_EQ(frame.size(), 22);
  EXPECT_EQ(frame.left(6), Bytes({0x10, 0x02, 0x00, 0x00, 0x0F, 0x88}));
  EXPECT_EQ(frame.mid(6, 14), "SEARCHING KELM");
  EXPECT_EQ(frame.right(2), Bytes({0x10, 0x03}));
}

TEST(LanFrameTest, FlagsAddressAndCrc) {
  TLanFrameOptions options;
  options.address = 5;
  options.crc = true;
  options.noReply = true;
  const QByteArray frame = BuildLanFrame(options, kLanSearchCommand, BuildSearchRequest());
  // The sum adds two bytes to the frame and also to the length field, which goes from 15 to 17
  // (0x11). The flag bits share their byte with the high bits of the length.
  ASSERT_EQ(frame.size(), 24);
  EXPECT_EQ(frame.left(6), Bytes({0x10, 0x02, 0x05, 0x60, 0x11, 0x88}));

  // The controller's reader finds the frame whole and its sum right.
  const auto read = ReadFrame(frame);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->crcOk);
  EXPECT_EQ(read->address, 5);
  EXPECT_EQ(DataOf(*read), "SEARCHING KELM");

  QByteArray damaged = frame;
  // Byte 8 is the third byte of the text, which starts at 6. The length is untouched, so the frame
  // is still read whole and only its sum is wrong.
  damaged[8] = 'X';
  const auto bad = ReadFrame(damaged);
  ASSERT_TRUE(bad);
  EXPECT_FALSE(bad->crcOk);
}

TEST(LanFrameTest, LongRecordCarriesTheLengthHighBits) {
  const QByteArray record(300, 'a');
  const QByteArray frame = BuildLanFrame({}, kLanSearchCommand, record);
  EXPECT_EQ(static_cast<quint8>(frame[3]), 0x01);  // 301 = 0x12D
  EXPECT_EQ(static_cast<quint8>(frame[4]), 0x2D);
  // 308 = 2 start bytes, 4 header bytes, 300 of record and 2 end bytes.
  EXPECT_EQ(frame.size(), 308);
}

TEST(LanFrameTest, StuffedFrameDoublesEveryDle) {
  TLanFrameOptions options;
  options.address = 0x10;
  options.stuffed = true;
  options.crc = true;
  const QByteArray record = Bytes({'A', 0x10, 'B'});
  const QByteArray frame = BuildLanFrame(options, kLanSearchCommand, record);
  // The address 0x10 appears twice, as does the 0x10 in the record. The length byte is 0 in this
  // form, although a command, a record and a sum follow.
  EXPECT_EQ(frame.left(9), Bytes({0x10, 0x02, 0x10, 0x10, 0xC0, 0x00, 0x88, 'A', 0x10}));
  EXPECT_EQ(frame.mid(9, 2), Bytes({0x10, 'B'}));

  options.address = 0x01;
  // Reading back must undo the doubling, so the record comes out with its original three bytes.
  const auto read = ReadFrame(BuildLanFrame(options, kLanSearchCommand, record));
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->crcOk);
  EXPECT_TRUE(read->stuffed);
  EXPECT_EQ(DataOf(*read), record);
}

TEST(LanReplyJoinerTest, JoinsSplitRepliesAndSplitsJoinedOnes) {
  const QByteArray a = Reply("00-11-22-33-44-01");
  const QByteArray b = Reply("00-11-22-33-44-02", false);
  const QByteArray c = Reply("00-11-22-33-44-03", false);
  QByteArray both = a;  // a long reply that also ends where a short one would
  // Puts a line end where a short record would stop, so the first 111 bytes alone look like a
  // finished short reply. Only the bytes after them show that the reply is long.
  both.replace(kShortRecordSize - 2, 2, "\r\n");
  ASSERT_EQ(ReplyLayoutOf(both), TReplyLayout::Long);
  struct TCase {
    const char* what;
    std::vector<QByteArray> reads;
    std::vector<QByteArray> records;
    size_t held;  // of the records, how many come only when no more bytes will come
  } cases[] = {
      {"one read", {a}, {a}, 0},
      {"split in two", {a.left(50), a.mid(50)}, {a}, 0},
      {"split inside KELM", {a.left(2), a.mid(2)}, {a}, 0},
      {"two in one read", {a + b}, {a, b}, 1},
      {"noise before", {"xx\x10\x03" + b}, {b}, 1},
      {"KELM without an end, then a reply", {"KELM" + QByteArray(140, ' ') + a}, {a}, 0},
      {"long with both ends, one read", {both}, {both}, 0},
      {"long with both ends, split after the short end", {both.left(111), both.mid(111)}, {both}, 0},
      {"long with both ends, split at 120", {both.left(120), both.mid(120)}, {both}, 0},
      {"long with both ends, split before its last byte", {both.left(136), both.mid(136)}, {both}, 0},
      {"long with both ends, in three reads", {both.left(112), both.mid(112, 10), both.mid(122)}, {both}, 0},
      {"short, then a long", {b, a}, {b, a}, 0},
      {"short, then a short", {b, c}, {b, c}, 1},
      {"short, then the start of another", {b, c.left(20)}, {b}, 1},
  };
  // A short reply at the end of the input is held, since it may be the front of a long one of 137
  // bytes. With 20 bytes of the next reply there are 131, still too few to decide; with a whole
  // second one there are 222, and the first is released. Flush then gives out the held reply and
  // drops an unfinished piece.
  for (const TCase& t : cases) {
    TLanReplyJoiner joiner;
    std::vector<QByteArray> got;
    for (const QByteArray& read : t.reads)
      for (const QByteArray& record : joiner.Add(read)) got.push_back(record);
    EXPECT_EQ(got.size(), t.records.size() - t.held) << t.what;
    for (const QByteArray& record : joiner.Flush()) got.push_back(record);
    EXPECT_EQ(got, t.records) << t.what;
    // A second Flush finds nothing, so records aren't given out twice and no leftovers reach the
    // next search.
    EXPECT_TRUE(joiner.Flush().empty()) << t.what;
  }
}

TEST(LanReplyJoinerTest, HostNamesAndAddresses) {
  struct TCase {
    const char* text;
    bool name;
  } cases[] = {{"192.168.0.10", false}, {"7.lan", false}, {"board.example", true}, {"localhost", true}, {"-1.2.3.4", true}};
  // A leading digit is enough to rule out a host name, as "7.lan" shows, while a leading minus
  // sign is not.
  for (const TCase& c : cases) EXPECT_EQ(TLanDirectLink::IsHostName(c.text), c.name) << c.text;
}
