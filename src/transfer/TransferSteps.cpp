/*
 * Each step sends one command over the link, writes one log line, black for a good exchange and
 * red for a failed one, and hands the outcome back. StopDisplay and StartDisplay go through
 * SendLoggedCommand, which reduces the exchange of SendLoggedExchange to whether it went well. The
 * specification request goes its own way because it carries a query as payload. Nothing is kept
 * between calls, and a failure is only logged and returned, so the caller decides whether its run
 * goes on.
 */
#include "transfer/TransferSteps.h"

#include "appcore/AppServices.h"
#include "link/BoardLink.h"
#include "link/Firmware.h"

TExchangeResult SendSpecRequest(TAppServices& services, TBoardLink& link, const TBoardContext& board,
                                const TSpecQuery& query, bool showErrorBox) {
  // Held in a local so that the span handed to the link points at live bytes until the call
  // returns.
  const auto bytes = query.Bytes();
  const TExchangeResult sent = link.SendDataCommand(board.linkKind, board.frameAddress, board.Box(showErrorBox), kSpecRequest, 0,
                                                    0, std::span<const uint8_t>(bytes.data(), bytes.size()));
  const bool ok = sent.good;
  services.WriteLog(board.logPrefix, services.UiText("Message60") + (ok ? " OK]" : " FAIL]") + sent.packetText,
                    ok ? clBlack : clRed);
  return sent;
}

TExchangeResult SendLoggedExchange(TAppServices& services, TBoardLink& link, const TBoardContext& board, quint8 command,
                                   quint8 data, const QString& labelText) {
  const TExchangeResult sent = link.SendShortCommand(board.linkKind, board.frameAddress, board.ShortBox(command), command, data);
  const bool ok = sent.good;
  services.WriteLog(board.logPrefix, labelText + " " + services.UiText("LogMessage45") + (ok ? "OK]" : "FAIL]") +
                                         sent.packetText,
                    ok ? clBlack : clRed);
  return sent;
}

bool SendLoggedCommand(TAppServices& services, TBoardLink& link, const TBoardContext& board, quint8 command,
                       quint8 data, const QString& labelText) {
  return SendLoggedExchange(services, link, board, command, data, labelText).good;
}

bool StopDisplay(TAppServices& services, TBoardLink& link, const TBoardContext& board, quint8 stopByte) {
  return SendLoggedCommand(services, link, board, kCmdDisplayControl, stopByte, services.UiText("LogMessage47"));
}

bool StartDisplay(TAppServices& services, TBoardLink& link, const TBoardContext& board) {
  return SendLoggedCommand(services, link, board, kCmdDisplayControl, 1, services.UiText("LogMessage46"));
}

bool OperatorCancelled(const TBoardLink& link) { return link.RunCancel().ByOperator(); }

