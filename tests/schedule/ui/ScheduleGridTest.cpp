// The grid's row commands and the capacity counts.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSignalSpy>
#include <functional>

#include "../ScheduleTestSupport.h"
#include "lang/KeyLists.h"
#include "support/CaptionChecks.h"
#include "support/Screenshots.h"

namespace {

// Shared helpers for the grid tests. Tests that change the settings or the board after a workspace
// was made reset the workspace afterwards, so that the next list is made under the new values. The
// two column readers return what the table shows, not what the records hold, so the tests compare
// ItemName(Item(i)) beside them.
class ScheduleGridTest : public TScheduleTest {
 protected:
  // A list of n rows numbered 1..n, row i holding picture "p<i>.bmp" (kind 3, one page).
  void ListOfPictures(int n) {
    NewList();
    // A new list already has its first row, so n - 1 insertions give n rows. The assertion leaves
    // this helper alone, not the calling test, so a refused insertion shows up as a failure here
    // and the test runs on with a shorter list.
    for (int i = 1; i < n; ++i) ASSERT_TRUE(Workspace().Grid.InsertScheduleRow());
    for (int i = 0; i < n; ++i) {
      PutFileItem(i, kindGraphic, QString("p%1.bmp").arg(i + 1));
      // Row indexes start at 0 and the numbers at 1: record 0 gets number 1 and p1.bmp.
      Item(i).Number = i + 1;
    }
  }
  QStringList FileColumn() const {
    QStringList cells;
    for (int r = 0; r < Rows(); ++r) cells << Cell(r, colFile);
    return cells;
  }
  QStringList NumberColumn() const {
    QStringList cells;
    for (int r = 0; r < Rows(); ++r) cells << Cell(r, colNumber);
    return cells;
  }
  TScheduleGrid& Grid() { return Workspace().Grid; }
};

TEST_F(ScheduleGridTest, ColumnSetFollowsTheLayout) {
  struct TCase {
    int formWidth;
    bool background;
    int columns;
    int backgroundColumn;
  } cases[] = {{1, false, 6, -1}, {1, true, 7, 6}, {2, false, 8, -1}, {2, true, 9, 8}, {3, true, 11, 10}, {0, false, 6, -1}};
  // Layouts 1, 2 and 3 have 6, 8 and 10 columns, and layout 0 is shown like 1. The background
  // column is appended last, so its index is the column count less one, and -1 stands for no such
  // column.
  for (const TCase& c : cases) {
    settings.FormWidth = c.formWidth;
    settings.BackgroundColumn = c.background;
    workspace.reset();
    NewList();
    EXPECT_EQ(table->columnCount(), c.columns) << c.formWidth;
    EXPECT_EQ(Grid().Columns().BackgroundColumn(), c.backgroundColumn);
    // A new row starts with the same six cells in each layout, the file cell being one blank
    // rather than empty. Further columns show "None": layout 3 with the background column has 11
    // columns, hence five of them.
    QStringList expected{"1", " ", "Stop", "NoDir", "30", "2"};
    while (expected.size() < c.columns) expected << "None";
    QStringList row;
    for (int col = 0; col < c.columns; ++col) row << Cell(0, col);
    EXPECT_EQ(row, expected) << c.formWidth;
    if (c.background) {
      EXPECT_EQ(table->horizontalHeaderItem(c.backgroundColumn)->text(), "FormMainGrid21");
    }
  }
}

// Every column shows its caption whole in both languages, with all columns out (the background
// column too) on a grid as narrow as the main window's; before, "Stay Time(S)" lost its end.
TEST_F(ScheduleGridTest, HeaderCaptionsFitTheirColumns) {
  for (const char* language : {"english", "korea"}) {
    for (int formWidth : {1, 3}) {
      SCOPED_TRACE(testing::Message() << language << ", layout " << formWidth);
      services.texts.clear();
      for (const lang::TKeyRef& k : lang::LoaderKeys(lang::BranchOfLanguage(language)))
        services.texts.insert(QString::fromLatin1(k.entry).trimmed(), QString::fromUtf8(k.text));
      settings.FormWidth = formWidth;
      settings.BackgroundColumn = true;
      workspace.reset();
      // The size is set before the list is made, so the columns are laid out for this width.
      table->resize(520, 300);
      NewList();
      EXPECT_EQ(CutHeaderCaptions(*table), QStringList());
    }
  }
}

// The grid measures its captions once and again only when they or the header's letters change:
// after a change of language, of a caption or of the letters, every caption still fits.
TEST_F(ScheduleGridTest, CaptionsChangedBetweenListsStillFit) {
  settings.FormWidth = 3;
  settings.BackgroundColumn = true;
  // The one reset of this test: the same grid has to live through all the changes below, or a
  // stale measurement of the captions could not show.
  workspace.reset();
  table->resize(520, 300);
  auto fits = [this](const char* what) {
    SCOPED_TRACE(what);
    NewList();
    EXPECT_EQ(CutHeaderCaptions(*table), QStringList());
  };
  for (const char* language : {"english", "korea"}) {
    services.texts.clear();
    for (const lang::TKeyRef& k : lang::LoaderKeys(lang::BranchOfLanguage(language)))
      services.texts.insert(QString::fromLatin1(k.entry).trimmed(), QString::fromUtf8(k.text));
    fits(language);
    SaveScreenshot(*table, QString("schedule-grid-") + language);
  }
  // One caption changes while the Korean texts loaded last stay, so noticing a change of language
  // alone would not be enough.
  services.texts.insert("FormMainGrid8", "A caption much longer than any of the others");
  fits("a longer caption");
  QFont larger = table->horizontalHeader()->font();
  larger.setPointSize(larger.pointSize() * 2);
  table->horizontalHeader()->setFont(larger);
  fits("larger letters");
}

// A row shown from its record is one change for the grid's views, of that row's cells.
TEST_F(ScheduleGridTest, ARowIsShownAsOneChangeOfItsCells) {
  ListOfPictures(3);
  // The spy is attached after the list is filled, so the changes made while building it are not
  // counted.
  QSignalSpy changes(table->model(), &QAbstractItemModel::dataChanged);
  // Writing the record does not touch the table; ShowRow carries the value into the cell.
  Item(1).HoldTime = 5;
  Grid().ShowRow(1);
  ASSERT_EQ(changes.count(), 1);
  // dataChanged passes the top left and bottom right index first. Together they must span row 1
  // from column 0 to the last column, and no neighbouring row.
  const QModelIndex top = changes.at(0).at(0).value<QModelIndex>();
  const QModelIndex bottom = changes.at(0).at(1).value<QModelIndex>();
  EXPECT_EQ(std::make_pair(top.row(), top.column()), std::make_pair(1, 0));
  EXPECT_EQ(std::make_pair(bottom.row(), bottom.column()), std::make_pair(1, table->columnCount() - 1));
  EXPECT_EQ(Cell(1, colHold), "5");
}

// A board picture's cell needs only to know its file is there; a text page of the same file seen
// that way first still has its layout read for its pages.
TEST_F(ScheduleGridTest, AFileSeenOnlyToBeThereIsReadWhenItsPagesAreWanted) {
  WriteFile("Data/Image/t.dat", TextDataFile(0, 3));
  TItemFileCache files;
  EXPECT_TRUE(files.Exists(PathOf("Data/Image/t.dat")));
  // The same path in other letter case must be found too, also where the file system tells the
  // cases apart.
  EXPECT_TRUE(files.Exists(PathOf("data/IMAGE/T.DAT")));
  EXPECT_FALSE(files.Exists(PathOf("Data/Image/none.dat")));
  // The file is already known from Exists, which needs no layout. Probe must still read it: an
  // entry taken over as it stood would lack the three pages.
  const TItemFileInfo& info = files.Probe(PathOf("Data/Image/t.dat"));
  EXPECT_TRUE(info.readable);
  EXPECT_EQ(LayoutRecordPages(info.layout), 3);

  ListOfPictures(3);
  // Both rows name the same file but count differently: as kindGraphic it is one page, as
  // kindPicture it has the three pages of its layout. The graphic row comes first so that the file
  // is seen without its layout before the text row needs it.
  PutItem(0, kindGraphic, "t.dat");
  PutItem(1, kindPicture, "t.dat");
  EXPECT_EQ(Cell(0, colFile), "t.dat");
  EXPECT_EQ(Cell(1, colFile), "t.dat");
  Grid().SetCurrentItem(2);
  EXPECT_EQ(Grid().Capacity().CountSchedulePages().pages, 1 + 3);  // the rows before the current one
}

TEST_F(ScheduleGridTest, NewStartsAnEmptyNamedList) {
  NewList();
  // Record 5 lies behind the single row of the list. A new list must clear such records too, or a
  // row inserted later could meet old data.
  Item(5).Kind = kindMovie;
  NewList();
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(+Item(5).Kind, 0);
  EXPECT_EQ(Workspace().State.OpenListPath, Playlist("Default.pla"));
  EXPECT_EQ(host.caption, "PanelName6 (Default.pla)");
  // The flag must be off again once the list is made; left on, the next New would replace an
  // unsaved list without asking.
  EXPECT_FALSE(Workspace().State.SkipSaveQuestion);
  // A new list counts as unsaved from the start, although nothing has been entered yet.
  EXPECT_FALSE(Workspace().State.ScheduleSaved);
  EXPECT_EQ(Workspace().Schedule.ListPageCount, 1);
  EXPECT_TRUE(host.Enabled(TListCommand::Add));
  EXPECT_FALSE(host.Enabled(TListCommand::Delete));
  EXPECT_TRUE(host.gridVisible);
  EXPECT_EQ(host.confirmations, 0);
}

TEST_F(ScheduleGridTest, NewAsksBeforeReplacingAnUnsavedList) {
  ListOfPictures(2);
  host.confirmAnswer = false;
  Grid().BNewClick();
  EXPECT_EQ(host.confirmations, 1);
  EXPECT_EQ(Rows(), 2);  // cancelled: the list stays
  host.confirmAnswer = true;
  Grid().BNewClick();
  EXPECT_EQ(Rows(), 1);
}

TEST_F(ScheduleGridTest, InsertingBelowTheCurrentRowMovesLaterRowsWithTheirRecords) {
  ListOfPictures(5);
  // The new row goes below row index 1 and becomes current at index 2. The old rows 2 to 4 move to
  // 3 to 5 with their records, so record i now holds p<i>.bmp, where it held p<i+1>.bmp before.
  Grid().SetCurrentItem(1);
  ASSERT_TRUE(Grid().InsertScheduleRow());
  EXPECT_EQ(Grid().CurrentItem(), 2);
  EXPECT_EQ(NumberColumn(), QStringList({"1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(FileColumn(), QStringList({"p1.bmp", "p2.bmp", " ", "p3.bmp", "p4.bmp", "p5.bmp"}));
  for (int i : {3, 4, 5}) EXPECT_EQ(ItemName(Item(i)), QString("p%1.bmp").arg(i));
  EXPECT_FALSE(Workspace().State.ScheduleSaved);
  EXPECT_TRUE(host.Enabled(TListCommand::Delete));

  // Index 5 is the last of six rows, so this insertion appends and has no later rows to move.
  Grid().SetCurrentItem(5);
  ASSERT_TRUE(Grid().InsertScheduleRow());
  EXPECT_EQ(Cell(6, colNumber), "7");
  EXPECT_EQ(Grid().CurrentItem(), 6);
}

TEST_F(ScheduleGridTest, InsertIsRefusedAtThePageLimitUntilARowIsDeleted) {
  // Three one-page pictures fill this limit exactly: reaching it is allowed, passing it is not.
  // The refused insertion also turns Add off, and the deletion, which brings the list down to two
  // pages, turns it on again.
  settings.LimitSchCnt = 3;
  ListOfPictures(3);
  EXPECT_FALSE(Grid().InsertScheduleRow());
  EXPECT_EQ(Rows(), 3);
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(services.boxes[0].message, "\r\nCan't add any Content more.\r\n");
  EXPECT_EQ(services.boxes[0].firstCaption, "Confirm");
  EXPECT_EQ(services.boxes[0].widthChars, 25);
  EXPECT_FALSE(host.Enabled(TListCommand::Add));
  Grid().BDeleteClick();
  EXPECT_TRUE(host.Enabled(TListCommand::Add));
  EXPECT_TRUE(Grid().InsertScheduleRow());
}

TEST_F(ScheduleGridTest, InsertIsRefusedAt1024Rows) {
  // The page limit is set far above 1024, so that the number of records is what stops the
  // insertion. Unlike at the page limit, Add stays enabled afterwards.
  settings.LimitSchCnt = 5000;
  NewList();
  for (int i = 1; i < 1024; ++i) ASSERT_TRUE(Grid().InsertScheduleRow()) << i;
  EXPECT_FALSE(Grid().InsertScheduleRow());
  EXPECT_EQ(Rows(), 1024);
  EXPECT_EQ(services.boxes.size(), 1u);
  EXPECT_TRUE(host.Enabled(TListCommand::Add));
}

TEST_F(ScheduleGridTest, PagesOfTextItemsFollowTheirLayoutRecord) {
  // split.dat has a layout of type 5 and counts one page despite its six; wide.dat, of type 0,
  // counts its three, the blank behind its name being ignored. short.dat ends after 32 bytes,
  // without a layout, and counts none, while a missing file counts one. The row without an item
  // adds neither a page nor an item.
  WriteFile("Data/Image/split.dat", TextDataFile(5, 6));
  WriteFile("Data/Image/wide.dat", TextDataFile(0, 3));
  WriteFile("Data/Image/short.dat", QByteArray(32, '\0'));
  ListOfPictures(5);
  PutItem(0, kindPicture, "split.dat");
  PutItem(1, kindPicture, "wide.dat ");
  PutItem(2, kindPicture, "short.dat");
  PutItem(3, kindPicture, "missing.dat");
  PutItem(4, kindEmpty, "");
  TCountResult count = Grid().Capacity().CountRows({});
  EXPECT_EQ(count.pages, 1 + 3 + 0 + 1);
  EXPECT_EQ(count.items, 4);
}

TEST_F(ScheduleGridTest, AMissingMovieEndsTheCount) {
  board.ModuleWidth = 20;
  board.ModuleHeight = 10;
  // A movie frame takes 64 bytes a module: 20 x 10 modules make 12,800 bytes, so 2,048,000 bytes
  // are 160 movie pages. In the list itself the movie counts one page. The missing two.frm stops
  // the count, so neither three.frm nor the picture after it is added.
  WriteFile("Data/Video/one.frm", QByteArray(2048000, '\0'));
  WriteFile("Data/Video/three.frm", QByteArray(12800, '\0'));
  ListOfPictures(4);
  PutItem(0, kindMovie, "one.frm");
  PutItem(1, kindMovie, "two.frm");
  PutItem(2, kindMovie, "three.frm");
  TCountResult count = Grid().Capacity().CountRows({});
  EXPECT_TRUE(count.stopped);
  EXPECT_EQ(count.pages, 1);
  EXPECT_EQ(count.moviePages, 160);
}

TEST_F(ScheduleGridTest, DeletingTheLastRowResetsItsRecord) {
  ListOfPictures(3);
  Grid().SetCurrentItem(2);
  Grid().BDeleteClick();
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(Grid().CurrentItem(), 1);
  EXPECT_FALSE(host.Enabled(TListCommand::Down));
  // The row is gone from the table, but its record still exists in the fixed table of records. It
  // must be left blank: effect bytes 0xFF, kind 0 and no name.
  TEffectBytes unused;
  unused.fill(0xFF);
  EXPECT_EQ(EffectBytes(Item(2)), unused);
  EXPECT_EQ(+Item(2).Kind, 0);
  EXPECT_EQ(ItemName(Item(2)), "");
}

TEST_F(ScheduleGridTest, DeletingInsideTheListMovesLaterRowsUp) {
  ListOfPictures(4);
  Grid().SetCurrentItem(1);
  Grid().BDeleteClick();
  EXPECT_EQ(FileColumn(), QStringList({"p1.bmp", "p3.bmp", "p4.bmp"}));
  EXPECT_EQ(NumberColumn(), QStringList({"1", "2", "3"}));
  EXPECT_EQ(ItemName(Item(1)), "p3.bmp");
  // The current index stays at 1 and now means the row that moved up, p3.bmp.
  EXPECT_EQ(Grid().CurrentItem(), 1);
  EXPECT_EQ(Workspace().Schedule.ListPageCount, 3);

  ListOfPictures(1);
  Grid().BDeleteClick();  // a single row stays
  EXPECT_EQ(Rows(), 1);
  EXPECT_FALSE(host.Enabled(TListCommand::Delete));
}

TEST_F(ScheduleGridTest, MovingExchangesTextsAndRecordsAndTheSelectionFollows) {
  ListOfPictures(3);
  // The trailing blanks make the trimming visible when this text changes places with the row
  // below.
  SetCell(0, colSpeed, "10  ");
  Grid().SetCurrentItem(1);
  Grid().BUpClick();
  EXPECT_EQ(Grid().CurrentItem(), 0);
  EXPECT_EQ(FileColumn(), QStringList({"p2.bmp", "p1.bmp", "p3.bmp"}));
  // The numbers belong to the positions and do not travel with the rows.
  EXPECT_EQ(NumberColumn(), QStringList({"1", "2", "3"}));
  EXPECT_EQ(Cell(1, colSpeed), "10");  // moved into the row that was current: trimmed
  EXPECT_EQ(ItemName(Item(0)), "p2.bmp");
  Grid().BUpClick();  // first row: nothing happens
  EXPECT_EQ(Grid().CurrentItem(), 0);
  Grid().SetCurrentItem(2);
  Grid().BDownClick();  // last row: nothing happens
  EXPECT_EQ(FileColumn(), QStringList({"p2.bmp", "p1.bmp", "p3.bmp"}));
  Grid().SetCurrentItem(1);
  Grid().BDownClick();
  EXPECT_EQ(Grid().CurrentItem(), 2);
  EXPECT_EQ(ItemName(Item(2)), "p1.bmp");
}

TEST_F(ScheduleGridTest, ClosingLeavesTheClosedDefaultInEveryRecord) {
  ListOfPictures(2);
  Workspace().State.SkipSaveQuestion = true;
  Grid().BCloseClick();
  EXPECT_EQ(Rows(), 1);
  EXPECT_FALSE(host.gridVisible);
  EXPECT_FALSE(host.Enabled(TListCommand::Save));
  EXPECT_TRUE(host.Enabled(TListCommand::Open));
  // Closing leaves the flag set, whereas a new list ends with it off.
  EXPECT_TRUE(Workspace().State.SkipSaveQuestion);
  // Samples of the whole table: the first record, the last one the list used, and the last of the
  // 1024.
  for (int i : {0, 1, 1023}) EXPECT_EQ(EffectBytes(Item(i)), kClosedListEffects);
  EXPECT_EQ(ItemName(Item(1)), "p2.bmp");  // only the effect bytes change
}

TEST_F(ScheduleGridTest, DuplicateCopiesTheRowAndItsRecordBelowIt) {
  ListOfPictures(5);
  Grid().SetCurrentItem(2);
  // The value is written to the record without showing the row again, so the cell still has the
  // old text. Finding 77 in the copy means the record itself was copied.
  Item(2).HoldTime = 77;
  Grid().BDupeClick();
  EXPECT_EQ(Rows(), 6);
  EXPECT_EQ(Grid().CurrentItem(), 3);
  EXPECT_EQ(FileColumn(), QStringList({"p1.bmp", "p2.bmp", "p3.bmp", "p3.bmp", "p4.bmp", "p5.bmp"}));
  EXPECT_EQ(NumberColumn(), QStringList({"1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(+Item(3).HoldTime, 77);
  EXPECT_EQ(ItemName(Item(5)), "p5.bmp");
  EXPECT_EQ(Workspace().Schedule.ListPageCount, 6);

  Grid().SetCurrentItem(5);
  Grid().BDupeClick();
  EXPECT_EQ(Cell(6, colNumber), "7");
  EXPECT_EQ(Cell(6, colFile), "p5.bmp");
}

TEST_F(ScheduleGridTest, DuplicateRespectsEveryLimit) {
  settings.SvrMsgMaxCnt = 10;
  ListOfPictures(11);
  for (int i = 0; i < 10; ++i) PutItem(i, qint8(kindMessageFirst), "Message-m.mtf");
  Grid().SetCurrentItem(0);
  Grid().BDupeClick();  // nine others plus this one: the copy would be the eleventh
  EXPECT_EQ(Rows(), 11);
  EXPECT_EQ(services.boxes.size(), 1u);
  Grid().SetCurrentItem(10);
  Grid().BDupeClick();  // a picture is copied
  EXPECT_EQ(Rows(), 12);

  // The list is already full at three one-page pictures. This case gives no message: the one box
  // counted below is still that of the message limit above, as the boxes are not cleared in
  // between.
  settings.LimitSchCnt = 3;
  workspace.reset();
  ListOfPictures(3);
  Grid().BDupeClick();
  EXPECT_EQ(Rows(), 3);
  EXPECT_FALSE(host.Enabled(TListCommand::Add));
  EXPECT_EQ(services.boxes.size(), 1u);  // silently
}

// The copy's own pages count, as they count when a text item is inserted: a list one page below
// its limit takes no copy of a ten-page text (it would end at 264 of 255 with the default
// limit), while a one-page copy that stays below the limit is taken.
TEST_F(ScheduleGridTest, DuplicateCountsTheCopysOwnPages) {
  // The list holds 14 pages. Copying the ten-page text would make 24, over 16, and is refused with
  // a box; copying a picture makes 15 and is taken.
  settings.LimitSchCnt = 16;
  WriteFile("Data/Image/ten.dat", TextDataFile(0, 10));
  struct TCase {
    int current;
    bool copied;
  } const cases[] = {{4, false}, {0, true}};  // the ten-page text; a one-page picture
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.current);
    workspace.reset();
    services.boxes.clear();
    ListOfPictures(5);
    PutItem(4, kindPicture, "ten.dat");  // 4 pictures and 10 text pages: 14 of 16
    Grid().SetCurrentItem(c.current);
    Grid().BDupeClick();
    EXPECT_EQ(Rows(), c.copied ? 6 : 5);
    ASSERT_EQ(services.boxes.size(), c.copied ? 0u : 1u);
    if (!c.copied) {
      EXPECT_EQ(services.boxes[0].message, "\r\nCan't add any Content more.\r\n");
    }
    if (c.copied) {
      EXPECT_EQ(Workspace().Schedule.ListPageCount, 15);
    }
  }
}

TEST_F(ScheduleGridTest, MemoryPanelShowsTheBoardsPages) {
  board.ModuleWidth = 80;
  board.ModuleHeight = 1;
  NewList();
  Grid().ShowMemoryUsage();
  QStringList lines = host.memoryText.split("\r\n");
  ASSERT_EQ(lines.size(), 7);
  // The height is printed before the width. The figures in the lines below are set right in a
  // field of 11 characters and grouped as the locale writes them.
  EXPECT_EQ(lines[0], "FormMainLabel1 1FormUserSetGrid12 X 80FormUserSetGrid13");
  EXPECT_EQ(lines[2], "FormMainLabel3         62");
  EXPECT_EQ(lines[3], "FormMainLabel4    419,430");
  EXPECT_EQ(lines[5], "FormMainLabel6          1");

  // This board has 7,680 modules, too many for even one page, so the panel shows 0 rather than a
  // fraction or a negative number.
  board.ModuleWidth = 240;
  board.ModuleHeight = 32;
  workspace.reset();
  NewList();
  EXPECT_TRUE(host.memoryText.split("\r\n")[2].endsWith(" 0"));
}

// The panel is shown again at every inserted row; whatever part of it changed in between shows.
TEST_F(ScheduleGridTest, MemoryPanelFollowsEachOfItsParts) {
  NewList();
  struct TCase {
    const char* part;
    std::function<void()> change;
    int line;
    QString text;
  } cases[] = {
      {"list pages", [&] { Workspace().Schedule.ListPageCount = 7; }, 5, "FormMainLabel6          7"},
      {"movie pages", [&] { Workspace().Schedule.MoviePageCount = 1234; }, 6, "FormMainLabel7      1,234"},
      {"label", [&] { services.texts["FormMainLabel5"] = "Memory"; }, 4, "Memory"},
      {"number format", [&] { Workspace().Settings.Locale = QLocale(QLocale::German, QLocale::Germany); }, 6,
       "FormMainLabel7      1.234"},
      {"board", [&] { Workspace().Board.ModuleWidth = 2, Workspace().Board.ModuleHeight = 1; }, 2, "FormMainLabel3      2.500"},
  };
  // The changes add up from case to case: the German format writes the 1234 movie pages set two
  // cases before as 1.234, and it still holds for the 2.500 of the board case. The order of the
  // cases therefore matters.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.part);
    // Shown once before the change, so that a text kept from this call would be caught if the
    // second call reused it. value() gives an empty string for a missing line, which fails the
    // comparison instead of ending the test run.
    Grid().ShowMemoryUsage();
    c.change();
    Grid().ShowMemoryUsage();
    EXPECT_EQ(host.memoryText.split("\r\n").value(c.line), c.text);
  }
}

// A text item's pages come from the .dat its cell names in the image folder of the moment.
TEST_F(ScheduleGridTest, TextItemPagesFollowTheCellAndTheImageFolder) {
  WriteFile("Data/Image/t.dat", TextDataFile(0, 3));
  WriteFile("Data/Image/u.dat", TextDataFile(0, 5));
  WriteFile("Other/t.dat", TextDataFile(0, 7));
  NewList();
  TScheduleCapacity& capacity = Grid().Capacity();
  struct TCase {
    const char* folder;
    const char* cell;
    int pages;
  } cases[] = {{"Data/Image", "t.dat", 3}, {"Other", "t.dat", 7},      {"Other", "none.dat", 1},
               {"Data/Image", "u.dat", 5}, {"Data/Image", "t.mid", 3}, {"Data/Image", "t.dat ", 3}};
  // The folder changes on the living workspace, without a reset, so pages remembered under the
  // file name alone would give 3 for Other/t.dat instead of 7. The cell's extension is replaced by
  // .dat, so t.mid reads t.dat, and a missing file counts one page.
  for (const TCase& c : cases) {
    SCOPED_TRACE((QString(c.folder) + "/" + c.cell).toStdString());
    Workspace().Settings.ImageFolder = PathOf(c.folder);
    EXPECT_EQ(capacity.TextItemPages(c.cell), c.pages);
  }
}

TEST_F(ScheduleGridTest, SchedulePagesLeaveOutTheCurrentRowAndCountOnce) {
  // Five frames for 6 x 2 modules at 64 bytes each, 3,840 bytes in all. The text file below
  // carries the cell's whole name, prefix included, because the count looks for it under that
  // name.
  WriteFile("Data/Video/clip.frm", QByteArray(6 * 2 * 64 * 5, '\0'));
  WriteFile("Data/Image/Info.02-clock.dat", TextDataFile(0, 4));
  ListOfPictures(5);
  PutItem(0, kindMovie, "clip.frm");
  PutItem(1, qint8(kindInfoFirst), "Info.01-date.dat");
  PutItem(2, qint8(kindInfoFirst + 1), "Info.02-clock.dat");
  PutItem(3, qint8(kindInfoFirst + 2), "Info.03-clock.isf");
  Grid().SetCurrentItem(4);
  TCountResult first = Grid().Capacity().CountSchedulePages();
  // By row: the movie 1, Info.01 none, Info.02 the four pages of its layout, Info.03 1. With row 2
  // current, its four pages drop out and the picture in row 4 comes in.
  EXPECT_EQ(first.pages, 1 + 0 + 4 + 1);
  EXPECT_EQ(first.moviePages, 5);
  TCountResult second = Grid().Capacity().CountSchedulePages();
  EXPECT_EQ(second.moviePages, 5);  // a second count does not add the movie again
  Grid().SetCurrentItem(2);
  EXPECT_EQ(Grid().Capacity().CountSchedulePages().pages, 1 + 0 + 1 + 1);
}

TEST_F(ScheduleGridTest, FilesAreProbedOncePerChange) {
  WriteFile("Data/Image/t.dat", TextDataFile(0, 3));
  ListOfPictures(3);
  for (int i = 0; i < 3; ++i) PutItem(i, kindPicture, "t.dat");
  Grid().SetCurrentItem(2);
  EXPECT_EQ(Grid().Capacity().CountSchedulePages().pages, 6);
  int probes = Workspace().Files.ProbeCount();
  EXPECT_EQ(Grid().Capacity().CountSchedulePages().pages, 6);
  EXPECT_EQ(Workspace().Files.ProbeCount(), probes);  // no change in between: nothing probed again
  // The file changes behind the workspace's back; the remembered pages stay in use until the list
  // itself changes. Inserting and deleting a row restores the same three texts, now of five pages
  // each: 15.
  WriteFile("Data/Image/t.dat", TextDataFile(0, 5));
  ASSERT_TRUE(Grid().InsertScheduleRow());  // a change sees the files anew
  Grid().BDeleteClick();
  EXPECT_EQ(Workspace().Schedule.ListPageCount, 15);
}

TEST_F(ScheduleGridTest, GeneralMessageCountAndSlot) {
  ListOfPictures(15);
  // Rows 0 to 12 take three message kinds in turn, and the last two stay pictures. The count takes
  // the kinds together and leaves out the current row: 13 - 1 = 12.
  for (int i = 0; i < 13; ++i) Item(i).Kind = qint8(kindMessageFirst + (i % 3));
  Grid().SetCurrentItem(0);
  EXPECT_EQ(Grid().Capacity().CountGeneralMessages(50), 12);
  EXPECT_EQ(Grid().Capacity().CountGeneralMessages(4), 0);
  // The first argument is a row number counted from 1, so 13 means index 12, the last message row.
  // With 4 as the second argument both functions give 0 for the same rows.
  EXPECT_EQ(Grid().Capacity().GeneralMessageSlot(13, 50), 2);  // twelve before it
  EXPECT_EQ(Grid().Capacity().GeneralMessageSlot(1, 50), 0);
  EXPECT_EQ(Grid().Capacity().GeneralMessageSlot(13, 4), 0);
}

TEST_F(ScheduleGridTest, KindNamesKeepTheirOwnCode) {
  // "Message07" also begins with the plain name "Message", whose kind is 50; the numbered name
  // must win and give 57. A name that fits no kind in the range gives -1, and so does
  // "Measure12t", which lacks the hyphen after the kind name.
  EXPECT_EQ(FindKindByName("Message07-x.mtf", names.KindNames, 50, 99, false), 57);
  EXPECT_EQ(FindKindByName("Message-x.mtf", names.KindNames, 50, 99, false), 50);
  EXPECT_EQ(FindKindByName("Measure12-t.isf", names.KindNames, 20, 49, true), 36);
  EXPECT_EQ(FindKindByName("Measure12t.isf", names.KindNames, 20, 49, true), -1);
  EXPECT_EQ(FindKindByName("photo.bmp", names.KindNames, 50, 99, false), -1);
}

}  // namespace
