#pragma once
// An effect canvas that draws nothing and writes down what it is asked to draw, one line per
// operation, so tests can compare a step's rectangles with the expected ones:
//   "fill Paint 0,0,192,64 #000000"          "copy Source 0,0,2,64 -> Paint 190,0"
//   "stretch Source 0,0,192,64 -> Zoom 0,0,380,64"
//   "xor Source 0,0,96,32 -> Paint 0,0"      "fade 30% Source 0,0,96,32 -> Paint 0,0"
//   "mirror-h Source 0,0,96,32 -> Paint"     "rotate cw 30 Source -> RotateB"
//   "rotate ccw 60 RotateA -> Paint 96,0"    "rotate cw 90 Source -> Work +background"
//   "blink-text clear-red Scratch 0,0,96,32" "line Paint 30,0 -> 30,64 #ffff00"
//   "create Work 192x64"  "release Work"  "merge Work"
// Operations that would draw nothing (a width or height of 0 or less) are left out.
#include <QStringList>

#include <array>

#include "preview/effects/EffectCanvas.h"

namespace preview {

class TRecordingCanvas : public TEffectCanvas {
 public:
  // Sizes of the caller's pictures; the paint box's also sizes nothing else.
  TRecordingCanvas(QSize source, QSize paint, QSize outgoing = {}, QSize previous = {});

  const QStringList& Ops() const { return ops_; }
  void Clear() { ops_.clear(); }

  QSize Size(TSurface s) const override;
  void Create(TSurface s, QSize size) override;
  void Release(TSurface s) override;
  void Fill(TSurface s, const QRect& r, QRgb colour) override;
  void Copy(TSurface dst, const QRect& to, TSurface src, QPoint from) override;
  void Stretch(TSurface dst, const QRect& to, TSurface src, const QRect& from) override;
  void Xor(TSurface dst, const QRect& to, TSurface src, QPoint from) override;
  void Fade(TSurface dst, const QRect& to, TSurface src, QPoint from, const TFadeTable& table, bool background) override;
  void Mirror(TSurface dst, const QRect& area, TSurface src, bool horizontal) override;
  void Rotate(TSurface dst, TSurface src, bool counterClockwise, double angle, bool background) override;
  void RotateInto(TSurface dst, QPoint at, TSurface src, bool counterClockwise, double angle, bool background) override;
  void BlinkText(TSurface s, const QRect& area, TBlinkTextRule rule) override;
  void Line(TSurface s, QPoint from, QPoint to, QRgb colour) override;
  void MergeBackground(TSurface s) override;

  static QString RectText(const QRect& r);

 private:
  std::array<QSize, kSurfaceCount> sizes_;
  QStringList ops_;
};

}  // namespace preview
