#pragma once
// A board for the effect tests: the preview's state for an item on a board of modules at a zoom,
// a composer picture, and the renderer run either on a recording canvas (the rectangles) or on
// real pictures (the pixels).
#include <QImage>
#include <QStringList>

#include "preview/PreviewState.h"
#include "preview/effects/EffectRenderer.h"

// The preview's state for a board of modules at a zoom, the main area the whole board.
preview::TPreviewState BoardState(int moduleWidth, int moduleHeight, int zoom);

struct TEffectBoard {
  TEffectBoard(int moduleWidth, int moduleHeight, int zoom);

  // The item's effect of the whole board (or the main area) and its phase.
  TEffectBoard& Effect(int group, int direction, bool exit = false);
  TEffectBoard& WithBackground(bool on = true);

  int W() const { return state.MainWidth; }
  int H() const { return state.MainHeight; }

  // The operations of the frame with the main step k (the split and fixed steps as set).
  QStringList Record(int k);
  // The frame with the main step k drawn onto paint; returns paint.
  const QImage& Draw(int k);

  preview::TPreviewState state;
  QImage source;  // the composer picture
  QImage paint;   // the paint box, black at first
};

// A picture whose every pixel differs from its neighbours in every channel (the same for a seed).
QImage NoisePicture(int w, int h, quint32 seed);

// A picture whose every pixel tells where it came from: red = x, green = y (both below 256),
// blue 0x40.
QImage PositionPicture(int width, int height);
inline QRgb PositionColour(int x, int y) { return qRgb(x & 0xFF, y & 0xFF, 0x40); }

// Whether every pixel of actual lies, channel by channel, within the range of the reference's
// pixels around the same place (one pixel each way, black past its edge), give or take `slack`.
bool MatchesWithinOnePixel(const QImage& actual, const QImage& reference, int slack, QString* where = nullptr);
