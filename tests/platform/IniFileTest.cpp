#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "support/Faults.h"
#include "support/ProgramFolderTest.h"

using platform::ParseIniInteger;
using platform::TIniFile;

struct TIntCase {
  const char* text;
  int def;
  int expected;
};

class IniIntegerTest : public ::testing::TestWithParam<TIntCase> {};

TEST_P(IniIntegerTest, ReadsAsTheSettingsReaderDid) {
  const TIntCase& c = GetParam();
  EXPECT_EQ(ParseIniInteger(c.text, c.def), c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, IniIntegerTest,
                         ::testing::Values(TIntCase{"12", 0, 12}, TIntCase{"-7", 0, -7}, TIntCase{"+5", 0, 5},
                                           TIntCase{" 42 ", 0, 42}, TIntCase{"0x1F", 0, 31}, TIntCase{"$ff", 0, 255},
                                           TIntCase{"0XFFFFFFFF", 0, -1}, TIntCase{"abc", 9, 9}, TIntCase{"", 9, 9},
                                           TIntCase{"12a", 9, 9}, TIntCase{"1.5", 9, 9}, TIntCase{"0x", 9, 9},
                                           TIntCase{"2147483647", 0, 2147483647},
                                           TIntCase{"2147483648", 9, 9}, TIntCase{"-2147483648", 0, -2147483647 - 1}));

class IniFileTest : public TProgramFolderTest {};

TEST_F(IniFileTest, MatchesSectionsAndKeysWithoutRegardToCaseAndBlanks) {
  WriteFile("a.ini", "[Main]\r\n  ModuleWidth = 6 \r\nname=\"quoted\"\r\n[user]\r\nX=1\r\n");
  TIniFile ini(PathOf("a.ini"));
  EXPECT_EQ(ini.ReadInteger("MAIN", "modulewidth", 0), 6);
  EXPECT_EQ(ini.ReadString("Main", "Name"), "quoted");
  EXPECT_EQ(ini.ReadInteger("USER", "x", 0), 1);
  EXPECT_EQ(ini.ReadInteger("Main", "Missing", 5), 5);
  EXPECT_EQ(ini.ReadString("Main", "Missing", "d"), "d");
  EXPECT_TRUE(ini.ReadBool("User", "X", false));
  // A key given with a trailing blank finds the key written without it.
  EXPECT_EQ(ini.ReadInteger("Main", "ModuleWidth ", 0), 6);
}

// A name that begins another, or that another begins, is a name of its own, for sections and keys
// alike, for reads and writes.
TEST_F(IniFileTest, ANameIsNeverTakenForOneItBeginsOrEnds) {
  WriteFile("a.ini", "[Main2]\r\nA=1\r\n[Main]\r\nWidth2=2\r\nW=3\r\nWidth=4\r\n");
  TIniFile ini(PathOf("a.ini"));
  const struct {
    const char* section;
    const char* key;
    int value;
  } reads[] = {{"main", "width", 4}, {"MAIN", "WIDTH2", 2}, {"Main", "w", 3}, {"Main", "Wid", -1},
               {"Main", "Width22", -1}, {"Main", "A", -1}, {"Main2", "a", 1}, {"Mai", "W", -1}};
  for (const auto& r : reads) {
    SCOPED_TRACE(std::string(r.section) + "/" + r.key);
    EXPECT_EQ(ini.ReadInteger(r.section, r.key, -1), r.value);
    EXPECT_EQ(ini.ValueExists(r.section, r.key), r.value >= 0);
  }
  ini.WriteInteger("main", "WIDTH", 5);
  ini.WriteInteger("Main", "Wid", 6);
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(ReadFile("a.ini"), QByteArray("[Main2]\r\nA=1\r\n[Main]\r\nWidth2=2\r\nW=3\r\nWidth=5\r\nWid=6\r\n"));
}

TEST_F(IniFileTest, EmptyValueIsEmptyTextButNotAnInteger) {
  WriteFile("a.ini", "[Main]\nA=\nB=x\n");
  TIniFile ini(PathOf("a.ini"));
  EXPECT_EQ(ini.ReadString("Main", "A", "def"), "");
  EXPECT_EQ(ini.ReadInteger("Main", "A", 3), 3);
  EXPECT_EQ(ini.ReadInteger("Main", "B", 4), 4);
}

TEST_F(IniFileTest, WritingKeepsOrderCommentsAndUnknownKeys) {
  WriteFile("a.ini", "; comment\r\n[Main]\r\nUnknown=keep\r\nA=1\r\n\r\n[Other]\r\nZ=9\r\n");
  TIniFile ini(PathOf("a.ini"));
  ini.WriteInteger("Main", "a", 2);
  ini.WriteString("Main", "New", "v");
  ini.WriteString("Third", "K", "t");
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(ReadFile("a.ini"),
            QByteArray("; comment\r\n[Main]\r\nUnknown=keep\r\nA=2\r\nNew=v\r\n\r\n[Other]\r\nZ=9\r\n[Third]\r\nK=t\r\n"));
}

TEST_F(IniFileTest, TextsAreStoredInCodePage949) {
  TIniFile ini(PathOf("k.ini"));
  ini.WriteString("Main", "Name", QString::fromUtf8("전광판"));
  ASSERT_TRUE(ini.UpdateFile());
  QByteArray bytes = ReadFile("k.ini");
  EXPECT_TRUE(bytes.contains(QByteArray("Name=\xC0\xFC\xB1\xA4\xC6\xC7")));
  TIniFile again(PathOf("k.ini"));
  EXPECT_EQ(again.ReadString("Main", "Name"), QString::fromUtf8("전광판"));
}

TEST_F(IniFileTest, FailedSaveLeavesOldFileAndReportsIt) {
  WriteFile("ro/a.ini", "[Main]\r\nA=1\r\n");
  TIniFile ini(PathOf("ro/a.ini"));
  ini.WriteInteger("Main", "A", 2);
  const bool locked = MakeFolderReadOnly(PathOf("ro"));
  const bool saved = ini.UpdateFile();
  RestoreFolder(PathOf("ro"));
  if (!locked) GTEST_SKIP() << "the file system here cannot refuse new files to this user";
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadFile("ro/a.ini"), QByteArray("[Main]\r\nA=1\r\n"));
}

// Settings are saved at every close: a save that changes nothing leaves the file as it is, with no
// write at all, so that even a disk that fails every write keeps it and reports nothing wrong.
// A settings file far larger than any the program writes (1 GiB, a hole taking no room) is
// refused from its size unread, as an unreadable one: its callers then never write over it.
TEST_F(IniFileTest, AFileTooLargeIsLeftUnreadAsAnUnreadableOne) {
  const QString path = PathOf("Vantoric.ini");
  if (!MakeSparseFile(path, qint64(1) << 30)) GTEST_SKIP() << "no sparse files here";
  const qint64 before = BytesReadSoFar();
  TIniFile ini(path);
  if (before >= 0) EXPECT_LT(BytesReadSoFar() - before, qint64(1) << 20) << "the file was read whole";
  EXPECT_TRUE(ini.Exists());
  EXPECT_TRUE(ini.LoadFailed());
  EXPECT_FALSE(ini.HeldNothing());
}

TEST_F(IniFileTest, ASaveThatChangesNothingWritesNothing) {
  WriteFile("a.ini", "[Main]\r\nA=1\r\n");
  TIniFile ini(PathOf("a.ini"));
  ini.WriteInteger("Main", "A", 1);
  {
    TInjectedWriteFailure inject(TInjectedWriteFailure::TCall::Write, ENOSPC, 0);
    EXPECT_TRUE(ini.UpdateFile());
    EXPECT_EQ(TInjectedWriteFailure::Failures(), 0);
    ini.WriteInteger("Main", "A", 2);
    EXPECT_FALSE(ini.UpdateFile());  // a change is written, and its failure told
  }
  EXPECT_EQ(ReadFile("a.ini"), QByteArray("[Main]\r\nA=1\r\n"));
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(ReadFile("a.ini"), QByteArray("[Main]\r\nA=2\r\n"));
}

TEST_F(IniFileTest, SectionAndKeyListsAndErase) {
  WriteFile("a.ini", "[A]\nx=1\ny=2\n[B]\nz=3\n");
  TIniFile ini(PathOf("a.ini"));
  EXPECT_EQ(ini.ReadSections(), QStringList({"A", "B"}));
  EXPECT_EQ(ini.ReadSection("a"), QStringList({"x", "y"}));
  ini.DeleteKey("A", "X");
  ini.EraseSection("b");
  EXPECT_EQ(ini.ToBytes(), QByteArray("[A]\r\ny=2\r\n"));
}

// Writes go section by section and back again, with deletes and erases between them: each key
// lands in the first section of its name, after that section's last non-blank line.
TEST_F(IniFileTest, WritesAcrossSectionsLandInTheFirstSectionOfTheirName) {
  WriteFile("a.ini", "[A]\nx=1\n\n[B]\nz=3\n[a]\nlate=9\n");
  TIniFile ini(PathOf("a.ini"));
  ini.WriteInteger("A", "y", 2);  // before the blank line that ends [A]
  ini.WriteInteger("B", "w", 4);
  ini.WriteInteger("B", "u", 7);  // after the key just added
  ini.WriteInteger("a", "v", 5);  // the first [A], not the later [a]
  EXPECT_EQ(ini.ReadInteger("A", "late", 0), 0);
  ini.WriteInteger("C", "c", 6);  // a new section at the end
  ini.WriteInteger("C", "d", 9);
  ini.DeleteKey("A", "x");
  ini.WriteInteger("A", "t", 8);
  ini.WriteInteger("D", "q", 1);
  ini.EraseSection("D");
  ini.WriteInteger("B", "s", 2);
  ini.WriteInteger("A", "y", 3);  // a key that is there changes in place
  EXPECT_EQ(ini.ToBytes(), QByteArray("[A]\r\ny=3\r\nv=5\r\nt=8\r\n\r\n[B]\r\nz=3\r\nw=4\r\nu=7\r\ns=2\r\n"
                                      "[a]\r\nlate=9\r\n[C]\r\nc=6\r\nd=9\r\n"));
}

// A lone CR ends a line, as LF and CR LF do (files from old Macintosh editors); read as one line
// such a file gave no keys, and a save wrote the keys again after it.
TEST_F(IniFileTest, LoneCarriageReturnEndsALine) {
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"CR", "[Main]\rModuleWidth=7\rLang=english\r[User]\rX=1\r"},
      {"CR without the last", "[Main]\rModuleWidth=7\rLang=english\r[User]\rX=1"},
      {"mixed", "[Main]\r\nModuleWidth=7\nLang=english\r[User]\r\nX=1\n"},
      {"blank lines", "[Main]\r\rModuleWidth=7\r\n\r\nLang=english\r\r\n[User]\rX=1\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("a.ini", c.bytes);
    TIniFile ini(PathOf("a.ini"));
    EXPECT_EQ(ini.ReadInteger("Main", "ModuleWidth", 0), 7);
    EXPECT_EQ(ini.ReadString("Main", "Lang"), "english");
    EXPECT_EQ(ini.ReadInteger("User", "X", 0), 1);
    EXPECT_EQ(ini.ReadSections(), QStringList({"Main", "User"}));
  }
  WriteFile("a.ini", "[Main]\rModuleWidth=7\rLang=english\r");
  TIniFile ini(PathOf("a.ini"));
  ini.WriteInteger("Main", "ModuleWidth", 8);
  ini.WriteInteger("Main", "ModuleHeight", 2);
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(ReadFile("a.ini"), QByteArray("[Main]\r\nModuleWidth=8\r\nLang=english\r\nModuleHeight=2\r\n"));
}

TEST_F(IniFileTest, DefaultsLoseTrailingBlanksAsWithTheProfileFunctions) {
  WriteFile("a.ini", "[Main]\r\nGiven=text  \r\nSpaced=  \"a b \"  \r\n");
  TIniFile ini(PathOf("a.ini"));
  const struct {
    const char* section;
    const char* key;
    const char* def;
    const char* expected;
  } cases[] = {
      {"Main", "Missing", "default  ", "default"},  {"Main", "Missing", "  lead", "  lead"},
      {"Main", "Missing", "in side ", "in side"},   {"Main", "Missing", "   ", ""},
      {"Gone", "Missing", "def ", "def"},           {"Main", "Given", "def ", "text"},
      {"Main", "Spaced", "def", "a b "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " / '" + c.def + "'");
    EXPECT_EQ(ini.ReadString(c.section, c.key, c.def), QString(c.expected));
    EXPECT_EQ(ini.ReadRaw(c.section, c.key, c.def), QByteArray(c.expected));
  }
  TIniFile absent(PathOf("absent.ini"));
  EXPECT_EQ(absent.ReadString("Main", "Lang", QString::fromUtf8("한국 ")), QString::fromUtf8("한국"));
}
