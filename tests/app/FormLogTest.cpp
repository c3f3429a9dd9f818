#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include "app/FormLog.h"
#include "app/MainSettings.h"
#include "platform/CodePage.h"
#include "support/ProgramFolderTest.h"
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

TEST_F(FormLogTest, TodaysFileShowsWhatTheLogAppendedSince) {
  WriteFile(Today(), "line one\r\n");
  {
    auto w = Window();
    EXPECT_EQ(w->RichEditLog->toPlainText(), "line one\n");
  }
  QFile f(PathOf(Today()));
  ASSERT_TRUE(f.open(QIODevice::Append));
  f.write("line two\r\n");
  f.close();
  auto w = Window();
  EXPECT_EQ(w->RichEditLog->toPlainText(), "line one\nline two\n");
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
