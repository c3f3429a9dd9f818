#include "preview/effects/PixelPasses.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "render/StreamPixels.h"

namespace preview {

namespace {

constexpr quint32 kRgbMask = 0x00FFFFFFu;
constexpr int kWeightBits = 8;  // shares in 1/256: a weighted sum of channels fits 16 bits
constexpr quint32 kWeightOne = 1u << kWeightBits;
// The weights of an output pixel sum to exactly kWeightOne, so a channel sum with its rounding
// half stays within 16 bits (the 16-bit lanes, and the two lanes of the packed 0xFF00FF sums).
static_assert(255 * kWeightOne + kWeightOne / 2 <= 0xFFFF);

inline int Red(QRgb p) { return static_cast<int>((p >> 16) & 0xFF); }
inline int Green(QRgb p) { return static_cast<int>((p >> 8) & 0xFF); }
inline int Blue(QRgb p) { return static_cast<int>(p & 0xFF); }

inline QRgb* Line(QImage& image, int y) { return reinterpret_cast<QRgb*>(image.scanLine(y)); }
inline const QRgb* Line(const QImage& image, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y)); }

// Ceiling toward plus infinity without a library call; exact for the pixel offsets used here.
inline int CeilToInt(double v) {
  const int i = static_cast<int>(v);
  return v > i ? i + 1 : i;
}

// Which source pixels (and how much of each) make up output pixels [visBegin, visEnd) when
// [dstPos, dstPos + dstLen) shows [srcPos, srcPos + srcLen) of a source srcSize long.
struct TAxisTaps {
  std::vector<int> start;  // per output pixel: its first tap; count = start[i + 1] - start[i]
  std::vector<int> src;
  std::vector<quint32> weight;  // in 1/256, summing to exactly 256 per output pixel
  bool single = true;           // no output pixel has more than one tap
  int lowest = 0;
  int highest = -1;
  // The same when no output pixel takes more than two neighbouring source pixels (always so when
  // magnifying): the first one (-1 for none) and the second one's share in 1/256.
  bool pairs = true;
  bool identity = true;  // one source pixel each, one after another
  bool whole = true;     // every output pixel has a source pixel
  std::vector<int> pick;
  std::vector<quint32> mix;
  // What the taps were made for: the 3D drum stretches dozens of columns a frame, each down the
  // same rows.
  std::array<int, 7> madeFor{};
  bool made = false;

  int Count(int i) const { return start[i + 1] - start[i]; }
};

void ClassifyTaps(TAxisTaps& taps);

// Fills taps anew (its memory kept from call to call), unless they were made for the same.
void AxisTaps(TAxisTaps& taps, int dstPos, int dstLen, int visBegin, int visEnd, int srcPos, int srcLen, int srcSize) {
  const std::array<int, 7> key{dstPos, dstLen, visBegin, visEnd, srcPos, srcLen, srcSize};
  if (taps.made && taps.madeFor == key) return;
  taps.made = true;
  taps.madeFor = key;
  for (std::vector<int>* v : {&taps.start, &taps.src, &taps.pick}) v->clear();
  taps.weight.clear();
  taps.mix.clear();
  taps.single = taps.pairs = taps.identity = taps.whole = true;
  taps.highest = -1;
  const double scale = static_cast<double>(srcLen) / dstLen;
  const double lo = std::max(srcPos, 0);
  const double hi = std::min(srcPos + srcLen, srcSize);
  taps.lowest = srcSize;
  // Each output pixel takes about `scale` source pixels, plus one where it straddles two.
  const size_t outputs = static_cast<size_t>(std::max(visEnd - visBegin, 0));
  const size_t expected = outputs + static_cast<size_t>(std::ceil(scale * static_cast<double>(outputs))) + 1;
  taps.start.reserve(outputs + 1);
  taps.src.reserve(expected);
  taps.weight.reserve(expected);
  taps.pick.reserve(outputs);
  taps.mix.reserve(outputs);
  static std::vector<double> share;  // the one thread's, kept
  static std::vector<quint32> w;
  for (int i = visBegin; i < visEnd; ++i) {
    taps.start.push_back(static_cast<int>(taps.src.size()));
    const double u0 = srcPos + (i - dstPos) * scale;
    const double a = std::max(u0, lo);
    const double b = std::min(u0 + scale, hi);
    if (b - a <= 1e-9) continue;
    share.clear();
    const int first = static_cast<int>(std::floor(a));
    const int last = std::min(static_cast<int>(std::ceil(b)), srcSize) - 1;
    for (int s = first; s <= last; ++s) share.push_back((std::min(b, s + 1.0) - std::max(a, double(s))) / (b - a));
    // Whole-number weights that sum to exactly kWeightOne: each tap takes the rounded running
    // total at its end less the one at its start, so no rounding rest is left over to place
    // (rounding each share alone sums past the scale once there are many small shares) and no
    // weight goes below zero. Slivers vanish.
    w.assign(share.size(), 0);
    double running = 0;
    quint32 taken = 0;
    for (size_t t = 0; t < share.size(); ++t) {
      running += share[t];
      const quint32 end = t + 1 == share.size()
                              ? kWeightOne
                              : std::min(kWeightOne, static_cast<quint32>(std::lround(running * kWeightOne)));
      w[t] = end - taken;  // the running total only grows
      taken = end;
    }
    const size_t before = taps.src.size();
    for (size_t t = 0; t < share.size(); ++t) {
      if (w[t] == 0) continue;
      taps.src.push_back(first + static_cast<int>(t));
      taps.weight.push_back(w[t]);
      taps.lowest = std::min(taps.lowest, first + static_cast<int>(t));
      taps.highest = std::max(taps.highest, first + static_cast<int>(t));
    }
    if (taps.src.size() - before > 1) taps.single = false;
  }
  taps.start.push_back(static_cast<int>(taps.src.size()));
  ClassifyTaps(taps);
}

// The same taps over a picture of the source's 2 x 2 blocks: the taps of an output pixel that
// fall in one block become one tap with their shares summed. A sum of products of one pixel
// value is that value times the summed share, so the sums, and the pixels, stay as they were.
void HalveTaps(const TAxisTaps& full, TAxisTaps& half) {
  if (half.made && half.madeFor == full.madeFor) return;
  half.made = true;
  half.madeFor = full.madeFor;
  for (std::vector<int>* v : {&half.start, &half.src, &half.pick}) v->clear();
  half.weight.clear();
  half.mix.clear();
  half.single = true;
  half.lowest = full.highest < 0 ? 0 : full.lowest >> 1;
  half.highest = full.highest < 0 ? -1 : full.highest >> 1;
  for (size_t i = 0; i + 1 < full.start.size(); ++i) {
    half.start.push_back(static_cast<int>(half.src.size()));
    const size_t before = half.src.size();
    for (int t = full.start[i]; t < full.start[i + 1]; ++t) {
      const int block = full.src[t] >> 1;
      if (half.src.size() > before && half.src.back() == block) {
        half.weight.back() += full.weight[t];
        continue;
      }
      half.src.push_back(block);
      half.weight.push_back(full.weight[t]);
    }
    if (half.src.size() - before > 1) half.single = false;
  }
  half.start.push_back(static_cast<int>(half.src.size()));
  ClassifyTaps(half);
}

// The pairs and picks of taps laid out by output pixel.
void ClassifyTaps(TAxisTaps& taps) {
  taps.pairs = taps.identity = taps.whole = true;
  taps.pick.clear();
  taps.mix.clear();
  for (size_t i = 0; i + 1 < taps.start.size(); ++i) {
    const int first = taps.start[i], count = taps.start[i + 1] - first;
    const bool pair = count == 2 && taps.src[first + 1] == taps.src[first] + 1;
    if (count > 2 || (count == 2 && !pair)) taps.pairs = false;
    if (count == 0) taps.whole = false;
    taps.pick.push_back(count == 0 ? -1 : taps.src[first]);
    taps.mix.push_back(pair ? taps.weight[first + 1] : 0);
    if (count != 1 || (i > 0 && taps.pick[i] != taps.pick[i - 1] + 1)) taps.identity = false;
  }
}

// p0 and p1 mixed, p1 taking a share of a / 256.
inline QRgb Blend2(QRgb p0, QRgb p1, quint32 a) {
  const quint32 b = 256 - a;
  const quint32 rb = (((p0 & 0xFF00FFu) * b + (p1 & 0xFF00FFu) * a + 0x800080u) >> 8) & 0xFF00FFu;
  const quint32 g = (((p0 & 0xFF00u) * b + (p1 & 0xFF00u) * a + 0x8000u) >> 8) & 0xFF00u;
  return 0xFF000000u | rb | g;
}

// Two rows mixed, the second taking a share of a / 256.
void BlendRows(const QRgb* r0, const QRgb* r1, quint32 a, QRgb* d, int n) {
  int i = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128(), wa = _mm_set1_epi16(short(a)), wb = _mm_set1_epi16(short(256 - a));
  const __m128i half = _mm_set1_epi16(128);
  for (; i + 4 <= n; i += 4) {
    const __m128i p0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + i));
    const __m128i p1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + i));
    const auto mixed = [&](__m128i x0, __m128i x1) {
      return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(x0, wb), _mm_mullo_epi16(x1, wa)), half), 8);
    };
    const __m128i lo = mixed(_mm_unpacklo_epi8(p0, zero), _mm_unpacklo_epi8(p1, zero));
    const __m128i hi = mixed(_mm_unpackhi_epi8(p0, zero), _mm_unpackhi_epi8(p1, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(int(0xFF000000u))));
  }
#endif
  for (; i < n; ++i) d[i] = Blend2(r0[i], r1[i], a);
}

// Weighted sums of whole rows: four 16-bit channel sums per pixel (the shares add up to 256).
// The first row of a sum is stored (first), which gives the sums of adding it to zeros.
template <bool first>
void AccumulateRow(quint16* sum, const QRgb* s, quint32 w, int n) {
  int i = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128(), weight = _mm_set1_epi16(short(w));
  const auto added = [&](__m128i* acc, __m128i product) {
    return first ? product : _mm_add_epi16(_mm_loadu_si128(acc), product);
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    __m128i* acc = reinterpret_cast<__m128i*>(sum + 4 * i);
    _mm_storeu_si128(acc, added(acc, _mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), weight)));
    _mm_storeu_si128(acc + 1, added(acc + 1, _mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), weight)));
  }
#endif
  for (; i < n; ++i)
    for (int c = 0; c < 4; ++c) sum[4 * i + c] = quint16((first ? 0 : sum[4 * i + c]) + ((s[i] >> (8 * c)) & 0xFF) * w);
}

#if defined(__x86_64__) || defined(__i386__)
// The same sums eight pixels a step, each pixel's channels widened in place to its four lanes.
template <bool first>
__attribute__((target("avx2"))) void AccumulateRowAvx2(quint16* sum, const QRgb* s, quint32 w, int n) {
  const __m256i weight = _mm256_set1_epi16(short(w));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    for (int h = 0; h < 2; ++h) {
      const __m256i p = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 4 * h)));
      __m256i* acc = reinterpret_cast<__m256i*>(sum + 4 * (i + 4 * h));
      const __m256i product = _mm256_mullo_epi16(p, weight);
      _mm256_storeu_si256(acc, first ? product : _mm256_add_epi16(_mm256_loadu_si256(acc), product));
    }
  }
  AccumulateRow<first>(sum + 4 * i, s + i, w, n - i);
}
#endif

inline QRgb SummedPixel(const quint16* sum) {
  const auto channel = [&](int c) { return quint32((sum[c] + 128) >> 8); };
  return 0xFF000000u | (channel(2) << 16) | (channel(1) << 8) | channel(0);
}

#ifdef __SSE2__
// Four output pixels a step, each from the pixel it picks and the next, the next taking a share
// of mix / 256 (none: the picked pixel as it is). Returns how many pixels were done.
int BlendPairsAcross(const QRgb* s, const int* pick, const quint32* mix, int width, QRgb* d) {
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128), opaque = _mm_set1_epi32(int(0xFF000000u));
  const __m128i all = _mm_set1_epi16(256);
  int i = 0;
  for (; i + 4 <= width; i += 4) {
    const int c0 = pick[i], c1 = pick[i + 1], c2 = pick[i + 2], c3 = pick[i + 3];
    if ((mix[i] | mix[i + 1] | mix[i + 2] | mix[i + 3]) == 0) {  // whole multiples: picks alone
      d[i] = s[c0];
      d[i + 1] = s[c1];
      d[i + 2] = s[c2];
      d[i + 3] = s[c3];
      continue;
    }
    const __m128i p0 = _mm_setr_epi32(int(s[c0]), int(s[c1]), int(s[c2]), int(s[c3]));
    const __m128i p1 = _mm_setr_epi32(int(s[c0 + (mix[i] != 0)]), int(s[c1 + (mix[i + 1] != 0)]),
                                      int(s[c2 + (mix[i + 2] != 0)]), int(s[c3 + (mix[i + 3] != 0)]));
    // Each pixel's share in the four 16-bit lanes of its channels.
    const __m128i a01 = _mm_setr_epi16(short(mix[i]), short(mix[i]), short(mix[i]), short(mix[i]), short(mix[i + 1]),
                                       short(mix[i + 1]), short(mix[i + 1]), short(mix[i + 1]));
    const __m128i a23 = _mm_setr_epi16(short(mix[i + 2]), short(mix[i + 2]), short(mix[i + 2]), short(mix[i + 2]),
                                       short(mix[i + 3]), short(mix[i + 3]), short(mix[i + 3]), short(mix[i + 3]));
    const auto mixed = [&](__m128i x0, __m128i x1, __m128i a) {
      const __m128i b = _mm_sub_epi16(all, a);
      return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(x0, b), _mm_mullo_epi16(x1, a)), half), 8);
    };
    const __m128i lo = mixed(_mm_unpacklo_epi8(p0, zero), _mm_unpacklo_epi8(p1, zero), a01);
    const __m128i hi = mixed(_mm_unpackhi_epi8(p0, zero), _mm_unpackhi_epi8(p1, zero), a23);
    const __m128i blended = _mm_or_si128(_mm_packus_epi16(lo, hi), opaque);
    // A pixel without a share is the picked pixel itself, its top byte included.
    const __m128i none = _mm_cmpeq_epi32(_mm_setr_epi32(int(mix[i]), int(mix[i + 1]), int(mix[i + 2]), int(mix[i + 3])), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_and_si128(none, p0), _mm_andnot_si128(none, blended)));
  }
  return i;
}

// The groups of four output pixels of a magnifying stretch, laid out once for all its rows:
// the four take their pixels (and the next ones) from a window of four source pixels at base,
// picked out with a byte shuffle, and their shares stand in 16-bit lanes.
struct TPairGroups {
  struct alignas(16) TLanes {
    quint8 bytes[16];
  };
  struct TGroup {
    int base;
    TLanes pick;        // the shuffle of the window's pixels into the four
    TLanes share[2];    // each pixel's share in the lanes of its channels, two pixels a lane set
    TLanes plain;       // all ones where a pixel takes no share of the next
  };
  std::vector<TGroup> groups;  // for output pixels 0 .. 4 x size - 1
  bool picksAlone = true;      // no pixel takes a share of the next (a whole magnification)
  // Where picks are alone: the same for output pixels 0 .. 8 x size - 1 eight at a time, each
  // eight from a window of eight source pixels at base.
  struct TEight {
    int base;
    quint8 pick[8];
  };
  std::vector<TEight> eights;
};

void BuildPairGroups(TPairGroups& plan, const TAxisTaps& h, int width, int sourceWidth) {
  plan.groups.clear();
  plan.eights.clear();
  plan.picksAlone = true;
  if (!h.whole) return;
  for (int i = 0; i + 4 <= width; i += 4) {
    const int base = h.pick[i];
    // The window and the one after it must lie in the row, and the four within the window.
    if (base < 0 || base + 4 >= sourceWidth || h.pick[i + 3] - base > 3) break;
    TPairGroups::TGroup g{};
    g.base = base;
    plan.picksAlone = plan.picksAlone && (h.mix[i] | h.mix[i + 1] | h.mix[i + 2] | h.mix[i + 3]) == 0;
    for (int k = 0; k < 4; ++k) {
      const int offset = h.pick[i + k] - base;
      const quint32 m = h.mix[i + k];
      for (int b = 0; b < 4; ++b) {
        g.pick.bytes[4 * k + b] = static_cast<quint8>(4 * offset + b);
        g.plain.bytes[4 * k + b] = m == 0 ? 0xFF : 0;
        // Lanes of 16 bits, little-endian: pixel k's four channels in set k / 2.
        g.share[k / 2].bytes[8 * (k % 2) + 2 * b] = static_cast<quint8>(m & 0xFF);
        g.share[k / 2].bytes[8 * (k % 2) + 2 * b + 1] = static_cast<quint8>(m >> 8);
      }
    }
    plan.groups.push_back(g);
  }
  if (!plan.picksAlone) return;
  for (size_t g = 0; g + 2 <= plan.groups.size(); g += 2) {
    const int i = 4 * static_cast<int>(g), base = h.pick[i];
    if (base + 8 > sourceWidth || h.pick[i + 7] - base > 7) break;
    TPairGroups::TEight e{base, {}};
    for (int k = 0; k < 8; ++k) e.pick[k] = static_cast<quint8>(h.pick[i + k] - base);
    plan.eights.push_back(e);
  }
}

#if defined(__x86_64__) || defined(__i386__)
// One planned group of four pixels, as BlendPairsAcross makes them.
__attribute__((target("ssse3"), always_inline)) inline void BlendPairGroup(const QRgb* s, const TPairGroups::TGroup& group,
                                                                           QRgb* d) {
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128), opaque = _mm_set1_epi32(int(0xFF000000u));
  const __m128i all = _mm_set1_epi16(256);
  const auto lanes = [](const TPairGroups::TLanes& l) { return _mm_load_si128(reinterpret_cast<const __m128i*>(l.bytes)); };
  const __m128i pick = lanes(group.pick);
  const __m128i p0 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + group.base)), pick);
  const __m128i p1 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + group.base + 1)), pick);
  const __m128i a01 = lanes(group.share[0]), a23 = lanes(group.share[1]);
  const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p0, zero), _mm_sub_epi16(all, a01)),
                                                                _mm_mullo_epi16(_mm_unpacklo_epi8(p1, zero), a01)),
                                                  half),
                                    8);
  const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p0, zero), _mm_sub_epi16(all, a23)),
                                                                _mm_mullo_epi16(_mm_unpackhi_epi8(p1, zero), a23)),
                                                  half),
                                    8);
  const __m128i blended = _mm_or_si128(_mm_packus_epi16(lo, hi), opaque);
  const __m128i plain = lanes(group.plain);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_or_si128(_mm_and_si128(plain, p0), _mm_andnot_si128(plain, blended)));
}

// One group of four pixels where picks are alone: each one of the source's, as it is.
__attribute__((target("ssse3"), always_inline)) inline void PickGroup(const QRgb* s, const TPairGroups::TGroup& group,
                                                                      QRgb* d) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                   _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + group.base)),
                                    _mm_load_si128(reinterpret_cast<const __m128i*>(group.pick.bytes))));
}

// The planned groups of one row; the pixels as BlendPairsAcross makes them.
__attribute__((target("ssse3"))) void BlendPairGroups(const QRgb* s, const TPairGroups& plan, QRgb* d) {
  if (plan.picksAlone) {
    for (const TPairGroups::TGroup& group : plan.groups) {
      PickGroup(s, group, d);
      d += 4;
    }
    return;
  }
  for (const TPairGroups::TGroup& group : plan.groups) {
    BlendPairGroup(s, group, d);
    d += 4;
  }
}

// Two groups' lanes, or two windows of four source pixels, side by side in one register.
__attribute__((target("avx2"), always_inline)) inline __m256i TwoLanes(const TPairGroups::TLanes& a,
                                                                       const TPairGroups::TLanes& b) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(a.bytes))),
                                 _mm_load_si128(reinterpret_cast<const __m128i*>(b.bytes)), 1);
}
__attribute__((target("avx2"), always_inline)) inline __m256i TwoWindows(const QRgb* a, const QRgb* b) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a))),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)), 1);
}

// The same groups two at a time: each group keeps to its own 128-bit half, where every step
// below works as its SSE form does, so the pixels are those of BlendPairGroups.
__attribute__((target("avx2"))) void BlendPairGroupsAvx2(const QRgb* s, const TPairGroups& plan, QRgb* d) {
  const size_t n = plan.groups.size();
  if (plan.picksAlone) {
    // Eight pixels a step, each one of the window's as it is; the groups past them four a step.
    for (const TPairGroups::TEight& e : plan.eights) {
      const __m256i pick = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(e.pick)));
      const __m256i window = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + e.base));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_permutevar8x32_epi32(window, pick));
      d += 8;
    }
    for (size_t g = 2 * plan.eights.size(); g < n; ++g, d += 4) PickGroup(s, plan.groups[g], d);
    return;
  }
  if (n < 2) return BlendPairGroups(s, plan, d);
  const __m256i zero = _mm256_setzero_si256(), half = _mm256_set1_epi16(128);
  const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u)), all = _mm256_set1_epi16(256);
  size_t g = 0;
  for (; g + 2 <= n; g += 2, d += 8) {
    const TPairGroups::TGroup& g0 = plan.groups[g];
    const TPairGroups::TGroup& g1 = plan.groups[g + 1];
    const __m256i pick = TwoLanes(g0.pick, g1.pick);
    const __m256i p0 = _mm256_shuffle_epi8(TwoWindows(s + g0.base, s + g1.base), pick);
    const __m256i p1 = _mm256_shuffle_epi8(TwoWindows(s + g0.base + 1, s + g1.base + 1), pick);
    const __m256i a01 = TwoLanes(g0.share[0], g1.share[0]), a23 = TwoLanes(g0.share[1], g1.share[1]);
    const __m256i lo = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p0, zero), _mm256_sub_epi16(all, a01)),
                                          _mm256_mullo_epi16(_mm256_unpacklo_epi8(p1, zero), a01)),
                         half),
        8);
    const __m256i hi = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p0, zero), _mm256_sub_epi16(all, a23)),
                                          _mm256_mullo_epi16(_mm256_unpackhi_epi8(p1, zero), a23)),
                         half),
        8);
    const __m256i blended = _mm256_or_si256(_mm256_packus_epi16(lo, hi), opaque);
    const __m256i plain = TwoLanes(g0.plain, g1.plain);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                        _mm256_or_si256(_mm256_and_si256(plain, p0), _mm256_andnot_si256(plain, blended)));
  }
  if (g < n) BlendPairGroup(s, plan.groups[g], d);  // the odd group last, by the SSE steps
}
#endif

// Sums of four 16-bit channels (rounded in 1/256) back to pixels, four a step (eight with AVX2).
__attribute__((target("avx2"))) int SummedRowAvx2(const quint16* sum, int n, QRgb* d) {
  const __m256i half = _mm256_set1_epi16(128), opaque = _mm256_set1_epi32(int(0xFF000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i c0 = _mm256_srli_epi16(_mm256_add_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(sum + 4 * i)), half), 8);
    const __m256i c1 =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(sum + 4 * i + 16)), half), 8);
    // The pack works within each half: pixels 0 1 4 5 | 2 3 6 7, put back in order.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(c0, c1), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_or_si256(packed, opaque));
  }
  return i;
}

void SummedRow(const quint16* sum, int n, QRgb* d) {
  const __m128i half = _mm_set1_epi16(128), opaque = _mm_set1_epi32(int(0xFF000000u));
  static const bool avx2 = __builtin_cpu_supports("avx2");
  int i = avx2 ? SummedRowAvx2(sum, n, d) : 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sum + 4 * i)), half), 8);
    const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sum + 4 * i + 8)), half), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
  }
  for (; i < n; ++i) d[i] = SummedPixel(sum + 4 * i);
}
#else
void SummedRow(const quint16* sum, int n, QRgb* d) {
  for (int i = 0; i < n; ++i) d[i] = SummedPixel(sum + 4 * i);
}
#endif

// An output row where every pixel takes at most two neighbouring pixels of each of two source
// rows (the second row's share a / 256).
void StretchPairsRow(const QRgb* s0, const QRgb* s1, quint32 a, const TAxisTaps& h, const TPairGroups& plan, int width,
                     QRgb* d, std::vector<QRgb>& row, int sourceWidth) {
  if (h.identity) {
    const QRgb* r0 = s0 + h.pick[0];
    if (a == 0) return void(std::memcpy(d, r0, sizeof(QRgb) * width));
    BlendRows(r0, s1 + h.pick[0], a, d, width);
    return;
  }
  // Rows first, then across: the source rows mixed over the columns the row needs.
  if (a != 0) {
    const int lo = h.lowest, n = std::min(h.highest + 2, sourceWidth) - lo;
    BlendRows(s0 + lo, s1 + lo, a, row.data() + lo, n);
    s0 = row.data();
  }
  int i = 0;
#if defined(__x86_64__) || defined(__i386__)
  if (!plan.groups.empty()) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) BlendPairGroupsAvx2(s0, plan, d);
    else BlendPairGroups(s0, plan, d);
    i = 4 * static_cast<int>(plan.groups.size());
  }
#endif
#ifdef __SSE2__
  if (h.whole) i += BlendPairsAcross(s0, h.pick.data() + i, h.mix.data() + i, width - i, d + i);
#endif
  for (; i < width; ++i) {
    const int c = h.pick[i];
    if (c < 0) continue;
    const quint32 m = h.mix[i];
    d[i] = m ? Blend2(s0[c], s0[c + 1], m) : s0[c];
  }
}

// One output row across: each output pixel from its taps of the source row.
void StretchRow(const QRgb* s, const TAxisTaps& h, int width, QRgb* out) {
#ifdef __SSE2__
  // Two taps a step: their channels side by side in 16-bit lanes, multiplied by their shares
  // and added in one go; the sums and their rounding are those of the plain loop below.
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi32(128), opaque = _mm_set1_epi32(int(0xFF000000u));
  const int* src = h.src.data();
  const quint32* weight = h.weight.data();
  for (int i = 0; i < width; ++i) {
    const int first = h.start[i], last = h.start[i + 1];
    if (last - first < 2) {
      out[i] = first == last ? kBlack : s[src[first]];
      continue;
    }
    __m128i acc = half;
    int t = first;
    for (; t + 2 <= last; t += 2) {
      const __m128i p0 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(s[src[t]])), zero);
      const __m128i p1 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(s[src[t + 1]])), zero);
      const __m128i w = _mm_set1_epi32(int(weight[t] | (weight[t + 1] << 16)));
      acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_unpacklo_epi16(p0, p1), w));
    }
    if (t < last) {
      const __m128i p = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(s[src[t]])), zero), zero);
      acc = _mm_add_epi32(acc, _mm_madd_epi16(p, _mm_set1_epi32(int(weight[t]))));
    }
    const __m128i channels = _mm_srli_epi32(acc, 8);
    const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(channels, zero), zero);
    out[i] = QRgb(_mm_cvtsi128_si32(_mm_or_si128(packed, opaque)));
  }
#else
  for (int i = 0; i < width; ++i) {
    const int first = h.start[i], last = h.start[i + 1];
    if (first == last) {
      out[i] = kBlack;  // never shown: the output pixel is not covered
      continue;
    }
    if (last - first == 1) {
      out[i] = s[h.src[first]];
      continue;
    }
    quint32 rb = 0x800080u, g = 0x8000u;  // rounded at the end
    for (int t = first; t < last; ++t) {
      const QRgb p = s[h.src[t]];
      rb += (p & 0xFF00FFu) * h.weight[t];
      g += (p & 0xFF00u) * h.weight[t];
    }
    out[i] = 0xFF000000u | ((rb >> 8) & 0xFF00FFu) | ((g >> 8) & 0xFF00u);
  }
#endif
}


// The taps across of a stretch that shrinks (by more than half, or a little with three taps to
// some pixels), laid out for vector steps. Four output pixels whose taps all lie in one window
// of eight source pixels, at most three taps each, are a group: tap slot q picks each pixel's
// window pixel at its first tap's offset plus q, for the four at once. Any other pixel reads a
// window of 4 x steps source pixels from its base alone. Every pixel a slot or a window reads
// has a share (0 where it is not one of the taps), so the sums are those of StretchRow: zero
// shares add nothing; the shares of a pixel's taps sum to 256, so its channel sums fit 16 bits.
// A pixel of one tap is that source pixel as it is, as in StretchRow.
struct TWideTaps {
  struct TGroup {
    int base = -1;          // the window's first source pixel; -1: the four are not a group
    int reach = 0;          // the slots any of the four takes (1 to 3)
    quint8 offset[4]{};     // each pixel's first tap in the window
    quint16 share[3][4]{};  // slot q: each pixel's share of its window pixel offset + q
    quint32 plain[4]{};     // all ones for a pixel of one tap
  };
  std::vector<TGroup> groups;  // output pixels 4g .. 4g + 3
  std::vector<int> base;   // -1: an output pixel without taps
  std::vector<int> steps;  // 0: one tap, the pixel as it is
  std::vector<int> at;     // the pixel's first step in lanes
  std::vector<quint16> lanes;
};

// The four pixels from 4g as a group, when their taps fit one.
TWideTaps::TGroup GroupOf(const TAxisTaps& h, int g, int sourceWidth) {
  TWideTaps::TGroup group;
  const int firstTap = h.start[4 * g], lastTap = h.start[4 * g + 4];
  for (int k = 0; k < 4; ++k)
    if (h.Count(4 * g + k) == 0 || h.Count(4 * g + k) > 3) return group;
  const int base = std::min(h.src[firstTap], sourceWidth - 8);
  if (base < 0 || h.src[lastTap - 1] - base > 7) return group;
  for (int k = 0; k < 4; ++k) {
    const int first = h.start[4 * g + k];
    // A slot past the window's end wraps round to its start, with no share there.
    group.offset[k] = static_cast<quint8>(h.src[first] - base);
    group.plain[k] = h.Count(4 * g + k) == 1 ? 0xFFFFFFFFu : 0;
    for (int t = first; t < h.start[4 * g + k + 1]; ++t) {
      const int slot = h.src[t] - base - group.offset[k];
      if (slot < 0 || slot > 2) return TWideTaps::TGroup{};
      group.share[slot][k] = static_cast<quint16>(h.weight[t]);
      group.reach = std::max(group.reach, slot + 1);
    }
  }
  group.base = base;
  return group;
}

// False when a window would not fit the source row (a source narrower than four pixels).
bool BuildWideTaps(TWideTaps& wide, const TAxisTaps& h, int width, int sourceWidth) {
  wide.groups.assign(size_t(width / 4), TWideTaps::TGroup{});
  for (int g = 0; g < width / 4; ++g) wide.groups[g] = GroupOf(h, g, sourceWidth);
  wide.base.assign(size_t(width), -1);
  wide.steps.assign(size_t(width), 0);
  wide.at.assign(size_t(width), 0);
  wide.lanes.clear();
  for (int i = 0; i < width; ++i) {
    if (i / 4 < width / 4 && wide.groups[i / 4].base >= 0) continue;
    const int first = h.start[i], last = h.start[i + 1];
    if (first == last) continue;
    if (last - first == 1) {
      wide.base[i] = h.src[first];
      continue;
    }
    const int steps = (h.src[last - 1] - h.src[first] + 4) / 4;
    const int base = std::min(h.src[first], sourceWidth - 4 * steps);
    if (base < 0) return false;
    wide.base[i] = base;
    wide.steps[i] = steps;
    wide.at[i] = static_cast<int>(wide.lanes.size() / 16);
    const size_t from = wide.lanes.size();
    wide.lanes.resize(from + 16 * size_t(steps), 0);
    for (int t = first; t < last; ++t)
      std::fill_n(wide.lanes.begin() + qsizetype(from) + 4 * (h.src[t] - base), 4, quint16(h.weight[t]));
  }
  return true;
}

#if defined(__x86_64__) || defined(__i386__)
// The four pixels of a slot, their channels widened to 16 bits, times their shares.
__attribute__((target("avx2"), always_inline)) inline __m256i SlotProducts(__m128i four, const quint16* shares, __m256i spread) {
  qint64 packed;
  std::memcpy(&packed, shares, sizeof packed);
  return _mm256_mullo_epi16(_mm256_cvtepu8_epi16(four), _mm256_shuffle_epi8(_mm256_set1_epi64x(packed), spread));
}

// One pixel of the wide taps alone.
__attribute__((target("avx2"), always_inline)) inline QRgb WidePixel(const QRgb* s, const TWideTaps& wide, int i) {
  const int steps = wide.steps[i], base = wide.base[i];
  if (steps == 0) return base < 0 ? kBlack : s[base];
  const QRgb* from = s + base;
  const quint16* share = wide.lanes.data() + 16 * qsizetype(wide.at[i]);
  __m256i acc = _mm256_setzero_si256();
  for (int j = 0; j < steps; ++j, from += 4, share += 16) {
    const __m256i pixels = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    acc = _mm256_add_epi16(acc, _mm256_mullo_epi16(pixels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(share))));
  }
  __m128i sum = _mm_add_epi16(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
  sum = _mm_add_epi16(sum, _mm_srli_si128(sum, 8));
  const __m128i channels = _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
  return QRgb(_mm_cvtsi128_si32(_mm_or_si128(_mm_packus_epi16(channels, channels), _mm_set1_epi32(int(0xFF000000u)))));
}

// The four pixels of a group.
__attribute__((target("avx2"), always_inline)) inline void GroupPixels(const QRgb* s, const TWideTaps::TGroup& g, QRgb* out) {
  // Each pixel's share spread over the four lanes of its channels: pixels 0, 1 in the low half,
  // 2, 3 in the high half.
  const __m256i spread = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2, 3,  //
                                          4, 5, 4, 5, 4, 5, 4, 5, 6, 7, 6, 7, 6, 7, 6, 7);
  const __m256i window = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + g.base));
  quint32 offsets;
  std::memcpy(&offsets, g.offset, sizeof offsets);
  __m256i pick = _mm256_cvtepu8_epi32(_mm_cvtsi32_si128(int(offsets)));
  const __m128i first = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(window, pick));
  __m256i acc = SlotProducts(first, g.share[0], spread);
  for (int q = 1; q < g.reach; ++q) {
    pick = _mm256_add_epi32(pick, _mm256_set1_epi32(1));
    acc = _mm256_add_epi16(acc, SlotProducts(_mm256_castsi256_si128(_mm256_permutevar8x32_epi32(window, pick)), g.share[q], spread));
  }
  const __m256i channels = _mm256_srli_epi16(_mm256_add_epi16(acc, _mm256_set1_epi16(128)), 8);
  const __m128i blended = _mm_or_si128(_mm_packus_epi16(_mm256_castsi256_si128(channels), _mm256_extracti128_si256(channels, 1)),
                                       _mm_set1_epi32(int(0xFF000000u)));
  const __m128i plain = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g.plain));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(_mm_and_si128(plain, first), _mm_andnot_si128(plain, blended)));
}

// StretchRow over the wide taps: the channels of four source pixels a step widened to 16 bits
// and multiplied by their shares at once.
__attribute__((target("avx2"))) void StretchRowWide(const QRgb* s, const TWideTaps& wide, int width, QRgb* out) {
  const TWideTaps::TGroup* groups = wide.groups.data();
  const int grouped = 4 * static_cast<int>(wide.groups.size());
  int i = 0;
  for (; i < grouped; i += 4) {
    const TWideTaps::TGroup& g = groups[i / 4];
    if (g.base >= 0) {
      GroupPixels(s, g, out + i);
      continue;
    }
    for (int k = 0; k < 4; ++k) out[i + k] = WidePixel(s, wide, i + k);
  }
  for (; i < width; ++i) out[i] = WidePixel(s, wide, i);
}
#endif

}  // namespace

int FadeLevel(int i, int percent) {
  const double x = i / 255.0;
  const float f = static_cast<float>(percent * 0.01L * 255);
  return static_cast<int>(x * x * static_cast<double>(f));
}

TFadeTable BuildFadeTable(int percent) {
  TFadeTable table;
  table.Percent = percent;
  for (int i = 0; i < 256; ++i) table.Level[i] = static_cast<quint8>(FadeLevel(i, percent) & 0xFF);
  return table;
}

int ScaleStep(int n, int j) {
  if (n < 2) return 0;
  int q = (j * 15) / (n - 1);
  const int t = (n - 1) / 2 + (n - 1) % 2;
  if (q >= t) ++q;
  return std::clamp(q, 0, 15);
}

bool ClipCopy(QRect& to, QPoint& from, const QRect& dstBounds, const QRect& srcBounds) {
  if (to.width() <= 0 || to.height() <= 0) return false;
  const QRect d = to.intersected(dstBounds);
  if (d.isEmpty()) return false;
  const QPoint offset = from - to.topLeft();
  const QRect s = d.translated(offset).intersected(srcBounds);
  if (s.isEmpty()) return false;
  to = s.translated(-offset);
  from = s.topLeft();
  return true;
}

void FillPixels(QImage& dst, const QRect& r, QRgb colour) {
  if (r.width() <= 0 || r.height() <= 0) return;
  const QRect c = r.intersected(dst.rect());
  for (int y = c.top(); y <= c.bottom(); ++y) std::fill_n(Line(dst, y) + c.left(), c.width(), colour);
}

void CopyPixels(QImage& dst, const QRect& to, const QImage& src, QPoint from) {
  if (&dst == &src) return CopyWithin(dst, to, from);
  QRect t = to;
  if (!ClipCopy(t, from, dst.rect(), src.rect())) return;
  if (render::WrittenPastCaches(t.width(), t.height())) {
    for (int y = 0; y < t.height(); ++y)
      render::StreamPixels(Line(dst, t.top() + y) + t.left(), Line(src, from.y() + y) + from.x(), t.width());
    return render::StreamDone();
  }
  for (int y = 0; y < t.height(); ++y)
    std::memcpy(Line(dst, t.top() + y) + t.left(), Line(src, from.y() + y) + from.x(), sizeof(QRgb) * t.width());
}

void CopyWithin(QImage& image, const QRect& to, QPoint from) {
  QRect t = to;
  if (!ClipCopy(t, from, image.rect(), image.rect())) return;
  const bool upwards = t.top() > from.y();  // moving down: copy the bottom row first
  for (int i = 0; i < t.height(); ++i) {
    const int y = upwards ? t.height() - 1 - i : i;
    std::memmove(Line(image, t.top() + y) + t.left(), Line(image, from.y() + y) + from.x(), sizeof(QRgb) * t.width());
  }
}

void XorPixels(QImage& dst, const QRect& to, const QImage& src, QPoint from) {
  QRect t = to;
  if (!ClipCopy(t, from, dst.rect(), src.rect())) return;
  const int width = t.width();  // apart from the rectangle, whose address is taken: vector steps
  for (int y = 0; y < t.height(); ++y) {
    QRgb* d = Line(dst, t.top() + y) + t.left();
    const QRgb* s = Line(src, from.y() + y) + from.x();
    for (int x = 0; x < width; ++x) d[x] ^= s[x] & kRgbMask;
  }
}

#if defined(__x86_64__) || defined(__i386__)
namespace {

// n pixels of s through the fade table into d, sixteen a step: each channel byte picks its
// entry from the table's two halves by its lower seven bits and the half by its top bit; the
// pixels of the plain loop.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void FadeLineVbmi(const QRgb* s, QRgb* d, int n,
                                                                          const quint8* level) {
  const __m512i t0 = _mm512_loadu_si512(level), t1 = _mm512_loadu_si512(level + 64);
  const __m512i t2 = _mm512_loadu_si512(level + 128), t3 = _mm512_loadu_si512(level + 192);
  const __m512i opaque = _mm512_set1_epi32(int(0xFF000000u));
  for (int i = 0; i < n; i += 16) {
    const __mmask16 inside = n - i >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (n - i)) - 1);
    const __m512i v = _mm512_maskz_loadu_epi32(inside, s + i);
    const __m512i low = _mm512_permutex2var_epi8(t0, v, t1), high = _mm512_permutex2var_epi8(t2, v, t3);
    const __m512i faded = _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high);
    _mm512_mask_storeu_epi32(d + i, inside, _mm512_or_si512(faded, opaque));
  }
}

}  // namespace
#endif

void FadePixels(QImage& dst, const QRect& to, const QImage& src, QPoint from, const TFadeTable& table,
                const TLineMade& lineMade) {
  QRect t = to;
  if (!ClipCopy(t, from, dst.rect(), src.rect())) return;
  const quint8* level = table.Level.data();
  const auto faded = [level](QRgb p) {
    return 0xFF000000u | (quint32(level[Red(p)]) << 16) | (quint32(level[Green(p)]) << 8) | level[Blue(p)];
  };
  const size_t rowBytes = sizeof(QRgb) * static_cast<size_t>(t.width());
  // A whole large picture is made a line at a time aside and written past the caches.
  const bool stream = render::WrittenPastCaches(t.width(), t.height());
  // Lines handed to lineMade are faded aside, so the line above stays as it was faded.
  const bool aside = stream || lineMade;
  static std::vector<QRgb> fadedLine, laid;  // the one thread's, kept
  if (aside) fadedLine.resize(static_cast<size_t>(t.width()));
  if (lineMade) laid.resize(static_cast<size_t>(t.width()));
  // A board's pictures repeat: each LED is a block of equal pixels at the preview's zoom, and
  // texts lie on plain ground. A line like the one above it is faded as that one was, and a
  // pixel like the one before it too.
  for (int y = 0; y < t.height(); ++y) {
    QRgb* const target = Line(dst, t.top() + y) + t.left();
    QRgb* const d = aside ? fadedLine.data() : target;
    const QRgb* s = Line(src, from.y() + y) + from.x();
    const auto done = [&] {
      const QRgb* out = d;
      if (lineMade) {
        std::memcpy(laid.data(), d, rowBytes);
        lineMade(laid.data(), t.left(), t.top() + y, t.width());
        out = laid.data();
      }
      if (stream) render::StreamPixels(target, out, t.width());
      else if (aside) std::memcpy(target, out, rowBytes);
    };
    if (y > 0 && std::memcmp(s, s - src.bytesPerLine() / qsizetype(sizeof(QRgb)), rowBytes) == 0) {
      // Aside still holds the line above.
      if (!aside) std::memcpy(d, d - dst.bytesPerLine() / qsizetype(sizeof(QRgb)), rowBytes);
      done();
      continue;
    }
#if defined(__x86_64__) || defined(__i386__)
    // Byte tables of 256 entries looked up 64 bytes a step, where the machine has them.
    static const bool byteTables = __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw");
    if (byteTables) {
      FadeLineVbmi(s, d, t.width(), level);
      done();
      continue;
    }
#endif
    // A line whose start shows no runs is faded pixel by pixel, without looking back.
    int alike = 0;
    for (int x = 1; x < std::min(t.width(), 17); ++x) alike += s[x] == s[x - 1];
    if (alike < 4) {
      for (int x = 0; x < t.width(); ++x) d[x] = faded(s[x]);
      done();
      continue;
    }
    QRgb before = s[0], made = faded(before);
    for (int x = 0; x < t.width(); ++x) {
      if (s[x] != before) {
        before = s[x];
        made = faded(before);
      }
      d[x] = made;
    }
    done();
  }
  if (stream) render::StreamDone();
}

void MirrorPixels(QImage& dst, const QRect& area, const QImage& src, bool horizontal) {
  if (area.width() <= 0 || area.height() <= 0) return;
  const QRect c = area.intersected(dst.rect());
  // Pixel x of a line shows pixel mirrorX - x of the source line (left to right), or line y
  // shows line mirrorY - y as it is (top to bottom); only what lies in the source is drawn.
  const int mirrorX = area.left() + area.right(), mirrorY = area.top() + area.bottom();
  const int left = horizontal ? std::max(c.left(), mirrorX - src.width() + 1) : std::max(c.left(), 0);
  const int right = horizontal ? std::min(c.right(), mirrorX) : std::min(c.right(), src.width() - 1);
  if (left > right) return;
  for (int y = c.top(); y <= c.bottom(); ++y) {
    const int sy = horizontal ? y : mirrorY - y;
    if (sy < 0 || sy >= src.height()) continue;
    QRgb* d = Line(dst, y);
    const QRgb* s = Line(src, sy);
    if (!horizontal) {
      std::memcpy(d + left, s + left, sizeof(QRgb) * static_cast<size_t>(right - left + 1));
      continue;
    }
    for (int x = left; x <= right; ++x) d[x] = s[mirrorX - x];
  }
}

namespace {

// to <- the pixels of src at from through op, a line at a time; a whole large picture is made a
// line at a time aside and written past the caches.
template <class TOp>
void BlinkLines(QImage& dst, const QRect& to, const QImage& src, QPoint from, TOp op, const TLineMade& lineMade) {
  QRect t = to;
  if (!ClipCopy(t, from, dst.rect(), src.rect())) return;
  // The width held apart from the rectangle, whose address is taken: the pixel loop is then
  // free to run in vector steps.
  const int width = t.width();
  const bool stream = &dst != &src && render::WrittenPastCaches(width, t.height());
  static std::vector<QRgb> aside;  // the one thread's, kept
  if (stream) aside.resize(static_cast<size_t>(width));
  for (int y = 0; y < t.height(); ++y) {
    const QRgb* s = Line(src, from.y() + y) + from.x();
    QRgb* const target = Line(dst, t.top() + y) + t.left();
    QRgb* const d = stream ? aside.data() : target;
    for (int x = 0; x < width; ++x) d[x] = op(s[x]);
    if (lineMade) lineMade(d, t.left(), t.top() + y, width);
    if (stream) render::StreamPixels(target, d, width);
  }
  if (stream) render::StreamDone();
}

}  // namespace

void BlinkTextPixels(QImage& dst, const QRect& area, const QImage& src, QPoint from, TBlinkTextRule rule,
                     const TLineMade& lineMade) {
  if (area.width() <= 0 || area.height() <= 0) return;
  // The rule chosen once for the whole area, so each loop is a plain select on every pixel.
  const auto blank = [&](auto lit) {
    BlinkLines(dst, area, src, from, [lit](QRgb p) { return lit(Red(p) > 0, Green(p) > 0) ? kBlack : p; }, lineMade);
  };
  const auto clear = [&](quint32 bits) {
    BlinkLines(dst, area, src, from, [bits](QRgb p) { return p & ~bits; }, lineMade);
  };
  switch (rule) {
    case TBlinkTextRule::ClearRed: return clear(0x00FF0000u);
    case TBlinkTextRule::ClearGreen: return clear(0x0000FF00u);
    case TBlinkTextRule::ClearBlue: return clear(0x000000FFu);
    case TBlinkTextRule::ClearRedGreen: return clear(0x00FFFF00u);
    case TBlinkTextRule::BlankRedClass: return blank([](bool red, bool green) { return red && !green; });
    case TBlinkTextRule::BlankGreenClass: return blank([](bool red, bool green) { return !red && green; });
    case TBlinkTextRule::BlankYellowClass: return blank([](bool red, bool green) { return red && green; });
  }
}

void BlinkTextPixels(QImage& image, const QRect& area, TBlinkTextRule rule) {
  BlinkTextPixels(image, area, image, area.topLeft(), rule);
}

void DrawLinePixels(QImage& image, QPoint from, QPoint to, QRgb colour) {
  int x = from.x(), y = from.y();
  const int dx = std::abs(to.x() - x), sx = x < to.x() ? 1 : -1;
  const int dy = -std::abs(to.y() - y), sy = y < to.y() ? 1 : -1;
  int err = dx + dy;
  while (x != to.x() || y != to.y()) {
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height()) Line(image, y)[x] = colour;
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x += sx; }
    if (e2 <= dx) { err += dx; y += sy; }
  }
}

namespace {

// A stretch's rows handed on once written, each after the row below it is made: that row may
// be a copy of it.
class TRowsMade {
 public:
  TRowsMade(QImage& dst, const QRect& vis, const TLineMade& lineMade) : dst_(dst), vis_(vis), lineMade_(lineMade) {}
  ~TRowsMade() { Pass(); }
  void Made(int j) {
    if (!lineMade_) return;
    Pass();
    held_ = j;
  }

 private:
  void Pass() {
    if (held_ < 0) return;
    lineMade_(Line(dst_, vis_.top() + held_) + vis_.left(), vis_.left(), vis_.top() + held_, vis_.width());
    held_ = -1;
  }
  QImage& dst_;
  const QRect& vis_;
  const TLineMade& lineMade_;
  int held_ = -1;
};

// The output rectangle vis of a stretch from src by its taps across (h) and down (v).
void StretchByTaps(QImage& dst, const QRect& vis, const QImage& src, const TAxisTaps& h, const TAxisTaps& v,
                   const TLineMade& lineMade) {
  // The work buffers are the one thread's, kept from call to call: a frame of the 3D drum
  // stretches dozens of columns, and each would take its buffers anew.
  static std::vector<QRgb> row, acrossRow;
  static std::vector<quint16> sum;
  static TPairGroups plan;
  static TWideTaps wide;
  const int width = vis.width();
  const auto covered = [&](int i) { return h.Count(i) != 0; };
  TRowsMade rows(dst, vis, lineMade);
  // Rows found from the pictures' first bytes: asked of the picture, each row would first see
  // whether it must be detached (the drum stretches dozens of columns down every row).
  uchar* const outBits = dst.bits();
  const uchar* const inBits = src.constBits();
  const qsizetype outLine = dst.bytesPerLine(), inLine = src.bytesPerLine();
  const auto out = [&](int y) { return reinterpret_cast<QRgb*>(outBits + y * outLine); };
  const auto in = [&](int y) { return reinterpret_cast<const QRgb*>(inBits + y * inLine); };

  row.resize(static_cast<size_t>(std::max(width, src.width())));
  acrossRow.resize(static_cast<size_t>(width));
  if (h.pairs && v.pairs) {  // magnifying, or shrinking by less than half: straight to the target
#if defined(__x86_64__) || defined(__i386__)
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    plan.groups.clear();
    if (ssse3 && !h.identity) BuildPairGroups(plan, h, width, src.width());
#else
    plan.groups.clear();
#endif
    for (int j = 0; j < vis.height(); ++j) {
      const int r = v.pick[j];
      if (r < 0) continue;
      const quint32 a = v.mix[j];
      QRgb* const d = out(vis.top() + j) + vis.left();
      // A row made of the same source rows in the same shares as the one above it (a zoom's
      // rows come in twos) is that row again, still in the caches; where the row reaches every
      // pixel, so none of the target's own is taken from the row above.
      if (h.whole && j > 0 && v.pick[j - 1] == r && v.mix[j - 1] == a) {
        std::memcpy(d, out(vis.top() + j - 1) + vis.left(), sizeof(QRgb) * size_t(width));
        rows.Made(j);
        continue;
      }
      StretchPairsRow(in(r), a ? in(r + 1) : nullptr, a, h, plan, width, d, row, src.width());
      rows.Made(j);
    }
    return;
  }

  // Across, through the wide taps where the machine has the vector steps for them.
#if defined(__x86_64__) || defined(__i386__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  const bool wideAcross = avx2 && !h.identity && BuildWideTaps(wide, h, width, src.width());
  const auto across = [&](const QRgb* s, QRgb* out) {
    if (wideAcross) StretchRowWide(s, wide, width, out);
    else StretchRow(s, h, width, out);
  };
#else
  const auto across = [&](const QRgb* s, QRgb* out) { StretchRow(s, h, width, out); };
#endif
  if (v.single) {  // one source row each: across only
    for (int j = 0; j < vis.height(); ++j) {
      if (v.Count(j) == 0) continue;
      QRgb* d = out(vis.top() + j) + vis.left();
      if (h.whole) {
        across(in(v.src[v.start[j]]), d);
        rows.Made(j);
        continue;
      }
      across(in(v.src[v.start[j]]), row.data());
      for (int i = 0; i < width; ++i)
        if (covered(i)) d[i] = row[i];
      rows.Made(j);
    }
    return;
  }

  // Down first, over the source columns the row needs, then across (fewer rows are left to mix
  // across than the source has).
  const int lo = h.lowest, span = h.highest - h.lowest + 1;
  sum.resize(4 * static_cast<size_t>(span));
  for (int j = 0; j < vis.height(); ++j) {
    if (v.Count(j) == 0) continue;
    const int firstTap = v.start[j];
#if defined(__x86_64__) || defined(__i386__)
    if (avx2) {
      AccumulateRowAvx2<true>(sum.data(), in(v.src[firstTap]) + lo, v.weight[firstTap], span);
      for (int t = firstTap + 1; t < v.start[j + 1]; ++t)
        AccumulateRowAvx2<false>(sum.data(), in(v.src[t]) + lo, v.weight[t], span);
    } else
#endif
    {
      AccumulateRow<true>(sum.data(), in(v.src[firstTap]) + lo, v.weight[firstTap], span);
      for (int t = firstTap + 1; t < v.start[j + 1]; ++t)
        AccumulateRow<false>(sum.data(), in(v.src[t]) + lo, v.weight[t], span);
    }
    QRgb* d = out(vis.top() + j) + vis.left();
    if (h.identity) {
      SummedRow(sum.data(), width, d);
      rows.Made(j);
      continue;
    }
    SummedRow(sum.data(), span, row.data() + lo);
    across(row.data(), h.whole ? d : acrossRow.data());
    if (!h.whole)
      for (int i = 0; i < width; ++i)
        if (covered(i)) d[i] = acrossRow[i];
    rows.Made(j);
  }
}

}  // namespace

void StretchPixels(QImage& dst, const QRect& to, const QImage& src, const QRect& from, const QImage* blocks,
                   const TLineMade& lineMade) {
  if (to.width() <= 0 || to.height() <= 0 || from.width() <= 0 || from.height() <= 0) return;
  if (to.size() == from.size()) {
    CopyPixels(dst, to, src, from.topLeft());
    QRect cut = to;
    QPoint at = from.topLeft();
    if (lineMade && ClipCopy(cut, at, dst.rect(), src.rect()))
      for (int y = cut.top(); y <= cut.bottom(); ++y) lineMade(Line(dst, y) + cut.left(), cut.left(), y, cut.width());
    return;
  }
  if (&dst == &src) {
    const QImage copy = src.copy();
    return StretchPixels(dst, to, copy, from, nullptr, lineMade);
  }
  const QRect vis = to.intersected(dst.rect());
  if (vis.isEmpty()) return;
  static TAxisTaps h, v, halvedH, halvedV;  // the one thread's, kept
  AxisTaps(h, to.left(), to.width(), vis.left(), vis.right() + 1, from.left(), from.width(), src.width());
  AxisTaps(v, to.top(), to.height(), vis.top(), vis.bottom() + 1, from.top(), from.height(), src.height());
  if (h.highest < 0 || v.highest < 0) return;
  if (blocks && blocks->width() >= (src.width() + 1) / 2 && blocks->height() >= (src.height() + 1) / 2 &&
      blocks->depth() == 32) {
    HalveTaps(h, halvedH);
    HalveTaps(v, halvedV);
    return StretchByTaps(dst, vis, *blocks, halvedH, halvedV, lineMade);
  }
  StretchByTaps(dst, vis, src, h, v, lineMade);
}

#if defined(__x86_64__) || defined(__i386__)
// n target pixels of one line of a turn, four positions a step: the same sums of the same
// products as the plain loop, whose ceiling is the rounding up here. Every position lies in the
// source (the caller turns only the run of the line that lands there), so none is tested. The
// pixels are read from source at the positions shifted right by shift (a halved picture's).
__attribute__((target("avx2"))) void TurnLineAvx2(const double* pc, const double* ps, int n, double ys, double yc,
                                                  bool counterClockwise, int cx, int cy, const QRgb* source,
                                                  int stride, int shift, QRgb* d) {
  const __m256d vys = _mm256_set1_pd(ys), vyc = _mm256_set1_pd(yc);
  const __m128i vcx = _mm_set1_epi32(cx), vcy = _mm_set1_epi32(cy), vstride = _mm_set1_epi32(stride);
  const __m128i vshift = _mm_cvtsi32_si128(shift);
  const int* const source32 = reinterpret_cast<const int*>(source);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m256d c = _mm256_loadu_pd(pc + i), s = _mm256_loadu_pd(ps + i);
    const __m256d fx = counterClockwise ? _mm256_add_pd(c, vys) : _mm256_sub_pd(c, vys);
    const __m256d fy = counterClockwise ? _mm256_sub_pd(vyc, s) : _mm256_add_pd(s, vyc);
    const __m128i sx = _mm_srl_epi32(_mm_add_epi32(_mm256_cvtpd_epi32(_mm256_ceil_pd(fx)), vcx), vshift);
    const __m128i sy = _mm_srl_epi32(_mm_add_epi32(_mm256_cvtpd_epi32(_mm256_ceil_pd(fy)), vcy), vshift);
    const __m128i index = _mm_add_epi32(_mm_mullo_epi32(sy, vstride), sx);
    alignas(16) int at[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(at), index);
    for (int k = 0; k < 4; ++k) d[i + k] = QRgb(source32[at[k]]);
  }
  for (; i < n; ++i) {
    const int sx = CeilToInt(counterClockwise ? pc[i] + ys : pc[i] - ys) + cx;
    const int sy = CeilToInt(counterClockwise ? yc - ps[i] : ps[i] + yc) + cy;
    d[i] = source[qsizetype(sy >> shift) * stride + (sx >> shift)];
  }
}

// The same eight positions a step, where the machine has 512-bit steps: the conversion rounds
// up as it converts, the ceiling and the conversion of the four-step loop in one.
__attribute__((target("avx512f,avx512vl"))) void TurnLineAvx512(const double* pc, const double* ps, int n, double ys,
                                                               double yc, bool counterClockwise, int cx, int cy,
                                                               const QRgb* source, int stride, int shift, QRgb* d) {
  const __m512d vys = _mm512_set1_pd(ys), vyc = _mm512_set1_pd(yc);
  const __m256i vcx = _mm256_set1_epi32(cx), vcy = _mm256_set1_epi32(cy), vstride = _mm256_set1_epi32(stride);
  const __m128i vshift = _mm_cvtsi32_si128(shift);
  const int* const source32 = reinterpret_cast<const int*>(source);
  constexpr int kUp = _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m512d c = _mm512_loadu_pd(pc + i), s = _mm512_loadu_pd(ps + i);
    const __m512d fx = counterClockwise ? _mm512_add_pd(c, vys) : _mm512_sub_pd(c, vys);
    const __m512d fy = counterClockwise ? _mm512_sub_pd(vyc, s) : _mm512_add_pd(s, vyc);
    const __m256i sx = _mm256_srl_epi32(_mm256_add_epi32(_mm512_maskz_cvt_roundpd_epi32(0xFF, fx, kUp), vcx), vshift);
    const __m256i sy = _mm256_srl_epi32(_mm256_add_epi32(_mm512_maskz_cvt_roundpd_epi32(0xFF, fy, kUp), vcy), vshift);
    const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(sy, vstride), sx);
    alignas(32) int at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
    for (int k = 0; k < 8; ++k) d[i + k] = QRgb(source32[at[k]]);
  }
  if (i < n) TurnLineAvx2(pc + i, ps + i, n - i, ys, yc, counterClockwise, cx, cy, source, stride, shift, d + i);
}
#endif

namespace {

// The first x of [lo, hi) at which pred holds, pred failing up to some x and holding from there
// on (hi: nowhere).
template <class TPred>
int FirstHolding(int lo, int hi, TPred pred) {
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (pred(mid)) hi = mid;
    else lo = mid + 1;
  }
  return lo;
}

// [from, to) of the x at which coordinate(x), moving one way only along [0, width), lies in
// [0, size).
template <class TCoordinate>
void CutToSource(TCoordinate coordinate, int width, int size, int& from, int& to) {
  if (coordinate(width - 1) >= coordinate(0)) {
    from = std::max(from, FirstHolding(0, width, [&](int x) { return coordinate(x) >= 0; }));
    to = std::min(to, FirstHolding(0, width, [&](int x) { return coordinate(x) >= size; }));
  } else {
    from = std::max(from, FirstHolding(0, width, [&](int x) { return coordinate(x) < size; }));
    to = std::min(to, FirstHolding(0, width, [&](int x) { return coordinate(x) < 0; }));
  }
}

}  // namespace

bool HalvePixels(const QImage& source, QImage& halved) {
  const int w = source.width(), h = source.height();
  if (w <= 0 || h <= 0) return false;
  const QSize size((w + 1) / 2, (h + 1) / 2);
  if (halved.size() != size || halved.format() != QImage::Format_RGB32) halved = QImage(size, QImage::Format_RGB32);
#ifdef __SSE2__
  const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
#endif
  for (int j = 0; j < size.height(); ++j) {
    const QRgb* r0 = Line(source, 2 * j);
    const QRgb* r1 = 2 * j + 1 < h ? Line(source, 2 * j + 1) : r0;
    QRgb* d = Line(halved, j);
    int i = 0;
#ifdef __SSE2__
    for (; 2 * i + 4 <= w; i += 2) {  // two blocks a step
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + 2 * i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + 2 * i));
      const __m128i lefts = _mm_shuffle_epi32(a, _MM_SHUFFLE(2, 2, 0, 0));
      const __m128i same = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(a, lefts), _mm_cmpeq_epi32(b, lefts)),
                                         _mm_cmpeq_epi32(_mm_and_si128(a, alpha), alpha));
      if (_mm_movemask_epi8(same) != 0xFFFF) return false;
      _mm_storel_epi64(reinterpret_cast<__m128i*>(d + i), _mm_shuffle_epi32(a, _MM_SHUFFLE(2, 0, 2, 0)));
    }
#endif
    for (; 2 * i < w; ++i) {
      const int x = 2 * i, x1 = std::min(x + 1, w - 1);
      const QRgb p = r0[x];
      if ((p >> 24) != 0xFF || r0[x1] != p || r1[x] != p || r1[x1] != p) return false;
      d[i] = p;
    }
  }
  return true;
}

void RotateBitmap(const QImage& source, QImage& dest, bool counterClockwise, double angle, const QImage* blocks,
                  const TLineMade& lineMade) {
  const int W = dest.width(), H = dest.height();
  if (W <= 0 || H <= 0) return;
  while (angle >= 360) angle -= 360;
  const double r = -angle * 0.017453292519943295;
  const double c = std::cos(r), s = std::sin(r);
  const int cx = W / 2, cy = H / 2;
  const int sw = std::min(W, source.width()), sh = std::min(H, source.height());
  // The picture read: the source, or its halved blocks at positions shifted right by one.
  if (blocks && (blocks->width() < (sw + 1) / 2 || blocks->height() < (sh + 1) / 2 ||
                 blocks->depth() != 32))
    blocks = nullptr;
  const QImage& read = blocks ? *blocks : source;
  const int shift = blocks ? 1 : 0;
  const int readHeight = sh > 0 ? ((sh - 1) >> shift) + 1 : 0;
  static std::vector<const QRgb*> rows;  // the one thread's, kept
  static std::vector<double> xc, xs;
  static std::vector<int> runFrom, runTo;
  rows.resize(static_cast<size_t>(readHeight));
  for (int y = 0; y < readHeight; ++y) rows[y] = Line(read, y);
  // The products of each column, once: the sums below are the same sums of the same products.
  xc.resize(static_cast<size_t>(W));
  xs.resize(static_cast<size_t>(W));
  for (int x = 0; x < W; ++x) {
    xc[x] = (x - cx) * c;
    xs[x] = (x - cx) * s;
  }
  const auto sourceX = [&](int x, double ys) { return CeilToInt(counterClockwise ? xc[x] + ys : xc[x] - ys) + cx; };
  const auto sourceY = [&](int x, double yc) { return CeilToInt(counterClockwise ? yc - xs[x] : xs[x] + yc) + cy; };
  // Along a target row each source position moves one way only (a product of x and a constant,
  // rounded, shifted and rounded up), so the pixels that land inside the source form one run,
  // found by halving: the rest of the row is black without a look at the source.
  uchar* const target = dest.bits();
  const qsizetype targetLine = dest.bytesPerLine();
  const auto targetRow = [&](int y) { return reinterpret_cast<QRgb*>(target + y * targetLine); };
  // Tiles of the target keep the reads of a turned picture close together, and the source
  // lines of the next tile are fetched while one is turned; each pixel is computed on its own,
  // so the order does not change the result. Wide and low: a tile's source lines stay in the
  // first caches while its few rows are turned, and its target rows are written in long runs
  // (square tiles of 32 took 1.5 times as long on the largest board at zoom 2).
  constexpr int kTileW = 256, kTileH = 8;
  // A target larger than the caches has each band of rows made aside and written past them:
  // written in place, every line would first be read from memory.
  const bool stream = render::WrittenPastCaches(W, H);
  static std::vector<QRgb> band;
  if (stream) band.resize(size_t(W) * kTileH);
  int bandTop = 0;
  const auto made = [&](int y) { return stream ? band.data() + size_t(y - bandTop) * size_t(W) : targetRow(y); };
  const auto fillBlack = [&](int y) {
    std::fill(made(y), made(y) + runFrom[y], kBlack);
    std::fill(made(y) + runTo[y], made(y) + W, kBlack);
  };
  runFrom.resize(static_cast<size_t>(H));
  runTo.resize(static_cast<size_t>(H));
  for (int y = 0; y < H; ++y) {
    const double dy = y - cy, ys = dy * s, yc = dy * c;
    int from = 0, to = sw > 0 && sh > 0 ? W : 0;
    if (to > 0) {
      CutToSource([&](int x) { return sourceX(x, ys); }, W, sw, from, to);
      CutToSource([&](int x) { return sourceY(x, yc); }, W, sh, from, to);
    }
    to = std::max(to, from);
    runFrom[y] = from;
    runTo[y] = to;
    if (!stream) fillBlack(y);
  }
#if defined(__x86_64__) || defined(__i386__)
  // Whole positions fit 32 bits when the source's rows do.
  const qsizetype stride = read.bytesPerLine() / qsizetype(sizeof(QRgb));
  static const bool avx2Here = __builtin_cpu_supports("avx2");
  const bool avx2 = avx2Here && sw > 0 && sh > 0 && qsizetype(readHeight) * stride < (qsizetype(1) << 31);
  static const bool avx512Here = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
  const bool avx512 = avx2 && avx512Here;
  const QRgb* pixels = reinterpret_cast<const QRgb*>(read.constBits());
#endif
  const auto fetchTile = [&](int tx, int ty) {
    const int x1 = std::min(tx + kTileW, W) - 1, y1 = std::min(ty + kTileH, H) - 1;
    int lx = sw, hx = -1, ly = sh, hy = -1;
    for (const int y : {ty, y1})
      for (const int x : {tx, x1}) {
        const double dy = y - cy;
        const int px = sourceX(x, dy * s), py = sourceY(x, dy * c);
        lx = std::min(lx, px);
        hx = std::max(hx, px);
        ly = std::min(ly, py);
        hy = std::max(hy, py);
      }
    lx = std::max(lx, 0);
    hx = std::min(hx, sw - 1);
    for (int py = std::max(ly, 0) >> shift; py <= std::min(hy, sh - 1) >> shift; ++py)
      for (int px = (lx >> shift) & ~15; px <= hx >> shift; px += 16) __builtin_prefetch(rows[py] + px);
  };
  for (int ty = 0; ty < H; ty += kTileH) {
    const int bandBottom = std::min(ty + kTileH, H);
    bandTop = ty;
    if (stream)
      for (int y = ty; y < bandBottom; ++y) fillBlack(y);
    for (int tx = 0; tx < W; tx += kTileW) {
      if (tx + kTileW < W) fetchTile(tx + kTileW, ty);
      for (int y = ty; y < std::min(ty + kTileH, H); ++y) {
        const int x0 = std::max(tx, runFrom[y]), x1 = std::min(tx + kTileW, runTo[y]);
        if (x0 >= x1) continue;
        const double dy = y - cy, ys = dy * s, yc = dy * c;
        QRgb* d = made(y);
#if defined(__x86_64__) || defined(__i386__)
        if (avx512) {
          TurnLineAvx512(xc.data() + x0, xs.data() + x0, x1 - x0, ys, yc, counterClockwise, cx, cy, pixels, int(stride),
                         shift, d + x0);
          continue;
        }
        if (avx2) {
          TurnLineAvx2(xc.data() + x0, xs.data() + x0, x1 - x0, ys, yc, counterClockwise, cx, cy, pixels, int(stride), shift,
                       d + x0);
          continue;
        }
#endif
        for (int x = x0; x < x1; ++x) {
          const int sx = sourceX(x, ys), sy = sourceY(x, yc);
          d[x] = (unsigned(sx) < unsigned(sw) && unsigned(sy) < unsigned(sh)) ? rows[sy >> shift][sx >> shift] : kBlack;
        }
      }
    }
    for (int y = ty; y < bandBottom; ++y) {
      if (lineMade) lineMade(made(y), 0, y, W);
      if (stream) render::StreamPixels(targetRow(y), made(y), W);
    }
  }
  if (stream) render::StreamDone();
}

}  // namespace preview
