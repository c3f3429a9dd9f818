#pragma once
// Unattended mode (ReceiveAuto): the main window walks the boards at start-up, once more from its
// start timer and on every check of the data-file watch timer, opening and closing each board's
// link and counting failed connections in Sys/RetryRun.ini; the clock timer sets the boards'
// clocks once a day at 09:00. Nothing here stops at a modal question: an unattended program has
// no operator.
//
// The watch check sends what changed. Its files (ServerFileTable, made anew at every check):
// - ReceiveKind 0 (emergency) and 2 (measurement): the DataFile setting, item 0 of every board,
//   whose stamp last sent to every board is kept as DataTime;
// - ReceiveKind 1 (normal message): item j of every board is the server data text file of the
//   j-th general-message item of the open schedule, as the data-file mode (ShowFormServerCtl)
//   adds them: the file's folder kept as the item's second name, its name after the kind name.
// A file whose last-write time ("yyyymmddhhnnss") differs from the stamp of the version the
// board last took (or every file, with FlagChangeServerData) is loaded and sent: 0x95 with the
// message record on the page the board shows the item's message (kind 1), 0x94 with it (kind 0),
// 0x55 with the measurement records (kind 2); each item is logged, and its stamp stored once the
// board took it. A board that is not reached keeps its old stamps and gets the files at a later
// check. The start walks name no files and send nothing.
//
// TFormMain owns one, calls OnFormCreate() at the end of its creation handler and
// SetReceiveAuto() when the menu set-up changes the mode; the timers are this object's.
#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

#include "upload/ScheduleUpload.h"
#include "upload/ServerData.h"

// One server data item of a board (TServerFileEntry): the file to watch and the last-write time
// stamp ("yyyymmddhhnnss") of the version the board last took.
struct TServerFileEntry {
  QString name;
  QString timeStamp;
  int item = 0;  // the schedule item whose effects, speed and hold the message takes
  int page = 0;  // the normal message page the board shows it on (kind 1)
};

// The server data file of each general-message item of items in data-file mode, in schedule
// order, at most maxItems: its path, its schedule position and its page.
std::vector<TServerFileEntry> ScheduleServerFiles(const std::vector<TScheduleItem>& items, const QStringList& kindNames,
                                                  int maxItems);

class TUnattendedSending : public QObject {
  Q_OBJECT
 public:
  TUnattendedSending(TUploadContext context, QObject* parent = nullptr);

  // The creation handler's part: the failure counter back to 0, the first walk when unattended,
  // the watch timer as the mode says, and the start timer armed.
  void OnFormCreate();
  void SetReceiveAuto(bool on);

  enum class TWalk { Create, Boot, Watch };
  // SendServerDataToBoards is the creation handler's walk.
  void SendServerDataToBoards() { Walk(TWalk::Create); }
  void Walk(TWalk walk);

  QTimer BootTimer, GolfTimer, NowTimer;
  // Entry s * SvrMsgMaxCnt + j: item j of sign s (j of the single board, s = 0), made anew by
  // every watch check (RefreshServerFileTable); an entry whose name stays keeps its stamp.
  std::vector<TServerFileEntry> ServerFileTable;
  void RefreshServerFileTable();
  TServerDataLoader& Loader() { return loader_; }

  // State of the timers.
  uint32_t WatchDueTick = 0;
  bool WatchBusy = false;
  int WatchTickCount = 0;
  bool DailyJobPending = false;
  QDate DailyJobDone;  // the day whose 09:00 job has run

  // Clocks, replaceable for tests.
  std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
  std::function<uint32_t()> tickCount;

 public slots:
  void BootTimerTimer();
  void GolfTimerTimer();
  void NowTimerTimer();

 private:
  bool RunItems(const TBoardContext& board, int signIndex, TWalk walk);
  TServerFileEntry* Entry(int signIndex, int item);
  // Loads and sends the entry's file when it changed; false when the board did not take it.
  bool SendChangedFile(const TBoardContext& board, int signIndex, int item, TServerFileEntry& entry);
  bool SendItem(const TBoardContext& board, int item, const TServerFileEntry& entry);
  // Kinds 0 and 2: whether a board has not taken the DataFile's present version; and DataTime
  // once every board has.
  bool DataFileChanged() const;
  void StoreDataTime();
  void ReleaseBuffers();

  TUploadContext c_;
  TServerDataLoader loader_;
  QDateTime lastClockTick_;
};

// "yyyymmddhhnnss" of a file's last write, local time (FileTimeText).
QString FileTimeText(const QDateTime& time);
// The stamp the watch check compares a file by: FileTimeText of its last write, "-" while it is not
// there (so a file that goes is loaded once, and its loss logged once).
QString ServerFileStamp(const QString& path);
