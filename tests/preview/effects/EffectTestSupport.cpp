/*
 * Sets up a module board in memory, runs the effect renderer on it, and supplies test pictures and
 * a tolerant picture comparison. Effect and WithBackground change the board's state and return the
 * board for chaining. Record and Draw then store the main step there and render one frame, as a
 * list of operations or as pixels. Settings and painted pixels carry over between calls.
 */
#include "EffectTestSupport.h"

#include <algorithm>

#include "preview/effects/ImageCanvas.h"
#include "preview/effects/RecordingCanvas.h"
#include "render/TextPageComposer.h"

using namespace preview;

TPreviewState BoardState(int moduleWidth, int moduleHeight, int zoom) {
  TPreviewState state;
  state.ModuleWidth = moduleWidth;
  state.ModuleHeight = moduleHeight;
  state.Zoom = zoom;
  // A module is 16 LEDs each way: 6 x 2 modules at zoom 2 give 192 x 64 pixels.
  state.MainWidth = moduleWidth * 16 * zoom;
  state.MainHeight = moduleHeight * 16 * zoom;
  state.MainSourceHeight = state.MainHeight;
  return state;
}

TEffectBoard::TEffectBoard(int moduleWidth, int moduleHeight, int zoom) {
  state = BoardState(moduleWidth, moduleHeight, zoom);
  state.Item.Kind = 0;
  source = PositionPicture(state.MainWidth, state.MainHeight);
  paint = QImage(state.MainWidth, state.MainHeight, QImage::Format_RGB32);
  paint.fill(Qt::black);
  state.SrcPImage = QImage(paint.size(), QImage::Format_RGB32);
  // Blue 0xC0 here, 0x80 below and 0x40 in the composer picture, so a painted pixel shows which
  // picture it came from.
  state.SrcPImage.fill(qRgb(0, 0, 0xC0));
  state.SrcPImage2 = state.SrcPImage;
  state.SrcPImage2.fill(qRgb(0, 0, 0x80));
}

TEffectBoard& TEffectBoard::Effect(int group, int direction, bool exit) {
  state.EffectGroup = static_cast<qint8>(group);
  state.EffectDirection = static_cast<qint8>(direction);
  state.Phase = exit ? 2 : 0;
  return *this;
}

TEffectBoard& TEffectBoard::WithBackground(bool on) {
  state.Item.BackgroundNumber = on ? 1 : 0;
  // Made once; switching off only clears the number and keeps the picture.
  if (on && state.BGImage.isNull()) {
    state.BGImage = QImage(paint.size(), QImage::Format_RGB32);
    state.BGImage.fill(Qt::black);
  }
  return *this;
}

QStringList TEffectBoard::Record(int k) {
  TRecordingCanvas canvas(source.size(), paint.size(), state.SrcPImage.size(), state.SrcPImage2.size());
  state.MainStep = k;
  RenderEffectFrame(state, canvas, W(), H(), k * state.Zoom, 0);
  return canvas.Ops();
}

const QImage& TEffectBoard::Draw(int k) {
  state.MainStep = k;
  // Paint is not cleared first, so whatever the effect leaves alone still shows the previous
  // frame.
  RenderEffectFrame(state, &source, &paint, W(), H(), k * state.Zoom, 0);
  return paint;
}

// A picture whose every pixel differs from its neighbours in every channel.
QImage NoisePicture(int w, int h, quint32 seed) {
  QImage image(w, h, QImage::Format_RGB32);
  quint32 v = seed;
  for (int y = 0; y < h; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) {
      // Unsigned overflow wraps, so a seed repeats its picture; the weaker low eight bits are
      // dropped below.
      v = v * 1664525u + 1013904223u;
      line[x] = 0xFF000000u | (v >> 8);
    }
  }
  return image;
}

QImage PositionPicture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, PositionColour(x, y));
  return image;
}

bool MatchesWithinOnePixel(const QImage& actual, const QImage& reference, int slack, QString* where) {
  // A size mismatch fails without filling where.
  if (actual.size() != reference.size()) return false;
  for (int y = 0; y < actual.height(); ++y)
    for (int x = 0; x < actual.width(); ++x) {
      const QRgb a = actual.pixel(x, y);
      int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          // Past the picture's edge reads black, as the effects read it.
          const QRgb r = reference.rect().contains(x + dx, y + dy) ? reference.pixel(x + dx, y + dy) : qRgb(0, 0, 0);
          const int c[3] = {qRed(r), qGreen(r), qBlue(r)};
          for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], c[i]), hi[i] = std::max(hi[i], c[i]);
        }
      const int v[3] = {qRed(a), qGreen(a), qBlue(a)};
      // Channels are judged separately: neighbours from 40 to 90 with slack 2 accept 38 to 92.
      for (int i = 0; i < 3; ++i)
        if (v[i] < lo[i] - slack || v[i] > hi[i] + slack) {
          if (where) *where = QStringLiteral("pixel %1,%2").arg(x).arg(y);
          return false;
        }
    }
  return true;
}
