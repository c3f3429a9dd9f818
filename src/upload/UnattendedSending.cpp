#include "upload/UnattendedSending.h"

#include <QFileInfo>

#include "link/RetryCount.h"
#include "link/BoardLink.h"
#include "platform/Clock.h"
#include "platform/FileNames.h"
#include "registry/BoardCommandLoop.h"
#include "schedule/ScheduleCapacity.h"

namespace {

constexpr int kBootDelayMs = 500;
constexpr int kTickMs = 1000;
const QTime kDailyJobTime(9, 0, 0);
constexpr uint8_t kCmdNormalMessage = 0x95;

}  // namespace

QString FileTimeText(const QDateTime& time) { return time.toLocalTime().toString("yyyyMMddhhmmss"); }

TUnattendedSending::TUnattendedSending(TUploadContext context, QObject* parent)
    : QObject(parent), c_(context), loader_(context.services, context.link, context.workspace.Schedule, context.signs,
                                            context.settings, context.board) {
  tickCount = [] { return platform::TickCount(); };
  BootTimer.setSingleShot(true);
  BootTimer.setInterval(kBootDelayMs);
  GolfTimer.setInterval(kTickMs);
  NowTimer.setInterval(kTickMs);
  connect(&BootTimer, &QTimer::timeout, this, &TUnattendedSending::BootTimerTimer);
  connect(&GolfTimer, &QTimer::timeout, this, &TUnattendedSending::GolfTimerTimer);
  connect(&NowTimer, &QTimer::timeout, this, &TUnattendedSending::NowTimerTimer);
  NowTimer.start();
}

void TUnattendedSending::OnFormCreate() {
  TRetryCount& retries = c_.link.Retries;
  if (!retries.Reset()) c_.services.WriteLog("", retries.path + " : write [FAIL]", clRed);
  if (c_.link.settings.ReceiveAuto) {
    SendServerDataToBoards();
    WatchDueTick = 0;
  }
  SetReceiveAuto(c_.link.settings.ReceiveAuto);
  BootTimer.start();
}

void TUnattendedSending::SetReceiveAuto(bool on) {
  c_.link.settings.ReceiveAuto = on;
  if (on) GolfTimer.start();
  else GolfTimer.stop();
}

void TUnattendedSending::ReleaseBuffers() {
  loader_.Release();
  for (TTextMessageRecordV3* r : {&loader_.NormalMessageV3, &loader_.EmergencyMessageV3}) {
    r->text.clear();
    r->colours.clear();
  }
}

bool TUnattendedSending::SendItem(const TBoardContext& board, int signIndex, int item) {
  const QByteArray& record = loader_.ServerDataRecords;
  const TExchangeResult sent = c_.link.SendDataCommand(
      board.linkKind, board.frameAddress, false, kCmdNormalMessage, 0, 0,
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(record.constData()), static_cast<size_t>(record.size())));
  const bool ok = sent.good;
  c_.services.WriteLog(board.logPrefix, c_.services.UiText("FormEntSetcbEnt2") + " " + QString::number(item + 1) + " " +
                                            c_.services.UiText(ok ? "LogMessage04" : "LogMessage03") + sent.packetText,
                       ok ? clBlack : clRed);
  loader_.Release();
  (void)signIndex;
  return ok;
}

bool TUnattendedSending::RunItems(const TBoardContext& board, int signIndex, TWalk walk) {
  const bool testsCancel = walk != TWalk::Boot;
  const int kind = c_.settings.ReceiveKind;
  if (kind != 1) {
    loader_.LoadServerDataFile(QString(), kind, 0, signIndex);
    return true;
  }
  for (int j = 0; j < c_.workspace.Settings.SvrMsgMaxCnt; ++j) {
    if (walk != TWalk::Boot) loader_.Release();
    if (testsCancel && c_.link.CancelRequested()) break;
    QString name;
    if (walk == TWalk::Watch) {
      const size_t entry = static_cast<size_t>(signIndex * c_.workspace.Settings.SvrMsgMaxCnt + j);
      if (entry >= ServerFileTable.size() || ServerFileTable[entry].name.isEmpty()) continue;
      TServerFileEntry& e = ServerFileTable[entry];
      const QString stamp = FileTimeText(QFileInfo(e.name).lastModified());
      if (stamp == e.timeStamp && !c_.settings.FlagChangeServerData) continue;
      name = e.name;
      if (!loader_.LoadServerDataFile(name, kind, j, signIndex)) continue;
      if (!SendItem(board, signIndex, j)) return false;  // the first failed item ends the board's items
      e.timeStamp = stamp;
      continue;
    }
    loader_.LoadServerDataFile(name, kind, j, signIndex);
  }
  return true;
}

void TUnattendedSending::Walk(TWalk walk) {
  TBoardLink& link = c_.link;
  link.ClearPacketText();
  const bool testsCancel = walk != TWalk::Boot;
  const int attempts = walk == TWalk::Boot ? 1 : std::max(1, c_.settings.SvrCommRepeat);
  TCommandLoopOptions options;
  options.stepLogs = true;
  options.logOpenFailure = walk == TWalk::Create || (walk == TWalk::Watch && link.settings.SvrCommErrMsg);
  auto step = [&](const TBoardContext& board) {
    return RunItems(board, board.singleBoard() ? 0 : board.recordIndex, walk) ? TStepResult::Ok : TStepResult::Failed;
  };
  if (link.settings.MultiComm == 1) {
    for (int s = 0; s < static_cast<int>(c_.signs.size()); ++s) {
      if (testsCancel && link.CancelRequested()) break;
      TCommandTarget target;
      target.kind = TCommandTarget::Sign;
      target.recordIndex = s;
      for (int a = 0; a < attempts; ++a) {
        if (testsCancel && link.CancelRequested()) break;
        if (RunCommandLoop(link, c_.services, c_.signs, target, step, options).notOpened == 0) break;
      }
    }
  } else {
    RunCommandLoop(link, c_.services, c_.signs, TCommandTarget{}, step, options);
  }
  ReleaseBuffers();
}

void TUnattendedSending::BootTimerTimer() {
  BootTimer.stop();
  const QString ext = LowerExt(c_.workspace.Settings.ScheduleFilePath);
  if (ext == ".bgp" || ext == ".vt2" || ext == ".vt3") {
    c_.host.SetUploadCommandEnabled(false);
  } else if (c_.link.settings.MultiComm != 1 && !c_.host.ReopenLastSchedule()) {
    c_.host.SetUploadCommandEnabled(false);
  }
  c_.host.SelectFirstScheduleRow();
  if (c_.link.settings.ReceiveAuto) {
    // Unattended: the hand-over question to the server manager is not asked, nobody would answer it.
    c_.services.WriteLog("", c_.services.UiText("Message02") + " [SKIP]", clBlack);
    Walk(TWalk::Boot);
    WatchDueTick = 0;
    SetReceiveAuto(true);
  }
  c_.host.LoadDisplaySettings();
}

void TUnattendedSending::GolfTimerTimer() {
  if (!c_.link.settings.ReceiveAuto) return;
  const uint32_t tick = tickCount();
  if (WatchDueTick == 0) WatchDueTick = tick + static_cast<uint32_t>(c_.settings.SvrMsgChkTime) * 1000u;
  if (WatchTickCount > c_.settings.SvrCommReset) {
    WatchTickCount = 0;
    c_.link.Retries.Reset();
  }
  if (static_cast<int32_t>(WatchDueTick - tick) > 0) {
    ++WatchTickCount;
    return;
  }
  // Due while a command walks its boards (or waits in one of its boxes): the check waits for the
  // walk's end, and the walk's cancel flag is left alone.
  if (c_.link.WalkActive() || c_.link.ExchangeActive()) return;
  WatchBusy = true;
  GolfTimer.stop();
  c_.link.SetCancelRequested(false);
  if (c_.settings.ReceiveKind != 1) {
    // Kinds 0 and 2 watch entry 0 only; without its name there is nothing to check.
    if (ServerFileTable.empty() || ServerFileTable[0].name.isEmpty()) {
      WatchDueTick = 0;
      SetReceiveAuto(c_.link.settings.ReceiveAuto);
      WatchBusy = false;
      return;
    }
  } else {
    Walk(TWalk::Watch);
  }
  ReleaseBuffers();
  WatchDueTick = 0;
  SetReceiveAuto(c_.link.settings.ReceiveAuto);
  WatchBusy = false;
  ++WatchTickCount;
}

void TUnattendedSending::NowTimerTimer() {
  NowTimer.stop();
  const QDateTime t = now();
  // The job is due once a day, at the first tick at or after 09:00:00, even when no tick falls
  // within that second.
  const QDateTime dueAt(t.date(), kDailyJobTime);
  const bool crossed = lastClockTick_.isValid() && lastClockTick_ < dueAt && t >= dueAt;
  lastClockTick_ = t;
  if (c_.link.settings.ReceiveAuto && DailyJobDone != t.date() && (crossed || DailyJobPending)) {
    DailyJobPending = true;
    if (!WatchBusy && !c_.link.ExchangeActive() && !c_.link.WalkActive()) {
      GolfTimer.stop();
      c_.host.SyncBoardTime();
      DailyJobPending = false;
      DailyJobDone = t.date();
      SetReceiveAuto(c_.link.settings.ReceiveAuto);
    }
  }
  NowTimer.start();
}
