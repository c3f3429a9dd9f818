#pragma once
// The drawing target of the effect renderer. Every effect step is a short list of operations on
// a few named pictures: the composer picture, the two stored pictures, the paint box and the work
// pictures a step makes for itself. TImageCanvas carries them out on QImages; TRecordingCanvas
// writes them down, so a test can check the rectangles a step draws.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <QRgb>

#include <array>

namespace preview {

enum class TSurface : int {
  Source,    // the composer picture (read only)
  Outgoing,  // SrcPImage: the picture on show (read only)
  Previous,  // SrcPImage2: the picture shown before it (read only)
  Paint,     // the paint box
  Work,      // the frame's work picture, or a whole-board step's own one
  Zoom,      // a zoom step's stretch picture
  Strip,     // the 3D drum strip, one pixel per LED
  RotateA,   // rotate work pictures
  RotateB,
  Scratch,   // a blink-text off step's copy of its area
};
inline constexpr int kSurfaceCount = 10;
QString SurfaceName(TSurface s);

inline constexpr QRgb kBlack = 0xFF000000u;
inline constexpr QRgb kYellow = 0xFFFFFF00u;

// The brightness map of one fade step: entry i is the output of a channel of level i.
struct TFadeTable {
  int Percent = 100;
  std::array<quint8, 256> Level{};
};

// What a blink-text off step does to each pixel of its area.
enum class TBlinkTextRule : int {
  ClearRed,         // R := 0
  ClearGreen,       // G := 0
  ClearBlue,        // B := 0
  ClearRedGreen,    // R := 0, G := 0
  BlankRedClass,    // R > 0 and G = 0 turn black (two-colour boards)
  BlankGreenClass,  // R = 0 and G > 0
  BlankYellowClass, // R > 0 and G > 0
};
QString BlinkTextRuleName(TBlinkTextRule rule);

class TEffectCanvas {
 public:
  virtual ~TEffectCanvas() = default;

  // Size of a picture; empty when it does not exist.
  virtual QSize Size(TSurface s) const = 0;
  // A new black work picture (replacing one of the same name), and its release.
  virtual void Create(TSurface s, QSize size) = 0;
  virtual void Release(TSurface s) = 0;

  // Every operation below is cut to both pictures: pixels outside either are neither read nor
  // written. Rectangles of width or height 0 or less draw nothing.
  virtual void Fill(TSurface s, const QRect& r, QRgb colour) = 0;
  // to <- src at from, the size of to (overlapping copies inside one picture are safe).
  virtual void Copy(TSurface dst, const QRect& to, TSurface src, QPoint from) = 0;
  // to <- the rectangle from of src, scaled by an area-averaging filter.
  virtual void Stretch(TSurface dst, const QRect& to, TSurface src, const QRect& from) = 0;
  // to := to XOR src at from.
  virtual void Xor(TSurface dst, const QRect& to, TSurface src, QPoint from) = 0;
  // to <- src at from, every channel through the fade table. With background, the background is
  // laid over what it writes as MergeBackground(dst) would lay it there.
  virtual void Fade(TSurface dst, const QRect& to, TSurface src, QPoint from, const TFadeTable& table, bool background) = 0;
  // area <- the same area of src, flipped left to right (horizontal) or top to bottom.
  virtual void Mirror(TSurface dst, const QRect& area, TSurface src, bool horizontal) = 0;
  // The whole of dst <- src turned by angle degrees about dst's centre (RotateBitmap). With
  // background, the background is laid over what it writes as MergeBackground would lay it, the
  // picture's (0, 0) on the background's.
  virtual void Rotate(TSurface dst, TSurface src, bool counterClockwise, double angle, bool background) = 0;
  // The rectangle of src's size at `at` of dst <- src turned by angle degrees about its own
  // centre, as Rotate into a picture of that size would turn it; cut to dst. With background,
  // the background is laid over that rectangle as MergeBackground(dst) would lay it there.
  virtual void RotateInto(TSurface dst, QPoint at, TSurface src, bool counterClockwise, double angle, bool background) = 0;
  // The blink-text rule over area of s, in place.
  virtual void BlinkText(TSurface s, const QRect& area, TBlinkTextRule rule) = 0;
  // A one-pixel line from from up to, not including, to.
  virtual void Line(TSurface s, QPoint from, QPoint to, QRgb colour) = 0;
  // Lays the current background picture over s, its black pixels transparent.
  virtual void MergeBackground(TSurface s) = 0;
  // The end of a frame: whatever the canvas held back is drawn, the pictures stand as drawn.
  virtual void EndFrame() {}
};

}  // namespace preview
