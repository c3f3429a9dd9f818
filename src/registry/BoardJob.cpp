#include "registry/BoardJob.h"

#include <algorithm>

#include "link/BoardLink.h"
#include "link/Transports.h"
#include "registry/SignList.h"

namespace {

constexpr int kCdmaWaitMs = 1000;
constexpr int kServerSignWaitMs = 1000;
constexpr quint8 kDividedScreenAddress = 0xF0;

// What a policy means for the walk; one row a policy.
struct TWalkRules {
  bool guarded = false;            // a conversion failure ends the job with the Message33 box
  bool freshCancel = false;        // a reply's cancel is cleared before each board
  bool stopOnCancel = false;       // a reply's cancel ends the walk too, as the operator's does
  bool logSingleOpenFailure = false;
  bool logOpenFailure = true;
  bool logEveryOpen = false;       // every open is logged, the single board's too
  bool logSignOpens = false;       // every sign's open is logged
  bool openEveryRecord = false;    // every record's link is opened before the membership test
  bool skipServerSigns = false;    // a sign of link kind 2 gets no step
  bool closeSkippedServer = false; // ... and its link is closed
  int skippedServerWaitMs = 0;     // ... or it waits this long and keeps listening
  bool cdmaSingleBoardWait = false;
};

TWalkRules RulesOf(TWalkPolicy policy) {
  TWalkRules r;
  switch (policy) {
    case TWalkPolicy::Command: break;
    case TWalkPolicy::FreshCancel: r.freshCancel = true; break;
    case TWalkPolicy::Guarded:
      r.guarded = true;
      r.freshCancel = true;
      break;
    case TWalkPolicy::ServerSkipped:
      r.guarded = true;
      r.skipServerSigns = true;
      r.closeSkippedServer = true;
      break;
    case TWalkPolicy::Power:
      r.skipServerSigns = true;
      r.skippedServerWaitMs = kServerSignWaitMs;
      r.cdmaSingleBoardWait = true;
      break;
    case TWalkPolicy::Reset:
      r.openEveryRecord = true;
      r.logEveryOpen = true;
      r.logOpenFailure = false;
      break;
    case TWalkPolicy::Query: r.logSingleOpenFailure = true; break;
    case TWalkPolicy::Transfer:
      r.logSingleOpenFailure = true;
      r.stopOnCancel = true;
      break;
    case TWalkPolicy::OpensLogged: r.logSignOpens = true; break;
  }
  return r;
}

// The job as one walk sees it: the rules of its policy and the job's own parts.
struct TWalk {
  TBoardLink& link;
  TAppServices& services;
  const std::vector<TSignRecord>& records;
  const TBoardJob& job;
  TCancelToken& cancel;  // the run's
  TWalkRules rules;
  TCommandTarget target;
  TSpecRun* run = nullptr;
  TCommandLoopResult result;
  std::vector<int> members;  // the records the walk is to serve, in record order
};

void ResultLine(TWalk& w, const QString& prefix, const TStepOutcome& done) {
  if (!w.job.okText) return;
  const bool ok = done.result == TStepResult::Ok;
  w.services.WriteLog(prefix, (ok ? *w.job.okText : w.job.failText.value_or(QString())) + done.packetText,
                      ok ? clBlack : clRed);
}

bool IsMember(const TWalk& w, const TSignRecord& r) {
  if (w.target.kind == TCommandTarget::TickedSigns) return r.Selected == 1;
  if (w.job.groups == TGroupReach::FirstEntryEverySign && w.target.groupEntry == 0) return true;
  return w.job.groups == TGroupReach::EverySign || SignGroupText(r) == w.target.group;
}

// A sign whose values do not convert: in a guarded job the Message33 box ends it, otherwise the
// sign gets a red line and the walk goes on.
void ConversionFailed(TWalk& w, const QString& prefix) {
  ++w.result.failed;
  if (w.rules.guarded) {
    ShowNotice(w.services, w.services.UiText("Message33"));
    w.result.stopped = true;
    w.result.guardFailed = true;
    return;
  }
  w.services.WriteLog(prefix, w.services.UiText("Message33"), clRed);
}

// The boxes a send to the board shows when no reply comes, decided once for the walk's boards.
void WithBoxes(const TWalk& w, TBoardContext& c) {
  c.noReplyBox = CommandNoReplyBox(w.link.settings);
  c.recordBox = RecordNoReplyBox(w.link.settings);
}

TBoardContext SignContext(const TWalk& w, const TSignRecord& r, int index) {
  TBoardContext c;
  c.linkKind = r.ComKind;
  c.logPrefix = SignLogPrefix(r);
  c.recordIndex = index;
  c.targetKind = w.target.kind;
  const auto place = std::find(w.members.begin(), w.members.end(), index);
  c.position = static_cast<int>(place - w.members.begin()) + 1;
  c.boards = static_cast<int>(w.members.size());
  c.run = w.run;
  WithBoxes(w, c);
  SignFrameAddress(r, &c.frameAddress);
  return c;
}

// Serves one record whose link is open: its frame address, the step, the result line.
TStepResult ServeOpenSign(TWalk& w, const TSignRecord& r, int index) {
  TBoardContext board = SignContext(w, r, index);
  if (!SignFrameAddress(r, &board.frameAddress)) {
    ConversionFailed(w, board.logPrefix);
    return w.rules.guarded ? TStepResult::StopWalk : TStepResult::Failed;
  }
  const TStepOutcome done = w.job.step(board);
  ++w.result.served;
  if (done.result != TStepResult::Ok) ++w.result.failed;
  ResultLine(w, board.logPrefix, done);
  return done.result;
}

TOpenResult OpenDividedScreenLink(TBoardLink& link, const QString& port, bool alwaysLog) {
  const TLinkSettings& s = link.settings;
  return OpenWalkLink(link, LinkEndpointOf(s, s.ComKind, port, s.BaudRate1, s.DTR1, s.RTS1, port, s.IPPort), alwaysLog);
}

void ServeSingleBoard(TWalk& w) {
  TBoardLink& link = w.link;
  TCommandLoopResult& result = w.result;
  result.boards = 1;
  result.notServed = {-1};  // until its step ends well
  if (w.rules.cdmaSingleBoardWait && link.settings.CdmaLink) {
    // The modem link carries no command: the board gets a second of quiet, nothing is logged.
    link.WaitForSecondReply(kCdmaWaitMs);
    return;
  }
  const bool divided = w.job.dividedScreenPort && link.settings.MultiComm == 2;
  const bool logOpen = w.rules.logEveryOpen;
  const bool opened = w.job.linkOpen || (divided ? OpenDividedScreenLink(link, *w.job.dividedScreenPort, logOpen)
                                                 : OpenSettingsLink(link, logOpen))
                                            .opened;
  if (!opened) {
    if (w.rules.logSingleOpenFailure) w.services.WriteLog("", w.services.UiText("LogMessage06"), clRed);
    ++result.notOpened;
    return;
  }
  TBoardContext board;
  board.linkKind = link.settings.ComKind;
  board.frameAddress = divided ? kDividedScreenAddress : static_cast<quint8>(link.settings.KelmAddress & 0xFF);
  board.run = w.run;
  WithBoxes(w, board);
  const TStepOutcome done = w.job.step(board);
  ++result.served;
  if (done.result != TStepResult::Ok) ++result.failed;
  else result.notServed.clear();
  ResultLine(w, QString(), done);
  result.lastLinkKind = board.linkKind;
  if (!w.job.keepLinkOpen) link.CloseBoardLink(board.linkKind);
  result.stopped = done.result == TStepResult::StopWalk;
}

// The operator's cancel ends every walk before its next board, whenever it came (a board's
// restart under a suspension included): the boards left are not served, never failed opens. The
// transfers stop on a reply's cancel too; the other walks leave a reply's to their policy.
bool CancelStops(TWalk& w) {
  const bool stops = w.cancel.ByOperator() || (w.rules.stopOnCancel && w.cancel.Cancelled());
  if (!stops) return false;
  w.result.stopped = true;
  return true;
}

// One record of a sign walk; false ends the walk.
bool ServeRecord(TWalk& w, int index) {
  TBoardLink& link = w.link;
  TCommandLoopResult& result = w.result;
  const TSignRecord& r = w.records[static_cast<size_t>(index)];
  const bool one = w.target.kind == TCommandTarget::Sign;
  if (one && index != w.target.recordIndex) return true;
  const bool member = one || IsMember(w, r);
  if (!member && !w.rules.openEveryRecord) return true;
  if (CancelStops(w)) return false;
  if (w.rules.freshCancel) w.cancel.TakeBackReply();
  const TBoardContext board = SignContext(w, r, index);
  const TBoardLogPrefix named(link.board, board.logPrefix);  // the link's own lines name the sign
  if (!SignLinkValuesConvert(r)) {
    // A port that is no number is never opened (it would be port 0).
    ++result.notOpened;
    ConversionFailed(w, board.logPrefix);
    return !result.stopped && !one;
  }
  if (w.job.beforeOpen && member) w.job.beforeOpen(board);
  if (!OpenSignLink(link, r, w.rules.logEveryOpen || w.rules.logSignOpens)) {
    ++result.notOpened;
    if (w.job.onOpenFailed && member) w.job.onOpenFailed(board);
    if (CancelStops(w)) return false;
    if (w.rules.logOpenFailure && !w.job.quietOpenFailures)
      w.services.WriteLog(board.logPrefix, w.services.UiText("LogMessage06"), clRed);
    return !one;
  }
  result.lastLinkKind = r.ComKind;
  const bool serverSkipped = w.rules.skipServerSigns && r.ComKind == ckTcpServer;
  TStepResult outcome = TStepResult::Ok;
  if (member && serverSkipped && w.rules.skippedServerWaitMs > 0) link.WaitForSecondReply(w.rules.skippedServerWaitMs);
  if (member && !serverSkipped) {
    outcome = ServeOpenSign(w, r, index);
    if (outcome == TStepResult::Ok) std::erase(result.notServed, index);
  }
  const bool close = serverSkipped ? w.rules.closeSkippedServer : !w.job.keepLinkOpen;
  if (close) link.CloseBoardLink(r.ComKind);
  if (outcome != TStepResult::StopWalk) return true;
  result.stopped = true;
  return false;
}

void ServeSigns(TWalk& w) {
  // Every member counts, served or not; a member leaves the list once its step ended well.
  for (int index = 0; index < static_cast<int>(w.records.size()); ++index) {
    const bool member = w.target.kind == TCommandTarget::Sign ? index == w.target.recordIndex
                                                              : IsMember(w, w.records[static_cast<size_t>(index)]);
    if (member) w.result.notServed.push_back(index);
  }
  w.members = w.result.notServed;
  w.result.boards = static_cast<int>(w.result.notServed.size());
  for (int index = 0; index < static_cast<int>(w.records.size()); ++index)
    if (!ServeRecord(w, index)) break;
}

// The removable drive takes the job: nothing is walked.
bool DriveTakes(TWalk& w) {
  if (!w.job.driveLine && !w.job.onDrive) return false;
  if (!DriveMode(w.link)) return false;
  if (w.job.onDrive) w.job.onDrive();
  if (w.job.driveLine) w.services.WriteLog("", *w.job.driveLine, clBlack);
  w.result.driveSaved = true;
  return true;
}

}  // namespace

bool DriveMode(const TBoardLink& link) { return link.settings.LinkMode == 2; }

QString DriveSavedLine(const QString& text) { return text + " [USB Save OK]"; }

TRunCompression RunCompressionOf(const TBoardLink& link, TSpecCompression rule) {
  TRunCompression compression(rule != TSpecCompression::Never && link.settings.ImageComp);
  if (rule == TSpecCompression::OffForOldFirmware) compression.OffForOldFirmware(link.board.FirmwareVersion_);
  return compression;
}

TSpecRun BeginSpecRun(TBoardLink& link, const TSpecInputs& in) {
  TSpecRun run;
  run.compression = RunCompressionOf(link, in.compression);
  run.query = PrepareSpecQuery(link, in.programType, in.versionParts, run.compression.Blocks(),
                               in.compression == TSpecCompression::Never);
  return run;
}

namespace {

std::vector<TJobStep> StepsOf(const TBoardJob& job) {
  if (!job.steps.empty()) return job.steps;
  std::vector<TJobStep> steps;
  if (job.driveBeforeTarget) steps.push_back(TJobStep::Of(TJobStep::Drive));
  for (TJobStep::TKind kind : {TJobStep::Target, TJobStep::Start, TJobStep::Drive}) steps.push_back(TJobStep::Of(kind));
  return steps;
}

// The steps before the walk; false when one ended the job (its result says which).
bool RunSteps(TWalk& w, bool* started) {
  const TBoardJob& job = w.job;
  for (const TJobStep& step : StepsOf(job)) {
    switch (step.kind) {
      case TJobStep::Check:
        if (step.check && !step.check(w.target)) {
          w.result.declined = true;
          return false;
        }
        break;
      case TJobStep::Drive:
        if (DriveTakes(w)) return false;
        break;
      case TJobStep::Target:
        if (job.choice && !ResolveCommandTarget(w.services, w.link.settings.MultiComm, w.records, job.choice->index,
                                                job.choice->text, &w.target, job.boxKey)) {
          w.result.resolved = false;
          return false;
        }
        break;
      case TJobStep::Start:
        if (*started) break;
        *started = true;
        if (job.controls.disable) job.controls.disable();
        if (job.begin) job.begin();
        break;
    }
    w.result.target = w.target;
  }
  return true;
}

}  // namespace

TCommandLoopResult RunBoardJob(TBoardLink& link, TAppServices& services, const std::vector<TSignRecord>& records,
                               const TBoardJob& job) {
  // The daily clock job and the data-file watch wait from here to the end, boxes included; the
  // walk brings the run's cancel (or shares the one of the walk it runs inside).
  TBoardRun ownRun;
  TBoardRun& boardRun = job.boardRun ? *job.boardRun : ownRun;
  const TBoardRun::TScope running(boardRun);
  TBoardLink::TWalkScope walking(link, boardRun.Cancel());
  TWalk w{link, services, records, job, walking.Cancel(), RulesOf(job.policy), job.target};
  bool started = false;
  if (RunSteps(w, &started)) {
    if (job.showChoice) job.showChoice();
    std::optional<TSpecRun> run;
    if (job.spec) run = BeginSpecRun(link, *job.spec);
    else if (job.compression) run = TSpecRun{RunCompressionOf(link, *job.compression), {}};
    w.run = run ? &*run : nullptr;
    if (w.target.kind == TCommandTarget::SingleBoard) ServeSingleBoard(w);
    else ServeSigns(w);
  }
  if (started && job.controls.enable) job.controls.enable();
  w.result.cancelledBy = walking.Cancel().Source();
  return w.result;
}
