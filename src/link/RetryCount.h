#pragma once
// Sys/RetryRun.ini: the counter of failed connections of the unattended sending (reset at every
// start; the file is where the count is published for whoever watches the installation). The one
// reader and writer of the file: the link counts a failed open here, the program resets it.
#include <QString>

// ServerCommFail of section Server; 10 when missing. Creates an empty file when there is none.
int LoadRetryCount(const QString& path);
// Writes the count (creating the file when missing). False when the file could not be written.
bool SaveRetryCount(const QString& path, int serverCommFail);

// The counter file of a Sys folder (given without its trailing '/'): the one place its name is built.
QString RetryCountPath(const QString& sysFolder);

// The count of failed connections with its file: its one owner (the link's Retries). Without a
// path nothing is counted or written (links of tests and tools that publish no count).
class TRetryCount {
 public:
  QString path;

  int Value() const { return value_; }
  // A start and the unattended sending's reset: 0, written to the file. False when it could not be
  // written.
  bool Reset();
  // A failed connection: the file's count plus one. False when it could not be written.
  bool CountFailure();

 private:
  int value_ = 0;
};
