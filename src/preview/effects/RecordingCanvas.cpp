/*
 * Keeps a size for each surface and a list of text lines instead of pixels. The constructor seeds
 * the sizes without logging, Create and Release change both the sizes and the log, and the drawing
 * calls only append to the log. Lines stand in call order, so a test sees the sequence of
 * operations as well as their rectangles. Source and target sizes are not checked against each
 * other, so a rectangle outside its surface is written as given.
 */
#include "preview/effects/RecordingCanvas.h"

namespace preview {

namespace {

// What follows an operation that lays the background as it draws.
QString BackgroundMark(bool background) { return background ? QStringLiteral(" +background") : QString(); }

// Zero and negative extents both fail, so a step that computes an empty strip leaves no line in
// the log.
bool Draws(const QRect& r) { return r.width() > 0 && r.height() > 0; }

QString PointText(QPoint p) { return QStringLiteral("%1,%2").arg(p.x()).arg(p.y()); }

// The mask drops the alpha byte and the padding keeps six digits: 0xFFFFFF00 gives #ffff00 and
// 0xFF00000A gives #00000a.
QString ColourText(QRgb c) { return QStringLiteral("#%1").arg(c & 0xFFFFFFu, 6, 16, QLatin1Char('0')); }

}  // namespace

TRecordingCanvas::TRecordingCanvas(QSize source, QSize paint, QSize outgoing, QSize previous) {
  sizes_[static_cast<int>(TSurface::Source)] = source;
  sizes_[static_cast<int>(TSurface::Paint)] = paint;
  // A default QSize is invalid, so a picture that was not given takes the paint size; an explicit
  // 0x0 is valid and stays.
  sizes_[static_cast<int>(TSurface::Outgoing)] = outgoing.isValid() ? outgoing : paint;
  sizes_[static_cast<int>(TSurface::Previous)] = previous.isValid() ? previous : paint;
}

QString TRecordingCanvas::RectText(const QRect& r) {
  return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QSize TRecordingCanvas::Size(TSurface s) const { return sizes_[static_cast<int>(s)]; }

void TRecordingCanvas::Create(TSurface s, QSize size) {
  sizes_[static_cast<int>(s)] = size;
  ops_ << QStringLiteral("create %1 %2x%3").arg(SurfaceName(s)).arg(size.width()).arg(size.height());
}

void TRecordingCanvas::Release(TSurface s) {
  // Size reports an invalid QSize for a released surface until the next Create.
  sizes_[static_cast<int>(s)] = QSize();
  ops_ << QStringLiteral("release %1").arg(SurfaceName(s));
}

void TRecordingCanvas::Fill(TSurface s, const QRect& r, QRgb colour) {
  if (Draws(r)) ops_ << QStringLiteral("fill %1 %2 %3").arg(SurfaceName(s), RectText(r), ColourText(colour));
}

void TRecordingCanvas::Copy(TSurface dst, const QRect& to, TSurface src, QPoint from) {
  if (!Draws(to)) return;
  // The source rectangle is the from point with the target's size, so a copy to 190,0,2,64 from
  // 0,0 reads 0,0,2,64.
  ops_ << QStringLiteral("copy %1 %2 -> %3 %4")
              .arg(SurfaceName(src), RectText(QRect(from, to.size())), SurfaceName(dst), PointText(to.topLeft()));
}

void TRecordingCanvas::Stretch(TSurface dst, const QRect& to, TSurface src, const QRect& from) {
  if (!Draws(to) || !Draws(from)) return;
  ops_ << QStringLiteral("stretch %1 %2 -> %3 %4").arg(SurfaceName(src), RectText(from), SurfaceName(dst), RectText(to));
}

void TRecordingCanvas::Xor(TSurface dst, const QRect& to, TSurface src, QPoint from) {
  if (!Draws(to)) return;
  ops_ << QStringLiteral("xor %1 %2 -> %3 %4")
              .arg(SurfaceName(src), RectText(QRect(from, to.size())), SurfaceName(dst), PointText(to.topLeft()));
}

void TRecordingCanvas::Fade(TSurface dst, const QRect& to, TSurface src, QPoint from, const TFadeTable& table,
                            bool background) {
  if (!Draws(to)) return;
  // The + binds tighter than <<, so the background mark ends this same line rather than becoming
  // an entry of its own.
  ops_ << QStringLiteral("fade %1% %2 %3 -> %4 %5")
                  .arg(table.Percent)
                  .arg(SurfaceName(src), RectText(QRect(from, to.size())), SurfaceName(dst), PointText(to.topLeft())) +
              BackgroundMark(background);
}

void TRecordingCanvas::Mirror(TSurface dst, const QRect& area, TSurface src, bool horizontal) {
  if (!Draws(area)) return;
  ops_ << QStringLiteral("mirror-%1 %2 %3 -> %4")
              .arg(horizontal ? QStringLiteral("h") : QStringLiteral("v"), SurfaceName(src), RectText(area), SurfaceName(dst));
}

// Logged without a size check, as no rectangle is passed. The angle takes QString's default number
// format, so 30.0 reads 30.
void TRecordingCanvas::Rotate(TSurface dst, TSurface src, bool counterClockwise, double angle, bool background) {
  ops_ << QStringLiteral("rotate %1 %2 %3 -> %4")
                  .arg(counterClockwise ? QStringLiteral("ccw") : QStringLiteral("cw"))
                  .arg(angle)
                  .arg(SurfaceName(src), SurfaceName(dst)) +
              BackgroundMark(background);
}

void TRecordingCanvas::RotateInto(TSurface dst, QPoint at, TSurface src, bool counterClockwise, double angle,
                                  bool background) {
  ops_ << QStringLiteral("rotate %1 %2 %3 -> %4 %5")
                  .arg(counterClockwise ? QStringLiteral("ccw") : QStringLiteral("cw"))
                  .arg(angle)
                  .arg(SurfaceName(src), SurfaceName(dst), PointText(at)) +
              BackgroundMark(background);
}

void TRecordingCanvas::BlinkText(TSurface s, const QRect& area, TBlinkTextRule rule) {
  if (Draws(area)) ops_ << QStringLiteral("blink-text %1 %2 %3").arg(BlinkTextRuleName(rule), SurfaceName(s), RectText(area));
}

void TRecordingCanvas::Line(TSurface s, QPoint from, QPoint to, QRgb colour) {
  // A line whose two ends coincide is left out, as empty rectangles are elsewhere.
  if (from != to) ops_ << QStringLiteral("line %1 %2 -> %3 %4").arg(SurfaceName(s), PointText(from), PointText(to), ColourText(colour));
}

void TRecordingCanvas::MergeBackground(TSurface s) { ops_ << QStringLiteral("merge %1").arg(SurfaceName(s)); }

}  // namespace preview
