#include "render/StreamPixels.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace render {

#if defined(__x86_64__) || defined(__i386__)
namespace {

// From a 32-byte boundary of d on, eight pixels a store.
__attribute__((target("avx"))) int StreamAvx(QRgb* d, const QRgb* s, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8)
    _mm256_stream_si256(reinterpret_cast<__m256i*>(d + i), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)));
  return i;
}

// From a 16-byte boundary of d on, four pixels a store (SSE2 is in every 64-bit x86).
__attribute__((target("sse2"))) int StreamSse2(QRgb* d, const QRgb* s, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4)
    _mm_stream_si128(reinterpret_cast<__m128i*>(d + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
  return i;
}

}  // namespace

void StreamPixels(QRgb* d, const QRgb* s, int n) {
  static const bool avx = __builtin_cpu_supports("avx");
  static const bool sse2 = __builtin_cpu_supports("sse2");
  const int boundary = avx ? 32 : 16;
  // Pixels up to the store boundary the plain way (a pixel is 4-aligned, so it is reached).
  int head = int(((boundary - (reinterpret_cast<std::uintptr_t>(d) & (boundary - 1))) & (boundary - 1)) / sizeof(QRgb));
  if (head > n || (!avx && !sse2)) head = n;
  std::memcpy(d, s, sizeof(QRgb) * size_t(head));
  int i = head;
  if (i < n) i += avx ? StreamAvx(d + i, s + i, n - i) : StreamSse2(d + i, s + i, n - i);
  std::memcpy(d + i, s + i, sizeof(QRgb) * size_t(n - i));
}

void StreamDone() { _mm_sfence(); }
#else
void StreamPixels(QRgb* d, const QRgb* s, int n) { std::memcpy(d, s, sizeof(QRgb) * size_t(n)); }
void StreamDone() {}
#endif

}  // namespace render
