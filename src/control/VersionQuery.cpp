/*
 * Asks controllers for their spec and, where the reply calls for it, their version, and formats
 * the edition line. ReadControllerVersions sets up a job whose step is QueryBoard, and RunCommand
 * drives it board by board. QueryBoard logs the spec result first and goes on to AskBoardVersion
 * only after a good exchange that brought a spec.
 */
#include "control/VersionQuery.h"

#include "link/BoardLink.h"
#include "registry/BoardIdentity.h"
#include "registry/SpecQuery.h"

namespace {

TStepResult QueryBoard(TControlContext& c, const TBoardContext& b, bool box, const std::array<quint8, 6>& spec) {
  TBoardLink& link = c.link;
  const QString name = b.singleBoard() ? QString() : b.logPrefix.left(b.logPrefix.size() - 3);
  const QString label = c.services.UiText("Message60");
  const QString okText = label + " OK]", failText = label + " FAIL]";
  // A board of the walk is judged on its own reply, not on the form the board before it used.
  const TExchangeResult asked = link.SendDataCommand(b.linkKind, b.frameAddress, b.Box(box), kSpecRequest, 0, 0, spec);
  // In a walk the line carries the log prefix less its last three characters; for a single board
  // the name is empty.
  LogResult(c, name, okText, failText, asked);
  if (!asked) return TStepResult::Failed;
  // A good reply without a spec counts as success and ends here; the version is not asked.
  if (!asked.specReceived) return TStepResult::Ok;
  const TVersionAsked read = AskBoardVersion(link, c.services, b, name, box);
  return read.confirmed ? TStepResult::Ok : TStepResult::Failed;
}

}  // namespace

QString EditionLine(int boardReportedDepth, const QStringList& versionParts) {
  QString prefix;
  switch (boardReportedDepth) {
    case 2: prefix = "3Color [Ver "; break;
    case 3: prefix = "8Color [Ver "; break;
    case 8: prefix = "256Color [Ver "; break;
    default: prefix = "FullColor [Ver "; break;
  }
  // A missing part reads as empty text, so a short list does no harm. Depth 3 with the parts 2, 1
  // and b gives "8Color [Ver 2.1b]".
  return prefix + versionParts.value(0) + "." + versionParts.value(1) + versionParts.value(2) + "]";
}

void ReadControllerVersions(TControlContext& c, const TTargetChoice& choice, const TWalkControls& controls) {
  // Called here rather than handed over in job.controls, so that enable runs once RunCommand has
  // returned, whatever the walk's result.
  if (controls.disable) controls.disable();
  TBoardJob job;
  job.policy = TWalkPolicy::Query;
  job.choice = choice;
  job.groups = TGroupReach::EverySign;
  job.spec = TSpecInputs{c.settings.ProgramType, c.settings.ProgramVersionParts, TSpecCompression::Setting};
  job.step = [&](const TBoardContext& b) { return QueryBoard(c, b, b.wantsErrorBox(), b.run->query.Bytes()); };
  RunCommand(c, job);
  if (controls.enable) controls.enable();
}
