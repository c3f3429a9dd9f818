#include "upload/ScheduleUpload.h"

#include "link/Firmware.h"
#include "link/BoardLink.h"
#include "platform/FileNames.h"
#include "registry/BoardIdentity.h"
#include "registry/BoardCommandLoop.h"
#include "registry/BoardJob.h"
#include "registry/SpecQuery.h"
#include "schedule/ScheduleCapacity.h"
#include "schedule/ScheduleFiles.h"
#include "upload/MovieChoice.h"

namespace {

constexpr uint8_t kCmdDisplay = 0x45;
constexpr uint8_t kDisplayStop = 2;
constexpr uint8_t kDisplayStart = 1;
constexpr uint8_t kCmdClearMessages = 0x4B;
constexpr uint8_t kClearAllMessages = 0x80;

std::span<const uint8_t> Bytes(const std::array<quint8, 6>& b) { return {b.data(), b.size()}; }

}  // namespace

QString VersionComparisonText(const QString& verInfo1, float firmware, int boardDepth,
                              const QStringList& programVersion, int programType) {
  const qsizetype bracket = verInfo1.indexOf(']');
  QString text = bracket >= 0 ? verInfo1.left(bracket + 1) : QString();
  QString version = QString::asprintf("%.2f", static_cast<double>(firmware));
  if (FirmwareBelow(firmware, 10.0)) version = "0" + version;
  text += " V" + version + " BPP:" + QString::asprintf("%02d", boardDepth) + "Bit\r\n[Vantoric] V";
  bool ok = false;
  const int major = programVersion.value(0).toInt(&ok);
  text += QString::asprintf("%02d", ok ? major : 6).left(2);
  text += "." + programVersion.value(1) + programVersion.value(2);
  text += " BPP:" + QString::asprintf("%02d", programType) + "Bit";
  return text;
}

namespace {

struct TSentListRule {
  bool ownName;   // 139: the list sent to this sign by itself
  bool groupName; // 209: the list sent to its group
  int sentFlag;   // 299: the value written, -1 left as it is
};
// Rows: the writers; columns: single board (record 0), one sign, a group member.
constexpr TSentListRule kSentListRules[3][3] = {
    /* Upload       */ {{true, false, 0}, {true, false, 0}, {true, true, 1}},
    /* SetupWindow  */ {{true, false, 0}, {true, false, -1}, {false, true, -1}},
    /* AutoTransfer */ {{true, false, 0}, {true, true, -1}, {true, true, -1}},
};

}  // namespace

void RecordSentList(TSignRecord& record, const QString& listPath, TSentListWriter writer, TSentListRoad road) {
  const TSentListRule& rule = kSentListRules[static_cast<int>(writer)][static_cast<int>(road)];
  const QString name = platform::FileNamePart(listPath);
  if (rule.ownName) SetFieldText(record.LastListName, name);
  if (rule.groupName) SetFieldText(record.LastListName2, name);
  if (rule.sentFlag >= 0) record.LastSendOk = static_cast<quint8>(rule.sentFlag);
}

TScheduleUpload::TScheduleUpload(TUploadContext context, TBoardFileSetCompiler& compiler,
                                 TNormalSectionSource sections, std::function<void()> driveExport)
    : c_(context),
      compiler_(compiler),
      upload_(context.services, context.link, context.workspace.Names, context.Sections(), std::move(sections)),
      driveExport_(std::move(driveExport)) {}

bool TScheduleUpload::SaveFirst(bool backgroundList, QString* listPath) {
  // The open list goes under its own path (as the save left it); "No" sends it as the default list.
  TScheduleState& state = c_.workspace.State;
  if (state.ScheduleSaved) {
    *listPath = state.OpenListPath;
    return true;
  }
  const QString question = c_.services.UiText("Message01");
  TMessageBoxArgs box;
  box.message = "\r\n" + question + "\r\n";
  box.firstCaption = c_.services.UiText("MessageButton01");
  box.secondCaption = c_.services.UiText("MessageButton02");
  box.thirdCaption = c_.services.UiText("MessageButton03");
  box.buttonCount = 3;
  box.widthChars = static_cast<int>(question.size()) + 4;
  const int answer = c_.services.ShowMessageBox(box);
  if (answer == mrYes) {
    // Only a list saved with its board file set goes on.
    const TSaveOutcome saved = c_.workspace.SaveList({});
    *listPath = state.OpenListPath;
    return saved == TSaveOutcome::SavedAndBuilt;
  }
  if (answer == mrNo) {
    *listPath = c_.settings.folders.playlist + "/" +
                (backgroundList ? QString("Delfault.bgp") : c_.workspace.Settings.DefaultScheduleName);
    if (!c_.workspace.SaveListFile(*listPath)) return false;
    state.ScheduleSaved = true;
    return true;
  }
  return false;
}

bool TScheduleUpload::ChooseMovies() {
  TCompiledList& list = compiler_.List();
  const int count = std::clamp(list.schedule.ScheduleCount, 0, kMaxScheduleItems);
  return ChooseMoviesToSend(c_.host, list.schedule.Items.data(), count, platform::FileNamePart(list.path));
}

void TScheduleUpload::Unlock() {
  upload_.Progress().Close();
  c_.host.SetWatchTimerEnabled(c_.link.settings.ReceiveAuto);
  c_.host.LockMainWindow(false);
}

TUploadOutcome TScheduleUpload::Run() {
  TUploadOutcome outcome;
  if (run_.Running()) return outcome;  // one upload at a time: the one running goes on
  const bool backgroundList = platform::LowerExt(c_.workspace.State.OpenListPath) == ".bgp";
  QString listPath;
  bool locked = false;
  bool versionRefused = false;
  TBoardJob job;
  job.boardRun = &run_;
  job.choice = TTargetChoice{c_.target.Index(), c_.target.Text()};
  // The save question, then the removable drive (it takes the saved list), the main window's lock,
  // the compile and the movies, then the target.
  job.steps = {TJobStep::Checked([&] { return SaveFirst(backgroundList, &listPath); }), TJobStep::Of(TJobStep::Drive),
               TJobStep::Of(TJobStep::Start), TJobStep::Checked([&] {
                 // The open list as it is in memory: the save (or the list as opened) wrote just that.
                 if (!compiler_.BuildBoardFileSet(c_.workspace.Schedule, listPath) || !ChooseMovies()) return false;
                 outcome.started = true;
                 return true;
               }),
               TJobStep::Of(TJobStep::Target)};
  job.onDrive = [this] {
    if (driveExport_) driveExport_();
  };
  job.controls.disable = [&] {
    locked = true;
    c_.host.LockMainWindow(true);
    c_.host.LeaveBoardView();
    c_.host.SetWatchTimerEnabled(false);
  };
  job.spec = TSpecInputs{c_.board.ProgramType, c_.versionParts, TSpecCompression::Setting};
  job.step = [&](const TBoardContext& board) {
    const bool groupRoad = board.targetKind == TCommandTarget::Group;
    const TStepResult r = UploadToBoard(board, listPath, backgroundList, groupRoad, board.run->query, outcome);
    if (r == TStepResult::StopWalk && !outcome.stopped) versionRefused = true;
    return r;
  };
  const TCommandLoopResult walk = RunBoardJob(c_.link, c_.services, c_.signs, job);
  // The save question said no, or the drive took the list: the main window was never locked.
  if (!locked) {
    c_.host.LockMainWindow(false);
    return outcome;
  }
  if (!outcome.started || !walk.resolved) {
    Unlock();
    return outcome;
  }
  const bool signListMode = c_.link.settings.MultiComm == 1;
  outcome.stopped = outcome.stopped || walk.stopped;
  outcome.cancelled = outcome.cancelled || walk.CancelledByOperator();
  if (outcome.cancelled) LogWalkCancelled(c_.services, ListText(listPath), c_.signs, walk);
  LogWalkSummary(c_.services, ListText(listPath), walk);
  // A version box ends the upload before the sign list is written; every other end writes it.
  if (signListMode && !versionRefused)
    c_.host.SaveSignFile(c_.settings.folders.sys + "/" + platform::FileNamePart(c_.signList.SignFilePath));
  Unlock();
  return outcome;
}

TVersionVerdict JudgeBoardVersion(const TBoardVersionSaid& said, int programType) {
  if (!BoardDepthMatches(programType, said.DepthOr(programType))) return TVersionVerdict::DepthDiffers;
  if (FirmwareBelow(said.Firmware(), 5.0)) return TVersionVerdict::FirmwareTooOld;
  return TVersionVerdict::Fits;
}

void ShowVersionRefusal(TAppServices& services, TVersionVerdict verdict, const QString& model,
                        const TBoardVersionSaid& said, const QStringList& programVersion, int programType,
                        const QString& prefix, bool log, const QString& firmwareLead) {
  if (verdict == TVersionVerdict::Fits) return;
  QString comparison =
      VersionComparisonText(model, said.Firmware(), said.DepthOr(programType), programVersion, programType);
  if (!firmwareLead.isEmpty()) comparison.insert(comparison.indexOf(" V") + 2, firmwareLead);
  TMessageBoxArgs box;
  box.firstCaption = services.UiText("MessageButton04");
  box.colour = clRed;
  QString reason;
  if (verdict == TVersionVerdict::DepthDiffers) {
    reason = services.UiText("Message87");
    box.message = "\r\n" + reason + "\r\n\r\n" + services.UiText("Message102") + "\r\n\r\n" + comparison + "\r\n";
    box.extraLines = 8;
    box.widthChars = static_cast<int>(reason.size()) - 2;
  } else {
    reason = services.UiText("Message101");
    box.message = "\r\n" + reason + "\r\n\r\n" + comparison + "\r\n";
    box.extraLines = 6;
    box.widthChars = static_cast<int>(comparison.size()) - 2;
  }
  if (log) services.WriteLog(prefix, reason, clRed);
  services.ShowMessageBox(box);
}

bool TScheduleUpload::VersionChecks(const TBoardVersionSaid& said, const QString& model, const QString& prefix, bool groupRoad,
                                    TRunCompression& compression) {
  const TVersionVerdict verdict = JudgeBoardVersion(said, c_.board.ProgramType);
  if (verdict != TVersionVerdict::Fits) {
    ShowVersionRefusal(c_.services, verdict, model, said, c_.versionParts, c_.board.ProgramType, prefix, true);
    return false;
  }
  // Old firmware cannot unpack compressed blocks: off for this and every later board.
  if (groupRoad) compression.OffForOldGroupFirmware(said.Firmware());
  else compression.OffForOldFirmware(said.Firmware());
  return true;
}

bool TScheduleUpload::ShortCommand(const TBoardContext& board, uint8_t command, uint8_t data, const QString& labelKey,
                                   bool waitAfter) {
  const TExchangeResult sent = c_.link.SendShortCommand(board.linkKind, board.frameAddress, board.ShortBox(command), command, data);
  const bool ok = sent.good;
  c_.services.WriteLog(board.logPrefix, c_.services.UiText(labelKey) + " " + c_.services.UiText("LogMessage45") +
                                            (ok ? "OK]" : "FAIL]") + sent.packetText,
                       ok ? clBlack : clRed);
  if (ok && waitAfter) c_.link.WaitForReply(30);
  return ok;
}

TStepResult TScheduleUpload::UploadToBoard(const TBoardContext& board, const QString& listPath, bool backgroundList,
                                           bool groupRoad, const TSpecQuery& query, TUploadOutcome& outcome) {
  TBoardLink& link = c_.link;
  const QString prefix = groupRoad ? board.logPrefix : QString();
  TBoardContext logged = board;
  logged.logPrefix = prefix;
  const TExchangeResult spec = AskSpec(board, prefix, groupRoad, query);
  if (!spec) return SpecFailed(outcome);
  // A background list leaves a KELM-G board's display stopped: whether the board is one, it says
  // itself (a spec reply that names no model is followed by the version query).
  logged.identity = backgroundList ? BoardIdentityOf(link, c_.services, logged, spec) : spec.identity;
  if (link.CancelRequested()) return SpecFailed(outcome);
  // Judged by what it said itself: a version reply's text names the firmware the spec reply may not have.
  const TBoardVersionSaid said = BoardVersionSaid(spec.depth, spec.firmware, logged.identity);
  if (!c_.link.settings.FlagVersionCheck && !VersionChecks(said, ModelSaid(logged.identity), prefix, groupRoad, board.run->compression))
    return TStepResult::StopWalk;

  StopBoard(logged, board.singleBoard());

  TUploadBoard target = UploadTarget(logged, prefix);
  target.sdMemory = spec.useSd;
  target.versionSaid = said;
  const bool sent = upload_.UploadBoardFileSet(compiler_.List(), target, backgroundList, true, c_.host.DialogParent());
  const bool cancelled = TakeBoardCancel();
  // Whatever became of the upload, the board shows again: a cancel must not keep the start from going out.
  if (!(SaidKelmG(logged.identity) && backgroundList)) {
    const TBoardLink::TCancelSuspension clean(link);
    ShortCommand(logged, kCmdDisplay, kDisplayStart, "LogMessage46", board.singleBoard());
  }

  // Only a board that took the whole file set is recorded as having the list.
  if (sent) {
    if (board.singleBoard()) {
      if (!c_.signs.empty()) RecordSentList(c_.signs[0], listPath, false);
    } else if (board.recordIndex >= 0 && board.recordIndex < static_cast<int>(c_.signs.size())) {
      RecordSentList(c_.signs[static_cast<size_t>(board.recordIndex)], listPath, groupRoad);
    }
  }
  return BoardEnd(sent, cancelled, prefix, listPath, outcome);
}

TExchangeResult TScheduleUpload::AskSpec(const TBoardContext& board, const QString& prefix, bool groupRoad,
                                         const TSpecQuery& query) {
  const TExchangeResult spec = c_.link.SendDataCommand(board.linkKind, board.frameAddress, board.Box(!groupRoad), kSpecRequest, 0,
                                                       0, Bytes(query.Bytes()));
  c_.services.WriteLog(prefix, c_.services.UiText("Message60") + (spec.good ? " OK]" : " FAIL]") + spec.packetText,
                       spec.good ? clBlack : clRed);
  return spec;
}

TStepResult TScheduleUpload::SpecFailed(TUploadOutcome& outcome) {
  ++outcome.boardsFailed;
  if (!c_.link.CancelRequested()) return TStepResult::Failed;
  outcome.stopped = outcome.cancelled = true;
  return TStepResult::StopWalk;
}

TUploadBoard TScheduleUpload::UploadTarget(const TBoardContext& board, const QString& prefix) const {
  TUploadBoard target;
  target.linkKind = board.linkKind;
  target.address = board.frameAddress;
  target.logPrefix = prefix;
  target.signName = BoardSignName(board, c_.signs);
  target.compress = board.run->compression.Blocks();
  target.boardPosition = board.position;
  target.boardCount = board.boards;
  target.identity = board.identity;
  return target;
}

QString TScheduleUpload::ListText(const QString& listPath) const {
  return c_.services.UiText("Message43") + " (" + platform::FileNamePart(listPath) + ")";
}

void TScheduleUpload::StopBoard(const TBoardContext& board, bool waitAfter) {
  ShortCommand(board, kCmdDisplay, kDisplayStop, "LogMessage47", waitAfter);
  if (c_.link.RunCancel().ByOperator()) return;
  if (CountListGeneralMessages(compiler_.List().schedule) > 0)
    ShortCommand(board, kCmdClearMessages, kClearAllMessages, "LogMessage71", waitAfter);
}

bool TScheduleUpload::TakeBoardCancel() {
  const bool cancelled = c_.link.RunCancel().ByOperator();
  c_.link.RunCancel().TakeBackReply();
  return cancelled;
}

TStepResult TScheduleUpload::BoardEnd(bool sent, bool cancelled, const QString& prefix, const QString& listPath,
                                      TUploadOutcome& outcome) {
  if (sent) {
    ++outcome.boardsSent;
  } else {
    ++outcome.boardsFailed;
    // A cancelled board is named once, in the walk's cancel line.
    if (!cancelled) c_.services.WriteLog(prefix, ListText(listPath) + " " + c_.services.UiText("Message44"), clRed);
  }
  if (cancelled) outcome.stopped = outcome.cancelled = true;
  if (sent) return TStepResult::Ok;  // the walk ends at the cancel before its next board
  return cancelled ? TStepResult::StopWalk : TStepResult::Failed;
}

// ---------------------------------------------------------------------------------------------
// The set-up window's upload.

void TScheduleUpload::SaveSignList() {
  const QString path = c_.settings.folders.sys + "/" + platform::FileNamePart(c_.signList.SignFilePath);
  // The boards have their lists; a list file that kept the old names must not pass unnoticed.
  if (!c_.host.SaveSignFile(path)) c_.services.WriteLog("", c_.services.UiText("UploadSignListNotSaved").arg(path), clRed);
}

void TScheduleUpload::EndSetupRun(const TSetupUploadRequest& request) {
  upload_.Progress().Close();
  if (request.controls.enable) request.controls.enable();
  c_.host.SetWatchTimerEnabled(c_.link.settings.ReceiveAuto);
  if (request.bringToFront) request.bringToFront();
}

TUploadOutcome TScheduleUpload::RunFromSetupWindow(const TSetupUploadRequest& request) {
  TUploadOutcome outcome;
  TBoardLink::TWalkScope walking(c_.link);
  const QString listPath = request.listPath;
  const bool backgroundList = platform::LowerExt(listPath) == ".bgp";
  bool refused = false;
  TBoardJob job;
  job.choice = request.choice;
  // The window's lock, the compile, then the removable drive (it takes the compiled list), the
  // movies and the target.
  job.steps = {TJobStep::Of(TJobStep::Start), TJobStep::Checked([&] {
                 // A list for a drive is compiled as the drive export's boards read it.
                 return compiler_.BuildBoardFileSet(listPath, {.sdMemory = DriveMode(c_.link)});
               }),
               TJobStep::Of(TJobStep::Drive), TJobStep::Checked([&] {
                 if (!ChooseMovies()) return false;
                 outcome.started = true;
                 return true;
               }),
               TJobStep::Of(TJobStep::Target)};
  job.controls.disable = [&] {
    c_.host.SetWatchTimerEnabled(false);
    if (request.controls.disable) request.controls.disable();
  };
  job.onDrive = [&] {
    if (request.driveExport) request.driveExport(listPath);
  };
  // One query for the whole run: the same six bytes go to every board.
  job.spec = TSpecInputs{c_.board.ProgramType, c_.versionParts, TSpecCompression::OffForOldFirmware};
  job.step = [&](const TBoardContext& board) {
    const TStepResult r = SetupWindowBoard(board, request, backgroundList, board.targetKind == TCommandTarget::Group,
                                           board.run->query, outcome);
    if (r == TStepResult::StopWalk && !outcome.stopped) refused = true;
    return r;
  };
  const TCommandLoopResult walk = RunBoardJob(c_.link, c_.services, c_.signs, job);
  if (!outcome.started || !walk.resolved) {
    EndSetupRun(request);
    return outcome;
  }
  outcome.stopped = outcome.stopped || walk.stopped;
  outcome.cancelled = outcome.cancelled || walk.CancelledByOperator();
  if (outcome.cancelled) LogWalkCancelled(c_.services, ListText(listPath), c_.signs, walk);
  LogWalkSummary(c_.services, ListText(listPath), walk);
  // A refusal ends the run before the sign list is written; every other end of a sign-list walk writes it.
  if (walk.target.kind != TCommandTarget::SingleBoard && !refused) SaveSignList();
  EndSetupRun(request);
  return outcome;
}

TStepResult TScheduleUpload::SetupWindowBoard(const TBoardContext& board, const TSetupUploadRequest& request,
                                              bool backgroundList, bool groupRoad, const TSpecQuery& query,
                                              TUploadOutcome& outcome) {
  TBoardLink& link = c_.link;
  const TExchangeResult spec = AskSpec(board, board.logPrefix, groupRoad, query);
  // The name record 0 had no longer stands once its board is being loaded.
  if (board.singleBoard() && !c_.signs.empty()) SetFieldText(c_.signs[0].LastListName, QString());
  // What the board says decides the checks: without an answer there is nothing to judge it by.
  if (!spec) return SpecFailed(outcome);
  TBoardContext served = board;
  served.identity = spec.identity;
  if (!link.settings.FlagVersionCheck) {
    const TBoardVersionSaid said = spec.VersionSaid();
    const TVersionVerdict verdict = JudgeBoardVersion(said, c_.board.ProgramType);
    if (verdict != TVersionVerdict::Fits) {
      ShowVersionRefusal(c_.services, verdict, ModelSaid(served.identity), said, c_.versionParts, c_.board.ProgramType,
                         board.logPrefix, !board.singleBoard());
      return TStepResult::StopWalk;
    }
    board.run->compression.OffForOldFirmware(said.Firmware());
  }
  // Every board of this walk gets its pause after the stop and the clear.
  StopBoard(board, true);

  TUploadBoard target = UploadTarget(served, board.logPrefix);
  target.sdMemory = spec.useSd;
  target.versionSaid = spec.VersionSaid();
  // On the main link the file set takes the address combo's entry.
  if (board.singleBoard()) target.address = request.addressEntry;
  // The hub's list, compiled from its file: the log names it, not the main window's.
  const bool sent = upload_.UploadBoardFileSet(compiler_.List(), target, backgroundList, true,
                                               request.progressParent ? request.progressParent : c_.host.DialogParent());
  const bool cancelled = TakeBoardCancel();
  {
    const TBoardLink::TCancelSuspension clean(link);  // the cancelled board still shows again
    ShortCommand(board, kCmdDisplay, kDisplayStart, "LogMessage46", false);
  }

  // Only a board that took the whole file set is recorded as having the list.
  if (sent) {
    const TSentListRoad road = board.singleBoard() ? TSentListRoad::SingleBoard
                                                   : (groupRoad ? TSentListRoad::Group : TSentListRoad::Sign);
    const int record = board.singleBoard() ? 0 : board.recordIndex;
    if (record >= 0 && record < static_cast<int>(c_.signs.size()))
      RecordSentList(c_.signs[static_cast<size_t>(record)], request.listPath, TSentListWriter::SetupWindow, road);
  }
  return BoardEnd(sent, cancelled, board.logPrefix, request.listPath, outcome);
}
