/*
 * Pins down the fixed 300-byte sign record and the list file that is a plain run of such records.
 * The record tests fill text fields with SetFieldText, then check either the raw bytes or what the
 * parsing helpers make of them. The file tests put bytes on disk, read them back through
 * ReadSignFile and compare counts, names or whole records. SampleRecord supplies a filled record
 * to both groups, so a change to its values also changes the expected bytes in the offset test.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "platform/CodePage.h"
#include "registry/SignListFile.h"
#include "registry/SignRecord.h"
#include "support/GarbageInput.h"
#include "support/ProgramFolderTest.h"

namespace {

// Gives each text field a non-empty value, so a field that moves shows up in the offset checks.
TSignRecord SampleRecord() {
  TSignRecord r;
  r.Selected = 1;
  SetFieldText(r.SignName, QString::fromUtf8("로비01"));
  SetFieldText(r.GroupName, "Group1");
  r.ComKind = ckTcpClient;
  r.Connected = 1;
  SetFieldText(r.ComOrIp, "127.0.0.1");
  SetFieldText(r.BaudOrPort, "5000");
  SetFieldText(r.BoardSize, "03012");
  SetFieldText(r.Notice, "KELM Board");
  SetFieldText(r.LastListName, "Norel.pla");
  SetFieldText(r.LastListName2, "Group.pla");
  SetFieldText(r.BoardNumber, "07");
  r.LastSendOk = 1;
  return r;
}

}  // namespace

TEST(SignRecordTest, BytesLieAtTheirOffsets) {
  QByteArray b = SignRecordToBytes(SampleRecord());
  // Stops the test on a wrong size, because the checks below index up to byte 299.
  ASSERT_EQ(b.size(), 300);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b.mid(1, 6), platform::UnicodeToAnsi(QString::fromUtf8("로비01")));  // two bytes a syllable
  EXPECT_EQ(b[7], 0);
  EXPECT_EQ(b.mid(21, 6), "Group1");
  // The link kind is stored as its number, so ckTcpClient has to stay 1 for the bytes to keep
  // their meaning.
  EXPECT_EQ(b[41], 1);
  EXPECT_EQ(b[42], 1);
  EXPECT_EQ(b.mid(43, 9), "127.0.0.1");
  EXPECT_EQ(b.mid(73, 4), "5000");
  EXPECT_EQ(b[83], 0);
  EXPECT_EQ(b.mid(84, 5), "03012");
  EXPECT_EQ(b.mid(89, 10), "KELM Board");
  EXPECT_EQ(b.mid(139, 9), "Norel.pla");
  EXPECT_EQ(b.mid(209, 9), "Group.pla");
  EXPECT_EQ(b.mid(279, 2), "07");
  EXPECT_EQ(b[299], 1);
}

TEST(SignRecordTest, RoundTripsEveryByte) {
  QByteArray pattern(300, 0);
  // Neighbouring bytes differ by 7 and values repeat only after 256 positions, so a shifted,
  // swapped or dropped byte breaks the comparison. The pattern also puts non-text bytes into text
  // fields, which the conversion must carry unchanged.
  for (int i = 0; i < 300; ++i) pattern[i] = static_cast<char>(i * 7 + 1);
  EXPECT_EQ(SignRecordToBytes(SignRecordFromBytes(pattern.constData(), 300)), pattern);
}

TEST(SignRecordTest, TextFieldsAreCutToTheirWidthWithoutSplittingACharacter) {
  TSignRecord r;
  SetFieldText(r.SignName, "ABCDEFGHIJKLMNOPQRSTUVWXY");  // 25 characters
  EXPECT_EQ(FieldText(r.SignName), "ABCDEFGHIJKLMNOPQRST");
  // 19 ASCII bytes and then a two-byte syllable: the syllable does not fit and is left out.
  SetFieldText(r.SignName, QString("A").repeated(19) + QString::fromUtf8("가"));
  EXPECT_EQ(FieldBytes(r.SignName).size(), 19);
  // A field that is full has no terminator and is read at its width.
  SetFieldText(r.BoardSize, "0200612");
  EXPECT_EQ(FieldBytes(r.BoardSize), "02006");
}

// Trailing blanks go before the last two characters are taken: "05  " gives 5, and "123" gives 23.
// What is left must be one or two digits, so "1A" and an empty number are refused.
TEST(SignRecordTest, FrameAddressIsTheLastTwoCharactersOfTheBoardNumber) {
  struct Case {
    const char* number;
    bool ok;
    int address;
  } cases[] = {{"KELM 07", true, 7}, {"07", true, 7}, {"7", true, 7}, {"5", true, 5}, {"12", true, 12}, {"123", true, 23},
               {"05  ", true, 5}, {"", false, 0}, {"AB", false, 0}, {"1A", false, 0}};
  for (const Case& c : cases) {
    TSignRecord r;
    SetFieldText(r.BoardNumber, c.number);
    quint8 address = 0;
    EXPECT_EQ(SignFrameAddress(r, &address), c.ok) << c.number;
    // The address is compared only on success; its value after a refusal is left open.
    if (c.ok) {
      EXPECT_EQ(address, c.address) << c.number;
    }
  }
}

// Two characters of height are followed by three of width, and each part falls back on its own, to
// 2 and 6. "xx012" therefore keeps width 12, and "04" keeps height 4. Zero and negative numbers
// also take the default, while a plus sign is accepted.
TEST(SignRecordTest, BoardSizeReadsModulesWithDefaults) {
  struct Case {
    const char* size;
    int height;
    int width;
  } cases[] = {{"03012", 3, 12}, {"", 2, 6}, {"xx012", 2, 12}, {"04", 4, 6},
               {"-1-01", 2, 6}, {"00000", 2, 6}, {"+3+12", 3, 12}};
  for (const Case& c : cases) {
    TSignRecord r;
    SetFieldText(r.BoardSize, c.size);
    TBoardModules m = SignBoardModules(r);
    EXPECT_EQ(m.height, c.height) << c.size;
    EXPECT_EQ(m.width, c.width) << c.size;
  }
  // The grid form only adds an x after the height digits, and the second call takes it out again
  // without losing the zeros.
  EXPECT_EQ(BoardSizeCell("03012"), "03x012");
  EXPECT_EQ(BoardSizeFromCell("03x012"), "03012");
}

TEST(SignRecordTest, LogPrefixDropsTrailingBlanks) {
  TSignRecord r;
  SetFieldText(r.SignName, "Lobby   ");
  EXPECT_EQ(SignLogPrefix(r), "Lobby : ");
}

class SignListFileTest : public TProgramFolderTest {};

// Only a file of zero bytes counts as Empty; a single byte is Loaded with no signs. A tail shorter
// than a record is dropped, so 650 bytes give two signs, and 300 records are cut to 256.
TEST_F(SignListFileTest, LoadsWholeRecordsUpTo256) {
  struct Case {
    int bytes;
    TSignFileRead result;
    size_t signs;
  } cases[] = {{0, TSignFileRead::Empty, 0},        {1, TSignFileRead::Loaded, 0},
               {299, TSignFileRead::Loaded, 0},     {300, TSignFileRead::Loaded, 1},
               {650, TSignFileRead::Loaded, 2},     {256 * 300, TSignFileRead::Loaded, 256},
               {300 * 300, TSignFileRead::Loaded, 256}};
  for (const Case& c : cases) {
    QByteArray bytes(c.bytes, 0);
    // Offset 1 is the first byte of the name, so record 0 is called "A" and record 1 "B"; the zero
    // after the letter ends the text.
    for (int i = 0; i + 300 <= c.bytes; i += 300) bytes[i + 1] = static_cast<char>('A' + (i / 300) % 26);
    WriteFile("Sys/list.ssf", bytes);
    // Starts with three records so that a reader that appends instead of replacing gives a wrong
    // count.
    std::vector<TSignRecord> records(3);
    EXPECT_EQ(ReadSignFile(PathOf("Sys/list.ssf"), &records), c.result) << c.bytes;
    if (c.result == TSignFileRead::Loaded) {
      ASSERT_EQ(records.size(), c.signs) << c.bytes;
      if (c.signs > 1) {
        EXPECT_EQ(FieldText(records[1].SignName), "B");
      }
    }
  }
  std::vector<TSignRecord> records;
  EXPECT_EQ(ReadSignFile(PathOf("Sys/none.ssf"), &records), TSignFileRead::Missing);
}

TEST_F(SignListFileTest, WriteAndReadGiveTheSameRecords) {
  std::vector<TSignRecord> records = {SampleRecord(), SampleRecord()};
  // Makes the two records differ, so writing the first one twice would be noticed.
  SetFieldText(records[1].SignName, "Second");
  ASSERT_TRUE(WriteSignFile(PathOf("a.ssf"), records));
  QByteArray bytes = ReadFile("a.ssf");
  ASSERT_EQ(bytes.size(), 600);
  // The second record starts right at byte 300: the file has no header and no separators.
  EXPECT_EQ(bytes.mid(300, 300), SignRecordToBytes(records[1]));
  std::vector<TSignRecord> back;
  ASSERT_EQ(ReadSignFile(PathOf("a.ssf"), &back), TSignFileRead::Loaded);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(SignRecordToBytes(back[0]), SignRecordToBytes(records[0]));
}

TEST_F(SignListFileTest, ReportsAWriteThatFails) {
  EXPECT_FALSE(WriteSignFile(PathOf("Sys/missing/keep.ssf"), {SampleRecord()}));
}

// Lists from older installs or other programs: every record of garbage reads, its texts and
// numbers come out without reading past a field, and the file is left as it was.
TEST_F(SignListFileTest, GarbageReadsWithoutHarmAndLeavesTheFile) {
  QByteArray valid = SignRecordToBytes(SampleRecord()) + SignRecordToBytes(SampleRecord());
  std::vector<TGarbageCase> cases = GarbageInputs(valid);
  QByteArray fullFields(300, '\xB0');  // no terminator anywhere, a lead byte at each field's end
  cases.push_back({"unterminated lead bytes", fullFields});
  // Two records long, so the reader must also get past the first bad one.
  cases.push_back({"invalid code page", QByteArray(600, '\xFF')});
  for (const TGarbageCase& c : cases) {
    WriteFile("Sys/list.ssf", c.Bytes);
    std::vector<TSignRecord> records;
    TSignFileRead result = ReadSignFile(PathOf("Sys/list.ssf"), &records);
    EXPECT_EQ(result, c.Bytes.isEmpty() ? TSignFileRead::Empty : TSignFileRead::Loaded) << c.Name.toStdString();
    // Integer division leaves out a part record. The equality holds only while a garbage case has
    // at most 256 whole records, the reader's limit.
    EXPECT_EQ(records.size(), static_cast<size_t>(c.Bytes.size() / kSignRecordSize)) << c.Name.toStdString();
    for (const TSignRecord& r : records) {
      EXPECT_LE(SignNameText(r).size(), 20) << c.Name.toStdString();
      EXPECT_LE(FieldText(r.BoardNumber).size(), 20);
      quint8 address = 0;
      // The results are ignored because garbage has no expected values; the calls only run the
      // parsers over such fields.
      SignFrameAddress(r, &address);
      SignBoardModules(r);
      BoardSizeCell(FieldBytes(r.BoardSize));
      SignLogPrefix(r);
    }
    EXPECT_EQ(ReadFile("Sys/list.ssf"), c.Bytes) << c.Name.toStdString();
  }
}
