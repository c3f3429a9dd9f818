/*
 * Runs a board job on the context's link, services and signs, and turns an exchange's result into
 * one log line. A command fills a TBoardJob and passes it to RunCommand; the job's step does the
 * exchange and then calls LogLabelled or LogResult. The exchange forms of these two unpack the
 * good flag and the packet text for the forms that write the line.
 */
#include "control/CommandRun.h"

#include "link/BoardLink.h"

TCommandLoopResult RunCommand(TControlContext& c, const TBoardJob& job) {
  return RunBoardJob(c.link, c.services, c.signs, job);
}

// The job is returned and run later, so showChoice must not refer to this call's parameters: it
// holds a copy of the index and a pointer to the context's target, which has to outlive the job.
TBoardJob ChoiceShownJob(TControlContext& c, const TTargetChoice& choice, const TWalkControls& controls) {
  TBoardJob job;
  job.choice = choice;
  job.controls = controls;
  TTargetSelection* target = &c.target;
  const int index = choice.index;
  job.showChoice = [target, index] { target->Choose(index); };
  return job;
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

bool RunSetupExchange(TControlContext& c, uint8_t command, const QString& labelKey, std::span<const uint8_t> data,
                      const TWalkControls& controls) {
  TBoardJob job;
  job.dividedScreenPort = c.settings.DivPort1;
  job.controls = controls;
  const QString label = c.services.UiText(labelKey);
  // Stays false when the walk never reaches the step, so a board whose link did not open counts as
  // not answered.
  bool answered = false;
  job.step = [&](const TBoardContext& b) {
    const TExchangeResult sent = c.link.SendDataCommand(b.linkKind, b.frameAddress, b.noReplyBox, command, 0, 0, data);
    answered = sent.good;
    LogLabelled(c, b.logPrefix, label, sent);
    return answered ? TStepResult::Ok : TStepResult::Failed;
  };
  RunCommand(c, job);
  return answered;
}
