/*
 * Draws one character with a Windows font and reports its measured size. Both public functions
 * only choose a height, weight and minimum width; DrawChar does the rest. It draws the character
 * on a small black picture, stretches that to the caller's area and merges it into the target by
 * OR, so whatever was lit there stays lit.
 */
#include "render/FontGlyph.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/CodePage.h"
#include "platform/FontSubstitution.h"

namespace render {
namespace {

struct TGlyphStyle {
  int fontHeight;
  bool bold;
  int minSingleWidth;
};

TGlyphWork DrawChar(const QString& text, QImage& target, int align, QColor background, const TGlyphFont& font,
                    const QRect& area, const TGlyphStyle& style) {
  TGlyphWork work;
  work.fontHeight = style.fontHeight;
  const QString ch = text.left(1);
  // Code page 949 tells single from double byte, as the board counts characters.
  const QByteArray bytes = platform::UnicodeToAnsi(ch);
  work.doubleByte = !bytes.isEmpty() && quint8(bytes[0]) >= 0x80;

  const QFont qfont = platform::PixelFont(font.face, style.fontHeight, style.bold);
  const QFontMetrics metrics(qfont);
  // The extent of the character's first byte: a double-byte character measures as half its advance.
  const int advance = ch.isEmpty() ? 0 : metrics.horizontalAdvance(ch);
  // Halving the advance imitates the width of one byte: a 16-pixel-wide double-byte character
  // measures 8, which the next line raises to 16.
  const int measured = work.doubleByte ? advance / 2 : advance;
  work.size = QSize(std::max(measured, work.doubleByte ? 16 : style.minSingleWidth), style.fontHeight);

  QImage glyph(work.size, QImage::Format_RGB32);
  glyph.fill(Qt::black);
  {
    QPainter painter(&glyph);
    painter.setFont(qfont);
    painter.setPen(font.colour);
    const int horizontal = align == 0 ? Qt::AlignLeft : align == 1 ? Qt::AlignRight : Qt::AlignHCenter;
    painter.drawText(glyph.rect(), horizontal | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, ch);
  }
  // The size is already filled in here, so a null target or an empty area still yields the
  // measurements.
  if (target.isNull() || area.isEmpty()) return work;
  if (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32)
    target = target.convertToFormat(QImage::Format_RGB32);
  const QImage scaled =
      glyph.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
  const QRect clipped = area.intersected(target.rect());
  const QRgb bg = background.rgb();
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    const QRgb* src = reinterpret_cast<const QRgb*>(scaled.constScanLine(y - area.top()));
    QRgb* dst = reinterpret_cast<QRgb*>(target.scanLine(y));
    for (int x = clipped.left(); x <= clipped.right(); ++x) {
      // The alpha bits are masked off so that black compares equal to 0. The background fills just
      // those pixels where both glyph and target are black.
      const QRgb p = (src[x - area.left()] | dst[x]) & 0xFFFFFFu;  // the glyph adds to the area
      dst[x] = p == 0 ? bg : (p | 0xFF000000u);
    }
  }
  return work;
}

}  // namespace

TGlyphWork DrawFontChar(const QString& text, QImage& target, int align, int size, QColor background,
                        const TGlyphFont& font, const QRect& area) {
  // Size 2 gives a bold font 16 pixels high and a single-byte character at least 8 wide.
  const int h = size * 4 + 8;
  return DrawChar(text, target, align, background, font, area, {h, true, h / 2});
}

TGlyphWork DrawFontChar16(const QString& text, QImage& target, int align, int size, QColor background,
                          const TGlyphFont& font, const QRect& area) {
  // The font height stays 16 here; size sets just the minimum width of single-byte characters, and
  // the final scaling to the area decides how large the glyph appears.
  return DrawChar(text, target, align, background, font, area, {16, false, size / 2});
}

int HexCharToValue(const QString& text) {
  if (text.isEmpty()) return 0;
  const char16_t c = text.at(0).unicode();
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

}  // namespace render
