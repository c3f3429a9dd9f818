// BMP pictures: the Windows and OS/2 headers, palettes of 1 to 8 bits, 16-, 24- and 32-bit
// pixels with or without bit masks, and 4- and 8-bit run-length coding. The picture is cleared
// to black first, so pixels a run-length file skips or leaves out are black; a file shorter than
// its headers say is refused.
#include <QtEndian>

#include <bit>
#include <vector>

#include "lang/ProgramTexts.h"
#include "render/PictureDecoding.h"
#include "render/PictureLoader.h"

namespace render {
namespace {

using picture::Refuse;

constexpr int FileHeaderSize = 14;
constexpr int CoreHeaderSize = 12;  // OS/2 1.x
constexpr quint32 RgbCoding = 0, Rle8Coding = 1, Rle4Coding = 2, BitFieldsCoding = 3, AlphaBitFieldsCoding = 6;

// Little-endian access to the file's bytes by offset. U16, U32 and S32 do not check their offset,
// so a caller has to have covered it with Has first.
struct TBmpReader {
  const uchar* data;
  qint64 size;
  // Compares count with the bytes left instead of adding it to at, so a huge count cannot overflow
  // the sum.
  bool Has(qint64 at, qint64 count) const { return at >= 0 && count >= 0 && at <= size && count <= size - at; }
  quint32 U16(qint64 at) const { return qFromLittleEndian<quint16>(data + at); }
  quint32 U32(qint64 at) const { return qFromLittleEndian<quint32>(data + at); }
  qint32 S32(qint64 at) const { return qFromLittleEndian<qint32>(data + at); }
};

// One colour of a bit-masked pixel: where its bits are and how many.
struct TChannel {
  quint32 mask = 0;
  int shift = 0;
  quint64 max = 0;

  // Mask 0x07E0 gives shift 5 and max 63. A zero mask leaves max at 0, which Value takes as a
  // channel the file does not have.
  static TChannel Of(quint32 mask) {
    TChannel c;
    c.mask = mask;
    if (mask == 0) return c;
    c.shift = std::countr_zero(mask);
    c.max = (quint64(mask) >> c.shift);
    return c;
  }
  int Value(quint32 pixel, int absent) const {
    if (max == 0) return absent;
    const quint64 v = (quint64(pixel & mask) >> shift);
    // Scales to 0..255 and rounds to the nearest: 16 of 31 gives (4080 + 15) / 31 = 132. The
    // 64-bit product leaves room for a mask of all 32 bits.
    return int((v * 255 + max / 2) / max);
  }
};

struct TBmpHeader {
  qint64 dataOffset = 0;
  int width = 0, height = 0;
  bool topDown = false;
  int bits = 0;
  quint32 coding = RgbCoding;
  qint64 codedSize = 0;  // biSizeImage
  std::vector<QRgb> palette;
  TChannel red, green, blue, alpha;
  bool hasAlpha = false;
};

bool Short(QString* error) { return Refuse(error, lang::TextInForce("RenderBmpShort")); }

// Without masks 16-bit pixels are 5-5-5 and 32-bit ones 8-8-8 (their top byte is not alpha).
void DefaultMasks(TBmpHeader& h) {
  if (h.bits == 16) {
    h.red = TChannel::Of(0x7C00), h.green = TChannel::Of(0x03E0), h.blue = TChannel::Of(0x001F);
  } else {
    h.red = TChannel::Of(0xFF0000), h.green = TChannel::Of(0x00FF00), h.blue = TChannel::Of(0x0000FF);
  }
}

bool ReadHeader(const TBmpReader& in, TBmpHeader& h, QString* error) {
  // The four bytes behind the file header hold the info header's size, which must be readable
  // before the rest can be judged.
  if (!in.Has(0, FileHeaderSize + 4)) return Refuse(error, lang::TextInForce("RenderBmpTooShort"));
  if (in.data[0] != 'B' || in.data[1] != 'M') return Refuse(error, lang::TextInForce("RenderBmpNotBmp"));
  const qint64 fileSize = in.U32(2);
  h.dataOffset = in.U32(10);
  const qint64 infoSize = in.U32(14);
  if (infoSize != CoreHeaderSize && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
    return Refuse(error, lang::TextInForce("RenderBmpHeader").arg(infoSize));
  // From here on the whole info header lies within the data, so its fixed fields are read without
  // further checks. A file size smaller than the real one is accepted.
  if (!in.Has(FileHeaderSize, infoSize) || fileSize > in.size) return Short(error);

  const bool core = infoSize == CoreHeaderSize;
  qint64 width = 0, height = 0, colours = 0;
  // The OS/2 header has 16-bit unsigned sizes and no fields for coding or colour count, so those
  // keep their defaults: plain pixels, a full palette, rows from the bottom up.
  if (core) {
    width = in.U16(18), height = in.U16(20), h.bits = int(in.U16(24));
  } else {
    width = in.S32(18), height = in.S32(22), h.bits = int(in.U16(28));
    h.coding = in.U32(30), h.codedSize = in.U32(34), colours = in.U32(46);
  }
  h.topDown = height < 0;
  // A negative height marks rows stored from the top down. The 64-bit value lets even the lowest
  // 32-bit number be negated, and the size is judged before it is narrowed to int.
  height = height < 0 ? -height : height;
  QString why;
  if (!picture::SizeAllowed(width, height, &why)) return Refuse(error, why);
  h.width = int(width), h.height = int(height);

  const bool rle = h.coding == Rle8Coding || h.coding == Rle4Coding;
  const bool masked = h.coding == BitFieldsCoding || h.coding == AlphaBitFieldsCoding;
  // Each coding goes with certain depths only; DecodeRows and DecodeRunLength rely on this and do
  // not check the pair again.
  const bool bitsFit = (h.coding == RgbCoding && (h.bits == 1 || h.bits == 2 || h.bits == 4 || h.bits == 8 ||
                                                  h.bits == 16 || h.bits == 24 || h.bits == 32)) ||
                       (h.coding == Rle8Coding && h.bits == 8) || (h.coding == Rle4Coding && h.bits == 4) ||
                       (masked && (h.bits == 16 || h.bits == 32));
  if (!bitsFit) return Refuse(error, lang::TextInForce("RenderBmpBits").arg(h.bits).arg(h.coding));
  if (rle && h.topDown) return Refuse(error, lang::TextInForce("RenderBmpRleTopDown"));

  qint64 tableAt = FileHeaderSize + infoSize;
  if (masked) {
    // Masks follow a 40-byte header; longer headers hold them.
    qint64 masksAt = FileHeaderSize + 40;
    const int count = h.coding == AlphaBitFieldsCoding ? 4 : 3;
    if (infoSize == 40) tableAt += 4 * count;
    if (!in.Has(masksAt, 4 * count)) return Short(error);
    h.red = TChannel::Of(in.U32(masksAt)), h.green = TChannel::Of(in.U32(masksAt + 4)), h.blue = TChannel::Of(in.U32(masksAt + 8));
    // With three masks Has covered only 12 bytes, but a header of 56 bytes or more reaches to
    // offset 70, just where this fourth mask ends.
    if (h.coding == AlphaBitFieldsCoding || infoSize >= 56) h.alpha = TChannel::Of(in.U32(masksAt + 12));
    h.hasAlpha = h.alpha.mask != 0;
  } else if (h.bits >= 16) {
    DefaultMasks(h);
  }

  if (h.bits <= 8) {
    // Entries are blue, green, red, with a fourth unused byte except after the OS/2 header.
    const int entry = core ? 3 : 4;
    // A colour count of zero, or one above what the depth can address, means the full table. For 8
    // bits with the OS/2 header the table starts at 26; pixels at 74 leave (74 - 26) / 3 = 16
    // entries.
    qint64 count = qint64(1) << h.bits;
    if (colours > 0 && colours < count) count = colours;
    // Some files hold fewer entries than their depth allows; the pixels start behind them.
    if (h.dataOffset > tableAt) count = std::min(count, (h.dataOffset - tableAt) / entry);
    if (!in.Has(tableAt, count * entry)) return Short(error);
    for (qint64 i = 0; i < count; ++i) {
      const uchar* p = in.data + tableAt + i * entry;
      h.palette.push_back(qRgb(p[2], p[1], p[0]));
    }
  }
  if (h.dataOffset < FileHeaderSize + infoSize)
    return Refuse(error, lang::TextInForce("RenderBmpPixelsInHeader"));
  return true;
}

// A pixel may name an entry that a shortened palette does not hold; it becomes black.
QRgb PaletteColour(const TBmpHeader& h, quint32 index) {
  return index < h.palette.size() ? h.palette[index] : qRgb(0, 0, 0);
}

QRgb* RowOf(QImage& image, const TBmpHeader& h, int rowInFile) {
  const int y = h.topDown ? rowInFile : h.height - 1 - rowInFile;
  return reinterpret_cast<QRgb*>(image.scanLine(y));
}

bool DecodeRows(const TBmpReader& in, const TBmpHeader& h, QImage& image, QString* error) {
  // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes and a stride of
  // 16. The check below covers all rows at once, so the loops need none.
  const qint64 stride = (qint64(h.width) * h.bits + 31) / 32 * 4;
  if (!in.Has(h.dataOffset, stride * h.height)) return Short(error);
  for (int r = 0; r < h.height; ++r) {
    const uchar* p = in.data + h.dataOffset + qint64(r) * stride;
    QRgb* out = RowOf(image, h, r);
    for (int x = 0; x < h.width; ++x) {
      switch (h.bits) {
        case 1: case 2: case 4: case 8: {
          const qint64 bit = qint64(x) * h.bits;
          // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
          // 0.
          const int shift = 8 - h.bits - int(bit % 8);
          out[x] = PaletteColour(h, (p[bit / 8] >> shift) & ((1u << h.bits) - 1));
          break;
        }
        case 24:
          out[x] = qRgb(p[x * 3 + 2], p[x * 3 + 1], p[x * 3]);
          break;
        default: {
          const quint32 v = h.bits == 16 ? qFromLittleEndian<quint16>(p + x * 2) : qFromLittleEndian<quint32>(p + qint64(x) * 4);
          out[x] = qRgba(h.red.Value(v, 0), h.green.Value(v, 0), h.blue.Value(v, 0), h.hasAlpha ? h.alpha.Value(v, 255) : 255);
          break;
        }
      }
    }
  }
  return true;
}

// Run-length data: pairs of count and colour, or a zero and an escape (end of line, end of the
// picture, a move, or a stretch of literal pixels padded to a whole word).
bool DecodeRunLength(const TBmpReader& in, const TBmpHeader& h, QImage& image, QString* error) {
  qint64 end = in.size;
  // Without a stated size the coded data may run to the end of the file.
  if (h.codedSize > 0) {
    if (!in.Has(h.dataOffset, h.codedSize)) return Short(error);
    end = h.dataOffset + h.codedSize;
  }
  if (h.dataOffset > end) return Short(error);
  const bool four = h.coding == Rle4Coding;
  qint64 at = h.dataOffset;
  qint64 x = 0, row = 0;
  // Drops pixels outside the picture but still advances x, so an overlong line stays clipped until
  // an end of line resets it.
  auto put = [&](quint32 index) {
    if (x < h.width && row < h.height) RowOf(image, h, int(row))[x] = PaletteColour(h, index);
    ++x;
  };
  while (row < h.height) {
    if (at == end) return true;  // the data ends without its end mark: the rest stays black
    if (end - at < 2) return Short(error);
    const int count = in.data[at], value = in.data[at + 1];
    at += 2;
    if (count > 0) {
      // A run of 4-bit pixels alternates the two halves of its byte: count 5 with 0x12 gives 1, 2,
      // 1, 2, 1.
      for (int i = 0; i < count && x < h.width; ++i) put(four ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0, ++row;
    } else if (value == 1) {  // end of the picture
      return true;
    } else if (value == 2) {  // move right and up
      if (end - at < 2) return Short(error);
      // Both steps are unsigned, so a move never goes back. One that passes the last row ends the
      // loop, and the pixels passed over stay black.
      x += in.data[at], row += in.data[at + 1];
      at += 2;
    } else {  // literal pixels
      // Five 4-bit pixels take 3 bytes and are padded to 4. The padding must be present too, and
      // it is skipped below so that the next pair starts at the right byte.
      const qint64 bytes = four ? (value + 1) / 2 : value;
      const qint64 padded = (bytes + 1) / 2 * 2;
      if (end - at < padded) return Short(error);
      for (int i = 0; i < value; ++i) {
        const int b = in.data[at + (four ? i / 2 : i)];
        put(four ? (i % 2 == 0 ? b >> 4 : b & 0x0F) : b);
      }
      at += padded;
    }
  }
  return true;
}

}  // namespace

// The caller's picture is assigned only after the whole decode succeeded; on failure it keeps what
// it held.
bool DecodeBmp(const QByteArray& bytes, QImage& picture, QString* error) {
  const TBmpReader in{reinterpret_cast<const uchar*>(bytes.constData()), bytes.size()};
  TBmpHeader h;
  if (!ReadHeader(in, h, error)) return false;
  QImage image = picture::FilledImage(h.width, h.height, h.hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32,
                                      qRgb(0, 0, 0), error);
  if (image.isNull()) return false;
  const bool rle = h.coding == Rle8Coding || h.coding == Rle4Coding;
  if (!(rle ? DecodeRunLength(in, h, image, error) : DecodeRows(in, h, image, error))) return false;
  picture = picture::OntoBlack(image);
  return true;
}

}  // namespace render
