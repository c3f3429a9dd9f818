// The start of a picture file, looked at before the rest is read: a file at the size bound is a
// gigabyte, and its header alone can say that the picture is one the pixel bound refuses. Each
// format's header is read as its decoder reads it; where the header does not tell (a damaged or
// unusual file), the whole file goes to the decoder, which judges it again.
#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <cstring>

#include "lang/ProgramTexts.h"
#include "render/PictureDecoding.h"
#include "render/PictureLoader.h"

namespace render::picture {

namespace {

// False with the decoders' own reason when width x height passes the bound; sizes that are not
// positive are the decoders' to judge.
bool NotTooLarge(qint64 width, qint64 height, QString* error) {
  if (width <= 0 || height <= 0) return true;
  if (width <= MaxPicturePixels && height <= MaxPicturePixels && width * height <= MaxPicturePixels) return true;
  return Refuse(error, lang::TextInForce("RenderPictureTooBig").arg(width).arg(height).arg(MaxPicturePixels));
}

// Bytes of the file at an offset: from the start already read, or from the file.
class THeadBytes {
 public:
  THeadBytes(const QByteArray& head, qint64 fileSize, const TReadAt& readAt) : head_(head), fileSize_(fileSize), readAt_(readAt) {}

  bool Get(qint64 at, int count, uchar* out) const {
    if (at < 0 || count > fileSize_ - at) return false;
    if (count <= head_.size() - at) {
      std::memcpy(out, head_.constData() + at, size_t(count));
      return true;
    }
    return readAt_ && readAt_(at, reinterpret_cast<char*>(out), count) == count;
  }

 private:
  const QByteArray& head_;
  qint64 fileSize_;
  const TReadAt& readAt_;
};

bool PngHeadAllowed(const QByteArray& head, qint64 fileSize, QString* error) {
  const qsizetype signature = 8;
  if (!StartsAsPng(head) || head.size() < signature + 8) return true;
  const auto* data = reinterpret_cast<const uchar*>(head.constData());
  // The first chunk as the chunk walk takes it, against the whole file's length.
  if (!PngChunkFits(data, signature, fileSize - signature, error)) return false;
  if (std::memcmp(data + 12, "IHDR", 4) != 0 || head.size() < 24) return true;
  return NotTooLarge(qFromBigEndian<quint32>(data + 16), qFromBigEndian<quint32>(data + 20), error);
}

// JPEG segments up to the frame header; those past the start already read are skipped by their
// lengths, so a frame header behind a megabyte of metadata costs a few reads of a few bytes.
bool JpegHeadAllowed(const THeadBytes& in, QString* error) {
  constexpr int kMostSegments = 65536;  // far more than any file's metadata; past it the decoder judges
  uchar b[9];
  if (!in.Get(0, 2, b) || b[0] != 0xFF || b[1] != 0xD8) return true;
  qint64 at = 2;
  for (int segment = 0; segment < kMostSegments; ++segment) {
    if (!in.Get(at, 2, b) || b[0] != 0xFF) return true;
    const int marker = b[1];
    if (marker == 0xFF) {  // fill before a marker
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
      at += 2;
      continue;
    }
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return true;  // no frame before the scan
    if (!in.Get(at + 2, 2, b)) return true;
    const int length = (b[0] << 8) | b[1];
    if (length < 2) return true;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (!in.Get(at + 4, 5, b)) return true;
      return NotTooLarge((b[3] << 8) | b[4], (b[1] << 8) | b[2], error);
    }
    at += 2 + length;
  }
  return true;
}

bool BmpHeadAllowed(const QByteArray& head, QString* error) {
  if (head.size() < 26 || !head.startsWith("BM")) return true;
  const auto* data = reinterpret_cast<const uchar*>(head.constData());
  const quint32 infoSize = qFromLittleEndian<quint32>(data + 14);
  if (infoSize != 12 && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124) return true;
  if (infoSize == 12)  // OS/2 1.x
    return NotTooLarge(qFromLittleEndian<quint16>(data + 18), qFromLittleEndian<quint16>(data + 20), error);
  const qint64 height = qFromLittleEndian<qint32>(data + 22);
  return NotTooLarge(qFromLittleEndian<qint32>(data + 18), height < 0 ? -height : height, error);
}

// The screen's size; a screen of no size takes the size the first image reaches, as the decoder
// does, when that image lies within the start already read.
bool GifHeadAllowed(const QByteArray& head, QString* error) {
  if (head.size() < 13 || !head.startsWith("GIF8")) return true;
  const auto* data = reinterpret_cast<const uchar*>(head.constData());
  const int width = qFromLittleEndian<quint16>(data + 6), height = qFromLittleEndian<quint16>(data + 8);
  if (width > 0 && height > 0) return NotTooLarge(width, height, error);
  qsizetype at = 13;
  if (data[10] & 0x80) at += 3 * (2 << (data[10] & 7));
  while (at < head.size()) {
    const int block = data[at++];
    if (block == 0x2C) {
      if (head.size() - at < 8) return true;
      const int left = qFromLittleEndian<quint16>(data + at), top = qFromLittleEndian<quint16>(data + at + 2);
      return NotTooLarge(left + qFromLittleEndian<quint16>(data + at + 4), top + qFromLittleEndian<quint16>(data + at + 6), error);
    }
    if (block != 0x21 || at >= head.size()) return true;
    ++at;  // the extension's label, then its sub-blocks
    while (at < head.size() && data[at] != 0) at += 1 + data[at];
    ++at;
  }
  return true;
}

// Formats Qt's readers decode: their readers tell the size from the start when the format can.
bool OtherHeadAllowed(const QByteArray& head, qint64 fileSize, QString* error) {
  if (StartsAsPng(head)) return PngHeadAllowed(head, fileSize, error);  // decoded as a PNG is
  QBuffer buffer;
  buffer.setData(head);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  return !size.isValid() || NotTooLarge(size.width(), size.height(), error);
}

}  // namespace

TPictureKind KindOfPath(const QString& path) {
  const QString ext = QFileInfo(path).suffix().toLower();
  if (ext == "jpg" || ext == "jpeg") return TPictureKind::Jpeg;
  if (ext == "png") return TPictureKind::Png;
  if (ext == "bmp") return TPictureKind::Bmp;
  if (ext == "gif") return TPictureKind::Gif;
  return TPictureKind::Other;
}

bool PictureHeadAllowed(TPictureKind kind, const QByteArray& head, qint64 fileSize, const TReadAt& readAt, QString* error) {
  switch (kind) {
    case TPictureKind::Jpeg:
      return JpegHeadAllowed(THeadBytes(head, fileSize, readAt), error);
    case TPictureKind::Png:
      return PngHeadAllowed(head, fileSize, error);
    case TPictureKind::Bmp:
      return BmpHeadAllowed(head, error);
    case TPictureKind::Gif:
      return GifHeadAllowed(head, error);
    case TPictureKind::Other:
      return OtherHeadAllowed(head, fileSize, error);
  }
  return true;
}

}  // namespace render::picture
