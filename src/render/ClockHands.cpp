/*
 * Draws an analog clock by turning the time into three frame numbers, reading those frames from a
 * movie file, checking each header, and ORing the decoded pictures over the target. Reading and
 * drawing are separate passes, so a failure on the last hand leaves the target untouched.
 */
#include "render/ClockHands.h"

#include <QFileInfo>

#include <array>

#include "lang/ProgramTexts.h"
#include "render/BoardPictureFile.h"
#include "render/BoardPixelBuffer.h"

namespace render {

TClockHandFrames ClockHandFrames(const QTime& time) {
  // The hour hand moves one position every 12 minutes: 15:40 gives 3 x 5 + 40 / 12 = 18, and 11:59
  // gives 59, the last hour frame.
  const int hour12 = time.hour() % 12;
  return {hour12 * 5 + time.minute() / 12, 60 + time.minute(), 120 + time.second()};
}

bool IsClockHeader(int frameTotal, int width, int height) {
  return frameTotal == ClockFrameCount && width == height && (width == 32 || width == 48 || width == 64);
}

void OrPicture(QImage& target, const QImage& layer, int x, int y) {
  if (target.isNull() || layer.isNull()) return;
  if (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32)
    target = target.convertToFormat(QImage::Format_RGB32);
  const QImage src = layer.convertToFormat(QImage::Format_RGB32);
  // Clipping first keeps both row pointers in bounds, also for a negative x or y.
  const QRect area = QRect(x, y, src.width(), src.height()).intersected(target.rect());
  for (int ty = area.top(); ty <= area.bottom(); ++ty) {
    const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(ty - y));
    QRgb* d = reinterpret_cast<QRgb*>(target.scanLine(ty));
    // Alpha is forced on so the result stays opaque in an ARGB32 target.
    for (int tx = area.left(); tx <= area.right(); ++tx) d[tx] |= s[tx - x] | 0xFF000000u;
  }
}

bool DrawClockHands(QImage& target, const QString& path, int x, int y, const QTime& time, QString* error) {
  const TClockHandFrames hands = ClockHandFrames(time);
  // All three frames are read before any is drawn, so a bad file draws nothing.
  std::array<TBoardFileFrame, 3> frames;
  const std::array<int, 3> indexes{hands.hour, hands.minute, hands.second};
  for (size_t i = 0; i < frames.size(); ++i) {
    if (!ReadBoardFileFrame(path, indexes[i], true, frames[i], error)) return false;
    const TBoardFileHeader& h = frames[i].header;
    if (!IsClockHeader(h.FrameTotal, h.Width, h.Height)) {
      if (error)
        *error = lang::TextInForce("RenderNoClockPicture")
                     .arg(QFileInfo(path).fileName())
                     .arg(h.FrameTotal)
                     .arg(h.Width)
                     .arg(h.Height);
      return false;
    }
  }
  for (const TBoardFileFrame& f : frames)
    OrPicture(target, DecodeBoardFrame(f.frame, f.header.Width, f.header.Height, f.header.ColorDepth), x, y);
  return true;
}

}  // namespace render
