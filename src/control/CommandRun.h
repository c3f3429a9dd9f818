#pragma once
// What every controller command shares: its board job on the context, and the labelled result
// lines.
#include <functional>
#include <span>

#include "control/ControlContext.h"
#include "link/BoardParams.h"
#include "link/ExchangeResult.h"
#include "registry/BoardCommandLoop.h"
#include "registry/BoardJob.h"

// The job on the context's link, log and signs.
TCommandLoopResult RunCommand(TControlContext& c, const TBoardJob& job);
// A job on the choice that the main window's target shows as well, before the walk.
TBoardJob ChoiceShownJob(TControlContext& c, const TTargetChoice& choice, const TWalkControls& controls);

// "label [OK]" / "label [FAIL]": the label, a blank, LogMessage45 ("["), "OK]" or "FAIL]".
QString ResultMark(const TAppServices& services, const QString& label, bool ok);
// The line of one exchange: the mark followed by the exchange's packet text, black or red (good
// decides; the second form for a verdict that is not the exchange's alone).
void LogLabelled(TControlContext& c, const QString& prefix, const QString& label, const TExchangeResult& sent);
void LogLabelled(TControlContext& c, const QString& prefix, const QString& label, bool ok, const QString& packetText);
// The line of an exchange whose texts carry their own [OK] / [FAIL].
void LogResult(TControlContext& c, const QString& prefix, const QString& okText, const QString& failText,
               const TExchangeResult& sent);
void LogResult(TControlContext& c, const QString& prefix, const QString& okText, const QString& failText, bool ok,
               const QString& packetText);

// A set-up exchange of the board of the link settings (in sign-list mode too; the divided
// screen's first port): the walk-busy state, the caller's controls off and on, a cleared cancel,
// one labelled line. True when the board answered.
bool RunSetupExchange(TControlContext& c, uint8_t command, const QString& labelKey, std::span<const uint8_t> data,
                      const TWalkControls& controls);

