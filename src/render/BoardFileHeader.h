#pragma once
// The 16-byte header of board picture, animation and movie files (and the first 16 bytes of a
// text page header):
//   0-1 magic 0x01 0xFD, 2-3 FrameTotal, 4-5 Width, 6-7 Height (pixels, little-endian),
//   8 ColorDepth, 9 FrameRate, 10 FormatCode, 11 TailMark 'N', 12-15 zero in animation files.
// The frames follow at offset 16, each BoardFrameSize(Width, Height, ColorDepth) bytes.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>

#include "appcore/BoardGeometry.h"

namespace render {

struct TBoardFileHeader {
  static constexpr int Size = 16;
  static constexpr quint8 Magic0 = 0x01;
  static constexpr quint8 Magic1 = 0xFD;
  static constexpr quint8 AnimationFrameRate = 24;
  static constexpr quint8 AnimationFormatCode = 1;
  static constexpr quint8 TailMarkValue = 'N';

  std::array<quint8, 2> Magic{Magic0, Magic1};
  quint16 FrameTotal = 0;
  quint16 Width = 0;
  quint16 Height = 0;
  quint8 ColorDepth = 2;
  quint8 FrameRate = AnimationFrameRate;
  quint8 FormatCode = AnimationFormatCode;
  quint8 TailMark = TailMarkValue;
  std::array<quint8, 4> Extra{};  // bytes 12-15

  // A header for frames of the given size and depth, as animation and movie files have it.
  static TBoardFileHeader ForFrames(int frameTotal, int width, int height, int depth);

  QByteArray Serialize() const;
  // Fills header from the first 16 bytes; false when fewer are given.
  static bool Parse(const QByteArray& bytes, TBoardFileHeader& header);

  bool HasMagic() const { return Magic[0] == Magic0 && Magic[1] == Magic1; }
  // Bytes of one frame of this header's size and depth (up to 12 GB for what 16-bit sizes claim).
  qint64 FrameSize() const;
};

// The largest frame a board shows is the largest board: 3840 x 512 pixels. A board picture may
// be up to three board heights high, as pictures taller than the board scroll.
inline constexpr int MaxFrameWidth = MaxBoardModulesWide * 16;
inline constexpr int MaxFrameHeight = MaxBoardModulesHigh * 16;
inline constexpr int MaxPictureBoardHeights = 3;

// Checks the frame size a header gives: not zero, and no larger than the largest board
// (boardHeights of its height). On failure the reason goes to error (for the operator).
bool CheckFrameSize(const TBoardFileHeader& header, int boardHeights, QString* error);

// Checks the colour depth a header gives: only 2, 3, 8 and 24 exist (any other byte would be read
// as 24). On failure the reason goes to error (for the operator).
bool CheckFrameDepth(const TBoardFileHeader& header, QString* error);

// The same, and that FrameTotal frames lie inside a file of fileLength bytes whose frames start
// at framesOffset.
bool CheckFrameSizes(const TBoardFileHeader& header, qint64 framesOffset, qint64 fileLength, int boardHeights,
                     QString* error);

// The same with the magic first, for the files that must carry it.
bool CheckFramesFit(const TBoardFileHeader& header, qint64 framesOffset, qint64 fileLength, QString* error);

// Little-endian helpers every record serializer of this folder uses.
void PutU16(QByteArray& bytes, int at, quint16 value);
void PutU32(QByteArray& bytes, int at, quint32 value);
quint16 GetU16(const QByteArray& bytes, int at);
quint32 GetU32(const QByteArray& bytes, int at);

}  // namespace render
