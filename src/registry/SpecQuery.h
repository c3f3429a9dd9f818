#pragma once
// The specification request (command 0x6B) that every window sends before it sets up or fills a
// board, and the colour-depth check of its reply. One definition for the whole program; what
// differs between the senders is a parameter of BuildSpecQuery.
#include <QStringList>
#include <QtGlobal>
#include <array>

inline constexpr quint8 kSpecRequest = 0x6B;
inline constexpr quint8 kVersionQuery = 0x6F;
inline constexpr quint8 kSpecMarker = 0xF1;

struct TSpecQuery {
  quint8 Marker = kSpecMarker;
  quint8 ColorDepth = 0;     // ProgramType, low byte
  quint8 VersionMajor = 0;   // first part of the program version, its digits read as hexadecimal
  quint8 VersionMinor = 0;   // second and third parts joined, read the same way (6.7.6 -> 0x06, 0x76)
  quint8 CompressMode = 'N'; // 'C' when images go compressed
  quint8 WindowBlocks = 0;   // blocks per window of the windowed transfer, 0 for none

  std::array<quint8, 6> Bytes() const {
    return {Marker, ColorDepth, VersionMajor, VersionMinor, CompressMode, WindowBlocks};
  }
};

struct TSpecQueryInputs {
  int programType = 24;
  QStringList versionParts;     // the program's file version, split at the dots
  bool imageComp = false;       // setting ImageComp
  float firmwareVersion = 0.f;  // what the last spec or version reply left
  int blockCount = 0;           // working block count, reset from its setting just before
  bool neverCompress = false;   // senders that switch compression off: byte 4 is always 'N'
};

// Built once per command, before the first board is asked; every board of the walk gets the same
// bytes. 'C' needs firmware above 6.24, a window block count firmware above 6.3.
TSpecQuery BuildSpecQuery(const TSpecQueryInputs& inputs);

// A version part as the board expects it: the text read as a hexadecimal number ("76" -> 0x76),
// low 8 bits; 0 when it is no hexadecimal number.
quint8 HexVersionByte(const QString& text);

// The board's reported colour depth fits the program's: 3 and 8 take anything but 2 and 24, the
// others must be equal.
bool BoardDepthMatches(int programType, int boardReportedDepth);
