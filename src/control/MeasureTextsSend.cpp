#include "control/MeasureTextsSend.h"

#include "link/BoardLink.h"
#include "messages/MeasureTexts.h"
#include "registry/BoardJob.h"

void TMeasureTextsSend::SendMeasureTexts(const TTargetChoice& choice, const QByteArray& payload) {
  TAppServices& s = services_;
  TBoardLink& link = link_;
  const QString label = s.UiText("FormServerDataTimergKindItem3");
  TBoardJob job;
  job.choice = choice;
  // The removable drive takes nothing: its line comes before any target is looked at.
  job.driveLine = DriveSavedLine(label);
  job.driveBeforeTarget = true;
  if (link.settings.MultiComm == 1 && target_) job.showChoice = [this, choice] { target_->Choose(choice.index); };
  const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(payload.constData()), size_t(payload.size()));
  bool cancelSaid = false;
  job.step = [&](const TBoardContext& b) {
    // A cancel of the connection wait ends the send; the walk closes the link it opened.
    if (link.CancelRequested()) {
      s.WriteLog(b.logPrefix, s.UiText("LogMessage05"));
      cancelSaid = true;
      return TStepResult::StopWalk;
    }
    const TExchangeResult sent =
        link.SendDataCommand(b.linkKind, b.frameAddress, b.Box(b.singleBoard()), kMeasureTextsCommand, 0, 0, data);
    s.WriteLog(b.logPrefix, label + " " + s.UiText(sent.good ? "LogMessage04" : "LogMessage03") + sent.packetText,
               sent.good ? clBlack : clRed);
    return sent.good ? TStepResult::Ok : TStepResult::Failed;
  };
  // A cancel at any other moment ends the walk before its next board: it is said all the same.
  if (RunBoardJob(link, s, signs_, job).CancelledByOperator() && !cancelSaid) s.WriteLog("", s.UiText("LogMessage05"));
}
