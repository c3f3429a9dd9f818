#pragma once
// Pixels written past the caches. A whole picture of the largest board at the preview's zoom
// (31 MB) is larger than the caches: writing it the plain way first reads every line it writes
// into them, and pushes out what the next step reads. Non-temporal stores write the lines
// straight to memory.
#include <QRgb>
#include <QtGlobal>

namespace render {

// Writes of at least this many bytes in one go take the non-temporal stores.
inline constexpr qsizetype kStreamBytes = qsizetype(8) << 20;
// Whether a write of width x height pixels is that large.
inline bool WrittenPastCaches(qsizetype width, qsizetype height) {
  return width * height * qsizetype(sizeof(QRgb)) >= kStreamBytes;
}

// n pixels from s to d, the bytes memcpy gives, by non-temporal stores where the machine has
// them (checked at run time). The ranges must not overlap.
void StreamPixels(QRgb* d, const QRgb* s, int n);
// After the last StreamPixels of a picture: its stores are seen before anything after it.
void StreamDone();

}  // namespace render
