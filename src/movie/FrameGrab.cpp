#include "movie/FrameGrab.h"

#include <algorithm>
#include <vector>

namespace movie {
namespace {
// Source span [first, last) of picture pixels that destination pixel i covers along one axis.
struct TSpan {
  int first = 0;
  int last = 0;
};

std::vector<TSpan> Spans(int origin, int regionSize, int boardSize, int pictureSize, TScaleMode mode) {
  std::vector<TSpan> spans(static_cast<size_t>(boardSize));
  for (int i = 0; i < boardSize; ++i) {
    const long long from = static_cast<long long>(i) * regionSize;
    int first = origin + static_cast<int>(from / boardSize);
    int last = first + 1;  // plain: the one pixel the destination lands on
    if (mode == TScaleMode::Averaging)
      last = std::max(first + 1, origin + static_cast<int>((from + regionSize + boardSize - 1) / boardSize));
    spans[static_cast<size_t>(i)] = {std::clamp(first, 0, pictureSize), std::clamp(last, 0, pictureSize)};
  }
  return spans;
}

// True when every board pixel takes a picture pixel, so no black is needed anywhere.
bool Covers(const std::vector<TSpan>& spans) {
  return std::all_of(spans.begin(), spans.end(), [](TSpan s) { return s.first < s.last; });
}
}  // namespace

QImage GrabRegion(const QImage& source, TRegion region, TSize board, TScaleMode mode) {
  if (board.width <= 0 || board.height <= 0) return {};
  QImage frame(board.width, board.height, QImage::Format_RGB888);
  if (frame.isNull()) return frame;
  // The rows are reached through one pointer each: a scan line asked for by number is checked
  // for sharing every time, and this runs for every picture of a clip.
  uchar* const target = frame.bits();
  const qsizetype targetLine = frame.bytesPerLine();
  if (source.isNull() || region.width <= 0 || region.height <= 0) {
    std::fill_n(target, targetLine * board.height, uchar(0));
    return frame;
  }
  const QImage picture = source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
  const auto columns = Spans(region.x, region.width, board.width, picture.width(), mode);
  const auto rows = Spans(region.y, region.height, board.height, picture.height(), mode);
  if (!Covers(columns) || !Covers(rows)) std::fill_n(target, targetLine * board.height, uchar(0));  // black outside
  const uchar* const pixels = picture.constBits();
  const qsizetype pictureLine = picture.bytesPerLine();
  const auto line = [&](int y) { return reinterpret_cast<const QRgb*>(pixels + y * pictureLine); };
  if (mode == TScaleMode::Plain) {
    // One picture pixel per board pixel: no sums to make.
    for (int y = 0; y < board.height; ++y) {
      const TSpan rs = rows[static_cast<size_t>(y)];
      if (rs.first >= rs.last) continue;
      const QRgb* in = line(rs.first);
      uchar* out = target + y * targetLine;
      for (int x = 0; x < board.width; ++x, out += 3) {
        const TSpan cs = columns[static_cast<size_t>(x)];
        if (cs.first >= cs.last) continue;
        const QRgb p = in[cs.first];
        out[0] = static_cast<uchar>(qRed(p));
        out[1] = static_cast<uchar>(qGreen(p));
        out[2] = static_cast<uchar>(qBlue(p));
      }
    }
    return frame;
  }
  for (int y = 0; y < board.height; ++y) {
    const TSpan rs = rows[static_cast<size_t>(y)];
    uchar* out = target + y * targetLine;
    for (int x = 0; x < board.width; ++x, out += 3) {
      const TSpan cs = columns[static_cast<size_t>(x)];
      if (rs.first >= rs.last || cs.first >= cs.last) continue;  // outside the picture: black
      unsigned sum[3] = {0, 0, 0};
      for (int sy = rs.first; sy < rs.last; ++sy) {
        const QRgb* in = line(sy) + cs.first;
        for (int sx = cs.first; sx < cs.last; ++sx, ++in) {
          sum[0] += qRed(*in);
          sum[1] += qGreen(*in);
          sum[2] += qBlue(*in);
        }
      }
      const unsigned count = static_cast<unsigned>((rs.last - rs.first) * (cs.last - cs.first));
      for (int c = 0; c < 3; ++c) out[c] = static_cast<uchar>((sum[c] + count / 2) / count);
    }
  }
  return frame;
}

}  // namespace movie
