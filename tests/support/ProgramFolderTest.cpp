#include "support/ProgramFolderTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/FileNames.h"

void TProgramFolderTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  folder_ = dir_.path();
  platform::SetProgramFolder(folder_);
  platform::SetProgramBaseName("Vantoric");
}

void TProgramFolderTest::TearDown() { platform::SetProgramFolder({}); }

QString TProgramFolderTest::PathOf(const QString& relative) const { return folder_ + "/" + relative; }

void TProgramFolderTest::WriteFile(const QString& relative, const QByteArray& bytes) const {
  QString path = PathOf(relative);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

QByteArray TProgramFolderTest::ReadFile(const QString& relative) const {
  QFile f(PathOf(relative));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}
