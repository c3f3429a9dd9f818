#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QGroupBox>
#include <QToolButton>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QTest>

#include "link/SerialPorts.h"
#include "link/ui/SerialPortCombo.h"
#include "registry/ui/FormGroupName.h"
#include "registry/ui/FormSignInput.h"
#include "registry/ui/FormUserSet.h"
#include "registry/SignListFile.h"
#include "registry/ui/UpDown.h"
#include "lang/KeyLists.h"
#include "support/CaptionChecks.h"
#include "support/ProgramFolderTest.h"
#include "support/Screenshots.h"
#include "support/Faults.h"
#include "support/TestServices.h"

namespace {

TSignRecord Sign(const QString& name, quint8 kind, const QString& address, const QString& port) {
  TSignRecord r;
  SetFieldText(r.SignName, name);
  SetFieldText(r.GroupName, "Group1");
  r.ComKind = kind;
  SetFieldText(r.ComOrIp, address);
  SetFieldText(r.BaudOrPort, port);
  SetFieldText(r.BoardSize, "02006");
  SetFieldText(r.BoardNumber, "03");
  SetFieldText(r.Notice, "KELM Board");
  return r;
}

}  // namespace

class SignListWindowTest : public TProgramFolderTest {
 protected:
  void SetUp() override {
    TProgramFolderTest::SetUp();
    for (int i = 1; i <= 10; ++i) groups_ << "Group" + QString::number(i);
  }

  // Writes a sign list where the window looks for it at start.
  void WriteList(const std::vector<TSignRecord>& records, const QString& name = "Default.ssf") {
    WriteFile("Sys/" + name, {});
    ASSERT_TRUE(WriteSignFile(PathOf("Sys/" + name), records));
    settings_.SignFilePath = name;
  }

  std::unique_ptr<TFormUserSet> Open() {
    auto w = std::make_unique<TFormUserSet>(services_, TSignListContext{settings_, linkSettings_, board_}, list_, groups_);
    w->hooks.chooseFile = [this](const TFileDialogArgs& a) {
      dialogs_.push_back(a);
      return chosen_;
    };
    return w;
  }

  QString Cell(TFormUserSet& w, int row, int column) { return w.UserGrid->item(row, column)->text(); }

  TTestServices services_;
  TSignListSettings settings_;
  TLinkSettings linkSettings_;
  TBoardGeometry board_{.ProgramType = 24};
  TSignList list_;
  QStringList groups_;
  std::vector<TFileDialogArgs> dialogs_;
  QString chosen_;
};

TEST_F(SignListWindowTest, StartsWithOneDefaultSignWhenThereIsNoList) {
  auto w = Open();
  ASSERT_EQ(w->SignCount(), 1);
  EXPECT_EQ(Cell(*w, 0, 2), "KELM01");
  EXPECT_EQ(Cell(*w, 0, 4), "DisConnect");
  EXPECT_EQ(Cell(*w, 0, 5), DefaultSerialPort(MachineSerialPorts()));  // "COM1" where the machine has none
  EXPECT_EQ(Cell(*w, 0, 7), "02x006");
  EXPECT_EQ(w->UserGrid->columnCount(), 10);
  EXPECT_EQ(ReadFile("Sys/Default.ssf").size(), 300);
  EXPECT_EQ(settings_.SignFilePath, PathOf("Sys/Default.ssf"));
}

// Column widths are given in points of the Windows font; each caption still shows whole in the
// installed font, in both languages and both column sets (before, "Screen Size" lost its ends).
TEST_F(SignListWindowTest, HeaderCaptionsFitTheirColumns) {
  for (const char* language : {"english", "korea"}) {
    for (int linkMode : {0, 1}) {
      SCOPED_TRACE(testing::Message() << language << ", link mode " << linkMode);
      services_.texts.clear();
      for (const lang::TKeyRef& k : lang::LoaderKeys(lang::BranchOfLanguage(language)))
        services_.texts.insert(QString::fromLatin1(k.entry).trimmed(), QString::fromUtf8(k.text));
      linkSettings_.LinkMode = linkMode;
      auto w = Open();
      EXPECT_EQ(CutHeaderCaptions(*w->UserGrid), QStringList());
      SaveScreenshot(*w, QString("signlist-") + language + (linkMode ? "-lan" : ""));
    }
  }
}

// The address and port headers name the link mode's kind; a sign of another kind names its own
// in its cells (before, a serial sign's port stood under "IP" in a LAN list). VT_SCREENSHOT_DIR,
// under Xvfb: the list in both languages and both link modes.
TEST_F(SignListWindowTest, EachRowNamesItsOwnLinkKind) {
  WriteList({Sign("Serial", ckSerialPort, "/dev/ttyS0", "115200"), Sign("Client", ckTcpClient, "127.0.0.3", "5000"),
             Sign("Udp", ckUdp, "127.0.0.4", "5109")});
  const struct {
    int linkMode;
    QStringList headers;
    QStringList cells[3];  // address and port of each sign
  } cases[] = {
      {0, {"COM", "Baud"}, {{"/dev/ttyS0", "115200"}, {"IP: 127.0.0.3", "Port: 5000"}, {"IP: 127.0.0.4", "Port: 5109"}}},
      {1, {"IP", "Port"}, {{"COM: /dev/ttyS0", "Baud: 115200"}, {"127.0.0.3", "5000"}, {"127.0.0.4", "5109"}}},
  };
  for (const auto& c : cases) {
    for (const QString& language : {QString("english"), QString("korea")}) {
      SCOPED_TRACE(testing::Message() << language.toStdString() << ", link mode " << c.linkMode);
      services_.UseLanguage(language);
      linkSettings_.LinkMode = c.linkMode;
      auto w = Open();
      w->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
      EXPECT_EQ((QStringList{w->UserGrid->horizontalHeaderItem(5)->text(), w->UserGrid->horizontalHeaderItem(6)->text()}),
                c.headers);
      // A cell draws its text within the focus frame's margin and a pixel each side, left of the
      // grid line, eliding what does not fit there.
      const QFontMetrics metrics(w->UserGrid->font());
      const int margins = 2 * (w->UserGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w->UserGrid) + 1);
      for (int row = 0; row < 3; ++row) {
        EXPECT_EQ((QStringList{Cell(*w, row, 5), Cell(*w, row, 6)}), c.cells[row]);
        for (int column : {5, 6}) {
          const QString text = Cell(*w, row, column);
          const int room = w->UserGrid->visualItemRect(w->UserGrid->item(row, column)).width() - margins;
          EXPECT_EQ(metrics.elidedText(text, Qt::ElideRight, room).toStdString(), text.toStdString());
        }
      }
      SaveScreenshot(*w, QString("signlist-kinds-%1-%2").arg(language, c.linkMode ? "lan" : "serial"));
    }
  }
}

TEST_F(SignListWindowTest, LoadingTicksEverySignAndShowsItsFields) {
  std::vector<TSignRecord> records = {Sign("A", ckTcpClient, "127.0.0.1", "5000"),
                                      Sign("B", ckUdp, "127.0.0.2", "5001")};
  records[1].Connected = 1;
  SetFieldText(records[1].BoardSize, "03012");
  WriteList(records, "site.ssf");
  linkSettings_.LinkMode = 1;
  auto w = Open();
  ASSERT_EQ(w->SignCount(), 2);
  EXPECT_EQ(w->UserGrid->columnCount(), 9);
  for (const TSignRecord& r : w->SignRecords()) EXPECT_EQ(r.Selected, 1);
  EXPECT_EQ(w->UserGrid->item(1, 1)->checkState(), Qt::Checked);
  EXPECT_EQ(Cell(*w, 1, 4), "Connect");
  EXPECT_EQ(Cell(*w, 1, 6), "5001");
  EXPECT_EQ(Cell(*w, 1, 7), "03x012");
  EXPECT_EQ(Cell(*w, 1, 8), "KELM Board");
  EXPECT_TRUE(w->windowTitle().endsWith(" - site.ssf"));
}

TEST_F(SignListWindowTest, RowCommandsKeepGridAndRecordsInStep) {
  linkSettings_.LinkMode = 1;
  WriteList({Sign("A", ckTcpClient, "192.168.0.9", "5000")});
  auto w = Open();
  w->btnAdd->click();
  ASSERT_EQ(w->SignCount(), 2);
  EXPECT_EQ(Cell(*w, 1, 5), "192.168.0.10");
  EXPECT_EQ(w->CurrentRow(), 1);

  w->btnUp->click();
  EXPECT_EQ(Cell(*w, 0, 5), "192.168.0.10");
  EXPECT_EQ(Cell(*w, 0, 0), "1");
  EXPECT_EQ(w->CurrentRow(), 0);
  EXPECT_EQ(FieldText(w->SignRecords()[0].ComOrIp), "192.168.0.10");

  w->btnDupe->click();
  ASSERT_EQ(w->SignCount(), 3);
  EXPECT_EQ(w->CurrentRow(), 1);
  EXPECT_EQ(Cell(*w, 1, 5), "192.168.0.10");
  EXPECT_EQ(Cell(*w, 2, 0), "3");

  w->btnDown->click();  // the copy moves below the first sign
  EXPECT_EQ(w->CurrentRow(), 2);
  EXPECT_EQ(Cell(*w, 1, 5), "192.168.0.9");
  w->btnDelete->click();
  ASSERT_EQ(w->SignCount(), 2);
  EXPECT_EQ(Cell(*w, 0, 5), "192.168.0.10");
  EXPECT_EQ(Cell(*w, 1, 5), "192.168.0.9");
  EXPECT_EQ(Cell(*w, 1, 0), "2");
}

// A new serial sign takes the machine's first port, as a new install's link settings do ("COM1"
// where it has none); the signs of the list keep the ports they hold.
TEST_F(SignListWindowTest, NewSerialSignsTakeTheMachinesFirstPort) {
  WriteList({Sign("A", ckSerialPort, "COM3", "115200")});
  auto w = Open();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  for (const QStringList& machine : {QStringList{"/dev/ttyUSB0", "/dev/ttyUSB1"}, QStringList{}}) {
    w->hooks.machinePorts = [machine] { return machine; };
    QTest::mouseClick(w->btnAdd, Qt::LeftButton);
  }
  ASSERT_EQ(w->SignCount(), 3);
  EXPECT_EQ(Cell(*w, 0, 5), "COM3");
  EXPECT_EQ(Cell(*w, 1, 5), "/dev/ttyUSB0");
  EXPECT_EQ(Cell(*w, 2, 5), "COM1");
  EXPECT_EQ(FieldText(w->SignRecords()[0].ComOrIp), "COM3");
  EXPECT_EQ(FieldText(w->SignRecords()[1].ComOrIp), "/dev/ttyUSB0");
}

TEST_F(SignListWindowTest, TheCheckBoxColumnTicksOneSignAndSelectTicksAll) {
  WriteList({Sign("A", ckSerialPort, "COM1", "115200"), Sign("B", ckSerialPort, "COM2", "115200")});
  auto w = Open();
  w->UserGridMouseUp(1, 1);
  EXPECT_EQ(w->SignRecords()[1].Selected, 0);
  EXPECT_EQ(w->UserGrid->item(1, 1)->checkState(), Qt::Unchecked);
  w->UserGridMouseUp(1, 2);  // another column changes nothing
  EXPECT_EQ(w->SignRecords()[1].Selected, 0);
  w->cbSelect->setChecked(false);
  w->cbSelectClick();
  EXPECT_EQ(w->SignRecords()[0].Selected, 0);
  w->cbSelect->setChecked(true);
  w->cbSelectClick();
  EXPECT_EQ(w->SignRecords()[1].Selected, 1);
}

TEST_F(SignListWindowTest, SaveOfTheDefaultListAsksForANameAndMayCreateANewFile) {
  auto w = Open();
  chosen_ = PathOf("Sys/site.txt");
  w->btnSave->click();
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_TRUE(dialogs_[0].save);
  EXPECT_EQ(dialogs_[0].proposedFile, "RS232-");
  EXPECT_EQ(ReadFile("Sys/site.ssf").size(), 300);  // the extension is always .ssf
  EXPECT_EQ(settings_.SignFilePath, PathOf("Sys/site.ssf"));
  EXPECT_TRUE(w->windowTitle().endsWith(" - site.ssf"));

  w->btnAdd->click();
  w->btnSave->click();  // now saved under its own name without asking
  EXPECT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(ReadFile("Sys/site.ssf").size(), 600);
}

TEST_F(SignListWindowTest, SaveAsRefusesAFileNameOfMoreThan100Characters) {
  auto w = Open();
  chosen_ = PathOf("Sys/" + QString(97, 'n') + ".ssf");  // 101 characters with the extension
  w->btnSaveAs->click();
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_TRUE(services_.boxes[0].message.contains("Message52"));
  EXPECT_TRUE(services_.boxes[0].message.contains("Message53"));
  EXPECT_FALSE(QFile::exists(chosen_));
}

TEST_F(SignListWindowTest, AnIncompleteSignStopsTheSaveAndKeepsTheFile) {
  WriteList({Sign("A", ckSerialPort, "COM1", "115200")}, "site.ssf");
  auto w = Open();
  QByteArray before = ReadFile("Sys/site.ssf");
  SetFieldText(w->SignRecords()[0].Notice, " ");
  EXPECT_FALSE(w->SaveCurrentSignFile());
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_EQ(services_.boxes[0].message, "\r\nMessage55\r\n");
  EXPECT_EQ(ReadFile("Sys/site.ssf"), before);
}

TEST_F(SignListWindowTest, SavingInLanModeKeepsEachSignsBoardNumber) {
  linkSettings_.LinkMode = 1;
  std::vector<TSignRecord> records = {Sign("A", ckTcpClient, "127.0.0.1", "5000"),
                                      Sign("B", ckTcpClient, "127.0.0.2", "5000")};
  SetFieldText(records[1].BoardNumber, "09");
  WriteList(records, "lan.ssf");
  auto w = Open();
  w->cbKELM->setCurrentIndex(3);
  w->cbKELMClick();
  EXPECT_EQ(linkSettings_.KelmAddress, 3);
  ASSERT_TRUE(w->SaveCurrentSignFile());
  std::vector<TSignRecord> saved;
  ASSERT_EQ(ReadSignFile(PathOf("Sys/lan.ssf"), &saved), TSignFileRead::Loaded);
  EXPECT_EQ(FieldText(saved[0].BoardNumber), "03");
  EXPECT_EQ(FieldText(saved[1].BoardNumber), "09");
}

TEST_F(SignListWindowTest, OpenLoadsTheChosenFileOrKeepsTheList) {
  auto w = Open();
  ASSERT_TRUE(WriteSignFile(PathOf("other.ssf"), {Sign("X", ckSerialPort, "COM3", "9600"), Sign("Y", ckSerialPort, "COM4", "9600")}));
  chosen_ = PathOf("other.ssf");
  w->btnOpen->click();
  ASSERT_EQ(w->SignCount(), 2);
  EXPECT_EQ(settings_.SignFilePath, chosen_);

  WriteFile("empty.ssf", {});
  chosen_ = PathOf("empty.ssf");
  w->btnOpen->click();
  EXPECT_EQ(w->SignCount(), 2);
  EXPECT_EQ(settings_.SignFilePath, PathOf("other.ssf"));
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_TRUE(services_.boxes[0].message.contains("Message31"));
}

// Open over a list with an unsaved sign asks first, as the schedule's open does: Cancel keeps the
// list and asks for no file, No lets the edit go, Yes saves it first. A list as its file holds it
// asks nothing.
TEST_F(SignListWindowTest, OpenAsksBeforeAnotherFileReplacesUnsavedEdits) {
  ASSERT_TRUE(WriteSignFile(PathOf("other.ssf"), {Sign("X", ckSerialPort, "COM3", "9600")}));
  const struct {
    const char* name;
    bool edited;
    int answer;
    bool opened;
    int signsInFile;  // Default.ssf afterwards
  } cases[] = {{"cancel", true, mrCancel, false, 1}, {"box closed", true, mrNone, false, 1},
               {"no", true, mrNo, true, 1},          {"yes", true, mrYes, true, 2},
               {"nothing to save", false, mrNone, true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteList({Sign("A", ckSerialPort, "COM1", "115200")});
    services_.boxes.clear();
    services_.answers.clear();
    services_.answers.enqueue(c.answer);
    dialogs_.clear();
    chosen_ = PathOf("other.ssf");
    auto w = Open();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    if (c.edited) QTest::mouseClick(w->btnDupe, Qt::LeftButton, {}, w->btnDupe->rect().center());
    QTest::mouseClick(w->btnOpen, Qt::LeftButton, {}, w->btnOpen->rect().center());
    ASSERT_EQ(services_.boxes.size(), c.edited ? 1u : 0u);
    if (c.edited) EXPECT_EQ(services_.boxes[0].message, "\r\n" + services_.UiText("Message01") + "\r\n");
    EXPECT_EQ(dialogs_.size(), c.opened ? 1u : 0u);
    EXPECT_EQ(w->SignCount(), c.opened ? 1 : 2);
    EXPECT_EQ(FieldText(w->SignRecords()[0].SignName), c.opened ? "X" : "A");
    EXPECT_EQ(ReadFile("Sys/Default.ssf").size(), c.signsInFile * kSignRecordSize);
  }
}

TEST_F(SignListWindowTest, ColourDepthComboSetsTheProgramType) {
  auto w = Open();
  const int depths[] = {2, 3, 8, 24};
  for (int i = 0; i < 4; ++i) {
    w->cbProgramType->setCurrentIndex(i);
    w->cbProgramTypeClick();
    EXPECT_EQ(board_.ProgramType, depths[i]);
  }
}

TEST_F(SignListWindowTest, RenamingAGroupRenamesItInTheSigns) {
  WriteList({Sign("A", ckSerialPort, "COM1", "115200"), Sign("B", ckSerialPort, "COM2", "115200")});
  auto w = Open();
  int saved = 0;
  w->hooks.saveGroupNames = [&] { ++saved; };
  w->hooks.runDialog = [](QDialog& d) {
    auto& g = static_cast<TFormGroupName&>(d);
    EXPECT_EQ(g.SelectedIndex(), 0);
    g.eModify->setText("Lobby ");
    g.BNameModifyClick();
    return int(QDialog::Rejected);  // closed with Exit: the rename still stands
  };
  w->BGroupModifyClick();
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(groups_[0], "Lobby ");
  EXPECT_EQ(SignGroupText(w->SignRecords()[0]), "Lobby");
  EXPECT_EQ(Cell(*w, 1, 3), "Lobby ");
}

// A list of 300 signs: the 44 the list cannot hold are named in the log at load, and the save that
// comes before every board command (and at exit) writes all 300 back.
TEST_F(SignListWindowTest, SignsBeyondTheListAreNamedAndKeptByTheSave) {
  std::vector<TSignRecord> records;
  for (int n = 1; n <= 300; ++n) {
    records.push_back(Sign("S" + QString::number(n), ckSerialPort, "COM1", "115200"));
    records.back().Selected = 1;  // as a load leaves them
  }
  WriteList(records);
  const QByteArray before = ReadFile("Sys/Default.ssf") + QByteArray(120, 'p');  // and a part record
  WriteFile("Sys/Default.ssf", before);
  auto w = Open();
  EXPECT_EQ(w->SignCount(), 256);
  EXPECT_TRUE(services_.Logged("Default.ssf: signs 257 to 300 are beyond the 256"));
  EXPECT_TRUE(services_.Logged("S257, S258"));
  EXPECT_TRUE(services_.Logged("S300"));
  EXPECT_TRUE(services_.Logged("the last 120 bytes are no whole sign"));
  ASSERT_TRUE(w->SaveCurrentSignFile());
  EXPECT_EQ(ReadFile("Sys/Default.ssf"), before);
}

// A list that is there but cannot be read: the window works on a default list in memory, says
// so, and neither the start nor a later save replaces the file.
TEST_F(SignListWindowTest, AListThatCannotBeReadIsNeverReplaced) {
  VT_CONTINUE_IN_CHILD(child, EnterUnprivileged());
  WriteList({Sign("A", ckSerialPort, "COM1", "115200"), Sign("B", ckSerialPort, "COM2", "115200")});
  const QByteArray before = ReadFile("Sys/Default.ssf");
  ASSERT_TRUE(MakeUnreadable(PathOf("Sys/Default.ssf")));
  auto w = Open();
  EXPECT_EQ(w->SignCount(), 1);  // the default sign, in memory
  EXPECT_TRUE(services_.Logged("cannot be read; a default list is used and the file is left as it is"));
  EXPECT_FALSE(w->SaveCurrentSignFile());
  EXPECT_TRUE(services_.Logged("cannot be read, so it is not replaced"));
  QFile::setPermissions(PathOf("Sys/Default.ssf"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_EQ(ReadFile("Sys/Default.ssf"), before);
}

// A list far larger than a list of signs can be (1 GiB, a hole taking no room) is refused from its
// size unread, and kept as an unreadable one is: a default list in memory, the file never replaced.
TEST_F(SignListWindowTest, AListTooLargeIsRefusedFromItsSizeAndNeverReplaced) {
  ASSERT_TRUE(QDir().mkpath(PathOf("Sys")));
  if (!MakeSparseFile(PathOf("Sys/Default.ssf"), qint64(1) << 30)) GTEST_SKIP() << "no sparse files here";
  const qint64 before = BytesReadSoFar();
  auto w = Open();
  if (before >= 0) EXPECT_LT(BytesReadSoFar() - before, qint64(1) << 20) << "the list was read whole";
  EXPECT_EQ(w->SignCount(), 1);  // the default sign, in memory
  EXPECT_TRUE(services_.Logged("cannot be read; a default list is used and the file is left as it is"));
  EXPECT_TRUE(services_.LoggedIn("1073741824", clRed)) << "the reason is said";
  EXPECT_FALSE(w->SaveCurrentSignFile());
  EXPECT_TRUE(services_.Logged("cannot be read, so it is not replaced"));
  EXPECT_EQ(QFileInfo(PathOf("Sys/Default.ssf")).size(), qint64(1) << 30);
}

TEST_F(SignListWindowTest, FoundBoardsRebuildTheListInTheSysFolder) {
  linkSettings_.LinkMode = 1;
  linkSettings_.MultiComm = 1;
  WriteList({Sign("23-Lobby", ckTcpClient, "10.0.0.1", "4000"), Sign("Gone", ckTcpClient, "10.0.0.2", "4000")});
  auto w = Open();
  TLanSearchAddition found;
  TLanSearchBoard lobby;
  lobby.ipAddress = "127.000.000.023";
  lobby.port = 5000;
  lobby.name = "Lobby";
  TLanSearchBoard fresh = lobby;
  fresh.ipAddress = "127.0.0.24";
  fresh.name = "New";
  found.boards = {fresh, lobby};
  w->AddFoundBoards(found);
  ASSERT_EQ(w->SignCount(), 3);
  EXPECT_EQ(Cell(*w, 0, 2), "24-New");
  EXPECT_EQ(Cell(*w, 1, 5), "127.0.0.23");
  EXPECT_EQ(Cell(*w, 2, 2), "Gone");
  EXPECT_EQ(ReadFile("Sys/Default.ssf").size(), 900);
  for (const TSignRecord& r : w->SignRecords()) EXPECT_EQ(r.Selected, 1);
}

// ---- the record editor ---------------------------------------------------------------------------

class SignEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 1; i <= 10; ++i) groups_ << "Group" + QString::number(i);
    linkSettings_.Main_SRC_PORT = 5109;
  }
  std::unique_ptr<TFormSignInput> Edit(int row) {
    auto e = std::make_unique<TFormSignInput>(services_, list_, row, groups_,
                                              TSignListContext{settings_, linkSettings_, board_});
    return e;
  }
  TTestServices services_;
  TSignList list_;
  QStringList groups_;
  TSignListSettings settings_;
  TLinkSettings linkSettings_;
  TBoardGeometry board_{.ProgramType = 24};
};

TEST_F(SignEditorTest, ApplyWritesWhatTheBoxesShow) {
  list_.Records() = {Sign("A", ckSerialPort, "", "")};
  SetFieldText(list_.At(0).BoardSize, "03012");
  SetFieldText(list_.At(0).BoardNumber, "7");
  auto e = Edit(0);
  e->ComBox1->machinePorts = [] { return QStringList{}; };
  e->ShowRecord(0);
  EXPECT_EQ(e->ComBox1->currentText(), "COM1");  // an empty address on a machine without ports: COM1, 115200
  EXPECT_EQ(e->BaudBox1->currentText(), "115200");
  EXPECT_EQ(e->Edit7->text(), "07");
  EXPECT_EQ(e->Edit4->text(), "03");
  EXPECT_EQ(e->Edit5->text(), "012");
  e->Edit10->setText("Entrance");
  e->cbGroupName->setCurrentIndex(2);
  e->Edit6->setText("north  ");
  ASSERT_TRUE(e->BApplyClick());
  const TSignRecord& r = list_.At(0);
  EXPECT_EQ(FieldText(r.SignName), "Entrance");
  EXPECT_EQ(FieldText(r.GroupName), "Group3");
  EXPECT_EQ(FieldText(r.ComOrIp), "COM1");
  EXPECT_EQ(FieldText(r.BaudOrPort), "115200");
  EXPECT_EQ(FieldText(r.BoardNumber), "07");
  EXPECT_EQ(FieldText(r.BoardSize), "03012");
  EXPECT_EQ(FieldText(r.Notice), "north");
  EXPECT_EQ(r.ComKind, ckSerialPort);
}

TEST_F(SignEditorTest, NumberBoxesClampAndFormat) {
  list_.Records() = {Sign("A", ckSerialPort, "COM1", "115200")};
  auto e = Edit(0);
  e->Edit5->clear();
  QTest::keyClicks(e->Edit5, "999");
  EXPECT_EQ(e->Edit5->text(), "240");
  e->Edit4->setText("ab");
  e->Edit4KeyUp();
  EXPECT_EQ(e->Edit4->text(), "02");
  e->Edit7->setText("5");
  e->Edit7KeyUp();
  EXPECT_EQ(e->Edit7->text(), "05");
  e->UpDownWidth->up->click();
  EXPECT_EQ(e->Edit5->text(), "240");  // already at the top of its range
  ASSERT_TRUE(e->BApplyClick());
  EXPECT_EQ(FieldText(list_.At(0).BoardSize), "02240");
  EXPECT_EQ(FieldText(list_.At(0).BoardNumber), "05");
}

TEST_F(SignEditorTest, BoardNumbersShowAsTwoDigits) {
  const char* cases[][2] = {{"07", "07"}, {"7", "07"}, {"1207", "07"}, {"XY", "01"}};
  for (auto& c : cases) {
    list_.Records() = {Sign("A", ckSerialPort, "COM1", "115200")};
    SetFieldText(list_.At(0).BoardNumber, c[0]);
    EXPECT_EQ(Edit(0)->Edit7->text(), c[1]) << c[0];
  }
}

TEST_F(SignEditorTest, LinkKindsKeepTheirOwnAddressAndPort) {
  linkSettings_.LinkMode = 1;
  list_.Records() = {Sign("U", ckUdp, "127.0.0.7", "5300"), Sign("S", ckTcpServer, "127.0.0.9", "5400"),
                     Sign("T", ckTcpClient, "127.0.0.8", "5500")};
  auto e = Edit(0);
  EXPECT_TRUE(e->rbUDP->isChecked());
  EXPECT_EQ(e->Edit12->text(), "5300");  // its own port, not the program's local one
  ASSERT_TRUE(e->BApplyClick());
  EXPECT_EQ(FieldText(list_.At(0).BaudOrPort), "5300");
  EXPECT_EQ(FieldText(list_.At(0).ComOrIp), "127.0.0.7");

  e->BNextClick();
  EXPECT_TRUE(e->rbServer->isChecked());
  e->Edit11->setText("5401");
  ASSERT_TRUE(e->BApplyClick());
  EXPECT_EQ(FieldText(list_.At(1).ComOrIp), "127.0.0.9");
  EXPECT_EQ(FieldText(list_.At(1).BaudOrPort), "5401");
  EXPECT_EQ(list_.At(1).ComKind, ckTcpServer);

  e->BNextClick();
  e->rbUDP->setChecked(true);  // a TCP sign made a UDP one
  e->Edit12->setText("5109");
  ASSERT_TRUE(e->BApplyClick());
  EXPECT_EQ(list_.At(2).ComKind, ckUdp);
  EXPECT_EQ(FieldText(list_.At(2).ComOrIp), "127.0.0.8");
  EXPECT_EQ(FieldText(list_.At(2).BaudOrPort), "5109");
}

// A list made in the serial link mode, now in a LAN one: the row Add makes opens in the editor
// with a link kind it shows (the TCP client), not the hidden serial one.
TEST_F(SignEditorTest, ANewRowOpensWithTheLinkKindInForce) {
  for (int linkMode : {1, 0}) {
    SCOPED_TRACE(linkMode);
    linkSettings_.LinkMode = linkMode;
    const bool lan = linkMode != 0;
    list_.Records() = {Sign("A", lan ? ckSerialPort : ckTcpClient, lan ? "COM1" : "127.0.0.3", lan ? "115200" : "5000")};
    TNewSignContext context;
    context.linkMode = linkMode;
    ASSERT_TRUE(list_.Add(context));
    auto e = Edit(1);
    e->show();
    QRadioButton* shown = lan ? e->rbLAN : e->rbSerial;
    EXPECT_TRUE(shown->isChecked());
    if (lan) {
      EXPECT_TRUE(e->rbLAN->isVisible());
    }
    EXPECT_TRUE((lan ? e->gbLAN : e->gbSerial)->isEnabled());
    ASSERT_TRUE(e->BApplyClick());
    EXPECT_EQ(list_.At(1).ComKind, lan ? ckTcpClient : ckSerialPort);
    EXPECT_EQ(FieldText(list_.At(1).ComOrIp), lan ? "192.168.0.1" : "COM1");
  }
}

TEST_F(SignEditorTest, ALanSignInSerialModeKeepsItsLanLink) {
  list_.Records() = {Sign("L", ckTcpClient, "127.0.0.3", "5000")};
  auto e = Edit(0);
  EXPECT_TRUE(e->rbLAN->isChecked());
  EXPECT_FALSE(e->gbSerial->isEnabled());
  ASSERT_TRUE(e->BApplyClick());
  EXPECT_EQ(list_.At(0).ComKind, ckTcpClient);
  EXPECT_EQ(FieldText(list_.At(0).ComOrIp), "127.0.0.3");
}

// Every sign opens on its own link, whatever the link mode: a serial sign of a list in a LAN
// mode shows its kind and its port, a LAN sign in the serial mode its address; the operator can
// move it to another kind and back, and Apply keeps what is shown.
TEST_F(SignEditorTest, EverySignOpensOnItsOwnLinkWhateverTheLinkMode) {
  const struct {
    const char* name;
    int linkMode;
    TSignRecord sign;
    bool serial;  // the sign's kind: serial, else TCP client
  } cases[] = {
      {"serial sign, LAN mode", 1, Sign("S", ckSerialPort, "/dev/ttyS0", "57600"), true},
      {"serial sign, drive mode", 2, Sign("S", ckSerialPort, "/dev/ttyS0", "57600"), true},
      {"LAN sign, serial mode", 0, Sign("L", ckTcpClient, "127.0.0.3", "5000"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    linkSettings_.LinkMode = c.linkMode;
    list_.Records() = {c.sign};
    auto e = Edit(0);
    e->ComBox1->machinePorts = [] { return QStringList{"/dev/ttyS0", "/dev/ttyUSB0"}; };
    e->ShowRecord(0);
    e->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e.get()));
    QRadioButton* own = c.serial ? e->rbSerial : e->rbLAN;
    QRadioButton* other = c.serial ? e->rbLAN : e->rbSerial;
    QGroupBox* ownGroup = c.serial ? e->gbSerial : e->gbLAN;
    EXPECT_TRUE(own->isVisible());
    EXPECT_TRUE(own->isChecked());
    EXPECT_TRUE(ownGroup->isVisible());
    EXPECT_TRUE(ownGroup->isEnabled());
    if (c.serial) {
      EXPECT_EQ(e->ComBox1->currentText(), "/dev/ttyS0");
      EXPECT_EQ(e->BaudBox1->currentText(), "57600");
    } else {
      EXPECT_TRUE(e->Edit2->isVisible());
      EXPECT_EQ(e->Edit2->text(), "127.0.0.3");
      EXPECT_EQ(e->Edit3->text(), "5000");
    }
    ASSERT_TRUE(other->isVisible());
    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(8, other->height() / 2));
    EXPECT_TRUE(other->isChecked());
    EXPECT_FALSE(ownGroup->isEnabled());
    QTest::mouseClick(own, Qt::LeftButton, {}, QPoint(8, own->height() / 2));
    EXPECT_TRUE(ownGroup->isEnabled());
    QTest::mouseClick(e->BApply, Qt::LeftButton);
    const TSignRecord& r = list_.At(0);
    EXPECT_EQ(r.ComKind, c.serial ? ckSerialPort : ckTcpClient);
    EXPECT_EQ(FieldText(r.ComOrIp), c.serial ? "/dev/ttyS0" : "127.0.0.3");
    EXPECT_EQ(FieldText(r.BaudOrPort), c.serial ? "57600" : "5000");
  }
}

// A list of the link mode's own kinds shows only those, as the modes were designed: the serial
// mode its port with no kind to choose, the LAN modes their three kinds.
TEST_F(SignEditorTest, AListOfTheModesOwnKindsShowsOnlyThose) {
  list_.Records() = {Sign("S", ckSerialPort, "/dev/ttyS0", "115200")};
  linkSettings_.LinkMode = 0;
  auto serial = Edit(0);
  for (QWidget* w : std::initializer_list<QWidget*>{serial->rbSerial, serial->rbLAN, serial->gbLAN, serial->rbServer,
                                                    serial->gbServer, serial->rbUDP, serial->gbUDP})
    EXPECT_TRUE(w->isHidden());
  EXPECT_FALSE(serial->gbSerial->isHidden());

  list_.Records() = {Sign("T", ckTcpClient, "127.0.0.3", "5000"), Sign("U", ckUdp, "127.0.0.4", "5300")};
  linkSettings_.LinkMode = 1;
  auto lan = Edit(0);
  EXPECT_TRUE(lan->rbSerial->isHidden());
  EXPECT_TRUE(lan->gbSerial->isHidden());
  for (QWidget* w : std::initializer_list<QWidget*>{lan->rbLAN, lan->gbLAN, lan->rbServer, lan->gbServer, lan->rbUDP,
                                                    lan->gbUDP})
    EXPECT_FALSE(w->isHidden());
}

TEST_F(SignEditorTest, NavigationDropsUnappliedEditsAndFollowsTheRow) {
  list_.Records() = {Sign("A", ckSerialPort, "COM1", "115200"), Sign("B", ckSerialPort, "COM2", "115200"),
                     Sign("C", ckSerialPort, "COM3", "115200")};
  auto e = Edit(0);
  EXPECT_FALSE(e->BFirst->isEnabled());
  EXPECT_FALSE(e->BRev->isEnabled());
  EXPECT_TRUE(e->BNext->isEnabled());
  e->Edit10->setText("changed");
  e->BNextClick();
  EXPECT_EQ(e->Edit10->text(), "B");
  e->BFirstClick();
  EXPECT_EQ(e->Edit10->text(), "A");
  EXPECT_EQ(SignNameText(list_.At(0)), "A");
  e->BLastClick();
  EXPECT_EQ(e->CurrentRow(), 2);
  EXPECT_FALSE(e->BNext->isEnabled());
  EXPECT_FALSE(e->BLast->isEnabled());
  EXPECT_TRUE(e->BRev->isEnabled());

  list_.Records().resize(1);
  auto single = Edit(0);
  for (QPushButton* b : {single->BFirst, single->BRev, single->BNext, single->BLast}) EXPECT_FALSE(b->isEnabled());
}

// The sign's port list is the link window's: the machine's devices by their paths first, then a
// stored name as stored (a "COM2" of a list made on Windows stays readable and is kept on apply);
// a sign without a port shows the machine's first.
TEST_F(SignEditorTest, SerialPortsComeFromTheMachineAsInTheLinkWindow) {
  const QStringList machine{"/dev/ttyS0", "/dev/ttyUSB0"};
  EXPECT_EQ(SerialPortChoices(machine, {"COM2"}), machine + QStringList{"COM2"});
  EXPECT_EQ(SerialPortChoices(machine, {"/dev/ttyUSB0"}), machine);
  EXPECT_EQ(SerialPortChoices({}, {""}), QStringList{});
  EXPECT_EQ(DefaultSerialPort(machine), "/dev/ttyS0");
  EXPECT_EQ(DefaultSerialPort({}), "COM1");

  list_.Records() = {Sign("A", ckSerialPort, "COM2", "115200"), Sign("B", ckSerialPort, "", "")};
  auto e = Edit(0);
  e->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(e.get()));
  e->ComBox1->machinePorts = [&machine] { return machine; };
  e->ShowRecord(0);
  EXPECT_EQ(e->ComBox1->currentText(), "COM2");
  QStringList offered;
  for (int i = 0; i < e->ComBox1->count(); ++i) offered << e->ComBox1->itemText(i);
  EXPECT_EQ(offered, machine + QStringList{"COM2"});
  QTest::mouseClick(e->BApply, Qt::LeftButton);
  EXPECT_EQ(FieldText(list_.At(0).ComOrIp), "COM2");
  QTest::mouseClick(e->BNext, Qt::LeftButton);
  EXPECT_EQ(e->ComBox1->currentText(), "/dev/ttyS0");
  EXPECT_EQ(e->ComBox1->count(), 2);
  QTest::mouseClick(e->BApply, Qt::LeftButton);
  EXPECT_EQ(FieldText(list_.At(1).ComOrIp), "/dev/ttyS0");
}

// The sign editor in English and Korean with the machine's ports listed (VT_SCREENSHOT_DIR, under
// Xvfb); its port box shows a device path whole.
TEST_F(SignEditorTest, Screenshot) {
  list_.Records() = {Sign("A", ckSerialPort, "COM2", "115200")};
  for (const QString& language : {QString("english"), QString("korea")}) {
    services_.UseLanguage(language);
    auto e = Edit(0);
    e->ComBox1->machinePorts = [] { return QStringList{"/dev/ttyS0", "/dev/ttyUSB0"}; };
    e->ShowRecord(0);
    e->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e.get()));
    EXPECT_EQ(CutComboBoxText(*e->ComBox1, "/dev/ttyUSB0"), QString());
    SaveScreenshot(*e, "signinput-" + language, e->ComBox1);
  }
  // A LAN link mode over a list that holds a serial sign: every kind is offered.
  linkSettings_.LinkMode = 1;
  list_.Records() = {Sign("A", ckSerialPort, "/dev/ttyS0", "115200"), Sign("B", ckTcpClient, "127.0.0.3", "5000")};
  for (const QString& language : {QString("english"), QString("korea")}) {
    services_.UseLanguage(language);
    auto e = Edit(0);
    e->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e.get()));
    SaveScreenshot(*e, "signinput-lanmode-" + language);
  }
}

TEST_F(SignEditorTest, ABaudRateNotInTheListShows115200) {
  list_.Records() = {Sign("A", ckSerialPort, "COM2", "1200")};
  auto e = Edit(0);
  EXPECT_EQ(e->ComBox1->currentText(), "COM2");
  EXPECT_EQ(e->BaudBox1->currentText(), "115200");
}

// ---- the group name editor ------------------------------------------------------------------------

TEST(GroupNameEditorTest, RenamesOneEntryAtATime) {
  TTestServices services;
  QStringList names;
  for (int i = 1; i <= 10; ++i) names << "Group" + QString::number(i);
  TFormGroupName g(services, names);
  g.SetSelectedIndex(2);
  g.eModify->setText("   ");
  g.BNameModifyClick();
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(services.boxes[0].message, "\r\nMessage63\r\n");
  EXPECT_EQ(g.Names()[2], "Group3");
  g.eModify->setText("Hall ");
  g.BNameModifyClick();
  EXPECT_EQ(g.Names()[2], "Hall ");

  std::vector<TGroupRename> renames = StoreGroupNames(g.Names(), &names);
  EXPECT_EQ(names[2], "Hall ");
  ASSERT_EQ(renames.size(), 1u);
  EXPECT_EQ(renames[0].from, "Group3");
}

TEST(GroupNameEditorTest, ANameStillInUseIsNoRename) {
  QStringList names = {"A", "B", "C"};
  std::vector<TGroupRename> renames = StoreGroupNames({"A", "A", "D"}, &names);
  ASSERT_EQ(renames.size(), 2u);  // B -> A and C -> D; A itself still stands
  EXPECT_EQ(renames[0].from, "B");
  EXPECT_EQ(renames[1].to, "D");
}
