// The block message text editor's document without its window: a new message's layout, the item
// values, a loaded record made sound, the background layer kept in step with the text, which
// file a save writes, and the bytes of a message file it writes.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTextCursor>

#include "MessageTextValues.h"
#include "messages/EffectDirections.h"
#include "preview/MessageTextDocument.h"
#include "render/MessageTextFile.h"
#include "support/ProgramFolderTest.h"

namespace {

using preview::TMessageTextBoard;
using preview::TMessageTextDocument;

// Each test builds its documents on board_, which refers to values_, so a test changes the board's
// size in values_ and its lists in board_. Files go into the program folder of the base fixture.
class MessageTextDocumentTest : public TProgramFolderTest {
 protected:
  void SetUp() override {
    TProgramFolderTest::SetUp();
    // A made-up name carries its own code, E4 for 4 and D9 for 9, so a test can read the expected
    // stored value from the name it sets.
    for (int i = 0; i < 13; ++i) board_.EffectNames << QString("E%1").arg(i);
    for (int i = 0; i < 34; ++i) board_.DirectionNames << QString("D%1").arg(i);
    // The default texts of values_ are in these lists: "30" at position 3 of the speeds and "2" at
    // position 1 of the hold times.
    board_.SpeedTexts = {"0", "10", "20", "30", "40"};
    board_.HoldTexts = {"0", "2", "4"};
  }
  // Types text into the text layer in a new message's format, each character in its digit's colour.
  static void Compose(TMessageTextDocument& d, const QString& text, const QString& digits) {
    // The cursor starts at position 0 and the colours are counted from there too, so the text
    // layer has to be empty before the call.
    QTextCursor cursor(&d.Text());
    cursor.insertText(text, TMessageTextDocument::NewTextFormat());
    for (int k = 0; k < int(digits.size()); ++k) {
      cursor.setPosition(k);
      cursor.setPosition(k + 1, QTextCursor::KeepAnchor);
      QTextCharFormat f;
      // A digit is hexadecimal, one per character. Only the foreground is merged, so the rest of
      // the new message's format stays.
      f.setForeground(d.Colour(QString(digits[k]).toInt(nullptr, 16)));
      cursor.mergeCharFormat(f);
    }
  }
  // A message file holding layout and no text.
  QString RecordFile(const render::TTextLayoutRecord& layout) {
    // Every call writes the same odd.mtf, so a test loads the record before it asks for the next
    // one.
    render::TMessageFileContent content;
    content.Layout = layout;
    const QString path = PathOf("odd.mtf");
    EXPECT_TRUE(render::WriteMessageFile(path, content));
    return path;
  }
  // The same size as the default board of values_, so a loaded record differs from the board only
  // where a test changes it.
  static render::TTextLayoutRecord SixByTwo() {
    render::TTextLayoutRecord r;
    r.BoardWidth = 6, r.BoardHeight = 2, r.ColorDepth = 2;
    return r;
  }

  // Must stay declared before board_: members are initialised in the order of declaration, and
  // board_ is made from this one.
  TMessageTextValues values_;  // what board_ refers to
  TMessageTextBoard board_ = values_.Board();
};

TEST_F(MessageTextDocumentTest, ANewMessageIsLaidOutForTheBoard) {
  TMessageTextDocument d(board_);
  d.Reset();
  const render::TTextLayoutRecord& r = d.Layout();
  EXPECT_EQ(d.DocumentPath(), "Untitled.mtf");
  EXPECT_EQ(r.BlockCount, 1);
  EXPECT_EQ(r.SplitSize, 6);
  EXPECT_EQ(r.Blocks[0].Width, 1040);
  EXPECT_EQ(r.Blocks[0].Height, 30);
  EXPECT_EQ(r.Blocks[1].Y, 16);
  // 16 pixels a module: 6 x 16 = 96 wide and 2 x 16 = 32 high.
  EXPECT_EQ(r.Blocks[2].Width, 96);
  EXPECT_EQ(r.Blocks[2].Height, 32);
  // The first entry effect and direction, no exit effect, the 16-pixel font, speed 30, hold 2.
  EXPECT_EQ(r.EntryEffect, 0);
  EXPECT_EQ(r.EntryDirection, 0);
  EXPECT_EQ(r.ExitEffect, preview::kNoExitEffect);
  EXPECT_EQ(r.ExitDirection, 0);
  EXPECT_EQ(r.FontSizeIndex, 1);
  EXPECT_EQ(r.SpeedIndex, 3);
  EXPECT_EQ(r.HoldTimeIndex, 1);
  // The height comes before the width in the proposed name.
  EXPECT_EQ(d.SaveAsProposal(), "2x6-02B-N6F-");

  // Lists without the default texts: their fourth and second entries, or the last.
  board_.SpeedTexts = {"1", "2"};
  board_.HoldTexts = {"5"};
  TMessageTextDocument other(board_);
  other.Reset();
  EXPECT_EQ(other.Layout().SpeedIndex, 1);
  EXPECT_EQ(other.Layout().HoldTimeIndex, 0);
}

TEST_F(MessageTextDocumentTest, AWideBoardIsLaidOutInEightyModuleSlices) {
  const struct {
    int width;
    // A board of exactly 80 modules is not sliced and reports 0 for both counts. 81 is 80 + 1, so
    // its last slice is one module wide, while 160 ends in a full slice of 80, not in an empty
    // one.
    int slices, last;
  } cases[] = {{80, 0, 0}, {81, 2, 1}, {160, 2, 80}, {240, 3, 80}};
  for (const auto& c : cases) {
    // Set before the document is made and laid out; board_ passes the new width on.
    values_.moduleWidth = c.width;
    TMessageTextDocument d(board_);
    d.Reset();
    EXPECT_EQ(d.SliceCount(), c.slices) << c.width;
    EXPECT_EQ(d.LastSliceWidth(), c.last) << c.width;
    // Without slices there is no last block to look at, and slices - 1 would become a huge index.
    if (c.slices == 0) continue;
    EXPECT_EQ(d.Layout().BlockCount, c.slices) << c.width;
    EXPECT_EQ(d.Layout().Blocks[0].Width, 1280) << c.width;
    EXPECT_EQ(d.Layout().Blocks[size_t(c.slices - 1)].Width, c.last * 16) << c.width;
    // The slices are stacked, each 2 x 16 = 32 pixels high: with 240 modules the third one starts
    // at y 64.
    EXPECT_EQ(d.Layout().Blocks[size_t(c.slices - 1)].Y, 32 * (c.slices - 1)) << c.width;
  }
}

TEST_F(MessageTextDocumentTest, TheListsTextsAreStoredAsTheirCodes) {
  TMessageTextDocument d(board_);
  d.Reset();
  d.SetEntryEffect("E4");
  d.SetEntryDirection("D9");
  d.SetExitEffect("E3");
  d.SetExitDirection("D2");
  // -1 is a list without a selection. The field is an unsigned byte, so it is kept as 255.
  d.SetSpeedIndex(-1);
  EXPECT_EQ(d.Layout().EntryEffect, 4);
  EXPECT_EQ(d.Layout().EntryDirection, 9);
  EXPECT_EQ(d.Layout().ExitEffect, 3);
  EXPECT_EQ(d.Layout().ExitDirection, 2);
  EXPECT_EQ(d.Layout().SpeedIndex, 255);  // no entry
  // Names not in the tables: no effect on exit, the first code otherwise.
  d.SetEntryEffect("x");
  d.SetEntryDirection("x");
  // No exit effect has a value of its own, because 0 is already the code of the first effect. An
  // unknown entry effect has no such value to fall back to and becomes 0.
  d.SetExitEffect("None");
  d.SetExitDirection("None");
  EXPECT_EQ(d.Layout().EntryEffect, 0);
  EXPECT_EQ(d.Layout().EntryDirection, 0);
  EXPECT_EQ(d.Layout().ExitEffect, preview::kNoExitEffect);
  EXPECT_EQ(d.Layout().ExitDirection, 0);
}

TEST_F(MessageTextDocumentTest, ALoadedRecordIsMadeSound) {
  render::TTextLayoutRecord r = SixByTwo();
  // The block count of 0, the height multiple of 3 and the text image entry of 5 are out of range;
  // each has to come back as 1.
  r.BlockCount = 0;
  r.FormKind = 2;
  r.HeightMultiple = 3;
  r.TextImageEntry = 5;
  r.BlockInput = 1;
  // One different channel in each block shows which block feeds which layer: the first gives the
  // text's ground (10, 0, 0), the second the background's (0, 0, 20).
  r.Blocks[0].Red = 10, r.Blocks[1].Blue = 20;
  TMessageTextDocument d(board_);
  ASSERT_TRUE(d.Load(RecordFile(r)));
  EXPECT_EQ(d.Layout().BlockCount, 1);
  EXPECT_EQ(d.Layout().HeightMultiple, 1);
  EXPECT_EQ(d.PlainTextImageMode(), 1);
  EXPECT_TRUE(d.BlockInput());
  EXPECT_EQ(d.TextGround(), QColor(10, 0, 0));
  EXPECT_EQ(d.BackgroundGround(), QColor(0, 0, 20));
  EXPECT_EQ(d.DocumentPath(), PathOf("odd.mtf"));
  EXPECT_EQ(d.OpenedPath(), PathOf("odd.mtf"));
  EXPECT_TRUE(d.SavesInPlace());
}

TEST_F(MessageTextDocumentTest, ALoadedRecordsItemValuesAreThoseTheListsCanShow) {
  // The direction that replaces one the effect does not offer. It is taken from the effect's own
  // table, so the case stays right when that table changes.
  const quint8 shiftFirst = quint8(EffectDirectionsOf(2).offered.front());
  // In each row the values before the empty comment are stored in the file, those after it are
  // expected from the document. Positions are checked against the fixture's lists: speed 4 and
  // hold 2 are the last entries and stay, speed 5 and hold 3 are one too far and become 255.
  // Effect 12 has a name in the fixture but is still refused. Without an exit effect the exit
  // direction drops to 0.
  const struct {
    const char* what;
    quint8 entry, entryDir, exit, exitDir, font, speed, hold;
    quint8 wantEntry, wantEntryDir, wantExit, wantExitDir, wantFont, wantSpeed, wantHold;
  } cases[] = {
      {"as stored", 2, 7, 2, 7, 2, 4, 2, /**/ 2, 7, 2, 7, 2, 4, 2},
      {"effects past the lists", 40, 0, 40, 0, 0, 0, 0, /**/ 0, 0, 255, 0, 0, 0, 0},
      {"an effect the list lacks", 12, 0, 12, 0, 0, 0, 0, /**/ 0, 0, 255, 0, 0, 0, 0},
      {"a direction not offered", 2, 99, 2, 99, 0, 0, 0, /**/ 2, shiftFirst, 2, shiftFirst, 0, 0, 0},
      {"no exit effect", 0, 0, 255, 9, 0, 0, 0, /**/ 0, 0, 255, 0, 0, 0, 0},
      {"positions past the lists", 0, 0, 255, 0, 20, 5, 3, /**/ 0, 0, 255, 0, 255, 255, 255},
  };
  for (const auto& c : cases) {
    render::TTextLayoutRecord r = SixByTwo();
    r.EntryEffect = c.entry, r.EntryDirection = c.entryDir, r.ExitEffect = c.exit, r.ExitDirection = c.exitDir;
    r.FontSizeIndex = c.font, r.SpeedIndex = c.speed, r.HoldTimeIndex = c.hold;
    TMessageTextDocument d(board_);
    ASSERT_TRUE(d.Load(RecordFile(r))) << c.what;
    const render::TTextLayoutRecord& got = d.Layout();
    EXPECT_EQ(got.EntryEffect, c.wantEntry) << c.what;
    EXPECT_EQ(got.EntryDirection, c.wantEntryDir) << c.what;
    EXPECT_EQ(got.ExitEffect, c.wantExit) << c.what;
    EXPECT_EQ(got.ExitDirection, c.wantExitDir) << c.what;
    EXPECT_EQ(got.FontSizeIndex, c.wantFont) << c.what;
    EXPECT_EQ(got.SpeedIndex, c.wantSpeed) << c.what;
    EXPECT_EQ(got.HoldTimeIndex, c.wantHold) << c.what;
  }
}

TEST_F(MessageTextDocumentTest, AFileThatDoesNotLoadChangesNothing) {
  TMessageTextDocument d(board_);
  d.Reset();
  // Gives the document something to lose: a load that cleared the text before it checked the file
  // would show.
  Compose(d, "AB", "11");
  WriteFile("short.mtf", QByteArray(10, '\0'));
  for (const QString& path : {PathOf("none.mtf"), PathOf("short.mtf")}) {
    QString error;
    EXPECT_FALSE(d.Load(path, &error)) << path.toStdString();
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(d.Text().toPlainText(), "AB");
    EXPECT_EQ(d.DocumentPath(), "Untitled.mtf");
  }
  // The failed load must not have created the missing file.
  EXPECT_FALSE(QFile::exists(PathOf("none.mtf")));
}

TEST_F(MessageTextDocumentTest, TheBackgroundLayerFollowsTheTextByPosition) {
  TMessageTextDocument d(board_);
  d.Reset();
  int retyped = 0;
  // Counts how often the layer is typed anew: the first fill makes 1, the growing text 2, the
  // shrinking text 3. The pick and the last fill find the layer in step and add nothing.
  d.backgroundRetyped = [&](const QTextCharFormat&) { ++retyped; };
  const QTextCharFormat insertion = TMessageTextDocument::NewTextFormat();
  Compose(d, "AB", "11");
  // An empty layer takes the text in the text's ground.
  d.FillBackgroundLayer(insertion);
  EXPECT_EQ(d.Background().toPlainText(), "AB");
  EXPECT_EQ(preview::MessageColourDigits(d.Background()), "00");
  // A picked colour; block 1's ground turns black.
  d.PickBackground(0, 2, d.Colour(2), insertion);
  EXPECT_EQ(preview::MessageColourDigits(d.Background()), "22");
  EXPECT_EQ(retyped, 1);  // in step already: not retyped for the pick
  // The text grows: old positions keep their colour, the new one is black.
  QTextCursor(&d.Text()).insertText("C");
  d.SyncBackgroundLayer(insertion);
  EXPECT_EQ(d.Background().toPlainText(), "CAB");
  EXPECT_EQ(preview::MessageColourDigits(d.Background()), "220");
  // It shrinks: the surplus goes.
  d.Text().setPlainText("A");
  // Only the first position is left, and it keeps its picked colour.
  d.SyncBackgroundLayer(insertion);
  EXPECT_EQ(preview::MessageColourDigits(d.Background()), "2");
  EXPECT_EQ(retyped, 3);
  // A layer in step is left alone, also by a save's fill.
  d.FillBackgroundLayer(insertion);
  EXPECT_EQ(retyped, 3);
}

TEST_F(MessageTextDocumentTest, SaveAsWritesTheKnownBytesAndLoadsBack) {
  TMessageTextDocument d(board_);
  d.Reset();
  const QTextCharFormat insertion = TMessageTextDocument::NewTextFormat();
  Compose(d, "AB", "12");
  // The arguments are a start and a count, so this covers B alone. The layer has not been filled
  // yet; A ends up with 0, which gives the digits "03" after loading.
  d.PickBackground(1, 1, d.Colour(3), insertion);  // B on yellow
  d.SetEntryEffect("E2");
  d.SetEntryDirection("D7");
  d.SetSpeedIndex(4);
  EXPECT_FALSE(d.SavesInPlace());  // untitled: a save is a Save As
  EXPECT_TRUE(d.AsksToSave());
  QString error;
  ASSERT_TRUE(d.SaveAs(PathOf("hello.txt"), insertion, &error)) << error.toStdString();
  const QString path = PathOf("hello.mtf");  // the extension is forced
  EXPECT_EQ(d.DocumentPath(), path);
  EXPECT_TRUE(d.SavesInPlace());
  EXPECT_FALSE(d.AsksToSave());
  const QByteArray bytes = ReadFile("hello.mtf");
  // In order: entry effect 2 and direction 7 as set above, ff for no exit effect with direction 0,
  // font position 1, speed position 4, hold position 1.
  EXPECT_EQ(bytes.mid(32 + 89, 7).toHex(' '), "02 07 ff 00 01 04 01");
  EXPECT_EQ(bytes.mid(32 + 13, 3).toHex(' '), "06 02 02");
  // The bytes the editor wrote for this message before it had a document.
  EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex(), "2e869d7701f83c7f2cc82e8f0ae83e6a");

  // A second document, so that what it shows can only come from the file.
  TMessageTextDocument again(board_);
  ASSERT_TRUE(again.Load(path));
  EXPECT_EQ(again.Text().toPlainText(), "AB");
  EXPECT_EQ(preview::MessageColourDigits(again.Text()), "12");
  EXPECT_EQ(preview::MessageColourDigits(again.Background()), "03");
  const preview::TBlockMessageText message = again.Message();
  EXPECT_EQ(message.textColours, "12");
  EXPECT_EQ(message.backColours, "03");
  EXPECT_EQ(message.fontSizeIndex, 1);
  // Saved again in place: the same bytes.
  ASSERT_TRUE(again.Save(insertion));
  EXPECT_EQ(ReadFile("hello.mtf"), bytes);
}

TEST_F(MessageTextDocumentTest, AWideBoardsFileHasTheKnownBytes) {
  // The smallest width that is sliced, so the file holds a full slice and one of a single module.
  values_.moduleWidth = 81;
  TMessageTextDocument d(board_);
  d.Reset();
  Compose(d, "X", "3");
  ASSERT_TRUE(d.SaveAs(PathOf("wide.mtf"), TMessageTextDocument::NewTextFormat()));
  EXPECT_EQ(QCryptographicHash::hash(ReadFile("wide.mtf"), QCryptographicHash::Md5).toHex(),
            "296fba1cea3ed1135260c3ae2679f75b");
}

TEST_F(MessageTextDocumentTest, ASaveThatFailsKeepsTheFileAndTheName) {
  TMessageTextDocument d(board_);
  d.Reset();
  const QTextCharFormat insertion = TMessageTextDocument::NewTextFormat();
  Compose(d, "AB", "11");
  ASSERT_TRUE(d.SaveAs(PathOf("keep.mtf"), insertion));
  const QByteArray before = ReadFile("keep.mtf");
  d.Text().setPlainText(QString(70000, 'x'));  // its rich text no longer fits a part
  QString error;
  EXPECT_FALSE(d.Save(insertion, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(ReadFile("keep.mtf"), before);
  // The text must still count as changed after the failed save, or the user could close it without
  // being asked.
  EXPECT_TRUE(d.Text().isModified());
  // A failed Save As must neither take over the new name nor leave a file under it.
  EXPECT_FALSE(d.SaveAs(PathOf("other.mtf"), insertion));
  EXPECT_EQ(d.DocumentPath(), PathOf("keep.mtf"));
  EXPECT_FALSE(QFile::exists(PathOf("other.mtf")));
}

TEST_F(MessageTextDocumentTest, TheSaveQuestionIsForAChangedTextMoreThanABlank) {
  TMessageTextDocument d(board_);
  d.Reset();
  EXPECT_FALSE(d.AsksToSave());
  d.Text().setPlainText(" ");
  // The flag is set after the text in each step, so the answer depends on known values of both: a
  // changed blank and an unchanged "A" do not ask, only a changed "A" does.
  d.Text().setModified(true);
  EXPECT_FALSE(d.AsksToSave());
  d.Text().setPlainText("A");
  d.Text().setModified(false);
  EXPECT_FALSE(d.AsksToSave());
  d.Text().setModified(true);
  EXPECT_TRUE(d.AsksToSave());
}

}  // namespace
