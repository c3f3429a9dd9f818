/*
 * Counts a list's general-message items, sets the work folders under a program folder, and runs
 * the outside picture editor until it ends.
 */
#include "schedule/ScheduleModel.h"

#include <QProcess>
#include <algorithm>

#include "platform/EventWait.h"

int CountListGeneralMessages(const TSchedule& schedule) {
  // The clamp keeps the scan inside Items: a count of -1 scans nothing, and leftovers past
  // ScheduleCount are not counted.
  const int count = std::clamp(schedule.ScheduleCount, 0, kMaxScheduleItems);
  return static_cast<int>(std::count_if(schedule.Items.begin(), schedule.Items.begin() + count,
                                        [](const TScheduleItem& item) { return IsGeneralMessageKind(item.Kind); }));
}

void TScheduleSettings::SetFoldersUnder(const QString& programFolder) {
  DataFolder = programFolder + "/Data";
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
  // Connected before the start, so that even an editor that ends at once wakes the wait below.
  QObject::connect(&process, &QProcess::finished, [] { platform::NotifyWaiters(); });
  process.start();
  if (!process.waitForStarted(3000)) return false;
  platform::WaitUntil([&] { return process.state() == QProcess::NotRunning; }, -1);
  return true;
}
