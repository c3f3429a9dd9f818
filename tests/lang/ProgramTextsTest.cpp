// The program's own texts: both forms in every row, the form of the language in force in the
// table, and a language file's own wording of one winning over both.
#include <gtest/gtest.h>

#include <QSet>
#include <QTcpServer>
#include <cstring>

#include "lang/ProgramTexts.h"
#include "lang/UiTextLoader.h"
#include "platform/CodePage.h"
#include "platform/SystemErrors.h"
#include "platform/WholeFileWriter.h"
#include "support/Faults.h"
#include "support/KoreanTexts.h"
#include "support/ProgramFolderTest.h"

using namespace lang;

TEST(ProgramTextsTableTest, EveryKeyIsUniqueAndHasBothForms) {
  QSet<QString> keys;
  for (const TTextRow& row : ProgramTextRows()) {
    SCOPED_TRACE(row.key);
    EXPECT_FALSE(keys.contains(row.key)) << "the key stands twice";
    keys.insert(row.key);
    ASSERT_NE(row.korean, nullptr);
    ASSERT_NE(row.english, nullptr);
    EXPECT_STRNE(row.korean, "");
    EXPECT_STRNE(row.english, "");
  }
}

class ProgramTextsLoadTest : public TProgramFolderTest {
 protected:
  TUiTextTable Load(const QString& language) {
    TUiTextTable table;
    LoadUiTexts(table, {folder_, language, QStringLiteral("Vantoric"), {"3", "0", "5", "0"}});
    return table;
  }
};

TEST_F(ProgramTextsLoadTest, TheLanguageInForcePicksTheForm) {
  EXPECT_EQ(Load("korea").Text("ControlLanUsable"), "사용가능");
  EXPECT_EQ(Load("english").Text("ControlLanUsable"), "Usable");
  EXPECT_EQ(Load("japan").Text("ControlLanUsable"), "Usable");
  EXPECT_EQ(ProgramText("ControlLanUsable", TUiBranch::Korean), "사용가능");
  EXPECT_EQ(ProgramText("NoSuchProgramText", TUiBranch::English), "");
}

TEST_F(ProgramTextsLoadTest, ALanguageFileThatCarriesTheKeyWins) {
  WriteFile("Sys/lang/vt_korea.ini",
            "[ProgramTexts]\r\nControlLanUsable=" + platform::UnicodeToAnsi(QString::fromUtf8("쓸 수 있음")) + "\r\n");
  EXPECT_EQ(Load("korea").Text("ControlLanUsable"), "쓸 수 있음");
}

TEST_F(ProgramTextsLoadTest, TheDefaultFilesHoldNoneOfThem) {
  Load("korea");
  Load("english");
  for (const char* name : {"Sys/lang/vt_korea.ini", "Sys/lang/vt_english.ini"})
    EXPECT_FALSE(ReadFile(name).contains(kProgramTextsSection)) << name;
}

// The system's failures an operator can act on read in the language in force, a save's reason
// too; any other keeps the system's own text.
TEST_F(ProgramTextsLoadTest, TheSystemsCommonFailuresAreNamedInTheLanguageInForce) {
  QTcpServer listening, again;
  ASSERT_TRUE(listening.listen(QHostAddress::LocalHost, 0));
  ASSERT_FALSE(again.listen(QHostAddress::LocalHost, listening.serverPort()));
  for (const TUiBranch branch : {TUiBranch::Korean, TUiBranch::English}) {
    const TUiTextTable table = Load(branch == TUiBranch::Korean ? "korea" : "english");
    const TTextsInForce inForce(table);
    SCOPED_TRACE(branch == TUiBranch::Korean ? "korea" : "english");
    EXPECT_EQ(platform::SocketErrorText(again.serverError(), again.errorString()),
              ProgramText("PlatformErrorAddressInUse", branch));
    QString error;
    {
      TInjectedWriteFailure full(TInjectedWriteFailure::TCall::Write, ENOSPC);
      EXPECT_FALSE(platform::WriteWholeFile(PathOf("Vantoric.ini"), "new", &error));
    }
    EXPECT_TRUE(error.endsWith(ProgramText("PlatformErrorNoRoom", branch))) << error.toStdString();
    EXPECT_FALSE(error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << error.toStdString();
    EXPECT_EQ(platform::ErrnoText(EACCES), ProgramText("PlatformErrorPermission", branch));
    EXPECT_EQ(platform::ErrnoText(EIO), QString::fromLocal8Bit(std::strerror(EIO)));
  }
}

// The check the Korean runs of the windows and commands use: it finds a run of words of an English
// form between its placeholders, and never the Korean forms, which would hide the English ones.
TEST(ProgramTextsTableTest, TheEnglishFormsAreFoundAndTheKoreanFormsHoldNone) {
  const QStringList reply = EnglishProgramTextsIn("KELM01 : Reply 0x44 : result 0x40, its data are not taken");
  EXPECT_TRUE(reply.filter("LinkReplyNotTaken").size() == 1) << reply.join('\n').toStdString();
  EXPECT_EQ(EnglishProgramTextsIn("fw5000.bin : 2 of 2 boards upgraded").filter("TransferFirmwareEnd").size(), 1);
  EXPECT_TRUE(EnglishProgramTextsIn(ProgramText("TransferFirmwareEnd", TUiBranch::Korean)).isEmpty());
  for (const TTextRow& row : ProgramTextRows())
    EXPECT_EQ(EnglishProgramTextsIn(QString::fromUtf8(row.korean)), QStringList()) << row.key;
}
