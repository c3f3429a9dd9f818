// The advanced schedule editor's cell editing: kinds chosen in the file column and the rows their
// files become, the picture check, the effect, direction, speed, hold and background lists Enter
// opens, picks applied from the list, the show-period dialog and the grid's keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QPushButton>
#include <QComboBox>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTableWidget>

#include "FormEffectFixture.h"
#include "schedule/CellValues.h"
#include "schedule/EffectCodes.h"
#include "schedule/ScheduleFiles.h"
#include "schedule/ui/FormScheduleTime.h"
#include "schedule/ui/ItemPictureCheck.h"
#include "support/TestServices.h"
#include "support/WindowMouse.h"

namespace {

// A board picture file: the 16-byte header (one frame, width, height, colour format), then data.
QByteArray ImgFile(int width, int height, int depth) {
  QByteArray bytes(16 + 64, '\0');
  bytes[0] = char(0x01);
  bytes[1] = char(0xFD);
  bytes[2] = 1;
  bytes[4] = char(width & 0xFF);
  bytes[5] = char(width >> 8);
  bytes[6] = char(height & 0xFF);
  bytes[7] = char(height >> 8);
  bytes[8] = char(depth);
  return bytes;
}

QByteArray BmpFile(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

class FormEffectCellsTest : public TFormEffectTest {
 protected:
  void SetUp() override {
    TFormEffectTest::SetUp();
    for (const char* key : {"Message06", "Message31", "Message39", "Message69", "Message87", "Message89", "Message109",
                            "SchedulePictureFormat"})
      services.texts[key] = key;
  }

  // The files the open dialog answers with, relative to the program folder.
  void Choose(const QStringList& relative) {
    QStringList paths;
    for (const QString& r : relative) paths << PathOf(r);
    host.openChoices = [paths](const TOpenDialogArgs&) { return paths; };
  }
  // A kind picked with the mouse in the file column's list of row.
  void PickKind(int row, const QString& kindName) {
    TFormEffect& form = Editor();
    form.StringGrid->setCurrentCell(row - 1, effectcol::File);
    TCellList list;
    list.Add(kindName);
    form.OpenCellCombo(list, TKeySet::Plain, 100);
    form.CellCombo->Choose(0);
    form.OnEditorCommand(TCellComboEditor::SelEndOk);
  }
  // Enter on cell (col, row) with no editor open before it: the entries of the editor it opened,
  // or nothing when it opened none.
  std::optional<QStringList> Enter(int col, int row) {
    TFormEffect& form = Editor();
    delete form.CellCombo;
    form.CellCombo = nullptr;
    form.StringGrid->setCurrentCell(row - 1, col);
    int key = Qt::Key_Return;
    form.StringGridKeyDown(key, Qt::NoModifier);
    if (!form.CellCombo) return std::nullopt;
    return form.CellCombo->Entries().texts;
  }
  QStringList Row(int row, int last = effectcol::ShowPeriod) {
    QStringList texts;
    for (int c = effectcol::File; c <= last; ++c) texts << EditorCell(c, row);
    return texts;
  }
  int Boxes(const QString& key) {
    int n = 0;
    for (const TMessageBoxArgs& box : services.boxes) n += box.message.contains(services.UiText(key)) ? 1 : 0;
    return n;
  }
};

const QString kPeriod = kEmptyShowPeriodText;

// ---------------------------------------------------------------------------------------------
// Kinds and their rows.

// Each kind on fixture files: the cells of the row its file becomes, its record's kind and the
// page counts the choice leaves. Board 6 x 2 modules (96 x 32 pixels), two colours.
TEST_F(FormEffectCellsTest, EveryKindFillsItsRow) {
  WriteFile("Data/Image/t.dat", TextDataFile(0, 3));
  WriteFile("Data/Image/split.dat", TextDataFile(4, 3));
  WriteFile("Data/Image/tall.dat", TextDataFile(0, 1, 2));
  WriteFile("Data/Image/tallsplit.dat", TextDataFile(1, 1, 2));
  WriteFile("Data/Image/p.BMP", "not decoded: a kind-0 picture is taken unchecked");
  WriteFile("Data/Image/wide.img", ImgFile(192, 32, 2));
  WriteFile("Data/Image/tall.img", ImgFile(96, 64, 2));
  WriteFile("Data/Image/narrow.img", ImgFile(48, 128, 2));
  WriteFile("Data/Image/photo.bmp", BmpFile(96, 96));
  WriteFile("Data/Image/LOGO.JPG", "a spare kind's picture is not checked");
  WriteFile("Data/Video/clip.avi", QByteArray(100, '\0'));
  WriteFile("Data/Video/show.FRM", QByteArray(10000, '\0'));
  QFile::setPermissions(PathOf("Data/Video/show.FRM"), QFileDevice::ReadOwner);  // only read, never written
  WriteFile("Data/Image/bg.dat", TextDataFile(4, 3));
  const QString S = "Stop", D = "NoDir", N = "None";
  struct TCase {
    const char* what;
    const char* kind;
    QStringList files;
    std::vector<int> answers;  // message box answers
    QStringList row;           // columns 1 to 13
    int recordKind;
    int pages, moviePages;
  } cases[] = {
      {"text H 3 F 0", "Image", {"Data/Image/t.dat"}, {},
       {"t.dat", "Shift", "Left", "Shift", "Left", N, N, N, N, "30", "0", N, kPeriod}, kindPicture, 3, 0},
      {"text H 3 F 4", "Image", {"Data/Image/split.dat"}, {},
       {"split.dat", S, D, S, D, "Shift", "Left", "Shift", "Left", "30", "0", N, kPeriod}, kindPicture, 1, 0},
      {"text V 2 F 0", "Image", {"Data/Image/tall.dat"}, {},
       {"tall.dat", S, D, "Shift", "Up&Down", N, N, N, N, "30", "0", N, kPeriod}, kindPicture, 1, 0},
      {"text V 2 F 1", "Image", {"Data/Image/tallsplit.dat"}, {},
       {"tallsplit.dat", S, D, "Shift", "Up&Down", S, D, S, D, "30", "0", N, kPeriod}, kindPicture, 1, 0},
      {"picture under the picture kind", "Image", {"Data/Image/p.BMP"}, {},
       {"p.bmp", S, D, S, D, N, N, N, N, "30", "2", N, kPeriod}, kindGraphic, 1, 0},
      {"clip under the picture kind", "Image", {"Data/Video/clip.avi"}, {},
       {"clip.avi", N, N, N, N, N, N, N, N, N, N, N, kPeriod}, kindMovie, 1, 0},
      {"graphic 2 x Wb by Hb stops", "Graphic Image", {"Data/Image/wide.img"}, {},
       {"wide.img", S, D, S, D, N, N, N, N, "30", "2", N, kPeriod}, kindGraphic, 1, 0},
      {"graphic Wb by 2 x Hb shifts up", "Graphic Image", {"Data/Image/tall.img"}, {},
       {"tall.img", S, D, "Shift", "Up", N, N, N, N, "30", "2", N, kPeriod}, kindGraphic, 1, 0},
      {"graphic Wb / 2 by 4 x Hb, at most three boards", "Graphic Image", {"Data/Image/narrow.img"}, {},
       {"narrow.img", S, D, "Shift", "Up", N, N, N, N, "30", "2", N, kPeriod}, kindGraphic, 1, 0},
      {"decoded graphic picture", "Graphic Image", {"Data/Image/photo.bmp"}, {},
       {"photo.bmp", S, D, "Shift", "Up", N, N, N, N, "30", "2", N, kPeriod}, kindGraphic, 1, 0},
      {"spare picture", "Spare01", {"Data/Image/LOGO.JPG"}, {},
       {"Spare01-LOGO.jpg", S, D, S, D, N, N, N, N, "30", "2", N, kPeriod}, kindSpareFirst, 1, 0},
      {"frames under the movie kind", "Video", {"Data/Video/show.FRM"}, {},
       {"show.frm", N, N, N, N, N, N, N, N, "0", N, N, kPeriod}, kindMovie, 1, 13},
      {"clock text", "Info.01", {}, {}, {"Info.01-", S, D, S, D, N, N, N, N, "30", "2", N, kPeriod}, 20, 1, 0},
      {"information text without background", "Info.03", {}, {mrCancel},
       {"Info.03-", S, D, S, D, N, N, N, N, "30", "2", N, kPeriod}, 22, 1, 0},
      {"information text on a text page", "Info.02", {"Data/Image/bg.dat"}, {mrYes},
       {"Info.02-bg.dat", S, D, "Shift", "Left", S, D, S, D, "30", "2", N, kPeriod}, 21, 1, 0},
      {"information text on a picture", "Info.02", {"Data/Image/LOGO.JPG"}, {mrNo},
       {"Info.02-LOGO.jpg", S, D, S, D, N, N, N, N, "30", "2", N, kPeriod}, 21, 1, 0},
      {"general message", "Message01", {}, {}, {"Message01", S, D, N, N, N, N, N, N, "30", "2", N, kPeriod}, 51, 1, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    editor.reset();
    services.boxes.clear();
    for (int a : c.answers) services.answers.enqueue(a);
    Choose(c.files);
    TFormEffect& form = Editor();
    Schedule().Items[0].SecondFileName[0] = 'x';  // an earlier item's second name
    PickKind(1, c.kind);
    EXPECT_EQ(form.RowCount(), 2);
    EXPECT_EQ(Row(1), c.row);
    EXPECT_EQ(Schedule().Items[0].Kind, c.recordKind);
    // A spare row's record names its file alone, as the list stores it; its row shows the kind.
    const QString recordName = IsSpareKind(c.recordKind) ? c.row[0].mid(c.row[0].indexOf('-') + 1) : c.row[0];
    EXPECT_EQ(ItemName(Schedule().Items[0]), recordName);
    EXPECT_EQ(Schedule().ListPageCount, c.pages);
    EXPECT_EQ(Schedule().MoviePageCount, c.moviePages);
    EXPECT_FALSE(form.ListSaved);
    if (c.recordKind == 20) EXPECT_EQ(Schedule().Items[0].SecondFileName[0], '\0');
    EXPECT_EQ(services.boxes.size(), c.answers.size());
  }
}

// Several files: the edited row and one inserted row each, in the dialog's order, the last one
// current; an information text's text page adds no row of its own.
TEST_F(FormEffectCellsTest, SeveralFilesBecomeRowsBelowTheEditedOne) {
  for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) WriteFile(QString("Data/Image/") + name, "x");
  Choose({"Data/Image/a.bmp", "Data/Image/b.bmp", "Data/Image/c.bmp"});
  TFormEffect& form = Editor();
  PickKind(1, "Spare05");
  ASSERT_EQ(form.RowCount(), 4);
  EXPECT_EQ(EditorCell(effectcol::File, 1), "Spare05-a.bmp");
  EXPECT_EQ(EditorCell(effectcol::File, 2), "Spare05-b.bmp");
  EXPECT_EQ(EditorCell(effectcol::File, 3), "Spare05-c.bmp");
  EXPECT_EQ(EditorCell(effectcol::Number, 3), "3");
  EXPECT_EQ(form.Row(), 3);
  // Every row gets its own name and kind.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Schedule().Items[size_t(i)].Kind, kindSpareFirst + 4);
  EXPECT_EQ(ItemName(Schedule().Items[1]), "b.bmp");
}

// Spare texts chosen in the editor as the operator chooses them (Enter on the item cell, a click on
// the kind, the file in the dialog), a picture, Insert, then a text page; Ctrl+S saves under a new
// name and Ctrl+O opens the list again. The records hold the spare kinds and the files chosen, and
// the rows come back as they were added.
TEST_F(FormEffectCellsTest, SpareRowsComeBackAsTheyWereAdded) {
  WriteFile("Data/Image/pic1.bmp", "x");
  WriteFile("Data/Image/text1.dat", TextDataFile(0, 1));
  editorSettings.Edit.FileTypeCount = 7;  // the spare kinds in the kind list
  TFormEffect& form = ShownEditor();
  Choose({"Data/Image/pic1.bmp"});
  ASSERT_TRUE(PickInCell(effectcol::File, 1, "Spare01"));
  QTest::keyClick(form.StringGrid, Qt::Key_Insert);
  Choose({"Data/Image/text1.dat"});
  ASSERT_TRUE(PickInCell(effectcol::File, 2, "Spare02"));
  ASSERT_EQ(form.RowCount(), 3);
  const QStringList added[] = {Row(1), Row(2)};
  ASSERT_EQ(added[0].first(), "Spare01-pic1.bmp");
  ASSERT_EQ(added[1].first(), "Spare02-text1.dat");
  services.boxes.clear();
  host.saveChoice = {true, Playlist("sp.pla"), 1};
  QTest::keyClick(form.StringGrid, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(host.saveDialogs.size(), 1u);
  EXPECT_TRUE(services.boxes.empty());
  const std::vector<TScheduleItem> back = ReadScheduleRecords(Playlist("sp.pla")).items;
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(+back[0].Kind, kindSpareFirst);
  EXPECT_EQ(ItemName(back[0]), "pic1.bmp");
  EXPECT_EQ(+back[1].Kind, kindSpareFirst + 1);
  EXPECT_EQ(ItemName(back[1]), "text1.dat");
  EXPECT_EQ(+back[1].MemoryOffset, 1);

  host.openChoice = Playlist("sp.pla");
  host.openChoices = nullptr;
  QTest::keyClick(form.StringGrid, Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(form.RowCount(), 3);
  EXPECT_EQ(Row(1), added[0]);
  EXPECT_EQ(Row(2), added[1]);
  EXPECT_TRUE(form.ListSaved);
}

// The rows of a choice as single insertions leave them, wherever the edited row stands and
// whichever file ends the choice: every cell, the numbers, the records, the current row and the
// commands.
TEST_F(FormEffectCellsTest, ChosenFilesRowsWhereverTheChoiceEnds) {
  for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) WriteFile(QString("Data/Image/") + name, "x");
  WriteFile("Data/outside.bmp", "x");
  {
    SCOPED_TRACE("at the end of the list, a file outside the image folder ends it");
    Choose({"Data/Image/a.bmp", "Data/Image/b.bmp", "Data/outside.bmp", "Data/Image/c.bmp"});
    TFormEffect& form = Editor();
    const QByteArray third = ScheduleItemToBytes(Schedule().Items[2]);
    PickKind(1, "Spare05");
    ASSERT_EQ(form.RowCount(), 3);
    EXPECT_EQ(Row(1).mid(1), Row(2).mid(1));  // the same cells as the edited row
    EXPECT_EQ(EditorCell(effectcol::File, 2), "Spare05-b.bmp");
    EXPECT_EQ(EditorCell(effectcol::Number, 2), "2");
    EXPECT_EQ(ItemName(Schedule().Items[1]), "b.bmp");
    EXPECT_EQ(Schedule().Items[1].Kind, kindSpareFirst + 4);
    EXPECT_EQ(ScheduleItemToBytes(Schedule().Items[2]), third);  // no record for the refused file
    EXPECT_EQ(Boxes("Message39"), 1);
    EXPECT_EQ(form.Row(), 2);
    EXPECT_TRUE(form.BUp->isEnabled());
    EXPECT_FALSE(form.BDown->isEnabled());
    EXPECT_TRUE(form.BDelete->isEnabled());
    EXPECT_FALSE(form.ListSaved);
  }
  {
    SCOPED_TRACE("inside the list, the rows below move down");
    editor.reset();
    workspace.reset();
    Choose({"Data/Image/a.bmp", "Data/Image/b.bmp", "Data/Image/c.bmp"});
    TFormEffect& form = Editor();
    for (const char* name : {"x2.bmp", "x3.bmp"}) {
      ASSERT_TRUE(form.InsertScheduleRow());
      PutEditorItem(form.Row(), name);
    }
    PickKind(1, "Spare05");
    ASSERT_EQ(form.RowCount(), 6);
    const QStringList files = {"Spare05-a.bmp", "Spare05-b.bmp", "Spare05-c.bmp", "x2.bmp", "x3.bmp"};
    const QStringList records = {"a.bmp", "b.bmp", "c.bmp", "x2.bmp", "x3.bmp"};
    for (int row = 1; row <= 5; ++row) {
      EXPECT_EQ(EditorCell(effectcol::File, row), files[row - 1]);
      EXPECT_EQ(EditorCell(effectcol::Number, row), QString::number(row));
      EXPECT_EQ(ItemName(Schedule().Items[size_t(row) - 1]), records[row - 1]);
    }
    EXPECT_EQ(Row(3).mid(1), Row(1).mid(1));
    EXPECT_EQ(form.Row(), 3);
    EXPECT_TRUE(form.BDown->isEnabled());
  }
  {
    SCOPED_TRACE("the rows end at the list's last item");
    editor.reset();
    workspace.reset();
    settings.LimitSchCnt = 100000;  // the items end first
    Choose({"Data/Image/a.bmp", "Data/Image/b.bmp", "Data/Image/c.bmp"});
    TFormEffect& form = Editor();
    form.StringGrid->setRowCount(kMaxScheduleItems - 1);
    form.SetRow(kMaxScheduleItems - 1);
    PickKind(kMaxScheduleItems - 1, "Spare05");
    ASSERT_EQ(form.RowCount() - 1, kMaxScheduleItems);
    EXPECT_EQ(EditorCell(effectcol::File, kMaxScheduleItems - 1), "Spare05-a.bmp");
    EXPECT_EQ(EditorCell(effectcol::File, kMaxScheduleItems), "Spare05-b.bmp");
    EXPECT_EQ(EditorCell(effectcol::Number, kMaxScheduleItems), QString::number(kMaxScheduleItems));
    EXPECT_EQ(form.Row(), kMaxScheduleItems);
    settings.LimitSchCnt = 255;
  }
}

// Files the editor refuses: a notice and no row, record or count changed; a refusal never leaves
// a half-filled row.
TEST_F(FormEffectCellsTest, RefusedFilesChangeNothing) {
  WriteFile("Data/outside.bmp", "x");
  WriteFile("Data/Image/inimage.frm", QByteArray(800, '\0'));
  WriteFile("Data/Video/notes.txt", "x");
  WriteFile("Data/Image/full.img", ImgFile(96, 32, 24));
  WriteFile("Data/Image/short.img", QByteArray(8, '\x01'));
  WriteFile("Data/Image/empty.img", ImgFile(0, 32, 2));
  WriteFile("Data/bg.dat", TextDataFile(0, 1));
  WriteFile("Data/m.frm", QByteArray(800, '\0'));
  WriteFile("Data/Image/t.dat", TextDataFile(0, 3));
  ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(PathOf("Data/Image/p.png")));
  ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(PathOf("Data/Image/png.txt"), "PNG"));
  struct TCase {
    const char* what;
    const char* kind;
    QStringList files;
    std::vector<int> answers;
    int limit;
    const char* box;  // the text key of the notice
  } cases[] = {
      {"picture outside the image folder", "Image", {"Data/outside.bmp"}, {}, 255, "Message39"},
      {"movie outside the video folder", "Video", {"Data/Image/inimage.frm"}, {}, 255, "Message39"},
      {"movie kind with no movie", "Video", {"Data/Video/notes.txt"}, {}, 255, "Message31"},
      {"movie gone since it was chosen", "Video", {"Data/Video/gone.frm"}, {}, 255, "Message06"},
      {"graphic picture of the wrong colour format", "Graphic Image", {"Data/Image/full.img"}, {}, 255, "Message87"},
      {"graphic picture shorter than its header", "Graphic Image", {"Data/Image/short.img"}, {}, 255, "Message06"},
      {"graphic picture of no size", "Graphic Image", {"Data/Image/empty.img"}, {}, 255, "Message06"},
      {"text page outside the image folder", "Info.02", {"Data/bg.dat"}, {mrYes}, 255, "Message39"},
      {"frames through All files outside the folder", "Info.02", {"Data/m.frm"}, {mrYes}, 255, "Message39"},
      {"one file past the page limit", "Image", {"Data/Image/t.dat"}, {}, 2, "Message34"},
      {"a PNG under the picture kind", "Image", {"Data/Image/p.png"}, {}, 255, "SchedulePictureFormat"},
      {"a PNG by another name under a spare kind", "Spare02", {"Data/Image/png.txt"}, {}, 255, "SchedulePictureFormat"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    editor.reset();
    workspace.reset();
    settings.LimitSchCnt = c.limit;
    services.boxes.clear();
    for (int a : c.answers) services.answers.enqueue(a);
    Choose(c.files);
    TFormEffect& form = Editor();
    const QStringList before = Row(1);
    const TScheduleItem record = Schedule().Items[0];
    PickKind(1, c.kind);
    EXPECT_EQ(form.RowCount(), 2);
    EXPECT_EQ(Row(1), before);
    EXPECT_EQ(ScheduleItemToBytes(Schedule().Items[0]), ScheduleItemToBytes(record));
    EXPECT_EQ(Boxes(c.box), 1);
  }
  settings.LimitSchCnt = 255;
}

// The limits of a choice: rows stop at the page limit whatever the number of files, a cancelled
// dialog changes no kind byte, and the general-message limit counts this editor's rows.
TEST_F(FormEffectCellsTest, ChoicesStayWithinTheLimits) {
  WriteFile("Data/Image/a.dat", TextDataFile(0, 2));
  WriteFile("Data/Image/b.dat", TextDataFile(0, 2));
  {
    SCOPED_TRACE("two text pages of 2 pages under a limit of 3");
    settings.LimitSchCnt = 3;
    Choose({"Data/Image/a.dat", "Data/Image/b.dat"});
    PickKind(1, "Image");
    EXPECT_EQ(Editor().RowCount(), 2);
    EXPECT_EQ(EditorCell(effectcol::File, 1), "a.dat");
    EXPECT_EQ(Boxes("Message34"), 1);
    settings.LimitSchCnt = 255;
  }
  {
    SCOPED_TRACE("a cancelled measurement choice");
    editor.reset();
    workspace.reset();
    host.openChoices = {};
    host.openChoice.clear();
    Editor();
    Schedule().Items[0].Kind = kindGraphic;
    PickKind(1, "Measure06");
    EXPECT_EQ(Schedule().Items[0].Kind, kindGraphic);
  }
  struct TCase {
    int messages;  // general-message rows besides the edited one
    bool passes;
  } cases[] = {{9, true}, {10, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.messages);
    editor.reset();
    workspace.reset();
    host.openDialogs.clear();
    services.boxes.clear();
    WriteFile("Data/news.txt", "news");
    Choose({"Data/news.txt"});
    editorSettings.Edit.ShowFormServerCtl = true;  // the mode in which general messages are counted
    TFormEffect& form = Editor();
    // Row 1 is edited; the general messages stand in the rows below it.
    for (int i = 0; i < c.messages; ++i) {
      form.InsertScheduleRow();
      PutEditorItem(form.Row(), qint8(kindMessageFirst), "Message");
    }
    PickKind(1, "Message02");
    EXPECT_EQ(host.openDialogs.size(), c.passes ? 1u : 0u);
    EXPECT_EQ(EditorCell(effectcol::File, 1), c.passes ? "Message02-news.txt" : " ");
    EXPECT_EQ(Boxes("Message34"), c.passes ? 0 : 1);
    if (c.passes) EXPECT_FALSE(host.openDialogs[0].multiSelect);
    editorSettings.Edit.ShowFormServerCtl = false;
  }
}

// The movie dialog offers clips only to the model that plays them (its name matched in its case).
TEST_F(FormEffectCellsTest, MovieDialogOffersClipsToTheClipModel) {
  struct TCase {
    const char* model;
    int entries;  // filter entries
  } cases[] = {{"KELM-K200", 3}, {"kelm-k200", 2}, {"KELM-G", 2}, {"", 2}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.model);
    editor.reset();
    host.openDialogs.clear();
    host.openChoices = {};
    editorSettings.Edit.VerInfo1 = c.model;
    PickKind(1, "Video");
    ASSERT_EQ(host.openDialogs.size(), 1u);
    const TOpenDialogArgs& dialog = host.openDialogs[0];
    EXPECT_EQ(dialog.filter.count('|') + 1, 2 * c.entries);
    EXPECT_TRUE(dialog.multiSelect);
    EXPECT_EQ(dialog.folder, Workspace().Settings.VideoFolder);
  }
}

// A kind without a name in the language file names no item: a picture whose name the empty
// text "begins" is no general message.
TEST_F(FormEffectCellsTest, AnEmptyKindNameMatchesNoItem) {
  WriteFile("Data/Image/a.img", ImgFile(96, 32, 2));
  names.KindNames[60] = "";
  Editor();
  PutEditorItem(1, "a.img");
  EXPECT_TRUE(Enter(effectcol::MainExitEffect, 1));
  EXPECT_TRUE(Enter(effectcol::MainExitDirection, 1));
}

// Names are cut at 100 bytes between characters, a Hangul syllable taking two.
TEST_F(FormEffectCellsTest, LongKoreanNamesAreCutBetweenCharacters) {
  const QString name = QString("a") + QString(60, QChar(0xD55C)) + ".dat";  // 한 x 60
  WriteFile("Data/Image/" + name, TextDataFile(0, 1));
  Choose({"Data/Image/" + name});
  PickKind(1, "Spare01");
  // The record names the file after the kind, cut at 100 bytes: 1 + 49 x 2, the next syllable
  // would make 101. (The cut name names no file, so the row shows no item.)
  const TScheduleItem& item = Schedule().Items[0];
  EXPECT_EQ(+item.Kind, kindSpareFirst);
  EXPECT_EQ(NameFieldText(item.FileName), "a" + QString(49, QChar(0xD55C)));
  EXPECT_EQ(item.FileName[99], '\0');
  EXPECT_EQ(EditorCell(effectcol::File, 1), "");
}

// ---------------------------------------------------------------------------------------------
// The picture check.

TEST_F(FormEffectCellsTest, PictureCheck) {
  WriteFile("Data/Image/p8.img", ImgFile(40, 20, 8));
  WriteFile("Data/Image/p2.img", ImgFile(40, 20, 2));
  WriteFile("Data/Image/short.img", QByteArray(10, '\x01'));
  WriteFile("Data/Image/photo.bmp", BmpFile(30, 10));
  WriteFile("Data/Image/broken.jpg", "no jpeg");
  QFile::setPermissions(PathOf("Data/Image/p8.img"), QFileDevice::ReadOwner);  // read-only: still checked
  struct TCase {
    const char* file;
    int programType;
    bool passed;
    int width, height;
    const char* box;
  } cases[] = {
      {"p8.img", 24, true, 40, 20, nullptr},  {"p8.img", 2, false, 0, 0, "Message87"},
      {"p2.img", 3, false, 0, 0, "Message87"}, {"p2.img", 2, true, 40, 20, nullptr},
      {"short.img", 24, false, 0, 0, "Message06"}, {"missing.img", 24, false, 0, 0, "Message06"},
      {"photo.bmp", 2, true, 30, 10, nullptr}, {"broken.jpg", 24, false, 0, 0, "Message06"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(QString("%1 on %2").arg(c.file).arg(c.programType).toStdString());
    services.boxes.clear();
    const QString path = PathOf(QString("Data/Image/") + c.file);
    const TPictureCheck check = CheckItemPicture(path, ExtensionOf(path), c.programType, services, editors);
    EXPECT_EQ(check.passed, c.passed);
    EXPECT_EQ(check.width, c.width);
    EXPECT_EQ(check.height, c.height);
    ASSERT_EQ(services.boxes.size(), c.box ? 1u : 0u);
    if (!c.box) continue;
    EXPECT_TRUE(services.boxes[0].message.contains(c.box));
    // The load box names the file without its folder.
    if (QString(c.box) == "Message06") EXPECT_EQ(services.boxes[0].message, QString("\r\n%1 Message06\r\n").arg(c.file));
  }
}

// ---------------------------------------------------------------------------------------------
// The effect and direction columns.

// What Enter opens on an effect or direction cell, as one table: the entries of the list, or no
// editor. Rows hold picture items unless a case names another; text items read their layout
// from the .dat of their name in the image folder.
TEST_F(FormEffectCellsTest, EffectAndDirectionEditors) {
  WriteFile("Data/Image/a.img", ImgFile(96, 32, 2));
  WriteFile("Data/Image/full.img", ImgFile(96, 32, 24));
  WriteFile("Data/Image/tall.dat", TextDataFile(0, 1, 2));
  WriteFile("Data/Image/wide.dat", TextDataFile(0, 2));
  WriteFile("Data/Image/widesplit.dat", TextDataFile(4, 2));
  WriteFile("Data/Image/split.dat", TextDataFile(4, 1));
  WriteFile("Data/Image/x.dat", TextDataFile(4, 1));
  WriteFile("Data/Image/x.bzp", TextDataFile(0, 1));
  const QStringList all = names.EffectNames;
  QStringList noShift = all, no3D = all, exitList = QStringList{"None"} + all, split = all.mid(0, 11);
  noShift.removeAt(effShift);
  no3D.removeAt(eff3D);
  exitList.removeAt(eff3D + 1);
  const QStringList lrud{"Left", "Right", "Up", "Down"};
  using L = std::optional<QStringList>;
  struct TCase {
    const char* what;
    int col;
    QString item;
    QString effect;  // the effect cell left of a direction column, or the effect cell itself
    QString entryEffect = "Stop";  // column 2
    int programType = 2;
    bool limits = false;
    L entries = std::nullopt;
  };
  const TCase cases[] = {
      {"entry effects of a picture", 2, "a.img", "", "", 2, false, all},
      {"both limit flags leave Shift out", 2, "a.img", "Stop", "Stop", 2, true, noShift},
      {"a text two boards high has no 3D", 2, "tall.dat", "Stop", "Stop", 2, false, no3D},
      {"not used in column 2", 2, "a.img", "None", "None"},
      {"a clip", 2, "clip.WMV", "Stop"},
      {"an animation", 8, "x.ani", "Stop"},
      {"a general message", 4, "Message03 hello", "Stop"},
      {"an empty row", 4, " ", "Stop"},
      {"exit effects of a picture", 4, "a.img", "Stop", "Stop", 2, false, exitList},
      {"exit effect not used still opens", 4, "a.img", "None", "Stop", 2, false, exitList},
      {"no exit after a 3D entry", 4, "a.img", "Stop", "3D Effect"},
      {"no exit for a text wider than the board", 4, "wide.dat", "Stop"},
      {"no exit for a text higher than the board", 4, "tall.dat", "Stop"},
      {"no exit for a picture of the wrong format", 4, "full.img", "Stop"},
      {"split entry effects", 6, "a.img", "Stop", "Stop", 2, false, split},
      {"split exit effects", 8, "a.img", "Stop", "Stop", 2, false, split},
      {"no split exit for a wide text", 8, "widesplit.dat", "Stop"},
      {"Stop's directions", 3, "a.img", "Stop", "Stop", 2, false, QStringList{"NoDir", "BrightOn", "BirghtOff", "HoriMirror", "VertMirror"}},
      {"3D Effect moves left", 3, "a.img", "3D Effect", "3D Effect", 2, false, QStringList{"Left"}},
      {"Shift adds Left to Add on a basic screen", 3, "a.img", "Shift", "Shift", 2, false, lrud + QStringList{"Left to Add"}},
      {"Shift on a split text", 3, "split.dat", "Shift", "Shift", 2, false, lrud},
      {"Shift on an information text of a split form", 3, "Info.02-split.dat", "Shift", "Shift", 2, false,
       lrud + QStringList{"Left to Add"}},
      {"a .bzp item's layout comes from its .dat", 3, "x.bzp", "Shift", "Shift", 2, false, lrud},
      {"ZoomOut", 3, "a.img", "ZoomOut", "ZoomOut", 2, false, lrud + QStringList{"Left Up"}},
      {"ZoomIn", 3, "a.img", "ZoomIn", "ZoomIn", 2, false, lrud + QStringList{"Right Down"}},
      {"blinking on two colours", 3, "a.img", "Blink B.G.", "Blink B.G.", 2, false, QStringList{"Red", "Green", "Yellow", "All"}},
      {"blinking in full colour", 3, "a.img", "Blink Text", "Blink Text", 24, false,
       QStringList{"Red", "Green", "Blue", "Yellow", "All"}},
      {"an unknown effect has no directions", 3, "a.img", "XYZ", "XYZ"},
      {"an empty row still has entry directions", 3, " ", "Curtain", "Curtain", 2, false,
       QStringList{"Hori.Side", "Hori.Center", "Vert.Side", "Vert.Center"}},
      {"exit Shift", 5, "a.img", "Shift", "Stop", 2, false, lrud + QStringList{"Up&Down"}},
      {"exit Shift of a text two boards high", 5, "tall.dat", "Shift", "Stop", 2, false, QStringList{"Up", "Up&Down"}},
      {"no exit direction after a 3D entry", 5, "a.img", "Wipe", "3D Effect"},
      {"3D Effect has no exit directions", 5, "a.img", "3D Effect", "Stop"},
      {"no exit direction of a wide basic text", 5, "wide.dat", "Shift", "Stop"},
      {"exit directions of a wide split text", 5, "widesplit.dat", "Wipe", "Stop", 2, false, lrud},
      {"no exit direction of a picture of the wrong format", 5, "full.img", "Wipe"},
      {"split entry directions", 7, "a.img", "Shift", "Stop", 2, false, lrud},
      {"no split direction on an empty row", 7, " ", "Shift"},
      {"split exit Shift", 9, "a.img", "Shift", "Stop", 2, false, lrud + QStringList{"Up&Down"}},
      {"no split exit direction of a wide text", 9, "widesplit.dat", "Shift"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    editor.reset();
    workspace.reset();
    board.ProgramType = c.programType;
    editorSettings.Edit.FlagLimitHoriEffect = editorSettings.Edit.FlagLimitVertEffect = c.limits;
    services.boxes.clear();
    TFormEffect& form = Editor();
    if (!IsBlankCell(c.item)) PutEditorItem(1, c.item);
    // No effect named: the new row's own, the first entry of the lists.
    if (!c.entryEffect.isEmpty()) EnterText(effectcol::MainEntryEffect, 1, c.entryEffect);
    const bool direction = c.col % 2 == 1;
    if (!c.effect.isEmpty()) EnterText(direction ? c.col - 1 : c.col, 1, c.effect);
    // The row's direction is its list's first entry, which the list then shows.
    if (direction && c.entries) EnterText(c.col, 1, c.entries->at(0));
    const L opened = Enter(c.col, 1);
    EXPECT_EQ(opened, c.entries);
    // Neither an opened editor nor a picture refused by its check changes the list.
    const bool refusedPicture = QString(c.item) == "full.img";
    EXPECT_TRUE(form.ListSaved);
    EXPECT_EQ(services.boxes.size(), refusedPicture ? 1u : 0u);
    // An empty cell shows the first entry, any other its own text.
    if (opened) EXPECT_EQ(form.CellCombo->currentText(), direction || c.effect.isEmpty() ? opened->at(0) : c.effect);
  }
  board.ProgramType = 2;
}

// The split area's effect lists are as wide as their longest entry needs; the main area's are
// as wide as their column.
TEST_F(FormEffectCellsTest, SplitEffectListsAreWideEnoughForTheirEntries) {
  WriteFile("Data/Image/a.img", ImgFile(96, 32, 2));
  TFormEffect& form = Editor();
  PutEditorItem(1, "a.img");
  EnterText(effectcol::SplitExitEffect, 1, "Stop");
  form.StringGrid->setColumnWidth(effectcol::SplitExitEffect, 20);
  ASSERT_TRUE(Enter(effectcol::SplitExitEffect, 1));
  EXPECT_EQ(form.CellCombo->width(), 10 * AnsiLength("Blink Text") + 15);
  ASSERT_TRUE(Enter(effectcol::MainExitEffect, 1));
  EXPECT_EQ(form.CellCombo->width(), form.StringGrid->columnWidth(effectcol::MainExitEffect));
}

// A pick with the mouse: effect columns write the effect and its default direction by name,
// the other columns the pick alone; a pick that is no entry writes nothing. A pick that changed a
// cell counts as a change, one that changed nothing does not.
TEST_F(FormEffectCellsTest, PicksFromTheList) {
  struct TCase {
    const char* what;
    int col;
    QStringList entries;
    int chosen;  // -1: none
    bool limitHori;
    QString cell, right;  // the cell and the one to its right afterwards
  } cases[] = {
      {"ZoomIn", 4, {"None", "ZoomIn"}, 1, false, "ZoomIn", "Right Down"},
      {"ZoomOut", 4, {"ZoomOut"}, 0, false, "ZoomOut", "Left Up"},
      {"Shift", 8, {"Shift"}, 0, false, "Shift", "Left"},
      {"Shift limited", 8, {"Shift"}, 0, true, "Shift", "Up"},
      {"Blink B.G.", 2, {"Blink B.G."}, 0, false, "Blink B.G.", "Red"},
      {"3D Effect", 2, {"3D Effect"}, 0, false, "3D Effect", "Left"},
      {"the not-used text", 4, {"None", "Stop"}, 0, false, "None", "None"},
      {"a caption with trailing blanks names no effect", 4, {"Wipe  "}, 0, false, "Wipe", "None"},
      {"a direction", 5, {"Left", "Up"}, 1, false, "Up", "old"},
      {"a speed", 10, {"0(Fastest)", "3"}, 1, false, "3", "old"},
      {"no entry chosen", 4, {"Stop"}, -1, false, "old", "old"},
      {"the show period", 13, {"x"}, 0, false, "old", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    editor.reset();
    editorSettings.Edit.FlagLimitHoriEffect = c.limitHori;
    TFormEffect& form = ShownEditor();
    // "old": what the cell showed before (the new row's value).
    const QString before = EditorCell(c.col, 1), rightBefore = EditorCell(c.col + 1, 1);
    form.StringGrid->setCurrentCell(0, c.col);
    TCellList list;
    for (const QString& e : c.entries) list.Add(e);
    form.OpenCellCombo(list, TKeySet::Plain, 90);
    form.CellCombo->Choose(c.chosen);
    form.ListSaved = true;
    form.OnEditorCommand(TCellComboEditor::SelEndOk);
    EXPECT_EQ(EditorCell(c.col, 1), c.cell == "old" ? before : c.cell);
    if (c.col < effectcol::ShowPeriod) EXPECT_EQ(EditorCell(c.col + 1, 1), c.right == "old" ? rightBefore : c.right);
    const bool changed = c.cell != "old" || (c.col < effectcol::ShowPeriod && c.right != "old");
    EXPECT_EQ(form.ListSaved, !changed);
    // Closing the list hides the editor and changes nothing more.
    form.ListSaved = true;
    form.OnEditorCommand(TCellComboEditor::CloseUp);
    EXPECT_FALSE(form.CellCombo->isVisible());
    EXPECT_TRUE(form.ListSaved);
  }
  editorSettings.Edit.FlagLimitHoriEffect = false;
}

// A pick goes into the record as the value its entry carries, not as its caption read back: an
// entry whose caption another entry or the not-used text also has gives its own code, clicked in
// the list over its cell or chosen there by keys and Enter. The names are a language file's that
// name Stop or NoDir as the not-used text (as the English one names direction 33), and two
// backgrounds of the list are one picture's.
TEST_F(FormEffectCellsTest, APickGivesItsEntrysOwnValueWhateverItsCaption) {
  WriteFile("Data/Image/a.img", ImgFile(96, 32, 2));
  WriteFile("Data/Playlist/bg.bgp", ScheduleFileBytes({MakeItem(1, kindGraphic, "sky.bmp"), MakeItem(2, kindGraphic, "sky.bmp"),
                                                        MakeItem(3, kindGraphic, "sea.bmp")}));
  using F = std::function<qint64(const TScheduleItem&)>;
  const F exitEffect = [](const TScheduleItem& r) { return r.MainExitEffect; };
  const F exitDirection = [](const TScheduleItem& r) { return r.MainExitDirection; };
  const F background = [](const TScheduleItem& r) { return r.BackgroundNumber; };
  const auto stopIsNone = [](TScheduleNames& n) { n.EffectNames[effStop] = n.NoEffect; };
  const auto noDirIsNone = [](TScheduleNames& n) { n.DirectionNames[dirNoDir] = n.NoEffect; };
  const auto asTheyAre = [](TScheduleNames&) {};
  const TScheduleNames english = names;
  const struct {
    const char* what;
    int col;
    std::function<void(TScheduleNames&)> rename;
    int position;  // the entry chosen
    bool byKeys;   // Up or Down to it and Enter, else a click on it
    F value;
    qint64 expected;
    qint64 direction;  // beside an effect: the direction it brought (-1: none looked at)
  } cases[] = {
      {"Stop after the leading not-used entry", effectcol::MainExitEffect, stopIsNone, 1, false, exitEffect, effStop, dirNoDir},
      {"the same by keys", effectcol::MainExitEffect, stopIsNone, 1, true, exitEffect, effStop, dirNoDir},
      {"the leading not-used entry itself", effectcol::MainExitEffect, stopIsNone, 0, false, exitEffect, kEffectNotUsed,
       kEffectNotUsed},
      {"NoDir named as the not-used text", effectcol::MainExitDirection, noDirIsNone, 0, false, exitDirection, dirNoDir, -1},
      {"the same by keys", effectcol::MainExitDirection, noDirIsNone, 0, true, exitDirection, dirNoDir, -1},
      {"the first of two backgrounds of one name", effectcol::Background, asTheyAre, 1, false, background, 1, -1},
      {"the same by keys", effectcol::Background, asTheyAre, 1, true, background, 1, -1},
      {"the second of them", effectcol::Background, asTheyAre, 2, true, background, 2, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    editor.reset();
    workspace.reset();
    names = english;
    c.rename(names);
    settings.BackgroundListPath = Playlist("bg.bgp");
    TFormEffect& form = ShownEditor();
    PutEditorItem(1, "a.img");
    TScheduleItem& record = form.EditedRecord(1);
    record.MainExitEffect = c.col == effectcol::MainExitEffect ? effWipe : effStop;
    record.MainExitDirection = c.col == effectcol::MainExitEffect ? dirLeft : dirBrightOn;
    form.ShowRow(1);
    form.ListSaved = true;
    // The columns without width are reached as the grid's keys reach them; the others by a click.
    if (form.StringGrid->columnWidth(c.col) > 0) ClickCell(c.col, 1);
    else form.StringGrid->setCurrentCell(0, c.col);
    QTest::keyClick(form.StringGrid, Qt::Key_Return);
    ASSERT_NE(form.CellCombo, nullptr);
    ASSERT_LT(c.position, form.CellCombo->count());
    const QString caption = form.CellCombo->itemText(c.position);
    ASSERT_GE(form.CellCombo->Entries().texts.count(caption) + (caption == names.NoEffect ? 1 : 0), 2)
        << "the caption is shared";
    if (c.byKeys) {
      TCellComboEditor& combo = *form.CellCombo;
      QWidget* keys = combo.view()->isVisible() ? static_cast<QWidget*>(combo.view()) : &combo;
      for (int step = 0; step < combo.count() && combo.Chosen() != c.position; ++step)
        QTest::keyClick(keys, combo.Chosen() > c.position ? Qt::Key_Up : Qt::Key_Down);
      ASSERT_EQ(combo.Chosen(), c.position);
      QTest::keyClick(keys, Qt::Key_Return);
    } else {
      ASSERT_TRUE(ClickListEntry(c.position));
    }
    EXPECT_EQ(c.value(record), c.expected);
    if (c.direction >= 0) {
      EXPECT_EQ(+record.MainExitDirection, c.direction);
    }
    EXPECT_FALSE(form.ListSaved);
  }
}

// ---------------------------------------------------------------------------------------------
// Speed, hold, background.

TEST_F(FormEffectCellsTest, SpeedHoldAndBackgroundEditors) {
  WriteFile("Data/Playlist/bg.bgp", ScheduleFileBytes({MakeItem(1, kindGraphic, "sky.bmp"), MakeItem(2, kindGraphic, "sea.bmp"),
                                                        MakeItem(3, kindGraphic, "하늘.bmp")}));
  WriteFile("Data/Playlist/empty.bgp", QByteArray(100, '\0'));
  using L = std::optional<QStringList>;
  struct TCase {
    const char* what;
    int col;
    QString item, cell;
    QString backgroundList;
    int moduleWidth;
    std::optional<QString> first;  // the first entry, or no editor
    int count;
  } cases[] = {
      {"speed of a clip", 10, "clip.avi", "30", "", 6, "0", 27},
      {"speed of a picture", 10, "photo.bmp", "30", "", 6, "0(Fastest)", 27},
      {"speed of an empty row", 10, " ", "30", "", 6, std::nullopt, 0},
      {"hold of a picture", 11, "photo.bmp", "2", "", 6, "0", 20},
      {"no hold of frames", 11, "show.frm", "2", "", 6, std::nullopt, 0},
      {"no hold where it is not used", 11, "photo.bmp", "None", "", 6, std::nullopt, 0},
      {"backgrounds of the list", 12, "photo.bmp", "None", "bg.bgp", 32, "None", 4},
      {"a list shorter than a record", 12, "photo.bmp", "None", "empty.bgp", 6, "None", 1},
      {"no backgrounds on a wide board", 12, "photo.bmp", "None", "bg.bgp", 33, std::nullopt, 0},
      {"no backgrounds without the list", 12, "photo.bmp", "None", "gone.bgp", 6, std::nullopt, 0},
      {"no background of an empty row", 12, "", "None", "bg.bgp", 6, std::nullopt, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    editor.reset();
    workspace.reset();
    board.ModuleWidth = c.moduleWidth;
    settings.BackgroundListPath = c.backgroundList.isEmpty() ? QString() : Playlist(c.backgroundList);
    TFormEffect& form = Editor();
    if (c.col == effectcol::Hold && c.cell == "None") {
      // A hold time that is not used shows as such only in a movie's record: here one named as a
      // picture, so that only the hold's own test refuses it.
      PutEditorItem(1, kindMovie, c.item);
      form.EditedRecord(1).HoldTime = 0;
      form.ShowRow(1);
      ASSERT_EQ(EditorCell(c.col, 1), "None");
    } else {
      if (!IsBlankCell(c.item)) PutEditorItem(1, c.item);
      EnterText(c.col, 1, c.cell);
    }
    const L opened = Enter(c.col, 1);
    ASSERT_EQ(opened.has_value(), c.first.has_value());
    EXPECT_TRUE(form.ListSaved);  // an editor opened, or none, changes nothing
    if (!opened) continue;
    EXPECT_EQ(opened->size(), c.count);
    EXPECT_EQ(opened->at(0), *c.first);
    if (c.col == 12 && c.count == 4) EXPECT_EQ(opened->mid(1), (QStringList{"sky.bmp", "sea.bmp", "하늘.bmp"}));
  }
  board.ModuleWidth = 6;
}

// ---------------------------------------------------------------------------------------------
// The show period.

TEST_F(FormEffectCellsTest, ShowPeriodDialog) {
  struct TCase {
    const char* what;
    QString cell;
    std::function<int(TFormScheduleTime&)> answer;
    QString shownOn, shownOff;  // the start of "month day AM/PM hour minute" as the dialog shows them
    QString cellAfter;
    TShowPeriod stored;
    int boxes;
  };
  auto ok = [](TFormScheduleTime&) { return int(TFormScheduleTime::ResultApply); };
  auto hours = [](const char* onHour, int onPm, const char* offHour, int offPm) {
    return [=](TFormScheduleTime& d) {
      d.MaskEditOnHour->setText(onHour);
      d.ComboBoxOnAmPm->setCurrentIndex(onPm);
      d.MaskEditOffHour->setText(offHour);
      d.ComboBoxOffAmPm->setCurrentIndex(offPm);
      d.CheckBoxes[0]->setChecked(false);
      return int(TFormScheduleTime::ResultApply);
    };
  };
  const QString may = "05/01-09:30 ~ 05/31-18:00_096";
  // An empty period shows the PC's date at 12 AM.
  const QString today = QDate::currentDate().toString("MM dd") + " AM 12";
  const TCase cases[] = {
      {"a period as the cell reads", may, ok, "05 01 AM 09 30", "05 31 PM 06 00", may, {96, 5, 1, 9, 30, 5, 31, 18, 0}, 0},
      {"12 AM and 12 PM", may, hours("12", 0, "12", 1), "05 01 AM 09 30", "05 31 PM 06 00",
       "05/01-00:30 ~ 05/31-12:00_097", {97, 5, 1, 0, 30, 5, 31, 12, 0}, 0},
      {"1 PM and 11 AM", may, hours("01", 1, "11", 0), "05 01 AM 09 30", "05 31 PM 06 00",
       "05/01-13:30 ~ 05/31-11:00_097", {97, 5, 1, 13, 30, 5, 31, 11, 0}, 0},
      {"Cancel changes nothing", may, [](TFormScheduleTime&) { return int(TFormScheduleTime::ResultCancel); },
       "05 01 AM 09 30", "05 31 PM 06 00", may, {}, 0},
      {"a cell out of range opens an empty period", "13/40-25:99 ~ 05/31-18:00_096",
       [](TFormScheduleTime&) { return int(TFormScheduleTime::ResultCancel); }, today, today,
       "13/40-25:99 ~ 05/31-18:00_096", {}, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    editor.reset();
    workspace.reset();
    services.boxes.clear();
    TFormEffect& form = Editor();
    PutEditorItem(1, "a.bmp");
    // The record holds the period the cell text reads (none where it reads none).
    TShowPeriod held{};
    ParseShowPeriodCell(c.cell, &held);
    form.EditedRecord(1).Period = held;
    form.ShowRow(1);
    ASSERT_EQ(EditorCell(effectcol::ShowPeriod, 1), c.cell);
    QString shownOn, shownOff;
    form.runShowPeriodDialog = [&](TFormScheduleTime& d) {
      EXPECT_EQ(form.ShowPeriodDialog, &d);
      auto side = [](QLineEdit* m, QLineEdit* day, QComboBox* ap, QLineEdit* h, QLineEdit* min) {
        return QStringList{m->text(), day->text(), ap->currentText(), h->text(), min->text()}.join(' ');
      };
      shownOn = side(d.MaskEditOnMonth, d.MaskEditOnDate, d.ComboBoxOnAmPm, d.MaskEditOnHour, d.MaskEditOnMinute);
      shownOff = side(d.MaskEditOffMonth, d.MaskEditOffDate, d.ComboBoxOffAmPm, d.MaskEditOffHour, d.MaskEditOffMinute);
      return c.answer(d);
    };
    EXPECT_FALSE(Enter(effectcol::ShowPeriod, 1));
    EXPECT_TRUE(shownOn.startsWith(c.shownOn)) << shownOn.toStdString();
    EXPECT_TRUE(shownOff.startsWith(c.shownOff)) << shownOff.toStdString();
    EXPECT_EQ(EditorCell(effectcol::ShowPeriod, 1), c.cellAfter);
    // OK changes the record, and the row shows it; Cancel changes nothing: c.stored none means
    // the record keeps the period it held.
    const TShowPeriod& p = Schedule().Items[0].Period;
    const TShowPeriod none{};
    const TShowPeriod& stored = std::memcmp(&c.stored, &none, 9) == 0 ? held : c.stored;
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&p), 9), QByteArray(reinterpret_cast<const char*>(&stored), 9));
    EXPECT_EQ(form.ShowPeriodDialog, nullptr);
    const bool changed = c.cellAfter != c.cell || std::memcmp(&stored, &held, 9) != 0;
    EXPECT_EQ(form.ListSaved, !changed);
    EXPECT_EQ(Boxes("Message109"), c.boxes);
  }
}

// Without the show-period column there is no dialog to open; the key handling goes on.
TEST_F(FormEffectCellsTest, WithoutTheShowPeriodColumnNoDialogOpens) {
  editorSettings.FlagViewSchTime = false;
  TFormEffect& form = Editor();
  bool ran = false;
  form.runShowPeriodDialog = [&](TFormScheduleTime&) {
    ran = true;
    return int(TFormScheduleTime::ResultCancel);
  };
  EXPECT_EQ(form.StringGrid->columnCount(), 13);
  EXPECT_TRUE(form.EditShowPeriod());
  EXPECT_FALSE(ran);
}

// ---------------------------------------------------------------------------------------------
// The grid's keys.

TEST_F(FormEffectCellsTest, GridKeys) {
  struct TCase {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    int col;
    int rowsAfter, rowAfter;  // item rows after the key, current row
    bool saved;
  } cases[] = {
      {"Insert adds a row", Qt::Key_Insert, Qt::NoModifier, 1, 4, 3, false},
      {"Ctrl+Insert adds one row, not two", Qt::Key_Insert, Qt::ControlModifier, 1, 4, 3, false},
      {"Delete removes the row", Qt::Key_Delete, Qt::NoModifier, 1, 2, 2, false},
      {"Ctrl+Page Down to the end", Qt::Key_PageDown, Qt::ControlModifier, 1, 3, 3, false},
      {"Ctrl+Shift+S does nothing", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, 1, 3, 2, true},
      {"Enter on the number column", Qt::Key_Return, Qt::NoModifier, 0, 3, 2, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    editor.reset();
    TFormEffect& form = Editor();
    form.InsertScheduleRow();
    form.InsertScheduleRow();
    form.StringGrid->setCurrentCell(1, c.col);
    form.ListSaved = true;
    int key = c.key;
    form.StringGridKeyDown(key, c.modifiers);
    EXPECT_EQ(form.RowCount() - 1, c.rowsAfter);
    EXPECT_EQ(form.Row(), c.rowAfter);
    EXPECT_EQ(form.ListSaved, c.saved);
    if (c.col == 0) EXPECT_EQ(key, 0);
  }
}

// The kind list the file column opens, and a settings set that offers no kind opens none.
TEST_F(FormEffectCellsTest, KindEditor) {
  EXPECT_EQ(Enter(effectcol::File, 1), (QStringList{"Image", "Video", "Info.01", "Info.02", "Info.03", "Message"}));
  EXPECT_EQ(Editor().CellCombo->currentText(), "Image");  // an empty row: the first kind
  EXPECT_TRUE(Editor().ListSaved);  // nothing chosen yet
  editor.reset();
  editorSettings.Edit.FileTypeCount = 0;
  editorSettings.Edit.InfoFileCount = 0;
  editorSettings.Edit.MessageMenu = 0;
  Editor().ListSaved = true;
  EXPECT_FALSE(Enter(effectcol::File, 1));
  EXPECT_TRUE(Editor().ListSaved);
}

// Enter on a kind in the file column's list writes no kind name as the item: it starts the kind's
// file choice, as a pick with the mouse does. In Korean the picture kind "이미지" comes first; the
// chosen file becomes the row and the saved record holds its kind and name. Keys as an operator
// presses them, in both languages.
TEST_F(FormEffectCellsTest, EnterOnAKindStartsItsFileChoice) {
  WriteFile("Data/Image/t.dat", TextDataFile(0, 1));
  for (const char* language : {"korea", "english"}) {
    SCOPED_TRACE(language);
    LoadLanguage(language);
    TFormEffect& form = LanguageEditor();
    host.openDialogs.clear();
    Choose({"Data/Image/t.dat"});
    form.StringGrid->setCurrentCell(0, effectcol::File);
    form.StringGrid->setFocus();
    QTest::keyClick(form.StringGrid, Qt::Key_Return);
    ASSERT_NE(form.CellCombo, nullptr);
    ASSERT_TRUE(form.CellCombo->view()->isVisible());
    EXPECT_EQ(form.CellCombo->ChosenCaption(), names.KindNames.at(kindPicture));
    QTest::keyClick(form.CellCombo->view(), Qt::Key_Return);
    EXPECT_EQ(host.openDialogs.size(), 1u);
    EXPECT_EQ(form.CellCombo, nullptr);
    EXPECT_EQ(form.Cells(effectcol::File, 1), "t.dat");
    EXPECT_EQ(+Schedule().Items[0].Kind, kindPicture);
    const QString list = Playlist(QString("enter-%1.pla").arg(language));
    ASSERT_TRUE(form.SaveScheduleFile(list));
    const std::vector<TRawRecord> saved = RawRecords(list);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].SignedByte(13), kindPicture);
    EXPECT_EQ(saved[0].Name(), "t.dat");
  }
}

// Rows that kind choices filled on a new list (whose records start as zeros), and one the Add
// command inserted: every record written has the background effect 1 at offset 263, and the
// split area none of them uses is stored as not used (0xFF), not as direction 33, whose English
// name "None" is the not-used text as well. Read back by the layout.
TEST_F(FormEffectCellsTest, EveryWrittenRecordHasTheBackgroundEffectAndUnusedSplits) {
  WriteFile("Data/Image/t.dat", TextDataFile(0, 1));
  WriteFile("Data/Image/p.bmp", "a kind-0 picture is not decoded");
  TFormEffect& form = Editor();
  Choose({"Data/Image/t.dat"});
  PickKind(1, "Image");
  form.InsertScheduleRow();
  Choose({"Data/Image/p.bmp"});
  PickKind(2, "Image");
  form.InsertScheduleRow();
  PickKind(3, "Info.01");
  form.InsertScheduleRow();
  PickKind(4, "Message");
  form.InsertScheduleRow();
  PutEditorItem(5, "t.dat");  // an inserted row of its own
  ASSERT_EQ(form.RowCount(), 6);
  ASSERT_TRUE(form.SaveScheduleFile(Playlist("fresh.pla")));
  const std::vector<TRawRecord> saved = RawRecords(Playlist("fresh.pla"));
  ASSERT_EQ(saved.size(), 5u);
  for (size_t i = 0; i < saved.size(); ++i) {
    EXPECT_EQ(saved[i].Int(263), 1) << i;
    EXPECT_EQ(saved[i].Byte(229), 0xFF) << i;
    EXPECT_EQ(saved[i].Byte(230), 0xFF) << i;
  }
}

// A picture row a kind choice fills on a new list (a double click on its file cell, Image picked
// in the list, Save As), read back from the file: each effect and direction byte is what its cell
// shows, the exit Stop and NoDir too; a cell of any of the eight columns that shows the not-used
// text, in any letter case, or a name no table has, is written 0xFF.
TEST_F(FormEffectCellsTest, AKindChoiceRowOnANewListWritesEachEffectCellAsItShows) {
  WriteFile("Data/Image/p.bmp", BmpFile(96, 32));
  Choose({"Data/Image/p.bmp"});
  TFormEffect& form = ShownEditor();
  DoubleClickCell(effectcol::File, 1);
  ASSERT_NE(form.CellCombo, nullptr);
  QAbstractItemView* list = form.CellCombo->view();
  const int image = form.CellCombo->findText(names.KindNames.at(kindPicture));
  ASSERT_GE(image, 0);
  QTest::qWait(QApplication::doubleClickInterval() + 50);  // the list ignores a release right after it opens
  testmouse::Click(list->viewport(), list->visualRect(list->model()->index(image, 0)).center());
  ASSERT_EQ(Row(1).mid(0, 9), (QStringList{"p.bmp", "Stop", "NoDir", "Stop", "NoDir", "None", "None", "None", "None"}));
  const QString path = Playlist("chosen.pla");
  host.saveChoice = {true, path, 1};
  const auto saveAndRead = [&] {
    QTest::mouseClick(form.BSaveAs, Qt::LeftButton);
    const std::vector<TRawRecord> saved = RawRecords(path);
    EXPECT_EQ(saved.size(), 1u);
    return saved.empty() ? TRawRecord{QByteArray(kScheduleItemSize, '\0')} : saved[0];
  };
  const struct {
    int column, offset, chosen;  // chosen: the byte the kind choice's cell gives
  } columns[] = {
      {effectcol::MainEntryEffect, 223, effStop},   {effectcol::MainEntryDirection, 224, dirNoDir},
      {effectcol::MainExitEffect, 227, effStop},    {effectcol::MainExitDirection, 228, dirNoDir},
      {effectcol::SplitEntryEffect, 229, 0xFF},     {effectcol::SplitEntryDirection, 230, 0xFF},
      {effectcol::SplitExitEffect, 233, 0xFF},      {effectcol::SplitExitDirection, 234, 0xFF},
  };
  const TRawRecord chosen = saveAndRead();
  for (const auto& c : columns) EXPECT_EQ(chosen.Byte(c.offset), c.chosen) << c.offset;
  for (const auto& c : columns) {
    const QString shown = form.Cells(c.column, 1);
    for (const char* text : {"NONE", "none", "Nowhere", ""}) {
      SCOPED_TRACE(QString("column %1: \"%2\"").arg(c.column).arg(text).toStdString());
      ASSERT_TRUE(EnterText(c.column, 1, text));
      const TRawRecord record = saveAndRead();
      for (const auto& other : columns) EXPECT_EQ(record.Byte(other.offset), &other == &c ? 0xFF : other.chosen) << other.offset;
    }
    ASSERT_TRUE(EnterText(c.column, 1, shown));
  }
}

// A chosen kind and its picks reach the records once the list is saved, and the saved list
// reopens as chosen.
TEST_F(FormEffectCellsTest, ASavedListReopensAsChosen) {
  WriteFile("Data/Image/t.dat", TextDataFile(0, 3));
  Choose({"Data/Image/t.dat"});
  TFormEffect& form = Editor();
  PickKind(1, "Image");
  form.SaveScheduleFile(Playlist("chosen.pla"));
  editor.reset();
  ASSERT_TRUE(Editor().OpenScheduleFile(Playlist("chosen.pla")));
  EXPECT_EQ(Row(1).mid(0, 5), (QStringList{"t.dat", "Shift", "Left", "Shift", "Left"}));
  EXPECT_EQ(Schedule().Items[0].MainExitEffect, effShift);
  EXPECT_EQ(Schedule().Items[0].MainExitDirection, dirLeft);
}

// ---------------------------------------------------------------------------------------------
// The grid shows the records.

// Every in-cell editor puts its choice into the row's record at once, and the row shows it: the
// columns the operator sees by a click on the entry, those without width (as the grid's keys reach
// them) by Enter in the list. Then a save writes what the records hold, whatever a cell shows.
TEST_F(FormEffectCellsTest, EveryInCellEditChangesTheRecordAtOnce) {
  WriteFile("Data/Image/news.dat", TextDataFile(0, 1));
  WriteFile("Data/Playlist/bg.bgp",
            ScheduleFileBytes({MakeItem(1, kindGraphic, "sky.bmp"), MakeItem(2, kindGraphic, "sea.bmp")}));
  settings.BackgroundListPath = Playlist("bg.bgp");
  editorSettings.DivisionEffect = true;
  WriteMainList("edit.pla", {MakeItem(1, kindPicture, "news.dat")});
  TFormEffect& form = ShownEditor();
  const TScheduleItem& record = Schedule().Items[0];
  using F = std::function<qint64(const TScheduleItem&)>;
  const struct {
    const char* what;
    int col;
    QString entry;
    bool clicked;  // picked with the mouse, else Enter in the list
    F value;
    qint64 expected;
  } cases[] = {
      {"main exit effect", effectcol::MainExitEffect, "Wipe", true, [](const TScheduleItem& r) { return r.MainExitEffect; }, effWipe},
      {"its direction", effectcol::MainExitDirection, "Right", true, [](const TScheduleItem& r) { return r.MainExitDirection; }, dirRight},
      {"split exit effect", effectcol::SplitExitEffect, "Blind", true, [](const TScheduleItem& r) { return r.SplitExitEffect; }, effBlind},
      {"split exit direction", effectcol::SplitExitDirection, "Up", true, [](const TScheduleItem& r) { return r.SplitExitDirection; }, dirUp},
      {"speed", effectcol::Speed, "55", false, [](const TScheduleItem& r) { return r.Speed; }, 55},
      {"hold time", effectcol::Hold, "120(2Min)", false, [](const TScheduleItem& r) { return r.HoldTime; }, 120},
      {"background", effectcol::Background, "sea.bmp", false, [](const TScheduleItem& r) { return r.BackgroundNumber; }, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    form.ListSaved = true;
    if (c.clicked) {
      ASSERT_TRUE(PickInCell(c.col, 1, c.entry));
    } else {
      ASSERT_EQ(form.StringGrid->columnWidth(c.col), 0);
      form.StringGrid->setCurrentCell(0, c.col);
      QTest::keyClick(form.StringGrid, Qt::Key_Return);
      ASSERT_NE(form.CellCombo, nullptr);
      const int at = form.CellCombo->findText(c.entry);
      ASSERT_GE(at, 0);
      form.CellCombo->Choose(at);
      QTest::keyClick(form.CellCombo->view()->isVisible() ? static_cast<QWidget*>(form.CellCombo->view()) : form.CellCombo,
                      Qt::Key_Return);
    }
    EXPECT_EQ(c.value(record), c.expected);
    EXPECT_EQ(EditorCell(c.col, 1), c.entry);
    EXPECT_FALSE(form.ListSaved);  // by keys as by the mouse: the close asks
  }
  EXPECT_EQ(+record.MainEntryEffect, effStop);  // untouched

  // A text written into the view alone reaches no record and no file.
  QAbstractItemModel& view = *form.StringGrid->model();
  view.setData(view.index(0, effectcol::MainExitEffect), "Stop");
  view.setData(view.index(0, effectcol::Speed), "fast");
  QTest::mouseClick(form.BSave2, Qt::LeftButton, {}, form.BSave2->rect().center());
  EXPECT_TRUE(form.ListSaved);
  const std::vector<TScheduleItem> saved = ReadScheduleRecords(Playlist("edit.pla")).items;
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(+saved[0].MainExitEffect, effWipe);
  EXPECT_EQ(+saved[0].MainExitDirection, dirRight);
  EXPECT_EQ(+saved[0].SplitExitEffect, effBlind);
  EXPECT_EQ(+saved[0].SplitExitDirection, dirUp);
  EXPECT_EQ(+saved[0].Speed, 55);
  EXPECT_EQ(+saved[0].MainExtra, 55);
  EXPECT_EQ(+saved[0].HoldTime, 120);
  EXPECT_EQ(+saved[0].BackgroundNumber, 2);
  EXPECT_EQ(+saved[0].Kind, kindPicture);
  EXPECT_EQ(ItemName(saved[0]), "news.dat");
}

// A list written under one language's names, edited and saved by the editor in the other: every
// record keeps its kind and its codes, the edited value is the one picked. Direction 33, whose
// English name is the not-used text, stays direction 33.
TEST_F(FormEffectCellsTest, AListWrittenInOneLanguageAndEditedInTheOtherKeepsItsCodes) {
  WriteFile("Data/Image/news.dat", TextDataFile(0, 1));
  WriteFile("Data/Image/a.dat", TextDataFile(0, 1));
  const std::pair<const char*, const char*> languages[] = {{"english", "korea"}, {"korea", "english"}};
  for (const auto& [writtenIn, editedIn] : languages) {
    SCOPED_TRACE(std::string(writtenIn) + " edited in " + editedIn);
    const TScheduleNames written = LoadedScheduleNames(folder_, writtenIn);
    LoadLanguage(editedIn);
    std::vector<TScheduleItem> list = TaggedItems(written);
    TScheduleItem picture = MakeItem(int(list.size()) + 1, kindPicture, "news.dat");
    picture.MainExitEffect = effShift;
    picture.MainExitDirection = dirUp;
    picture.SplitEntryEffect = effStop;
    picture.SplitEntryDirection = 33;
    picture.SplitExitEffect = kEffectNotUsed;
    picture.SplitExitDirection = kEffectNotUsed;
    picture.Speed = 255;
    picture.HoldTime = 120;
    list.push_back(picture);
    WriteMainList("other.pla", list);
    TFormEffect& form = LanguageEditor();
    const int row = int(list.size());
    ASSERT_EQ(form.RowCount(), row + 1);
    ASSERT_TRUE(PickInCell(effectcol::MainExitEffect, row, names.EffectNames.at(effWipe)));
    EXPECT_EQ(+Schedule().Items[size_t(row) - 1].MainExitEffect, effWipe);
    ASSERT_TRUE(form.SaveScheduleFile(Playlist("other.pla")));
    const std::vector<TRawRecord> saved = RawRecords(Playlist("other.pla"));
    ASSERT_EQ(saved.size(), list.size());
    for (size_t i = 0; i + 1 < list.size(); ++i) EXPECT_EQ(saved[i].SignedByte(13), kTaggedKinds[i]) << i;
    const TRawRecord& p = saved.back();
    EXPECT_EQ(p.SignedByte(13), kindPicture);
    EXPECT_EQ(p.Byte(227), effWipe);
    EXPECT_EQ(p.Byte(228), dirLeft);  // Wipe's own direction came with the pick
    EXPECT_EQ(p.Byte(229), effStop);
    EXPECT_EQ(p.Byte(230), 33);
    EXPECT_EQ(p.Byte(233), 0xFF);
    EXPECT_EQ(p.Byte(234), 0xFF);
    EXPECT_EQ(p.Int(239), 255);
    EXPECT_EQ(p.Int(243), 120);
  }
}

// ---------------------------------------------------------------------------------------------
// Screenshots (saved when VT_SCREENSHOT_DIR is set): an open direction list, and the show-period
// dialog the Korean editor opens.

TEST_F(FormEffectCellsTest, ScreenshotOfDirectionListAndShowPeriod) {
  const QString dir = qEnvironmentVariable("VT_SCREENSHOT_DIR");
  WriteFile("Data/Image/a.img", ImgFile(96, 32, 2));
  for (const char* language : {"korea", "english"}) {
    SCOPED_TRACE(language);
    TTableServices& texts = LoadLanguage(language);
    TFormEffect& form = LanguageEditor();
    PutEditorItem(1, "a.img");
    form.EditedRecord(1).MainExitEffect = effShift;  // its direction (NoDir) is none of Shift's
    form.ShowRow(1);
    ASSERT_TRUE(Enter(effectcol::MainExitDirection, 1));
    QTest::qWait(150);
    ASSERT_TRUE(form.CellCombo->view()->isVisible());
    EXPECT_EQ(form.CellCombo->count(), 5);
    if (!dir.isEmpty()) {
      // The list is a window of its own: the screen holds the editor and the list over it.
      QScreen* screen = form.screen();
      const QRect area = form.frameGeometry().united(form.CellCombo->view()->window()->frameGeometry());
      const QPixmap shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
      EXPECT_TRUE(shot.save(dir + "/advanced-direction-list-" + language + ".png"));
    }
    form.CellCombo->hidePopup();
    form.EditedRecord(1).Period = {96, 5, 1, 9, 30, 5, 31, 18, 0};
    form.ShowRow(1);
    form.runShowPeriodDialog = [&](TFormScheduleTime& dialog) {
      dialog.show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      EXPECT_EQ(dialog.windowTitle(), texts.UiText("FormScheduleTimeCaption"));
      if (!dir.isEmpty()) EXPECT_TRUE(dialog.grab().save(dir + "/advanced-show-period-" + language + ".png"));
      return int(TFormScheduleTime::ResultCancel);
    };
    Enter(effectcol::ShowPeriod, 1);
  }
}

}  // namespace
