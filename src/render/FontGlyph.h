#pragma once
// One character drawn with an installed font into a rectangle of a picture, as the message and
// information previews draw texts that are not shown in a board font. The character is drawn
// into a black work picture, scaled into the area and ORed onto what the area holds; pixels
// left pure black then take the background colour.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

namespace render {

// Which face and colour a character is drawn in (the canvas font of the callers).
struct TGlyphFont {
  QString face;  // a Windows face name; resolved through the font substitution table
  QColor colour;
};

// The work picture a character is drawn into before scaling, and the font height used.
struct TGlyphWork {
  int fontHeight = 0;
  bool doubleByte = false;
  QSize size;
};

// Font height size x 4 + 8, bold. Alignment 0 left, 1 right, any other centred.
TGlyphWork DrawFontChar(const QString& text, QImage& target, int align, int size, QColor background,
                        const TGlyphFont& font, const QRect& area);

// The same at a fixed font height of 16, normal weight; size is the area's nominal size (the
// single-byte work width is at least size / 2).
TGlyphWork DrawFontChar16(const QString& text, QImage& target, int align, int size, QColor background,
                          const TGlyphFont& font, const QRect& area);

// One hexadecimal digit of a colour string: 0-9, a-f or A-F; 0 for anything else or nothing.
int HexCharToValue(const QString& text);

}  // namespace render
