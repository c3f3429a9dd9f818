// Loading the UI text table from the language files, the fall-back to the built-in texts, and
// the default files written when they are missing and read at the next start.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <cstring>

#include "lang/UiTextLoader.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "support/Faults.h"
#include "support/GarbageInput.h"
#include "support/ProgramFolderTest.h"

using namespace lang;

namespace {

// Runs the loader against a temporary program folder and checks the resulting table, the reported
// states and the bytes on disk. A load picks the Korean or English branch from the language name,
// takes each text from the language file or else from the built-in ones, and writes the branch's
// default file if that is missing. The built-in and the written wording differ in places, so the
// tests can tell which source a text came from. Because a start does not show the file it has just
// written, several tests load twice.
QByteArray Ansi(const char* utf8) { return platform::UnicodeToAnsi(QString::fromUtf8(utf8)); }

}  // namespace

class UiTextLoaderTest : public TProgramFolderTest {
 protected:
  // Loads into the shared table_, so a second call in one test works on what the first left there.
  // The four version parts show as "3.05": the first, a point, then the second and third joined.
  TUiLoadResult Load(const QString& language) {
    return LoadUiTexts(table_, {folder_, language, QStringLiteral("Vantoric"), {"3", "0", "5", "0"}});
  }
  // The bytes go to disk as given, so Korean text has to pass through Ansi first.
  void WriteLangFile(const QString& name, const QByteArray& bytes) { WriteFile("Sys/lang/vt_" + name + ".ini", bytes); }
  bool LangFileExists(const QString& name) const { return QFileInfo::exists(PathOf("Sys/lang/vt_" + name + ".ini")); }

  TUiTextTable table_;
};

TEST_F(UiTextLoaderTest, FirstKoreanStartShowsBuiltInTextsAndWritesTheFile) {
  const TUiLoadResult r = Load("korea");
  EXPECT_EQ(r.branch, TUiBranch::Korean);
  EXPECT_EQ(r.fileState, TLanguageFileState::Missing);
  // keysRead counts the keys looked up, found or not, which is why it is 1046 while keysFromFile
  // is 0.
  EXPECT_EQ(r.keysRead, 1046);
  EXPECT_EQ(r.keysFromFile, 0);
  EXPECT_EQ(r.defaultFile, TDefaultFileState::Written);
  EXPECT_TRUE(LangFileExists("korea"));
  EXPECT_EQ(table_.Text("MenuKELMDownload"), "KELM펌웨어업그레이드");  // the loader's wording
  EXPECT_EQ(table_.Text("FormAboutLabel1"), "Vantoric");
  EXPECT_EQ(table_.Text("FormAboutLabel3"), "Program Ver 3.05");
  EXPECT_EQ(table_.Narrow("FileType4"), Ansi("그래픽이미지"));

  // The next start reads the file's wording.
  TUiTextTable next;
  // A fresh table makes sure that the wording checked below comes from the file and not from the
  // first load.
  const TUiLoadResult second = LoadUiTexts(next, {folder_, "korea", "Vantoric", {"3", "0", "5", "0"}});
  EXPECT_EQ(second.fileState, TLanguageFileState::Read);
  EXPECT_EQ(second.defaultFile, TDefaultFileState::Present);
  EXPECT_EQ(next.Text("MenuKELMDownload"), "KELM펨웨어업그레이드");
  EXPECT_EQ(next.Text("FormAdvTextCaption"), "텍스트 편집");
}

TEST_F(UiTextLoaderTest, OtherLanguagesReadTheirFileWithEnglishTextsAndWriteOnlyTheEnglishFile) {
  // There is no Japanese branch: any name other than the Korean one uses the English keys and
  // texts. The default file written is then vt_english.ini, never one named after the language.
  const TUiLoadResult r = Load("japan");
  EXPECT_EQ(r.branch, TUiBranch::English);
  EXPECT_EQ(r.keysRead, 1054);
  EXPECT_EQ(r.defaultFile, TDefaultFileState::Written);
  EXPECT_TRUE(LangFileExists("english"));
  EXPECT_FALSE(LangFileExists("japan"));
  EXPECT_EQ(table_.Text("LogMessage01"), "Exit Program");

  // A supplied Japanese file is read; what it lacks stays English.
  WriteLangFile("japan", "[MainMenu]\r\nMenuOption=Settei\r\n");
  const TUiLoadResult again = Load("japan");
  EXPECT_EQ(again.fileState, TLanguageFileState::Read);
  EXPECT_EQ(again.keysFromFile, 1);
  EXPECT_EQ(table_.Text("MenuOption"), "Settei");
  EXPECT_EQ(table_.Text("MenuPort"), "Com. Setting");
  EXPECT_EQ(table_.Text("LogMessage01"), "Exit Program");  // the English file is not read for japan
}

TEST_F(UiTextLoaderTest, EnglishFileWrittenAtOneStartIsReadAtTheNext) {
  Load("english");
  EXPECT_EQ(table_.Text("LogMessage01"), "Exit Program");
  Load("english");
  // The changed spelling proves that this text now comes from the file. Both wordings are pinned
  // as they stand, so correcting either one fails this test.
  EXPECT_EQ(table_.Text("LogMessage01"), "EixtProgram");
  EXPECT_EQ(table_.Text("FormLogCaption"), "Communication Log ");
  // Keys the English file lacks keep the loader's texts.
  EXPECT_EQ(table_.Text("MenuKELMFileList"), "KELM Playlist");
  EXPECT_EQ(table_.Text("FormPLCSetCaption"), "PLC Address Setup");
  EXPECT_EQ(table_.Text("FormKELMFileListLabel3"), "Open KELM Playlist");
}

// Every key read back from a freshly written file: the written text where the file holds the key
// in the section the loader reads, the loader's own text elsewhere.
TEST_F(UiTextLoaderTest, BothDefaultFilesReadBackToTheWrittenTexts) {
  // The expected text is worked out from the two key lists, WriterKeys for what the file holds and
  // LoaderKeys for what is looked up, so a key added to either list is covered without touching
  // the test.
  for (TUiBranch branch : {TUiBranch::Korean, TUiBranch::English}) {
    const QString name = branch == TUiBranch::Korean ? "korea" : "english";
    // Clears the previous branch's files, so each round starts with only the file it writes
    // itself.
    QDir(PathOf("Sys")).removeRecursively();
    ASSERT_TRUE(WriteDefaultLanguageFile(folder_, name, "My Board").ok);
    const TLanguageFile file = TLanguageFile::Load(PathOf("Sys/lang/vt_" + name + ".ini"));
    TUiTextTable table;
    // Title and version differ from those used for writing, which shows whether a value came from
    // the file or from this load.
    LoadUiTexts(table, {folder_, name, "Other Title", {"1", "2", "3"}});

    std::vector<TKeyRef> written = WriterKeys(branch);
    for (const TKeyRef& k : LoaderKeys(branch)) {
      // Section and key must both match. A key written under one section but looked up under
      // another counts as not in the file, and the loader's own text is expected for it.
      auto w = std::find_if(written.begin(), written.end(),
                            [&](const TKeyRef& x) { return std::strcmp(x.key, k.key) == 0 && std::strcmp(x.section, k.section) == 0; });
      QString expected = w == written.end() ? QString::fromUtf8(k.text) : QString::fromUtf8(w->text);
      // The title is fixed when the file is written, so "My Board" is expected wherever the file
      // holds the key, and this load's title only where it does not.
      if (std::strcmp(k.entry, kShowTitleKey) == 0) expected = w == written.end() ? "Other Title" : "My Board";
      // This must come after the text is chosen, because the version is appended to the file's
      // wording and the built-in one alike. Parts 1, 2 and 3 give " 1.23".
      if (std::strcmp(k.entry, kVersionKey) == 0) expected += " 1.23";
      EXPECT_EQ(table.Text(k.entry), expected) << name.toStdString() << " " << k.section << "/" << k.key;
      // Also checks the file directly, since equal wordings in both lists would hide a key that
      // was never written.
      EXPECT_EQ(file.Text(k.section, k.key).has_value(), w != written.end()) << k.key;
    }
  }
}

TEST_F(UiTextLoaderTest, WrittenFilePlacesSectionsAndKeysInWritingOrder) {
  ASSERT_TRUE(WriteDefaultLanguageFile(folder_, "korea", "Vantoric").ok);
  const QByteArray bytes = ReadFile("Sys/lang/vt_korea.ini");
  platform::TIniFile ini(PathOf("Sys/lang/vt_korea.ini"));
  const QStringList sections = ini.ReadSections();
  // The section and key counts are exact, so adding or removing a written key means changing them
  // here too.
  ASSERT_EQ(sections.size(), 33);
  EXPECT_EQ(sections.front(), "MainMenu");
  EXPECT_EQ(sections.indexOf("Effect"), sections.indexOf("FormMenuSetup") + 1);
  EXPECT_EQ(sections.indexOf("KELMFileList"), sections.indexOf("Effect") + 1);
  EXPECT_EQ(sections.back(), "Hint");
  const QStringList effect = ini.ReadSection("Effect");
  ASSERT_EQ(effect.size(), 72);
  EXPECT_EQ(effect[0], "FormEffectCaption");
  EXPECT_EQ(effect[1], "NoEffect");
  EXPECT_EQ(effect.back(), "DirType50");
  EXPECT_EQ(ini.ReadSection("KELMFileList"),
            QStringList({"FormKELMFileListCaption", "FormKELMFileListLabel1", "FormKELMFileListLabel2",
                         "FormKELMFileListLabel4", "FormKELMFileListLabel5"}));
  // Sums the keys over all sections. The total is 1043 against the 1046 the Korean loader looks
  // up, as the writer and loader lists are not the same.
  int keyLines = 0;
  for (const QString& s : sections) keyLines += ini.ReadSection(s).size();
  EXPECT_EQ(keyLines, 1043);

  // Exact lines: the key with its blank, leading blanks, empty texts, code page 949.
  EXPECT_TRUE(bytes.contains("\r\nBtnSpeedButtonSchTransfer =KELM \xBE\xF7\xB7\xCE\xB5\xE5\r\n"));
  EXPECT_TRUE(bytes.contains("\r\nFormMainLabel3=" + Ansi(" - 기  본  형       :") + "\r\n"));
  EXPECT_TRUE(bytes.contains("\r\nFormEntSetLabel31=\r\n"));
  EXPECT_TRUE(bytes.contains("\r\nFormAboutLabel1=Vantoric\r\n"));
  EXPECT_TRUE(bytes.startsWith("[MainMenu]\r\nMenuOption=" + Ansi("환경설정") + "\r\n"));
}

TEST_F(UiTextLoaderTest, EnglishFileHoldsTheRightQuotationMarkAsItsCodePageBytes) {
  ASSERT_TRUE(WriteDefaultLanguageFile(folder_, "english", "Vantoric").ok);
  const QByteArray bytes = ReadFile("Sys/lang/vt_english.ini");
  EXPECT_TRUE(bytes.contains("\r\nMessage94=This file is of the previous version than the current KELM\xA1\xAFs firmware.\r\n"));
  EXPECT_EQ(bytes.count("\xA1\xAF"), 1);
  // Takes out the one two-byte character, after which all remaining bytes must be ASCII.
  const QByteArray rest = QByteArray(bytes).replace("\xA1\xAF", "");
  // Without the cast, a signed char would make bytes from 0x80 up negative, and they would pass
  // the comparison.
  for (char c : rest) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  EXPECT_TRUE(bytes.contains("\r\nFormComportLabel6=Port             :\r\n"));
  EXPECT_TRUE(bytes.contains("\r\nFormLogCaption=Communication Log \r\n"));
}

TEST_F(UiTextLoaderTest, EmptyValueInTheFileGivesAnEmptyText) {
  // A key with nothing after the equals sign is present and overrides the built-in text. Only an
  // absent key, such as MenuPort here, falls back.
  WriteLangFile("english", "[MainMenu]\r\nMenuOption=\r\n[Message]\r\nMessage88=\r\n");
  Load("english");
  EXPECT_TRUE(table_.Contains("MenuOption"));
  EXPECT_EQ(table_.Text("MenuOption"), "");
  EXPECT_EQ(table_.Text("Message88"), "");
  EXPECT_EQ(table_.Text("MenuPort"), "Com. Setting");
}

TEST_F(UiTextLoaderTest, UploadKeyIsReadWithOrWithoutItsBlankInTheFile) {
  for (const char* line : {"BtnSpeedButtonSchTransfer =Send it", "BtnSpeedButtonSchTransfer=Send it",
                           "btnspeedbuttonschtransfer = Send it"}) {
    WriteLangFile("english", QByteArray("[MainButton]\r\n") + line + "\r\n");
    Load("english");
    // The third line has a blank after the equals sign, which belongs to the text and is kept,
    // hence the trimming.
    EXPECT_EQ(table_.Text(kSchTransferKey).trimmed(), "Send it") << line;
    // The table also answers to the entry name with and without its trailing blank, so callers may
    // use either.
    EXPECT_EQ(table_.Text("BtnSpeedButtonSchTransfer"), table_.Text(kSchTransferKey));
  }
}

TEST_F(UiTextLoaderTest, FileListTextsComeFromTheSectionOfTheBranch) {
  // Both sections carry the same key with different texts, so the result names the section that
  // was read: FormKELMFileList for Korean, KELMFileList for English.
  const QByteArray both =
      "[KELMFileList]\r\nFormKELMFileListCaption=From KELMFileList\r\n"
      "[FormKELMFileList]\r\nFormKELMFileListCaption=From FormKELMFileList\r\n";
  WriteLangFile("korea", both);
  WriteLangFile("english", both);
  Load("korea");
  EXPECT_EQ(table_.Text("FormKELMFileListCaption"), "From FormKELMFileList");
  Load("english");
  EXPECT_EQ(table_.Text("FormKELMFileListCaption"), "From KELMFileList");

  // With only the other branch's section present, the loader does not try it as a second choice
  // and uses the built-in text.
  WriteLangFile("korea", "[KELMFileList]\r\nFormKELMFileListCaption=Not read\r\n");
  Load("korea");
  EXPECT_EQ(table_.Text("FormKELMFileListCaption"), "KELM 파일목록 창");
}

TEST_F(UiTextLoaderTest, BoardTypeTextsAreReadUnderTheBranchKey) {
  // In the English branch the RadioButton key supplies both the Button and the RadioButton entry.
  // The line with the Button key is ignored, so both first entries stay at "KELM-A".
  WriteLangFile("english", "[FormKELMType]\r\nFormKELMTypeButton1=Old key\r\nFormKELMTypeRadioButton2=New key\r\n");
  Load("english");
  EXPECT_EQ(table_.Text("FormKELMTypeButton1"), "KELM-A");
  EXPECT_EQ(table_.Text("FormKELMTypeRadioButton1"), "KELM-A");
  EXPECT_EQ(table_.Text("FormKELMTypeButton2"), "New key");
  EXPECT_EQ(table_.Text("FormKELMTypeRadioButton2"), "New key");
}

TEST_F(UiTextLoaderTest, EntriesOutsideTheBranchKeepTheirLastText) {
  Load("english");
  EXPECT_EQ(table_.Text("FormPLCSetCaption"), "PLC Address Setup");
  Load("korea");
  // The Korean branch does not look this entry up, and a load does not clear the table, so the
  // English text stays. MenuOption is known to both branches and is replaced.
  EXPECT_EQ(table_.Text("FormPLCSetCaption"), "PLC Address Setup");
  EXPECT_EQ(table_.Text("MenuOption"), "환경설정");
}

TEST_F(UiTextLoaderTest, VersionIsAppendedOncePerLoad) {
  WriteLangFile("english", "[FormAbout]\r\nFormAboutLabel3=Version\r\n");
  Load("english");
  Load("english");
  // The second load starts again from the file's "Version". Building on the text already in the
  // table would give "Version 3.05 3.05".
  EXPECT_EQ(table_.Text("FormAboutLabel3"), "Version 3.05");
}

TEST_F(UiTextLoaderTest, ShowTitleLeftIsTheDefaultOfTheAboutTitle) {
  LoadUiTexts(table_, {folder_, "english", "City Hall Board", {}});
  EXPECT_EQ(table_.Text("FormAboutLabel1"), "City Hall Board");
  // With no version parts only the blank and the point are appended.
  EXPECT_EQ(table_.Text("FormAboutLabel3"), "Program Ver .");
  // The file written at that start keeps the title it was written with.
  LoadUiTexts(table_, {folder_, "english", "Another Title", {}});
  EXPECT_EQ(table_.Text("FormAboutLabel1"), "City Hall Board");
}

TEST_F(UiTextLoaderTest, LongTextIsCutTo2047Bytes) {
  WriteLangFile("english", "[MainMenu]\r\nMenuOption=" + QByteArray(3000, 'x') + "\r\n");
  Load("english");
  // One byte per character here, so the 2047-byte limit shows directly as 2047 characters.
  EXPECT_EQ(table_.Text("MenuOption"), QString(2047, 'x'));
}

TEST_F(UiTextLoaderTest, KoreanTextsOfTheFileAreReadInCodePage949) {
  WriteLangFile("korea", "[MainMenu]\r\nMenuOption=" + Ansi("설정 바꿈") + "\r\n[FileType]\r\nFileType1=" + Ansi("사진") + "\r\n");
  Load("korea");
  EXPECT_EQ(table_.Text("MenuOption"), "설정 바꿈");
  // Narrow gives the code page 949 bytes and Text the Unicode form of the same entry, so both must
  // follow the file.
  EXPECT_EQ(table_.Narrow("FileType1"), Ansi("사진"));
  EXPECT_EQ(table_.Text("FileType1"), "사진");
}

// Files that are damaged in some way still give every text they hold, the rest built in.
struct TDamagedCase {
  // Also becomes the test's name in the suite, so it must be unique and hold only letters and
  // digits.
  const char* name;
  QByteArray bytes;
  const char* menuOption;  // expected text of MenuOption
  const char* menuPort;    // expected text of MenuPort
};

// Lets GoogleTest print the short name in place of a dump of the struct's bytes.
void PrintTo(const TDamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedLanguageFileTest : public UiTextLoaderTest, public ::testing::WithParamInterface<TDamagedCase> {};

TEST_P(DamagedLanguageFileTest, LoadsWhatItCan) {
  const TDamagedCase& c = GetParam();
  WriteLangFile("english", c.bytes);
  const TUiLoadResult r = Load("english");
  EXPECT_EQ(r.fileState, TLanguageFileState::Read);
  EXPECT_EQ(r.defaultFile, TDefaultFileState::Present);  // an existing file is never replaced
  EXPECT_EQ(table_.Text("MenuOption"), QString::fromUtf8(c.menuOption));
  EXPECT_EQ(table_.Text("MenuPort"), QString::fromUtf8(c.menuPort));
  // None of the cases holds this key, so it shows that damage elsewhere does not disturb the
  // built-in texts.
  EXPECT_EQ(table_.Text("MessageCaption"), "Message Window");
}

// A cut line counts only once it has its equals sign: "MenuPo" is dropped, "MenuPort=Po" gives
// "Po". A lone lead byte reads as the replacement character U+FFFD, and of two equal keys the
// first wins. BinaryNoise passes its length of 16 because it contains zero bytes, at the first of
// which a plain literal would end.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedLanguageFileTest,
    ::testing::Values(TDamagedCase{"Empty", "", "Setup", "Com. Setting"},
                      TDamagedCase{"CutInAKeyName", "[MainMenu]\r\nMenuOption=Opt\r\nMenuPo", "Opt", "Com. Setting"},
                      TDamagedCase{"CutInAText", "[MainMenu]\nMenuOption=Opt\nMenuPort=Po", "Opt", "Po"},
                      TDamagedCase{"CutInAHangulCharacter", "[MainMenu]\r\nMenuPort=A\xC7", "Setup", "A\xEF\xBF\xBD"},
                      TDamagedCase{"KeysInAnotherCase", "[mainmenu]\r\nMENUOPTION=Opt\r\nmenuport=Port\r\n", "Opt", "Port"},
                      TDamagedCase{"NoSectionLine", "MenuOption=Opt\r\n", "Setup", "Com. Setting"},
                      TDamagedCase{"BinaryNoise", QByteArray("\x00\xFF[Main\x00Menu]\r\n=\r\n", 16), "Setup", "Com. Setting"},
                      TDamagedCase{"KeyTwice", "[MainMenu]\r\nMenuOption=First\r\nMenuOption=Second\r\n", "First", "Com. Setting"}),
    [](const auto& info) { return std::string(info.param.name); });

// Random bytes of a few lengths, and lines of bytes that are no code-page 949 text, under both
// languages: read without harm, the built-in texts where the file gives none, the file unchanged.
TEST_F(UiTextLoaderTest, GarbageFilesAreReadAndNeverReplaced) {
  std::vector<TGarbageCase> cases = GarbageInputs();
  // Adds invalid bytes in a text and in a section name, and a last line that ends before any
  // equals sign.
  cases.push_back({"invalid code page", QByteArray("[MainMenu]\r\nMenuPort=\xFF\xFE\x80\xC7\r\n[\xFF\xFF]\r\nMenuOption")});
  for (const char* language : {"english", "korea"}) {
    for (const TGarbageCase& c : cases) {
      SCOPED_TRACE(std::string(language) + " " + c.Name.toStdString());
      WriteLangFile(language, c.Bytes);
      const TUiLoadResult r = Load(language);
      EXPECT_EQ(r.fileState, TLanguageFileState::Read);
      EXPECT_EQ(r.defaultFile, TDefaultFileState::Present);
      EXPECT_FALSE(table_.Text("LogMessage01").isEmpty());
      // Compares the whole content, since a rewritten file could still be reported as present.
      EXPECT_EQ(ReadFile(QString("Sys/lang/vt_%1.ini").arg(language)), c.Bytes);
    }
  }
}

TEST_F(UiTextLoaderTest, UnreadableFileGivesTheBuiltInTexts) {
  // Something exists at the path but cannot be read as a file. That must be told apart from a
  // missing file, or the loader would try to write its default there.
  QDir().mkpath(PathOf("Sys/lang/vt_english.ini"));  // a folder where the file should be
  const TUiLoadResult r = Load("english");
  EXPECT_EQ(r.fileState, TLanguageFileState::Unreadable);
  EXPECT_EQ(r.defaultFile, TDefaultFileState::Present);
  EXPECT_EQ(table_.Text("MenuOption"), "Setup");
  EXPECT_EQ(table_.Text("LogMessage01"), "Exit Program");
}

// A language file far larger than every text at its longest (1 GiB, a hole taking no room) is
// left unread, as an unreadable one: the built-in texts, and no default file written over it.
TEST_F(UiTextLoaderTest, AFileTooLargeIsLeftUnreadAndGivesTheBuiltInTexts) {
  QDir().mkpath(PathOf("Sys/lang"));
  if (!MakeSparseFile(PathOf("Sys/lang/vt_english.ini"), qint64(1) << 30)) GTEST_SKIP() << "no sparse files here";
  // Measured before and after the load, as only the difference belongs to it. A negative value
  // means the count is not available, and the check is then skipped.
  const qint64 before = BytesReadSoFar();
  const TUiLoadResult r = Load("english");
  // Allows 1 MiB of reading against a file of 1 GiB, so the size has to be judged before the
  // content is read.
  if (before >= 0) EXPECT_LT(BytesReadSoFar() - before, qint64(1) << 20) << "the file was read whole";
  EXPECT_EQ(r.fileState, TLanguageFileState::Unreadable);
  EXPECT_EQ(r.defaultFile, TDefaultFileState::Present);
  EXPECT_EQ(QFileInfo(PathOf("Sys/lang/vt_english.ini")).size(), qint64(1) << 30);
  EXPECT_EQ(table_.Text("MenuOption"), "Setup");
}

TEST_F(UiTextLoaderTest, FolderThatCannotBeWrittenLeavesNoFileAndIsTriedAgain) {
  // A plain file takes the place of the folder, so no language file can be created below it.
  WriteFile("Sys/lang", "not a folder");
  // The second round shows that a failed write is not remembered: the next start tries again and
  // reports the error again.
  for (int start = 0; start < 2; ++start) {
    const TUiLoadResult r = Load("korea");
    EXPECT_EQ(r.defaultFile, TDefaultFileState::WriteFailed);
    EXPECT_FALSE(r.defaultFileError.isEmpty());
    EXPECT_EQ(table_.Text("MenuOption"), "환경설정");
  }
}

TEST_F(UiTextLoaderTest, MissingLangFolderIsCreated) {
  // Guards the precondition: if the fixture ever created the folder itself, this test would prove
  // nothing.
  ASSERT_FALSE(QFileInfo::exists(PathOf("Sys/lang")));
  EXPECT_EQ(Load("english").defaultFile, TDefaultFileState::Written);
  EXPECT_TRUE(LangFileExists("english"));
}

TEST_F(UiTextLoaderTest, ExistingEmptyEnglishFileIsNeverFilled) {
  WriteLangFile("english", "");
  Load("english");
  Load("english");
  EXPECT_EQ(ReadFile("Sys/lang/vt_english.ini"), QByteArray());
  // After two starts the text is still the loader's. Had the first start filled the empty file,
  // the second would show the file's "EixtProgram".
  EXPECT_EQ(table_.Text("LogMessage01"), "Exit Program");
}

TEST_F(UiTextLoaderTest, FileNamesAreFoundWithoutRegardToCase) {
  // Folder, file and requested language each differ in case from the usual spelling, which matters
  // on a file system that tells cases apart.
  WriteFile("sys/LANG/VT_Korea.ini", "[MainMenu]\r\nMenuOption=Found\r\n");
  const TUiLoadResult r = Load("KOREA");
  EXPECT_EQ(r.branch, TUiBranch::Korean);
  EXPECT_EQ(table_.Text("MenuOption"), "Found");
  EXPECT_EQ(r.defaultFile, TDefaultFileState::Present);
}

TEST_F(UiTextLoaderTest, LanguageNameThatNamesAnotherFolderIsNotRead) {
  WriteFile("Sys/secret.ini", "[MainMenu]\r\nMenuOption=Outside\r\n");
  // A name with path parts is rejected, not shortened to its last part. The load then carries on
  // with the built-in English texts and still writes the English default file.
  const TUiLoadResult r = Load("../secret");
  EXPECT_TRUE(r.nameRejected);
  EXPECT_EQ(table_.Text("MenuOption"), "Setup");
  EXPECT_TRUE(LangFileExists("english"));
}

TEST_F(UiTextLoaderTest, ConverterReadsTheSameFilesAndNeverWritesOne) {
  TUiTextTable table;
  TUiLoadResult r = LoadConverterUiTexts(table, {folder_, "korea", "Vantoric", {"2", "0", "0", "0"}});
  EXPECT_EQ(r.keysRead, 1050);
  // NotChecked is a state of its own: the converter does not even look whether a default file is
  // needed.
  EXPECT_EQ(r.defaultFile, TDefaultFileState::NotChecked);
  EXPECT_FALSE(LangFileExists("korea"));
  EXPECT_EQ(table.Text("FormFrameCaption"), "동영상 편집 창");
  EXPECT_EQ(table.Text("Message108"), "Vantoric.exe를 먼저 실행한 후에실행해 주세요.");
  EXPECT_EQ(table.Text("FormTextMenuSaveAs"), "새 이름으로 저장");
  // The converter has its own key list, so some entries of the main program are absent from its
  // table, not empty.
  EXPECT_FALSE(table.Contains("MenuMacAddress"));

  WriteLangFile("english", "[FormFrame]\r\nFormFrameCaption=Clip Cutter\r\nFormFrameMenu6=Never\r\n"
                           "[FileType]\r\nFileType5=Movie\r\n");
  // A second table is needed because entries from the Korean load would otherwise remain and could
  // satisfy the checks below.
  TUiTextTable english;
  r = LoadConverterUiTexts(english, {folder_, "English", "Vantoric", {}});
  EXPECT_EQ(r.keysRead, 1057);
  // The file has three keys, but FormFrameMenu6 is not one the converter looks up, so it is
  // neither counted nor put into the table.
  EXPECT_EQ(r.keysFromFile, 2);
  EXPECT_EQ(english.Text("FormFrameCaption"), "Clip Cutter");
  EXPECT_FALSE(english.Contains("FormFrameMenu6"));
  EXPECT_EQ(english.Text("FileType5"), "Movie");
  EXPECT_EQ(english.Text("FormFrameLabel17"), "Stop Capture");
}
