#pragma once
// The pixel work of the effects, on 32-bit pictures (QImage::Format_RGB32), a scan line at a
// time. Every function cuts its rectangles to both pictures: nothing outside them is read or
// written, and rectangles of width or height 0 or less draw nothing.
#include <QImage>
#include <QPoint>
#include <QRect>

#include <functional>

#include "preview/effects/EffectCanvas.h"

namespace preview {

// Output level of a channel of level i (0-255) at a fade of percent (0-100): the square of the
// level, scaled by percent of 255 held as a single float, truncated.
int FadeLevel(int i, int percent);
TFadeTable BuildFadeTable(int percent);

// The strip column (0-15) that output column j of a 3D band of n columns shows. n is 3, 5, 8
// or 12; other n of 2 or more work the same way, below 2 it gives 0.
int ScaleStep(int n, int j);

// Cuts a copy of to.size() pixels, from `from` in a picture of srcBounds into `to` in a picture
// of dstBounds, to both. False when nothing is left.
bool ClipCopy(QRect& to, QPoint& from, const QRect& dstBounds, const QRect& srcBounds);

void FillPixels(QImage& dst, const QRect& r, QRgb colour);
void CopyPixels(QImage& dst, const QRect& to, const QImage& src, QPoint from);
// dst may be src: overlapping copies inside one picture come out as if through a copy.
void CopyWithin(QImage& image, const QRect& to, QPoint from);
void XorPixels(QImage& dst, const QRect& to, const QImage& src, QPoint from);
// What a pass may call for each line it makes, before the line is stored: line holds the pixels
// [left, left + width) of dst's row y, and what is written to it is what dst gets (the line may
// be a copy held aside in the caches).
using TLineMade = std::function<void(QRgb* line, int left, int y, int width)>;

// lineMade as TLineMade says, for each line of the cut rectangle.
void FadePixels(QImage& dst, const QRect& to, const QImage& src, QPoint from, const TFadeTable& table,
                const TLineMade& lineMade = {});
void MirrorPixels(QImage& dst, const QRect& area, const QImage& src, bool horizontal);
void BlinkTextPixels(QImage& image, const QRect& area, TBlinkTextRule rule);
// area of dst <- src at from under the rule (dst is not src); lineMade as TLineMade says, for
// each line of the cut rectangle.
void BlinkTextPixels(QImage& dst, const QRect& area, const QImage& src, QPoint from, TBlinkTextRule rule,
                     const TLineMade& lineMade = {});
// One-pixel line from `from` up to, not including, `to`.
void DrawLinePixels(QImage& image, QPoint from, QPoint to, QRgb colour);

// to <- the rectangle from of src, scaled; each output pixel is the average of the source pixels
// it covers (weighted by how much of each it covers). Parts of to that map outside src stay.
// blocks, where given, is src halved (HalvePixels): the same sums are made from a quarter of the
// pixels. lineMade, where given, is called with the part of each row the stretch writes, once it
// is written and the row below it made (a row may be the one above it copied).
void StretchPixels(QImage& dst, const QRect& to, const QImage& src, const QRect& from, const QImage* blocks = nullptr,
                   const TLineMade& lineMade = {});

// Every pixel of dest <- source turned by angle degrees about dest's centre: clockwise on the
// screen, counter-clockwise with the flag. Only dest's size of source counts from its top-left
// corner; positions outside it read black. Nearest pixel by the ceiling, no interpolation.
// blocks, where given, is source halved (HalvePixels): the same pixels are read from it, a
// quarter of the memory (a zoom-2 picture's turned lines hit the caches four times as often).
// lineMade, where given, is called with each row of dest, top to bottom, once its pixels are
// made and before they are stored.
void RotateBitmap(const QImage& source, QImage& dest, bool counterClockwise, double angle,
                  const QImage* blocks = nullptr, const TLineMade& lineMade = {});

// halved <- one pixel of each 2 x 2 block of source (the last column and row may be halves),
// when every block is of one opaque pixel value; false (halved then means nothing) when one is
// not. (An opaque pixel is the same whether a pass copies it or sums it with a whole share.)
bool HalvePixels(const QImage& source, QImage& halved);

}  // namespace preview
