#pragma once
// Sys/RetryRun.ini: the counter of failed connections of the unattended sending (reset at every
// start; the file is where the count is published for whoever watches the installation). The one
// reader and writer of the file: the link counts a failed open here, the program resets it.
#include <QString>

// ServerCommFail of section Server; 10 when missing. Creates an empty file when there is none.
int LoadRetryCount(const QString& path);
// Writes the count (creating the file when missing). False when the file could not be written.
bool SaveRetryCount(const QString& path, int serverCommFail);
