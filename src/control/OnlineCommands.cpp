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
constexpr int kServerSignWaitMs = 1000;
constexpr int kResetReplyWaitMs = 500;

TStepResult Outcome(bool ok) { return ok ? TStepResult::Ok : TStepResult::Failed; }

}  // namespace

std::array<uint8_t, 7> ClockPayload(const QDateTime& time) {
  const QDate d = time.date();
  const QTime t = time.time();
  return {BcdByte(d.year() % 100), BcdByte(d.month()), BcdByte(d.day()), static_cast<uint8_t>(d.dayOfWeek()),
          BcdByte(t.hour()),       BcdByte(t.minute()), BcdByte(t.second())};
}

TCommandLoopOptions TOnlineCommands::BaseOptions() const {
  TCommandLoopOptions o;
  o.firstGroupServesEverySign = variant_.firstEntryEverySign;
  return o;
}

void TOnlineCommands::Power(bool on, const TTargetChoice& choice, const TWalkControls& controls) {
  c_.link.SetCancelRequested(false);
  c_.link.board.BoardTypeKnown = 0;
  TCommandLoopOptions o = BaseOptions();
  const QString ok = Text(on ? "LogMessage07" : "LogMessage09"), fail = Text(on ? "LogMessage08" : "LogMessage10");
  o.successText = ok;
  o.failureText = fail;
  // A board that connects to the program's server socket gets a second of quiet and keeps its
  // link listening; the modem link carries no power command.
  o.skipServerSigns = true;
  o.skippedServerWaitMs = kServerSignWaitMs;
  o.cdmaSingleBoardWait = true;
  o.stepLogs = variant_.powerFollowUp;
  RunCommand(c_, choice, controls,
             [&](const TBoardContext& b, const TCommandTarget&) -> TStepOutcome {
               const TExchangeResult sent = c_.link.SendShortCommand(b.linkKind, b.frameAddress, kSetPower, on ? 1 : 0);
               if (!variant_.powerFollowUp) return StepOutcomeOf(sent);
               LogResult(c_, b.logPrefix, ok, fail, sent);
               if (!sent) return TStepResult::Failed;
               return Outcome(BoardTypeFollowUp(c_.link, c_.services, b.logPrefix, StandardFollowUp(b, ok, fail)));
             },
             o);
}

void TOnlineCommands::SetClock(const TTargetChoice& choice, const QDateTime& now, const TWalkControls& controls) {
  const std::array<uint8_t, 7> payload = ClockPayload(now);
  c_.link.SetCancelRequested(false);
  TCommandLoopOptions o = BaseOptions();
  o.successText = Text("LogMessage14");
  o.failureText = Text("LogMessage13");
  RunCommand(c_, choice, controls,
             [&](const TBoardContext& b, const TCommandTarget& target) {
               return StepOutcomeOf(c_.link.SendDataCommand(b.linkKind, b.frameAddress, WantsErrorBox(target), kSetClock,
                                                            0, 0, payload));
             },
             o);
}

void TOnlineCommands::ReadClock(const TTargetChoice& choice, const TWalkControls& controls) {
  c_.link.SetCancelRequested(false);
  TCommandLoopOptions o = BaseOptions();
  o.successText = ResultMark(c_.services, Text("LogMessage52"), true);
  o.failureText = ResultMark(c_.services, Text("LogMessage52"), false);
  RunCommand(c_, choice, controls,
             [&](const TBoardContext& b, const TCommandTarget&) {
               return StepOutcomeOf(c_.link.SendShortCommand(b.linkKind, b.frameAddress, kReadClock, 0));
             },
             o);
}

void TOnlineCommands::Reset(const TTargetChoice& choice) {
  c_.link.SetCancelRequested(false);
  TCommandLoopOptions o;
  // The reset's line is black whatever happened: the board restarts and need not answer.
  o.successText = o.failureText = Text("LogMessage27") + " ";
  o.openFirstGroupWalk = true;
  o.alwaysLogOpen = true;
  o.logOpenFailure = false;
  const TCommandRun run = RunCommand(
      c_, choice, {},
      [&](const TBoardContext& b, const TCommandTarget&) {
        // A cancel left from before must not cut the wait for the restarting board short.
        c_.link.SetCancelRequested(false);
        const TExchangeResult reset =
            c_.link.WriteShortThenWait(b.linkKind, b.frameAddress, kResetBoard, 0, kResetReplyWaitMs);
        return TStepOutcome(TStepResult::Ok, reset.packetText);
      },
      o, QStringLiteral("Message04"));
  if (run.resolved) c_.host.EndBoardViewAndPreview();
}

void TOnlineCommands::MemoryControl(const TTargetChoice& choice, bool ramToRom, const TWalkControls& controls) {
  c_.link.SetCancelRequested(false);
  const uint8_t data = ramToRom ? 1 : 2;
  TCommandLoopOptions o;
  o.successText = ResultMark(c_.services, Text("Message14"), true);
  o.failureText = ResultMark(c_.services, Text("Message14"), false);
  RunCommand(c_, choice, controls,
             [&](const TBoardContext& b, const TCommandTarget&) {
               return StepOutcomeOf(c_.link.SendShortCommand(b.linkKind, b.frameAddress, kMemoryControl, data));
             },
             o);
}

void TOnlineCommands::SetOutputs(const TTargetChoice& choice, const std::array<uint8_t, 4>& payload,
                                 const TWalkControls& controls) {
  c_.link.SetCancelRequested(false);
  c_.link.board.BoardTypeKnown = 0;
  // The controls go off before the target is resolved: the box of a sign that is not set up
  // comes with them off and they come back on after it.
  if (controls.disable) controls.disable();
  TCommandLoopOptions o;
  o.stepLogs = true;
  o.wholeCommandGuarded = true;
  o.logOpenFailure = false;
  o.skipServerSigns = true;
  o.closeSkippedServerLink = true;
  const QString ok = Text("LogMessage15"), fail = Text("LogMessage16");
  RunCommand(c_, choice, {},
             [&](const TBoardContext& b, const TCommandTarget&) {
               const TExchangeResult sent = c_.link.SendDataCommand(b.linkKind, b.frameAddress, b.singleBoard(),
                                                                    kSetOutputs, 0, 0, payload);
               LogResult(c_, b.logPrefix, ok, fail, sent);
               if (!sent) return TStepResult::Failed;
               return Outcome(BoardTypeFollowUp(c_.link, c_.services, b.logPrefix, StandardFollowUp(b, ok, fail)));
             },
             o);
  if (controls.enable) controls.enable();
}
