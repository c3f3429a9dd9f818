// The open, save and save-as commands, and the modify command's editors.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "../ScheduleTestSupport.h"
#include "lang/ProgramTexts.h"
#include "schedule/EffectCodes.h"
#include "schedule/ScheduleFiles.h"

namespace {

class ScheduleCommandsTest : public TScheduleTest {
 protected:
  TScheduleFileCommands& Commands() { return Workspace().FileCommands; }
  TScheduleState& State() { return Workspace().State; }
  void WriteList(const QString& relative, int records = 1) {
    WriteFile("Data/Image/a.bmp", "bmp");
    WriteFile(relative, ScheduleFileBytes(std::vector<TScheduleItem>(size_t(records), MakeItem(1, kindGraphic, "a.bmp"))));
  }
  void OpenList(const QString& relative) {
    host.openChoice = PathOf(relative);
    Commands().BOpenClick();
  }
};

TEST(ScheduleFolders, PicturesMoviesAndListsLieInsideData) {
  TScheduleSettings s;
  s.SetFoldersUnder("/opt/vt");
  const struct {
    QString folder;
    const char* expected;
  } cases[] = {{s.ImageFolder, "/opt/vt/Data/Image"},
               {s.VideoFolder, "/opt/vt/Data/Video"},
               {s.PlaylistFolder, "/opt/vt/Data/Playlist"},
               {s.SysFolder, "/opt/vt/Sys"}};
  for (const auto& c : cases) EXPECT_EQ(c.folder, c.expected);
}

TEST_F(ScheduleCommandsTest, OpenStartsInThePlaylistFolder) {
  Workspace().Settings.ScheduleFilePath = Playlist("gone.pla");
  host.openChoice.clear();
  Commands().BOpenClick();
  ASSERT_EQ(host.openDialogs.size(), 1u);
  EXPECT_EQ(host.openDialogs[0].title, "Open File");
  EXPECT_EQ(host.openDialogs[0].folder, settings.PlaylistFolder);
  EXPECT_EQ(host.openDialogs[0].fileName, "");
  EXPECT_EQ(host.openDialogs[0].filter, "Playlist File (*.pla)|*.pla|BG Playlist (*.bgp)|*.bgp|All files (*.*)|*.pla");

  host.confirmAnswer = false;
  Commands().BOpenClick();
  EXPECT_EQ(host.openDialogs.size(), 1u);  // cancelled at the save question
}

TEST_F(ScheduleCommandsTest, OpenRemembersMainAndBackgroundListsApart) {
  WriteList("Data/Playlist/Pool.vt3", 2);
  WriteList("Data/Playlist/Pool.pla", 3);
  Workspace().Settings.ScheduleFilePath = Playlist("Norel.pla");
  OpenList("Data/Playlist/Pool.vt3");
  EXPECT_EQ(Workspace().Settings.BackgroundListPath, Playlist("Pool.vt3"));
  EXPECT_EQ(Workspace().Settings.ScheduleFilePath, Playlist("Norel.pla"));
  EXPECT_EQ(Rows(), 2);
  EXPECT_TRUE(State().ScheduleSaved);
  EXPECT_EQ(host.caption, "PanelName6 (Pool.vt3)");
  OpenList("Data/Playlist/Pool.pla");
  EXPECT_EQ(Workspace().Settings.ScheduleFilePath, Playlist("Pool.pla"));
  EXPECT_EQ(State().OpenListPath, Playlist("Pool.pla"));
  EXPECT_EQ(Rows(), 3);
  EXPECT_EQ(Workspace().Grid.CurrentItem(), 0);
}

TEST_F(ScheduleCommandsTest, AnEmptyFileLeavesTheListOnScreen) {
  WriteList("Data/Playlist/Pool.pla", 3);
  OpenList("Data/Playlist/Pool.pla");
  WriteFile("Data/Playlist/empty.pla", {});
  OpenList("Data/Playlist/empty.pla");
  EXPECT_EQ(Rows(), 3);
  EXPECT_EQ(State().OpenListPath, Playlist("Pool.pla"));
}

TEST_F(ScheduleCommandsTest, SavingANewListAsksForANameAndProposesTheBoard) {
  struct TCase {
    int programType;
    const char* proposed;
  } cases[] = {{24, "2x6-24B-"}, {2, "2x6-02B-"}};
  for (const TCase& c : cases) {
    board.ProgramType = c.programType;
    workspace.reset();
    host.saveDialogs.clear();
    NewList();
    PutFileItem(0, kindGraphic, "a.bmp");
    EXPECT_EQ(Commands().BSaveClick(), TSaveOutcome::NotSaved);  // its name dialog cancelled
    ASSERT_EQ(host.saveDialogs.size(), 1u);
    EXPECT_EQ(host.saveDialogs[0].fileName, c.proposed);
    EXPECT_EQ(host.saveDialogs[0].title, "Save As");
    EXPECT_TRUE(host.windowEnabled);
  }
}

TEST_F(ScheduleCommandsTest, SaveAsTakesTheExtensionOfTheChosenFilter) {
  NewList();
  PutFileItem(0, kindGraphic, "a.bmp");
  QDir().mkpath(PathOf("Elsewhere"));
  host.saveChoice = {true, PathOf("Elsewhere/Pool"), 2};
  EXPECT_EQ(Commands().BSaveAsClick(), TSaveOutcome::SavedAndBuilt);
  EXPECT_TRUE(QFile::exists(PathOf("Elsewhere/Pool.bgp")));
  EXPECT_EQ(Workspace().Settings.BackgroundListPath, PathOf("Elsewhere/Pool.bgp"));
  EXPECT_EQ(State().OpenListPath, PathOf("Elsewhere/Pool.bgp"));
  EXPECT_TRUE(State().ScheduleSaved);
  EXPECT_EQ(editors.builtPaths, QStringList{PathOf("Elsewhere/Pool.bgp")});

  host.saveChoice = {true, Playlist("Pool.bgp"), 1};
  Commands().BSaveAsClick();
  EXPECT_TRUE(QFile::exists(Playlist("Pool.pla")));
  EXPECT_EQ(Workspace().Settings.ScheduleFilePath, Playlist("Pool.pla"));

  host.saveChoice = {true, Playlist(QString(101, 'n') + ".pla"), 1};
  EXPECT_EQ(Commands().BSaveAsClick(), TSaveOutcome::NotSaved);
  EXPECT_EQ(Workspace().Settings.ScheduleFilePath, Playlist("Pool.pla"));  // a name over 100 characters is refused
  EXPECT_TRUE(host.windowEnabled);
}

// A row whose item cell is empty stops Save and Save As before anything is asked or written, and
// each says so: the row, and why it shows no item.
TEST_F(ScheduleCommandsTest, AListWithARowWithoutAnItemIsNotSavedAndSaysWhichRow) {
  struct TCase {
    const char* name;
    qint8 kind;
    QString file;
    QString why;
  } cases[] = {
      {"its file is gone", kindGraphic, "gone.bmp", "(gone.bmp cannot be found)."},
      {"no item chosen", kindEmpty, "", "(no item has been chosen)."},
      {"a kind no list shows", kindSmallText, "small.txt", "(an item of kind 2 cannot be shown)."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    workspace.reset();
    services.boxes.clear();
    services.log.clear();
    WriteFile("Data/Image/a.bmp", "bmp");
    WriteFile("Data/Playlist/Pool.pla", ScheduleFileBytes({MakeItem(1, kindGraphic, "a.bmp"), MakeItem(2, c.kind, c.file),
                                                            MakeItem(3, kindGraphic, "a.bmp")}));
    OpenList("Data/Playlist/Pool.pla");
    ASSERT_EQ(Rows(), 3);
    ASSERT_EQ(Cell(1, colFile), "");
    const QByteArray before = ReadFile("Data/Playlist/Pool.pla");
    EXPECT_EQ(Commands().BSaveClick(), TSaveOutcome::NotSaved);
    EXPECT_EQ(Commands().BSaveAsClick(), TSaveOutcome::NotSaved);
    EXPECT_EQ(ReadFile("Data/Playlist/Pool.pla"), before);
    EXPECT_TRUE(host.saveDialogs.empty());
    EXPECT_TRUE(editors.builtPaths.isEmpty());
    EXPECT_TRUE(host.windowEnabled);
    ASSERT_EQ(services.boxes.size(), 2u);  // one a command
    const QString& box = services.boxes[0].message;
    EXPECT_TRUE(box.startsWith("\r\nPool.pla\r\n\r\nRow 2 shows no item, so the list was not saved\r\n" + c.why))
        << box.toStdString();
    EXPECT_EQ(services.boxes[0].colour, clRed);
    EXPECT_TRUE(services.Logged("Pool.pla: Row 2 shows no item, so the list was not saved " + c.why));
  }
}

TEST_F(ScheduleCommandsTest, SaveWritesBackToTheFolderTheListCameFrom) {
  WriteList("Other/Pool.pla", 2);
  OpenList("Other/Pool.pla");
  SetCell(0, colSpeed, "70");
  State().ScheduleSaved = false;
  Commands().BSaveClick();
  EXPECT_EQ(+ReadScheduleRecords(PathOf("Other/Pool.pla")).items.at(0).Speed, 70);
  EXPECT_FALSE(QFile::exists(Playlist("Pool.pla")));
  EXPECT_TRUE(QFile::exists(PathOf("Other/Pool.~pla")));
  EXPECT_TRUE(State().ScheduleSaved);
  EXPECT_TRUE(host.Enabled(TListCommand::FileTransfer));
}

// The list file written is the list saved, whatever the board file set said of its files (the
// compile names them itself): the save is not asked for again. Only the request that waited for
// the save (an upload, a drive copy) does not go on.
TEST_F(ScheduleCommandsTest, AFailedBoardFileSetStillSavesTheListButStopsItsRequest) {
  WriteList("Data/Playlist/Pool.pla", 1);
  OpenList("Data/Playlist/Pool.pla");
  State().ScheduleSaved = false;
  editors.buildResult = false;
  EXPECT_EQ(Commands().BSaveClick(), TSaveOutcome::Saved);
  EXPECT_TRUE(State().ScheduleSaved);
  EXPECT_TRUE(QFile::exists(Playlist("Pool.~pla")));  // the list file is written
}

// The board file set a save builds takes the form its caller asks for, through Save As too.
TEST_F(ScheduleCommandsTest, TheSaveHandsItsCallersFormToTheCompile) {
  WriteList("Data/Playlist/Pool.pla", 1);
  OpenList("Data/Playlist/Pool.pla");
  Commands().BSaveClick();
  Commands().BSaveClick({.sdMemory = true});
  NewList();
  PutFileItem(0, kindGraphic, "a.bmp");
  host.saveChoice = {true, Playlist("New"), 1};
  EXPECT_EQ(Commands().BSaveClick({.sdMemory = true}), TSaveOutcome::SavedAndBuilt);
  EXPECT_EQ(editors.builtPaths, (QStringList{Playlist("Pool.pla"), Playlist("Pool.pla"), Playlist("New.pla")}));
  EXPECT_EQ(editors.builtSdForms, (std::vector<bool>{false, true, true}));
}

TEST_F(ScheduleCommandsTest, AListNamedLikeTheDefaultIsSavedAs) {
  WriteList("Data/Playlist/Default.pla", 1);
  OpenList("Data/Playlist/Default.pla");
  Commands().BSaveClick();
  EXPECT_EQ(host.saveDialogs.size(), 1u);
}

// A list longer than the grid shows (past the page limit, past the 1024 records of the table, with
// a part of a record behind): every save writes back what the rows do not show, behind the rows
// and placed in the board memory after them, and the tail as it was; so does the next save, and
// the backup keeps the whole list too.
TEST_F(ScheduleCommandsTest, ALongListKeepsWhatTheGridDoesNotShow) {
  WriteFile("Data/Image/a.bmp", "bmp");
  struct TCase {
    const char* name;
    int records, pageLimit, rows;
    QByteArray part;
  } cases[] = {
      {"past the page limit", 300, 255, 255, {}},
      {"past the table", 1100, 5000, 1024, {}},
      {"past both", 1100, 255, 255, {}},
      {"a part of a record behind", 3, 255, 3, QByteArray(24, '\x7F')},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    settings.LimitSchCnt = c.pageLimit;
    workspace.reset();
    services.boxes.clear();
    std::vector<TScheduleItem> items;
    for (int i = 0; i < c.records; ++i) items.push_back(MakeItem(i + 1, kindGraphic, "a.bmp"));
    const QByteArray original = ScheduleFileBytes(items) + c.part;
    WriteFile("Data/Playlist/long.pla", original);
    OpenList("Data/Playlist/long.pla");
    ASSERT_EQ(Rows(), c.rows);
    EXPECT_EQ(services.boxes.size(), c.rows < c.records ? 1u : 0u);
    for (int save = 0; save < 2; ++save) {
      SCOPED_TRACE(save);
      SetCell(0, colSpeed, QString::number(70 + save));
      State().ScheduleSaved = false;
      Commands().BSaveClick();
      EXPECT_TRUE(State().ScheduleSaved);
      const QByteArray written = ReadFile("Data/Playlist/long.pla");
      ASSERT_EQ(written.size(), original.size());
      const std::vector<TScheduleItem> back = ReadScheduleRecords(Playlist("long.pla")).items;
      EXPECT_EQ(+back[0].Speed, 70 + save);
      // Behind the rows: the records as they were, each on the page after the one before.
      for (int i = c.rows; i < int(back.size()); ++i) {
        TScheduleItem expected = items[size_t(i)];
        expected.MemoryOffset = i;
        ASSERT_EQ(ScheduleItemToBytes(back[size_t(i)]), ScheduleItemToBytes(expected)) << i;
      }
      const qint64 table = qint64(back.size()) * kScheduleItemSize;
      EXPECT_EQ(written.mid(table), original.mid(table));
    }
    // The backup is the first save's list, whole as well.
    EXPECT_EQ(ReadFile("Data/Playlist/long.~pla").size(), original.size());
  }
}

// What a long list did not show goes with it: a new list, made at once or after the list was
// closed, saves its own rows and nothing of the list before.
TEST_F(ScheduleCommandsTest, AListMadeAfterALongOneSavesOnlyItsRows) {
  settings.LimitSchCnt = 255;
  for (const bool closedFirst : {false, true}) {
    SCOPED_TRACE(closedFirst ? "closed, then new" : "new");
    workspace.reset();
    WriteList("Data/Playlist/long.pla", 300);
    OpenList("Data/Playlist/long.pla");
    ASSERT_EQ(Rows(), 255);
    if (closedFirst) Workspace().Grid.BCloseClick();
    State().SkipSaveQuestion = true;
    Workspace().Grid.BNewClick();
    SetCell(0, colFile, "a.bmp");
    host.saveChoice = {true, Playlist("fresh.pla"), 1};
    Commands().BSaveClick();
    EXPECT_EQ(ReadScheduleRecords(Playlist("fresh.pla")).items.size(), 1u);
    EXPECT_EQ(ReadFile("Data/Playlist/long.pla").size(), 300 * kScheduleItemSize);
  }
}

// The file the records not shown lie in has changed since the list was opened: the save writes
// nothing and says why, as it cannot write them back.
TEST_F(ScheduleCommandsTest, ASaveOfALongListWhoseFileChangedWritesNothing) {
  WriteFile("Data/Image/a.bmp", "bmp");
  settings.LimitSchCnt = 5000;
  WriteList("Data/Playlist/long.pla", 1100);
  OpenList("Data/Playlist/long.pla");
  ASSERT_EQ(Rows(), 1024);
  const QByteArray changed = ScheduleFileBytes(std::vector<TScheduleItem>(1030, MakeItem(9, kindGraphic, "a.bmp")));
  WriteFile("Data/Playlist/long.pla", changed);
  services.boxes.clear();
  State().ScheduleSaved = false;
  Commands().BSaveClick();
  EXPECT_EQ(ReadFile("Data/Playlist/long.pla"), changed);
  EXPECT_FALSE(State().ScheduleSaved);
  EXPECT_TRUE(editors.builtPaths.isEmpty());
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_TRUE(services.boxes[0].message.contains("76 items not shown cannot be saved")) << services.boxes[0].message.toStdString();
  EXPECT_EQ(services.boxes[0].colour, clRed);
  EXPECT_TRUE(host.windowEnabled);
}

class ScheduleModifyTest : public TScheduleTest {
 protected:
  void OneRow(qint8 kind, const QString& cell) {
    NewList();
    PutFileItem(0, kind, cell);
  }
  void Modify() { Workspace().Modify.BModifyClick(); }
  QString LastBox() const { return services.boxes.empty() ? QString() : services.boxes.back().message; }
  // The text editor hands back the file it saved.
  void EditorSaves(const QString& file, bool gif = false) {
    editors.textEditorRun = [file, gif](const QString&) { return TEditorResult{true, true, file, gif}; };
  }
};

TEST_F(ScheduleModifyTest, ARowWithoutAFileIsReported) {
  OneRow(kindPicture, " ");
  Modify();
  EXPECT_EQ(LastBox(), "\r\nMessage37\r\n");
}

TEST_F(ScheduleModifyTest, EachFileGoesToItsEditor) {
  struct TCase {
    const char* cell;
    qint8 kind;
    const char* textEditor;
    const char* paint;
  } cases[] = {
      {"report.dat", kindPicture, "Data/Image/report.dat", ""},
      {"logo.ani", kindMovie, "Data/Video/logo.ani", ""},
      {"clip.avi", kindMovie, "", ""},
      {"pic.bmp", kindGraphic, "", "Data/Image/pic.bmp"},
      {"Info.01-clock.isf", 20, "", ""},
      {"Info.02-clock.isf", 21, "", "Data/Image/clock.isf"},
      {"Info.02-clock.dat", 21, "Data/Image/clock.dat", ""},
      {"note.cdm", kindPicture, "Data/Image/note.cdm", ""},
  };
  WriteFile("Data/Image/pic.bmp", "bmp");
  WriteFile("Data/Image/clock.isf", "isf");
  for (const TCase& c : cases) {
    editors.textEditorPaths.clear();
    editors.paintPaths.clear();
    OneRow(c.kind, c.cell);
    Modify();
    EXPECT_EQ(editors.textEditorPaths.join(""), *c.textEditor ? PathOf(c.textEditor) : QString()) << c.cell;
    EXPECT_EQ(editors.paintPaths.join(""), *c.paint ? PathOf(c.paint) : QString()) << c.cell;
  }
}

TEST_F(ScheduleModifyTest, PaintGetsANameWithoutBlanks) {
  WriteFile("Data/Image/my logo.bmp", "bmp");
  OneRow(kindGraphic, "my logo.bmp");
  Modify();
  EXPECT_TRUE(QFile::exists(PathOf("Data/Image/my_logo.bmp")));
  EXPECT_EQ(ItemName(Item(0)), "my_logo.bmp");
  EXPECT_EQ(Cell(0, colFile), "my_logo.bmp");
  EXPECT_EQ(editors.paintPaths, QStringList{PathOf("Data/Image/my_logo.bmp")});
  EXPECT_FALSE(Workspace().State.ScheduleSaved);

  OneRow(qint8(21), "Info.02-gone.isf");
  Modify();
  EXPECT_EQ(LastBox(), "\r\ngone.isf Message31\r\n");
}

// A rename the folder refuses: the row, its item and the file keep their name, the box and a red
// line give the reason in the program's words (not the system's English), and the picture editor
// does not start.
TEST_F(ScheduleModifyTest, ARenameThatFailsKeepsTheNameAndSaysWhy) {
  WriteFile("Data/Image/my logo.bmp", "bmp");
  OneRow(kindGraphic, "my logo.bmp");
  Workspace().State.ScheduleSaved = true;
  if (!MakeFolderReadOnly(PathOf("Data/Image"))) {
    RestoreFolder(PathOf("Data/Image"));
    GTEST_SKIP() << "no way to make a folder read-only here";
  }
  Modify();
  RestoreFolder(PathOf("Data/Image"));
  EXPECT_TRUE(QFile::exists(PathOf("Data/Image/my logo.bmp")));
  EXPECT_FALSE(QFile::exists(PathOf("Data/Image/my_logo.bmp")));
  EXPECT_EQ(ItemName(Item(0)), "my logo.bmp");
  EXPECT_EQ(Cell(0, colFile), "my logo.bmp");
  EXPECT_TRUE(editors.paintPaths.isEmpty());
  EXPECT_TRUE(Workspace().State.ScheduleSaved);
  EXPECT_TRUE(LastBox().contains("my logo.bmp cannot be renamed my_logo.bmp (")) << LastBox().toStdString();
  EXPECT_TRUE(services.LoggedIn("my logo.bmp cannot be renamed my_logo.bmp (", clRed));
  const QString why = lang::ProgramText("PlatformErrorPermission", lang::TUiBranch::English);
  EXPECT_TRUE(LastBox().contains("(" + why + ")")) << LastBox().toStdString();
}

TEST_F(ScheduleModifyTest, AnAppliedMessageTextTakesItsEffectsIntoTheRow) {
  QByteArray message(32 + 256, '\0');
  message[32 + 89] = 3;
  message[32 + 90] = 9;
  message[32 + 91] = 4;
  message[32 + 92] = 6;
  message[32 + 94] = 1;
  message[32 + 95] = 11;
  WriteFile("Data/Image/new.mtf", message);
  OneRow(qint8(kindMessageFirst), "Message-notice.mtf");
  editors.messageEditorResult = {true, true, "/elsewhere/new.mtf", false};
  Modify();
  EXPECT_EQ(editors.messageEditorPaths, QStringList{PathOf("Data/Image/notice.mtf")});
  EXPECT_EQ(Cell(0, colFile), "Message-new.mtf");
  EXPECT_EQ(Cell(0, colEffect), "Wipe");
  EXPECT_EQ(Cell(0, colDirection), "Left Up");
  EXPECT_EQ(Cell(0, colSpeed), "10");
  EXPECT_EQ(Cell(0, colHold), "120(2Min)");
  EXPECT_EQ(+Item(0).MainExitEffect, 4);
  EXPECT_EQ(+Item(0).SplitExitEffect, 0xFF);
  EXPECT_TRUE(editors.textEditorPaths.isEmpty());

  editors.messageEditorResult = {};
  Modify();
  EXPECT_TRUE(LastBox().contains("Message31"));
}

TEST_F(ScheduleModifyTest, WideAndTallTextsGetShiftingDefaults) {
  settings.FormWidth = 3;
  WriteFile("Data/Image/wide.dat", TextDataFile(0, 3));
  WriteFile("Data/Image/tall.dat", TextDataFile(0, 1, 2));
  OneRow(kindPicture, "old.dat");
  EditorSaves("wide.dat");
  Modify();
  EXPECT_EQ(Cell(0, colFile), "wide.dat");
  EXPECT_EQ(Cell(0, colEffect), "Shift");
  EXPECT_EQ(Cell(0, colDirection), "Left");
  EXPECT_EQ(Cell(0, colHold), "0");
  EXPECT_EQ(Cell(0, colSplitEffect), "None");
  EXPECT_EQ(Cell(0, colExitEffect), "Stop");
  // Layout 3 shows the main exit pair: the item holds the Stop its row shows, as the list is
  // written (the shifting exit goes where the layout does not show it).
  EXPECT_EQ(+Item(0).MainExitEffect, effStop);
  EXPECT_EQ(+Item(0).MainExitDirection, dirNoDir);
  EXPECT_EQ(+Item(0).SplitEntryEffect, 0xFF);
  EXPECT_EQ(Workspace().Schedule.ListPageCount, 3);

  EditorSaves("tall.dat");
  Modify();
  EXPECT_EQ(Cell(0, colEffect), "Stop");
  EXPECT_EQ(Cell(0, colHold), "0");
  EXPECT_EQ(+Item(0).MainExitDirection, dirNoDir);  // shown in layout 3, as above
  Workspace().Settings.FormWidth = 2;  // a layout without the exit pair keeps the shifting one
  OneRow(kindPicture, "old.dat");
  Modify();
  EXPECT_EQ(+Item(0).MainExitEffect, effShift);
  EXPECT_EQ(+Item(0).MainExitDirection, dirUpDown);
}

TEST_F(ScheduleModifyTest, AGifTextBecomesAMovieRow) {
  QByteArray ani(16, '\0');
  ani[2] = 1;   // one frame
  ani[4] = 8;   // 8 x 4 pixels
  ani[6] = 4;
  ani[8] = 2;   // two bits a pixel: 8 bytes of frames
  ani += QByteArray(8, 'f');
  QByteArray layout(256, '\0');
  layout[0] = 2;   // GIF edit
  layout[10] = 1;
  ani += layout;
  WriteFile("Data/Video/anim.ani", ani);
  OneRow(kindPicture, "old.dat");
  EditorSaves("anim.ani", true);
  Modify();
  EXPECT_EQ(+Item(0).Kind, kindMovie);
  EXPECT_EQ(Cell(0, colEffect), "None");
  EXPECT_EQ(Cell(0, colSpeed), "0");
  EXPECT_EQ(Cell(0, colHold), "None");
}

TEST_F(ScheduleModifyTest, ATextThatWouldPassThePageLimitIsRefused) {
  settings.LimitSchCnt = 4;
  WriteFile("Data/Image/wide.dat", TextDataFile(0, 4));
  OneRow(kindPicture, "old.dat");
  EditorSaves("wide.dat");
  Modify();
  EXPECT_EQ(Cell(0, colFile), "old.dat");
  EXPECT_EQ(LastBox(), "\r\nCan't add any Content more.\r\n");
}

}  // namespace
