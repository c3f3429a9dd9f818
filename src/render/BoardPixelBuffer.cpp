#include "render/BoardPixelBuffer.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace render {
namespace {

// A two-colour LED is on from this channel value up.
constexpr int LedOnThreshold = 120;

constexpr QRgb kBlackPixel = 0xFF000000u;

// A text page may be a few boards wide, so allow some room beyond the largest board.
constexpr int MaxFramePixelsSide = MaxBoardModulesWide * ModulePixels * 16;

bool SizeFits(int width, int height) {
  return width > 0 && height > 0 && width <= MaxFramePixelsSide && height <= MaxFramePixelsSide;
}

// 24-bit pixels (bytes R, G, B) to 0x00RRGGBB words. Uses SSSE3 byte shuffles where the
// processor has them: decoded pictures and movie frames arrive as 24-bit pictures, and this is
// the step that decides how fast a large board's picture converts.
void Rgb888ToRgb32Scalar(const uchar* src, quint32* dst, int n, quint32 alpha) {
  for (int i = 0; i < n; ++i, src += 3) dst[i] = alpha | (quint32(src[0]) << 16) | (quint32(src[1]) << 8) | src[2];
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("ssse3"))) void Rgb888ToRgb32Ssse3(const uchar* src, quint32* dst, int n, quint32 alpha) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
  const __m128i top = _mm_set1_epi32(static_cast<int>(alpha));
  int i = 0;
  // Each step reads 16 bytes for 4 pixels (12 bytes): stop while 16 bytes remain readable.
  for (; i + 6 <= n; i += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                     _mm_or_si128(_mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * i)), order), top));
  Rgb888ToRgb32Scalar(src + 3 * i, dst + i, n - i, alpha);
}

bool HasSsse3() {
  static const bool ssse3 = __builtin_cpu_supports("ssse3");
  return ssse3;
}

// alpha is OR-ed into every word (0xFF000000 gives opaque QRgb values).
void Rgb888ToRgb32(const uchar* src, quint32* dst, int n, quint32 alpha = 0) {
  HasSsse3() ? Rgb888ToRgb32Ssse3(src, dst, n, alpha) : Rgb888ToRgb32Scalar(src, dst, n, alpha);
}
#else
void Rgb888ToRgb32(const uchar* src, quint32* dst, int n, quint32 alpha = 0) { Rgb888ToRgb32Scalar(src, dst, n, alpha); }
#endif

// One row of the region as 0xRRGGBB values, black where the region leaves the picture.
// Reads RGB32/ARGB32 and RGB888 lines directly; other formats are converted once up front.
class TRowReader {
 public:
  TRowReader(const QImage& picture, int x, int y, int width) : x_(x), y_(y), width_(width), row_(width) {
    if (picture.isNull()) return;
    const QImage::Format f = picture.format();
    if (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_RGB888) {
      image_ = picture;
    } else {
      image_ = picture.convertToFormat(QImage::Format_RGB32);
    }
    rgb888_ = image_.format() == QImage::Format_RGB888;
  }

  const quint32* Row(int row) {
    const int sy = y_ + row;
    // A row that lies wholly inside an RGB32 picture is read in place.
    if (!image_.isNull() && !rgb888_ && sy >= 0 && sy < image_.height() && x_ >= 0 && x_ + width_ <= image_.width())
      return reinterpret_cast<const quint32*>(image_.constScanLine(sy)) + x_;
    const int first = std::max(0, -x_);
    const int last = std::min(width_, image_.width() - x_);  // exclusive
    if (image_.isNull() || sy < 0 || sy >= image_.height() || last <= first) {
      std::fill(row_.begin(), row_.end(), 0u);
      return row_.data();
    }
    // Only the parts of the row outside the picture need clearing.
    std::fill(row_.begin(), row_.begin() + first, 0u);
    std::fill(row_.begin() + last, row_.end(), 0u);
    const uchar* line = image_.constScanLine(sy);
    if (rgb888_) {
      Rgb888ToRgb32(line + 3 * qsizetype(x_ + first), row_.data() + first, last - first);
    } else {
      const quint32* p = reinterpret_cast<const quint32*>(line) + (x_ + first);
      for (int c = first; c < last; ++c) row_[c] = p[c - first];
    }
    return row_.data();
  }

 private:
  QImage image_;
  bool rgb888_ = false;
  int x_, y_, width_;
  std::vector<quint32> row_;
};

// 1 when a channel value counts as a lit LED (120 and up), else 0, without a branch.
inline quint32 On(quint32 channel) { return (channel + (256 - LedOnThreshold)) >> 8; }

// The two LED bits of one pixel, red in the low bit (green there on swapped boards).
template <bool Swap>
inline quint32 LedBits(quint32 p) {
  const quint32 r = On((p >> 16) & 0xFF);
  const quint32 g = On((p >> 8) & 0xFF);
  return Swap ? (g | (r << 1)) : (r | (g << 1));
}

#if defined(__SSE2__)
// Four bits (pixels 0 to 3) spread to the even bit positions of a byte.
constexpr std::array<uchar, 16> SpreadBits = {0x00, 0x01, 0x04, 0x05, 0x10, 0x11, 0x14, 0x15,
                                              0x40, 0x41, 0x44, 0x45, 0x50, 0x51, 0x54, 0x55};

// Four pixels a step: compare red and green of all four at once and spread the results.
template <bool Swap>
void EncodeDepth2Row(const quint32* px, int width, uchar* out) {
  const __m128i mask = _mm_set1_epi32(0xFF);
  const __m128i below = _mm_set1_epi32(LedOnThreshold - 1);
  for (int col = 0; col < width; col += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + col));
    const __m128i r = _mm_cmpgt_epi32(_mm_and_si128(_mm_srli_epi32(v, 16), mask), below);
    const __m128i g = _mm_cmpgt_epi32(_mm_and_si128(_mm_srli_epi32(v, 8), mask), below);
    const int red = _mm_movemask_ps(_mm_castsi128_ps(Swap ? g : r));
    const int green = _mm_movemask_ps(_mm_castsi128_ps(Swap ? r : g));
    *out++ = static_cast<uchar>(SpreadBits[red] | (SpreadBits[green] << 1));
  }
}
#else
template <bool Swap>
void EncodeDepth2Row(const quint32* px, int width, uchar* out) {
  for (int col = 0; col < width; col += 4, px += 4)
    *out++ = static_cast<uchar>(LedBits<Swap>(px[0]) | (LedBits<Swap>(px[1]) << 2) | (LedBits<Swap>(px[2]) << 4) |
                                (LedBits<Swap>(px[3]) << 6));
}
#endif

template <bool Swap>
void EncodeDepth2Rows(TRowReader& reader, int width, int height, uchar* out) {
  if (width % 4 == 0) {  // rows start on a byte
    for (int row = 0; row < height; ++row, out += width / 4) EncodeDepth2Row<Swap>(reader.Row(row), width, out);
    return;
  }
  qsizetype index = 0;  // pixel index in the frame; rows follow each other directly
  for (int row = 0; row < height; ++row) {
    const quint32* px = reader.Row(row);
    for (int col = 0; col < width; ++col, ++index)
      out[index >> 2] |= static_cast<uchar>(LedBits<Swap>(px[col]) << (2 * (index & 3)));
  }
}

void EncodeDepth2(TRowReader& reader, int width, int height, bool swap, uchar* out) {
  if (swap) {
    EncodeDepth2Rows<true>(reader, width, height, out);
  } else {
    EncodeDepth2Rows<false>(reader, width, height, out);
  }
}

void EncodeDepth8(TRowReader& reader, int width, int height, uchar* out) {
  for (int row = 0; row < height; ++row) {
    const quint32* px = reader.Row(row);
    for (int col = 0; col < width; ++col) {
      const quint32 p = px[col];
      *out++ = static_cast<uchar>(((p >> 21) & 0x07) | (((p >> 13) & 0x07) << 3) | ((p >> 6) & 0x03) << 6);
    }
  }
}

// 0xAARRGGBB to the bytes R, G, B as a little-endian word.
inline quint32 Rgb24(quint32 p) { return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16); }

void EncodeDepth24(TRowReader& reader, int width, int height, quint8 changeColor, uchar* out) {
  if (changeColor == 0) {  // nothing to drop: a plain reordering into R, G, B
    for (int row = 0; row < height; ++row) {
      const quint32* px = reader.Row(row);
      int col = 0;
      // Four pixels make three 32-bit words of R, G, B bytes (in memory order).
      for (; col + 4 <= width; col += 4, px += 4, out += 12) {
        const quint32 a = Rgb24(px[0]), b = Rgb24(px[1]), c = Rgb24(px[2]), d = Rgb24(px[3]);
        const quint32 w0 = a | (b << 24), w1 = (b >> 8) | (c << 16), w2 = (c >> 16) | (d << 8);
        std::memcpy(out, &w0, 4);
        std::memcpy(out + 4, &w1, 4);
        std::memcpy(out + 8, &w2, 4);
      }
      for (; col < width; ++col, ++px, out += 3) {
        out[0] = static_cast<uchar>(*px >> 16);
        out[1] = static_cast<uchar>(*px >> 8);
        out[2] = static_cast<uchar>(*px);
      }
    }
    return;
  }
  std::array<uchar, 256> level{};
  for (int v = 0; v < 256; ++v) level[v] = v <= changeColor ? 0 : static_cast<uchar>(v);
  for (int row = 0; row < height; ++row) {
    const quint32* px = reader.Row(row);
    for (int col = 0; col < width; ++col) {
      const quint32 p = px[col];
      *out++ = level[(p >> 16) & 0xFF];
      *out++ = level[(p >> 8) & 0xFF];
      *out++ = level[p & 0xFF];
    }
  }
}

// Rows of a 24-bit picture packed straight into depths 2 and 8, with no 32-bit row between:
// decoded pictures and movie frames arrive as 24-bit pictures, and widening each row first took
// as long as the packing itself.
inline uchar Depth8Byte(const uchar* p) {
  return static_cast<uchar>((p[0] >> 5) | ((p[1] >> 5) << 3) | ((p[2] >> 6) << 6));
}

void PackRgb888Depth8RowScalar(const uchar* src, int n, uchar* out) {
  for (int i = 0; i < n; ++i, src += 3) out[i] = Depth8Byte(src);
}

// The two LED bits of a 24-bit pixel, red in the low bit (green there on swapped boards).
inline quint32 LedBits888(const uchar* p, bool swap) {
  const quint32 r = p[0] >= LedOnThreshold, g = p[1] >= LedOnThreshold;
  return swap ? (g | (r << 1)) : (r | (g << 1));
}

// n a multiple of 4: four pixels a byte.
void PackRgb888Depth2RowScalar(const uchar* src, int n, bool swap, uchar* out) {
  for (int i = 0; i < n; i += 4, src += 12)
    *out++ = static_cast<uchar>(LedBits888(src, swap) | (LedBits888(src + 3, swap) << 2) |
                                (LedBits888(src + 6, swap) << 4) | (LedBits888(src + 9, swap) << 6));
}

#if defined(__x86_64__) || defined(__i386__)
// Shuffle masks that gather channel c of 16 pixels (48 bytes) from their register k of three:
// channel c of pixel i sits at byte 3i + c, -1 leaves a lane zero for the others to fill.
struct TSplitMasks {
  alignas(16) signed char lane[3][3][16];
};
constexpr TSplitMasks SplitMasks = [] {
  TSplitMasks m{};
  for (int c = 0; c < 3; ++c)
    for (int k = 0; k < 3; ++k)
      for (int i = 0; i < 16; ++i) {
        const int at = 3 * i + c - 16 * k;
        m.lane[c][k][i] = at >= 0 && at < 16 ? static_cast<signed char>(at) : -1;
      }
  return m;
}();

// Channel c of the 16 pixels held in a0, a1, a2.
__attribute__((target("ssse3"))) inline __m128i Channel16(__m128i a0, __m128i a1, __m128i a2, int c) {
  const auto* m = SplitMasks.lane[c];
  return _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a0, _mm_load_si128(reinterpret_cast<const __m128i*>(m[0]))),
                                   _mm_shuffle_epi8(a1, _mm_load_si128(reinterpret_cast<const __m128i*>(m[1])))),
                      _mm_shuffle_epi8(a2, _mm_load_si128(reinterpret_cast<const __m128i*>(m[2]))));
}

// The red, green and blue bytes of 16 pixels in three registers.
__attribute__((target("ssse3"))) inline void Split16Rgb888(const uchar* src, __m128i& r, __m128i& g, __m128i& b) {
  const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16));
  const __m128i a2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 32));
  r = Channel16(a0, a1, a2, 0);
  g = Channel16(a0, a1, a2, 1);
  b = Channel16(a0, a1, a2, 2);
}

__attribute__((target("ssse3"))) void PackRgb888Depth8RowSsse3(const uchar* src, int n, uchar* out) {
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    __m128i r, g, b;
    Split16Rgb888(src + 3 * i, r, g, b);
    // Byte-wise: r >> 5, (g >> 5) << 3 = (g >> 2) & 0x38, (b >> 6) << 6 = b & 0xC0.
    const __m128i red = _mm_and_si128(_mm_srli_epi16(r, 5), _mm_set1_epi8(0x07));
    const __m128i green = _mm_and_si128(_mm_srli_epi16(g, 2), _mm_set1_epi8(0x38));
    const __m128i blue = _mm_and_si128(b, _mm_set1_epi8(static_cast<char>(0xC0)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_or_si128(red, green), blue));
  }
  PackRgb888Depth8RowScalar(src + 3 * i, n - i, out + i);
}

// Eight bits spread to the even bit positions of 16.
constexpr std::array<quint16, 256> SpreadByte = [] {
  std::array<quint16, 256> t{};
  for (int v = 0; v < 256; ++v)
    for (int bit = 0; bit < 8; ++bit)
      if (v & (1 << bit)) t[v] = static_cast<quint16>(t[v] | (1 << (2 * bit)));
  return t;
}();

__attribute__((target("ssse3"))) void PackRgb888Depth2RowSsse3(const uchar* src, int n, bool swap, uchar* out) {
  const __m128i threshold = _mm_set1_epi8(static_cast<char>(LedOnThreshold));
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    __m128i r, g, b;
    Split16Rgb888(src + 3 * i, r, g, b);
    // Unsigned r >= 120 where max(r, 120) == r.
    const int red = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(r, threshold), r));
    const int green = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(g, threshold), g));
    const int low = swap ? green : red, high = swap ? red : green;
    const quint32 bits = (quint32(SpreadByte[low & 0xFF]) | (quint32(SpreadByte[low >> 8]) << 16)) |
                         ((quint32(SpreadByte[high & 0xFF]) | (quint32(SpreadByte[high >> 8]) << 16)) << 1);
    std::memcpy(out + i / 4, &bits, 4);  // pixel k of a byte in bits 2k and 2k + 1, little-endian
  }
  PackRgb888Depth2RowScalar(src + 3 * i, n - i, swap, out + i / 4);
}

// Thirty-two pixels a step where the processor has 256-bit steps: each half of a register holds
// sixteen pixels (the first half pixels 0 to 15, the second 16 to 31), which the shuffles of the
// 16-pixel step split alike, so the bytes come out in the pixels' order.
__attribute__((target("avx2"), always_inline)) inline __m256i BothHalves(const signed char* mask) {
  return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(mask)));
}

__attribute__((target("avx2"), always_inline)) inline __m256i Channel32(__m256i a0, __m256i a1, __m256i a2, int c) {
  const auto* m = SplitMasks.lane[c];
  return _mm256_or_si256(
      _mm256_or_si256(_mm256_shuffle_epi8(a0, BothHalves(m[0])), _mm256_shuffle_epi8(a1, BothHalves(m[1]))),
      _mm256_shuffle_epi8(a2, BothHalves(m[2])));
}

// Bytes at..at + 15 of pixels 0 to 15 and of pixels 16 to 31.
__attribute__((target("avx2"), always_inline)) inline __m256i Halves(const uchar* src, int at) {
  const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at));
  const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 48 + at));
  return _mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1);
}

__attribute__((target("avx2"), always_inline)) inline void Split32Rgb888(const uchar* src, __m256i& r, __m256i& g,
                                                                         __m256i& b) {
  const __m256i a0 = Halves(src, 0), a1 = Halves(src, 16), a2 = Halves(src, 32);
  r = Channel32(a0, a1, a2, 0);
  g = Channel32(a0, a1, a2, 1);
  b = Channel32(a0, a1, a2, 2);
}

__attribute__((target("avx2"))) void PackRgb888Depth8RowAvx2(const uchar* src, int n, uchar* out) {
  int i = 0;
  for (; i + 32 <= n; i += 32) {
    __m256i r, g, b;
    Split32Rgb888(src + 3 * i, r, g, b);
    const __m256i red = _mm256_and_si256(_mm256_srli_epi16(r, 5), _mm256_set1_epi8(0x07));
    const __m256i green = _mm256_and_si256(_mm256_srli_epi16(g, 2), _mm256_set1_epi8(0x38));
    const __m256i blue = _mm256_and_si256(b, _mm256_set1_epi8(static_cast<char>(0xC0)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_or_si256(_mm256_or_si256(red, green), blue));
  }
  PackRgb888Depth8RowSsse3(src + 3 * i, n - i, out + i);
}

// The LED bits of a pixel as a byte (low bit 1, high bit 2), four such bytes summed as
// b0 + 4 b1 + 16 b2 + 64 b3 into one: the multiplies put pixel k's bits at 2k and 2k + 1.
template <bool Swap>
__attribute__((target("avx2"))) void PackRgb888Depth2RowAvx2(const uchar* src, int n, uchar* out) {
  const __m256i threshold = _mm256_set1_epi8(static_cast<char>(LedOnThreshold));
  const __m256i lowBit = _mm256_set1_epi8(1), highBit = _mm256_set1_epi8(2);
  const __m256i byPairs = _mm256_set1_epi16(0x0401), byFours = _mm256_set1_epi32(0x00100001);
  // Byte 0 of each 32-bit sum to the start of its half, then the two halves' four bytes together.
  const __m256i sumBytes = _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  //
                                            0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  const __m256i halvesTogether = _mm256_setr_epi32(0, 4, 1, 1, 1, 1, 1, 1);
  int i = 0;
  for (; i + 32 <= n; i += 32) {
    __m256i r, g, b;
    Split32Rgb888(src + 3 * i, r, g, b);
    // Unsigned r >= 120 where max(r, 120) == r.
    const __m256i red = _mm256_cmpeq_epi8(_mm256_max_epu8(r, threshold), r);
    const __m256i green = _mm256_cmpeq_epi8(_mm256_max_epu8(g, threshold), g);
    const __m256i bits = _mm256_or_si256(_mm256_and_si256(Swap ? green : red, lowBit),
                                         _mm256_and_si256(Swap ? red : green, highBit));
    const __m256i sums = _mm256_madd_epi16(_mm256_maddubs_epi16(bits, byPairs), byFours);
    const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(sums, sumBytes), halvesTogether);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i / 4), _mm256_castsi256_si128(packed));
  }
  PackRgb888Depth2RowSsse3(src + 3 * i, n - i, Swap, out + i / 4);
}

bool HasAvx2() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}

void PackRgb888Depth8Row(const uchar* src, int n, bool wide, uchar* out) {
  if (wide && HasAvx2()) return PackRgb888Depth8RowAvx2(src, n, out);
  HasSsse3() ? PackRgb888Depth8RowSsse3(src, n, out) : PackRgb888Depth8RowScalar(src, n, out);
}

void PackRgb888Depth2Row(const uchar* src, int n, bool swap, bool wide, uchar* out) {
  if (wide && HasAvx2())
    return swap ? PackRgb888Depth2RowAvx2<true>(src, n, out) : PackRgb888Depth2RowAvx2<false>(src, n, out);
  HasSsse3() ? PackRgb888Depth2RowSsse3(src, n, swap, out) : PackRgb888Depth2RowScalar(src, n, swap, out);
}
#else
void PackRgb888Depth8Row(const uchar* src, int n, bool, uchar* out) { PackRgb888Depth8RowScalar(src, n, out); }
void PackRgb888Depth2Row(const uchar* src, int n, bool swap, bool, uchar* out) {
  PackRgb888Depth2RowScalar(src, n, swap, out);
}
#endif

// The region lies inside a 24-bit picture: every row packs from the picture's own bytes. Depth 2
// takes rows that start on a byte (a width of a multiple of 4); false for anything else.
bool PackRgb888Rows(const QImage& picture, int x, int y, int width, int height, int depth, const TPixelOptions& options,
                    uchar* out) {
  const bool packed = depth == 2, byteEach = depth == 3 || depth == 8;
  if (!byteEach && !(packed && width % 4 == 0)) return false;
  for (int row = 0; row < height; ++row) {
    const uchar* line = picture.constScanLine(y + row) + 3 * qsizetype(x);
    if (packed) {
      PackRgb888Depth2Row(line, width, options.swapRedGreen, options.wideSteps, out + qsizetype(row) * (width / 4));
    } else {
      PackRgb888Depth8Row(line, width, options.wideSteps, out + qsizetype(row) * width);
    }
  }
  return true;
}

// The colour of LED `index` of the frame, or no colour for a dark two-colour LED.
struct TLed {
  bool painted;
  QRgb rgb;
};

TLed LedAt(const uchar* bytes, qsizetype available, qsizetype index, int depth, bool swap) {
  if (depth == 2) {
    const qsizetype at = index >> 2;
    if (at >= available) return {false, 0};
    const int k = static_cast<int>(index & 3);
    const bool bitLow = bytes[at] & (1 << (2 * k));
    const bool bitHigh = bytes[at] & (2 << (2 * k));
    const bool red = swap ? bitHigh : bitLow;
    const bool green = swap ? bitLow : bitHigh;
    if (!red && !green) return {false, 0};
    return {true, qRgb(red ? 255 : 0, green ? 255 : 0, 0)};
  }
  if (depth == 3 || depth == 8) {
    if (index >= available) return {false, 0};
    const uchar b = bytes[index];
    return {true, qRgb((b & 7) << 5, ((b >> 3) & 7) << 5, b & 0xC0)};
  }
  if (3 * index + 2 >= available) return {false, 0};
  const uchar* p = bytes + 3 * index;
  return {true, qRgb(p[0], p[1], p[2])};
}

}  // namespace

qint64 BoardFrameBytes(qint64 width, qint64 height, int depth) {
  if (width <= 0 || height <= 0) return 0;
  const qint64 pixels = width * height;
  if (depth == 2) return (pixels + 3) / 4;
  if (depth == 3 || depth == 8) return pixels;
  return pixels * 3;
}

int BoardFrameSize(int width, int height, int depth) {
  const qint64 bytes = BoardFrameBytes(width, height, depth);
  return bytes > std::numeric_limits<int>::max() ? 0 : static_cast<int>(bytes);
}

bool EncodeBoardFrameInto(QByteArray& frame, const QImage& picture, int x, int y, int width, int height, int depth,
                          const TPixelOptions& options) {
  if (!SizeFits(width, height)) {
    frame.clear();
    return false;
  }
  // The encoders write every byte: a new frame is not cleared first, and one of the size already
  // is written over.
  const int size = BoardFrameSize(width, height, depth);
  if (frame.size() != size) frame = QByteArray(size, Qt::Uninitialized);
  uchar* out = reinterpret_cast<uchar*>(frame.data());
  const bool inside = x >= 0 && y >= 0 && x + width <= picture.width() && y + height <= picture.height();
  if (inside && picture.format() == QImage::Format_RGB888 && depth != 2 && depth != 3 && depth != 8 &&
      options.changeColor == 0) {
    // A 24-bit picture is already in the board's order: rows are copied as they are.
    for (int row = 0; row < height; ++row)
      std::memcpy(out + qsizetype(row) * width * 3, picture.constScanLine(y + row) + 3 * qsizetype(x),
                  static_cast<size_t>(width) * 3);
    return true;
  }
  if (inside && picture.format() == QImage::Format_RGB888 &&
      PackRgb888Rows(picture, x, y, width, height, depth, options, out))
    return true;
  TRowReader reader(picture, x, y, width);
  if (depth == 2) {
    if (width % 4 != 0) std::memset(out, 0, static_cast<size_t>(size));  // packed across rows with OR
    EncodeDepth2(reader, width, height, options.swapRedGreen, out);
  } else if (depth == 3 || depth == 8) {
    EncodeDepth8(reader, width, height, out);
  } else {
    EncodeDepth24(reader, width, height, options.changeColor, out);
  }
  return true;
}

QByteArray EncodeBoardFrame(const QImage& picture, int x, int y, int width, int height, int depth,
                            const TPixelOptions& options) {
  QByteArray frame;
  EncodeBoardFrameInto(frame, picture, x, y, width, height, depth, options);
  return frame;
}

namespace {

// Bytes the LEDs first .. first + count - 1 of a frame take (to the end of the last one).
qsizetype BytesUpTo(qsizetype first, int count, int depth) {
  const qsizetype end = first + count;
  if (depth == 2) return (end + 3) / 4;
  if (depth == 3 || depth == 8) return end;
  return 3 * end;
}

// Bytes before LED first of a frame of depth 3, 8 or 24.
qsizetype BytesBefore(qsizetype first, int depth) { return depth == 3 || depth == 8 ? first : 3 * first; }

bool AllZero(const uchar* p, qsizetype n) {
  qsizetype i = 0;
  for (; i + 8 <= n; i += 8) {
    quint64 word;
    std::memcpy(&word, p + i, sizeof word);
    if (word != 0) return false;
  }
  for (; i < n; ++i)
    if (p[i] != 0) return false;
  return true;
}

// How many LEDs of a decoded row are painted.
enum class TRowPaint { None, Some, All };

TRowPaint PaintOf(int paintedCount, int count) {
  return paintedCount == 0 ? TRowPaint::None : paintedCount == count ? TRowPaint::All : TRowPaint::Some;
}

// Colours of `count` LEDs from LED `first`, and whether each is painted.
TRowPaint DecodeLedRow(const uchar* bytes, qsizetype available, qsizetype first, int count, int depth, bool swap,
                       bool keepUnderBlack, QRgb* colours, char* painted) {
  int paintedCount = 0;
  if (BytesUpTo(first, count, depth) > available) {  // the frame ends inside this row
    for (int i = 0; i < count; ++i) {
      const TLed led = LedAt(bytes, available, first + i, depth, swap);
      painted[i] = led.painted && !(keepUnderBlack && (led.rgb & 0xFFFFFFu) == 0);
      colours[i] = led.rgb | 0xFF000000u;
      paintedCount += painted[i];
    }
    return PaintOf(paintedCount, count);
  }
  // A dark LED is all zero bytes on these depths: a dark row over a picture is passed by whole.
  if (keepUnderBlack && depth != 2) {
    const qsizetype from = BytesBefore(first, depth);
    if (AllZero(bytes + from, BytesUpTo(first, count, depth) - from)) return TRowPaint::None;
  }
  if (depth == 3 || depth == 8) {
    const uchar* p = bytes + first;
    for (int i = 0; i < count; ++i) colours[i] = qRgb((p[i] & 7) << 5, ((p[i] >> 3) & 7) << 5, p[i] & 0xC0);
  } else if (depth != 2) {
    Rgb888ToRgb32(bytes + 3 * first, colours, count, 0xFF000000u);
  }
  if (depth != 2) {
    if (!keepUnderBlack) return count > 0 ? TRowPaint::All : TRowPaint::None;
    for (int i = 0; i < count; ++i) {
      painted[i] = (colours[i] & 0xFFFFFFu) != 0;
      paintedCount += painted[i];
    }
    return PaintOf(paintedCount, count);
  }
  // Two colours: only lit LEDs are painted.
  for (int i = 0; i < count; ++i) {
    const qsizetype index = first + i;
    const int k = static_cast<int>(index & 3);
    const uchar b = bytes[index >> 2];
    const bool low = b & (1 << (2 * k)), high = b & (2 << (2 * k));
    const bool red = swap ? high : low, green = swap ? low : high;
    painted[i] = red || green;
    colours[i] = qRgb(red ? 255 : 0, green ? 255 : 0, 0);
    paintedCount += painted[i];
  }
  return PaintOf(paintedCount, count);
}

// One target line of a decoded row whose blocks lie whole in the target: each LED z pixels.
void ExpandRow(QRgb* out, const QRgb* colours, int count, int z) {
  if (z == 1) {
    std::memcpy(out, colours, sizeof(QRgb) * static_cast<size_t>(count));
  } else if (z == 2) {
    for (int i = 0; i < count; ++i) out[2 * i] = out[2 * i + 1] = colours[i];
  } else {
    for (int i = 0; i < count; ++i, out += z) std::fill(out, out + z, colours[i]);
  }
}

// The z x z blocks of one decoded LED row, on target lines rowFirst .. rowEnd - 1.
void PaintLedRow(QImage& target, int rowFirst, int rowEnd, int left0, int z, int count, const QRgb* colours,
                 const char* painted, TRowPaint paint) {
  const int tw = target.width();
  const qsizetype stride = target.bytesPerLine() / qsizetype(sizeof(QRgb));
  QRgb* line = reinterpret_cast<QRgb*>(target.scanLine(rowFirst));
  const bool inside = left0 >= 0 && left0 + qsizetype(z) * count <= tw;
  if (inside && paint == TRowPaint::All) {
    ExpandRow(line + left0, colours, count, z);
  } else if (inside) {
    // Mostly dark rows (a background over a picture): only the lit blocks are written, on every line.
    for (int i = 0; i < count; ++i) {
      if (!painted[i]) continue;
      QRgb* block = line + left0 + z * i;
      for (int py = rowFirst; py < rowEnd; ++py, block += stride) std::fill(block, block + z, colours[i]);
    }
    return;
  } else {
    for (int i = 0; i < count; ++i) {
      if (paint != TRowPaint::All && !painted[i]) continue;
      const int left = left0 + z * i;
      const QRgb c = colours[i];
      for (int px = std::max(left, 0); px < std::min(left + z, tw); ++px) line[px] = c;
    }
  }
  // The block's other pixel rows are the same, where they are painted.
  const int from = std::max(left0, 0), to = std::min(left0 + z * count, tw);
  for (int py = rowFirst + 1; py < rowEnd; ++py) {
    QRgb* other = line + (py - rowFirst) * stride;
    if (paint == TRowPaint::All) {
      std::memcpy(other + from, line + from, sizeof(QRgb) * static_cast<size_t>(std::max(to - from, 0)));
      continue;
    }
    for (int i = 0; i < count; ++i) {
      if (!painted[i]) continue;
      const int left = left0 + z * i;
      for (int px = std::max(left, 0); px < std::min(left + z, tw); ++px) other[px] = line[px];
    }
  }
}

}  // namespace

void PaintBoardFrame(QImage& target, const QByteArray& buffer, qsizetype offset, int width, int height, int depth,
                     bool swapRedGreen, int x, int y, int zoom, bool keepUnderBlack) {
  if (target.isNull() || width <= 0 || height <= 0 || offset < 0 || offset >= buffer.size()) return;
  if (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32)
    target = target.convertToFormat(QImage::Format_RGB32);
  const uchar* bytes = reinterpret_cast<const uchar*>(buffer.constData()) + offset;
  const qsizetype available = buffer.size() - offset;
  const int z = std::max(zoom, 1);
  const int tw = target.width(), th = target.height();
  // The frame's columns that reach into the target.
  const int firstCol = std::max(0, -x);
  const int lastCol = std::min(width, (tw + z - 1) / z - x);  // exclusive
  if (firstCol >= lastCol) return;
  const int count = lastCol - firstCol;
  std::vector<QRgb> colours(static_cast<size_t>(count));
  std::vector<char> painted(colours.size());
  const int left0 = z * (x + firstCol);  // target x of the first column's block
  for (int row = 0; row < height; ++row) {
    const int top = z * (y + row);
    if (top >= th) break;
    if (top + z <= 0) continue;
    // One row of LEDs, decoded once and written into each of its z pixel rows.
    const TRowPaint paint = DecodeLedRow(bytes, available, qsizetype(row) * width + firstCol, count, depth,
                                         swapRedGreen, keepUnderBlack, colours.data(), painted.data());
    if (paint == TRowPaint::None) continue;
    PaintLedRow(target, std::max(top, 0), std::min(top + z, th), left0, z, count, colours.data(), painted.data(), paint);
  }
}

void ZoomPictureInto(QImage& target, const QImage& picture, int width, int height, int zoom) {
  if (&target == &picture) {
    const QImage original = picture;  // shared, and kept as it is while target is written
    return ZoomPictureInto(target, original, width, height, zoom);
  }
  const int z = std::max(zoom, 1);
  if (!SizeFits(width, height)) return;
  const QSize size(width * z, height * z);
  if (target.size() != size || target.format() != QImage::Format_RGB32) target = QImage(size, QImage::Format_RGB32);
  const int count = std::clamp(picture.width(), 0, width);  // the columns the picture has
  const qsizetype stride = target.bytesPerLine() / qsizetype(sizeof(QRgb));
  for (int row = 0; row < height; ++row) {
    QRgb* line = reinterpret_cast<QRgb*>(target.scanLine(row * z));
    if (row >= picture.height() || count == 0) {
      std::fill(line, line + size.width(), kBlackPixel);
    } else {
      ExpandRow(line, reinterpret_cast<const QRgb*>(picture.constScanLine(row)), count, z);
      std::fill(line + qsizetype(count) * z, line + size.width(), kBlackPixel);
    }
    // The block's other pixel rows are the same.
    for (int k = 1; k < z; ++k) std::memcpy(line + k * stride, line, sizeof(QRgb) * static_cast<size_t>(size.width()));
  }
}

QImage DecodeBoardFrame(const QByteArray& frame, int width, int height, int depth, bool swapRedGreen) {
  if (!SizeFits(width, height)) return {};
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::black);
  PaintBoardFrame(image, frame, 0, width, height, depth, swapRedGreen, 0, 0, 1);
  return image;
}

bool IsOffsetDrawMode(quint8 mode) { return mode == 4 || mode == 103 || mode == 255; }

TPixelOptions TBoardBuffer::OptionsFor(quint8 swapRedGreen) const {
  return {swapRedGreen != 0, settings_.ChangeColor};
}

bool TBoardBuffer::ImageToBoardBuffer(const QImage& source, int x, int y, int depth, quint8 swapRedGreen,
                                      int heightModules, int widthModules) {
  if (source.isNull()) {
    buffer_.clear();
    return false;
  }
  return EncodeBoardFrameInto(buffer_, source, x, y, widthModules * ModulePixels, heightModules * ModulePixels, depth,
                              OptionsFor(swapRedGreen));
}

bool TBoardBuffer::StretchImageToBoardBuffer(const QImage& source, int x, int y, bool stretch, int depth,
                                             quint8 swapRedGreen, int height, int width) {
  buffer_.clear();
  if (source.isNull() || !SizeFits(width, height)) return false;
  QImage area(width, height, QImage::Format_RGB32);
  area.fill(Qt::black);
  QPainter painter(&area);
  if (stretch) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, width, height), source);
  } else {
    const int w = std::min(settings_.ModuleWidth * ModulePixels, source.width() - x);
    const int h = std::min(settings_.ModuleHeight * ModulePixels, source.height() - y);
    if (w > 0 && h > 0) painter.drawImage(QPoint(0, 0), source, QRect(x, y, w, h));
  }
  painter.end();
  buffer_ = EncodeBoardFrame(area, 0, 0, width, height, depth, OptionsFor(swapRedGreen));
  return !buffer_.isEmpty();
}

void TBoardBuffer::DrawBoardBuffer(QImage& target, int x, int depth, quint8 mode, int heightModules,
                                   int widthModules, int y) const {
  DrawBoardBufferZoomed(target, x, settings_.PreviewZoom, depth, mode, heightModules, widthModules, y);
}

void TBoardBuffer::DrawBoardBufferZoomed(QImage& target, int x, int zoom, int depth, quint8 mode,
                                         int heightModules, int widthModules, int y) const {
  const int width = widthModules * ModulePixels;
  const int height = heightModules * ModulePixels;
  if (!SizeFits(width, height)) return;
  const int z = std::max(zoom, 1);
  if (mode != 0) {
    target = QImage(width * z, height * z, QImage::Format_RGB32);
    target.fill(Qt::black);
  }
  qsizetype offset = 0;
  int drawX = x;
  int drawZoom = z;
  if (IsOffsetDrawMode(mode)) {
    offset = x;
    drawX = 0;
    drawZoom = 1;
  }
  PaintBoardFrame(target, buffer_, offset, width, height, depth, settings_.FlagRedGrnReverse != 0, drawX, y, drawZoom);
}

}  // namespace render
