// The advanced schedule editor's files: a schedule file into the grid, the open command and its
// save question, the grid back into records, save and save as.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "FormEffectFixture.h"
#include "schedule/EffectCodes.h"
#include "schedule/ScheduleFiles.h"

namespace {

// An animation file: the 16-byte header (frames, width, height, colour format), the frames, then
// the layout record with form kind and screen multiple.
QByteArray AnimationFile(quint8 formKind, quint8 wide) {
  QByteArray bytes(16, '\0');
  bytes[2] = 1;   // one frame
  bytes[4] = 16;  // 16 x 16 pixels
  bytes[6] = 16;
  bytes[8] = 2;
  bytes += QByteArray(16 * 16 / 4, '\0');
  QByteArray layout(256, '\0');
  layout[9] = char(formKind);
  layout[10] = char(wide);
  return bytes + layout;
}

class FormEffectFilesTest : public TFormEffectTest {
 protected:
  // The editor on a new list, then the reader on the file written from records.
  bool Read(const std::vector<TScheduleItem>& records) {
    WriteFile("Data/Playlist/read.pla", ScheduleFileBytes(records));
    return Editor().OpenScheduleFile(Playlist("read.pla"));
  }
  std::vector<TScheduleItem> Saved(const QString& name) { return ReadScheduleRecords(Playlist(name)).items; }
  // Rows of these items, each record as a kind choice leaves it, the other values a new row's.
  void CellRows(const QStringList& files) {
    TFormEffect& form = Editor();
    for (int i = 1; i < files.size(); ++i) form.InsertScheduleRow();
    for (int i = 0; i < files.size(); ++i) PutEditorItem(i + 1, files[i]);
  }
};

// ---------------------------------------------------------------------------------------------
// Reading.

TEST_F(FormEffectFilesTest, EveryColumnShowsItsValue) {
  WriteFile("Data/Image/g.bmp", "bmp");
  WriteFile("Data/Video/clip.wmv", "wmv");
  WriteFile("Data/Video/anim.frm", "frm");
  WriteFile("Data/Playlist/bg.bgp", ScheduleFileBytes({MakeItem(1, kindGraphic, "sky.bmp"), MakeItem(2, kindGraphic, "sea.bmp")}));
  Workspace().Settings.BackgroundListPath = Playlist("bg.bgp");
  struct TCase {
    const char* name;
    qint8 kind;
    const char* file;
    std::function<void(TScheduleItem&)> set;
    int col;
    QString text;
  } cases[] = {
      {"speed 0 of a player clip", kindMovie, "clip.wmv", [](TScheduleItem& r) { r.Speed = 0; }, effectcol::Speed, "None"},
      {"speed 0 of a board movie", kindMovie, "anim.frm", [](TScheduleItem& r) { r.Speed = 0; }, effectcol::Speed, "0"},
      {"speed 0 of a picture", kindGraphic, "g.bmp", [](TScheduleItem& r) { r.Speed = 0; }, effectcol::Speed, "0(Fastest)"},
      {"speed 255", kindGraphic, "g.bmp", [](TScheduleItem& r) { r.Speed = 255; }, effectcol::Speed, "255(Slowest)"},
      {"speed 256", kindGraphic, "g.bmp", [](TScheduleItem& r) { r.Speed = 256; }, effectcol::Speed, "XXXX"},
      {"speed -1", kindGraphic, "g.bmp", [](TScheduleItem& r) { r.Speed = -1; }, effectcol::Speed, "XXXX"},
      {"hold 7, no preset", kindGraphic, "g.bmp", [](TScheduleItem& r) { r.HoldTime = 7; }, effectcol::Hold, "7"},
      {"hold 120", kindGraphic, "g.bmp", [](TScheduleItem& r) { r.HoldTime = 120; }, effectcol::Hold, "120(2Min)"},
      {"hold 40000", kindGraphic, "g.bmp", [](TScheduleItem& r) { r.HoldTime = 40000; }, effectcol::Hold, "XXXX"},
      {"hold 0 of a movie", kindMovie, "anim.frm", [](TScheduleItem& r) { r.HoldTime = 0; }, effectcol::Hold, "None"},
      {"hold 0 of a picture", kindGraphic, "g.bmp", [](TScheduleItem& r) { r.HoldTime = 0; }, effectcol::Hold, "0"},
      {"background 22", kindGraphic, "g.bmp", [](TScheduleItem& r) { r.BackgroundNumber = 22; }, effectcol::Background, "XXXX"},
      {"background 0", kindGraphic, "g.bmp", [](TScheduleItem& r) { r.BackgroundNumber = 0; }, effectcol::Background, "None"},
      {"background 2", kindGraphic, "g.bmp", [](TScheduleItem& r) { r.BackgroundNumber = 2; }, effectcol::Background, "sea.bmp"},
      {"background 5 of a list of two", kindGraphic, "g.bmp", [](TScheduleItem& r) { r.BackgroundNumber = 5; },
       effectcol::Background, ""},
      {"effect 0xFF", kindGraphic, "g.bmp", [](TScheduleItem& r) { r.MainExitEffect = 0xFF; }, effectcol::MainExitEffect, "None"},
      {"effect 13", kindGraphic, "g.bmp", [](TScheduleItem& r) { r.SplitExitEffect = 13; }, effectcol::SplitExitEffect, "None"},
      {"direction 34", kindGraphic, "g.bmp", [](TScheduleItem& r) { r.MainExitDirection = 34; }, effectcol::MainExitDirection,
       "None"},
      {"direction 16", kindGraphic, "g.bmp", [](TScheduleItem& r) { r.SplitEntryDirection = 16; },
       effectcol::SplitEntryDirection, "Hori.Side"},
      {"show period", kindGraphic, "g.bmp", [](TScheduleItem& r) { r.Period = {127, 1, 1, 0, 0, 12, 31, 23, 59}; },
       effectcol::ShowPeriod, "01/01-00:00 ~ 12/31-23:59_127"},
      {"number as stored", kindGraphic, "g.bmp", [](TScheduleItem& r) { r.Number = 17; }, effectcol::Number, "17"},
      {"graphic in a folder", kindGraphic, "sub\\g.bmp", [](TScheduleItem&) {}, effectcol::File, ""},
      {"information text", qint8(21), "Info.02-x.dat  ", [](TScheduleItem&) {}, effectcol::File, "Info.02-x.dat"},
      {"console message", kindConsoleMessage, "c", [](TScheduleItem&) {}, effectcol::File, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    editor.reset();
    TScheduleItem record = MakeItem(1, c.kind, c.file);
    c.set(record);
    Read({record});
    EXPECT_EQ(EditorCell(c.col, 1), c.text);
  }
}

// The pages the list takes on opening, the movie pages, and whether every picture, middle text
// and movie found its file.
TEST_F(FormEffectFilesTest, OpeningCountsThePagesAndTellsMissingFiles) {
  WriteFile("Data/Image/g.bmp", "bmp");
  WriteFile("Data/Image/news.dat", TextDataFile(2, 3));
  WriteFile("Data/Image/split.dat", TextDataFile(5, 3));
  WriteFile("Data/Image/title.dat", TextDataFile(0, 2));
  WriteFile("Data/Image/title.mid", "mid");
  WriteFile("Data/Image/logo.rbc", "rbc");
  WriteFile("Data/Video/clip.avi", QByteArray(3 * 64 * 6 * 2, '\0'));
  struct TCase {
    const char* name;
    std::vector<TScheduleItem> records;
    int pages, moviePages;
    bool result;
    QString firstCell;
  } cases[] = {
      {"three graphics", {MakeItem(1, kindGraphic, "g.bmp"), MakeItem(2, kindGraphic, "g.bmp"), MakeItem(3, kindGraphic, "g.bmp")},
       3, 0, true, "g.bmp"},
      {"a missing graphic still takes its page", {MakeItem(1, kindGraphic, "none.bmp")}, 1, 0, true, ""},
      {"a text of three screens", {MakeItem(1, kindPicture, "news.dat")}, 3, 0, true, "news.dat"},
      {"a split text", {MakeItem(1, kindPicture, "split.dat")}, 1, 0, true, "split.dat"},
      {"a middle text by its .dat", {MakeItem(1, kindMiddleText, "title.mid")}, 2, 0, true, "title.mid"},
      {"a picture of another kind of file", {MakeItem(1, kindPicture, "logo.rbc")}, 0, 0, true, "logo.rbc"},
      {"a missing picture", {MakeItem(1, kindPicture, "gone.dat")}, 0, 0, false, ""},
      {"a movie", {MakeItem(1, kindMovie, "clip.avi")}, 0, 3, true, "clip.avi"},
      {"a missing movie", {MakeItem(1, kindMovie, "gone.avi")}, 0, 0, false, ""},
      {"information and measurement texts", {MakeItem(1, qint8(20), "Info.01-a"), MakeItem(2, qint8(30), "Measure06-b")},
       2, 0, true, "Info.01-a"},
      {"a general message", {MakeItem(1, qint8(50), "Message hello")}, 0, 0, true, "Message hello"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    editor.reset();
    EXPECT_EQ(Read(c.records), c.result);
    EXPECT_EQ(Editor().RowCount(), int(c.records.size()) + 1);
    EXPECT_EQ(Schedule().ListPageCount, c.pages);
    EXPECT_EQ(Schedule().MoviePageCount, c.moviePages);
    EXPECT_EQ(EditorCell(effectcol::File, 1), c.firstCell);
    EXPECT_TRUE(services.boxes.empty());
  }
}

// The view paints the opened rows without a look at their files: the values come from the
// records, the items as the open found their files, which only showing a row again looks at anew.
TEST_F(FormEffectFilesTest, PaintingLooksAtNoItemFile) {
  WriteFile("Data/Image/a.bmp", "bmp");
  WriteFile("Data/Image/b.bmp", "bmp");
  TScheduleItem second = MakeItem(2, kindGraphic, "b.bmp");
  second.MainExitEffect = effWipe;
  ASSERT_TRUE(Read({MakeItem(1, kindGraphic, "a.bmp"), second}));
  TFormEffect& form = ShownEditor();
  ASSERT_TRUE(QFile::remove(folder_ + "/Data/Image/b.bmp"));
  Workspace().Files.Invalidate();  // any look at a file from here on counts as a probe
  const int probes = Workspace().Files.ProbeCount();
  EXPECT_FALSE(form.grab().isNull());  // every cell of both rows painted
  EXPECT_EQ(Workspace().Files.ProbeCount(), probes);
  EXPECT_EQ(EditorCell(effectcol::File, 2), "b.bmp");
  EXPECT_EQ(EditorCell(effectcol::MainExitEffect, 2), names.EffectNames[effWipe]);
  form.ShowRow(2);
  EXPECT_EQ(EditorCell(effectcol::File, 2), "");
  EXPECT_EQ(EditorCell(effectcol::MainExitEffect, 2), names.EffectNames[effWipe]);
}

// Whole records only, and never beyond the grid: a file of 600 bytes gives two rows; a file
// shorter than one record leaves the new list's row and reads as found.
TEST_F(FormEffectFilesTest, OnlyWholeRecordsAreRead) {
  WriteFile("Data/Image/g.bmp", "bmp");
  QByteArray two = ScheduleFileBytes({MakeItem(1, kindGraphic, "g.bmp"), MakeItem(2, kindGraphic, "g.bmp")});
  WriteFile("Data/Playlist/600.pla", two + QByteArray(24, '\x7F'));
  EXPECT_TRUE(Editor().OpenScheduleFile(Playlist("600.pla")));
  EXPECT_EQ(Editor().RowCount(), 3);
  editor.reset();
  WriteFile("Data/Playlist/short.pla", QByteArray(100, '\x01'));
  EXPECT_TRUE(Editor().OpenScheduleFile(Playlist("short.pla")));
  EXPECT_EQ(RowTexts(1).mid(0, 4), QStringList({"1", " ", "Stop", "NoDir"}));
  EXPECT_FALSE(Editor().OpenScheduleFile(Playlist("missing.pla")));
  EXPECT_EQ(Editor().RowCount(), 2);
}

// Records the grid cannot take, at the page limit and past the 1024 records a list holds, are
// counted in one box; general messages past their limit keep their rows, and the box says how
// many there are. Nothing is being added, so no box says that nothing more can be. (This test once
// had the rows stop at the message that reached the limit, under the refusal text.)
TEST_F(FormEffectFilesTest, RecordsLeftOutAreCountedInAMessage) {
  WriteFile("Data/Image/g.bmp", "bmp");
  const TScheduleItem message = MakeItem(0, qint8(50), "Message hi"), graphic = MakeItem(0, kindGraphic, "g.bmp");
  struct TCase {
    const char* name;
    int messageLimit, pageLimit;
    std::vector<TScheduleItem> records;
    int rows;
    QString told;
  } cases[] = {
      {"messages at the limit", 2, 255, {message, graphic, message, graphic, graphic}, 5, ""},
      {"messages past the limit", 2, 255, {message, graphic, message, graphic, message}, 5,
       "The list holds 3 general messages;\r\na list may hold 2 of them."},
      {"page limit", 10, 3, {graphic, graphic, graphic, graphic, graphic}, 3, "2 of the 5 items of the list are not shown"},
      {"1025 records", 10, 5000, std::vector<TScheduleItem>(1025, graphic), 1024,
       "1 of the 1025 items of the list are not shown"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    editor.reset();
    workspace.reset();
    services.boxes.clear();
    settings.SvrMsgMaxCnt = c.messageLimit;
    settings.LimitSchCnt = c.pageLimit;
    EXPECT_TRUE(Read(c.records));
    EXPECT_EQ(Editor().RowCount() - 1, c.rows);
    // The opened list starts at its first row, and the buttons follow the rows and the limit.
    EXPECT_EQ(Editor().StringGrid->currentRow(), 0);
    EXPECT_FALSE(Editor().BUp->isEnabled());
    EXPECT_TRUE(Editor().BDown->isEnabled());
    EXPECT_TRUE(Editor().BDelete->isEnabled());
    EXPECT_EQ(Editor().BAdd->isEnabled(), c.pageLimit != 3);
    ASSERT_EQ(services.boxes.size(), c.told.isEmpty() ? 0u : 1u);
    if (c.told.isEmpty()) continue;
    const QString& box = services.boxes[0].message;
    EXPECT_TRUE(box.contains(c.told)) << box.toStdString();
    EXPECT_TRUE(box.startsWith("\r\nread.pla\r\n"));
    EXPECT_FALSE(box.contains(services.texts["Message34"]));
  }
}

// A list longer than the editor shows comes back whole from every save, its backup too: the rows,
// then the records not shown on the pages after them, then what lies past the 1024 records. The
// operator picks the first row's exit effect and saves with Ctrl+S, then with the Save button.
TEST_F(FormEffectFilesTest, SavesKeepTheRecordsTheEditorDoesNotShow) {
  WriteFile("Data/Image/g.bmp", "bmp");
  WriteFile("Data/Image/news.dat", TextDataFile(0, 1));
  std::vector<TScheduleItem> items{MakeItem(1, kindPicture, "news.dat")};
  for (int i = 1; i < 1100; ++i) items.push_back(MakeItem(i + 1, kindGraphic, "g.bmp"));
  const QByteArray original = ScheduleFileBytes(items);
  WriteMainList("long.pla", items);
  TFormEffect& form = ShownEditor();
  ASSERT_EQ(form.RowCount() - 1, 255);
  for (int save = 0; save < 2; ++save) {
    SCOPED_TRACE(save);
    ASSERT_TRUE(PickInCell(effectcol::MainExitEffect, 1, save == 0 ? "Shift" : "Wipe"));
    EXPECT_FALSE(form.ListSaved);
    if (save == 0) QTest::keyClick(form.StringGrid, Qt::Key_S, Qt::ControlModifier);
    else QTest::mouseClick(form.BSave2, Qt::LeftButton, {}, form.BSave2->rect().center());
    EXPECT_TRUE(form.ListSaved);
    const QByteArray written = ReadFile("Data/Playlist/long.pla");
    ASSERT_EQ(written.size(), original.size());
    const std::vector<TScheduleItem> back = Saved("long.pla");
    EXPECT_EQ(back[0].MainExitEffect, save == 0 ? effShift : effWipe);
    for (int i = 255; i < int(back.size()); ++i) {
      TScheduleItem expected = items[size_t(i)];
      expected.MemoryOffset = i;
      ASSERT_EQ(ScheduleItemToBytes(back[size_t(i)]), ScheduleItemToBytes(expected)) << i;
    }
    EXPECT_EQ(written.mid(1024 * kScheduleItemSize), original.mid(1024 * kScheduleItemSize));
  }
  EXPECT_EQ(ReadFile("Data/Playlist/long.~pla").size(), original.size());

  // A new list (Ctrl+N) saves its own row and nothing of the list before.
  QTest::keyClick(form.StringGrid, Qt::Key_N, Qt::ControlModifier);
  ASSERT_EQ(form.RowCount(), 2);
  PutEditorItem(1, "g.bmp");
  host.saveChoice = {true, Playlist("fresh.pla"), 1};
  QTest::keyClick(form.StringGrid, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Saved("fresh.pla").size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// The open command and the save question.

TEST_F(FormEffectFilesTest, TheSaveQuestionBeforeOpening) {
  WriteFile("Data/Image/a.bmp", "bmp");
  struct TCase {
    const char* name;
    const char* firstCell;
    bool changed;
    int answer;
    bool saveAccepted;
    bool asked, dialogShown;
  } cases[] = {
      {"unchanged", "a.bmp", false, mrNone, false, false, true},
      {"no item in the first row", " ", true, mrNone, false, false, true},
      {"Cancel", "a.bmp", true, mrCancel, false, true, false},
      {"No", "a.bmp", true, mrNo, false, true, true},
      {"Yes and saved", "a.bmp", true, mrYes, true, true, true},
      {"Yes and the save cancelled", "a.bmp", true, mrYes, false, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    editor.reset();
    NameMainList(Playlist("Default.pla"));
    services.boxes.clear();
    services.answers.clear();
    host.openDialogs.clear();
    host.saveDialogs.clear();
    host.openChoice.clear();
    TFormEffect& form = Editor();
    if (!IsBlankCell(c.firstCell)) PutEditorItem(1, c.firstCell);
    form.ListSaved = !c.changed;
    services.answers.enqueue(c.answer);
    host.saveChoice = {c.saveAccepted, Playlist("q.pla"), 1};
    form.BOpenClick();
    EXPECT_EQ(services.boxes.size(), c.asked ? 1u : 0u);
    EXPECT_EQ(host.openDialogs.size(), c.dialogShown ? 1u : 0u);
    EXPECT_EQ(host.saveDialogs.size(), c.answer == mrYes ? 1u : 0u);
    EXPECT_EQ(EditorCell(effectcol::File, 1), c.firstCell);  // the dialog was cancelled
  }
}

TEST_F(FormEffectFilesTest, OpenReadsTheChosenListAndMakesItTheMainList) {
  WriteFile("Data/Image/a.bmp", "bmp");
  QDir(settings.PlaylistFolder).removeRecursively();
  Workspace().Settings.ScheduleFilePath = folder_ + "/elsewhere/Main.pla";
  TFormEffect& form = Editor();
  host.openChoice = "";
  form.BOpenClick();
  ASSERT_EQ(host.openDialogs.size(), 1u);
  EXPECT_EQ(host.openDialogs[0].fileName, Playlist("Main.pla"));
  EXPECT_EQ(host.openDialogs[0].folder, settings.PlaylistFolder);
  EXPECT_EQ(host.openDialogs[0].title, "Open File");
  EXPECT_TRUE(QFileInfo(settings.PlaylistFolder).isDir());

  WriteFile("Data/Playlist/empty.pla", "");
  host.openChoice = Playlist("empty.pla");
  form.BOpenClick();
  EXPECT_EQ(Workspace().Settings.ScheduleFilePath, folder_ + "/elsewhere/Main.pla");
  // A FIFO chosen in the list's place is no list: refused as an empty one, without a wait.
  ASSERT_TRUE(MakeFifo(Playlist("pipe.pla")));
  {
    TFifoRescue rescue({Playlist("pipe.pla")}, std::chrono::seconds(3));
    host.openChoice = Playlist("pipe.pla");
    form.BOpenClick();
    EXPECT_FALSE(rescue.Rescued()) << "the open waited for a writer to the FIFO";
  }
  EXPECT_EQ(Workspace().Settings.ScheduleFilePath, folder_ + "/elsewhere/Main.pla");

  TScheduleItem movie = MakeItem(2, kindMovie, "gone.frm");
  WriteFile("Data/Playlist/back.bgp", ScheduleFileBytes({MakeItem(1, kindGraphic, "a.bmp"), movie}));
  host.openChoice = Playlist("back.bgp");
  form.BOpenClick();
  EXPECT_EQ(form.RowCount(), 3);
  EXPECT_EQ(EditorCell(effectcol::File, 2), "");
  EXPECT_FALSE(form.ListSaved);  // a missing movie: the list counts as changed
  EXPECT_EQ(Workspace().Settings.ScheduleFilePath, Playlist("back.bgp"));
  EXPECT_EQ(State().OpenListPath, Playlist("back.bgp"));
  EXPECT_EQ(form.PanelSchName->text(), "PanelName6 (back.bgp)");
  EXPECT_EQ(ItemName(Schedule().Items[1]), "gone.frm");  // the records behind the rows
  EXPECT_EQ(Schedule().ScheduleCount, 2);
}

// ---------------------------------------------------------------------------------------------
// Writing.

// A list of every kind the grid tells by its cells, with values the cells cannot show, opened,
// saved unchanged (the same bytes), edited, saved and opened again.
TEST_F(FormEffectFilesTest, AListOfEveryKindComesBackByteForByte) {
  editorSettings.DivisionEffect = true;
  WriteFile("Data/Image/a.bmp", "bmp");
  WriteFile("Data/Image/t.dat", TextDataFile(0, 3));
  QByteArray split = TextDataFile(4, 2);
  split[32 + 12] = 1;
  WriteFile("Data/Image/v.dat", split);
  WriteFile("Data/Image/mid.mid", "mid");
  WriteFile("Data/Image/mid.dat", TextDataFile(0, 2));
  WriteFile("Data/Image/clock.dat", TextDataFile(0, 1));
  WriteFile("Data/Video/m.frm", QByteArray(6 * 2 * 64 * 3, '\0'));
  WriteFile("Data/Video/anim.ani", AnimationFile(0, 2));
  WriteFile("Data/Playlist/bg.bgp", ScheduleFileBytes({MakeItem(1, kindGraphic, "sky.bmp")}));
  Workspace().Settings.BackgroundListPath = Playlist("bg.bgp");

  auto item = [](int number, qint8 kind, const char* name, qint32 pages, qint32 offset) {
    TScheduleItem r = MakePlacedItem(number, kind, name, pages, offset);
    r.MainEntryEffect = effWipe;
    r.MainEntryDirection = dirLeftUp;
    r.MainExitEffect = effCurtain;
    r.MainExitDirection = dirHoriSide;
    r.SplitEntryEffect = 0xFF;
    r.SplitEntryDirection = 0xFF;
    r.SplitExitEffect = effBlind;
    r.SplitExitDirection = dirRight;
    r.Period = {0, 1, 2, 8, 30, 12, 31, 23, 59};
    return r;
  };
  std::vector<TScheduleItem> list;
  list.push_back(item(1, kindGraphic, "a.bmp", 1, 0));
  list[0].SplitSize = 2;
  list[0].BackgroundNumber = 1;
  list[0].Speed = list[0].MainExtra = 255;
  list[0].HoldTime = 120;
  // Fields without a column.
  list[0].SecondKind = 2;
  SetNameField(list[0].SecondFileName, "second part");
  list[0].SetFixedEntry(effShift, dirUp);
  list[0].SetFixedExit(effRotate, dirClockwise);
  list[0].SplitSpeed = 40;
  list[0].SplitHoldTime = 4;
  list[0].SplitExtra = 9;
  list[0].RepeatCount = 3;  // the background effect: every record is written with 1
  list[0].Reserved1 = 7;
  list[0].Reserved2 = 5;
  list.push_back(item(2, kindPicture, "t.dat", 3, 1));
  list.push_back(item(3, kindPicture, "v.dat", 2, 4));
  list[2].FormKind = 4;
  list[2].SplitSize = 1;
  list.push_back(item(4, kindMiddleText, "mid.mid", 1, 0));
  list.push_back(item(5, kindMovie, "m.frm", 1, 0));
  list[4].Speed = list[4].MainExtra = 0;
  list[4].HoldTime = 0;
  list.push_back(item(6, kindMovie, "anim.ani", 2, 1));
  list.push_back(item(7, qint8(20), "Info.01-clock.dat", 1, 5));
  list.push_back(item(8, qint8(36), "Measure12-t.isf", 1, 6));
  list.push_back(item(9, qint8(55), "Message05", 1, 0));
  // Values no cell shows: kept.
  list[8].Speed = list[8].MainExtra = 300;
  list[8].HoldTime = 7;
  list[8].BackgroundNumber = 9;
  list[8].MainExitEffect = 0x20;
  list[8].Period = {200, 150, 1, 2, 3, 4, 5, 6, 7};
  const QByteArray fixture = ScheduleFileBytes(list);
  WriteMainList("every.pla", list);
  list[0].RepeatCount = 1;
  const QByteArray written = ScheduleFileBytes(list);

  TFormEffect& form = ShownEditor();
  ASSERT_EQ(form.RowCount(), 10);
  EXPECT_TRUE(form.ListSaved);
  EXPECT_EQ(EditorCell(effectcol::File, 9), "Message05");
  QTest::mouseClick(form.BSave2, Qt::LeftButton);
  EXPECT_TRUE(services.boxes.empty());
  EXPECT_EQ(form.Tag, 1);
  QByteArray saved = ReadFile("Data/Playlist/every.pla");
  ASSERT_EQ(saved.size(), written.size());
  for (int i = 0; i < saved.size(); ++i)
    ASSERT_EQ(quint8(saved[i]), quint8(written[i])) << "record " << i / 288 << " byte " << i % 288;
  EXPECT_EQ(ReadFile("Data/Playlist/every.~pla"), fixture);
  EXPECT_EQ(Schedule().ListPageCount, 7);
  EXPECT_EQ(Schedule().MoviePageCount, 3);
  EXPECT_EQ(Schedule().ScheduleCount, 9);

  ASSERT_TRUE(EnterText(effectcol::MainExitEffect, 1, "Blind"));
  ASSERT_TRUE(EnterText(effectcol::SplitExitDirection, 3, "Left"));
  ASSERT_TRUE(EnterText(effectcol::ShowPeriod, 2, "01/02-03:04 ~ 05/06-07:08_127"));
  // Each edit is in its record at once.
  EXPECT_EQ(+Schedule().Items[0].MainExitEffect, effBlind);
  EXPECT_EQ(+Schedule().Items[2].SplitExitDirection, dirLeft);
  EXPECT_EQ(+Schedule().Items[1].Period.WeekdayMask, 127);
  EXPECT_EQ(EditorCell(effectcol::MainExitEffect, 1), "Blind");
  form.ListSaved = false;
  QTest::mouseClick(form.BSave2, Qt::LeftButton);
  std::vector<TScheduleItem> edited = list;
  edited[0].MainExitEffect = effBlind;
  edited[2].SplitExitDirection = dirLeft;
  edited[1].Period = {127, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(ReadFile("Data/Playlist/every.pla"), ScheduleFileBytes(edited));
  EXPECT_TRUE(form.ListSaved);

  editor.reset();
  TFormEffect& again = Editor();
  EXPECT_EQ(again.Cells(effectcol::MainExitEffect, 1), "Blind");
  EXPECT_EQ(again.Cells(effectcol::ShowPeriod, 2), "01/02-03:04 ~ 05/06-07:08_127");
  EXPECT_EQ(again.Cells(effectcol::SplitExitDirection, 3), "Left");
}

// What the writer makes of cells: kinds, pages and places, effects, speeds, hold times,
// backgrounds and show periods.
TEST_F(FormEffectFilesTest, CellsBecomeRecordValues) {
  WriteFile("Data/Image/three.dat", TextDataFile(0, 3));
  WriteFile("Data/Image/two.dat", TextDataFile(0, 2));
  WriteFile("Data/Image/abc.dat", TextDataFile(0, 4));
  std::vector<TScheduleItem> backgrounds;
  for (int i = 0; i < 6; ++i) backgrounds.push_back(MakeItem(i + 1, kindGraphic, i == 2 || i == 5 ? "sky.bmp" : "x.bmp"));
  WriteFile("Data/Playlist/bg.bgp", ScheduleFileBytes(backgrounds));
  Workspace().Settings.BackgroundListPath = Playlist("bg.bgp");
  CellRows({"three.dat", "title.mid", "two.dat", "Message05", "Info.01-abc.dat", "pic.BMP", "clip.AVI", "notes.txt"});
  TFormEffect& form = Editor();
  Schedule().Items[5].SplitSize = 3;  // a picture keeps its split size
  struct TCellCase {
    int row, col;
    const char* text;
  } cells[] = {
      {1, effectcol::MainExitEffect, "none"},          {1, effectcol::MainExitDirection, "Nowhere"},
      {1, effectcol::Speed, "0(Fastest)"},             {2, effectcol::Speed, "255(Slowest)"},
      {3, effectcol::Speed, "NONE"},                   {4, effectcol::Speed, "37"},
      {1, effectcol::Hold, "120(2Min)"},               {2, effectcol::Hold, "None"},
      {3, effectcol::Hold, "5"},                       {1, effectcol::Background, "sky.bmp"},
      {2, effectcol::Background, "None"},              {3, effectcol::Background, "moon.bmp"},
      {1, effectcol::ShowPeriod, "01/02-03:04 ~ 05/06-07:08_127"}, {2, effectcol::ShowPeriod, "01/02-03:04 ~ 05/06-07:xx_127"},
  };
  // Each text enters its row's record as an in-cell choice does.
  for (const TCellCase& c : cells) ASSERT_TRUE(EnterText(c.col, c.row, c.text));
  host.saveChoice = {true, Playlist("cells.pla"), 1};
  form.BSaveClick();
  std::vector<TScheduleItem> out = Saved("cells.pla");
  ASSERT_EQ(out.size(), 8u);

  struct TKindCase {
    int row;
    int kind, pages, offset;
  } kinds[] = {
      {1, kindPicture, 3, 0}, {2, kindMiddleText, 1, 0}, {3, kindPicture, 2, 3}, {4, 55, 1, 0},
      {5, 20, 4, 5},          {6, kindGraphic, 1, 9},    {7, kindMovie, 1, 0},   {8, kindEmpty, 1, 0},
  };
  for (const TKindCase& k : kinds) {
    SCOPED_TRACE(k.row);
    const TScheduleItem& r = out[size_t(k.row) - 1];
    EXPECT_EQ(+r.Kind, k.kind);
    EXPECT_EQ(+r.PageCount, k.pages);
    EXPECT_EQ(+r.MemoryOffset, k.offset);
    EXPECT_EQ(+r.Valid, 1);
    EXPECT_EQ(+r.RepeatCount, 1);
    EXPECT_EQ(+r.MainExtra, +r.Speed);
  }
  EXPECT_EQ(Schedule().ListPageCount, 10);
  EXPECT_EQ(+out[5].SplitSize, 3);
  // The kinds told by the file cell go back into the records; a general message's does not.
  EXPECT_EQ(+Schedule().Items[0].Kind, kindPicture);
  EXPECT_EQ(+Schedule().Items[4].Kind, 20);
  EXPECT_EQ(+Schedule().Items[3].Kind, 55);  // as the row's record held it
  EXPECT_EQ(ItemName(out[4]), "Info.01-abc.dat");

  EXPECT_EQ(+out[0].MainExitEffect, 0xFF);
  EXPECT_EQ(+out[0].MainExitDirection, 0xFF);
  EXPECT_EQ(+out[0].MainEntryEffect, effStop);
  EXPECT_EQ(+out[0].MainEntryDirection, dirNoDir);
  EXPECT_EQ(+out[0].SplitEntryEffect, 0xFF);
  EXPECT_EQ(+out[0].Speed, 0);
  EXPECT_EQ(+out[1].Speed, 255);
  EXPECT_EQ(+out[2].Speed, 0);
  EXPECT_EQ(+out[3].Speed, 37);
  EXPECT_EQ(+out[4].Speed, 30);
  EXPECT_EQ(+out[0].HoldTime, 120);
  EXPECT_EQ(+out[1].HoldTime, 0);
  EXPECT_EQ(+out[2].HoldTime, 5);
  EXPECT_EQ(+out[4].HoldTime, 2);
  EXPECT_EQ(+out[0].BackgroundNumber, 6);  // records 2 and 5 are named sky.bmp: the last, counted from 1
  EXPECT_EQ(+out[1].BackgroundNumber, 0);
  EXPECT_EQ(+out[2].BackgroundNumber, 0);
  const TShowPeriod expected{127, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(std::memcmp(&out[0].Period, &expected, sizeof expected), 0);
  const TShowPeriod none{};
  EXPECT_EQ(std::memcmp(&out[1].Period, &none, sizeof none), 0);
  EXPECT_EQ(std::memcmp(&out[2].Period, &none, sizeof none), 0);
}

// A text that is no number never reaches the record: refused where it is entered, with a message
// naming its row, the record and the file as they were; a save then writes the record's value.
TEST_F(FormEffectFilesTest, ANumberCellThatIsNoNumberWritesNothing) {
  WriteFile("Data/Image/a.bmp", "bmp");
  const QByteArray old = ScheduleFileBytes({MakeItem(1, kindGraphic, "a.bmp"), MakeItem(2, kindGraphic, "a.bmp")});
  WriteFile("Data/Playlist/keep.pla", old);
  NameMainList(Playlist("keep.pla"));
  for (int col : {effectcol::Speed, effectcol::Hold, effectcol::Number}) {
    SCOPED_TRACE(col);
    editor.reset();
    services.boxes.clear();
    WriteFile("Data/Playlist/keep.pla", old);
    QFile::remove(Playlist("keep.~pla"));
    TFormEffect& form = Editor();
    const QByteArray record = ScheduleItemToBytes(Schedule().Items[1]);
    const QString shown = EditorCell(col, 2);
    EXPECT_FALSE(form.EnterCellText(col, 2, "fast"));
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_TRUE(services.boxes[0].message.contains("Row 2: \"fast\""));
    EXPECT_EQ(ScheduleItemToBytes(Schedule().Items[1]), record);
    EXPECT_EQ(EditorCell(col, 2), shown);
    EXPECT_TRUE(form.ListSaved);
    EXPECT_EQ(ReadFile("Data/Playlist/keep.pla"), old);
    EXPECT_FALSE(QFileInfo::exists(Playlist("keep.~pla")));
    EXPECT_EQ(form.Tag, 0);
    form.ListSaved = false;
    form.BSaveClick();
    const std::vector<TScheduleItem> saved = Saved("keep.pla");
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(+saved[1].Speed, 0);
    EXPECT_EQ(+saved[1].HoldTime, 0);
    EXPECT_EQ(+saved[1].Number, 2);
  }
}

TEST_F(FormEffectFilesTest, AnItemLargerThanTheBoardIsNamedAndWrittenAllTheSame) {
  WriteFile("Data/Image/wide.dat", TextDataFile(0, 1, 1, 13, 1));
  board.ModuleWidth = 12;
  CellRows({"wide.dat"});
  host.saveChoice = {true, Playlist("wide.pla"), 1};
  Editor().BSaveClick();
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(services.boxes[0].message, "\r\nwide.dat\r\n\r\nMessage105\r\n");
  EXPECT_EQ(services.boxes[0].colour, clRed);
  EXPECT_EQ(Saved("wide.pla").size(), 1u);
}

// An item file whose layout record cannot be read (a folder of its name where the file was, or
// the text page of an information item gone): the list is written all the same, a red line names
// the file and why, the box says the list is not ready to send, the list's line is [FAIL] in red
// and nothing says [OK]. (The save once logged [OK].)
TEST_F(FormEffectFilesTest, AnItemFileThatCannotBeReadIsNamedAndTheSaveIsNoSuccess) {
  WriteFile("Data/Image/a.bmp", "bmp");
  const struct {
    const char* name;
    const char* cell;
    const char* file;
  } cases[] = {
      {"a text page", "gone.dat", "gone.dat"},
      {"an animation", "gone.ani", "gone.ani"},
      {"the text page under an information item", "Info.02-gone.dat", "gone.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    editor.reset();
    services.boxes.clear();
    services.log.clear();
    CellRows({"a.bmp", c.cell});
    const QString item = folder_ + (QString(c.cell) == "gone.ani" ? "/Data/Video/" : "/Data/Image/") + c.file;
    QFile::remove(item);
    if (QString(c.cell) == c.file) QDir().mkpath(item);
    host.saveChoice = {true, Playlist("unread.pla"), 1};
    Editor().BSaveClick();
    EXPECT_EQ(Saved("unread.pla").size(), 2u);
    EXPECT_TRUE(services.LoggedIn(QString(c.file) + " Message31", clRed));
    EXPECT_TRUE(services.LoggedIn("unread.pla [FAIL]", clRed));
    EXPECT_FALSE(services.Logged("[OK]"));
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].message,
              "\r\nunread.pla\r\n\r\nThe list was written, but it is not ready to send:\r\nthese item files cannot be "
              "read.\r\n" + QString(c.file) + "\r\n");
    EXPECT_EQ(services.boxes[0].colour, clRed);
    EXPECT_FALSE(Editor().ListSaved);
    EXPECT_TRUE(Editor().isEnabled());
  }
}

TEST_F(FormEffectFilesTest, TheMovieCountAfterASaveStopsAtAMissingMovie) {
  WriteFile("Data/Video/one.frm", QByteArray(6 * 2 * 64 * 2, '\0'));
  WriteFile("Data/Video/three.frm", QByteArray(6 * 2 * 64 * 5, '\0'));
  CellRows({"one.frm", "two.frm", "three.frm"});
  // The second movie goes once its row shows it; the writer itself is asked (the save command
  // refuses a row that shows no item before it writes).
  QFile::remove(folder_ + "/Data/Video/two.frm");
  ASSERT_TRUE(Editor().SaveScheduleFile(Playlist("movies.pla")));
  EXPECT_EQ(Saved("movies.pla").size(), 3u);
  EXPECT_EQ(Schedule().MoviePageCount, 2);
}

// ---------------------------------------------------------------------------------------------
// Save and save as.

// Ctrl+S, the visible Save button and the close question's Yes (after Apply) on a list whose row
// shows no item (its picture is gone): the list is not saved, each box names the row and the
// file, and the window stays with its rows.
TEST_F(FormEffectFilesTest, ASaveStoppedByARowWithoutAnItemSaysWhichRow) {
  WriteFile("Data/Image/a.bmp", "bmp");
  WriteMainList("rows.pla", {MakeItem(1, kindGraphic, "a.bmp"), MakeItem(2, kindGraphic, "a.bmp"),
                             MakeItem(3, kindGraphic, "gone.bmp")});
  const QByteArray before = ReadFile("Data/Playlist/rows.pla");
  TFormEffect& form = ShownEditor();
  ASSERT_EQ(form.Cells(effectcol::File, 3), "");
  form.ListSaved = false;
  ClickCell(effectcol::MainExitEffect, 1);
  QTest::keyClick(form.StringGrid, Qt::Key_S, Qt::ControlModifier);
  QTest::mouseClick(form.BSave2, Qt::LeftButton, {}, form.BSave2->rect().center());
  services.answers.enqueue(mrYes);  // Will you save? Yes
  QTest::mouseClick(form.BApply, Qt::LeftButton, {}, form.BApply->rect().center());
  EXPECT_EQ(ReadFile("Data/Playlist/rows.pla"), before);
  EXPECT_FALSE(QFileInfo::exists(Playlist("rows.~pla")));
  EXPECT_FALSE(form.ListSaved);
  ASSERT_EQ(services.boxes.size(), 4u);  // Ctrl+S, Save, then the question and why the save stopped
  EXPECT_EQ(services.boxes[2].buttonCount, 3);
  for (size_t i : {0, 1, 3})
    EXPECT_TRUE(services.boxes[i].message.contains(
        "Row 3 shows no item, so the list was not saved\r\n(gone.bmp cannot be found)."))
        << services.boxes[i].message.toStdString();
  EXPECT_TRUE(form.isEnabled());
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.RowCount(), 4);
}

TEST_F(FormEffectFilesTest, SaveAsPutsTheListIntoThePlaylistFolder) {
  board.ModuleWidth = 6;
  board.ModuleHeight = 2;
  board.ProgramType = 2;
  WriteFile("Data/Image/a.bmp", "bmp");
  struct TCase {
    const char* name;
    QString chosen;
    int filter;
    QString written, background;
  } cases[] = {
      {"filter 1", folder_ + "/x/new", 1, "new.pla", ""},
      {"filter 3 and a .bgp name", folder_ + "/x/list.bgp", 3, "list.pla", ""},
      {"filter 2 in another folder", folder_ + "/x/x.pla", 2, "x.bgp", folder_ + "/x/x.bgp"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    editor.reset();
    NameMainList(Playlist("Default.pla"));
    Workspace().Settings.BackgroundListPath.clear();
    host.saveDialogs.clear();
    CellRows({"a.bmp"});
    host.saveChoice = {true, c.chosen, c.filter};
    Editor().BSaveClick();  // a new list: Save asks for a name
    ASSERT_EQ(host.saveDialogs.size(), 1u);
    EXPECT_EQ(host.saveDialogs[0].fileName, "2x6-02B-");
    EXPECT_EQ(host.saveDialogs[0].title, "Save As");
    EXPECT_EQ(Saved(c.written).size(), 1u);
    EXPECT_EQ(Workspace().Settings.ScheduleFilePath, Playlist(c.written));
    EXPECT_EQ(State().OpenListPath, Playlist(c.written));
    EXPECT_EQ(Workspace().Settings.BackgroundListPath, c.background);
    EXPECT_EQ(Editor().PanelSchName->text(), "PanelName6 (" + c.written + ")");
    EXPECT_EQ(Editor().Tag, 1);
    EXPECT_TRUE(Editor().isEnabled());
  }
}

// Save writes back under the list's name in the playlist folder, a background-type list too, never
// into the background list of another name; the list saved is the background list from then on.
// (This test once had a background-type list written under the background list's name.)
TEST_F(FormEffectFilesTest, SaveWritesBackUnderTheListsName) {
  WriteFile("Data/Image/a.bmp", "bmp");
  WriteFile("other/Main.pla", ScheduleFileBytes({MakeItem(1, kindGraphic, "a.bmp")}));
  NameMainList(PathOf("other/Main.pla"));
  TFormEffect& form = Editor();
  form.BSaveClick();
  EXPECT_TRUE(host.saveDialogs.empty());
  EXPECT_EQ(Saved("Main.pla").size(), 1u);
  EXPECT_EQ(Workspace().Settings.ScheduleFilePath, Playlist("Main.pla"));

  WriteFile("Data/Playlist/pics.vt3", ScheduleFileBytes({MakeItem(1, kindGraphic, "a.bmp")}));
  WriteFile("other/pics.vt3", ScheduleFileBytes({MakeItem(7, kindGraphic, "a.bmp")}));
  const QByteArray background = ScheduleFileBytes({MakeItem(9, kindGraphic, "a.bmp")});
  WriteFile("other/back.bgp", background);
  struct TCase {
    const char* name;
    QString backgroundList, backgroundAfter;
  } cases[] = {
      {"another background list", PathOf("other/back.bgp"), Playlist("pics.vt3")},
      {"the background list of this name", PathOf("other/pics.vt3"), Playlist("pics.vt3")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    host.openChoice = Playlist("pics.vt3");
    form.BOpenClick();
    Workspace().Settings.BackgroundListPath = c.backgroundList;
    ASSERT_TRUE(EnterText(effectcol::MainExitEffect, 1, "Shift"));
    form.ListSaved = false;
    form.BSaveClick();
    ASSERT_EQ(Saved("pics.vt3").size(), 1u);
    EXPECT_EQ(Saved("pics.vt3")[0].MainExitEffect, effShift);
    EXPECT_FALSE(QFile::exists(Playlist("back.bgp")));
    EXPECT_EQ(ReadFile("other/back.bgp"), background);
    EXPECT_EQ(Workspace().Settings.BackgroundListPath, c.backgroundAfter);
    EXPECT_EQ(Workspace().Settings.ScheduleFilePath, Playlist("pics.vt3"));
    EXPECT_TRUE(form.ListSaved);
  }
}

// The operator's way through the editor: Ctrl+O on its grid opens back.bgp, Enter on the first
// row's exit effect and a click in its list choose Shift, the Save button saves. back.bgp holds the
// change and is the background list now; the one the settings named before is as it was.
TEST_F(FormEffectFilesTest, ABackgroundTypeListOpenedWithTheKeysIsSavedToItself) {
  WriteFile("Data/Image/news.dat", TextDataFile(0, 1));
  WriteMainList("Main.pla", {MakeItem(1, kindPicture, "news.dat")});
  WriteFile("Data/Playlist/back.bgp",
            ScheduleFileBytes({MakeItem(1, kindPicture, "news.dat"), MakeItem(2, kindPicture, "news.dat")}));
  const QByteArray blockImg = ScheduleFileBytes({MakeItem(5, kindPicture, "news.dat")});
  WriteFile("Data/Playlist/BlockImg.bgp", blockImg);
  Workspace().Settings.BackgroundListPath = Playlist("BlockImg.bgp");
  TFormEffect& form = ShownEditor();
  host.openChoice = Playlist("back.bgp");
  ClickCell(effectcol::MainExitEffect, 1);
  QTest::keyClick(form.StringGrid, Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(form.RowCount(), 3);
  ASSERT_TRUE(PickInCell(effectcol::MainExitEffect, 1, "Shift"));
  ASSERT_EQ(form.Cells(effectcol::MainExitEffect, 1), "Shift");
  EXPECT_FALSE(form.ListSaved);
  QTest::mouseClick(form.BSave2, Qt::LeftButton, {}, form.BSave2->rect().center());
  const std::vector<TScheduleItem> back = Saved("back.bgp");
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].MainExitEffect, effShift);
  EXPECT_EQ(ReadFile("Data/Playlist/BlockImg.bgp"), blockImg);
  EXPECT_FALSE(QFileInfo::exists(Playlist("BlockImg.~bgp")));
  EXPECT_EQ(Workspace().Settings.BackgroundListPath, Playlist("back.bgp"));
  EXPECT_EQ(Workspace().Settings.ScheduleFilePath, Playlist("back.bgp"));
  EXPECT_TRUE(form.ListSaved);
  EXPECT_TRUE(services.boxes.empty());
}

TEST_F(FormEffectFilesTest, SavesThatCannotGoAheadChangeNothing) {
  WriteFile("Data/Image/a.bmp", "bmp");
  struct TCase {
    const char* name;
    QString chosen;
    bool emptyRow, readOnly;
    int boxes;
    int filter = 1;
  } cases[] = {
      {"a row without an item", "x.pla", true, false, 1},
      {"a name of 101 bytes", QString(97, 'n') + ".pla", false, false, 1},
      {"a background list's name of 101 bytes", QString(97, 'n') + ".bgp", false, false, 1, 2},
      {"a playlist folder that takes no file", "x.pla", false, true, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    editor.reset();
    services.boxes.clear();
    host.saveDialogs.clear();
    Workspace().Settings.BackgroundListPath = Playlist("bg.bgp");
    CellRows({"a.bmp", c.emptyRow ? " " : "a.bmp"});
    host.saveChoice = {true, Playlist(c.chosen), c.filter};
    if (c.readOnly && !MakeFolderReadOnly(settings.PlaylistFolder)) GTEST_SKIP() << "the folder cannot be made read-only here";
    Editor().BSaveAsClick();
    if (c.readOnly) RestoreFolder(settings.PlaylistFolder);
    EXPECT_EQ(host.saveDialogs.size(), c.emptyRow ? 0u : 1u);
    EXPECT_EQ(services.boxes.size(), size_t(c.boxes));
    EXPECT_FALSE(QFileInfo::exists(Playlist(c.chosen)));
    EXPECT_EQ(Editor().PanelSchName->text(), "PanelName6 (Default.pla)");
    EXPECT_EQ(Editor().Tag, 0);
    EXPECT_FALSE(Editor().ListSaved);
    EXPECT_TRUE(Editor().isEnabled());
    EXPECT_EQ(Workspace().Settings.BackgroundListPath, Playlist("bg.bgp"));
  }
}

// Two page items, 3 and 2 pages: the second starts where the first ends, the list holds five.
TEST_F(FormEffectFilesTest, PageItemsFollowOneAnotherInMemory) {
  WriteFile("Data/Image/three.dat", TextDataFile(0, 3));
  WriteFile("Data/Image/two.dat", TextDataFile(0, 2));
  CellRows({"three.dat", "two.dat"});
  host.saveChoice = {true, Playlist("pages.pla"), 1};
  Editor().BSaveClick();
  std::vector<TScheduleItem> out = Saved("pages.pla");
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(+out[0].MemoryOffset, 0);
  EXPECT_EQ(+out[1].MemoryOffset, 3);
  EXPECT_EQ(Schedule().ListPageCount, 5);
}

// Saving over the background list itself: the background cells are looked up in the list as it
// was, before the old file made way for the new one.
TEST_F(FormEffectFilesTest, ASaveOverTheBackgroundListLooksUpTheOldOne) {
  WriteFile("Data/Image/sky.bmp", "bmp");
  WriteFile("Data/Image/x.bmp", "bmp");
  WriteMainList("bg.bgp", {MakeItem(1, kindGraphic, "x.bmp"), MakeItem(2, kindGraphic, "sky.bmp")});
  Workspace().Settings.BackgroundListPath = Playlist("bg.bgp");
  TFormEffect& form = Editor();
  ASSERT_EQ(form.RowCount(), 3);
  ASSERT_TRUE(EnterText(effectcol::Background, 1, "sky.bmp"));
  EXPECT_EQ(+Schedule().Items[0].BackgroundNumber, 2);
  form.ListSaved = false;
  form.BSaveClick();
  std::vector<TScheduleItem> out = Saved("bg.bgp");
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(+out[0].BackgroundNumber, 2);
}

// Without the show-period column the records keep the periods they were read with.
TEST_F(FormEffectFilesTest, WithoutTheShowPeriodColumnTheRecordsKeepTheirPeriods) {
  WriteFile("Data/Image/a.bmp", "bmp");
  TScheduleItem item = MakeItem(1, kindGraphic, "a.bmp");
  item.Period = TShowPeriod{96, 5, 1, 9, 30, 5, 31, 18, 0};
  WriteMainList("kept.pla", {item});
  editorSettings.FlagViewSchTime = false;
  TFormEffect& form = Editor();
  form.ListSaved = false;
  form.BSaveClick();
  std::vector<TScheduleItem> out = Saved("kept.pla");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(std::memcmp(&out[0].Period, &item.Period, sizeof item.Period), 0);
}

}  // namespace

// A list written under the English names, opened and saved by the Korean editor: the rows show
// the kinds' Korean names and the records keep their kinds (read back by the layout).
TEST_F(FormEffectFilesTest, RowsWrittenInEnglishKeepTheirKindsInKorean) {
  WriteFile("Data/Image/a.dat", TextDataFile(0, 1));
  const TScheduleNames english = LoadedScheduleNames(folder_, "english");
  LoadLanguage("korea");
  WriteMainList("english.pla", TaggedItems(english));
  TFormEffect& form = LanguageEditor();
  ASSERT_EQ(form.RowCount(), 5);
  for (int row = 1; row <= 4; ++row) EXPECT_EQ(form.Cells(effectcol::File, row), TaggedCells(names).at(row - 1)) << row;
  ASSERT_TRUE(form.SaveScheduleFile(Playlist("korean.pla")));
  const std::vector<TRawRecord> saved = RawRecords(Playlist("korean.pla"));
  ASSERT_EQ(saved.size(), 4u);
  for (int row = 0; row < 4; ++row) EXPECT_EQ(saved[size_t(row)].SignedByte(13), kTaggedKinds[row]) << row;
}
