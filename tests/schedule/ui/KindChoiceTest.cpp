// Kinds chosen in the main grid's content column: the rows their files make, on fixture folders,
// and the limits each file is tested against before anything is written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include "GridEditTestSupport.h"
#include "platform/CodePage.h"
#include "schedule/EffectCodes.h"

namespace {

constexpr int kSpare03 = 7, kMeasure02 = 26, kInfo01 = 20;


class KindChoiceTest : public TGridEditTest {
 protected:
  void SetUp() override {
    TGridEditTest::SetUp();
    WriteData("Data/Image/a.bmp", "BM");
    WriteData("Data/Image/b.jpg", "jpg");
    WriteData("Data/Image/c.img", "img");
    WriteData("Data/Image/Photo.JPG", "jpg");
    WriteData("Data/Image/wide3.dat", TextDataFile(0, 3));
    WriteData("Data/Image/Text.DAT", TextDataFile(0, 1));
    WriteData("Data/Image/empty.dat", TextDataFile(0, 0, 0, 0, 0));
    WriteData("Data/Video/clip.frm", QByteArray(1000000, '\0'));
    WriteData("Data/Video/clip.wmv", "wmv");
    WriteData("Data/Video/stray.bmp", "BM");
    WriteData("Data/Video/stray.dat", TextDataFile(0, 1));
  }
  void Choose(int kind) {
    TMainGridKindTarget target(Workspace(), host);
    TKindChoice(Context(), target, Workspace().Files).Run(kind);
  }
  QStringList Boxes() const {
    QStringList texts;
    for (size_t i = 0; i < tableServices.boxes.size(); ++i) texts << BoxText(i);
    return texts;
  }
  QString T(const char* key) const { return tableServices.UiText(key); }
  // The refused file above the folder it must lie in.
  QString FolderNotice(const char* file, const char* folder) const {
    return QString(file) + "\r\n\r\n" + folder + " " + T("Message39");
  }
};

// What the picture kind makes of the files chosen in its dialog.
TEST_F(KindChoiceTest, PictureKindRows) {
  struct TCase {
    const char* what;
    QStringList files;
    QList<QStringList> rows;  // the cells from column 1 of every row afterwards
    QList<int> kinds;
    QStringList boxes;
  } cases[] = {
      {"three pictures",
       {"Data/Image/a.bmp", "Data/Image/b.jpg", "Data/Image/c.img"},
       {{"a.bmp", "Stop", "NoDir", "30", "2", "None", "None"},
        {"b.jpg", "Stop", "NoDir", "30", "2", "None", "None"},
        {"c.img", "Stop", "NoDir", "30", "2", "None", "None"}},
       {kindGraphic, kindGraphic, kindGraphic},
       {}},
      {"capital extensions",
       {"Data/Image/Photo.JPG", "Data/Image/Text.DAT"},
       {{"Photo.jpg", "Stop", "NoDir", "30", "2", "None", "None"}, {"Text.DAT", "Stop", "NoDir", "30", "2", "None", "None"}},
       {kindGraphic, kindPicture},
       {}},
      {"a text three boards wide",
       {"Data/Image/wide3.dat"},
       {{"wide3.dat", "Shift", "Left", "30", "0", "None", "None"}},
       {kindPicture},
       {}},
      {"a picture outside the image folder stops the adding",
       {"Data/Image/a.bmp", "Data/Video/stray.bmp", "Data/Image/b.jpg"},
       {{"a.bmp", "Stop", "NoDir", "30", "2", "None", "None"}},
       {kindGraphic},
       {FolderNotice("stray.bmp", "Data/Image")}},
      {"a text page outside is left out and the next file still comes",
       {"Data/Video/stray.dat", "Data/Image/b.jpg"},
       {{"b.jpg", "Stop", "NoDir", "30", "2", "None", "None"}},
       {kindGraphic},
       {FolderNotice("stray.dat", "Data/Image")}},
      {"pictures of other formats are named and left out, never read as text pages",
       {"Data/Image/p.png", "Data/Image/g.gif", "Data/Image/png.txt", "Data/Image/b.jpg"},
       {{"b.jpg", "Stop", "NoDir", "30", "2", "None", "None"}},
       {kindGraphic},
       {"p.png " + T("SchedulePictureFormat"), "g.gif " + T("SchedulePictureFormat"),
        "png.txt " + T("SchedulePictureFormat")}},
      {"a name in other letter cases is taken as the file it names",
       {"data/IMAGE/A.BMP"},
       {{"A.bmp", "Stop", "NoDir", "30", "2", "None", "None"}},
       {kindGraphic},
       {}},
      {"a name through another folder that leads into the image folder is taken",
       {"Data/Video/../Image/a.bmp"},
       {{"a.bmp", "Stop", "NoDir", "30", "2", "None", "None"}},
       {kindGraphic},
       {}},
      {"a folder whose name begins as the image folder's is outside it",
       {"Data/Image2/a.bmp"},
       {{" ", "Stop", "NoDir", "30", "2", "None", "None"}},
       {kindGraphic},
       {FolderNotice("a.bmp", "Data/Image")}},
      {"movies from the video folder",
       {"Data/Video/clip.frm", "Data/Video/clip.wmv"},
       {{"clip.frm", "None", "None", "0", "None", "None", "None"}, {"clip.wmv", "None", "None", "None", "None", "None", "None"}},
       {kindMovie, kindMovie},
       {}},
      {"a movie outside the video folder",
       {"Data/Image/clip.frm"},
       {{" ", "Stop", "NoDir", "30", "2", "None", "None"}},
       {kindGraphic},
       {FolderNotice("clip.frm", "Data/Video")}},
  };
  WriteData("Data/Image/clip.frm", "frm");
  WriteData("Data/Image2/a.bmp", "BM");
  ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(PathOf("Data/Image/p.png")));
  WriteData("Data/Image/g.gif", QByteArray("GIF89a\x08\x00\x08\x00", 10));  // its signature and size
  ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(PathOf("Data/Image/png.txt"), "PNG"));
  for (const TCase& c : cases) {
    tableServices.boxes.clear();
    Fresh();
    Item(0).Kind = kindGraphic;
    ChooseFiles(c.files);
    Choose(kindPicture);
    ASSERT_EQ(Rows(), c.rows.size()) << c.what;
    for (int r = 0; r < Rows(); ++r) {
      EXPECT_EQ(RowCells(r), c.rows.at(r)) << c.what << " row " << r;
      EXPECT_EQ(+Item(r).Kind, c.kinds.at(r)) << c.what << " row " << r;
    }
    EXPECT_EQ(Boxes(), c.boxes) << c.what;
    EXPECT_EQ(Workspace().Grid.CurrentItem(), Rows() - 1) << c.what;
  }
}

// Pictures chosen on a row in the middle of the list: the first takes the row, the next go in
// below it, and the rows after move down, numbered on.
TEST_F(KindChoiceTest, PicturesChosenInTheMiddleGoInBelowTheRow) {
  ListOf({"c.img", "Photo.JPG", "b.jpg"});
  for (int r = 0; r < 3; ++r) Item(r).Number = r + 1;
  Workspace().Grid.ShowRows(0, 2);
  Workspace().Grid.SetCurrentItem(0);
  ChooseFiles({"Data/Image/a.bmp", "Data/Image/b.jpg"});
  Choose(kindPicture);
  ASSERT_EQ(Rows(), 4);
  const QStringList files{"a.bmp", "b.jpg", "Photo.JPG", "b.jpg"};
  for (int r = 0; r < Rows(); ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(Cell(r, colNumber), QString::number(r + 1));
    EXPECT_EQ(+Item(r).Number, r + 1);
    EXPECT_EQ(Cell(r, colFile), files.at(r));
    EXPECT_EQ(Workspace().Grid.RowTexts(r), [&] {
      QStringList shown;
      for (int c = 0; c < table->columnCount(); ++c) shown << Cell(r, c);
      return shown;
    }());
  }
  EXPECT_EQ(Workspace().Grid.CurrentItem(), 1);
}

// The notice of a picture the list does not take, in each language.
TEST_F(KindChoiceTest, AnUnlistedPictureIsNamedInTheLanguageInForce) {
  ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(PathOf("Data/Image/p.png")));
  const struct {
    const char* language;
    const char* words;
  } cases[] = {{"korea", "이 형식의 그림은 표시목록에 넣을 수 없습니다."}, {"english", "Pictures of this format cannot go"}};
  for (const auto& c : cases) {
    UseLanguage(c.language);
    tableServices.boxes.clear();
    Fresh();
    ChooseFiles({"Data/Image/p.png"});
    const QByteArray record = ScheduleItemToBytes(Item(0));
    Choose(kindPicture);
    ASSERT_EQ(Boxes().size(), 1) << c.language;
    EXPECT_TRUE(Boxes().first().startsWith("p.png " + QString::fromUtf8(c.words))) << Boxes().first().toStdString();
    EXPECT_EQ(Cell(0, colFile), " ") << c.language;
    EXPECT_EQ(ScheduleItemToBytes(Item(0)), record) << c.language;  // nothing read from the picture
  }
}

TEST_F(KindChoiceTest, PictureKindDialogAndRecords) {
  Fresh();
  ChooseFiles({"Data/Image/a.bmp"});
  Item(0).MainExitEffect = 3;
  Item(0).BackgroundNumber = 4;
  Item(0).Reserved2 = 9;
  Choose(kindPicture);
  ASSERT_EQ(host.openDialogs.size(), 1u);
  const TOpenDialogArgs& args = host.openDialogs.back();
  EXPECT_EQ(args.title, "Select File");
  EXPECT_EQ(args.filter, "Image File (*.dat)|*.dat|All files (*.*)|*.*");  // all files: the pictures too
  EXPECT_EQ(args.folder, settings.ImageFolder);
  EXPECT_EQ(args.defaultExt, "dat");
  EXPECT_TRUE(args.multiSelect);
  EXPECT_EQ(ItemName(Item(0)), "a.bmp");
  EXPECT_EQ(Item(0).MainExitEffect, kEffectNotUsed);
  EXPECT_EQ(Item(0).SplitExitDirection, kEffectNotUsed);
  EXPECT_EQ(+Item(0).BackgroundNumber, 0);
  EXPECT_EQ(+Item(0).Reserved2, 0);
  EXPECT_EQ(host.drawnRows.back(), 1);
  EXPECT_EQ(Workspace().Schedule.ListPageCount, 1);
}

TEST_F(KindChoiceTest, TextPagesByLayout) {
  struct TCase {
    int formWidth;
    quint8 form, wide, high;
    QStringList cells;  // columns 2 to 9 as far as the layout has them
    quint8 mainExit[2], splitExit[2], splitEntry[2];
    int pages;
  } cases[] = {
      {1, 0, 3, 1, {"Shift", "Left", "30", "0"}, {2, 5}, {255, 255}, {7, 7}, 3},
      {2, 0, 1, 2, {"Stop", "NoDir", "30", "0", "None", "None"}, {2, 10}, {255, 255}, {255, 255}, 1},
      {2, 0, 2, 2, {"Shift", "Left", "30", "0", "None", "None"}, {2, 5}, {255, 255}, {255, 255}, 2},
      {2, 4, 2, 1, {"Stop", "NoDir", "30", "0", "Shift", "Left"}, {255, 255}, {2, 5}, {2, 5}, 1},
      {3, 0, 1, 1, {"Stop", "NoDir", "30", "2", "None", "None", "Stop", "NoDir"}, {0, 0}, {255, 255}, {255, 255}, 1},
      {3, 1, 1, 1, {"Stop", "NoDir", "30", "2", "Stop", "NoDir", "Stop", "NoDir"}, {0, 0}, {255, 255}, {0, 0}, 1},
  };
  for (const TCase& c : cases) {
    settings.FormWidth = c.formWidth;
    Fresh();
    WriteData("Data/Image/t.dat", TextDataFile(c.form, c.wide, c.high));
    // The picture kind keeps them in layout 1 (no split column); where the layout has the split
    // and exit cells the record holds what they show.
    Item(0).SplitEntryEffect = Item(0).SplitEntryDirection = 7;
    ChooseFiles({"Data/Image/t.dat"});
    Choose(kindPicture);
    QStringList cells = RowCells(0).mid(1);
    EXPECT_EQ(cells, c.cells) << c.formWidth << " " << int(c.form);
    const TScheduleItem& item = Item(0);
    EXPECT_EQ(item.MainExitEffect, c.mainExit[0]) << c.formWidth << " " << int(c.form);
    EXPECT_EQ(item.MainExitDirection, c.mainExit[1]);
    EXPECT_EQ(item.SplitExitEffect, c.splitExit[0]);
    EXPECT_EQ(item.SplitExitDirection, c.splitExit[1]);
    EXPECT_EQ(item.SplitEntryEffect, c.splitEntry[0]) << c.formWidth << " " << int(c.form);
    EXPECT_EQ(item.SplitEntryDirection, c.splitEntry[1]) << c.formWidth << " " << int(c.form);
    EXPECT_EQ(Workspace().Schedule.ListPageCount, c.pages);
  }
}

TEST_F(KindChoiceTest, UnreadableTextPageEndsTheChoice) {
  ListOf({"a.bmp"});
  host.drawnRows.clear();
  Workspace().Schedule.ListPageCount = 7;
  ChooseFiles({"Data/Image/empty.dat", "Data/Image/b.jpg"});
  Choose(kindPicture);
  EXPECT_EQ(Boxes(), QStringList{"empty.dat " + T("Message31")});
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(Cell(0, colFile), "a.bmp");  // the refused file changed nothing
  EXPECT_TRUE(host.drawnRows.empty());    // neither the memory panel nor the board image
  EXPECT_EQ(Workspace().Schedule.ListPageCount, 7);
}

// Every file, one or two too, is tested against the page limit before its row exists.
TEST_F(KindChoiceTest, PageLimitForEveryFile) {
  struct TCase {
    int limit;
    QStringList files;
    int rows;
    bool refused;
  } cases[] = {
      {3, {"Data/Image/wide3.dat"}, 1, false},                      // exactly full
      {2, {"Data/Image/wide3.dat"}, 1, true},                       // one file too many
      {3, {"Data/Image/a.bmp", "Data/Image/wide3.dat"}, 1, true},  // the second does not fit
      {4, {"Data/Image/a.bmp", "Data/Image/wide3.dat"}, 2, false},
      {3, {"Data/Image/a.bmp", "Data/Image/b.jpg", "Data/Image/c.img", "Data/Image/Photo.JPG"}, 3, true},
  };
  for (const TCase& c : cases) {
    settings.LimitSchCnt = c.limit;
    tableServices.boxes.clear();
    Fresh();
    Item(0).Kind = kindMovie;
    SetNameField(Item(0).FileName, "old.frm");
    ChooseFiles(c.files);
    Choose(kindPicture);
    EXPECT_EQ(Rows(), c.rows) << c.limit << " " << c.files.size();
    EXPECT_EQ(Boxes(), c.refused ? QStringList{T("Message34")} : QStringList()) << c.limit;
    if (c.files.size() == 1 && c.refused) {
      EXPECT_EQ(Cell(0, colFile), " ");  // the edited row as it was
      EXPECT_EQ(+Item(0).Kind, kindMovie);
      EXPECT_EQ(ItemName(Item(0)), "old.frm");
    }
  }
}

TEST_F(KindChoiceTest, NamesAreCutBetweenCharacters) {
  // 49 syllables (98 bytes) and ".bmp": 102 bytes; the field keeps 100 without half a syllable.
  const QString name = QString(49, QChar(0xAC00)) + ".bmp";
  WriteData("Data/Image/" + name, "BM");
  Fresh();
  ChooseFiles({"Data/Image/" + name});
  Choose(kindPicture);
  // The cut name names no file: the row shows no item, and the record keeps the cut name.
  EXPECT_EQ(Cell(0, colFile), "");
  const QByteArray stored = NameFieldBytes(Item(0).FileName);
  EXPECT_EQ(stored.size(), 100);
  EXPECT_EQ(platform::AnsiToUnicode(stored), QString(49, QChar(0xAC00)) + ".b");
}

TEST_F(KindChoiceTest, MovieKind) {
  board.ModuleWidth = 6;
  board.ModuleHeight = 2;
  settings.BackgroundColumn = true;
  WriteData("Data/Video/locked.frm", QByteArray(768, '\0'));
  QFile::setPermissions(PathOf("Data/Video/locked.frm"), QFileDevice::ReadOwner);  // read-only is enough
  QFile::link(PathOf("Data/Video/nowhere.frm"), PathOf("Data/Video/gone.frm"));   // cannot be opened
  ASSERT_TRUE(MakeFifo(PathOf("Data/Video/pipe.frm")));                             // no file: refused at once
  TFifoRescue rescue({PathOf("Data/Video/pipe.frm")}, std::chrono::seconds(3));
  struct TCase {
    QStringList files;
    int rows;
    int moviePages;
    QStringList boxes;
  } cases[] = {
      {{"Data/Video/clip.frm"}, 1, 1302, {}},
      {{"Data/Video/clip.frm", "Data/Video/clip.wmv", "Data/Video/locked.frm"}, 3, 1303, {}},
      // A file that is not there is named and left out; the next one still comes.
      {{"Data/Video/clip.frm", "Data/Video/gone.frm", "Data/Video/clip.wmv"}, 2, 1302, {"gone.frm " + T("Message06")}},
      // One that is there but is no plain file cannot be read: the choice stops.
      {{"Data/Video/clip.frm", "Data/Video/pipe.frm"}, 1, 1302, {"pipe.frm " + T("Message31")}},
      {{"Data/Image/a.bmp"}, 1, 0, {FolderNotice("a.bmp", "Data/Video")}},
  };
  for (const TCase& c : cases) {
    tableServices.boxes.clear();
    Fresh();
    ChooseFiles(c.files);
    Choose(kindMovie);
    EXPECT_EQ(Rows(), c.rows) << c.files.join(",").toStdString();
    EXPECT_EQ(Workspace().Schedule.MoviePageCount, c.moviePages) << c.files.join(",").toStdString();
    EXPECT_EQ(Boxes(), c.boxes);
    if (c.moviePages > 0) {
      EXPECT_EQ(RowCells(0), QStringList({"clip.frm", "None", "None", "0", "None", "None", "None", "None"}));
      EXPECT_EQ(Workspace().Schedule.ListPageCount, c.rows);
    }
  }
  EXPECT_FALSE(rescue.Rescued()) << "the movie kind waited for a writer to the FIFO";
}

TEST_F(KindChoiceTest, MovieFiltersByBoardModel) {
  Fresh();
  ChooseNothing();
  edit.VerInfo1 = "[KELM-G]-02x12";
  Choose(kindMovie);
  edit.VerInfo1 = "[KELM-H]-02x12";
  Choose(kindMovie);
  ASSERT_EQ(host.openDialogs.size(), 2u);
  EXPECT_EQ(host.openDialogs[0].filter,
            "Video Files(*.ANI;*.FRM;*.AVI;*.MPG;*.MPEG;*.WMV)|*.ani;*.frm;*.avi;*.mpg;*.mpeg;*.wmv|KELM Video Format "
            "Files(*.FRM)|*.frm|DVI VideoFiles(*.ANI;*.MPEG;MPG;*.WMV)|*.ani;*.mpeg;*mpg;*.wmv");
  EXPECT_EQ(host.openDialogs[1].filter, "Video Files(*.ANI;*.FRM)|*.ani;*.frm|KELM Video Format Files(*.FRM)|*.frm");
  EXPECT_EQ(host.openDialogs[1].folder, settings.VideoFolder);
  EXPECT_EQ(host.openDialogs[1].filterIndex, 0);  // as the last use left it
}

TEST_F(KindChoiceTest, InformationKindTakesTheRowWithoutAFile) {
  settings.LimitSchCnt = 1;  // full: an information kind inserts nothing anyway
  ListOf({"a.bmp"});
  Choose(kInfo01);
  EXPECT_TRUE(host.openDialogs.empty());
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(RowCells(0), QStringList({"Info.01-", "Stop", "NoDir", "30", "2", "None", "None"}));
  EXPECT_EQ(+Item(0).Kind, kInfo01);
  EXPECT_EQ(Item(0).MainExitEffect, 0);
  EXPECT_EQ(Item(0).MainExitDirection, 0);
  EXPECT_EQ(Item(0).SplitExitEffect, kEffectNotUsed);
  EXPECT_EQ(ItemName(Item(0)), "Info.01-");
  EXPECT_TRUE(tableServices.boxes.empty());
}

TEST_F(KindChoiceTest, SpareAndMeasurementKinds) {
  settings.BackgroundColumn = true;
  Fresh();
  ChooseFiles({"Data/Image/a.bmp", "Data/Image/Photo.JPG", "Data/Video/clip.frm", "Data/Video/stray.dat",
               "Data/Image/Text.DAT"});
  Choose(kSpare03);
  ASSERT_EQ(Rows(), 4);
  EXPECT_EQ(RowCells(0), QStringList({"Spare03-a.bmp", "Stop", "NoDir", "30", "2", "None", "None", "None"}));
  EXPECT_EQ(RowCells(1), QStringList({"Spare03-Photo.jpg", "Stop", "NoDir", "30", "2", "None", "None", "None"}));
  EXPECT_EQ(RowCells(2), QStringList({"clip.frm", "None", "None", "0", "None", "None", "None", "None"}));
  EXPECT_EQ(Cell(3, colFile), "Spare03-Text.DAT");  // the text page outside was left out, the next one came
  EXPECT_EQ(+Item(0).Kind, kSpare03);
  EXPECT_EQ(+Item(1).Kind, kSpare03);
  EXPECT_EQ(+Item(2).Kind, kindMovie);  // a movie under a spare kind is a movie
  EXPECT_EQ(+Item(3).Kind, kSpare03);   // a text page keeps the kind its cell carries
  EXPECT_EQ(ItemName(Item(1)), "Photo.jpg");  // the record names the file chosen
  EXPECT_EQ(Boxes(), QStringList{FolderNotice("stray.dat", "Data/Image")});

  Fresh();
  ChooseFiles({"Data/Image/Text.DAT"});
  Choose(kMeasure02);
  EXPECT_EQ(Cell(0, colFile), "Measure02-Text.DAT");
  EXPECT_EQ(+Item(0).Kind, kMeasure02);
  EXPECT_EQ(Item(0).SplitEntryEffect, kEffectNotUsed);  // form 0 in layout 2: the split area is not used
  EXPECT_EQ(Workspace().Schedule.ListPageCount, 1);
}

// Spare texts added with a text page and with a picture, saved and opened again: the records hold
// the spare kinds and the files chosen (read back by the record layout), the save fails nothing,
// and the rows come back as they were added.
TEST_F(KindChoiceTest, SpareRowsComeBackAsTheyWereAdded) {
  Fresh();
  ChooseFiles({"Data/Image/Text.DAT"});
  Choose(kindSpareFirst);  // Spare01
  Workspace().Grid.BAddClick();
  ChooseFiles({"Data/Image/Photo.JPG"});
  Choose(kindSpareFirst + 1);  // Spare02
  ASSERT_EQ(Rows(), 2);
  const QStringList added[] = {RowCells(0), RowCells(1)};
  ASSERT_EQ(added[0].first(), "Spare01-Text.DAT");
  ASSERT_EQ(added[1].first(), "Spare02-Photo.jpg");
  tableServices.boxes.clear();
  host.saveChoice = {true, Playlist("sp.pla"), 1};
  Workspace().FileCommands.BSaveClick();
  EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(" / ").toStdString();
  EXPECT_TRUE(tableServices.Logged("sp.pla [OK]"));
  EXPECT_FALSE(tableServices.Logged(T("Message31")));
  EXPECT_TRUE(Workspace().State.ScheduleSaved);

  const QByteArray file = ReadFile("Data/Playlist/sp.pla");
  ASSERT_EQ(file.size(), 2 * kScheduleItemSize);
  const struct {
    int kind;
    const char* name;
    int offset;
  } stored[] = {{kindSpareFirst, "Text.DAT", 0}, {kindSpareFirst + 1, "Photo.jpg", 1}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const char* record = file.constData() + i * kScheduleItemSize;
    EXPECT_EQ(int(qint8(record[13])), stored[i].kind);                        // the kind byte
    EXPECT_EQ(QByteArray(record + 15, 100), QByteArray(stored[i].name).leftJustified(100, '\0'));  // the name field
    EXPECT_EQ(qFromLittleEndian<qint32>(record + 4), stored[i].offset);      // its page in memory
    EXPECT_EQ(qFromLittleEndian<qint32>(record + 235), 1);                   // one page
  }

  host.openChoices = nullptr;
  host.openChoice = Playlist("sp.pla");
  Workspace().FileCommands.BOpenClick();
  ASSERT_EQ(Rows(), 2);
  EXPECT_EQ(RowCells(0), added[0]);
  EXPECT_EQ(RowCells(1), added[1]);
  EXPECT_EQ(+Item(0).Kind, kindSpareFirst);
  EXPECT_EQ(+Item(1).Kind, kindSpareFirst + 1);
  EXPECT_TRUE(Workspace().State.ScheduleSaved);
  EXPECT_FALSE(tableServices.Logged(T("Message31")));
}

TEST_F(KindChoiceTest, CancelledMeasurementChangesNothing) {
  ListOf({"a.bmp"});
  host.drawnRows.clear();
  ChooseNothing();
  Choose(kMeasure02);
  EXPECT_EQ(Cell(0, colFile), "a.bmp");
  EXPECT_EQ(+Item(0).Kind, kindGraphic);
  EXPECT_TRUE(host.drawnRows.empty());
}

class MessageKindTest : public KindChoiceTest {
 protected:
  // n general-message rows above an empty current row.
  void MessagesAbove(int n) {
    Fresh();
    for (int i = 0; i < n; ++i) ASSERT_TRUE(Workspace().Grid.InsertScheduleRow());
    for (int i = 0; i < n; ++i) PutItem(i, kindMessageFirst, "Message");
    Workspace().Grid.SetCurrentItem(n);
  }
  // A message text file whose layout record holds these bytes at 89 to 95.
  void MessageFile(const QString& name, std::array<quint8, 7> bytes) {
    QByteArray file(32 + 256, '\0');
    for (int i = 0; i < 7; ++i) file[32 + 89 + i] = char(bytes[size_t(i)]);
    WriteData("Data/Image/" + name, file);
  }
};

TEST_F(MessageKindTest, LimitBeforeAnyDialog) {
  MessagesAbove(10);
  Choose(kindMessageFirst);
  EXPECT_EQ(Boxes(), QStringList{T("Message34")});
  EXPECT_TRUE(host.openDialogs.empty());
  EXPECT_EQ(Rows(), 11);
  EXPECT_EQ(Cell(10, colFile), " ");
}

TEST_F(MessageKindTest, RowWithoutAFile) {
  for (int answer : {-1, int(mrCancel)}) {  // default settings; the question answered with None
    edit.ShowMessageText = answer >= 0;
    if (answer >= 0) tableServices.answers.enqueue(answer);
    ListOf({"a.bmp"});
    SetNameField(Item(0).SecondFileName, "left over");
    Choose(kindMessageFirst);
    EXPECT_EQ(RowCells(0), QStringList({"Message", "Stop", "NoDir", "30", "2", "None", "None"}));
    EXPECT_EQ(+Item(0).Kind, kindMessageFirst);
    EXPECT_EQ(NameFieldText(Item(0).SecondFileName), "");
    EXPECT_TRUE(host.openDialogs.empty());
  }
  ASSERT_EQ(tableServices.boxes.size(), 1u);
  EXPECT_EQ(tableServices.boxes[0].buttonCount, 3);
  EXPECT_EQ(tableServices.boxes[0].firstCaption, "Create");
  EXPECT_EQ(tableServices.boxes[0].secondCaption, "Open");
  EXPECT_EQ(tableServices.boxes[0].thirdCaption, "None");
}

TEST_F(MessageKindTest, DataFilesAreCountedOneByOne) {
  edit.ShowFormServerCtl = true;
  QDir().mkpath(PathOf("Data/Server"));
  QStringList files;
  for (int i = 1; i <= 5; ++i) {
    WriteData(QString("Data/Server/d%1.txt").arg(i), "text");
    files << QString("Data/Server/d%1.txt").arg(i);
  }
  MessagesAbove(8);
  ChooseFiles(files);
  Choose(kindMessageFirst);
  EXPECT_EQ(Rows(), 10);  // two more fit under SvrMsgMaxCnt 10
  EXPECT_EQ(Boxes(), QStringList{T("Message34")});
  EXPECT_EQ(Cell(8, colFile), "Message-d1.txt");
  EXPECT_EQ(Cell(9, colFile), "Message-d2.txt");
  EXPECT_EQ(NameFieldText(Item(9).SecondFileName), PathOf("Data/Server") + "/");
  EXPECT_EQ(+Item(9).Kind, kindMessageFirst);
  EXPECT_EQ(host.openDialogs.back().folder, settings.DataFolder);

  // The next choice opens where the row's file was.
  Workspace().Grid.SetCurrentItem(9);
  ChooseNothing();
  Choose(kindMessageFirst);
  EXPECT_EQ(host.openDialogs.back().folder, PathOf("Data/Server") + "/");
}

TEST_F(MessageKindTest, MessageTextFiles) {
  edit.ShowMessageText = true;
  MessageFile("news.mtf", {2, 5, 255, 0, 0, 3, 11});
  MessageFile("odd.mtf", {13, 40, 1, 5, 0, 19, 20});
  MessagesAbove(0);
  SetNameField(Item(0).SecondFileName, "left over");
  tableServices.answers.enqueue(mrNo);
  ChooseFiles({"Data/Image/news.mtf", "Data/Image/odd.mtf"});
  Choose(kindMessageFirst);
  ASSERT_EQ(Rows(), 2);
  EXPECT_EQ(RowCells(0), QStringList({"Message-news.mtf", "Shift", "Left", "30", "120(2Min)", "None", "None"}));
  EXPECT_EQ(Item(0).MainEntryEffect, effShift);
  EXPECT_EQ(Item(0).MainEntryDirection, dirLeft);
  EXPECT_EQ(Item(0).MainExitEffect, kEffectNotUsed);
  EXPECT_EQ(Item(0).MainExitDirection, kEffectNotUsed);
  // Effect bytes outside their tables show "XXXX"; a speed or hold byte outside its table names no
  // value, so the row keeps (and a save writes) the record's own; every row of the choice is a
  // finished message item.
  EXPECT_EQ(RowCells(1), QStringList({"Message-odd.mtf", "XXXX", "XXXX", "0(Fastest)", "0", "None", "None"}));
  EXPECT_EQ(qint32{Item(1).Speed}, 0);  // copies: the record's fields are packed
  EXPECT_EQ(qint32{Item(1).HoldTime}, 0);
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(+Item(r).Kind, kindMessageFirst) << r;
    EXPECT_EQ(NameFieldText(Item(r).SecondFileName), "") << r;
    EXPECT_EQ(Item(r).SplitExitEffect, kEffectNotUsed) << r;
  }
  EXPECT_EQ(host.openDialogs.back().filter, T("FormEntSetcbEnt2") + " Text File (*.mtf)|*.mtf|All files (*.*)|*.*");

  // Eight message items and five files under SvrMsgMaxCnt 10: two rows.
  MessagesAbove(8);
  QStringList five;
  for (int i = 0; i < 5; ++i) five << "Data/Image/news.mtf";
  tableServices.boxes.clear();
  tableServices.answers.enqueue(mrNo);
  ChooseFiles(five);
  Choose(kindMessageFirst);
  EXPECT_EQ(Rows(), 10);
  EXPECT_EQ(BoxText(1), T("Message34"));
}

TEST_F(MessageKindTest, CancelledOpenAndUnbuiltEditorChangeNothing) {
  edit.ShowMessageText = true;
  for (int answer : {int(mrNo), int(mrYes)}) {
    ListOf({"a.bmp"});
    tableServices.answers.enqueue(answer);
    ChooseNothing();
    Choose(kindMessageFirst);
    EXPECT_EQ(Cell(0, colFile), "a.bmp") << answer;
    EXPECT_EQ(+Item(0).Kind, kindGraphic) << answer;
  }
  ASSERT_EQ(editors.messageEditorPaths.size(), 1u);  // the message text editor did not load
  // Said in the operator's words, not by the window's class name.
  EXPECT_TRUE(tableServices.LoggedIn(T("ScheduleEditorNotOpened").arg(T("FormAdvTextCaption")), clRed));
  EXPECT_FALSE(tableServices.Logged("TFormMessageText"));

  // When it is, its applied file becomes the row.
  MessageFile("made.mtf", {3, 5, 255, 255, 0, 0, 1});
  editors.messageEditorResult = {true, true, PathOf("Data/Image/made.mtf"), false};
  tableServices.answers.enqueue(mrYes);
  Choose(kindMessageFirst);
  EXPECT_EQ(RowCells(0), QStringList({"Message-made.mtf", "Wipe", "Left", "0(Fastest)", "2", "None", "None"}));
  EXPECT_EQ(+Item(0).Kind, kindMessageFirst);
}

}  // namespace
