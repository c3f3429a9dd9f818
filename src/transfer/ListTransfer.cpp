#include "transfer/ListTransfer.h"

#include "link/BoardLink.h"
#include "link/Firmware.h"
#include "platform/FileNames.h"
#include "registry/BoardJob.h"
#include "transfer/TransferSteps.h"
#include "upload/BoardFileSet.h"
#include "upload/MovieChoice.h"

namespace {

constexpr quint8 kCmdAdCycle = 0xA0;
constexpr quint8 kListDisplayStop = 0;

}  // namespace

quint8 AdCycleByte(int itemIndex) {
  static constexpr quint8 kCycles[] = {0, 1, 5, 10};
  return itemIndex >= 0 && itemIndex < 4 ? kCycles[itemIndex] : 0;
}

QString ListPathOf(const TTransferContext& c, TListKind kind) {
  const QString& stored =
      kind == TListKind::Reserve ? c.settings.BlockAniFileName : c.upload.workspace.Settings.BackgroundListPath;
  return StoredFileIn(c.upload.settings.folders.playlist, stored);
}

TListTransfer::TListTransfer(TTransferContext context)
    : c_(context),
      upload_(context.upload.services, context.upload.link, context.upload.workspace.Names, context.upload.Sections(),
              {}) {}

TListSendOutcome TListTransfer::Run(TListKind kind, int comboIndex, const QString& comboText, quint8 cycleByte,
                                    const TWindowLock& lock) {
  return Run(kind, ListPathOf(c_, kind), comboIndex, comboText, cycleByte, lock);
}

TListSendOutcome TListTransfer::Run(TListKind kind, const QString& listPath, int comboIndex, const QString& comboText,
                                    quint8 cycleByte, const TWindowLock& lock) {
  TListSendOutcome outcome;
  TBoardLink& link = c_.link();
  TAppServices& services = c_.services();
  TBoardJob job;
  job.choice = TTargetChoice{comboIndex, comboText};
  job.steps = {
      // The compile names what failed in a box of its own.
      TJobStep::Checked([&] { return c_.compiler.BuildBoardFileSet(listPath); }), TJobStep::Of(TJobStep::Target),
      TJobStep::Checked([&] {
        // The list's own records: the open list in the main window stays as it is.
        TSchedule& schedule = c_.compiler.List().schedule;
        const int count = std::clamp(schedule.ScheduleCount, 0, kMaxScheduleItems);
        return ChooseMoviesToSend(c_.upload.host, schedule.Items.data(), count, platform::FileNamePart(listPath));
      }),
      TJobStep::Of(TJobStep::Start)};
  job.begin = [&] {
    outcome.started = true;
    lock.Disable();
    c_.upload.target.Select(comboIndex);  // the main window's target takes the window's choice
  };
  job.spec = TSpecInputs{c_.upload.board.ProgramType, c_.upload.versionParts, TSpecCompression::OffForOldFirmware};
  job.step = [&](const TBoardContext& board) {
    return SendToBoard(board, kind, board.targetKind == TCommandTarget::Group, listPath, board.run->query, cycleByte,
                       board.run->compression, outcome);
  };
  const TCommandLoopResult walk = RunBoardJob(link, services, c_.upload.signs, job);
  if (!outcome.started) return outcome;
  outcome.stopped = outcome.stopped || walk.stopped;
  outcome.cancelled = outcome.cancelled || walk.CancelledByOperator();
  if (outcome.cancelled) LogWalkCancelled(services, platform::FileNamePart(listPath), c_.upload.signs, walk);
  LogWalkSummary(services, platform::FileNamePart(listPath), walk);

  upload_.Progress().Close();
  lock.Enable();
  return outcome;
}

TStepResult TListTransfer::SendToBoard(const TBoardContext& board, TListKind kind, bool groupWalk,
                                       const QString& listPath, const TSpecQuery& query, quint8 cycleByte,
                                       TRunCompression& compression, TListSendOutcome& outcome) {
  TBoardLink& link = c_.link();
  TAppServices& services = c_.services();
  // A board that does not answer is not judged on what another board (or an earlier reply) left.
  const TExchangeResult spec = SendSpecRequest(services, link, board, query, !groupWalk);
  if (!spec) {
    ++outcome.boardsFailed;
    if (!OperatorCancelled(link)) return TStepResult::Failed;
    outcome.stopped = outcome.cancelled = true;
    return TStepResult::StopWalk;
  }
  if (!c_.link().settings.FlagVersionCheck) {
    const TBoardVersionSaid said = spec.VersionSaid();
    const TVersionVerdict verdict = JudgeBoardVersion(said, c_.upload.board.ProgramType);
    if (verdict != TVersionVerdict::Fits) {
      // The single board shows the box only; signs also get the line.
      ShowVersionRefusal(services, verdict, link.board.VerInfo1, said, c_.upload.versionParts,
                         c_.upload.board.ProgramType, board.logPrefix, !board.singleBoard());
      outcome.stopped = true;
      return TStepResult::StopWalk;
    }
    compression.OffForOldFirmware(said.Firmware());
  }
  // A stop the Cancel cut short may have reached the board: it goes on to the end, where nothing
  // of the list goes and the board shows again what it had.
  if (!StopDisplay(services, link, board, kListDisplayStop) && !OperatorCancelled(link)) {
    ++outcome.boardsFailed;
    return TStepResult::Failed;
  }

  TUploadBoard target;
  target.linkKind = board.linkKind;
  target.address = board.frameAddress;
  target.logPrefix = board.logPrefix;
  target.signName = BoardSignName(board, c_.upload.signs);
  target.compress = compression.Blocks();
  target.boardPosition = board.position;
  target.boardCount = board.boards;
  target.identity = spec.identity;
  target.sdMemory = spec.useSd;
  target.versionSaid = spec.VersionSaid();
  TFileSetSendOptions send;
  send.list = kind == TListKind::Reserve ? TBoardList::Reserve : TBoardList::Background;
  send.listWindow = true;
  const bool sent = upload_.UploadBoardFileSet(c_.compiler.List(), target, send, true, c_.ProgressOwner());
  const bool cancelled = OperatorCancelled(link);
  // A cancel left by a refused block belongs to this board only.
  link.RunCancel().TakeBackReply();

  if (sent && kind == TListKind::Reserve)
    SendLoggedCommand(services, link, board, kCmdAdCycle, cycleByte, services.UiText("FormKELMImageLabel4"));
  // A board that got its list shows it; one the operator stopped shows again what it had. A board
  // whose list failed stays stopped: it holds part of the new list.
  if (sent || cancelled) {
    const TBoardLink::TCancelSuspension clean(link);
    StartDisplay(services, link, board);
  }
  if (sent) ++outcome.boardsSent;
  else ++outcome.boardsFailed;
  if (cancelled) outcome.stopped = outcome.cancelled = true;
  // A board that took its list is served; the walk ends at the cancel before its next board.
  if (sent) return TStepResult::Ok;
  return cancelled ? TStepResult::StopWalk : TStepResult::Failed;
}
