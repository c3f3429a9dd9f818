#pragma once
// A test case with its own empty program folder (the folder the programs write beside themselves).
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

// Makes a folder refuse new files (for root too, where the file system allows it: an immutable
// folder); false when it cannot be done here. RestoreFolder undoes it.
bool MakeFolderReadOnly(const QString& folder);
void RestoreFolder(const QString& folder);

class TProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Absolute path of a file in the program folder; relative uses '/'.
  QString PathOf(const QString& relative) const;
  void WriteFile(const QString& relative, const QByteArray& bytes) const;
  QByteArray ReadFile(const QString& relative) const;

  QTemporaryDir dir_;
  QString folder_;
};
