/*
 * Puts plain files, links, folders, FIFOs and devices at the names of stored files and checks that
 * the open, the look before a save, the comparison and the settings reader agree on what may be
 * read. Where a FIFO is involved, a TFifoRescue is set up before the first call that could block
 * on it, and its Rescued() is checked at the end, so a wait shows up as a failed expectation.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/IniFile.h"
#include "platform/StoredFile.h"
#include "support/ProgramFolderTest.h"

using platform::OpenStoredFile;

class StoredFileTest : public TProgramFolderTest {};

// A FIFO in a stored file's place used to block the open (and the program's start) until
// something wrote to it; a folder or a device is no stored file either.
TEST_F(StoredFileTest, OnlyPlainFilesAreOpened) {
  WriteFile("plain.ini", "[Main]\r\n");
  ASSERT_TRUE(MakeFifo(PathOf("fifo.ini")));
  ASSERT_TRUE(QDir().mkpath(PathOf("folder.ini")));
  ASSERT_TRUE(QFile::link(PathOf("plain.ini"), PathOf("link.ini")));
  ASSERT_TRUE(QFile::link(PathOf("fifo.ini"), PathOf("fifolink.ini")));
  TFifoRescue rescue({PathOf("fifo.ini")});
  // Links are judged by what they lead to: link.ini reaches a plain file and opens, fifolink.ini
  // reaches the FIFO and does not.
  const struct {
    QString path;
    bool opens;
  } cases[] = {
      {PathOf("plain.ini"), true},      {PathOf("link.ini"), true},   {PathOf("fifo.ini"), false},
      {PathOf("fifolink.ini"), false}, {PathOf("folder.ini"), false}, {PathOf("missing.ini"), false},
      {"/dev/null", false},             {QString(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    QFile file(c.path);
    EXPECT_EQ(OpenStoredFile(file), c.opens);
    // A refusal must also leave the QFile closed, not just return false.
    EXPECT_EQ(file.isOpen(), c.opens);
    if (c.opens) {
      EXPECT_EQ(file.readAll(), QByteArray("[Main]\r\n"));
    }
  }
  EXPECT_FALSE(rescue.Rescued()) << "an open waited for a writer to the FIFO";
}

// What a save must not put a file in the place of: anything there that cannot be read.
TEST_F(StoredFileTest, UnreadableIsWhatIsThereAndCannotBeOpened) {
  WriteFile("plain.ini", "[Main]\r\n");
  ASSERT_TRUE(MakeFifo(PathOf("fifo.ini")));
  ASSERT_TRUE(QDir().mkpath(PathOf("folder.ini")));
  TFifoRescue rescue({PathOf("fifo.ini")});
  // A missing file is not unreadable, although OpenStoredFile refuses it too: nothing stands there
  // that a save could destroy.
  const struct {
    QString path;
    bool unreadable;
  } cases[] = {{PathOf("plain.ini"), false}, {PathOf("missing.ini"), false}, {PathOf("fifo.ini"), true},
               {PathOf("folder.ini"), true}, {"/dev/null", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    EXPECT_EQ(platform::StoredFileUnreadable(c.path), c.unreadable);
  }
  EXPECT_FALSE(rescue.Rescued()) << "the look waited for a writer to the FIFO";
}

// Two files compared a block at a time: equal only when both are stored files of the same bytes.
TEST_F(StoredFileTest, SameContentsAreComparedWithoutReadingAFileWhole) {
  const QByteArray big(200000, 'b');
  WriteFile("a.bin", big);
  WriteFile("same.bin", big);
  QByteArray late = big;
  // Same size and the same first 199999 bytes, so the difference shows only if the comparison goes
  // on to the last byte.
  late[199999] = 'x';
  WriteFile("late.bin", late);
  // The first 1000 bytes of a.bin: all it holds matches, and the length alone sets the two apart.
  WriteFile("short.bin", big.left(1000));
  WriteFile("empty1.bin", "");
  WriteFile("empty2.bin", "");
  ASSERT_TRUE(MakeFifo(PathOf("fifo.bin")));
  TFifoRescue rescue({PathOf("fifo.bin")});
  // Two empty files are the same, but a FIFO or a missing file equals nothing, not even an empty
  // file.
  const struct {
    const char *a, *b;
    bool same;
  } cases[] = {{"a.bin", "same.bin", true},   {"a.bin", "late.bin", false}, {"a.bin", "short.bin", false},
               {"empty1.bin", "empty2.bin", true}, {"a.bin", "missing.bin", false}, {"fifo.bin", "empty1.bin", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    EXPECT_EQ(platform::SameStoredFileContents(PathOf(c.a), PathOf(c.b)), c.same);
    // Asked again with the names swapped, as the answer must not depend on which file comes first.
    EXPECT_EQ(platform::SameStoredFileContents(PathOf(c.b), PathOf(c.a)), c.same);
  }
  EXPECT_FALSE(rescue.Rescued());
}

TEST_F(StoredFileTest, SettingsInAFifoOrFolderAreNotReadAndGiveDefaults) {
  ASSERT_TRUE(MakeFifo(PathOf("fifo.ini")));
  ASSERT_TRUE(QDir().mkpath(PathOf("folder.ini")));
  TFifoRescue rescue({PathOf("fifo.ini")});
  for (const char* name : {"fifo.ini", "folder.ini"}) {
    SCOPED_TRACE(name);
    platform::TIniFile ini(PathOf(name));
    // Something is there but gave no settings: Exists together with LoadFailed tells this from a
    // file that is missing.
    EXPECT_TRUE(ini.Exists());
    EXPECT_TRUE(ini.LoadFailed());
    // The 6 expected is the default passed in the call.
    EXPECT_EQ(ini.ReadInteger("Main", "ModuleWidth", 6), 6);
  }
  EXPECT_FALSE(rescue.Rescued()) << "the settings reader waited for a writer to the FIFO";
}
