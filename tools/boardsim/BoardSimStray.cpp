// The hostile board's replies nobody asked for (--stray CMD:ADDR).
#include <QTimer>

#include "BoardSim.h"

bool StrayReply(TSimConfig& config, const QString& commandAndAddress) {
  const QStringList parts = commandAndAddress.split(':');
  if (parts.size() != 2) return false;
  bool commandOk = false, addressOk = false;
  const uint command = parts[0].trimmed().toUInt(&commandOk, 0);
  const uint address = parts[1].trimmed().toUInt(&addressOk, 0);
  if (!commandOk || !addressOk || command > 0xFF || address > 0xFF) return false;
  config.strayReplies.push_back({static_cast<uint8_t>(command), static_cast<uint8_t>(address)});
  return true;
}

void TBoardSim::SendStrayReplies(const std::function<void(const QByteArray&)>& send) {
  for (const TSimConfig::TStrayReply& stray : config.strayReplies) {
    // The data are what the board would answer a request of that command from that address.
    TSimRequest asked;
    asked.address = stray.address;
    asked.command = stray.command;
    std::optional<TSimReply> reply;
    const auto handler = handlers_.find(stray.command);
    if (handler != handlers_.end() && handler->second) reply = handler->second(*this, asked);
    if (!reply) reply = Ack(asked);
    const QByteArray frame = BuildReply(*reply, stray.address);
    // Timed from the answer, which the configured delay holds back too.
    QTimer::singleShot(config.delayMs + config.strayReplyDelayMs, this, [send, frame] { if (send) send(frame); });
  }
}
