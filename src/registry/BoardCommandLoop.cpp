#include "registry/BoardCommandLoop.h"

#include "link/BoardLink.h"
#include "link/Transports.h"
#include "registry/SignList.h"

namespace {

constexpr int kCdmaWaitMs = 1000;
constexpr quint8 kDividedScreenAddress = 0xF0;

void ResultLine(TAppServices& services, TBoardLink& link, const QString& prefix, const TCommandLoopOptions& o,
                bool ok) {
  if (o.stepLogs) return;
  services.WriteLog(prefix, (ok ? o.successText : o.failureText) + link.PacketText(), ok ? clBlack : clRed);
}

bool IsMember(const TCommandTarget& target, const TSignRecord& r, const TCommandLoopOptions& o) {
  if (target.kind == TCommandTarget::TickedSigns) return r.Selected == 1;
  if (o.firstGroupServesEverySign && target.groupEntry == 0) return true;
  return o.groupServesEverySign || SignGroupText(r) == target.group;
}

// A sign whose values do not convert: in a guarded command the Message33 box ends the command,
// otherwise the sign gets a red line and the walk goes on.
void ConversionFailed(TAppServices& services, const QString& prefix, const TCommandLoopOptions& o,
                      TCommandLoopResult* result) {
  ++result->failed;
  if (o.wholeCommandGuarded) {
    ShowNotice(services, services.UiText("Message33"));
    result->stopped = true;
    result->guardFailed = true;
    return;
  }
  services.WriteLog(prefix, services.UiText("Message33"), clRed);
}

// Serves one record of a walk whose link is open: its frame address, the step, the result line.
TStepResult ServeOpenSign(TBoardLink& link, TAppServices& services, const TSignRecord& r, int index,
                          const TCommandStep& step, const TCommandLoopOptions& o, TCommandLoopResult* result) {
  TBoardContext board;
  board.linkKind = r.ComKind;
  board.logPrefix = SignLogPrefix(r);
  board.recordIndex = index;
  if (!SignFrameAddress(r, &board.frameAddress)) {
    ConversionFailed(services, board.logPrefix, o, result);
    return o.wholeCommandGuarded ? TStepResult::StopWalk : TStepResult::Failed;
  }
  TStepResult outcome = step(board);
  ++result->served;
  if (outcome != TStepResult::Ok) ++result->failed;
  ResultLine(services, link, board.logPrefix, o, outcome == TStepResult::Ok);
  return outcome;
}

TBoardContext SignContext(const TSignRecord& r, int index) {
  TBoardContext c;
  c.linkKind = r.ComKind;
  c.logPrefix = SignLogPrefix(r);
  c.recordIndex = index;
  SignFrameAddress(r, &c.frameAddress);
  return c;
}

bool OpenDividedScreenLink(TBoardLink& link, const QString& port, bool alwaysLog) {
  const TLinkSettings& s = link.settings;
  return link.OpenBoardLink(s.ComKind, port, s.BaudRate1, s.DTR1, s.RTS1, port, s.IPPort, alwaysLog, QString());
}

void ServeSingleBoard(TBoardLink& link, TAppServices& services, const TCommandStep& step, const TCommandLoopOptions& o,
                      TCommandLoopResult* result) {
  result->boards = 1;
  result->notServed = {-1};  // until its step ends well
  if (o.cdmaSingleBoardWait && link.settings.CdmaLink) {
    // The modem link carries no command: the board gets a second of quiet, nothing is logged.
    link.flags.replyReceived = false;
    link.WaitForReply(kCdmaWaitMs);
    return;
  }
  const bool divided = o.dividedScreenSingleBoard && link.settings.MultiComm == 2;
  const bool opened = o.singleBoardLinkOpen ||
                      (divided ? OpenDividedScreenLink(link, o.dividedScreenPort, o.alwaysLogOpen)
                               : OpenSettingsLink(link, o.alwaysLogOpen));
  if (!opened) {
    if (o.logSingleOpenFailure) services.WriteLog("", services.UiText("LogMessage06"), clRed);
    ++result->notOpened;
    return;
  }
  TBoardContext board;
  board.linkKind = link.settings.ComKind;
  board.frameAddress = divided ? kDividedScreenAddress : static_cast<quint8>(link.settings.KelmAddress & 0xFF);
  TStepResult outcome = step(board);
  ++result->served;
  if (outcome != TStepResult::Ok) ++result->failed;
  else result->notServed.clear();
  ResultLine(services, link, QString(), o, outcome == TStepResult::Ok);
  result->lastLinkKind = board.linkKind;
  if (o.closeLink) link.CloseBoardLink(board.linkKind);
  result->stopped = outcome == TStepResult::StopWalk;
}

}  // namespace

QStringList CommandTargetEntries(const std::vector<TSignRecord>& records) {
  QStringList entries;
  for (const QString& group : SignGroups(records)) entries << group;
  for (const TSignRecord& r : records) entries << FieldText(r.SignName);
  return entries;
}

bool ResolveCommandTarget(TAppServices& services, int multiComm, const std::vector<TSignRecord>& records,
                          int comboIndex, const QString& comboText, TCommandTarget* target, const QString& boxKey) {
  *target = {};
  if (multiComm != 1) return true;
  int groups = static_cast<int>(SignGroups(records).size());
  if (comboIndex < groups) {
    target->kind = TCommandTarget::Group;
    target->group = TrimRight(comboText);
    target->groupEntry = comboIndex;
    return true;
  }
  int index = comboIndex - groups;
  quint8 address = 0;
  // An entry beyond the records (the list changed after the combo was filled) is a sign that is
  // not set up: the same box, nothing sent.
  if (index >= static_cast<int>(records.size()) || !SignFrameAddress(records[static_cast<size_t>(index)], &address)) {
    ShowNotice(services, services.UiText(boxKey));
    return false;
  }
  target->kind = TCommandTarget::Sign;
  target->recordIndex = index;
  return true;
}

QString BoardSignName(const TBoardContext& board, const std::vector<TSignRecord>& signs) {
  if (board.singleBoard() || board.recordIndex >= static_cast<int>(signs.size())) return {};
  return SignNameText(signs[static_cast<size_t>(board.recordIndex)]);
}

bool SignLinkValuesConvert(const TSignRecord& record) {
  int port = 0;
  return ParseDecimal(TrimRight(FieldText(record.BaudOrPort)), &port);
}

bool OpenSignLink(TBoardLink& link, const TSignRecord& record, bool alwaysLog) {
  QString address = TrimRight(FieldText(record.ComOrIp));
  QString baudOrPort = TrimRight(FieldText(record.BaudOrPort));
  int port = 0;
  if (!ParseDecimal(baudOrPort, &port)) return false;  // no port 0: the record is not set up
  return link.OpenBoardLink(record.ComKind, address, BaudIndexOf(baudOrPort), link.settings.DTR1, link.settings.RTS1,
                            address, port, alwaysLog, SignLogPrefix(record));
}

bool OpenSettingsLink(TBoardLink& link, bool alwaysLog) { return link.OpenSingleBoardLink(alwaysLog); }

TCommandLoopResult RunCommandLoop(TBoardLink& link, TAppServices& services, const std::vector<TSignRecord>& records,
                                  const TCommandTarget& target, const TCommandStep& step,
                                  const TCommandLoopOptions& o) {
  TBoardLink::TWalkScope walking(link);
  TCommandLoopResult result;
  if (o.removableDriveBranch && link.settings.LinkMode == 2) {
    services.WriteLog("", o.successText + " [USB Save OK]", clBlack);
    result.driveSaved = true;
    return result;
  }
  if (o.copyChoiceToMainCombo) o.copyChoiceToMainCombo();
  const QString openFailed = services.UiText("LogMessage06");

  if (target.kind == TCommandTarget::SingleBoard) {
    ServeSingleBoard(link, services, step, o, &result);
    return result;
  }

  // Every member counts, served or not; a member leaves the list once its step ended well.
  for (int index = 0; index < static_cast<int>(records.size()); ++index) {
    const bool member = target.kind == TCommandTarget::Sign ? index == target.recordIndex
                                                            : IsMember(target, records[static_cast<size_t>(index)], o);
    if (member) result.notServed.push_back(index);
  }
  result.boards = static_cast<int>(result.notServed.size());
  const auto served = [&result](int index) { std::erase(result.notServed, index); };

  for (int index = 0; index < static_cast<int>(records.size()); ++index) {
    const TSignRecord& r = records[static_cast<size_t>(index)];
    if (target.kind == TCommandTarget::Sign && index != target.recordIndex) continue;
    bool member = target.kind == TCommandTarget::Sign || IsMember(target, r, o);
    if (!member && !o.openFirstGroupWalk) continue;
    if (o.stopOnCancel && link.CancelRequested()) {
      result.stopped = true;
      break;
    }
    if (o.clearCancelPerBoard) link.SetCancelRequested(false);
    TBoardContext board = SignContext(r, index);
    if (!SignLinkValuesConvert(r)) {
      // A port that is no number is never opened (it would be port 0).
      ++result.notOpened;
      ConversionFailed(services, board.logPrefix, o, &result);
      if (result.stopped || target.kind == TCommandTarget::Sign) break;
      continue;
    }
    if (o.beforeOpen && member) o.beforeOpen(board);
    if (!OpenSignLink(link, r, o.alwaysLogOpen)) {
      ++result.notOpened;
      if (o.onOpenFailed && member) o.onOpenFailed(board);
      if (o.stopOnCancel && link.CancelRequested()) {
        result.stopped = true;
        break;
      }
      if (o.logOpenFailure) services.WriteLog(board.logPrefix, openFailed, clRed);
      if (target.kind == TCommandTarget::Sign) break;
      continue;
    }
    result.lastLinkKind = r.ComKind;
    const bool serverSkipped = o.skipServerSigns && r.ComKind == ckTcpServer;
    TStepResult outcome = TStepResult::Ok;
    if (member && serverSkipped && o.skippedServerWaitMs > 0) {
      link.flags.replyReceived = false;
      link.WaitForReply(o.skippedServerWaitMs);
    }
    if (member && !serverSkipped) {
      outcome = ServeOpenSign(link, services, r, index, step, o, &result);
      if (outcome == TStepResult::Ok) served(index);
    }
    const bool close = serverSkipped ? o.closeSkippedServerLink : o.closeLink;
    if (close) link.CloseBoardLink(r.ComKind);
    if (outcome == TStepResult::StopWalk) {
      result.stopped = true;
      break;
    }
  }
  return result;
}

void LogWalkCancelled(TAppServices& services, const QString& what, const std::vector<TSignRecord>& records,
                      const TCommandLoopResult& walk) {
  if (walk.notServed.empty()) return;
  if (walk.notServed.front() < 0) {
    services.WriteLog("", services.UiText("RegistryCancelledBoard").arg(what), clRed);
    return;
  }
  QStringList names;
  for (const int index : walk.notServed)
    if (index < static_cast<int>(records.size())) names << SignNameText(records[static_cast<size_t>(index)]);
  services.WriteLog("", services.UiText("RegistryCancelledSigns").arg(what, names.join(", ")), clRed);
}

TFollowUpTexts StandardFollowUp(const TBoardContext& board, const QString& successText, const QString& failureText) {
  TFollowUpTexts t;
  t.successText = successText;
  t.failureText = failureText;
  if (board.singleBoard()) {
    t.label = "KELM-G ";
    t.failCode = 0x80;
    t.showBoxOnFailure = true;
  } else {
    t.label = "DVI ";
    t.failCode = 4;
  }
  return t;
}

bool BoardTypeFollowUp(TBoardLink& link, TAppServices& services, const QString& logPrefix, const TFollowUpTexts& t) {
  link.flags.replyReceived = false;
  link.ClearPacketText();
  bool ok = true;
  if (link.board.BoardTypeKnown && !link.settings.FlagReplyPacket) {
    link.WaitForReply(t.waitMs);
    const bool judgedFailed = t.parserJudges && (link.DataFailed() || link.CrcFailed());
    ok = link.ReplyReceived() && !judgedFailed && link.board.BoardTypeCode != t.failCode;
    services.WriteLog(logPrefix, t.label + (ok ? t.successText : t.failureText) + link.PacketText(),
                      ok ? clBlack : clRed);
    if (!ok && t.showBoxOnFailure) ShowNotice(services, services.UiText("LogMessage76"), clRed);
  }
  link.board.BoardTypeKnown = 0;
  return ok;
}

TSpecQuery PrepareSpecQuery(TBoardLink& link, int programType, const QStringList& versionParts, bool neverCompress) {
  link.board.WindowBlockCount = link.settings.ImageSendingBlockCount;
  TSpecQueryInputs in;
  in.programType = programType;
  in.versionParts = versionParts;
  in.imageComp = link.settings.ImageComp;
  in.firmwareVersion = link.board.FirmwareVersion_;
  in.blockCount = link.board.WindowBlockCount;
  in.neverCompress = neverCompress;
  return BuildSpecQuery(in);
}
