/*
 * Builds in-memory inputs for render tests: font files, an animated GIF and page files, plus a
 * scan that finds pixels by colour. The font helpers stack, with one-pixel glyphs fed through the
 * general font builder. A page file starts from a layout record, whose plan decides the parts,
 * their offsets and the frames encoded into each.
 */
#include "RenderFixtures.h"

#include "render/BoardPixelBuffer.h"

QByteArray MakeFontFile(int glyphBytes, int count, const std::function<QByteArray(int)>& bytes) {
  QByteArray file(16, '\0');
  for (int g = 0; g < count; ++g) {
    QByteArray glyph = bytes(g);
    // Pads or cuts each glyph so that glyph g starts at 16 + g * glyphBytes.
    glyph.resize(glyphBytes, '\0');
    file += glyph;
  }
  return file;
}

QByteArray OnePixelGlyph(int x, int y) {
  QByteArray glyph(32, '\0');
  // Rows take two bytes, leftmost pixel in the high bit: (10, 3) sets byte 7 to 0x20.
  glyph[2 * y + x / 8] = static_cast<char>(0x80 >> (x % 8));
  return glyph;
}

QByteArray MarkedJohabFont() {
  // Positions repeat after 256 glyphs, so glyph 256 lights the same pixel as glyph 0.
  return MakeFontFile(32, 360, [](int g) { return OnePixelGlyph(g % 16, (g / 16) % 16); });
}

QByteArray MakeGif(int frames, int delayCs) {
  QByteArray gif = QByteArray::fromHex("474946383961" "0100" "0100" "80" "00" "00" "ff0000" "000000");
  gif += QByteArray::fromHex("21ff0b") + "NETSCAPE2.0" + QByteArray::fromHex("03010000" "00");
  for (int f = 0; f < frames; ++f) {
    gif += QByteArray::fromHex("21f904" "00");
    // Low byte first: a delay of 300 is written as 2C 01.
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

QByteArray PageFileBytes(render::TTextLayoutRecord record, QColor first, QColor second) {
  const render::TTextPagePlan plan = render::PlanTextPages(record);
  // Must precede Serialize below, so the written record carries the planned size.
  record.DataSize = plan.DataSize;
  QByteArray bytes;
  for (size_t part = 0; part < plan.Parts.size(); ++part) {
    const render::TTextPagePart& p = plan.Parts[part];
    if (part == 0) {
      bytes = p.Header.Serialize() + record.Serialize();
    } else {
      // Places the header so that it ends exactly where this part's frames begin.
      bytes.resize(plan.FramesOffsets[part] - render::TTextPageHeader::Size);
      bytes += p.Header.Serialize();
    }
    QImage page(p.Header.Base.Width, p.Header.Base.Height, QImage::Format_RGB32);
    for (size_t k = 0; k < p.Sources.size(); ++k) {
      page.fill(k == 0 ? (part == 0 ? first : second) : QColor(Qt::black));
      bytes += render::EncodeBoardFrame(page, 0, 0, page.width(), page.height(), record.ColorDepth);
    }
  }
  return bytes;
}

render::TTextLayoutRecord PageLayout(int form, int widthModules, int heightModules, int split, int depth) {
  render::TTextLayoutRecord r;
  r.FormKind = static_cast<quint8>(form);
  r.BoardWidth = static_cast<quint8>(widthModules);
  r.BoardHeight = static_cast<quint8>(heightModules);
  r.SplitSize = static_cast<quint8>(split);
  r.ColorDepth = static_cast<quint8>(depth);
  r.WidthMultiple = 2;
  return r;
}
