/*
 * Builds the specification request from the program's and the board's data and checks the colour
 * depth a board reports back. BuildSpecQuery only computes values; it sends nothing.
 */
#include "registry/SpecQuery.h"

#include "link/Firmware.h"

quint8 HexVersionByte(const QString& text) {
  bool ok = false;
  quint64 value = text.toULongLong(&ok, 16);
  // The number is read as a 32-bit integer: longer texts are no number.
  if (!ok || text.isEmpty() || text.startsWith('-') || text.startsWith('+') || value > 0xFFFFFFFFull) return 0;
  return static_cast<quint8>(value & 0xFF);
}

TSpecQuery BuildSpecQuery(const TSpecQueryInputs& in) {
  TSpecQuery q;
  q.ColorDepth = static_cast<quint8>(in.programType & 0xFF);
  q.VersionMajor = HexVersionByte(in.versionParts.value(0));
  // The parts are joined as text before they are read: "7" and "6" give 0x76, while "12" and "3"
  // give 0x123, of which 0x23 is kept. A missing part counts as empty text.
  q.VersionMinor = HexVersionByte(in.versionParts.value(1) + in.versionParts.value(2));
  bool compress = !in.neverCompress && in.imageComp && FirmwareAbove(in.firmwareVersion, 6.24);
  q.CompressMode = compress ? 'C' : 'N';
  q.WindowBlocks = FirmwareAbove(in.firmwareVersion, 6.3) ? static_cast<quint8>(in.blockCount & 0xFF) : 0;
  return q;
}

bool BoardDepthMatches(int programType, int boardReportedDepth) {
  if (programType == 3 || programType == 8) return boardReportedDepth != 2 && boardReportedDepth != 24;
  return programType == boardReportedDepth;
}
