#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "app/FormLog.h"
#include "app/MainSettings.h"
#include "platform/CodePage.h"
#include "support/Faults.h"
#include "support/ProgramFolderTest.h"
#include "support/Screenshots.h"
#include "support/TestServices.h"

namespace {

class FormLogTest : public TProgramFolderTest {
 protected:
  void SetUp() override {
    TProgramFolderTest::SetUp();
    settings_.LogFileCnt = 2;
    settings_.LogLife = 3;
    WriteFile("Log/.keep", {});
  }
  std::unique_ptr<TFormLog> Window() {
    TFormLogContext c;
    c.settings = &settings_;
    c.logFolder = PathOf("Log/");
    c.mainLogText = [this] { return mainView_; };
    c.pruneLogFiles = [this](const QString& folder) { pruned_ << folder; };
    c.chooseFile = [this](const TLogFileDialogArgs& args) {
      dialogs_.push_back(args);
      return chosen_;
    };
    c.today = [] { return QDate(2026, 3, 4); };
    return std::make_unique<TFormLog>(services_, c);
  }
  QString Today() const { return "Log/20260304_2.log"; }

  TTestServices services_;
  TMainSettings settings_;
  QString mainView_ = QString::fromUtf8("[03/04 10:00:00]\t 시작\n[03/04 10:00:01]\t Vantoric Start");
  QStringList pruned_;
  std::vector<TLogFileDialogArgs> dialogs_;
  QString chosen_;
};

TEST_F(FormLogTest, WithoutTodaysFileTheMainViewBecomesItAsPlainLines) {
  auto w = Window();
  EXPECT_EQ(pruned_, QStringList{PathOf("Log/")});
  const QByteArray file = ReadFile(Today());
  EXPECT_EQ(file, platform::UnicodeToAnsi(QString::fromUtf8("[03/04 10:00:00]\t 시작\r\n[03/04 10:00:01]\t Vantoric Start\r\n")));
  EXPECT_FALSE(file.contains("{\\rtf"));
  EXPECT_EQ(w->RichEditLog->toPlainText(), mainView_ + "\n");
  EXPECT_EQ(w->windowTitle(), services_.UiText("FormLogCaption"));
}

// With automatic saving the file holds every line of the main window's log, an earlier run's too.
TEST_F(FormLogTest, TodaysFileShowsWhatTheLogAppendedSince) {
  WriteFile(Today(), "line one\r\n");
  mainView_ = "line one";
  {
    auto w = Window();
    EXPECT_EQ(w->RichEditLog->toPlainText(), "line one\n");
  }
  QFile f(PathOf(Today()));
  ASSERT_TRUE(f.open(QIODevice::Append));
  f.write("line two\r\n");
  f.close();
  mainView_ = "line one\nline two";
  auto w = Window();
  EXPECT_EQ(w->RichEditLog->toPlainText(), "line one\nline two\n");
}

// Today's log is the file and then what the main window logged after the file's last line: a file
// written at an earlier opening with automatic saving off is not the whole log.
TEST_F(FormLogTest, TodaysLogShowsTheLinesTheFileDoesNotHoldYet) {
  const struct {
    const char* name;
    QByteArray file;
    QString main;
    QString shown;
  } cases[] = {
      {"written at 19:38, shown at 20:01", "[19:37] a\r\n[19:38] b\r\n", "[19:37] a\n[19:38] b\n[19:50] c\n[20:01] d",
       "[19:37] a\n[19:38] b\n[19:50] c\n[20:01] d\n"},
      {"saved all along", "[09:00] earlier run\r\n[10:00] a\r\n[10:01] b\r\n", "[10:00] a\n[10:01] b",
       "[09:00] earlier run\n[10:00] a\n[10:01] b\n"},
      {"the view emptied since", "[10:00] a\r\n", "[11:00] x\n[11:01] y", "[10:00] a\n[11:00] x\n[11:01] y\n"},
      {"the file past the view", "[10:00] a\r\n[10:01] b\r\n[10:02] c\r\n", "[10:00] a\n[10:01] b\n[10:03] d",
       "[10:00] a\n[10:01] b\n[10:02] c\n[10:03] d\n"},
      {"an empty file", "", "[10:00] a", "[10:00] a\n"},
      {"a line logged twice", "[10:00] a\r\n", "[10:00] a\n[10:01] b\n[10:00] a\n[10:02] c", "[10:00] a\n[10:02] c\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(Today(), c.file);
    mainView_ = c.main;
    auto w = Window();
    EXPECT_EQ(w->RichEditLog->toPlainText().toStdString(), c.shown.toStdString());
    EXPECT_EQ(ReadFile(Today()), c.file);  // the file stays as the log wrote it
  }
}

// While it shows today's log the window follows the log's new lines; another file it opened stays
// as it is, until today's is opened again.
TEST_F(FormLogTest, TodaysLogFollowsNewLinesAndAnotherFileDoesNot) {
  auto w = Window();
  w->FollowLogLine("[03/04 10:00:02]\t new");
  EXPECT_EQ(w->RichEditLog->toPlainText(), mainView_ + "\n[03/04 10:00:02]\t new\n");
  WriteFile("Log/old.log", "old line\r\n");
  chosen_ = PathOf("Log/old.log");
  w->btnLogOpen->click();
  w->FollowLogLine("[03/04 10:00:03]\t not here");
  EXPECT_EQ(w->RichEditLog->toPlainText(), "old line\n");
  chosen_ = PathOf(Today());
  w->btnLogOpen->click();
  w->FollowLogLine("[03/04 10:00:04]\t here again");
  EXPECT_TRUE(w->RichEditLog->toPlainText().endsWith("[03/04 10:00:04]\t here again\n"));
}

TEST_F(FormLogTest, SaveForcesTheLogExtensionAndOpenShowsAnotherFile) {
  auto w = Window();
  chosen_ = PathOf("report.txt");
  w->btnLogSave->click();
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_TRUE(dialogs_[0].save);
  EXPECT_EQ(dialogs_[0].title, "Log File Save");
  EXPECT_EQ(dialogs_[0].folder, PathOf("Log/"));
  EXPECT_EQ(dialogs_[0].proposedFile, PathOf(Today()));
  EXPECT_FALSE(QFileInfo::exists(PathOf("report.txt")));
  EXPECT_EQ(ReadFile("report.log"), ReadFile(Today()));

  WriteFile("Log/old.log", "old line\r\n");
  chosen_ = PathOf("Log/old.log");
  w->btnLogOpen->click();
  EXPECT_EQ(dialogs_[1].title, "Log File Open");
  EXPECT_EQ(dialogs_[1].defaultSuffix, "log");
  EXPECT_EQ(w->RichEditLog->toPlainText(), "old line\n");

  chosen_.clear();  // cancelled: nothing changes
  w->btnLogOpen->click();
  EXPECT_EQ(w->RichEditLog->toPlainText(), "old line\n");
}

// A file chosen to be opened that is far larger than the log writes (1 GiB, a hole taking no
// room) is refused from its size, the reason in red; the view keeps what it showed.
TEST_F(FormLogTest, AFileTooLargeToBeALogIsRefusedFromItsSize) {
  auto w = Window();
  const QString shown = w->RichEditLog->toPlainText();
  chosen_ = PathOf("Log/huge.log");
  if (!MakeSparseFile(chosen_, qint64(1) << 30)) GTEST_SKIP() << "no sparse files here";
  const qint64 before = BytesReadSoFar();
  QTest::mouseClick(w->btnLogOpen, Qt::LeftButton);
  if (before >= 0) EXPECT_LT(BytesReadSoFar() - before, qint64(1) << 20) << "the file was read whole";
  EXPECT_TRUE(services_.LoggedIn("huge.log", clRed));
  EXPECT_TRUE(services_.LoggedIn("1073741824", clRed));
  EXPECT_EQ(w->RichEditLog->toPlainText(), shown);
}

TEST_F(FormLogTest, OkStoresTheSettingsOnlyForOneTo365Days) {
  struct {
    const char* text;
    bool stored;
    int life;
  } cases[] = {{"1", true, 1}, {"365", true, 365}, {"30", true, 30}, {"0", false, 3},
               {"366", false, 3}, {"-1", false, 3}, {"ab", false, 3}, {"", false, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    settings_.LogLife = 3;
    settings_.LogAutoSave = false;
    services_.boxes.clear();
    auto w = Window();
    EXPECT_EQ(w->EditLogLife->text(), "3");
    EXPECT_EQ(w->EditLogLife->maxLength(), 3);
    w->CheckBoxAutoSave->setChecked(true);
    w->EditLogLife->setText(c.text);
    w->BitBtnOk->click();
    EXPECT_EQ(settings_.LogLife, c.life);
    EXPECT_EQ(settings_.LogAutoSave, c.stored);
    EXPECT_EQ(services_.boxes.size(), c.stored ? 0u : 1u);
    EXPECT_EQ(w->result(), c.stored ? QDialog::Accepted : 0);
  }
}

}  // namespace

namespace {

// The log window in English and Korean on a file written earlier and the lines logged since
// (VT_SCREENSHOT_DIR, under Xvfb).
TEST_F(FormLogTest, Screenshot) {
  WriteFile(Today(), platform::UnicodeToAnsi(QString::fromUtf8("[03/04 10:00:00]\t 시작\r\n")));
  mainView_ = QString::fromUtf8("[03/04 10:00:00]\t 시작\n[03/04 10:05:00]\t KELM01 : 연결 [OK]");
  for (const QString& language : {QString("english"), QString("korea")}) {
    services_.UseLanguage(language);
    auto w = Window();
    w->FollowLogLine("[03/04 10:06:00]\t KELM01 : Send [OK]");
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    SaveScreenshot(*w, "formlog-" + language);
  }
}

}  // namespace
