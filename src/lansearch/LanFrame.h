#pragma once
// The frame that carries one LAN record over the direct TCP link: a DLE frame of command 0x88.
// 0x10 0x02, address, flags (bits 0-4 the length's bits 8-12; 0x20 no answer; 0x40 CRC; 0x80
// stuffed), length bits 0-7, command, record, CRC-16 low byte first (when on), 0x10 0x03.
#include <QByteArray>
#include <QtGlobal>

namespace lansearch {

inline constexpr quint8 kLanSearchCommand = 0x88;

struct TLanFrameOptions {
  quint8 address = 0;    // the board address byte
  bool noReply = false;  // the board is asked not to answer (flag 0x20)
  bool crc = false;      // a CRC-16 follows the record (flag 0x40)
  bool stuffed = false;  // flag 0x80: length byte 0, every 0x10 of the body and CRC doubled
};

// Length (13 bits) = record bytes + 1, + 2 with the CRC. A stuffed frame is stuffed as the board
// link stuffs its frames (the link's frame builder makes them): the CRC is taken over the doubled
// body, and a CRC byte of 0x10 is doubled. Empty when the record does not fit the length.
QByteArray BuildLanFrame(const TLanFrameOptions& options, quint8 command, const QByteArray& record);

}  // namespace lansearch
