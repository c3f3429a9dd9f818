/*
 * Finds out which model a board says it is, using the spec reply when that names one and a version
 * query otherwise. The query shares the follow-up wait of the command walks.
 */
#include "registry/BoardIdentity.h"

#include "link/BoardLink.h"
#include "registry/SpecQuery.h"

TVersionAsked AskBoardVersion(TBoardLink& link, TAppServices& services, const TBoardContext& board,
                              const QString& prefix, bool showBoxes) {
  const QString label = services.UiText("Message60");
  const quint8 marker = kSpecMarker;
  TVersionAsked asked;
  asked.reply = link.SendDataCommand(board.linkKind, board.frameAddress, board.Box(showBoxes), kVersionQuery, 0, 0,
                                     std::span(&marker, 1));
  const bool ok = asked.reply.good;
  services.WriteLog(prefix, label + (ok ? " OK]" : " FAIL]") + asked.reply.packetText, ok ? clBlack : clRed);
  // Without a good reply there is no second one to wait for, so confirmed stays false.
  if (!ok) return asked;
  TFollowUpTexts follow;
  follow.label = "KELM ";
  follow.failCode = 0x80;
  follow.successText = label + " OK]";
  follow.failureText = label + " FAIL]";
  follow.showBoxOnFailure = showBoxes;
  asked.confirmed = BoardTypeFollowUp(link, services, prefix, follow, asked.reply);
  return asked;
}

std::optional<TBoardIdentity> BoardIdentityOf(TBoardLink& link, TAppServices& services, const TBoardContext& board,
                                              const TExchangeResult& spec) {
  // A spec reply that already names the board saves a further exchange.
  if (spec.identity) return spec.identity;
  // Only the first reply's identity counts; a failed or missing follow-up does not discard it.
  return AskBoardVersion(link, services, board, board.logPrefix, false).reply.identity;
}
