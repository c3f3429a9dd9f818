// Message text files: the bytes a message is stored as, and the checks a read makes before it
// trusts a size or an offset.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "render/MessageTextFile.h"
#include "support/ProgramFolderTest.h"

namespace {

using namespace render;

// Sizes are in units of 16 pixels: 6 x 2 is a board of 96 x 32, which is what the file header then
// holds as 60 00 and 20 00. The effect, font, speed and hold values differ enough for a byte check
// to notice most swapped fields.
TTextLayoutRecord MessageRecord(int width, int height, int depth) {
  TTextLayoutRecord r;
  r.BoardWidth = quint8(width);
  r.BoardHeight = quint8(height);
  r.SplitSize = quint8(width);
  r.ColorDepth = quint8(depth);
  r.BlockCount = 1;
  r.EntryEffect = 2, r.EntryDirection = 5, r.ExitEffect = 255, r.ExitDirection = 0;
  r.FontSizeIndex = 1, r.SpeedIndex = 3, r.HoldTimeIndex = 1;
  return r;
}

class MessageTextFileTest : public TProgramFolderTest {
 protected:
  TMessageFileContent Content(int depth = 2) {
    TMessageFileContent c;
    c.Layout = MessageRecord(6, 2, depth);
    c.TextPart = "{\\rtf1 text}";
    c.BackgroundPart = "{\\rtf1 back}";
    return c;
  }
};

TEST_F(MessageTextFileTest, ASmallBoardsFileHasTheHeaderRecordOneBlankFrameAndTheParts) {
  TMessageFileContent c = Content();
  QByteArray bytes;
  ASSERT_TRUE(BuildMessageFile(c, &bytes));
  EXPECT_EQ(bytes.left(32).toHex(' '),
            QByteArray("01 fd 01 00 60 00 20 00 02 0f 0b 4e 00 00 00 00 00 00 00 00 60 00 20 00 "
                       "00 00 00 00 00 00 00 00"));
  // The frame takes 96 * 32 pixels at 2 bits, 6144 bits or 768 bytes, and 32 more bytes stand
  // before it. The sum is stored little-endian in the record at offset 96: 800 is 0x320, hence 20
  // 03 00 00.
  EXPECT_EQ(c.Layout.DataSize, 800u);  // 32 + 768
  EXPECT_EQ(bytes.mid(32 + 96, 4).toHex(), "20030000");
  // The 32-byte header and the 256-byte record end at 288, where the blank frame starts.
  EXPECT_EQ(bytes.mid(288, 768), QByteArray(768, '\0'));
  EXPECT_EQ(bytes.mid(1056, c.TextPart.size()), c.TextPart);  // the text block at 256 + 800
  EXPECT_EQ(bytes.mid(1056 + c.TextPart.size()), c.BackgroundPart);
  EXPECT_EQ(c.Layout.BlockSizes[0], c.TextPart.size());
  EXPECT_EQ(c.Layout.BlockSizes[1], c.BackgroundPart.size());
  EXPECT_EQ(c.Layout.BlockSizes[2], 0);
  // The schedule's save reads the effects, font size, speed and hold at bytes 89-95.
  EXPECT_EQ(bytes.mid(32 + 89, 7).toHex(), "0205ff00010301");
}

TEST_F(MessageTextFileTest, TheFrameFollowsTheColourDepth) {
  const struct {
    int depth;
    // 32 bytes plus the frame of 3072 pixels: 768 bytes at depth 2, one byte a pixel at depths 3
    // and 8 (3072), and three at depth 24 (9216).
    quint32 runningSize;
  } cases[] = {{2, 800}, {3, 3104}, {8, 3104}, {24, 9248}};
  for (const auto& c : cases) {
    TMessageFileContent content = Content(c.depth);
    QByteArray bytes;
    ASSERT_TRUE(BuildMessageFile(content, &bytes));
    EXPECT_EQ(content.Layout.DataSize, c.runningSize) << c.depth;
    // The last two terms are the text and background parts, 12 bytes each.
    EXPECT_EQ(bytes.size(), qsizetype(256 + c.runningSize + 12 + 12)) << c.depth;
  }
}

TEST_F(MessageTextFileTest, AWrittenFileReadsBack) {
  TMessageFileContent c = Content(24);
  const QString path = PathOf("Data/Image/m.mtf");
  QDir().mkpath(PathOf("Data/Image"));
  ASSERT_TRUE(WriteMessageFile(path, c));
  TMessageFileContent back;
  QString error;
  ASSERT_TRUE(LoadMessageFile(path, back, &error)) << error.toStdString();
  EXPECT_EQ(back.TextPart, c.TextPart);
  EXPECT_EQ(back.BackgroundPart, c.BackgroundPart);
  // Writing fills in the sizes in c's own record, so the record read back can be compared with it
  // byte for byte.
  EXPECT_EQ(back.Layout.Serialize(), c.Layout.Serialize());
}

TEST_F(MessageTextFileTest, APartOverItsSizeFieldIsRefusedAndTheOldFileStays) {
  const QString path = PathOf("m.mtf");
  TMessageFileContent c = Content();
  ASSERT_TRUE(WriteMessageFile(path, c));
  const QByteArray before = ReadFile("m.mtf");
  TMessageFileContent big = Content();
  // One byte over the limit, the smallest part that has to be refused. The check must come before
  // the old file is touched, which the comparison of its bytes below proves.
  big.BackgroundPart = QByteArray(MaxBlockBytes + 1, 'x');
  QString error;
  EXPECT_FALSE(WriteMessageFile(path, big, &error));
  EXPECT_TRUE(error.contains("65535")) << error.toStdString();
  EXPECT_EQ(ReadFile("m.mtf"), before);
}

TEST_F(MessageTextFileTest, AMissingFileFailsAndNothingIsCreated) {
  TMessageFileContent c;
  QString error;
  EXPECT_FALSE(LoadMessageFile(PathOf("none.mtf"), c, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(PathOf("none.mtf")));
}

TEST_F(MessageTextFileTest, ShortOrDamagedFilesAreRefusedUnchanged) {
  TMessageFileContent c = Content();
  QByteArray whole;
  ASSERT_TRUE(BuildMessageFile(c, &whole));
  QByteArray badOffset = whole;
  // The stored bytes 20 03 00 00 become FF 03 00 7F, which is 0x7F0003FF. The top byte stays below
  // 80, so the number is huge but still positive when read as a signed value.
  badOffset[32 + 96] = char(0xFF);  // DataSize far past the end
  badOffset[32 + 99] = char(0x7F);
  QByteArray badSize = whole;
  // Changes the low byte of the second part size from 12 to 255.
  badSize[32 + 102] = char(0xFF);  // the background part claims more bytes than there are
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"header only", whole.left(32)},
      {"cut in the record", whole.left(200)},
      {"cut in the frame", whole.left(600)},
      {"cut in the text part", whole.left(1060)},
      {"cut in the background part", whole.left(whole.size() - 1)},
      {"running size past the end", badOffset},
      {"part size past the end", badSize},
  };
  for (const auto& k : cases) {
    WriteFile("bad.mtf", k.bytes);
    TMessageFileContent read;
    QString error;
    EXPECT_FALSE(LoadMessageFile(PathOf("bad.mtf"), read, &error)) << k.what;
    EXPECT_FALSE(error.isEmpty()) << k.what;
    // A refused read must also leave the file on disk as it was.
    EXPECT_EQ(ReadFile("bad.mtf"), k.bytes) << k.what;
  }
}

TEST_F(MessageTextFileTest, TheHeadersDepthWinsOverTheRecords) {
  TMessageFileContent c = Content(3);
  QByteArray bytes;
  ASSERT_TRUE(BuildMessageFile(c, &bytes));
  // Byte 15 of the record holds its colour depth. The header still says 3, and the loaded layout
  // must take that value.
  bytes[32 + 15] = 24;  // the record claims another depth
  WriteFile("d.mtf", bytes);
  TMessageFileContent read;
  ASSERT_TRUE(LoadMessageFile(PathOf("d.mtf"), read));
  EXPECT_EQ(read.Layout.ColorDepth, 3);
}

}  // namespace
