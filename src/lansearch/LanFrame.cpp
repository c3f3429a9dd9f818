#include "lansearch/LanFrame.h"

#include "link/Crc16.h"

namespace lansearch {
namespace {

constexpr char kDle = 0x10;

uint16_t CrcOf(const QByteArray& bytes) {
  return CalcCrc16(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
}

void AppendCrcByte(QByteArray& frame, quint8 byte, bool stuffed) {
  frame += static_cast<char>(byte);
  if (stuffed && byte == 0x10) frame += kDle;
}

}  // namespace

QByteArray StuffDleBytes(const QByteArray& bytes) {
  QByteArray out;
  out.reserve(bytes.size() * 2);
  for (char b : bytes) {
    out += b;
    if (b == kDle) out += kDle;
  }
  return out;
}

QByteArray BuildLanFrame(const TLanFrameOptions& options, quint8 command, const QByteArray& record) {
  const int length = record.size() + 1 + (options.crc ? 2 : 0);
  quint8 flags = static_cast<quint8>((length >> 8) & 0x1F);
  if (options.noReply) flags |= 0x20;
  if (options.crc) flags |= 0x40;
  if (options.stuffed) flags |= 0x80;

  QByteArray body;
  body += static_cast<char>(options.address);
  body += static_cast<char>(flags);
  body += static_cast<char>(options.stuffed ? 0 : (length & 0xFF));
  body += static_cast<char>(command);
  body += record;
  if (options.stuffed) body = StuffDleBytes(body);

  QByteArray frame = QByteArrayLiteral("\x10\x02") + body;
  if (options.crc) {
    const uint16_t crc = CrcOf(body);
    AppendCrcByte(frame, crc & 0xFF, options.stuffed);
    AppendCrcByte(frame, crc >> 8, options.stuffed);
  }
  frame += QByteArrayLiteral("\x10\x03");
  return frame;
}

}  // namespace lansearch
