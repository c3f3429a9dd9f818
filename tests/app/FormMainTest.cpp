#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTcpServer>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include "app/FormMain.h"
#include "app/MainSchedule.h"
#include "link/BoardLink.h"
#include "platform/CodePage.h"
#include "app/FrameLayout.h"
#include "app/StringGrid.h"
#include "appcore/ui/CaptionFit.h"
#include "platform/EventWait.h"
#include "platform/IniFile.h"
#include "registry/ui/FormUserSet.h"
#include "support/Faults.h"
#include "support/ProgramFolderTest.h"

namespace {

class FormMainTest : public TProgramFolderTest {
 protected:
  // Builds the window; the message boxes are answered from answers_ and recorded in boxes_.
  void Build() {
    form_ = std::make_unique<TFormMain>();
    form_->MessageBoxHook = [this](const TMessageBoxArgs& args) {
      boxes_.push_back(args);
      if (answers_.empty()) return int(mrNone);
      const int a = answers_.front();
      answers_.erase(answers_.begin());
      return a;
    };
    form_->RunDialogHook = [](QDialog&) { return 0; };  // no window stays open in a test
    form_->Schedule().openDialog = [](const TOpenDialogArgs&) { return QStringList(); };
    form_->Schedule().saveDialog = [](const TOpenDialogArgs&) { return TSaveDialogResult{}; };
  }
  void Start() {
    Build();
    form_->FormCreate();
  }
  QStringList LogLines() const { return form_->RichEditLog->toPlainText().split('\n', Qt::SkipEmptyParts); }
  bool Logged(const QString& text) const {
    for (const QString& l : LogLines())
      if (l.contains(text)) return true;
    return false;
  }
  void WriteLanguage(const QByteArray& body) { WriteFile("Sys/lang/vt_english.ini", body); }
  // The UI text of a key as the loaded table holds it, and its length in ANSI bytes.
  QString T(const char* key) const { return form_->UiText(key); }
  int AnsiLength(const char* key) const { return static_cast<int>(platform::UnicodeToAnsi(T(key)).size()); }

  std::unique_ptr<TFormMain> form_;
  std::vector<TMessageBoxArgs> boxes_;
  std::vector<int> answers_;
};

// A FIFO where a stored file is expected used to hold the start in its open until something
// wrote to it. Every file the start reads is one here; the start runs through on defaults and
// leaves the settings FIFO as it is.
TEST_F(FormMainTest, StartDoesNotWaitOnAFifoInAStoredFilesPlace) {
  QStringList fifos;
  for (const char* f : {"Vantoric.ini", "Sys/lang/vt_english.ini", "Sys/lang/vt_korea.ini", "Sys/group.ini", "Sys/Default.msf",
                        "Sys/Default.ssf", "Sys/RetryRun.ini", "Sys/TimeSetData.dat", "Sys/ProtocolData.dat",
                        "Sys/MsgInforData.dat", "Sys/DirectIPData.dat", "KELM/param000.set"}) {
    ASSERT_TRUE(MakeFifo(PathOf(f))) << f;
    fifos << PathOf(f);
  }
  TFifoRescue rescue(fifos);
  Start();
  EXPECT_FALSE(rescue.Rescued()) << "the start waited for a writer to a FIFO";
  EXPECT_FALSE(LogLines().isEmpty());
  form_.reset();
  EXPECT_FALSE(rescue.Rescued()) << "closing waited for a writer to a FIFO";
  EXPECT_FALSE(QFileInfo(PathOf("Vantoric.ini")).isFile());
}

TEST_F(FormMainTest, StartInAnEmptyFolderCreatesTheTreeAndLogsTheStart) {
  Start();
  for (const char* f : {"Data", "Data/Image", "Data/Playlist", "Data/Video", "Sys", "Sys/Font", "Sys/Skin", "Memory",
                        "Memory/Write", "Memory/Read", "KELM", "Log", "Firmware", "Sys/Backup", "Sys/BGImage"})
    EXPECT_TRUE(QDir(PathOf(f)).exists()) << f;
  EXPECT_EQ(QDir::currentPath(), QDir(folder_).canonicalPath());
  EXPECT_TRUE(QFile::exists(PathOf("Vantoric.ini")));
  EXPECT_EQ(platform::TIniFile(PathOf("Sys/RetryRun.ini")).ReadRaw("Server", "ServerCommFail"), "0");
  EXPECT_FALSE(QFile::exists(PathOf("Sys/group.ini")));

  const QStringList lines = LogLines();
  ASSERT_EQ(lines.size(), 5);
  EXPECT_TRUE(lines[0].endsWith("\t Vantoric " + T("Message70")));
  EXPECT_TRUE(lines[1].endsWith("\t " + T("Message71")));
  EXPECT_TRUE(lines[2].endsWith(QString(122, '-')));
  EXPECT_TRUE(lines[3].endsWith("\t Vantoric " + T("LogMessage02")));
  EXPECT_TRUE(lines[4].endsWith("\t " + T("FormComportrbSerial")));  // link mode serial

  const TMenuSetupBlock defaults = TMenuSetupBlock::Defaults();
  EXPECT_EQ(form_->MenuSetup.ToBytes(), defaults.ToBytes());  // byte 25 stays 1 without a file
  EXPECT_EQ(form_->Settings.Link.MultiComm, 0);
  EXPECT_EQ(form_->GroupNames[0], "Group1");
  EXPECT_EQ(form_->HoldTimeTexts.size(), 20);
  EXPECT_EQ(form_->HoldTimeTexts.last(), "32400(9Hour)");
  EXPECT_EQ(form_->Settings.Schedule.DefaultScheduleName, "Default.pla");
  EXPECT_TRUE(form_->PanelBitBtn->isHidden());
  EXPECT_TRUE(form_->TePanel1->isHidden());
  EXPECT_FALSE(form_->PanelBoardMain->isHidden());
  EXPECT_TRUE(form_->SpeedButtonPreview->isEnabled());  // the new, empty list may be previewed
  EXPECT_FALSE(form_->Link().ServerSocket1().IsListening());
  EXPECT_TRUE(form_->NowTimer->isActive());
  EXPECT_FALSE(form_->GolfTimer->isActive());

  ASSERT_TRUE(form_->BootTimer->isActive());
  EXPECT_TRUE(form_->BootTimer->isSingleShot());
  EXPECT_EQ(form_->BootTimer->interval(), 500);
  QObject::connect(form_->BootTimer, &QTimer::timeout, [] { platform::NotifyWaiters(); });
  platform::WaitUntil([&] { return form_->BootTimerRan; }, 5000);
  EXPECT_TRUE(form_->BootTimerRan);
  EXPECT_FALSE(form_->BootTimer->isActive());
}

// The files a first start makes from the built-in defaults (the language file, the retry count,
// the board parameters, the sign list and, at the close, the settings) hold nothing the operator
// made: they are written plainly, without the syncs that took half the time of a first start.
// What the operator changes afterwards is saved through the whole-file writer, which flushes it.
TEST_F(FormMainTest, AFirstStartWritesItsDefaultFilesPlainlyTheOperatorsSavesWhole) {
  using TCall = TInjectedWriteFailure::TCall;
  const TInjectedWriteFailure noFlush(TCall::Fsync);  // every flush to the disk fails
  Start();
  form_->show();
  form_->close();  // the close saves the settings
  EXPECT_EQ(TInjectedWriteFailure::Failures(), 0) << "a file of the first start was flushed to the disk";
  EXPECT_GT(ReadFile("Sys/lang/vt_english.ini").size(), 10000);
  EXPECT_EQ(platform::TIniFile(PathOf("Sys/RetryRun.ini")).ReadRaw("Server", "ServerCommFail"), "0");
  EXPECT_EQ(ReadFile("Memory/Write/param000.set").size(), 510);
  EXPECT_EQ(ReadFile("Sys/Default.ssf").size(), 300);
  const QByteArray settings = ReadFile("Vantoric.ini");
  EXPECT_EQ(platform::TIniFile(PathOf("Vantoric.ini")).ReadRaw("Main", "ModuleWidth"), "6");
  for (const char* name : {"Vantoric.ini", "Sys/Default.ssf", "Sys/RetryRun.ini", "Memory/Write/param000.set"})
    EXPECT_FALSE(QFile::exists(PathOf(name) + ".new~")) << name;

  // The operator's saves ask for the flush: each fails here and leaves its file as it was.
  form_->Settings.Board.ModuleWidth = 12;
  EXPECT_FALSE(form_->SaveSettings());
  EXPECT_EQ(ReadFile("Vantoric.ini"), settings);
  const QByteArray signs = ReadFile("Sys/Default.ssf");
  EXPECT_FALSE(form_->SignListWindow().SaveCurrentSignFile());
  EXPECT_EQ(ReadFile("Sys/Default.ssf"), signs);
  const QByteArray params = ReadFile("Memory/Write/param000.set");
  EXPECT_FALSE(form_->Link().BoardParamFile(TParamFileMode::Store));
  EXPECT_EQ(ReadFile("Memory/Write/param000.set"), params);
  EXPECT_EQ(TInjectedWriteFailure::Failures(), 3);
  form_.reset();

  // A later start finds every file and writes none of them again.
  const TInjectedWriteFailure anyWrite(TCall::Write);
  Start();
  form_->show();
  form_->close();
  EXPECT_EQ(TInjectedWriteFailure::Failures(), 0) << "a later start wrote a file again";
}

// The movie libraries (with all they pull in, over a hundred shared objects) come with the first
// clip played, never with the start: loading them took longer than the rest of the start.
TEST_F(FormMainTest, StartsWithoutTheMovieLibraries) {
  Start();
  QFile maps("/proc/self/maps");
  ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
  const QByteArray mapped = maps.readAll();
  for (const char* library : {"libavcodec.so", "libavformat.so", "libswscale.so"})
    EXPECT_FALSE(mapped.contains(library)) << library;
}

// A new install's settings and its sign list both take the machine's first serial port: one
// look-up serves the whole start (each walks every tty device of the machine); once started,
// every ask looks again, as a port may have come or gone.
TEST_F(FormMainTest, AStartLooksUpTheSerialPortsOnce) {
  Build();
  int lookUps = 0;
  form_->SerialPortLister = [&lookUps] {
    ++lookUps;
    return QStringList{"/dev/ttyUSB3", "/dev/ttyUSB4"};
  };
  form_->FormCreate();
  EXPECT_EQ(lookUps, 1);
  EXPECT_EQ(form_->Settings.Link.PortUse1, "/dev/ttyUSB3");
  ASSERT_TRUE(form_->SignListRead());
  ASSERT_EQ(form_->SignListWindow().SignCount(), 1);
  EXPECT_EQ(FieldText(form_->SignListWindow().SignRecords()[0].ComOrIp), "/dev/ttyUSB3");
  ASSERT_TRUE(form_->SignListWindow().hooks.machinePorts);
  EXPECT_EQ(form_->SignListWindow().hooks.machinePorts().value(0), "/dev/ttyUSB3");
  EXPECT_EQ(lookUps, 2);
}

TEST_F(FormMainTest, WindowTitleShowsTheVersionAndColourDepth) {
  Start();
  EXPECT_EQ(form_->windowTitle(), "Vantoric - 3Color [Ver " + form_->VersionParts.value(0) + "." +
                                      form_->VersionParts.value(1) + form_->VersionParts.value(2) + "]" +
                                      QString(40, ' ') + form_->Settings.ShowTitleRight);
}

TEST_F(FormMainTest, BoardViewFollowsTheBoardSizeAndZoom) {
  WriteLanguage("[MainButton]\r\nPanelName2=Contents' Preview\r\n[FormUserSet]\r\nFormUserSetGrid12=R\r\nFormUserSetGrid13=C\r\n");
  Start();
  form_->show();
  // The worked example: 6 by 2 modules at zoom 2.
  EXPECT_EQ(form_->PanelPreMain->size(), QSize(192, 64));
  EXPECT_EQ(form_->PanelBoard->size(), QSize(192, 64));
  EXPECT_EQ(form_->PBoardSide->size(), QSize(197, 69));
  EXPECT_EQ(form_->PanelShowName->text(), "Contents' Preview (2R x 6C)");
  EXPECT_EQ(form_->PanelPreView->height(), 128);  // 69 + 26 + 14 is below the least height
  EXPECT_EQ(form_->PBoardSide->x(), (form_->PanelBoardMain->width() - 197) / 2);

  form_->Settings.Board.ModuleHeight = 4;
  form_->LayOutBoardView();
  form_->FormResize();
  EXPECT_EQ(form_->PBoardSide->size(), QSize(197, 133));
  EXPECT_EQ(form_->PanelPreView->height(), 133 + 26 + 14);
  EXPECT_GE(form_->PBoardSide->y(), 26);

  form_->Settings.Board.ModuleWidth = 1;
  form_->Settings.Board.ModuleHeight = 1;
  form_->MenuSetup.PreviewContentsZoom = 1;
  form_->LayOutBoardView();
  form_->FormResize();
  EXPECT_EQ(form_->PanelPreView->height(), 128);
  EXPECT_EQ(form_->PBoardSide->size(), QSize(21, 21));
  EXPECT_EQ(form_->PanelShowName->text(), "Contents' Preview (1R x 1C)");
}

// Stored sizes no board has, among them sizes that overflow once turned into pixels or memory
// pages (the board view, the memory panel), start the window on the default size with a red
// line naming the stored value; a size within the limits beside it is kept.
TEST_F(FormMainTest, AStoredBoardSizeOutOfRangeStartsWithTheDefault) {
  struct TCase {
    const char* width;
    const char* height;
    int expectedWidth, expectedHeight;
    const char* named;
  } const cases[] = {
      {"268435456", "2", 6, 2, "ModuleWidth=268435456 is out of range"},
      {"2147483647", "4", 6, 4, "ModuleWidth=2147483647 is out of range"},
      {"12", "-2147483648", 12, 2, "ModuleHeight=-2147483648 is out of range"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.width) + " x " + c.height);
    WriteFile("Vantoric.ini", QByteArray("[Main]\r\nModuleWidth=") + c.width + "\r\nModuleHeight=" + c.height + "\r\n");
    Start();
    form_->show();
    EXPECT_EQ(form_->Settings.Board.ModuleWidth, c.expectedWidth);
    EXPECT_EQ(form_->Settings.Board.ModuleHeight, c.expectedHeight);
    EXPECT_TRUE(Logged(QString("Vantoric.ini: ") + c.named)) << LogLines().join("\n").toStdString();
    form_.reset();
  }
}

// The start's lines reach the view together once the start is done: each still its own
// paragraph in its own colour, in the order written, and a line after the start goes below them.
TEST_F(FormMainTest, TheStartsLogLinesKeepTheirOrderAndColours) {
  WriteFile("Vantoric.ini", "[Main]\r\nModuleWidth=268435456\r\n");
  Start();
  form_->WriteLog("", "after the start", clBlue);
  struct TShown {
    QString text;
    QColor colour;
  };
  std::vector<TShown> shown;
  for (QTextBlock b = form_->RichEditLog->document()->begin(); b.isValid(); b = b.next())
    shown.push_back({b.text(), b.begin() != b.end() ? b.begin().fragment().charFormat().foreground().color() : QColor()});
  const struct {
    QString text;
    QColor colour;
  } expected[] = {
      {"\t Vantoric.ini: ModuleWidth=268435456 is out of range", QColor(255, 0, 0)},
      {"\t Vantoric " + T("Message70"), QColor(0, 0, 0)},
      {"\t " + T("Message71"), QColor(0, 0, 0)},
      {QString(122, '-'), QColor(0, 0, 0)},
      {"\t Vantoric " + T("LogMessage02"), QColor(0, 0, 0)},
      {"\t " + T("FormComportrbSerial"), QColor(0, 0, 0)},
      {"\t after the start", QColor(0, 0, 255)},
  };
  ASSERT_EQ(shown.size(), std::size(expected)) << LogLines().join("\n").toStdString();
  for (size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(shown[i].text.toStdString());
    EXPECT_TRUE(shown[i].text.contains(expected[i].text));
    EXPECT_EQ(shown[i].colour, expected[i].colour);
  }
}

TEST_F(FormMainTest, BoardAddressListUsesTheControllerWord) {
  WriteFile("Vantoric.ini", "[USER]\r\nShowControler=ABC\r\n[Main]\r\nKelmAddress=7\r\n");
  Start();
  ASSERT_EQ(form_->cbKELMAddress->count(), 16);
  EXPECT_EQ(form_->cbKELMAddress->itemText(0), "ABC 00");
  EXPECT_EQ(form_->cbKELMAddress->itemText(15), "ABC 15");
  EXPECT_EQ(form_->cbKELMAddress->currentIndex(), 7);
  EXPECT_EQ(form_->Settings.Link.KelmAddress, 7);
}

TEST_F(FormMainTest, AShortMenuSetupFileFillsItsBytesAndTheZoomsTheirDefaults) {
  WriteFile("Sys/Default.msf", QByteArray(10, '\x01'));
  Start();
  const QByteArray bytes = form_->MenuSetup.ToBytes();
  EXPECT_EQ(bytes.left(10), QByteArray(10, '\x01'));
  EXPECT_EQ(bytes[10], 0);
  EXPECT_EQ(bytes[24], 2);
  EXPECT_EQ(bytes[25], 4);
  EXPECT_EQ(bytes[26], 2);
  EXPECT_EQ(form_->Settings.Link.MultiComm, 0);
  EXPECT_EQ(form_->MenuSetup.LinkMode, 0);
}

TEST_F(FormMainTest, ServerSocketOpensOnlyWhenReceiveDataIsTwo) {
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
  const quint16 freePort = probe.serverPort();
  probe.close();
  struct {
    int receiveData;
    bool occupy;
    bool listening;
    const char* line;
  } cases[] = {{1, false, false, nullptr}, {2, false, true, " - [OK]"}, {2, true, false, " - [FAIL]"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.receiveData);
    QTcpServer blocker;
    if (c.occupy) {
      ASSERT_TRUE(blocker.listen(QHostAddress::Any, freePort));
    }
    WriteFile("Vantoric.ini", QString("[Main]\r\nReceiveData=%1\r\nServerPort=%2\r\n").arg(c.receiveData).arg(freePort).toLatin1());
    boxes_.clear();
    Start();
    EXPECT_EQ(form_->Link().ServerSocket1().IsListening(), c.listening);
    if (!c.line) {
      EXPECT_FALSE(Logged(T("Message03")));
    } else {
      EXPECT_TRUE(Logged(T("Message03") + c.line));
    }
    EXPECT_EQ(boxes_.size(), c.occupy ? 1u : 0u);
    if (c.occupy) {
      EXPECT_EQ(boxes_[0].message, "\r\n" + T("Message03") + "\r\n");
      EXPECT_EQ(boxes_[0].firstCaption, T("MessageButton04"));
      EXPECT_EQ(boxes_[0].buttonCount, 1);
      EXPECT_EQ(boxes_[0].widthChars, AnsiLength("Message03") - 2);
    }
    form_.reset();
  }
}

struct TExitCase {
  const char* name;
  quint8 scheduleSaved;
  bool receiveAuto;
  bool exitCommand;
  int answer;
  int boxButtons;  // 0: no question
  bool closes;
  bool groupsSaved;
  bool saveStopped = false;  // a box after the question says which row stopped the save
  bool emptyList = false;    // the start's new list as it is: nothing in it to save
};

TEST_F(FormMainTest, ExitAsksAsTheListStandsAndEveryOtherCloseSavesSilently) {
  const TExitCase cases[] = {
      {"saved, yes", 1, false, true, mrYes, 2, true, true},
      {"saved, no", 1, false, true, mrNo, 2, false, false},
      {"saved, closed box", 1, false, true, mrNone, 2, false, false},
      {"unsaved, no", 0, false, true, mrNo, 3, true, true},
      {"unsaved, cancel", 0, false, true, mrCancel, 3, false, false},
      {"unsaved, yes but not saved", 0, false, true, mrYes, 3, false, false, true},
      // A list with no item asks only whether to go (the save question once came for it too).
      {"new list, yes", 0, false, true, mrYes, 2, true, true, false, true},
      {"new list, no", 0, false, true, mrNo, 2, false, false, false, true},
      {"unattended sending", 0, true, true, mrNone, 0, true, false},
      {"not the Exit command", 0, false, false, mrNone, 0, true, false},
  };
  for (const TExitCase& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(PathOf("Vantoric.ini"));
    QFile::remove(PathOf("Sys/group.ini"));
    if (c.receiveAuto) WriteFile("Vantoric.ini", "[Main]\r\nReceiveAuto=1\r\n");
    boxes_.clear();
    answers_ = {c.answer};
    Start();
    form_->show();
    if (!c.emptyList) {
      // The second row holds an item (its record, and its cell as the grid shows it); the first,
      // empty, stops a save.
      form_->StringGrid->SetRowCount(3);
      TScheduleItem& second = form_->Bench().Schedule().Schedule.Items[1];
      second.Kind = kindGraphic;
      SetNameField(second.FileName, "a.bmp");
      form_->StringGrid->SetCells(1, 2, "a.bmp");
    }
    form_->ScheduleState().ScheduleSaved = c.scheduleSaved;
    form_->Settings.Board.ModuleWidth = 33;  // shows whether the settings were saved
    if (c.exitCommand) form_->BitBtnPCloseClick();
    else form_->close();
    EXPECT_EQ(form_->isVisible(), !c.closes);
    // (This test once had the save after Yes stop without a word.)
    ASSERT_EQ(boxes_.size(), (c.boxButtons ? 1u : 0u) + (c.saveStopped ? 1u : 0u));
    if (c.saveStopped)
      EXPECT_TRUE(boxes_[1].message.contains("Row 1 shows no item, so the list was not saved")) << boxes_[1].message.toStdString();
    if (c.boxButtons) {
      const char* key = c.boxButtons == 2 ? "Message02" : "Message01";
      EXPECT_EQ(boxes_[0].message, "\r\n" + T(key) + "\r\n");
      EXPECT_EQ(boxes_[0].buttonCount, c.boxButtons);
      EXPECT_EQ(boxes_[0].widthChars, c.boxButtons == 2 ? AnsiLength(key) - 2 : AnsiLength(key) + 4);
      EXPECT_EQ(boxes_[0].firstCaption, T("MessageButton01"));
      EXPECT_EQ(boxes_[0].thirdCaption, c.boxButtons == 3 ? T("MessageButton03") : "");
    }
    const bool settingsSaved = platform::TIniFile(PathOf("Vantoric.ini")).ReadInteger("Main", "ModuleWidth", 0) == 33;
    EXPECT_EQ(settingsSaved, c.closes);
    EXPECT_EQ(QFile::exists(PathOf("Sys/group.ini")), c.groupsSaved);
    EXPECT_EQ(Logged("Vantoric " + T("LogMessage01")), c.groupsSaved);  // the exit line comes with the full exit
    form_.reset();
  }
}

TEST_F(FormMainTest, AfterACancelledExitEveryCloseAsksLikeTheExitCommand) {
  answers_ = {mrNo, mrYes};  // the new list has nothing to save: the exit asks whether to go
  Start();
  form_->show();
  form_->BitBtnPCloseClick();
  ASSERT_TRUE(form_->isVisible());
  form_->close();
  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(boxes_.size(), 2u);
}

TEST_F(FormMainTest, AFailedSettingsSaveAtExitIsReported) {
  Start();
  form_->show();
  QFile::remove(PathOf("Vantoric.ini"));
  ASSERT_TRUE(QDir().mkpath(PathOf("Vantoric.ini/blocked")));  // the file cannot be replaced
  form_->ScheduleState().ScheduleSaved = true;
  answers_ = {mrYes, mrNone};
  form_->BitBtnPCloseClick();
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_TRUE(boxes_[1].message.contains(T("Message32")));
  EXPECT_TRUE(boxes_[1].message.contains("Vantoric.ini"));
  EXPECT_EQ(boxes_[1].colour, clRed);
  EXPECT_EQ(LogLines().filter(T("Message32")).size(), 1);
}

// A FIFO at a save's temporary name (the file's name and ".new~") once held the exit's save of the
// group names for ever in its open. The exit button saves the settings and the group names in
// their places and the window closes.
TEST_F(FormMainTest, TheExitSavesPastAFifoAtTheTemporaryNames) {
  Start();
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  const QStringList fifos{PathOf("Vantoric.ini.new~"), PathOf("Sys/group.ini.new~")};
  for (const QString& fifo : fifos) ASSERT_TRUE(MakeFifo(fifo));
  TFifoRescue rescue(fifos, std::chrono::seconds(10), TFifoRescue::TFrees::Writers);
  form_->GroupNames[0] = "Lobby";
  form_->Settings.Board.ModuleWidth = 33;
  form_->ScheduleState().ScheduleSaved = true;
  answers_ = {mrYes};
  ASSERT_TRUE(form_->BitBtnPClose->isVisible());
  QTest::mouseClick(form_->BitBtnPClose, Qt::LeftButton, {}, form_->BitBtnPClose->rect().center());
  EXPECT_FALSE(rescue.Rescued()) << "the exit's save waited for a reader of the FIFO";
  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(boxes_.size(), 1u);  // the question to leave, no failure
  EXPECT_EQ(platform::TIniFile(PathOf("Sys/group.ini")).ReadString("Group", "GroupName1", ""), "Lobby");
  EXPECT_EQ(platform::TIniFile(PathOf("Vantoric.ini")).ReadInteger("Main", "ModuleWidth", 0), 33);
  for (const QString& fifo : fifos) EXPECT_FALSE(QFileInfo::exists(fifo)) << fifo.toStdString();
}

TEST_F(FormMainTest, AFailedSettingsSaveAtAnyOtherCloseIsReportedToTheOperator) {
  // Closed by the window's close button (or the session's end): no question, but a settings file
  // that cannot be replaced is shown, unless unattended sending runs without an operator.
  for (const bool receiveAuto : {false, true}) {
    SCOPED_TRACE(receiveAuto ? "unattended" : "operator");
    QDir(PathOf("Vantoric.ini")).removeRecursively();
    QFile::remove(PathOf("Vantoric.ini"));
    if (receiveAuto) WriteFile("Vantoric.ini", "[Main]\r\nReceiveAuto=1\r\n");
    boxes_.clear();
    answers_.clear();
    Start();
    form_->show();
    QFile::remove(PathOf("Vantoric.ini"));
    ASSERT_TRUE(QDir().mkpath(PathOf("Vantoric.ini/blocked")));  // a directory blocks even root
    form_->close();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(LogLines().filter(T("Message32")).size(), 1);
    if (receiveAuto) {
      EXPECT_TRUE(boxes_.empty());
    } else {
      ASSERT_EQ(boxes_.size(), 1u);
      EXPECT_TRUE(boxes_[0].message.contains(T("Message32")));
      EXPECT_TRUE(boxes_[0].message.contains("Vantoric.ini"));
      EXPECT_EQ(boxes_[0].colour, clRed);
    }
    form_.reset();
  }
}

// The start resets the one counter the link counts its failed connections on, in the file the
// start wrote.
TEST_F(FormMainTest, TheStartResetsTheLinksRetryCount) {
  ASSERT_TRUE(QDir().mkpath(PathOf("Sys")));
  WriteFile("Sys/RetryRun.ini", "[Server]\r\nServerCommFail=7\r\n");
  Start();
  TRetryCount& retries = form_->Link().Retries;
  EXPECT_EQ(retries.path, PathOf("Sys/RetryRun.ini"));
  EXPECT_EQ(retries.Value(), 0);
  EXPECT_EQ(platform::TIniFile(PathOf("Sys/RetryRun.ini")).ReadRaw("Server", "ServerCommFail"), "0");
  ASSERT_TRUE(retries.CountFailure());
  EXPECT_EQ(platform::TIniFile(PathOf("Sys/RetryRun.ini")).ReadRaw("Server", "ServerCommFail"), "1");
}

TEST_F(FormMainTest, AFailedRetryCounterWriteAtStartIsLogged) {
  ASSERT_TRUE(QDir().mkpath(PathOf("Sys/RetryRun.ini/blocked")));
  Start();
  const QStringList failures = LogLines().filter(T("Message32"));
  ASSERT_EQ(failures.size(), 1);
  EXPECT_TRUE(failures[0].contains("RetryRun.ini"));
  EXPECT_TRUE(Logged(T("LogMessage02")));  // the start goes on
}

TEST_F(FormMainTest, SaveQuestionBeforeClosingTheList) {
  Start();
  struct {
    const char* firstCell;
    quint8 saved;
    int answer;
    bool result;
    bool asked;
  } cases[] = {{" ", 0, mrCancel, true, false},   {"", 0, mrCancel, true, false},
               {"a.bmp", 1, mrCancel, true, false}, {"a.bmp", 0, mrYes, false, true},  // Save As cancelled
               {"a.bmp", 0, mrNo, true, true},      {"a.bmp", 0, mrCancel, false, true},
               {"a.bmp", 0, mrNone, false, true}};
  for (const auto& c : cases) {
    boxes_.clear();
    answers_ = {c.answer};
    form_->StringGrid->SetRowCount(2);
    // The first row's record, its picture there when it names one, and the row shown from it.
    if (!QString(c.firstCell).trimmed().isEmpty()) WriteFile(QString("Data/Image/") + c.firstCell, "bmp");
    TScheduleItem& first = form_->Bench().Schedule().Schedule.Items[0];
    first = ZeroScheduleItem();
    first.Kind = kindGraphic;
    SetNameField(first.FileName, c.firstCell);
    form_->Bench().Schedule().Files.Invalidate();
    form_->Bench().Schedule().Grid.ShowRow(0);
    ASSERT_EQ(form_->StringGrid->Cells(1, 1), c.firstCell);
    form_->ScheduleState().ScheduleSaved = c.saved;
    EXPECT_EQ(form_->ConfirmSaveShowList(), c.result) << c.firstCell << " " << c.answer;
    ASSERT_EQ(boxes_.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(boxes_[0].buttonCount, 3);
      EXPECT_EQ(boxes_[0].widthChars, AnsiLength("Message01") - 2);
    }
  }
}

// The questions before a list goes ask the records: an unsaved list whose records name a file
// asks to save it whatever its cells show, and one whose records name none only whether to go.
TEST_F(FormMainTest, TheExitQuestionAsksTheRecordsNotTheCells) {
  struct TCase {
    const char* what;
    qint8 kind;
    const char* record;  // the name of the second row's record
    const char* firstCell;
    const char* question;
  };
  const TCase cases[] = {
      {"an item below an empty first cell", kindGraphic, "a.bmp", "", "Message01"},
      {"an item under a first cell left blank", kindMovie, "clip.frm", " ", "Message01"},
      {"a general text without a file", 53, "", "", "Message01"},
      {"a cell no record stands behind", kindEmpty, "", "a.bmp", "Message02"},
      {"a small text shows no file", kindSmallText, "s.sml", "s.sml", "Message02"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.clear();
    answers_ = {mrNo};
    Start();
    form_->show();
    form_->StringGrid->SetRowCount(3);
    TSchedule& schedule = form_->Bench().Schedule().Schedule;
    schedule.Clear();
    schedule.Items[1].Kind = c.kind;
    SetNameField(schedule.Items[1].FileName, c.record);
    form_->StringGrid->SetCells(1, 1, c.firstCell);
    form_->ScheduleState().ScheduleSaved = false;
    form_->BitBtnPCloseClick();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].message, "\r\n" + T(c.question) + "\r\n");
    form_.reset();
  }
}

TEST_F(FormMainTest, LogLinesReachTheDailyFileWhenLogAutoSaveIsOn) {
  WriteFile("Vantoric.ini", "[Main]\r\nLogAutoSave=1\r\n");
  Start();
  const QString today = QDate::currentDate().toString("yyyyMMdd");
  const QByteArray file = ReadFile("Log/" + today + "_1.log");
  EXPECT_TRUE(file.contains("Vantoric " + platform::UnicodeToAnsi(T("LogMessage02")) + "\r\n"));
  EXPECT_EQ(file.count("\r\n"), 5);
}

// The log lays out no lines while the window is hidden: the show lays out every line written
// before it, the last one in view, and the lines after it as they come.
TEST_F(FormMainTest, LinesLoggedBeforeTheShowAreLaidOutAtTheShowWithTheLastInView) {
  Start();
  for (int i = 0; i < 60; ++i) form_->WriteLog("", QString("line %1").arg(i));
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  QTextEdit& log = *form_->RichEditLog;
  const auto lastLineInView = [&log] {
    const QTextBlock last = log.document()->lastBlock();
    return last.layout()->lineCount() == 1 && log.verticalScrollBar()->maximum() > 0 &&
           log.verticalScrollBar()->value() == log.verticalScrollBar()->maximum();
  };
  EXPECT_EQ(log.document()->blockCount(), 65);
  EXPECT_GT(log.document()->documentLayout()->documentSize().height(), log.viewport()->height());
  EXPECT_TRUE(lastLineInView());
  const int maximum = log.verticalScrollBar()->maximum();
  form_->WriteLog("", "after the show");
  EXPECT_GT(log.verticalScrollBar()->maximum(), maximum);
  EXPECT_TRUE(lastLineInView());
}

// The titles are bold white at their own size, also while the window is disabled; the buttons on
// them keep the colours and font of the buttons elsewhere.
TEST_F(FormMainTest, TitlesHaveTheirOwnLookAndTheirButtonsTheFramesLook) {
  Start();
  const struct {
    QLabel* title;
    int pixelSize;
  } titles[] = {{form_->PanelSchName, 15}, {form_->pnLog, 15}, {form_->PanelShowName, 15}, {form_->pKELMInfor, 15},
                {form_->pVerInfor, 12}};
  form_->setEnabled(false);
  for (const auto& t : titles) {
    SCOPED_TRACE(t.title->objectName().toStdString());
    EXPECT_TRUE(t.title->font().bold());
    EXPECT_EQ(t.title->font().pixelSize(), t.pixelSize);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
      EXPECT_EQ(t.title->palette().color(group, QPalette::WindowText), QColor(Qt::white));
  }
  EXPECT_EQ(form_->Label25->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(Qt::red));
  form_->setEnabled(true);
  for (QPushButton* button : {form_->sbLogClear, form_->sbAdd, form_->sbQSchdule}) {
    SCOPED_TRACE(button->objectName().toStdString());
    EXPECT_EQ(button->font(), QApplication::font(button));
    EXPECT_EQ(button->palette().color(QPalette::Window), QApplication::palette(button).color(QPalette::Window));
  }
}

TEST_F(FormMainTest, GridColumnsAreLaidOutWhileTheGridIsShown) {
  Start();
  form_->show();
  ASSERT_TRUE(form_->StringGrid->isVisible());
  const int n = form_->StringGrid->ColCount();
  EXPECT_EQ(n, 9 - 1);  // FormWidth 2 after the menu set-up: 9 columns, minus 1, no background column
  const std::vector<int> expected =
      GridColumnWidths(form_->StringGrid->width(), n, form_->StringGrid->ColWidth(0), true, false, 2);
  // The even shares, widened where a caption needs more room than its share.
  for (int c = 1; c < n; ++c)
    EXPECT_EQ(form_->StringGrid->ColWidth(c), qMax(expected[static_cast<size_t>(c)], HeaderCaptionRoom(*form_->StringGrid, c)))
        << c;
}

TEST(StringGridTest, TheFixedRowIsTheHeaderAndColumnZeroTheRowNumbers) {
  TStringGrid grid;
  grid.SetColCount(6);
  grid.SetRowCount(3);
  EXPECT_EQ(grid.columnCount(), 6);
  EXPECT_EQ(grid.rowCount(), 2);
  grid.SetCells(0, 0, "No.");
  grid.SetCells(1, 0, "Content Name");
  grid.SetCells(1, 0, "Contents");  // a header cell changes in place
  grid.SetCells(0, 2, "2");
  grid.SetCells(1, 2, "b.bmp");
  EXPECT_EQ(grid.Cells(0, 0), "No.");
  EXPECT_EQ(grid.Cells(1, 0), "Contents");
  EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), "Contents");
  EXPECT_EQ(grid.Cells(0, 2), "2");
  EXPECT_EQ(grid.item(1, 0)->text(), "2");
  EXPECT_EQ(grid.item(1, 1)->text(), "b.bmp");
  EXPECT_EQ(grid.Cells(1, 1), "");
  EXPECT_EQ(grid.Cells(9, 9), "");
  grid.SetColWidth(0, 44);
  grid.SetColWidth(3, 70);
  EXPECT_EQ(grid.ColWidth(0), 44);
  EXPECT_EQ(grid.ColWidth(3), 70);
  EXPECT_EQ(grid.ColWidth(8), grid.DefaultColWidth);
  grid.setCurrentCell(1, 0);
  EXPECT_EQ(grid.Row(), 2);
}

}  // namespace
