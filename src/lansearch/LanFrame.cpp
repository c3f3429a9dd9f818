/*
 * Translates the LAN frame options into the board link's frame layout, with DLE framing and the
 * ETX end fixed, and copies the built bytes out because the built frame is local to the call.
 */
#include "lansearch/LanFrame.h"

#include "link/Frames.h"

namespace lansearch {

QByteArray BuildLanFrame(const TLanFrameOptions& options, quint8 command, const QByteArray& record) {
  TFrameLayout layout;
  layout.dle = true;
  layout.crc = options.crc;
  layout.noReply = options.noReply;
  layout.stuffed = options.stuffed;
  layout.etx = frame::kEtx;
  const TFrame built = BuildFrame(layout, options.address, command,
                                  {reinterpret_cast<const uint8_t*>(record.constData()), static_cast<size_t>(record.size())});
  return QByteArray(reinterpret_cast<const char*>(built.bytes.data()), static_cast<qsizetype>(built.bytes.size()));
}

}  // namespace lansearch
