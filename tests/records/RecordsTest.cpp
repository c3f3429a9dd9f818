// The records' parse and serialize, the one escape walk under each record's rule, the server
// message record and the information format block.
#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "records/EntRecords.h"
#include "records/Escapes.h"
#include "records/InfoFormatBlock.h"
#include "records/ServerRecord.h"
#include "records/TextRecord.h"

namespace {

// The escapes a walk replaced, as "start-after:hex" each, or "malformed".
QString Walked(const QByteArray& text, const TEscapeRule& rule) {
  QStringList out;
  const bool ok = WalkEscapes(text, rule, [&](qsizetype s, qsizetype after, const QByteArray& raw) {
    out << QString("%1-%2:%3").arg(s).arg(after).arg(QString::fromLatin1(raw.toHex()));
    return true;
  });
  return ok ? out.join(' ') : QStringLiteral("malformed");
}

TEST(EscapeWalkTest, EachRecordsRule) {
  const TEscapeRule text{.closeAfterOpen = true, .emptyRemoved = false, .trimItems = true, .maxDigits = 0};
  const TEscapeRule preview{.closeAfterOpen = true, .emptyRemoved = true, .trimItems = true, .maxDigits = 0};
  const TEscapeRule ent{.closeAfterOpen = false, .emptyRemoved = true, .trimItems = false, .maxDigits = 8,
                        .finalLineFeed = true};
  struct TCase {
    const char* text;
    const char* asText;
    const char* asPreview;
    const char* asEnt;
  };
  const TCase cases[] = {
      {"A^[41;1b^]B", "1-10:411b", "1-10:411b", "1-10:411b"},
      {"^[41^]^[42^]", "0-6:41 1-7:42", "0-6:41 1-7:42", "0-6:41 1-7:42"},  // each found where the last left it
      {"^[^]x", "malformed", "0-4:", "0-4:"},
      {"a^]b^[41^]", "4-10:41", "4-10:41", ""},  // a closing mark before the opening one ends the walk
      {"^[ 41 ^]", "0-8:41", "0-8:41", "malformed"},
      {"^[123456789^]", "0-13:89", "0-13:89", "malformed"},
      {"^[12345678^]", "0-12:78", "0-12:78", "0-12:78"},
      {"^[41\n^]", "0-7:41", "0-7:41", "0-7:41"},
      {"x^[41", "", "", ""},
      {"^[41;;42^]", "malformed", "malformed", "malformed"},
      {"^[0x41^]", "malformed", "malformed", "malformed"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Walked(c.text, text), c.asText);
    EXPECT_EQ(Walked(c.text, preview), c.asPreview);
    EXPECT_EQ(Walked(c.text, ent), c.asEnt);
  }
}

// An item that ends in a line feed counts in the generation-3 record as its digits alone.
TEST(EscapeWalkTest, AGenerationThreeItemMayEndInALineFeed) {
  TEntInfoSettings e;
  e.EntData = "x^[41^]";
  const QByteArray plain = BuildEntRecord(e, true, 3, false).Serialize();
  e.EntData = "x^[41\n^]";
  EXPECT_EQ(BuildEntRecord(e, true, 3, false).Serialize(), plain);
}

TEST(TextMessageRecordTest, ParseAndSerialize) {
  const QByteArray bytes = QByteArray::fromHex("0102030405060708090a0b0c0d0e0f10") + "ab" + "XY";
  const auto r = TTextMessageRecord::Parse(bytes);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->Page, 1);
  EXPECT_EQ(r->Section, 2);
  EXPECT_EQ(r->DisplayControl, 3);
  EXPECT_EQ(r->FontCode, 6);
  EXPECT_EQ(r->EntryEffect, 7);
  EXPECT_EQ(r->ExitEffect, 8);
  EXPECT_EQ(r->Speed, 10);
  EXPECT_EQ(r->Stay, 11);
  EXPECT_EQ(r->YEnd, 15);
  EXPECT_EQ(r->Background, 16);
  EXPECT_EQ(r->Colours, "ab");
  EXPECT_EQ(r->Text, "XY");
  EXPECT_EQ(r->Serialize(), bytes);
  // No record: shorter than its head, or colours and text of different lengths.
  EXPECT_FALSE(TTextMessageRecord::Parse(bytes.left(15)).has_value());
  EXPECT_FALSE(TTextMessageRecord::Parse(bytes.left(19)).has_value());
  EXPECT_TRUE(TTextMessageRecord::Parse(bytes.left(16)).has_value());
}

TEST(TextMessageRecordTest, TheGenerationThreeRecordRoundTrips) {
  TTextMessageRecordV3 r = TextRecordOf('S');
  r.head = {.Screen = 1, .Display = 2, .Count = 3, .Layout = 4, .Modules = 5, .Effect = 8, .Speed = 9, .Hold = 10, .YStart = 11};
  r.text = {'A', 'B'};
  r.colours = {1, 2};
  const QByteArray bytes = r.Serialize();
  EXPECT_EQ(bytes.toHex(' '), QByteArray("53 01 02 03 04 05 00 00 08 09 0a 0b 01 02 41 42"));
  const auto back = TTextMessageRecordV3::Parse(bytes);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->Serialize(), bytes);
  EXPECT_EQ(back->Frame().record, r.head.Serialize());
  EXPECT_FALSE(TTextMessageRecordV3::Parse(bytes.left(11)).has_value());
  EXPECT_FALSE(TTextMessageRecordV3::Parse(bytes.left(13)).has_value());
}

// The same bytes the loader of a server data file sends (the upload's known-bytes test).
TEST(ServerRecordTest, MessageRecordKnownBytes) {
  TScheduleItem item = ZeroScheduleItem();
  item.MainEntryEffect = 3;
  item.MainEntryDirection = 2;
  item.MainExitEffect = 5;
  item.MainExitDirection = 1;
  item.Speed = 9;
  item.HoldTime = 4;
  EXPECT_EQ(ServerMessageRecord(ParseServerText("/RHe/Gllo/NWo//rld", 16), 16, 1, item, false).Serialize().toHex(),
            "0100630000030c1800090800000000000101020202020202020202020202020248656c6c6f2020202020202020202020");
  EXPECT_EQ(ServerMessageRecord(ParseServerText("/C07/T03/YAB", 16), 16, 0, item, true).Serialize().toHex(),
            "000063000003071800090600000000000303030303030303030303030303030341420000000000000000000000000000");
  EXPECT_EQ(ServerMessageRecord(ParseServerText("/GA/RB", 16), 16, 2, item, true).Serialize().toHex(),
            "0200630000030c1800090800000000000102020202020202020202020202020241420000000000000000000000000000");
  // A text longer than the board is cut at its cells.
  const TTextMessageRecord cut = ServerMessageRecord(ParseServerText(QString(40, 'A'), 4), 4, 0, item, false);
  EXPECT_EQ(cut.Text, "AAAA");
  EXPECT_EQ(cut.Colours, QByteArray(4, 3));
}

TEST(InfoFormatBlockTest, ParseAndSerialize) {
  TTimeSetSettings t;
  t.InfoSets[2].Lines[3].Font = 4;
  t.InfoSets[2].Lines[3].XPos = 7;
  t.InfoSets[2].Lines[3].Fields[5] = {34, 1, 0};
  t.InfoSets[0].Analog = 1;
  t.AnalogFileName = "clock.frm";
  const TInfoFormatBlock block = InfoFormatBlockOf(t, true);
  const QByteArray bytes = block.Serialize();
  ASSERT_EQ(bytes.size(), TInfoFormatBlock::Size);
  EXPECT_EQ(bytes.mid(165, 15).toHex(' '), QByteArray("05 07 00 00 00 00 00 00 00 00 00 00 00 02 1d"));
  EXPECT_EQ(quint8(bytes.at(180)), 1);
  EXPECT_EQ(bytes.mid(183, 4), QByteArray("c\0l\0", 4));
  const TInfoFormatBlock back = TInfoFormatBlock::Parse(bytes);
  EXPECT_EQ(back.Lines[2][3].Font, 5);
  EXPECT_EQ(back.Lines[2][3].Fields[5].Code, 0x1d);
  EXPECT_EQ(back.Serialize(), bytes);
  // A short block reads as zeros where it ends.
  EXPECT_EQ(TInfoFormatBlock::Parse(bytes.left(100)).Serialize(), bytes.left(100) + QByteArray(153, '\0'));
}

}  // namespace
