/*
 * Checks the event log against a real folder: how a line is stamped, shown, written to the day's
 * numbered file, and how old files are removed. The fixture builds a log over a recording view, a
 * settings object and a clock that the test controls. A test changes the settings or the clock,
 * calls WriteLog or PruneLogFiles, and then reads the view's lines, the bytes on disk and the
 * settings the log changed. The log sees those changes because settings and clock are shared with
 * it, so a test that repeats a case must first reset what the last write altered.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/EventLog.h"
#include "app/MainSettings.h"
#include "platform/CodePage.h"
#include "support/ProgramFolderTest.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The reading end of a FIFO, open from the start (so a writer can open it too), read only after
// a while: a writer held up by the FIFO's full buffer then goes on, and Finish tells how much
// reached the FIFO.
class TFifoReader {
 public:
  // O_NONBLOCK lets the open succeed at once with no writer yet; a plain read-only open of a FIFO
  // would wait for one.
  explicit TFifoReader(const QString& fifo)
      : fd_(::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK)), thread_([this] { Run(); }) {}
  // Harmless after an explicit Finish: the thread is no longer joinable and fd_ is -1, so nothing
  // is joined, read or closed twice.
  ~TFifoReader() { Finish(); }
  bool Opened() const { return fd_ >= 0; }
  // Stops the reading and returns every byte written to the FIFO.
  qint64 Finish() {
    // The order matters: the thread is stopped and joined before the last Drain, so one thread at
    // a time uses fd_, and the descriptor is closed after the bytes still in the FIFO are counted.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    Drain();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return bytes_;
  }

 private:
  void Run() {
    // 60 waits of 50 ms hold the reading back for about 3 seconds; testing stop_ between them lets
    // Finish return early.
    for (int i = 0; i < 60 && !stop_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    while (!stop_) {
      Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  void Drain() {
    char buffer[4096];
    // The loop ends on 0 (no writer has the FIFO open) as well as on -1 (a writer has it open but
    // it is empty), so Drain does not wait.
    for (ssize_t n; fd_ >= 0 && (n = ::read(fd_, buffer, sizeof buffer)) > 0;) bytes_ += n;
  }
  // Must stay declared before thread_, as must stop_ and bytes_: members are initialised in this
  // order, and the thread uses all three as soon as it starts.
  int fd_;
  std::atomic<bool> stop_{false};
  std::atomic<qint64> bytes_{0};
  std::thread thread_;
};

// A log view that records its lines and can be told to refuse the next one.
class TRecordingView : public TLogView {
 public:
  int LineCount() const override { return static_cast<int>(lines.size()); }
  void Clear() override {
    lines.clear();
    ++clears;
  }
  bool AppendLine(const QString& line, TColor colour) override {
    // The refusal lasts for one call, so a second try with the same line is accepted.
    if (refuseNext) {
      refuseNext = false;
      return false;
    }
    lines.push_back({line, colour});
    return true;
  }
  std::vector<std::pair<QString, TColor>> lines;
  int clears = 0;
  bool refuseNext = false;
};

class EventLogTest : public TProgramFolderTest {
 protected:
  void SetUp() override {
    TProgramFolderTest::SetUp();
    QDir().mkpath(PathOf("Log"));
    settings_.LogLife = 3;
    settings_.LogFileCnt = 1;
    // The same day as now_, so a test sees no change of date unless it sets one of the two; the
    // first file is then 20240514_1.log.
    settings_.OldLogDate = "20240514";
    log_ = std::make_unique<TEventLog>(
        view_, settings_, PathOf("Log/"),
        [this] {
          ++saves_;
          return true;
        },
        [](const QString& key) { return key == "Message32" ? QString("Can't save file.") : key; });
    // Reads now_ at each call, so a test moves the log's time by assigning now_.
    log_->SetClock([this] { return now_; });
    // Fixed so that the expected "05/14" does not depend on the machine's regional settings.
    log_->SetLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  }
  // ReadWrite does not truncate, so the content stays. A failed ASSERT here leaves this helper,
  // not the test that called it.
  void SetFileTime(const QString& relative, const QDateTime& when) {
    QFile f(PathOf(relative));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
  }

  TRecordingView view_;
  TMainSettings settings_;
  std::unique_ptr<TEventLog> log_;
  QDateTime now_ = QDateTime(QDate(2024, 5, 14), QTime(9, 3, 7));
  int saves_ = 0;
};

TEST_F(EventLogTest, LineFormatKeepsTheSpaceBetweenPrefixAndMessage) {
  struct {
    const char* prefix;
    const char* message;
    const char* line;
  } cases[] = {{"SignBoard01", "TCP Open [FAIL]", "[05/14 09:03:07]\tSignBoard01 TCP Open [FAIL]"},
               {"", "Program Start", "[05/14 09:03:07]\t Program Start"},
               {"COM1", "", "[05/14 09:03:07]\tCOM1 "}};
  for (const auto& c : cases) {
    log_->WriteLog(c.prefix, c.message, clRed);
    EXPECT_EQ(view_.lines.back().first, c.line);
    EXPECT_EQ(view_.lines.back().second, clRed);
  }
}

// The date separator alone varies; the hour stays in 24-hour form, 21 even for the United States.
TEST_F(EventLogTest, StampTakesTheRegionalSeparators) {
  const QDateTime t(QDate(2024, 5, 14), QTime(21, 3, 7));
  EXPECT_EQ(TEventLog::FormatStamp(t, QLocale(QLocale::English, QLocale::UnitedStates)), "05/14 21:03:07");
  EXPECT_EQ(TEventLog::FormatStamp(t, QLocale(QLocale::Dutch, QLocale::Netherlands)), "05-14 21:03:07");
  EXPECT_EQ(TEventLog::FormatStamp(t, QLocale(QLocale::German, QLocale::Germany)), "05.14 21:03:07");
}

// The count is tested before the new line is added: the 501st call finds 500 lines and appends,
// the 502nd finds 501, empties the view and leaves its own line alone.
TEST_F(EventLogTest, ViewIsEmptiedPastFiveHundredLines) {
  for (int i = 0; i < 501; ++i) log_->WriteLog("", QString::number(i), clBlack);
  EXPECT_EQ(view_.LineCount(), 501);
  log_->WriteLog("", "next", clBlack);
  EXPECT_EQ(view_.LineCount(), 1);
  EXPECT_TRUE(view_.lines.front().first.endsWith("next"));
}

TEST_F(EventLogTest, ALineTheViewRefusesIsShownAfterEmptyingIt) {
  log_->WriteLog("", "first", clBlack);
  view_.refuseNext = true;
  log_->WriteLog("", "second", clBlack);
  ASSERT_EQ(view_.LineCount(), 1);
  EXPECT_TRUE(view_.lines.front().first.endsWith("second"));
}

TEST_F(EventLogTest, NoFileWithoutLogAutoSave) {
  settings_.LogAutoSave = false;
  WriteFile("Log/old.log", "x");
  // Well past the LogLife of 3 days, so its age would not save it from pruning.
  SetFileTime("Log/old.log", now_.addDays(-10));
  log_->WriteLog("", "line", clBlack);
  EXPECT_TRUE(QDir(PathOf("Log")).entryList({"2024*"}).isEmpty());
  EXPECT_TRUE(QFile::exists(PathOf("Log/old.log")));  // nothing pruned either
}

TEST_F(EventLogTest, LinesGoToTheDailyFileInCodePage949) {
  settings_.LogAutoSave = true;
  log_->WriteLog("", QString::fromUtf8("프로그램 시작"), clBlack);
  log_->WriteLog("KELM 00", "Open [OK]", clBlack);
  const QByteArray expected = platform::UnicodeToAnsi(QString::fromUtf8("[05/14 09:03:07]\t 프로그램 시작")) + "\r\n" +
                              "[05/14 09:03:07]\tKELM 00 Open [OK]\r\n";
  EXPECT_EQ(ReadFile("Log/20240514_1.log"), expected);
  EXPECT_EQ(settings_.OldLogDate, "20240514");
}

// Matters where file names are case-sensitive: a second file ending in .log would split the day's
// lines.
TEST_F(EventLogTest, ADaysFileCopiedInOtherLettersGetsTheLines) {
  settings_.LogAutoSave = true;
  settings_.OldLogDate = "20240514";
  WriteFile("Log/20240514_1.LOG", "[05/14 09:00:00]\t before\r\n");
  log_->WriteLog("", "after", clBlack);
  EXPECT_EQ(ReadFile("Log/20240514_1.LOG"), "[05/14 09:00:00]\t before\r\n[05/14 09:03:07]\t after\r\n");
  EXPECT_FALSE(QFile::exists(PathOf("Log/20240514_1.log")));
}

TEST_F(EventLogTest, FilePassesToTheNextNumberPastTheLimit) {
  settings_.LogAutoSave = true;
  // "[05/14 09:03:07]\t " is 18 bytes, CR LF 2: a message of m bytes makes a line of m + 20.
  struct {
    int fileBytes;
    int lineBytes;
    bool rolls;
  } cases[] = {{130900, 100, true}, {130900, 50, false}};
  // The size is judged after the write: 130900 + 100 = 131000 passes the limit, 130900 + 50 =
  // 130950 does not. Passing it raises LogFileCnt and saves the settings once.
  for (const auto& c : cases) {
    settings_.LogFileCnt = 1;
    saves_ = 0;
    WriteFile("Log/20240514_1.log", QByteArray(c.fileBytes, 'x'));
    log_->WriteLog("", QString(c.lineBytes - 20, 'm'), clBlack);
    EXPECT_EQ(ReadFile("Log/20240514_1.log").size(), c.fileBytes + c.lineBytes);  // the crossing line stays
    EXPECT_EQ(settings_.LogFileCnt, c.rolls ? 2 : 1) << c.lineBytes;
    EXPECT_EQ(saves_, c.rolls ? 1 : 0);
  }
  // Set by hand because the last case left the number at 1.
  settings_.LogFileCnt = 2;
  log_->WriteLog("", "after", clBlack);
  EXPECT_TRUE(ReadFile("Log/20240514_2.log").endsWith("after\r\n"));
}

TEST_F(EventLogTest, ANewDateRestartsTheNumberAtOne) {
  settings_.LogAutoSave = true;
  settings_.LogFileCnt = 3;
  settings_.OldLogDate = "20240513";
  now_ = QDateTime(QDate(2024, 5, 14), QTime(0, 0, 1));
  log_->WriteLog("", "first of the day", clBlack);
  EXPECT_EQ(settings_.LogFileCnt, 1);
  EXPECT_TRUE(QFile::exists(PathOf("Log/20240514_1.log")));
  EXPECT_FALSE(QFile::exists(PathOf("Log/20240514_3.log")));

  // A file of the new date with the old number takes this one line; the next go to number 1.
  settings_.LogFileCnt = 3;
  // Both values are set back because the first write brought them up to the new day.
  settings_.OldLogDate = "20240513";
  WriteFile("Log/20240514_3.log", "");
  log_->WriteLog("", "into three", clBlack);
  log_->WriteLog("", "into one", clBlack);
  EXPECT_TRUE(ReadFile("Log/20240514_3.log").endsWith("into three\r\n"));
  EXPECT_TRUE(ReadFile("Log/20240514_1.log").endsWith("into one\r\n"));
}

// A file exactly LogLife days old goes, one an hour younger stays. Age is measured by the log's
// own clock; by the machine's, young.log would go too. The extension matches in either case but
// must end the name, and subfolders are not entered.
TEST_F(EventLogTest, PruningTakesOldLogFilesOnly) {
  WriteFile("Log/old.log", "x");
  WriteFile("Log/OLD.LOG", "x");
  WriteFile("Log/young.log", "x");
  WriteFile("Log/keep.log.bak", "x");
  WriteFile("Log/keep.txt", "x");
  WriteFile("Log/sub.log/inner.log", "x");
  SetFileTime("Log/old.log", now_.addDays(-3));
  SetFileTime("Log/OLD.LOG", now_.addDays(-30));
  SetFileTime("Log/young.log", now_.addDays(-3).addSecs(3600));
  SetFileTime("Log/keep.log.bak", now_.addDays(-30));
  SetFileTime("Log/keep.txt", now_.addDays(-30));
  SetFileTime("Log/sub.log/inner.log", now_.addDays(-30));
  log_->PruneLogFiles(PathOf("Log/"));
  EXPECT_FALSE(QFile::exists(PathOf("Log/old.log")));
  EXPECT_FALSE(QFile::exists(PathOf("Log/OLD.LOG")));
  EXPECT_TRUE(QFile::exists(PathOf("Log/young.log")));
  EXPECT_TRUE(QFile::exists(PathOf("Log/keep.log.bak")));
  EXPECT_TRUE(QFile::exists(PathOf("Log/keep.txt")));
  EXPECT_TRUE(QFile::exists(PathOf("Log/sub.log/inner.log")));
}

TEST_F(EventLogTest, PruningRunsWhenANewFileStartsAndNeverWithoutALife) {
  settings_.LogAutoSave = true;
  WriteFile("Log/20240101_1.log", "x");
  SetFileTime("Log/20240101_1.log", now_.addDays(-100));
  // Zero and negative lives both mean that files are kept, even one 100 days old.
  for (int life : {0, -1}) {
    settings_.LogLife = life;
    log_->PruneLogFiles(PathOf("Log/"));
    EXPECT_TRUE(QFile::exists(PathOf("Log/20240101_1.log"))) << life;
  }
  settings_.LogLife = 3;
  // Today's file does not exist yet, so this write starts it, and that sets off the pruning.
  log_->WriteLog("", "starts a new file", clBlack);
  EXPECT_FALSE(QFile::exists(PathOf("Log/20240101_1.log")));
}

// A FIFO in the log file's place is no file to write to: the log reports it and goes on, never
// held up by the FIFO's full buffer.
TEST_F(EventLogTest, AFifoInTheFilesPlaceIsReportedAndNeverWaitedOn) {
  settings_.LogAutoSave = true;
  ASSERT_TRUE(MakeFifo(PathOf("Log/20240514_1.log")));
  // Opened before the log writes: with a reader present the FIFO would accept bytes, so a count of
  // zero shows that the log itself declined to write.
  TFifoReader reader(PathOf("Log/20240514_1.log"));
  ASSERT_TRUE(reader.Opened());
  // Each line takes at least 94 bytes with its CR LF, so 999 of them come to over 93,000, more
  // than the 65,536 a Linux pipe holds by default.
  const auto logLine = [&](int i) { log_->WriteLog("KELM 00", QString("line %1 ").arg(i) + QString(60, 'x'), clBlack); };
  logLine(0);
  ASSERT_EQ(view_.LineCount(), 2);
  EXPECT_TRUE(view_.lines[1].first.contains("Can't save file."));
  EXPECT_EQ(view_.lines[1].second, clRed);
  // Drops the one expected report, so that the check below finds repeats alone.
  view_.Clear();
  // Far more than a FIFO's buffer holds.
  for (int i = 1; i < 1000; ++i) logLine(i);
  EXPECT_EQ(reader.Finish(), 0) << "lines were written into the FIFO";
  for (const auto& line : view_.lines) EXPECT_FALSE(line.first.contains("Can't save file.")) << "reported again";
  EXPECT_TRUE(view_.lines.back().first.contains("line 999 "));
}

TEST_F(EventLogTest, AnUnwritableFileIsReportedOnceAndTheLinesStayInTheView) {
  settings_.LogAutoSave = true;
  // A folder of that name makes opening the file fail whatever rights the test runs with.
  ASSERT_TRUE(QDir().mkpath(PathOf("Log/20240514_1.log")));  // a folder where the file should be
  log_->WriteLog("", "one", clBlack);
  log_->WriteLog("", "two", clBlack);
  // Three lines, not four: the failure is reported after "one", and the same failure at "two" adds
  // nothing.
  ASSERT_EQ(view_.LineCount(), 3);
  EXPECT_TRUE(view_.lines[0].first.endsWith("one"));
  EXPECT_TRUE(view_.lines[1].first.contains("Can't save file."));
  EXPECT_TRUE(view_.lines[1].first.contains("20240514_1.log"));
  EXPECT_EQ(view_.lines[1].second, clRed);
  EXPECT_TRUE(view_.lines[2].first.endsWith("two"));

  // Once the file can be written again, a later failure is reported again.
  QDir(PathOf("Log/20240514_1.log")).removeRecursively();
  log_->WriteLog("", "three", clBlack);
  EXPECT_TRUE(ReadFile("Log/20240514_1.log").endsWith("three\r\n"));
}

}  // namespace
