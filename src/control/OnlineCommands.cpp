#include "control/OnlineCommands.h"

#include "link/BoardLink.h"
#include "link/BoardParams.h"

namespace {

constexpr uint8_t kSetPower = 0x41;
constexpr uint8_t kSetClock = 0x47;
constexpr uint8_t kReadClock = 0x66;
constexpr uint8_t kResetBoard = 0xA5;
constexpr uint8_t kMemoryControl = 0x4F;
constexpr uint8_t kSetOutputs = 0x4E;
constexpr int kResetReplyWaitMs = 500;

TStepResult Outcome(bool ok) { return ok ? TStepResult::Ok : TStepResult::Failed; }

}  // namespace

std::array<uint8_t, 7> ClockPayload(const QDateTime& time) {
  const QDate d = time.date();
  const QTime t = time.time();
  return {BcdByte(d.year() % 100), BcdByte(d.month()), BcdByte(d.day()), static_cast<uint8_t>(d.dayOfWeek()),
          BcdByte(t.hour()),       BcdByte(t.minute()), BcdByte(t.second())};
}

TBoardJob TOnlineCommands::BaseJob(const TTargetChoice& choice, const TWalkControls& controls) const {
  TBoardJob job;
  job.choice = choice;
  job.controls = controls;
  if (variant_.firstEntryEverySign) job.groups = TGroupReach::FirstEntryEverySign;
  return job;
}

void TOnlineCommands::Power(bool on, const TTargetChoice& choice, const TWalkControls& controls) {
  TBoardJob job = BaseJob(choice, controls);
  const QString ok = Text(on ? "LogMessage07" : "LogMessage09"), fail = Text(on ? "LogMessage08" : "LogMessage10");
  // A board that connects to the program's server socket gets a second of quiet and keeps its
  // link listening; the modem link carries no power command.
  job.policy = TWalkPolicy::Power;
  if (!variant_.powerFollowUp) {
    job.okText = ok;
    job.failText = fail;
  }
  job.step = [&](const TBoardContext& b) -> TStepOutcome {
    const TExchangeResult sent = c_.link.SendShortCommand(b.linkKind, b.frameAddress, b.ShortBox(kSetPower), kSetPower, on ? 1 : 0);
    if (!variant_.powerFollowUp) return StepOutcomeOf(sent);
    LogResult(c_, b.logPrefix, ok, fail, sent);
    if (!sent) return TStepResult::Failed;
    return Outcome(BoardTypeFollowUp(c_.link, c_.services, b.logPrefix, StandardFollowUp(b, ok, fail), sent));
  };
  RunCommand(c_, job);
}

void TOnlineCommands::SetClock(const TTargetChoice& choice, const QDateTime& now, const TWalkControls& controls) {
  const std::array<uint8_t, 7> payload = ClockPayload(now);
  TBoardJob job = BaseJob(choice, controls);
  job.okText = Text("LogMessage14");
  job.failText = Text("LogMessage13");
  job.step = [&](const TBoardContext& b) {
    return StepOutcomeOf(
        c_.link.SendDataCommand(b.linkKind, b.frameAddress, b.Box(b.wantsErrorBox()), kSetClock, 0, 0, payload));
  };
  RunCommand(c_, job);
}

void TOnlineCommands::ReadClock(const TTargetChoice& choice, const TWalkControls& controls) {
  TBoardJob job = BaseJob(choice, controls);
  job.okText = ResultMark(c_.services, Text("LogMessage52"), true);
  job.failText = ResultMark(c_.services, Text("LogMessage52"), false);
  job.step = [&](const TBoardContext& b) {
    return StepOutcomeOf(c_.link.SendShortCommand(b.linkKind, b.frameAddress, b.ShortBox(kReadClock), kReadClock, 0));
  };
  RunCommand(c_, job);
}

void TOnlineCommands::Reset(const TTargetChoice& choice) {
  TBoardJob job;
  job.policy = TWalkPolicy::Reset;
  job.choice = choice;
  job.boxKey = QStringLiteral("Message04");
  // The reset's line is black whatever happened: the board restarts and need not answer.
  job.okText = job.failText = Text("LogMessage27") + " ";
  job.step = [&](const TBoardContext& b) {
    // A cancel that stands must not cut the wait for the restarting board short.
    const TBoardLink::TCancelSuspension clean(c_.link);
    const TExchangeResult reset =
        c_.link.WriteShortThenWait(b.linkKind, b.frameAddress, kResetBoard, 0, kResetReplyWaitMs);
    return TStepOutcome(TStepResult::Ok, reset.packetText);
  };
  const TCommandLoopResult walk = RunCommand(c_, job);
  // A Cancel ends the walk before its next board: the boards left are named once.
  if (walk.CancelledByOperator()) LogWalkCancelled(c_.services, Text("LogMessage27"), c_.signs, walk);
  if (walk.resolved) c_.host.EndBoardViewAndPreview();
}

void TOnlineCommands::MemoryControl(const TTargetChoice& choice, bool ramToRom, const TWalkControls& controls) {
  const uint8_t data = ramToRom ? 1 : 2;
  TBoardJob job;
  job.choice = choice;
  job.controls = controls;
  job.okText = ResultMark(c_.services, Text("Message14"), true);
  job.failText = ResultMark(c_.services, Text("Message14"), false);
  job.step = [&](const TBoardContext& b) {
    return StepOutcomeOf(c_.link.SendShortCommand(b.linkKind, b.frameAddress, b.ShortBox(kMemoryControl), kMemoryControl, data));
  };
  RunCommand(c_, job);
}

void TOnlineCommands::SetOutputs(const TTargetChoice& choice, const std::array<uint8_t, 4>& payload,
                                 const TWalkControls& controls) {
  // The controls go off before the target is resolved: the box of a sign that is not set up
  // comes with them off and they come back on after it.
  if (controls.disable) controls.disable();
  TBoardJob job;
  job.policy = TWalkPolicy::ServerSkipped;
  job.choice = choice;
  job.quietOpenFailures = true;
  const QString ok = Text("LogMessage15"), fail = Text("LogMessage16");
  job.step = [&](const TBoardContext& b) {
    const TExchangeResult sent =
        c_.link.SendDataCommand(b.linkKind, b.frameAddress, b.Box(b.singleBoard()), kSetOutputs, 0, 0, payload);
    LogResult(c_, b.logPrefix, ok, fail, sent);
    if (!sent) return TStepResult::Failed;
    return Outcome(BoardTypeFollowUp(c_.link, c_.services, b.logPrefix, StandardFollowUp(b, ok, fail), sent));
  };
  RunCommand(c_, job);
  if (controls.enable) controls.enable();
}
