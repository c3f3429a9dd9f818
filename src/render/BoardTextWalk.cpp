/*
 * Lays one prepared line out glyph by glyph and returns the last page it reached.
 * WalkBoardTextLine owns the cursor, row, page and character number; for each character Classify
 * picks the glyph kind, its advance and the bytes it uses, the walk settles the position,
 * ColourCode finds the palette entries, and DrawGlyph hands over to a board font or a Windows
 * font. Layout goes on for characters that are not drawn, because their advances decide where
 * later ones land and what is returned.
 */
#include "render/BoardTextWalk.h"

#include <QRect>

#include <algorithm>

#include "platform/CodePage.h"
#include "platform/TextTrim.h"
#include "render/BoardFont.h"
#include "render/FontGlyph.h"

namespace render {
namespace {

enum class TGlyphKind { UserFont, CodeFont, HalfWidth, Johab };

struct TGlyph {
  TGlyphKind kind = TGlyphKind::HalfWidth;
  int code = 0;
  int width = 0;
  int bytes = 1;
};

// Which glyph the bytes at a position make; the first matching rule decides.
TGlyph Classify(quint8 b, quint8 b2, const TBoardTextLine& line, bool measureCells) {
  const int cell = GlyphCell(line.SizeIndex), half = HalfGlyphCell(line.SizeIndex);
  const int pairBytes = 2;
  // Must come before the user-font test: while measuring, a code page 949 pair starting at 0xE0 or
  // above is also an ordinary full-width character.
  if (measureCells && line.TextCode == 0 && b >= 0x80) return {TGlyphKind::Johab, b * 256 + b2, cell, pairBytes};
  // User glyphs are numbered from 0xE000, so the bytes E1 05 give glyph 0x0105, or 261.
  if (b >= 0xE0) return {TGlyphKind::UserFont, b * 256 + b2 - 0xE000, cell, pairBytes};
  if (line.TextCode == 1) {
    // The half-width glyph comes from the low byte, yet both bytes are consumed: 00 41 draws code
    // 0x41 and moves on two bytes.
    if (b < 0x80 && !line.WholeUnicodeFont) return {TGlyphKind::HalfWidth, b2, half, pairBytes};
    return {TGlyphKind::CodeFont, b * 256 + b2, cell, pairBytes};
  }
  if (b < 0x80) return {TGlyphKind::HalfWidth, b, half, 1};
  return {TGlyphKind::Johab, b * 256 + b2, cell, pairBytes};
}

bool HexDigit(QChar c, int* value) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') *value = u - '0';
  else if (u >= 'a' && u <= 'f') *value = u - 'a' + 10;
  else if (u >= 'A' && u <= 'F') *value = u - 'A' + 10;
  else return false;
  return true;
}

// Character n (from 1) of the digits, the last one past their end.
int ColourCode(const QString& digits, int n, int withoutDigit, bool pastEndIsBlack) {
  if (digits.isEmpty()) return withoutDigit;
  if (n > digits.size() && pastEndIsBlack) return 0;
  int value = 0;
  // n counts characters, not bytes, so a two-byte character uses up one digit. With digits "12",
  // character 5 takes the 2 unless past-end black was asked for.
  return HexDigit(digits.at(std::min<qsizetype>(n, digits.size()) - 1), &value) ? value : withoutDigit;
}

// The two bytes of a 16-bit code, high byte first.
QByteArray PairOf(int code) {
  QByteArray pair;
  pair.append(static_cast<char>((code >> 8) & 0xFF));
  pair.append(static_cast<char>(code & 0xFF));
  return pair;
}

// The double-byte code page 949 character as its two-byte Johab code (0 when it has none).
quint16 JohabOf(int cp949) {
  const QByteArray johab = platform::Encode(platform::TCodePage::Johab1361, platform::AnsiToUnicode(PairOf(cp949)));
  if (johab.size() < 2) return 0;
  return static_cast<quint16>((quint8(johab[0]) << 8) | quint8(johab[1]));
}

QString CharacterOf(const TGlyph& g) {
  if (g.kind == TGlyphKind::HalfWidth) return QString(QChar(g.code));
  return platform::AnsiToUnicode(PairOf(g.code));
}

void DrawGlyph(QImage& target, const TGlyph& g, const TBoardTextLine& line, TBoardFonts& fonts,
               const TGlyphWalkOptions& o, QColor back, QColor text, int x, int y) {
  const int s = line.SizeIndex;
  const int cell = GlyphCell(s);
  switch (g.kind) {
    case TGlyphKind::UserFont: fonts.DrawFullWidthGlyph(target, g.code, 0, s, back, text, y, x); return;
    case TGlyphKind::CodeFont: fonts.DrawFullWidthGlyph(target, g.code, 1, s, back, text, y, x); return;
    case TGlyphKind::HalfWidth:
      if (line.TextCode == 0 && o.halfWidthWindowsFont && o.measureCells) {
        // The size hint is half of 5 s + 1 rounded down, 5 for size index 2, and the area is a
        // square of the half-width advance, 8 x 8 there.
        DrawFontChar16(CharacterOf(g), target, 2, (5 * s + 1) / 2, back, {o.halfWidthFace, text}, QRect(x, y, g.width, g.width));
        return;
      }
      if (line.TextCode == 0 && o.halfWidthWindowsFont) {
        const QRect area(x, y, g.width, cell);
        if (line.WrapInBox == 1) DrawFontChar16(CharacterOf(g), target, 2, cell / 2, back, {o.halfWidthFace, text}, area);
        else DrawFontChar(CharacterOf(g), target, 2, cell / 2, back, {o.halfWidthFace, text}, area);
        return;
      }
      fonts.DrawHalfWidthGlyph(target, g.code, s, back, text, y, x);
      return;
    case TGlyphKind::Johab:
      if (o.fullWidthWindowsFont && o.measureCells) {
        DrawFontChar16(CharacterOf(g), target, 2, 5 * s + 1, back, {o.fullWidthFace, text}, QRect(x, y, g.width, g.width));
        return;
      }
      if (o.fullWidthWindowsFont) {
        DrawFontChar16(CharacterOf(g), target, 2, cell, back, {o.fullWidthFace, text}, QRect(x, y, g.width, cell));
        return;
      }
      // The board font is indexed by Johab code while g.code is still code page 949, hence the
      // conversion here; the Windows-font branches above convert to Unicode instead.
      fonts.DrawJohabSyllable(target, JohabOf(g.code), s, back, text, y, x);
      return;
  }
}

}  // namespace

int GlyphCell(int sizeIndex) { return 4 * sizeIndex + 8; }
// Size index 2 gives a cell of 16 and a half of 8; size index 1 gives 12, whose half of 6 is
// raised to 8.
int HalfGlyphCell(int sizeIndex) { return std::max(GlyphCell(sizeIndex) / 2, 8); }

int WalkBoardTextLine(QImage& target, const TBoardTextLine& line, TBoardFonts& fonts, const TGlyphWalkOptions& o) {
  if (line.Shown == 0) return 0;
  const QString textDigits = TrimRight(line.TextColors), backDigits = TrimRight(line.BackColors);
  const int cell = GlyphCell(line.SizeIndex);
  const int count = std::clamp<int>(line.CodeCount, 0, static_cast<int>(line.Codes.size()));
  // Reads past the end give 0, so a lead byte standing last is paired with 0 instead of running
  // off the array.
  const auto byteAt = [&](int i) { return i < line.Codes.size() ? quint8(line.Codes.at(i)) : quint8(0); };
  int cursor = 0, row = 0, page = 0, n = 1;
  for (int p = 0; p < count; ++n) {
    const TGlyph g = Classify(byteAt(p), byteAt(p + 1), line, o.measureCells);
    if (line.WrapInBox == 1) {
      // The test leaves out the page shift, so the box limits hold alike on each page. With origin
      // 0, right edge 96 and 16-pixel cells, the sixth glyph ends at 96 and stays; the seventh
      // would end at 112 and opens a new row.
      if (line.OriginX + cursor + g.width > line.RightEdge) {
        ++row;
        cursor = 0;
        if (line.OriginY + row * cell >= line.BottomEdge) {
          ++page;
          row = 0;
        }
      }
    } else if (line.OriginX + cursor + g.width - page * o.pageWidth > line.RightEdge) {
      // The cursor is not reset here: a running line continues to the right, and page only records
      // how far it has come.
      ++page;
    }
    int x = line.OriginX + cursor + (line.WrapInBox == 1 ? page * o.pageWidth : 0);
    const int y = line.OriginY + (line.WrapInBox == 1 ? row * cell : 0);
    bool drawn = true;
    if (o.onlyPage >= 0) {
      const int frame = o.onlyPage * o.pageWidth;
      // A running cell from 88 to 104 on 96-pixel pages is drawn for page 0 and for page 1,
      // clipped differently in each.
      drawn = line.WrapInBox == 1 ? page == o.onlyPage : x < frame + o.pageWidth && x + g.width > frame;
      x -= frame;
    }
    if (drawn) {
      const int textCode = ColourCode(textDigits, n, o.textColourWithoutDigit, false);
      const int backCode = ColourCode(backDigits, n, o.backColourWithoutDigit, o.backgroundPastDigitsBlack);
      DrawGlyph(target, g, line, fonts, o, o.palette[size_t(backCode)], o.palette[size_t(textCode)], x, y);
    }
    cursor += g.width;
    p += g.bytes;
  }
  return page;
}

}  // namespace render
