/*
 * Keeps the boards supplied with the current server data files, driven by three timers. BootTimer
 * fires once to finish the start, GolfTimer decides when a file check is due, and NowTimer looks
 * after the daily clock job. A check rebuilds ServerFileTable, and Walk then takes the boards
 * through RunItems, SendChangedFile and SendItem. The stamp in a table entry is the memory between
 * checks: it moves on when a board took the file or there was nothing to send, so a failed send is
 * tried again. The watch and the clock job both look at the link's walk and exchange state before
 * they start, and WatchBusy also holds the clock job back during a check.
 */
#include "upload/UnattendedSending.h"

#include <QFileInfo>

#include <algorithm>

#include "link/RetryCount.h"
#include "link/BoardLink.h"
#include "platform/Clock.h"
#include "platform/FileNames.h"
#include "registry/BoardCommandLoop.h"
#include "registry/BoardJob.h"
#include "schedule/ScheduleCapacity.h"
#include "upload/BoardSchedule.h"
#include "records/TextRecord.h"
#include "messages/MeasureTexts.h"
#include "upload/TextRecordSent.h"

namespace {

constexpr int kBootDelayMs = 500;
constexpr int kTickMs = 1000;
const QTime kDailyJobTime(9, 0, 0);
// The command each kind's records go with (ReceiveKind 0, 1, 2).
constexpr uint8_t kKindCommands[] = {0x94, 0x95, 0x55};
// The UI texts naming each kind in the log.
const char* const kKindTexts[] = {"FormEntSetcbEnt", "FormEntSetcbEnt2", "FormServerDataTimergKindItem3"};

// A value other than the emergency and measurement kinds counts as normal, so the result can index
// kKindCommands and kKindTexts directly.
int KnownKind(int kind) { return kind == rkEmergency || kind == rkMeasure ? kind : rkNormal; }

}  // namespace

QString FileTimeText(const QDateTime& time) { return time.toLocalTime().toString("yyyyMMddhhmmss"); }

// A new table entry has an empty stamp, which equals neither "-" nor a time, so its file counts as
// changed at the first check.
QString ServerFileStamp(const QString& path) {
  const QFileInfo file(path);
  return file.exists() ? FileTimeText(file.lastModified()) : QStringLiteral("-");
}

std::vector<TServerFileEntry> ScheduleServerFiles(const std::vector<TScheduleItem>& items, const QStringList& kindNames,
                                                  int maxItems) {
  std::vector<TServerFileEntry> files;
  int messagesBefore = 0;
  for (size_t i = 0; i < items.size() && static_cast<int>(files.size()) < maxItems; ++i) {
    const TScheduleItem& item = items[i];
    if (!IsGeneralMessageKind(item.Kind)) continue;
    TServerFileEntry e;
    // The data-file mode keeps the file's folder (with its separator) as the second name.
    const QString folder = TrimRight(NameFieldText(item.SecondFileName));
    const QString name = WithoutKindPrefix(item, kindNames);
    // The name is taken only if a folder is kept and removing the kind prefix really changed the
    // item's name. Otherwise the entry is still added without a name, so that later items keep
    // their place in the table.
    if (!folder.isEmpty() && !name.isEmpty() && name != TrimRight(ItemName(item))) e.name = folder + name;
    e.item = static_cast<int>(i);
    e.page = GeneralMessagePage(item.Kind, messagesBefore++, maxItems);
    files.push_back(e);
  }
  return files;
}

TUnattendedSending::TUnattendedSending(TUploadContext context, QObject* parent)
    : QObject(parent), c_(context), loader_(context.services, context.link, context.workspace.Schedule, context.signs,
                                            context.settings, context.board) {
  tickCount = [] { return platform::TickCount(); };
  loader_.UseMeasureInfos(&context.display.MeasureInfos);
  BootTimer.setSingleShot(true);
  BootTimer.setInterval(kBootDelayMs);
  GolfTimer.setInterval(kTickMs);
  NowTimer.setInterval(kTickMs);
  connect(&BootTimer, &QTimer::timeout, this, &TUnattendedSending::BootTimerTimer);
  connect(&GolfTimer, &QTimer::timeout, this, &TUnattendedSending::GolfTimerTimer);
  connect(&NowTimer, &QTimer::timeout, this, &TUnattendedSending::NowTimerTimer);
  // The clock runs in both modes; its handler tests ReceiveAuto itself and needs the earlier ticks
  // to notice 09:00 going by.
  NowTimer.start();
}

void TUnattendedSending::OnFormCreate() {
  TRetryCount& retries = c_.link.Retries;
  if (!retries.Reset()) c_.services.WriteLog("", c_.services.UiText("CommonWriteFailed").arg(retries.path), clRed);
  if (c_.link.settings.ReceiveAuto) {
    SendServerDataToBoards();
    // Zero means that no due time is set; the next watch tick then starts a full interval.
    WatchDueTick = 0;
  }
  SetReceiveAuto(c_.link.settings.ReceiveAuto);
  BootTimer.start();
}

// Starting a running timer restarts its interval. The handlers call this with the present setting
// to bring the watch timer back after they stopped it.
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

void TUnattendedSending::RefreshServerFileTable() {
  // Entry, DataFileChanged and StoreDataTime work out the same row length, at least 1; the four
  // must agree or a board would get another board's entries.
  const int perBoard = std::max(1, c_.workspace.Settings.SvrMsgMaxCnt);
  const int boards = c_.link.settings.MultiComm == 1 ? static_cast<int>(c_.signs.size()) : 1;
  std::vector<TServerFileEntry> items;
  if (KnownKind(c_.settings.ReceiveKind) != rkNormal) {
    // The stored time serves as the first stamp, so a version that all boards had already taken is
    // not sent again.
    items.push_back({TrimRight(c_.settings.DataFile), c_.settings.DataTimes[0]});
  } else if (c_.settings.ShowFormServerCtl) {
    const TSchedule& schedule = c_.workspace.Schedule;
    const int count = std::clamp(schedule.ScheduleCount, 0, kMaxScheduleItems);
    const std::vector<TScheduleItem> listed(schedule.Items.begin(), schedule.Items.begin() + count);
    items = ScheduleServerFiles(listed, c_.workspace.Names.KindNames, perBoard);
  }
  std::vector<TServerFileEntry> table(static_cast<size_t>(boards * perBoard));
  for (int s = 0; s < boards; ++s) {
    for (int j = 0; j < perBoard && j < static_cast<int>(items.size()); ++j) {
      // With 4 items a board, item 1 of sign 2 is entry 2 * 4 + 1 = 9.
      const size_t at = static_cast<size_t>(s * perBoard + j);
      TServerFileEntry& e = table[at];
      e = items[static_cast<size_t>(j)];
      // What a board took of a file stays known while the file keeps its place.
      if (at < ServerFileTable.size() && ServerFileTable[at].name == e.name) e.timeStamp = ServerFileTable[at].timeStamp;
    }
  }
  // Stamps were carried over by position and name together: a file that moves to another item
  // starts with an empty stamp and is sent again.
  ServerFileTable = std::move(table);
}

TServerFileEntry* TUnattendedSending::Entry(int signIndex, int item) {
  const size_t at = static_cast<size_t>(signIndex * std::max(1, c_.workspace.Settings.SvrMsgMaxCnt) + item);
  return at < ServerFileTable.size() ? &ServerFileTable[at] : nullptr;
}

bool TUnattendedSending::DataFileChanged() const {
  if (ServerFileTable.empty()) return false;
  const QString stamp = ServerFileStamp(ServerFileTable[0].name);
  if (c_.settings.FlagChangeServerData) return true;
  const int perBoard = std::max(1, c_.workspace.Settings.SvrMsgMaxCnt);
  // Only item 0 of each board is compared: with 4 items a board and 3 signs, entries 0, 4 and 8.
  for (size_t at = 0; at < ServerFileTable.size(); at += static_cast<size_t>(perBoard))
    if (ServerFileTable[at].timeStamp != stamp) return true;
  return false;
}

void TUnattendedSending::StoreDataTime() {
  if (ServerFileTable.empty() || ServerFileTable[0].name.isEmpty()) return;
  // The stamp is read afresh after the walk. If the file was rewritten meanwhile, no entry
  // matches, the stored time stays as it was and the next check sends the new version.
  const QString stamp = ServerFileStamp(ServerFileTable[0].name);
  const int perBoard = std::max(1, c_.workspace.Settings.SvrMsgMaxCnt);
  for (size_t at = 0; at < ServerFileTable.size(); at += static_cast<size_t>(perBoard))
    if (ServerFileTable[at].timeStamp != stamp) return;  // a board still waits for it
  c_.settings.DataTimes[0] = stamp;
}

bool TUnattendedSending::SendItem(const TBoardContext& board, int item, const TServerFileEntry& entry) {
  const int kind = KnownKind(c_.settings.ReceiveKind);
  // Works on a copy of the loader's bytes: measurement records are cut to the built count, and a
  // normal message gets its page replaced because the loader's page is only a running count. An
  // emergency record goes out as built.
  QByteArray record = loader_.ServerDataRecords;
  if (kind == rkMeasure) {
    record = record.left(loader_.ServerDataCount * kMeasureRecordSize);
  } else if (auto message = kind == rkNormal ? TTextMessageRecord::Parse(record) : std::nullopt) {
    // The page the board shows the schedule item's message on.
    message->Page = static_cast<quint8>(entry.page & 0xFF);
    message->Section = 0;
    record = message->Serialize();
  }
  const TExchangeResult sent = c_.link.SendDataCommand(
      board.linkKind, board.frameAddress, TNoReplyBox::None, kKindCommands[kind], 0, 0,
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(record.constData()), static_cast<size_t>(record.size())),
      TextRecordSentLine(c_.services, c_.link.settings, kKindCommands[kind]));
  const bool ok = sent.good;
  const QString number = kind == rkNormal ? QString::number(item + 1) + " " : QString();
  c_.services.WriteLog(board.logPrefix,
                       c_.services.UiText(kKindTexts[kind]) + " " + number +
                           c_.services.UiText(ok ? "LogMessage04" : "LogMessage03") + sent.packetText,
                       ok ? clBlack : clRed);
  // Released whether or not the board took it, because a declined load leaves older records in
  // place and they could pass for the next item's.
  loader_.Release();
  return ok;
}

bool TUnattendedSending::SendChangedFile(const TBoardContext& board, int signIndex, int item, TServerFileEntry& entry) {
  // Taken before the file is read: a write that lands in between leaves the older stamp in the
  // entry, and the next check loads the file again.
  const QString stamp = ServerFileStamp(entry.name);
  if (stamp == entry.timeStamp && !c_.settings.FlagChangeServerData) return true;
  const int kind = KnownKind(c_.settings.ReceiveKind);
  if (!loader_.LoadServerDataFile(entry.name, kind, entry.item, signIndex) || loader_.ServerDataRecords.isEmpty()) {
    // Nothing to send of this version (the loader logged a missing file); it waits for a change.
    entry.timeStamp = stamp;
    return true;
  }
  // The old stamp stays after a failed send, which is what makes the next check try again.
  if (!SendItem(board, item, entry)) return false;
  entry.timeStamp = stamp;
  return true;
}

bool TUnattendedSending::RunItems(const TBoardContext& board, int signIndex, TWalk walk) {
  const bool testsCancel = walk != TWalk::Boot;
  const int kind = c_.settings.ReceiveKind;
  // Only the normal kind has several files a board; the other two use entry 0.
  const int items = KnownKind(kind) == rkNormal ? c_.workspace.Settings.SvrMsgMaxCnt : 1;
  for (int j = 0; j < items; ++j) {
    if (walk != TWalk::Boot) loader_.Release();
    // A cancel ends the loop but still returns true, so the board is not counted as failed.
    if (testsCancel && c_.link.CancelRequested()) break;
    if (walk != TWalk::Watch) {
      // The start walks name no file: the loader declines and nothing is sent.
      loader_.LoadServerDataFile(QString(), kind, j, signIndex);
      continue;
    }
    TServerFileEntry* entry = Entry(signIndex, j);
    if (!entry || entry->name.isEmpty()) continue;
    // The first item a board does not take ends its items.
    if (!SendChangedFile(board, signIndex, j, *entry)) return false;
  }
  return true;
}

void TUnattendedSending::Walk(TWalk walk) {
  TBoardLink& link = c_.link;
  // One run over every sign and attempt: a cancel ends the rest of it.
  const TBoardLink::TWalkScope run(link);
  const bool testsCancel = walk != TWalk::Boot;
  const int attempts = walk == TWalk::Boot ? 1 : std::max(1, c_.settings.SvrCommRepeat);
  TBoardJob job;
  // Links that do not open are reported on the creation walk, and on a watch walk only with
  // SvrCommErrMsg set; the start timer's walk stays quiet.
  job.quietOpenFailures = !(walk == TWalk::Create || (walk == TWalk::Watch && link.settings.SvrCommErrMsg));
  job.step = [&](const TBoardContext& board) {
    return RunItems(board, board.singleBoard() ? 0 : board.recordIndex, walk) ? TStepResult::Ok : TStepResult::Failed;
  };
  // Each sign gets a job of its own, so that one sign's repeats do not run the others again.
  if (link.settings.MultiComm == 1) {
    for (int s = 0; s < static_cast<int>(c_.signs.size()); ++s) {
      if (testsCancel && link.CancelRequested()) break;
      job.target.kind = TCommandTarget::Sign;
      job.target.recordIndex = s;
      for (int a = 0; a < attempts; ++a) {
        if (testsCancel && link.CancelRequested()) break;
        // Only a link that did not open is tried again: with SvrCommRepeat at 3, an unreachable
        // sign gets three attempts, while a board that opened but refused an item waits for a
        // later check.
        if (RunBoardJob(link, c_.services, c_.signs, job).notOpened == 0) break;
      }
    }
  } else {
    RunBoardJob(link, c_.services, c_.signs, job);
  }
  ReleaseBuffers();
}

void TUnattendedSending::BootTimerTimer() {
  BootTimer.stop();
  const QString ext = platform::LowerExt(c_.workspace.Settings.ScheduleFilePath);
  // These three file types turn the upload command off and are not reopened. For other files a
  // single board reopens the last schedule and loses the command if that fails; with MultiComm at
  // 1 nothing is reopened.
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
  // The interval is in seconds and the tick in milliseconds: tick 5000 with SvrMsgChkTime 60 is
  // due at 65000.
  if (WatchDueTick == 0) WatchDueTick = tick + static_cast<uint32_t>(c_.settings.SvrMsgChkTime) * 1000u;
  // Once more than SvrCommReset ticks have been counted, the link's failure counter starts again
  // from zero.
  if (WatchTickCount > c_.settings.SvrCommReset) {
    WatchTickCount = 0;
    c_.link.Retries.Reset();
  }
  // The signed difference stays right when the 32-bit tick wraps: due 0x00000100 at tick
  // 0xFFFFFF00 gives 512, still half a second to go.
  if (static_cast<int32_t>(WatchDueTick - tick) > 0) {
    ++WatchTickCount;
    return;
  }
  // Due while a command walks its boards (or waits in one of its boxes): the check waits for the
  // walk's end.
  if (c_.link.WalkActive() || c_.link.ExchangeActive()) return;
  // From here on each way out must clear WatchBusy and restore the timer, or the checks and the
  // daily job would stay blocked.
  WatchBusy = true;
  GolfTimer.stop();
  RefreshServerFileTable();
  if (KnownKind(c_.settings.ReceiveKind) != rkNormal) {
    // Kinds 0 and 2 watch entry 0 only; without its name there is nothing to check.
    const bool noBoards = c_.link.settings.MultiComm == 1 && c_.signs.empty();
    if (!noBoards && (ServerFileTable.empty() || ServerFileTable[0].name.isEmpty())) {
      WatchDueTick = 0;
      SetReceiveAuto(c_.link.settings.ReceiveAuto);
      WatchBusy = false;
      return;
    }
    // Only a version some board has not taken opens the links.
    if (DataFileChanged()) {
      Walk(TWalk::Watch);
      StoreDataTime();
    }
  } else {
    // Normal messages have no test beforehand; SendChangedFile compares each file's stamp during
    // the walk.
    Walk(TWalk::Watch);
  }
  ReleaseBuffers();
  WatchDueTick = 0;
  // Uses the setting as it is now, so a mode switched off during the walk stays off.
  SetReceiveAuto(c_.link.settings.ReceiveAuto);
  WatchBusy = false;
  ++WatchTickCount;
}

void TUnattendedSending::NowTimerTimer() {
  // Stopped while the handler runs, so that a long clock job can't be entered a second time; the
  // last line starts it again.
  NowTimer.stop();
  const QDateTime t = now();
  // The job is due once a day, at the first tick at or after 09:00:00, even when no tick falls
  // within that second.
  const QDateTime dueAt(t.date(), kDailyJobTime);
  // Ticks at 08:59:59.6 and 09:00:00.6 cross the due time. The first tick has no earlier one to
  // compare with, so a program started at 10:00 waits for the next day.
  const bool crossed = lastClockTick_.isValid() && lastClockTick_ < dueAt && t >= dueAt;
  lastClockTick_ = t;
  if (c_.link.settings.ReceiveAuto && DailyJobDone != t.date() && (crossed || DailyJobPending)) {
    DailyJobPending = true;
    // While the link or a check is busy, the job stays pending and a later tick of the same mode
    // picks it up.
    if (!WatchBusy && !c_.link.ExchangeActive() && !c_.link.WalkActive()) {
      GolfTimer.stop();
      c_.host.SyncBoardTime();
      DailyJobPending = false;
      // The date guards against a second run if the computer's clock is set back over 09:00 on the
      // same day.
      DailyJobDone = t.date();
      SetReceiveAuto(c_.link.settings.ReceiveAuto);
    }
  }
  NowTimer.start();
}
