// The set-up window's upload over loopback TCP against simulated boards: the single board, one
// sign, a group of three with a silent board, a refusal at the third board, the drive mode, and
// the list names each writer records.
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include "BoardSimUpload.h"
#include "UploadTestSupport.h"
#include "registry/SignRecord.h"
#include "upload/DriveExport.h"
#include "upload/ui/FormTransferOption.h"

namespace {

TEST(RecordSentListTest, EachWriterKeepsItsOwnRule) {
  const struct {
    const char* what;
    TSentListWriter writer;
    TSentListRoad road;
    const char* own;
    const char* group;
    int flag;
  } cases[] = {
      {"upload, single board", TSentListWriter::Upload, TSentListRoad::SingleBoard, "New.pla", "OldG.pla", 0},
      {"upload, sign", TSentListWriter::Upload, TSentListRoad::Sign, "New.pla", "OldG.pla", 0},
      {"upload, group", TSentListWriter::Upload, TSentListRoad::Group, "New.pla", "New.pla", 1},
      {"set-up window, single board", TSentListWriter::SetupWindow, TSentListRoad::SingleBoard, "New.pla", "OldG.pla", 0},
      {"set-up window, sign", TSentListWriter::SetupWindow, TSentListRoad::Sign, "New.pla", "OldG.pla", 7},
      {"set-up window, group", TSentListWriter::SetupWindow, TSentListRoad::Group, "Old.pla", "New.pla", 7},
      {"automatic transfer, single board", TSentListWriter::AutoTransfer, TSentListRoad::SingleBoard, "New.pla",
       "OldG.pla", 0},
      {"automatic transfer, sign", TSentListWriter::AutoTransfer, TSentListRoad::Sign, "New.pla", "New.pla", 7},
      {"automatic transfer, group", TSentListWriter::AutoTransfer, TSentListRoad::Group, "New.pla", "New.pla", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TSignRecord r;
    SetFieldText(r.LastListName, "Old.pla");
    SetFieldText(r.LastListName2, "OldG.pla");
    r.LastSendOk = 7;
    RecordSentList(r, "/lists/New.pla", c.writer, c.road);
    EXPECT_EQ(FieldText(r.LastListName), c.own);
    EXPECT_EQ(FieldText(r.LastListName2), c.group);
    EXPECT_EQ(r.LastSendOk, c.flag);
  }
  // A name of 70 bytes or more fills the field without a terminator.
  TSignRecord r;
  RecordSentList(r, QString(75, 'a') + ".pla", TSentListWriter::SetupWindow, TSentListRoad::Sign);
  EXPECT_EQ(FieldBytes(r.LastListName), QByteArray(70, 'a'));
}

class SetupUploadTest : public TUploadTest {
 protected:
  void SetUp() override {
    TUploadTest::SetUp();
    WriteFile("Data/Image/text.dat", PageFile(24, 1));
    WriteImage("Data/Image/pic.png", 96, 32, Qt::yellow);
    // The hub's list is its own file; the main window holds another one.
    hubPath = SetSchedule({MakeItem(1, kindPicture, "text.dat"), MakeItem(2, kindGraphic, "pic.png")}, "Hub.pla");
    SetSchedule({MakeItem(1, kindGraphic, "pic.png")}, "Main.pla");
    sim.config.specDepth = 24;
    signs.resize(1);
  }

  TScheduleUpload MakeUpload() {
    return TScheduleUpload(Context(), *compiler, [](int) -> std::optional<TTextRecordSection> { return std::nullopt; });
  }

  // The request of the hub: its path and choice, its lock counted.
  TSetupUploadRequest Request(int comboIndex = -1, const QString& comboText = {}) {
    TSetupUploadRequest r;
    r.listPath = hubPath;
    r.choice = {comboIndex, comboText};
    r.addressEntry = 1;
    r.controls = {[this] { ++locks; }, [this] { ++unlocks; }};
    r.driveExport = [this](const QString& path) { exported << path; };
    return r;
  }

  // A group of three signs on their own simulators ("G"), each remembering an old list.
  void UseGroupOfThree(TBoardSim* boards[3]) {
    signs.assign(3, TSignRecord{});
    for (int i = 0; i < 3; ++i) {
      TSignRecord& r = signs[size_t(i)];
      SetFieldText(r.SignName, QString("Board%1").arg(i + 1));
      SetFieldText(r.GroupName, "G");
      r.ComKind = ckTcpClient;
      SetFieldText(r.ComOrIp, "127.0.0.1");
      SetFieldText(r.BaudOrPort, QString::number(boards[i]->TcpPort()));
      SetFieldText(r.BoardNumber, QString("KELM 0%1").arg(i + 1));
      SetFieldText(r.LastListName, "Old.pla");
      SetFieldText(r.LastListName2, "OldG.pla");
    }
    link->settings.MultiComm = 1;
  }

  bool LoggedAbout(const QString& prefix, const QString& text) const {
    for (const TLoggedLine& l : services.log)
      if (l.prefix == prefix && l.message.contains(text)) return true;
    return false;
  }

  static std::vector<int> DisplayCommands(const TBoardSim& board) {
    std::vector<int> out;
    for (const TSimRequest& r : board.received)
      if (r.command == 0x45 && !r.data.empty()) out.push_back(r.data[0]);
    return out;
  }

  QString hubPath;
  int locks = 0, unlocks = 0;
  QStringList exported;
};

TEST_F(SetupUploadTest, TheSingleBoardGetsTheHubsListAndRecordZeroItsName) {
  UseTcpBoard();
  link->settings.KelmAddress = 5;
  link->settings.ReceiveAuto = true;
  SetFieldText(signs[0].LastListName, "Old.pla");
  signs[0].LastSendOk = 1;
  const TUploadOutcome outcome = MakeUpload().RunFromSetupWindow(Request());
  EXPECT_TRUE(outcome.started);
  EXPECT_EQ(outcome.boardsSent, 1);
  ExpectNoBoxes();
  EXPECT_EQ(DisplayCommands(sim), (std::vector<int>{2, 1}));
  // The commands go to KelmAddress, the file set to the address combo's entry.
  for (const TSimRequest& r : sim.received) EXPECT_EQ(r.address, r.command == 0x45 || r.command == 0x6B ? 5 : 1);
  EXPECT_TRUE(sim.files.count("text.dat"));
  EXPECT_TRUE(LoggedAbout("", "Playlist (Hub.pla) [OK]"));  // the schedule data names the hub's list
  EXPECT_EQ(FieldText(signs[0].LastListName), "Hub.pla");
  EXPECT_EQ(signs[0].LastSendOk, 0);
  EXPECT_TRUE(host.savedSignFiles.isEmpty());  // the main link saves no sign list
  EXPECT_EQ(locks, 1);
  EXPECT_EQ(unlocks, 1);
  EXPECT_TRUE(host.watchTimer);  // back on as ReceiveAuto says
}

// The hub's list is compiled and sent from its own file: the movie choice names it, and the main
// window's list stays as it was, record for record.
TEST_F(SetupUploadTest, TheHubsListIsCompiledFromItsFileAndTheMainWindowsListStays) {
  UseTcpBoard();
  WriteFile("Data/Video/clip.frm", MovieFile(2, 3000));
  WriteFile("Data/Playlist/Hub.pla", ScheduleFileBytes({MakeItem(1, kindPicture, "text.dat"), MakeItem(2, kindMovie, "clip.frm")}));
  const TSchedule shown = workspace->Schedule;
  QStringList offered;
  host.runDialog = [&](QDialog& dialog) {
    offered << dynamic_cast<TFormTransferOption&>(dialog).LabelSchedule->text();
    return 6;
  };
  const TUploadOutcome outcome = MakeUpload().RunFromSetupWindow(Request());
  EXPECT_EQ(outcome.boardsSent, 1);
  EXPECT_EQ(offered, QStringList{"Hub.pla"});
  EXPECT_TRUE(sim.files.count("text.dat"));
  EXPECT_TRUE(sim.files.count("clip.frm"));
  EXPECT_EQ(workspace->Schedule.ScheduleCount, shown.ScheduleCount);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(ScheduleItemToBytes(workspace->Schedule.Items[size_t(i)]), ScheduleItemToBytes(shown.Items[size_t(i)])) << i;
}

// A hub path whose list is not there (deleted, or a name typed wrong): a box names it and nothing
// is sent; the main window's schedule never goes in its place.
TEST_F(SetupUploadTest, AListThatIsNotThereIsNamedAndNothingIsSent) {
  UseTcpBoard();
  const std::vector<TScheduleItem> shown(workspace->Schedule.Items.begin(), workspace->Schedule.Items.begin() + 1);
  TSetupUploadRequest request = Request();
  request.listPath = settings.folders.playlist + "/Gone.pla";
  const TUploadOutcome outcome = MakeUpload().RunFromSetupWindow(request);
  EXPECT_FALSE(outcome.started);
  EXPECT_TRUE(sim.received.empty());
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(services.boxes[0].message, "\r\nGone.pla No file found.\r\n");
  EXPECT_FALSE(services.Logged("[OK]"));
  EXPECT_EQ(workspace->Schedule.ScheduleCount, 1);  // the main window's list as it was
  EXPECT_EQ(FieldText(workspace->Schedule.Items[0].FileName), FieldText(shown[0].FileName));
  EXPECT_EQ(locks, unlocks);
}

TEST_F(SetupUploadTest, OneSignWritesItsOwnNameAndSavesTheList) {
  TBoardSim* boards[3] = {&sim, &sim, &sim};
  UseGroupOfThree(boards);
  const TUploadOutcome outcome = MakeUpload().RunFromSetupWindow(Request(1 + 1, "Board2"));  // entries: G, Board1..3
  EXPECT_EQ(outcome.boardsSent, 1);
  EXPECT_EQ(FieldText(signs[1].LastListName), "Hub.pla");
  EXPECT_EQ(FieldText(signs[1].LastListName2), "OldG.pla");
  EXPECT_EQ(FieldText(signs[0].LastListName), "Old.pla");
  EXPECT_TRUE(LoggedAbout("Board2 : ", "Message60 OK]"));
  ASSERT_EQ(host.savedSignFiles.size(), 1);
}

TEST_F(SetupUploadTest, AGroupOfThreeWithASilentBoard) {
  TBoardSim second, third;
  ASSERT_TRUE(second.ListenTcp());
  ASSERT_TRUE(third.ListenTcp());
  second.config.silent = true;
  third.config.specDepth = 24;
  TBoardSim* boards[3] = {&sim, &second, &third};
  UseGroupOfThree(boards);
  TProgressShown shown;
  link->SetTransferProgressFactory(RecordingProgressFactory(services, shown));
  // The silent board's spec request fails: it is not judged on the first board's reply.
  const TUploadOutcome outcome = MakeUpload().RunFromSetupWindow(Request(0, "G"));
  // The progress names each board it serves with its place among the three, and never counts its
  // items past their total.
  const QString sign = services.UiText("FormSignInputLabel3");
  EXPECT_TRUE(shown.signs.contains(sign + " Board1 (board 1 of 3)")) << shown.signs.join(" | ").toStdString();
  EXPECT_TRUE(shown.signs.contains(sign + " Board3 (board 3 of 3)")) << shown.signs.join(" | ").toStdString();
  ASSERT_FALSE(shown.counts.isEmpty());
  for (const QString& count : shown.counts) {
    const QStringList figures = count.section(':', 1).split('/');
    ASSERT_EQ(figures.size(), 2) << count.toStdString();
    EXPECT_LE(figures[0].trimmed().toInt(), figures[1].trimmed().toInt()) << count.toStdString();
  }
  EXPECT_EQ(outcome.boardsSent, 2);
  EXPECT_EQ(outcome.boardsFailed, 1);
  EXPECT_EQ(second.Received(0x45), 0);
  EXPECT_EQ(DisplayCommands(third), (std::vector<int>{2, 1}));
  for (int i : {0, 2}) {
    EXPECT_EQ(FieldText(signs[size_t(i)].LastListName), "Old.pla");  // a group writes the group name only
    EXPECT_EQ(FieldText(signs[size_t(i)].LastListName2), "Hub.pla");
  }
  EXPECT_EQ(FieldText(signs[1].LastListName2), "OldG.pla");
  EXPECT_TRUE(LoggedAbout("Board2 : ", "Message60 FAIL]"));
  EXPECT_TRUE(services.boxes.empty());  // a group walk shows no box
  ASSERT_EQ(host.savedSignFiles.size(), 1);
  // The run ends with one line counting the boards, red for the one that failed.
  ASSERT_FALSE(services.log.empty());
  EXPECT_EQ(services.log.back().message, "Playlist (Hub.pla) : 2 of 3 boards done");
  EXPECT_EQ(services.log.back().colour, clRed);
}

TEST_F(SetupUploadTest, ARefusalAtTheThirdBoardEndsTheRunWithoutSavingAndClosesItsLink) {
  TBoardSim second, third;
  ASSERT_TRUE(second.ListenTcp());
  ASSERT_TRUE(third.ListenTcp());
  second.config.specDepth = 24;
  third.config.specDepth = 8;  // another colour depth: refused
  TBoardSim* boards[3] = {&sim, &second, &third};
  UseGroupOfThree(boards);
  const TUploadOutcome outcome = MakeUpload().RunFromSetupWindow(Request(0, "G"));
  EXPECT_EQ(outcome.boardsSent, 2);
  EXPECT_EQ(FieldText(signs[0].LastListName2), "Hub.pla");
  EXPECT_EQ(FieldText(signs[1].LastListName2), "Hub.pla");
  EXPECT_EQ(FieldText(signs[2].LastListName2), "OldG.pla");
  EXPECT_EQ(third.Received(0x45), 0);
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(services.boxes[0].colour, clRed);
  EXPECT_TRUE(LoggedAbout("Board3 : ", "Message87"));
  EXPECT_TRUE(host.savedSignFiles.isEmpty());
  // The refused board's link was closed, not left for the next open.
  EXPECT_FALSE(link->ClientModule() && link->ClientModule()->IsConnected());
  EXPECT_EQ(unlocks, 1);
}

TEST_F(SetupUploadTest, AFailedUploadRecordsNoNameAndAFailedSaveIsReported) {
  InjectBlockFault(sim, 0x92, 0, TSimBlockFault::WrongCrc, -1);
  TBoardSim* boards[3] = {&sim, &sim, &sim};
  UseGroupOfThree(boards);
  host.saveSucceeds = false;
  MakeUpload().RunFromSetupWindow(Request(1, "Board1"));  // entries: G, Board1 ..
  EXPECT_EQ(FieldText(signs[0].LastListName), "Old.pla");
  EXPECT_EQ(DisplayCommands(sim), (std::vector<int>{2, 1}));  // the board shows again
  EXPECT_TRUE(LoggedAbout("Board1 : ", "Playlist (Hub.pla) Transmission failure"));
  EXPECT_TRUE(LoggedAbout("", "was not saved"));
}

// A member whose board number or port is no number: a red line, and the next board follows.
TEST_F(SetupUploadTest, AGroupMemberThatDoesNotConvertGetsARedLineAndTheNextBoardFollows) {
  TBoardSim* boards[3] = {&sim, &sim, &sim};
  UseGroupOfThree(boards);
  SetFieldText(signs[0].BoardNumber, "KELM AB");
  SetFieldText(signs[1].BaudOrPort, "port");
  const TUploadOutcome outcome = MakeUpload().RunFromSetupWindow(Request(0, "G"));
  EXPECT_EQ(outcome.boardsSent, 1);
  EXPECT_TRUE(LoggedAbout("Board1 : ", "Message33"));
  EXPECT_TRUE(LoggedAbout("Board2 : ", "Message33"));
  EXPECT_EQ(FieldText(signs[2].LastListName2), "Hub.pla");
  EXPECT_TRUE(services.boxes.empty());
}

// A cancel in the progress window: the cancelled board shows again, no later board is visited.
TEST_F(SetupUploadTest, ACancelEndsTheRunAfterTheCancelledBoardShowsAgain) {
  TBoardSim second;
  ASSERT_TRUE(second.ListenTcp());
  second.config.specDepth = 24;
  TBoardSim* boards[3] = {&sim, &second, &second};
  UseGroupOfThree(boards);
  QObject::connect(&sim, &TBoardSim::RequestReceived, [&] {
    if (sim.received.back().command == 0x92) link->CancelByOperator();
  });
  const TUploadOutcome outcome = MakeUpload().RunFromSetupWindow(Request(0, "G"));
  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(DisplayCommands(sim), (std::vector<int>{2, 1}));
  EXPECT_TRUE(second.received.empty());
  EXPECT_EQ(FieldText(signs[0].LastListName2), "OldG.pla");
  EXPECT_FALSE(link->CancelRequested());
  EXPECT_EQ(unlocks, 1);
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_TRUE(services.LoggedIn(") : cancelled [FAIL], not served : Board1, Board2, Board3", clRed));
}

// A Cancel at every request the middle board of a group of three receives from the hub: after it
// that board gets nothing but its restart (none before its stop or after its own restart), so no
// message clear and no file after a Cancel in the stop; the last board gets nothing, no open
// fails, the cancel is said once in red and the summary counts the boards served.
TEST_F(SetupUploadTest, ACancelAtAnyRequestOfAGroupsBoardEndsTheRunAsCancelled) {
  TScheduleItem message = MakeItem(2, 50, "Message");
  message.HoldTime = 4;
  hubPath = SetSchedule({MakeItem(1, kindPicture, "text.dat"), message}, "Hub.pla");
  TBoardSim second, third;
  ASSERT_TRUE(second.ListenTcp());
  ASSERT_TRUE(third.ListenTcp());
  second.config.specDepth = third.config.specDepth = 24;
  TBoardSim* boards[3] = {&sim, &second, &third};
  UseGroupOfThree(boards);
  TUploadOutcome outcome;
  CancelAtEveryRequest({&sim, &second, &third}, second, *link, services,
                       [&] { outcome = MakeUpload().RunFromSetupWindow(Request(0, "G")); },
                       [&](const std::vector<TSimRequest>& whole, size_t at, const TCancelAtRequest& cancel) {
                         ASSERT_LT(FirstRequest(whole, 0x4B), whole.size());
                         EXPECT_EQ(RequestTexts(cancel.After()).join(", ").toStdString(),
                                   AllowedAfterCancel(whole, at, FirstRequest(whole, 0x45, 2)).join(", ").toStdString());
                         EXPECT_TRUE(third.received.empty());
                         const bool served = at + 1 == whole.size();  // only its restart was left
                         EXPECT_TRUE(outcome.cancelled);
                         EXPECT_EQ(outcome.boardsSent, served ? 2 : 1);
                         EXPECT_TRUE(CancelledWalkLogged(
                             services,
                             QString("Playlist (Hub.pla) : cancelled [FAIL], not served : ") +
                                 (served ? "Board3" : "Board2, Board3"),
                             QString("Playlist (Hub.pla) : %1 of 3 boards done").arg(served ? 2 : 1)));
                       });
}

// The board's messages are cleared when the hub's list holds general messages, wherever they lie
// against the main window's grid: beyond its rows, or on its current row.
TEST_F(SetupUploadTest, TheHubsListDecidesWhetherTheBoardsMessagesAreCleared) {
  UseTcpBoard();
  TScheduleItem message = MakeItem(3, 50, "Message");
  message.HoldTime = 4;
  const struct {
    const char* what;
    bool message;
    int gridRows, currentRow;
  } cases[] = {{"message beyond the grid's rows", true, 1, -1},
               {"message on the grid's current row", true, 3, 2},
               {"no message", false, 3, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sim.received.clear();
    std::vector<TScheduleItem> hub = {MakeItem(1, kindPicture, "text.dat"), MakeItem(2, kindGraphic, "pic.png")};
    if (c.message) hub.push_back(message);
    hubPath = SetSchedule(hub, "Hub.pla");
    SetSchedule({MakeItem(1, kindGraphic, "pic.png")}, "Main.pla");
    table->setRowCount(c.gridRows);
    table->setColumnCount(std::max(table->columnCount(), 1));
    table->setCurrentCell(c.currentRow, 0);
    ASSERT_EQ(table->currentRow(), c.currentRow);
    EXPECT_EQ(MakeUpload().RunFromSetupWindow(Request()).boardsSent, 1);
    EXPECT_TRUE(MessagesCleared(sim, c.message, 0x91));  // before the schedule data
  }
}

TEST_F(SetupUploadTest, DriveModeExportsTheHubsListAndOverwritesNoScheduleFile) {
  link->settings.LinkMode = 2;
  const QByteArray hubBytes = ReadFile("Data/Playlist/Hub.pla"), mainBytes = ReadFile("Data/Playlist/Main.pla");
  const TUploadOutcome outcome = MakeUpload().RunFromSetupWindow(Request());
  EXPECT_FALSE(outcome.started);
  EXPECT_EQ(exported, QStringList{hubPath});
  EXPECT_TRUE(sim.received.empty());
  EXPECT_EQ(unlocks, 1);
  // Compiled in the form of a board with an SD memory (names with the entries), as a drive's
  // boards read it, without the setting being changed for it.
  ASSERT_GE(WriteFolderFile("main_000.pla").size(), 14);
  EXPECT_TRUE(WriteFolderFile("main_000.pla")[10] & 4);
  EXPECT_FALSE(settings.UseSD);
  // The drive itself: the hub's compiled list, nothing saved first.
  QDir().mkpath(PathOf("stick"));
  TRemovableDriveExport drive(Context(), [this] { return std::vector<platform::TDriveInfo>{{PathOf("stick"), "/dev/sdb1", true}}; });
  ASSERT_TRUE(compiler->BuildBoardFileSet(hubPath, {.sdMemory = true}));
  EXPECT_TRUE(drive.RunCompiledList(hubPath));
  EXPECT_TRUE(QFileInfo::exists(PathOf("stick/text.dat")));
  EXPECT_TRUE(QFileInfo::exists(PathOf("stick/main_000.pla")));
  EXPECT_TRUE(LoggedAbout("", "Playlist (Hub.pla) [USB COPY OK]"));
  EXPECT_EQ(ReadFile("Data/Playlist/Hub.pla"), hubBytes);
  EXPECT_EQ(ReadFile("Data/Playlist/Main.pla"), mainBytes);
}

TEST_F(SetupUploadTest, AFailedCompileEndsTheRunUnlocked) {
  UseTcpBoard();
  ASSERT_TRUE(QFile::remove(PathOf("Data/Image/pic.png")));
  const TUploadOutcome outcome = MakeUpload().RunFromSetupWindow(Request());
  EXPECT_FALSE(outcome.started);
  EXPECT_TRUE(sim.received.empty());
  EXPECT_EQ(locks, 1);
  EXPECT_EQ(unlocks, 1);
}

}  // namespace
