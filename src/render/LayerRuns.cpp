/*
 * Lays the non-black pixels of a layer over another picture, black counting as transparent. Find
 * cuts each row of the layer into runs of lit pixels and stores their colours in one buffer;
 * LayRow copies the runs that fall within a span. The drawing methods call Ready before they read
 * the tables, which repeats the search only when the layer's cache key has changed. One object
 * therefore serves one layer best, as alternating layers would be searched again each time.
 */
#include "render/LayerRuns.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "render/StreamPixels.h"

namespace render {

void TLayerRuns::Find(const QImage& layer) {
  // The key of the layer itself and not of the converted copy below, since Ready compares it with
  // the picture the caller passes.
  key_ = layer.cacheKey();
  found_ = true;
  const QImage rgb = layer.convertToFormat(QImage::Format_RGB32);
  height_ = rgb.height();
  runs_.clear();
  pixels_.clear();
  rows_.assign(static_cast<size_t>(height_), {});
  // The width asked once: a call per pixel was most of the search on a large board.
  const int width = rgb.width();
  for (int y = 0; y < height_; ++y) {
    const int first = static_cast<int>(runs_.size());
    const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < width;) {
      // A background is mostly black: eight black pixels are passed over at once.
      if (x + 8 <= width && ((line[x] | line[x + 1] | line[x + 2] | line[x + 3] | line[x + 4] | line[x + 5] | line[x + 6] |
                              line[x + 7]) & 0xFFFFFFu) == 0) {
        x += 8;
        continue;
      }
      // Reached when the next eight pixels are not all black or fewer than eight are left. The
      // mask ignores the top byte, so only the colour decides.
      if ((line[x] & 0xFFFFFFu) == 0) {
        ++x;
        continue;
      }
      const int from = x;
      while (x < width && (line[x] & 0xFFFFFFu) != 0) ++x;
      // An index and not a pointer, because pixels_ may move as it grows. Lit pixels at 5 to 7
      // give from 5, x 8 and a run of length 3.
      const qsizetype at = qsizetype(pixels_.size());
      pixels_.resize(size_t(at) + size_t(x - from));
      // The top byte is set to opaque, so SameRuns can compare whole pixels as bytes.
      for (int i = from; i < x; ++i) pixels_[size_t(at + i - from)] = line[i] | 0xFF000000u;
      runs_.push_back({from, x - from, at});
    }
    const TRowRuns made{first, static_cast<int>(runs_.size())};
    // A row equal to the one above shares its runs. Its own are the last ones appended, so cutting
    // both buffers back removes exactly them; pixels_ goes first, because the length to keep is
    // read from a run that the next step drops.
    if (y > 0 && SameRuns(rows_[size_t(y) - 1], made)) {
      if (made.first != made.end) pixels_.resize(size_t(runs_[size_t(made.first)].at));
      runs_.resize(size_t(made.first));
      rows_[size_t(y)] = rows_[size_t(y) - 1];
    } else {
      rows_[size_t(y)] = made;
    }
  }
}

void TLayerRuns::Ready(const QImage& layer) {
  if (!found_ || layer.cacheKey() != key_) Find(layer);
}

bool TLayerRuns::SameRuns(TRowRuns a, TRowRuns b) const {
  if (a.end - a.first != b.end - b.first) return false;
  for (int i = 0; i < a.end - a.first; ++i) {
    const TRun& p = runs_[size_t(a.first + i)];
    const TRun& q = runs_[size_t(b.first + i)];
    // The at of the two runs differs even for equal rows and is not compared. Equal lengths are
    // settled before memcmp, so its byte count holds for both.
    if (p.x != q.x || p.length != q.length ||
        std::memcmp(pixels_.data() + p.at, pixels_.data() + q.at, sizeof(QRgb) * size_t(p.length)) != 0)
      return false;
  }
  return true;
}

// line points at the pixel for column left, not at column 0. With left 12, a run at 10 of length 6
// is cut to 12 to 16: two stored pixels are skipped and four are written from line[0] on. The
// tables must already be those of the layer.
void TLayerRuns::LayRow(QRgb* line, int y, int left, int width) const {
  // The pixels are read one after another from a buffer of the lit ones alone.
  const int right = left + width;
  for (int r = rows_[size_t(y)].first; r < rows_[size_t(y)].end; ++r) {
    const TRun run = runs_[size_t(r)];
    const int from = std::max(run.x, left), to = std::min(run.x + run.length, right);
    if (from >= to) continue;
    const int length = to - from;
    const QRgb* in = pixels_.data() + run.at + (from - run.x);
    QRgb* out = line + (from - left);
    // Frames of lines give many runs of a pixel or two: not worth a call each.
    if (length > 8) std::memcpy(out, in, sizeof(QRgb) * static_cast<size_t>(length));
    else
      for (int i = 0; i < length; ++i) out[i] = in[i];
  }
}

void TLayerRuns::Overlay(QImage& target, const QImage& layer) {
  if (target.isNull() || layer.isNull()) return;
  Ready(layer);
  const int width = target.width(), rows = std::min(target.height(), height_);
  // Fetched once before the loop; bits() also detaches target, so other pictures sharing its data
  // keep theirs.
  uchar* bits = target.bits();
  const qsizetype bytesPerLine = target.bytesPerLine();
  for (int y = 0; y < rows; ++y)
    if (Lit(y)) LayRow(reinterpret_cast<QRgb*>(bits + y * bytesPerLine), y, 0, width);
}

// A target of the right size and format is reused. Its old content does not matter, as each row is
// written in full from under, whose pixels are read as 32-bit.
void TLayerRuns::OverlayOnto(QImage& target, const QImage& under, const QImage& layer) {
  if (target.size() != under.size() || target.format() != QImage::Format_RGB32)
    target = QImage(under.size(), QImage::Format_RGB32);
  if (target.isNull()) return;
  if (!layer.isNull()) Ready(layer);
  const int width = target.width(), layered = layer.isNull() ? 0 : std::min(target.height(), height_);
  const size_t rowBytes = static_cast<size_t>(width) * sizeof(QRgb);
  uchar* bits = target.bits();
  const qsizetype bytesPerLine = target.bytesPerLine();
  // A large picture's lines are made aside and written past the caches.
  const bool stream = WrittenPastCaches(width, target.height());
  static std::vector<QRgb> aside;  // the one thread's, kept
  if (stream) aside.resize(static_cast<size_t>(width));
  // Each line copied and laid over while it is at hand.
  for (int y = 0; y < target.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(bits + y * bytesPerLine);
    const auto* from = reinterpret_cast<const QRgb*>(under.constScanLine(y));
    // The bound is tested first, so Lit is not asked about a row the layer lacks. A null layer
    // makes layered 0 and the whole picture a plain copy.
    if (y >= layered || !Lit(y)) {
      if (stream) StreamPixels(line, from, width);
      else std::memcpy(line, from, rowBytes);
      continue;
    }
    // Copy and runs are combined in made, so a streamed line goes to the target once, already
    // complete.
    QRgb* made = stream ? aside.data() : line;
    std::memcpy(made, from, rowBytes);
    LayRow(made, y, 0, width);
    if (stream) StreamPixels(line, made, width);
  }
  if (stream) StreamDone();
}

void TLayerRuns::OverlayLine(QRgb* line, int row, int left, int width, const QImage& layer) {
  if (layer.isNull()) return;
  Ready(layer);
  // A row above or below the layer leaves the line as it was.
  if (row >= 0 && row < height_ && Lit(row)) LayRow(line, row, left, width);
}

}  // namespace render
