/*
 * Converts the 16-byte header of board files between fields and little-endian bytes, and judges
 * whether what a header claims can hold. Serialize and Parse mirror each other and judge no
 * values; the Check functions do that afterwards, each wider one building on a narrower:
 * CheckFramesFit tests the magic and calls CheckFrameSizes, which calls CheckFrameSize before it
 * works out a file length. Colour depth is tested apart by CheckFrameDepth, so a caller that
 * depends on it makes that call as well. Nothing is kept between calls.
 */
#include "render/BoardFileHeader.h"

#include "lang/ProgramTexts.h"
#include "render/BoardPixelBuffer.h"

namespace render {

// The low byte goes first: 500 (0x01F4) is stored as F4 01. Positions at and at + 1 must already
// exist in the array.
void PutU16(QByteArray& bytes, int at, quint16 value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

void PutU32(QByteArray& bytes, int at, quint32 value) {
  PutU16(bytes, at, static_cast<quint16>(value & 0xFFFF));
  PutU16(bytes, at + 2, static_cast<quint16>(value >> 16));
}

quint16 GetU16(const QByteArray& bytes, int at) {
  // The quint8 casts matter where char is signed: a low byte of 0xF4 would otherwise widen to a
  // negative int, and its sign bits would overwrite the high byte.
  return static_cast<quint16>(quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8));
}

quint32 GetU32(const QByteArray& bytes, int at) { return GetU16(bytes, at) | (quint32(GetU16(bytes, at + 2)) << 16); }

TBoardFileHeader TBoardFileHeader::ForFrames(int frameTotal, int width, int height, int depth) {
  TBoardFileHeader h;
  // The casts keep the low bits, so 65536 frames would be stored as 0; the arguments must be in
  // range before they come here.
  h.FrameTotal = static_cast<quint16>(frameTotal);
  h.Width = static_cast<quint16>(width);
  h.Height = static_cast<quint16>(height);
  h.ColorDepth = static_cast<quint8>(depth);
  return h;
}

QByteArray TBoardFileHeader::Serialize() const {
  QByteArray b(Size, '\0');
  b[0] = static_cast<char>(Magic[0]);
  b[1] = static_cast<char>(Magic[1]);
  PutU16(b, 2, FrameTotal);
  PutU16(b, 4, Width);
  PutU16(b, 6, Height);
  b[8] = static_cast<char>(ColorDepth);
  b[9] = static_cast<char>(FrameRate);
  b[10] = static_cast<char>(FormatCode);
  b[11] = static_cast<char>(TailMark);
  for (int i = 0; i < 4; ++i) b[12 + i] = static_cast<char>(Extra[i]);
  return b;
}

bool TBoardFileHeader::Parse(const QByteArray& bytes, TBoardFileHeader& header) {
  // Tested before a field is touched, so input that is too short leaves header as it was. The
  // magic is taken as it stands; HasMagic judges it later.
  if (bytes.size() < Size) return false;
  header.Magic = {quint8(bytes[0]), quint8(bytes[1])};
  header.FrameTotal = GetU16(bytes, 2);
  header.Width = GetU16(bytes, 4);
  header.Height = GetU16(bytes, 6);
  header.ColorDepth = quint8(bytes[8]);
  header.FrameRate = quint8(bytes[9]);
  header.FormatCode = quint8(bytes[10]);
  header.TailMark = quint8(bytes[11]);
  for (int i = 0; i < 4; ++i) header.Extra[i] = quint8(bytes[12 + i]);
  return true;
}

qint64 TBoardFileHeader::FrameSize() const { return BoardFrameBytes(Width, Height, ColorDepth); }

namespace {
// Returns false so that a check can set its text and leave in one statement. A null error means
// the caller wants no text.
bool Fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}
}  // namespace

bool CheckFrameSize(const TBoardFileHeader& header, int boardHeights, QString* error) {
  const auto fail = [error](const QString& why) { return Fail(error, why); };
  if (header.Width == 0 || header.Height == 0)
    return fail(lang::TextInForce("RenderBoardFileSize").arg(header.Width).arg(header.Height));
  // With three board heights the limit is 3 x 512 = 1536 pixels.
  const int tallest = MaxFrameHeight * boardHeights;
  if (header.Width > MaxFrameWidth || header.Height > tallest)
    return fail(lang::TextInForce("RenderFrameLargerThanBoards")
                    .arg(header.Width)
                    .arg(header.Height)
                    .arg(MaxFrameWidth)
                    .arg(tallest));
  return true;
}

bool CheckFrameDepth(const TBoardFileHeader& header, QString* error) {
  const int depth = header.ColorDepth;
  if (depth == 2 || depth == 3 || depth == 8 || depth == 24) return true;
  return Fail(error, lang::TextInForce("RenderBoardFileDepth").arg(depth));
}

bool CheckFrameSizes(const TBoardFileHeader& header, qint64 framesOffset, qint64 fileLength, int boardHeights,
                     QString* error) {
  const auto fail = [error](const QString& why) { return Fail(error, why); };
  // Has to come before the multiplication below, which relies on a bounded frame size. It has
  // already filled error when it fails.
  if (!CheckFrameSize(header, boardHeights, error)) return false;
  // Within the largest board a frame is at most 5.9 MB, so 65535 of them stay far inside 64 bits.
  const qint64 needed = framesOffset + qint64(header.FrameTotal) * header.FrameSize();
  // Ten frames of 1000 bytes from offset 16 need 10016 bytes. A file of exactly that length
  // passes, and so does a longer one, since data may follow the frames.
  if (needed > fileLength)
    return fail(lang::TextInForce("RenderBoardFileCut")
                    .arg(header.FrameTotal)
                    .arg(header.FrameSize())
                    .arg(needed)
                    .arg(fileLength));
  return true;
}

bool CheckFramesFit(const TBoardFileHeader& header, qint64 framesOffset, qint64 fileLength, QString* error) {
  if (!header.HasMagic()) return Fail(error, lang::TextInForce("RenderBoardFileMark"));
  return CheckFrameSizes(header, framesOffset, fileLength, 1, error);
}

}  // namespace render
