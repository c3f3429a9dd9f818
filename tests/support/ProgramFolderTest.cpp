#include "support/ProgramFolderTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/FileNames.h"

#include <QProcess>
#include <QTemporaryFile>

namespace {
bool CanCreateIn(const QString& folder) {
  QTemporaryFile probe(folder + "/probe_XXXXXX");
  return probe.open();
}
}  // namespace

bool MakeFolderReadOnly(const QString& folder) {
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
  if (!CanCreateIn(folder)) return true;
  // Root ignores permissions; an immutable folder refuses new files all the same.
  QProcess::execute("chattr", {"+i", folder});
  return !CanCreateIn(folder);
}

void RestoreFolder(const QString& folder) {
  QProcess::execute("chattr", {"-i", folder});
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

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
