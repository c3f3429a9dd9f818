#include "control/CommandRun.h"

#include <QFileInfo>

#include "link/BoardLink.h"

TCommandRun RunCommand(TControlContext& c, const TTargetChoice& choice, const TWalkControls& controls,
                       const std::function<TStepOutcome(const TBoardContext&, const TCommandTarget&)>& step,
                       const TCommandLoopOptions& options, const QString& boxKey) {
  // The daily clock job and the data-file watch wait from here to the end, boxes included.
  TBoardLink::TWalkScope walking(c.link);
  TCommandRun run;
  run.resolved = ResolveCommandTarget(c.services, c.link.settings.MultiComm, c.signs, choice.index, choice.text,
                                      &run.target, boxKey);
  if (!run.resolved) return run;
  if (controls.disable) controls.disable();
  const TCommandTarget target = run.target;
  run.loop = RunCommandLoop(c.link, c.services, c.signs, target,
                            [&](const TBoardContext& board) { return step(board, target); }, options);
  if (controls.enable) controls.enable();
  return run;
}

QString ResultMark(const TAppServices& services, const QString& label, bool ok) {
  return label + " " + services.UiText("LogMessage45") + (ok ? "OK]" : "FAIL]");
}

void LogLabelled(TControlContext& c, const QString& prefix, const QString& label, const TExchangeResult& sent) {
  LogLabelled(c, prefix, label, sent.good, sent.packetText);
}

void LogLabelled(TControlContext& c, const QString& prefix, const QString& label, bool ok, const QString& packetText) {
  c.services.WriteLog(prefix, ResultMark(c.services, label, ok) + packetText, ok ? clBlack : clRed);
}

void LogResult(TControlContext& c, const QString& prefix, const QString& okText, const QString& failText,
               const TExchangeResult& sent) {
  LogResult(c, prefix, okText, failText, sent.good, sent.packetText);
}

void LogResult(TControlContext& c, const QString& prefix, const QString& okText, const QString& failText, bool ok,
               const QString& packetText) {
  c.services.WriteLog(prefix, (ok ? okText : failText) + packetText, ok ? clBlack : clRed);
}

bool StoreBoardParamBytes(TBoardLink& link, const std::function<void(TBoardParams&)>& change) {
  if (!QFileInfo::exists(link.ParamFilePath()) && !link.BoardParamFile(TParamFileMode::Build)) return false;
  change(link.board.BoardParams);
  return link.BoardParamFile(TParamFileMode::Store);
}

bool RunSetupExchange(TControlContext& c, uint8_t command, const QString& labelKey, std::span<const uint8_t> data,
                      const TWalkControls& controls) {
  TBoardLink::TWalkScope walking(c.link);
  if (controls.disable) controls.disable();
  c.link.SetCancelRequested(false);
  TCommandLoopOptions o;
  o.stepLogs = true;
  o.dividedScreenSingleBoard = true;
  o.dividedScreenPort = c.settings.DivPort1;
  const QString label = c.services.UiText(labelKey);
  bool answered = false;
  RunCommandLoop(c.link, c.services, c.signs, TCommandTarget{},
                 [&](const TBoardContext& b) {
                   const TExchangeResult sent = c.link.SendDataCommand(b.linkKind, b.frameAddress, true, command, 0, 0, data);
                   answered = sent.good;
                   LogLabelled(c, b.logPrefix, label, sent);
                   return answered ? TStepResult::Ok : TStepResult::Failed;
                 },
                 o);
  if (controls.enable) controls.enable();
  return answered;
}
