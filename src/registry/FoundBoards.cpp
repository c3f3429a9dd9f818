/*
 * Merges the boards a LAN search returned into the sign list and copies one chosen board into the
 * single-board link. MergeFoundBoards matches boards to signs by generated name, has
 * TakeFoundBoard overwrite the network fields, then appends the unmatched signs and cuts the list
 * to its limit. The inputs stay untouched; the result carries the new records and the counts.
 */
#include "registry/FoundBoards.h"

#include "platform/CodePage.h"

QString PlainIpAddress(const QString& address) {
  QStringList parts = address.trimmed().split('.');
  for (QString& part : parts) {
    bool ok = false;
    // Base 10 reads "010" as 10; an automatic base would take the leading zero as octal.
    int v = part.trimmed().toInt(&ok, 10);
    part = QString::number(ok ? v : 0);
  }
  return parts.join('.');
}

QString FoundBoardSignName(const TLanSearchBoard& board) {
  QString last = PlainIpAddress(board.ipAddress).section('.', -1);
  return last + "-" + TrimRight(board.name);
}

namespace {

bool BlankField(const char* field, int width) {
  QByteArray bytes = FieldBytes(field, width);
  return bytes.isEmpty() || bytes == " ";
}

// Gives a found board's record its address, port, name and kind, and defaults to empty fields.
void TakeFoundBoard(TSignRecord* r, const TLanSearchBoard& board, const TFoundBoardContext& c) {
  SetFieldText(r->ComOrIp, PlainIpAddress(board.ipAddress));
  // A UDP sign takes the program's port from the context, not the one the board reported.
  SetFieldText(r->BaudOrPort, QString::number(r->ComKind == ckUdp ? c.mainSrcPort : board.port));
  SetFieldText(r->SignName, FoundBoardSignName(board));
  // Only blank fields get defaults, so a matched sign keeps its own group, size, number and
  // notice.
  if (BlankField(r->GroupName, 20)) SetFieldText(r->GroupName, c.newSign.firstGroupName);
  if (BlankField(r->BoardSize, 5)) SetFieldText(r->BoardSize, QString("02006"));
  if (BlankField(r->BoardNumber, 20)) SetFieldText(r->BoardNumber, TwoDigitNumber(c.newSign.multiAddrStartNo));
  if (BlankField(r->Notice, 50)) SetFieldText(r->Notice, c.newSign.showControler + " Board");
  // The kinds are opposites: a board acting as client needs the program's end to be the server.
  if (r->ComKind != ckUdp)
    r->ComKind = board.operationMode == TLanOperationMode::Client ? ckTcpServer : ckTcpClient;
  r->DDNS = 0;
}

}  // namespace

TFoundBoardMerge MergeFoundBoards(const std::vector<TSignRecord>& present,
                                  const std::vector<TLanSearchBoard>& boards, const TFoundBoardContext& context) {
  TFoundBoardMerge merge;
  std::vector<bool> taken(present.size(), false);
  for (const TLanSearchBoard& board : boards) {
    // Converted to ANSI and cut to 20 bytes so that it compares with the stored field's bytes.
    QByteArray name = platform::TruncateAnsi(platform::UnicodeToAnsi(FoundBoardSignName(board)), 20);
    TSignRecord record;  // a board no sign carries starts from a zeroed record
    bool matched = false;
    for (size_t i = 0; i < present.size() && !matched; ++i) {
      // A taken sign is passed over, so two boards of one name update two signs of that name, or
      // the second becomes a new sign.
      if (taken[i] || FieldBytes(present[i].SignName) != name) continue;
      taken[i] = true;
      record = present[i];
      matched = true;
    }
    TakeFoundBoard(&record, board, context);
    merge.records.push_back(record);
    ++(matched ? merge.updated : merge.added);
  }
  for (size_t i = 0; i < present.size(); ++i) {
    if (taken[i]) continue;
    TSignRecord kept = present[i];
    kept.Connected = 0;
    merge.records.push_back(kept);
    ++merge.kept;
  }
  // The cut falls on the tail, where the unfound signs stand: 250 found and 10 kept make 260, so 4
  // are dropped and kept becomes 6.
  if (merge.records.size() > static_cast<size_t>(kMaxSigns)) {
    merge.dropped = static_cast<int>(merge.records.size()) - kMaxSigns;
    merge.kept = qMax(0, merge.kept - merge.dropped);
    merge.records.resize(kMaxSigns);
  }
  return merge;
}

void ApplyFoundBoardToSingleLink(const TLanSearchBoard& chosen, bool linkWindowOpen, TSingleBoardLink* link) {
  if (link->comKind == ckUdp) {
    link->udpIpAddress = TrimRight(chosen.ipAddress);
    return;
  }
  if (linkWindowOpen)
    link->comKind = chosen.operationMode == TLanOperationMode::Client ? ckTcpServer : ckTcpClient;
  link->ipAddress = TrimRight(chosen.ipAddress);
  link->ipPort = chosen.port;
}
