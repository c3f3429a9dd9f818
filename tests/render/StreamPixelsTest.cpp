// Pixels written past the caches are the bytes a plain copy writes, at every alignment of the
// target and every length round the store widths, and nothing beside them is touched.
#include <gtest/gtest.h>

#include <QRgb>

#include <cstring>
#include <vector>

#include "render/LayerRuns.h"
#include "render/StreamPixels.h"

TEST(StreamPixelsTest, GivesTheBytesOfACopyAtEveryAlignmentAndLength) {
  std::vector<QRgb> source(200);
  for (size_t i = 0; i < source.size(); ++i) source[i] = QRgb(0x01020304u * (i + 1) ^ (i << 24));
  for (int offset = 0; offset < 9; ++offset)
    for (int from = 0; from < 3; ++from)
      for (int n = 0; n <= 70; ++n) {
        std::vector<QRgb> plain(100, 0xDEADBEEFu), streamed(100, 0xDEADBEEFu);
        std::memcpy(plain.data() + offset, source.data() + from, sizeof(QRgb) * size_t(n));
        render::StreamPixels(streamed.data() + offset, source.data() + from, n);
        render::StreamDone();
        ASSERT_EQ(streamed, plain) << "offset " << offset << " from " << from << " length " << n;
      }
}

// A background laid over a copy of a picture larger than the plain writes' limit, in one pass:
// the pixels of the copy with the background laid over it afterwards.
TEST(StreamPixelsTest, ALargeOverlayInOnePassKeepsItsPixels) {
  QImage under(2600, 1030, QImage::Format_RGB32), layer(2600, 1030, QImage::Format_RGB32);
  for (int y = 0; y < under.height(); ++y) {
    auto* u = reinterpret_cast<QRgb*>(under.scanLine(y));
    auto* l = reinterpret_cast<QRgb*>(layer.scanLine(y));
    for (int x = 0; x < under.width(); ++x) {
      u[x] = qRgb(x % 251, y % 241, (x + y) % 239);
      l[x] = (x % 32 < 2 || y % 32 < 2) ? qRgb(0, 80, 160) : qRgb(0, 0, 0);
    }
  }
  QImage expected = under.copy();
  render::TLayerRuns plain, inOnePass;
  plain.Overlay(expected, layer);
  QImage target;
  inOnePass.OverlayOnto(target, under, layer);
  EXPECT_EQ(target, expected);
}
