// The main window's text item command over a small schedule: where the row goes, its default
// cells and effects by the text's layout, the page limit and the stored file name.
#include <gtest/gtest.h>

#include <QMap>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "TextEditorFixture.h"
#include "platform/CodePage.h"
#include "render/BoardFileHeader.h"
#include "editor/TextItemCommand.h"

using namespace render;

namespace {

// A grid of rows with cells and item fields; the current column is set apart from column 1 so a
// name written into "the current column" would show in the wrong place.
class TFakeSchedule : public TTextItemSchedule {
 public:
  // Column 1 holds the file name. Names go to cells_ and field numbers to values_, both keyed
  // column first, so a test can tell a name from a number in the same cell.
  QString FileCell(int row) const override { return Cell(1, row); }
  void SetFileCell(int row, const QString& text) override { SetCell(1, row, text); }
  void SetCellValue(int col, int row, qint32 value) override { values_[{col, row}] = value; }
  QString Cell(int col, int row) const { return cells_.value({col, row}); }
  void SetCell(int col, int row, const QString& text) { cells_[{col, row}] = text; }
  // The value a field cell was given; -1 for none.
  qint32 Value(int col, int row) const { return values_.value({col, row}, -1); }
  // Item rows start at 1, so the count includes a row 0 above them.
  int RowCount() const override { return rows + 1; }
  int CurrentRow() const override { return current; }
  bool InsertScheduleRow() override {
    // Counts refused attempts too, so a test can see that a row was asked for.
    ++inserts;
    if (refuseInsert) return false;
    ++rows;
    // The new row becomes the current one, which is where the item is then expected.
    current = current + 1;
    return true;
  }
  int CountSchedulePages() override { return otherPages; }
  TTextItemFields ItemFields(int row) const override { return items_.value(row); }
  void SetItemFields(int row, const TTextItemFields& f) override { items_[row] = f; }
  void SetListPageCount(int pages) override { listPages = pages; }

  int rows = 1;  // one empty row
  int current = 1;
  int currentColumn = 4;
  int otherPages = 0;
  int inserts = 0;
  int listPages = -1;
  bool refuseInsert = false;
  QMap<std::pair<int, int>, QString> cells_;
  QMap<std::pair<int, int>, qint32> values_;
  QMap<int, TTextItemFields> items_;
};

class TTextItemCommandTest : public TTextEditorTest {
 protected:
  void SetUp() override {
    TTextEditorTest::SetUp();
  }

  // A page file whose record has the given form and multiples.
  void WritePageFile(const QString& name, int formKind, int wide, int tall, int editMode = 0) {
    TTextLayoutRecord r;
    r.FormKind = static_cast<quint8>(formKind);
    r.WidthMultiple = static_cast<quint8>(wide);
    r.HeightMultiple = static_cast<quint8>(tall);
    r.EditMode = static_cast<quint8>(editMode);
    // The layout record stands behind 32 zero bytes with no pixel data between, which is enough
    // for the command to accept the file.
    WriteFile("Data/Image/" + name, QByteArray(32, '\0') + r.Serialize());
  }

  TScheduleSettings scheduleSettings_;
  const QStringList effectNames_{"Stop", "Random", "Shift"};
  // The fillers 6 to 9 keep Up&Down at index 10, as the stacked case below expects.
  const QStringList directionNames_{"NoDir", "Up", "Down", "R", "L", "Left", "6", "7", "8", "9", "Up&Down"};
  // Built before SetUp fills the folders in settings_, so it has to refer to settings_ and not
  // copy it. It is declared after the lists it takes.
  TTextItemCommandSettings command_{settings_, scheduleSettings_, effectNames_, directionNames_};
  TFakeSchedule schedule_;
};

}  // namespace

TEST_F(TTextItemCommandTest, EmptyScheduleTakesTheItemInRowOne) {
  WritePageFile("t.dat", 0, 1, 1);
  // A full path goes in; the cell and the item get the bare name.
  ASSERT_TRUE(InsertTextItem(services_, command_, schedule_, settings_.ImageDir + "/t.dat", false));
  EXPECT_EQ(schedule_.inserts, 0);
  EXPECT_EQ(schedule_.Cell(1, 1), "t.dat");
  EXPECT_EQ(schedule_.Value(schedule_.currentColumn, 1), 30);  // the speed cell, not the name
  EXPECT_EQ(schedule_.Value(2, 1), 0);  // Stop
  EXPECT_EQ(schedule_.Value(3, 1), 0);  // NoDir
  EXPECT_EQ(schedule_.Value(5, 1), 2);
  EXPECT_EQ(schedule_.Value(6, 1), 0xFF);  // FormWidth 2, basic form: not used
  EXPECT_EQ(schedule_.listPages, 1);
  const TTextItemFields f = schedule_.ItemFields(1);
  EXPECT_EQ(f.Kind, 0);
  EXPECT_EQ(f.MainExitEffect, 0xFF);
  EXPECT_EQ(f.SplitExitDirection, 0xFF);
  // The length 6 is given so that the closing zero byte is compared too; the field stays 100 bytes
  // long even for a short name.
  EXPECT_EQ(f.FileName.left(6), QByteArray("t.dat\0", 6));
  EXPECT_EQ(f.FileName.size(), 100);
}

TEST_F(TTextItemCommandTest, AListWithItemsGetsANewRow) {
  WritePageFile("t.dat", 0, 1, 1);
  // A file name in row 1 is what makes the list non-empty for the command.
  schedule_.SetCell(1, 1, "old.dat");
  ASSERT_TRUE(InsertTextItem(services_, command_, schedule_, "t.dat", false));
  EXPECT_EQ(schedule_.inserts, 1);
  EXPECT_EQ(schedule_.Cell(1, 2), "t.dat");
  EXPECT_EQ(schedule_.Cell(1, 1), "old.dat");
}

TEST_F(TTextItemCommandTest, EffectsFollowTheLayout) {
  struct TCase {
    const char* what;
    int formKind, wide, tall;
    int pages;
    qint32 effect, direction, hold;
    quint8 mainExit, mainExitDirection, splitExit;
  };
  // 0xFF marks a field that is not used. Two widths make two pages and move with Shift Left; three
  // heights stay one page and leave with Shift Up&Down. The split forms have no main exit and put
  // Shift into the split exit instead.
  const TCase cases[] = {
      {"two widths", 0, 2, 1, 2, 2, 5, 0, 2, 5, 0xFF},  // Shift Left
      {"stacked", 0, 1, 3, 1, 0, 0, 0, 2, 10, 0xFF},  // Stop NoDir
      {"divided top/bottom", 5, 3, 1, 1, 0, 0, 0, 0xFF, 0xFF, 2},
      {"left/right", 2, 2, 1, 2, 0, 0, 0, 0xFF, 0xFF, 2},
  };
  for (const TCase& c : cases) {
    // A fresh schedule for each case, so the item lands in row 1 every time.
    TFakeSchedule schedule;
    WritePageFile("t.dat", c.formKind, c.wide, c.tall);
    ASSERT_TRUE(InsertTextItem(services_, command_, schedule, "t.dat", false)) << c.what;
    EXPECT_EQ(schedule.listPages, c.pages) << c.what;
    EXPECT_EQ(schedule.Value(2, 1), c.effect) << c.what;
    EXPECT_EQ(schedule.Value(3, 1), c.direction) << c.what;
    EXPECT_EQ(schedule.Value(5, 1), c.hold) << c.what;
    const TTextItemFields f = schedule.ItemFields(1);
    EXPECT_EQ(f.MainExitEffect, c.mainExit) << c.what;
    EXPECT_EQ(f.MainExitDirection, c.mainExitDirection) << c.what;
    EXPECT_EQ(f.SplitExitEffect, c.splitExit) << c.what;
    // Column 6 matters for the split forms; both such rows of the table expect an effect there.
    if (c.formKind != 0 && c.wide > 1) {
      EXPECT_EQ(schedule.Value(6, 1), 2) << c.what;  // Shift
    }
  }
}

TEST_F(TTextItemCommandTest, GifTextIsAMovieItemFromTheVideoFolder) {
  TTextLayoutRecord r;
  r.EditMode = 2;
  r.FormKind = 1;
  r.WidthMultiple = 1;
  // One byte per pixel at depth 8, so a 96x32 frame is 3072 bytes. Two of them follow the header,
  // and the layout record comes last.
  const QByteArray frame(96 * 32, '\x07');
  WriteFile("Data/Video/g.ani",
            TBoardFileHeader::ForFrames(2, 96, 32, 8).Serialize() + frame + frame + r.Serialize());
  // Only the file name counts: the file was written to the video folder, not to the folder in this
  // path.
  ASSERT_TRUE(InsertTextItem(services_, command_, schedule_, "C:/elsewhere/g.ani", true));
  EXPECT_EQ(schedule_.ItemFields(1).Kind, 4);
  EXPECT_EQ(schedule_.Value(2, 1), 0xFF);  // not used
  EXPECT_EQ(schedule_.Value(3, 1), 0xFF);
  EXPECT_EQ(schedule_.Value(4, 1), 0);
  EXPECT_EQ(schedule_.Value(5, 1), 0);  // a movie's hold 0 shows not used
  EXPECT_EQ(schedule_.Value(6, 1), 0);  // Stop: a split form
}

TEST_F(TTextItemCommandTest, PageLimitRefusesOneMore) {
  WritePageFile("t.dat", 0, 1, 1);
  schedule_.SetCell(1, 1, "old.dat");
  // The new text adds one page: 254 + 1 is refused, and 253 + 1 = 254 below still passes.
  schedule_.otherPages = 254;
  services_.texts["Message34"] = "Can't add any Content more.";
  EXPECT_FALSE(InsertTextItem(services_, command_, schedule_, "t.dat", false));
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_EQ(services_.boxes[0].message, "\r\nCan't add any Content more.\r\n");
  // The width is the message's length without the added line breaks, less 2: 27 - 2 = 25.
  EXPECT_EQ(services_.boxes[0].widthChars, QString("Can't add any Content more.").size() - 2);
  EXPECT_EQ(schedule_.inserts, 1);  // the inserted row stays, empty
  EXPECT_EQ(schedule_.Cell(1, 2), "");
  schedule_.otherPages = 253;
  EXPECT_TRUE(InsertTextItem(services_, command_, schedule_, "t.dat", false));
}

TEST_F(TTextItemCommandTest, MissingFileOrFullScheduleEndsQuietly) {
  EXPECT_FALSE(InsertTextItem(services_, command_, schedule_, "none.dat", false));
  EXPECT_TRUE(services_.boxes.empty());
  WritePageFile("t.dat", 0, 1, 1);
  // Three rows do not count as an empty list even with no file in row 1, so the command asks for a
  // new row and the refusal ends it.
  schedule_.rows = 3;
  schedule_.refuseInsert = true;
  EXPECT_FALSE(InsertTextItem(services_, command_, schedule_, "t.dat", false));
  EXPECT_TRUE(schedule_.items_.isEmpty());
}

TEST_F(TTextItemCommandTest, LongKoreanNamesKeepTheirFirst100Bytes) {
  const QString name = QString(60, QChar(0xAC00)) + ".dat";  // 60 syllables: 120 bytes
  WritePageFile(name, 0, 1, 1);
  ASSERT_TRUE(InsertTextItem(services_, command_, schedule_, name, false));
  const QByteArray stored = schedule_.ItemFields(1).FileName;
  // Two bytes a syllable plus the extension make 124 bytes; the first 100 hold 50 syllables and no
  // closing zero.
  EXPECT_EQ(stored.size(), 100);
  EXPECT_EQ(stored, platform::UnicodeToAnsi(name).left(100));
  // Only the stored field is cut; the grid keeps the whole name.
  EXPECT_EQ(schedule_.Cell(1, 1), name);
}

TEST_F(TTextItemCommandTest, CommandInsertsWhatTheEditorApplied) {
  // One answer for the one save the click causes; a further prompt would read as cancelled.
  saveAnswers_.enqueue(settings_.ImageDir + "/news.dat");
  const bool inserted = RunTextItemCommand(services_, command_, schedule_, nullptr, [](TFormText& editor) {
    EXPECT_FALSE(editor.SBCheck->isHidden());
    // Queued, because this hook runs before the editor's event loop does; the click has to come
    // while the loop is running.
    QTimer::singleShot(0, &editor, [&editor] {
      QTest::keyClicks(editor.RichEdit(1), "News");
      editor.SBCheckClick();
    });
  });
  EXPECT_TRUE(inserted);
  EXPECT_EQ(schedule_.Cell(1, 1), "news.dat");
  EXPECT_EQ(schedule_.Value(2, 1), 0);  // Stop
}

TEST_F(TTextItemCommandTest, ClosedEditorInsertsNothing) {
  const bool inserted = RunTextItemCommand(services_, command_, schedule_, nullptr, [](TFormText& editor) {
    // Closing without SBCheckClick leaves nothing applied, so the command has no file to insert.
    QTimer::singleShot(0, &editor, [&editor] { editor.close(); });
  });
  EXPECT_FALSE(inserted);
  EXPECT_TRUE(schedule_.cells_.isEmpty());
}
