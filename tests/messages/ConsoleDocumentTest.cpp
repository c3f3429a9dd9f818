// The message console's document without its window: the section each tab shows, the section
// text files beside the block (written whole, read back as plain text, a file that could not take
// the text no longer shown), the page's stay and the page count a board took.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <iostream>

#include "messages/ConsoleDocument.h"
#include "messages/ConsoleSections.h"
#include "messages/ConsoleValuesHome.h"
#include "messages/RecordingConsoleCommands.h"
#include "support/Faults.h"
#include "support/ProgramFolderTest.h"
#include "support/TestServices.h"

namespace {

class ConsoleDocumentTest : public ::testing::Test {
 protected:
  ConsoleDocumentTest() {
    settings_.SysFolder = dir_.path();
    settings_.EffectNames = {"Stop", "Random"};
    settings_.DirectionNames = {"NoDir", "Left"};
    settings_.NoEffect = "None";
    services_.texts["FormEntSetcbEnt2"] = "Normal";
    SetDefaultConsoleMessages(block_.ConsoleMessages);
  }
  QString Path(const QString& name) const { return dir_.path() + "/" + name; }

  QTemporaryDir dir_;
  TTestServices services_;
  TConsoleSettingsHome settings_;  // their homes, read at each use
  TRecordingConsoleCommands commands_{settings_};
  TConsoleValuesHome values_;
  TProtocolSettings block_;
  TConsoleDocument document_{block_, values_.Values(), commands_, services_};
};

TEST_F(ConsoleDocumentTest, TheTabsSectionsStayWithinTheirPages) {
  // None chosen keeps the section; a choice takes it.
  block_.BlockNo = 1;
  document_.ChooseSection(true, -1);
  EXPECT_EQ(block_.BlockNo, 1);
  document_.ChooseSection(true, 2);
  document_.ChooseSection(false, 1);
  EXPECT_EQ(block_.BlockNo, 2);
  EXPECT_EQ(block_.BlockNo2, 1);
  // A block from an older file may hold any number: the section shown is one of the three.
  const struct {
    int stored, shown;
  } cases[] = {{-4, 0}, {0, 0}, {2, 2}, {7, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    block_.BlockNo = block_.BlockNo2 = c.stored;
    const TConsoleSection emergency = document_.ShowEmergency();
    EXPECT_EQ(emergency.section, c.shown);
    EXPECT_EQ(emergency.page, 0);
    EXPECT_EQ(block_.BlockNo, c.shown);
    const TConsoleSection normal = document_.ShowNormal(4);
    EXPECT_EQ(normal.section, c.shown);
    EXPECT_EQ(block_.BlockNo2, c.shown);
    EXPECT_EQ(block_.PageNo2, 4);
  }
  // The sections reach the block's slots; section 0 holds the page's own values.
  EXPECT_EQ(&document_.Params({false, 4, 1}), &block_.ConsoleMessages[5][1]);
  EXPECT_EQ(&document_.Params({true, 0, 2}), &block_.ConsoleMessages[0][2]);
  EXPECT_EQ(&document_.PageFirst({false, 4, 2}), &block_.ConsoleMessages[5][0]);
}

TEST_F(ConsoleDocumentTest, ThePageCountIsClampedToTheBlock) {
  values_.SvrMsgMaxCnt = 80;
  values_.MessageCount = 0;
  EXPECT_EQ(document_.PageCount(), 50);
  EXPECT_EQ(document_.RegisteredPageCount(), 1);
}

// The stay belongs to the page: only section 0 chooses it.
TEST_F(ConsoleDocumentTest, ThePagesSectionsTakeSectionZerosStay) {
  block_.Normal(3, 0).Delay = "4";
  block_.Normal(3, 1).Delay = "120(2Min)";  // what the disabled list would have stored
  document_.KeepPageStay({false, 3, 1}, "2");
  for (int s = 0; s < 3; ++s) EXPECT_EQ(block_.Normal(3, s).Delay, "4") << s;
  block_.Emergency(0).Delay = "8";
  document_.KeepPageStay({true, 0, 0}, "0");
  for (int s = 0; s < 3; ++s) EXPECT_EQ(block_.Emergency(s).Delay, "8") << s;
  EXPECT_EQ(block_.Normal(2, 1).Delay, "2") << "another page is untouched";
}

TEST_F(ConsoleDocumentTest, ASectionsFileIsWhatItShowsUntilAWriteFails) {
  const TConsoleSection at{false, 12, 0};
  block_.Normal(12, 0).Data = "from the block";
  EXPECT_EQ(document_.SectionText(at), "from the block") << "no file yet";
  ASSERT_TRUE(document_.SaveSectionText(at, QString::fromUtf8("첫줄\nsecond")));
  EXPECT_TRUE(QFile::exists(Path("MessageData120.dat")));
  EXPECT_EQ(document_.SectionText(at), QString::fromUtf8("첫줄\nsecond"));
  // A file that could not take the text is older than the block: the block's text is shown.
  {
    TInjectedWriteFailure full(TInjectedWriteFailure::TCall::Write, ENOSPC);
    EXPECT_FALSE(document_.SaveSectionText(at, "newer"));
  }
  EXPECT_TRUE(services_.LoggedIn("MessageData120.dat", clRed));
  EXPECT_TRUE(QFile::exists(Path("MessageData120.dat"))) << "the old file stays";
  EXPECT_EQ(document_.SectionText(at), "from the block");
  // Written again, the file is shown again.
  ASSERT_TRUE(document_.SaveSectionText(at, "again"));
  EXPECT_EQ(document_.SectionText(at), "again");
  // The emergency sections have files of their own.
  ASSERT_TRUE(document_.SaveSectionText({true, 0, 2}, "urgent"));
  EXPECT_TRUE(QFile::exists(Path("EnvData2.dat")));
}

// A section file that is there and gives no text is the operator's: the block's text is shown
// with the reason in red, and a save replaces the file only when the operator says yes, asked
// once; kept, the block's text is the newer.
TEST_F(ConsoleDocumentTest, ASectionFileThatGivesNoTextIsKeptUnlessTheOperatorSaysYes) {
  const auto write = [](const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
  };
  const struct {
    const char* name;
    std::function<bool(const QString& path)> make;
    const char* why;  // in the log line
    bool replacedOnYes;
  } cases[] = {
      {"damaged", [&](const QString& p) { return write(p, "{\\rtf1 {\\b cut"); }, "inside a group", true},
      {"too large",
       [&](const QString& p) { return write(p, "{\\rtf1 ") && QFile::resize(p, qint64(1) << 30); }, "1073741824",
       true},
      {"fifo", [](const QString& p) { return MakeFifo(p); }, "no plain file", true},
      {"folder of files",
       [&](const QString& p) { return QDir().mkpath(p) && write(p + "/inside", "x"); }, "no plain file", false},
  };
  const TConsoleSection at{false, 3, 1};
  const QString path = Path("MessageData31.dat");
  TFifoRescue rescue({path});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(path).removeRecursively();
    QFile::remove(path);
    if (!c.make(path)) {
      std::cout << "(" << c.name << ": cannot be made here, left out)\n";
      continue;
    }
    const bool wasFile = QFileInfo(path).isFile();
    const qint64 sizeBefore = QFileInfo(path).size();
    block_.Normal(3, 1).Data = "from the block";
    for (const int answer : {int(mrNo), int(mrYes)}) {
      SCOPED_TRACE(answer == mrYes ? "yes" : "no");
      services_.log.clear();
      services_.boxes.clear();
      TConsoleDocument document{block_, values_.Values(), commands_, services_};
      EXPECT_EQ(document.SectionText(at), "from the block");
      ASSERT_FALSE(services_.log.empty());
      EXPECT_TRUE(services_.LoggedIn("MessageData31.dat", clRed));
      EXPECT_TRUE(services_.log.back().message.contains(c.why)) << services_.log.back().message.toStdString();

      services_.answers.clear();
      services_.answers.enqueue(answer);
      const bool saved = document.SaveSectionText(at, "typed");
      ASSERT_EQ(services_.boxes.size(), 1u);
      EXPECT_TRUE(services_.boxes[0].message.contains("MessageData31.dat"));
      if (answer == mrNo) {
        EXPECT_FALSE(saved);
        EXPECT_TRUE(services_.LoggedIn("is kept as it is", clRed));
        EXPECT_EQ(QFileInfo(path).isFile(), wasFile);
        EXPECT_EQ(QFileInfo(path).size(), sizeBefore) << "the file was replaced";
        // Kept once, kept for the document: no second question, and the block's text is shown.
        EXPECT_FALSE(document.SaveSectionText(at, "typed again"));
        EXPECT_EQ(services_.boxes.size(), 1u);
        block_.Normal(3, 1).Data = "typed again";
        EXPECT_EQ(document.SectionText(at), "typed again");
        block_.Normal(3, 1).Data = "from the block";
      } else {
        EXPECT_EQ(saved, c.replacedOnYes);
        if (c.replacedOnYes) EXPECT_EQ(document.SectionText(at), "typed");
        else EXPECT_TRUE(services_.LoggedIn("could not be written", clRed));
      }
    }
  }
  // A file that reads well is replaced without a question.
  QDir(path).removeRecursively();
  QFile::remove(path);
  services_.boxes.clear();
  ASSERT_TRUE(document_.SaveSectionText(at, "first"));
  ASSERT_TRUE(document_.SaveSectionText(at, "second"));
  EXPECT_EQ(document_.SectionText(at), "second");
  EXPECT_TRUE(services_.boxes.empty());
  EXPECT_FALSE(rescue.Rescued()) << "a read waited for a writer to the FIFO";
}

// The folder is read from the settings at each use, not when the document was made.
TEST_F(ConsoleDocumentTest, TheSectionFilesFollowTheSettingsFolder) {
  QTemporaryDir other;
  settings_.SysFolder = other.path();
  EXPECT_EQ(document_.SectionPath({true, 0, 1}), other.path() + "/EnvData1.dat");
  ASSERT_TRUE(document_.SaveSectionText({true, 0, 1}, "x"));
  EXPECT_TRUE(QFile::exists(other.filePath("EnvData1.dat")));
  EXPECT_FALSE(QFile::exists(Path("EnvData1.dat")));
}

// A page count a board took: a new count resets the pages within it (their files deleted), the
// pages beyond keep theirs; the count registered again resets nothing.
TEST_F(ConsoleDocumentTest, ANewPageCountResetsThePagesWithinIt) {
  values_.SvrMsgMaxCnt = values_.MessageCount = 10;
  for (int p : {0, 4, 7}) {
    block_.Normal(p, 2).Data = "kept";
    ASSERT_TRUE(document_.SaveSectionText({false, p, 2}, "kept"));
  }
  const struct {
    int count, shownPage;
    bool reset, shownReset;
  } cases[] = {{10, 0, false, false}, {5, 7, true, false}, {5, 2, false, false}, {6, 2, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " page " << c.shownPage);
    block_.PageNo2 = c.shownPage;
    block_.Normal(0, 2).Data = "kept";
    EXPECT_EQ(document_.RegisterPageCount(c.count), c.shownReset);
    EXPECT_EQ(values_.SvrMsgMaxCnt, c.count);
    EXPECT_EQ(values_.MessageCount, c.count);
    EXPECT_EQ(block_.Normal(0, 2).Data, c.reset ? "Normal01-03" : "kept");
    EXPECT_EQ(QFile::exists(Path("MessageData02.dat")), !c.reset && c.count == 10);
  }
  // Reset: section 0 on, the others off, the names the settings hold now.
  const TConsoleMessageParams& first = block_.Normal(4, 0);
  EXPECT_EQ(first.DispControl, 1);
  EXPECT_EQ(block_.Normal(4, 1).DispControl, 0);
  EXPECT_EQ(first.EntEffect, "Stop");
  EXPECT_EQ(first.EntDirect, "NoDir");
  EXPECT_EQ(first.LasEffect, "None");
  EXPECT_EQ(first.Data, "Normal05-01");
  EXPECT_FALSE(QFile::exists(Path("MessageData42.dat")));
  // Page 7 lies beyond every count registered since: its fields and file stay.
  EXPECT_EQ(block_.Normal(7, 2).Data, "kept");
  EXPECT_TRUE(QFile::exists(Path("MessageData72.dat")));
}

}  // namespace
