#pragma once
// Unattended mode (ReceiveAuto): the main window walks the boards at start-up, once more from its
// start timer and on every check of the data-file watch timer, opening and closing each board's
// link, offering each server data item of the board to the loader and counting failed
// connections in Sys/RetryRun.ini; the clock timer sets the boards' clocks once a day at 09:00.
// Nothing here stops at a modal question: an unattended program has no operator.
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
// stamp ("yyyymmddhhnnss") of the version last sent.
struct TServerFileEntry {
  QString name;
  QString timeStamp;
};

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
  // Entry s * SvrMsgMaxCnt + j: item j of sign s (j of the single board). Nothing fills the names
  // yet; a name with a changed file is sent by the watch check.
  std::vector<TServerFileEntry> ServerFileTable;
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
  bool SendItem(const TBoardContext& board, int signIndex, int item);
  void ReleaseBuffers();

  TUploadContext c_;
  TServerDataLoader loader_;
  QDateTime lastClockTick_;
};

// "yyyymmddhhnnss" of a file's last write, local time (FileTimeText).
QString FileTimeText(const QDateTime& time);
