// A layer's lit runs laid over a picture are the layer's non-black pixels, made opaque, however
// its rows repeat: rows that match the one above share its runs, rows that differ from it in a
// colour, a place or a length keep their own.
#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <vector>

#include "render/LayerRuns.h"
#include "render/TextPageComposer.h"

namespace {

constexpr QRgb kLit = 0xFF0050A0u;

// A layer of 160 x 12 whose row y is drawn by row(x, y): wide enough that rows of a run or two
// and rows of many runs are laid each their own way.
QImage Layer(const std::function<QRgb(int x, int y)>& row) {
  QImage layer(160, 12, QImage::Format_RGB32);
  for (int y = 0; y < layer.height(); ++y)
    for (int x = 0; x < layer.width(); ++x) layer.setPixel(x, y, row(x, y));
  return layer;
}

QImage Under(QSize size) {
  QImage under(size, QImage::Format_RGB32);
  for (int y = 0; y < under.height(); ++y)
    for (int x = 0; x < under.width(); ++x) under.setPixel(x, y, qRgb(x * 5 % 256, y * 9 % 256, 77));
  return under;
}

}  // namespace

TEST(LayerRunsTest, RepeatedAndChangingRowsLayTheLayersPixels) {
  struct TCase {
    const char* name;
    std::function<QRgb(int, int)> row;
  } cases[] = {
      {"rows in pairs", [](int x, int y) { return (x / 2 + y / 2) % 3 == 0 ? qRgb(x * 6, y * 20, 9) : 0u; }},
      {"a frame of lines", [](int x, int y) { return x % 8 == 0 || y % 8 == 0 ? kLit : 0u; }},
      {"the same runs in another colour", [](int x, int y) { return x % 5 < 2 ? qRgb(y * 20, 1, 2) : 0u; }},
      {"the same count moved along", [](int x, int y) { return (x + y) % 6 == 0 ? kLit : 0u; }},
      {"a run that grows", [](int x, int y) { return x >= 10 && x < 11 + y ? kLit : 0u; }},
      {"a lit row, a black row, the lit row", [](int x, int y) { return y % 2 == 0 && x % 3 == 0 ? kLit : 0u; }},
      {"dark colours that are not black", [](int x, int y) { return qRgb(0, 0, (x + y) % 2); }},
      {"black with alpha", [](int x, int y) { return x % 4 == 0 ? qRgba(0, 0, 0, y * 20) : qRgb(1, 0, 0); }},
  };
  for (const TCase& c : cases) {
    const QImage layer = Layer(c.row);
    QImage expected = Under(layer.size());
    render::OverlayNonBlack(expected, layer, 0, 0);
    render::TLayerRuns runs;
    QImage whole = Under(layer.size());
    runs.Overlay(whole, layer);
    EXPECT_EQ(whole, expected) << c.name;
    QImage onto;
    runs.OverlayOnto(onto, Under(layer.size()), layer);
    EXPECT_EQ(onto, expected) << c.name;
    // Line by line over parts that start inside the layer, at its edge and before it.
    for (const int left : {-3, 0, 7, 150}) {
      const int width = 37;
      QImage part = Under(QSize(width, layer.height()));
      QImage partExpected = part.copy();
      render::OverlayNonBlack(partExpected, layer, -left, 0);
      for (int y = 0; y < part.height(); ++y)
        runs.OverlayLine(reinterpret_cast<QRgb*>(part.scanLine(y)), y, left, width, layer);
      EXPECT_EQ(part, partExpected) << c.name << ", part from " << left;
    }
  }
}
