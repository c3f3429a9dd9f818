#include "RenderFixtures.h"

QByteArray MakeFontFile(int glyphBytes, int count, const std::function<QByteArray(int)>& bytes) {
  QByteArray file(16, '\0');
  for (int g = 0; g < count; ++g) {
    QByteArray glyph = bytes(g);
    glyph.resize(glyphBytes, '\0');
    file += glyph;
  }
  return file;
}

QByteArray OnePixelGlyph(int x, int y) {
  QByteArray glyph(32, '\0');
  glyph[2 * y + x / 8] = static_cast<char>(0x80 >> (x % 8));
  return glyph;
}

QByteArray MarkedJohabFont() {
  return MakeFontFile(32, 360, [](int g) { return OnePixelGlyph(g % 16, (g / 16) % 16); });
}

QByteArray MakeGif(int frames, int delayCs) {
  QByteArray gif = QByteArray::fromHex("474946383961" "0100" "0100" "80" "00" "00" "ff0000" "000000");
  gif += QByteArray::fromHex("21ff0b") + "NETSCAPE2.0" + QByteArray::fromHex("03010000" "00");
  for (int f = 0; f < frames; ++f) {
    gif += QByteArray::fromHex("21f904" "00");
    gif += static_cast<char>(delayCs & 0xFF);
    gif += static_cast<char>(delayCs >> 8);
    gif += QByteArray::fromHex("0000");
    gif += QByteArray::fromHex("2c" "0000" "0000" "0100" "0100" "00" "02" "02" "4401" "00");
  }
  gif += '\x3b';
  return gif;
}

std::vector<QPoint> PixelsOf(const QImage& image, QRgb colour) {
  std::vector<QPoint> points;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) points.emplace_back(x, y);
  return points;
}
