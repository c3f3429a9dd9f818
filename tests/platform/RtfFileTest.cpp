// The bounded reader of the program's rich-text files: what stands at the name decides whether
// it is read, and a file too large is refused from its size without a byte of it read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

#include <functional>
#include <iostream>

#include <unistd.h>

#include "platform/Rtf.h"
#include "platform/RtfFile.h"
#include "support/ProgramFolderTest.h"

using platform::TRtfFileState;

namespace {

QByteArray RichText(const QString& plain) {
  QTextDocument document;
  document.setPlainText(plain);
  return platform::WriteRtf(document);
}

// Rich text of exactly size bytes: one paragraph of letters.
QByteArray RichTextOfSize(qint64 size) {
  const QByteArray head = "{\\rtf1 ", tail = "}";
  return head + QByteArray(size - head.size() - tail.size(), 'a') + tail;
}

class RtfFileTest : public TProgramFolderTest {};

TEST_F(RtfFileTest, WhatStandsAtTheNameDecidesTheRead) {
  const bool root = ::geteuid() == 0;  // root reads a file without read permission
  const struct {
    const char* name;
    std::function<bool(const QString& path)> make;  // false: cannot be made here
    TRtfFileState state;
    TRtfFileState look;  // what the look before the first byte says
    const char* text;
  } cases[] = {
      {"missing", [](const QString&) { return true; }, TRtfFileState::NotThere, TRtfFileState::NotThere, ""},
      {"empty", [](const QString& p) { return QFile(p).open(QIODevice::WriteOnly); }, TRtfFileState::Read,
       TRtfFileState::Read, ""},
      {"good",
       [](const QString& p) {
         QFile f(p);
         return f.open(QIODevice::WriteOnly) && f.write(RichText(QString::fromUtf8("첫줄\nsecond"))) > 0;
       },
       TRtfFileState::Read, TRtfFileState::Read, "첫줄\r\nsecond"},
      {"at the bound",
       [](const QString& p) {
         QFile f(p);
         return f.open(QIODevice::WriteOnly) && f.write(RichTextOfSize(platform::kMaxRtfFileBytes)) > 0;
       },
       TRtfFileState::Read, TRtfFileState::Read, nullptr},
      {"a byte over the bound",
       [](const QString& p) {
         QFile f(p);
         return f.open(QIODevice::WriteOnly) && f.write(RichTextOfSize(platform::kMaxRtfFileBytes + 1)) > 0;
       },
       TRtfFileState::TooLarge, TRtfFileState::TooLarge, ""},
      {"damaged",
       [](const QString& p) {
         QFile f(p);
         return f.open(QIODevice::WriteOnly) && f.write("{\\rtf1 {\\b cut") > 0;
       },
       TRtfFileState::Damaged, TRtfFileState::Read, ""},
      {"fifo", [](const QString& p) { return MakeFifo(p); }, TRtfFileState::CannotOpen, TRtfFileState::CannotOpen, ""},
      {"folder", [](const QString& p) { return QDir().mkpath(p); }, TRtfFileState::CannotOpen,
       TRtfFileState::CannotOpen, ""},
      {"no permission",
       [root](const QString& p) {
         QFile f(p);
         return !root && f.open(QIODevice::WriteOnly) && f.write(RichText("secret")) > 0 &&
                QFile::setPermissions(p, QFile::WriteOwner);
       },
       TRtfFileState::CannotOpen, TRtfFileState::CannotOpen, ""},
  };
  TFifoRescue rescue({PathOf("fifo")});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = PathOf(c.name);
    if (!c.make(path)) {
      std::cout << "(" << c.name << ": cannot be made here, left out)\n";
      continue;
    }
    QTextDocument document;
    document.setPlainText("held before");
    const platform::TRtfFileRead read = platform::ReadRtfFile(path, document);
    EXPECT_EQ(read.state, c.state);
    EXPECT_EQ(platform::LookAtRtfFile(path).state, c.look);
    // Something there that gave no text says why; nothing of it stays in the document.
    EXPECT_EQ(read.Refused(), !read.reason.isEmpty()) << read.reason.toStdString();
    EXPECT_EQ(read.Refused(), c.state != TRtfFileState::Read && c.state != TRtfFileState::NotThere);
    if (!read.Read()) {
      EXPECT_TRUE(document.isEmpty());
    }
    const platform::TRtfFileText text = platform::ReadRtfFileText(path);
    EXPECT_EQ(text.read.state, c.state);
    if (c.text) {
      EXPECT_EQ(text.text, QString::fromUtf8(c.text));
    }
    if (c.state == TRtfFileState::Read) {
      EXPECT_EQ(read.bytesRead, QFileInfo(path).size());
    }
    if (c.state == TRtfFileState::TooLarge) {
      EXPECT_EQ(read.bytesRead, 0);
    }
  }
  EXPECT_FALSE(rescue.Rescued()) << "a read waited for a writer to the FIFO";
}

// A file of 1 GiB (a hole, no room taken) is refused from its size: not a byte of it is read.
TEST_F(RtfFileTest, AHugeFileIsRefusedFromItsSize) {
  const QString path = PathOf("EnvData0.dat");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write("{\\rtf1 "), 7);
  }
  const qint64 gib = qint64(1) << 30;
  if (!QFile::resize(path, gib)) GTEST_SKIP() << "no sparse file of 1 GiB here";
  QTextDocument document;
  const platform::TRtfFileRead read = platform::ReadRtfFile(path, document);
  EXPECT_EQ(read.state, TRtfFileState::TooLarge);
  EXPECT_EQ(read.size, gib);
  EXPECT_EQ(read.bytesRead, 0);
  // Its words and the size in them are checked where the text table is in force (the console).
  EXPECT_FALSE(read.reason.isEmpty());
  EXPECT_TRUE(document.isEmpty());
}

}  // namespace
