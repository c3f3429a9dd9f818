#pragma once
// One line of a message drawn glyph by glyph with the boards' own fonts, as the main window's
// item preview, the preview window and the block message editor show message texts: codes walked
// left to right, one colour digit per character, wrapped inside the line's box, pages side by
// side one page width apart. The callers differ in a few rules; they say so in TGlyphWalkOptions.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <array>

namespace render {

class TBoardFonts;

// A prepared line: the character codes and where and how they are drawn.
struct TBoardTextLine {
  QByteArray Codes;      // code page 949 bytes (TextCode 0) or two-byte codes, high byte first (1)
  QByteArray CodeFlags;  // per byte: TextCode for a byte of the text, 0 for an inserted raw byte
  int CodeCount = 0;     // bytes of Codes to walk
  QString TextColors;    // one hexadecimal colour digit per character
  QString BackColors;
  int SizeIndex = 0;     // cell of 4 x SizeIndex + 8 pixels
  int OriginX = 0, OriginY = 0;
  int RightEdge = 0, BottomEdge = 0;  // absolute limits of the line's box
  int WrapInBox = 0;     // 1: rows inside the box; 0: one running line
  int TextCode = 0;
  int Shown = 0;         // 0: nothing is drawn
  bool WholeUnicodeFont = false;  // the third font slot holds the whole-Unicode font
};

struct TGlyphWalkOptions {
  int pageWidth = 96;  // board width in pixels: page p starts p page widths right
  std::array<QColor, 16> palette{};  // colour codes 0-15
  // The colour code of a character whose digit is missing (an empty colour text) or is no
  // hexadecimal digit.
  int textColourWithoutDigit = 1;
  int backColourWithoutDigit = 0;
  // Characters beyond the background digits get black (else the last digit repeats).
  bool backgroundPastDigitsBlack = false;
  // Windows fonts in place of the half-width and the double-byte board fonts.
  bool halfWidthWindowsFont = false;
  QString halfWidthFace;
  bool fullWidthWindowsFont = false;
  QString fullWidthFace;
  // Measurement texts: a Windows-font character goes into the square of its advance, with the
  // size hint 5 s + 1 (half of it for a half-width one), and whatever code page 949 gives two
  // bytes is a full-width character.
  bool measureCells = false;
  // Only the cells of this page are drawn, moved left into the first page frame (-1: every
  // page). The whole text is still laid out, so the last page index comes out the same; a cell
  // of a running line counts for every page frame it reaches into.
  int onlyPage = -1;
};

// Cell of a size index: full-width advance and row height 4 s + 8; half-width advance half of
// it, at least 8.
int GlyphCell(int sizeIndex);
int HalfGlyphCell(int sizeIndex);

// Draws the line into target at one pixel per LED and returns the index of its last page (0 for
// a line that is not shown). Never reads Codes beyond its size.
int WalkBoardTextLine(QImage& target, const TBoardTextLine& line, TBoardFonts& fonts, const TGlyphWalkOptions& options);

}  // namespace render
