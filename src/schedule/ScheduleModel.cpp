#include "schedule/ScheduleModel.h"

#include <QProcess>

#include "platform/EventWait.h"

void TScheduleSettings::SetFoldersUnder(const QString& programFolder) {
  ImageFolder = programFolder + "/Data/Image";
  VideoFolder = programFolder + "/Data/Video";
  PlaylistFolder = programFolder + "/Data/Playlist";
  SysFolder = programFolder + "/Sys";
}

bool TScheduleEditors::RunPaint(const QString& path) {
  // The picture editor runs as its own program; the window keeps repainting while it waits.
  QProcess process;
  process.setProgram("mspaint");
  process.setArguments({path});
  QObject::connect(&process, &QProcess::finished, [] { platform::NotifyWaiters(); });
  process.start();
  if (!process.waitForStarted(3000)) return false;
  platform::WaitUntil([&] { return process.state() == QProcess::NotRunning; }, -1);
  return true;
}
