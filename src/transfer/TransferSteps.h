#pragma once
// The steps every transfer takes with a board whose link is open: the specification request
// (0x6B) with its log line, the display stop and start (0x45), and the one-byte commands logged
// in the shared line shape ("<text> [OK]" after the text and the exchange).
#include <QByteArray>
#include <QString>
#include <span>

#include "registry/BoardCommandLoop.h"
#include "registry/SpecQuery.h"

class TBoardLink;
class TAppServices;

inline constexpr quint8 kCmdDisplayControl = 0x45;

// The bytes of a payload as the link's senders take them.
inline std::span<const uint8_t> ByteSpan(const QByteArray& b) {
  return {reinterpret_cast<const uint8_t*>(b.constData()), static_cast<size_t>(b.size())};
}

// Sends the spec query; logs Message60 " OK]" or " FAIL]" with the exchange. The exchange: good
// when the board answered well, with the model and version texts its reply named.
TExchangeResult SendSpecRequest(TAppServices& services, TBoardLink& link, const TBoardContext& board, const TSpecQuery& query,
                     bool showErrorBox);

// A one-byte command logged as labelText + " " + LogMessage45 + "OK]" (or "FAIL]"): its exchange,
// and whether it went well.
TExchangeResult SendLoggedExchange(TAppServices& services, TBoardLink& link, const TBoardContext& board, quint8 command,
                                   quint8 data, const QString& labelText);
bool SendLoggedCommand(TAppServices& services, TBoardLink& link, const TBoardContext& board, quint8 command,
                       quint8 data, const QString& labelText);

// The display stop (with the byte the transfer's board takes: 0 or 2) and the display start (1),
// logged with LogMessage47 and LogMessage46.
bool StopDisplay(TAppServices& services, TBoardLink& link, const TBoardContext& board, quint8 stopByte);
bool StartDisplay(TAppServices& services, TBoardLink& link, const TBoardContext& board);

// The operator's cancel, not one a reply that refused a block left.
bool OperatorCancelled(const TBoardLink& link);

