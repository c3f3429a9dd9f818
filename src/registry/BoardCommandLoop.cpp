/*
 * Turns an operator's combo choice into a command target, opens the links a walk needs, and
 * reports how the walk ended. The walk itself runs elsewhere and hands in its result, whose list
 * of boards not served drives both closing log lines. The follow-up functions settle whether a
 * board that promised a second reply confirmed the command. The last part prepares a run's
 * compression and spec query from what the link last heard of the board.
 */
#include "registry/BoardCommandLoop.h"

#include <algorithm>

#include "link/BoardLink.h"
#include "link/Firmware.h"
#include "link/Transports.h"
#include "registry/SignList.h"

// The order matters: ResolveCommandTarget takes a combo index apart by the number of groups, so
// groups must come first and signs in record order.
QStringList CommandTargetEntries(const std::vector<TSignRecord>& records) {
  QStringList entries;
  for (const QString& group : SignGroups(records)) entries << group;
  for (const TSignRecord& r : records) entries << FieldText(r.SignName);
  return entries;
}

// The target is reset first, so a refused sign leaves the default single-board target behind;
// callers must go by the return value.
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
  // With 2 groups, combo index 3 is record 1.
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

// An index past the end of the list gives an empty name, so a list that shrank is not read out of
// range.
QString BoardSignName(const TBoardContext& board, const std::vector<TSignRecord>& signs) {
  if (board.singleBoard() || board.recordIndex >= static_cast<int>(signs.size())) return {};
  return SignNameText(signs[static_cast<size_t>(board.recordIndex)]);
}

bool SignLinkValuesConvert(const TSignRecord& record) {
  int port = 0;
  return ParseDecimal(TrimRight(FieldText(record.BaudOrPort)), &port);
}

TOpenResult OpenWalkLink(TBoardLink& link, const TLinkEndpoint& endpoint, bool alwaysLog, const QString& prefix) {
  const TOpenResult opened = link.OpenBoardLink(endpoint, alwaysLog, prefix);
  if (!opened && OpenFailureBoxShown(link.settings)) link.ShowOpenFailureBox(opened);
  return opened;
}

// The record's one baud/port text is passed on both as a baud index and as a port number, and its
// address likewise fills two arguments.
TOpenResult OpenSignLink(TBoardLink& link, const TSignRecord& record, bool alwaysLog) {
  QString address = TrimRight(FieldText(record.ComOrIp));
  QString baudOrPort = TrimRight(FieldText(record.BaudOrPort));
  int port = 0;
  // The empty result tests as not opened, so a caller handles it like a failed open.
  if (!ParseDecimal(baudOrPort, &port)) return {};  // no port 0: the record is not set up
  const TLinkSettings& s = link.settings;
  return OpenWalkLink(link, LinkEndpointOf(s, record.ComKind, address, BaudIndexOf(baudOrPort), s.DTR1, s.RTS1, address, port),
                      alwaysLog, SignLogPrefix(record));
}

TOpenResult OpenSettingsLink(TBoardLink& link, bool alwaysLog) {
  return OpenWalkLink(link, SettingsEndpoint(link.settings), alwaysLog);
}

void LogWalkCancelled(TAppServices& services, const QString& what, const std::vector<TSignRecord>& records,
                      const TCommandLoopResult& walk) {
  if (walk.notServed.empty()) return;
  // The single board stands in the list as -1 and is then its only entry, so the first entry tells
  // the two cases apart.
  if (walk.notServed.front() < 0) {
    services.WriteLog("", services.UiText("RegistryCancelledBoard").arg(what), clRed);
    return;
  }
  QStringList names;
  for (const int index : walk.notServed)
    if (index < static_cast<int>(records.size())) names << SignNameText(records[static_cast<size_t>(index)]);
  services.WriteLog("", services.UiText("RegistryCancelledSigns").arg(what, names.join(", ")), clRed);
}

// Counted from the boards left over, because the walk's own served counter also includes steps
// that ran and failed: 5 boards with 2 not served give 3.
int BoardsServedWell(const TCommandLoopResult& walk) {
  return std::max(0, walk.boards - static_cast<int>(walk.notServed.size()));
}

void LogWalkSummary(TAppServices& services, const QString& what, const TCommandLoopResult& walk) {
  if (!walk.resolved || walk.declined || walk.driveSaved) return;
  const int served = BoardsServedWell(walk);
  services.WriteLog("", services.UiText("RegistryWalkSummary").arg(what).arg(served).arg(walk.boards),
                    served == walk.boards ? clBlack : clRed);
}

// Wait time and parser judgement keep their defaults; a caller that needs others changes the
// returned texts.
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

bool BoardTypeFollowUp(TBoardLink& link, TAppServices& services, const QString& logPrefix, const TFollowUpTexts& t,
                       const TExchangeResult& sent) {
  // True here means only that there is nothing to wait for: no second reply was announced, or the
  // reply-packet flag rules the wait out.
  if (!sent.boardTypeKnown || link.settings.FlagReplyPacket) return true;
  const TExchangeResult second = link.WaitForSecondReply(t.waitMs);
  const bool judgedFailed = t.parserJudges && (second.dataFailed || second.crcFailed);
  // Silence counts as failure, and so does a judged failure even when the code differs from
  // failCode.
  const bool ok = second.answered && !judgedFailed && second.boardTypeCode != t.failCode;
  services.WriteLog(logPrefix, t.label + (ok ? t.successText : t.failureText) + second.packetText, ok ? clBlack : clRed);
  if (!ok && t.showBoxOnFailure) ShowNotice(services, services.UiText("LogMessage76"), clRed);
  return ok;
}

// Compression is only ever switched off here, so one old board settles it for the boards after it.
// Firmware 6.24 itself still counts as old.
void TRunCompression::OffForOldFirmware(float firmware) {
  if (FirmwareAtMost(firmware, 6.24)) on_ = false;
}

// Here the limit is exclusive: 5.5 keeps compression.
void TRunCompression::OffForOldGroupFirmware(float firmware) {
  if (FirmwareBelow(firmware, 5.5)) on_ = false;
}

TSpecQuery PrepareSpecQuery(TBoardLink& link, int programType, const QStringList& versionParts, TCompression compress,
                            bool neverCompress) {
  // Must come before blockCount is read below, or the query would carry a count lowered by an
  // earlier reply.
  link.ResetWindowBlockCount();
  TSpecQueryInputs in;
  in.programType = programType;
  in.versionParts = versionParts;
  in.imageComp = compress == TCompression::On;
  in.firmwareVersion = link.board.FirmwareVersion_;
  in.blockCount = link.board.WindowBlockCount;
  in.neverCompress = neverCompress;
  return BuildSpecQuery(in);
}
