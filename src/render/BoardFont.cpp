/*
 * Draws single characters from one-bit glyph files into an image. Each public draw call picks a
 * slot, gets its file through FontFile, paints the lit bits into a small black cell with
 * PaintGlyph, and lets PlaceCell scale and clip that cell into the target. Without a file the
 * half-width, full-width and syllable calls may go to DrawFaceGlyph instead, if the missing-glyph
 * faces are switched on. Files and failed reads are both remembered by slot number until SetSlots
 * clears them.
 */
#include "render/BoardFont.h"

#include <QFile>
#include <QPainter>

#include "platform/CodePage.h"
#include "platform/FontSubstitution.h"
#include "platform/StoredFile.h"

namespace render {
namespace {

constexpr int FontHeaderSize = 16;
// One bit a pixel over 16 rows: a glyph 8 wide takes 16 bytes, one 16 wide takes 32.
constexpr int HalfGlyphBytes = 16;
constexpr int FullGlyphBytes = 32;
// A .fnt larger than this is not a board font (a full Unicode font is about 2 MB).
constexpr qint64 MaxFontFileSize = 8 * 1024 * 1024;

// Index tables of the Johab code fields.
constexpr std::array<int, 32> InitialIndex = {0, 0, 1,  2,  3,  4,  5,  6,  7,  8,  9, 10, 11, 12, 13, 14,
                                              15, 16, 17, 18, 19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// The vowel field has unused values between its runs (8, 9, 16, 17, 24, 25), hence the zeros
// inside the table. Index 0 means no vowel, and the largest index, 21, is the last entry of the
// set tables below.
constexpr std::array<int, 32> VowelIndex = {0, 0, 0,  1,  2,  3,  4,  5,  0,  0,  6,  7,  8,  9,  10, 11,
                                            0, 0, 12, 13, 14, 15, 16, 17, 0,  0,  18, 19, 20, 21, 0,  0};
constexpr std::array<int, 32> FinalIndex = {0,  0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                            15, 16, 0,  17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 0,  0};
// Sets by vowel index.
constexpr std::array<int, 22> InitialSetNoFinal = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 3, 3, 1, 2, 4, 4, 4, 2, 1, 3, 0};
constexpr std::array<int, 22> InitialSetWithFinal = {5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 7,
                                                     7, 7, 6, 6, 7, 7, 7, 6, 6, 7, 5};
constexpr std::array<int, 22> FinalSet = {0, 0, 2, 0, 2, 1, 2, 1, 2, 3, 0, 2, 1, 3, 3, 1, 2, 1, 3, 3, 1, 1};
// Stand-alone jamo by final field.
constexpr std::array<int, 31> ConsonantAlone = {0,  1, 2, 0,  3,  0,  0,  4,  5,  6,  0,  0,  0,  0,  0, 0,
                                                0,  7, 8, 9,  0,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
// Takes the final field of a lone vowel to its vowel index: 31 gives 1, and 0 to 19 give 2 to 21.
// Anything else gives 0, which draws no vowel.
int VowelAlone(int finalField) {
  if (finalField <= 19) return finalField + 2;
  if (finalField == 31) return 1;
  return 0;
}

// Scales a drawn cell into the target rectangle, replacing it, and turns pure black into the
// background.
void PlaceCell(QImage& target, const QImage& cell, const QRect& rect, QColor background) {
  if (target.isNull() || rect.isEmpty()) return;
  // The loop below writes whole QRgb values, so another pixel format is converted first; the
  // caller's image then changes its format for good.
  if (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32)
    target = target.convertToFormat(QImage::Format_RGB32);
  // Smooth scaling may hand back another 32-bit format, so the result is brought back to RGB32
  // before its lines are read as QRgb. A cell that already fits is used as it is and must be
  // RGB32.
  const QImage scaled = cell.size() == rect.size()
                            ? cell
                            : cell.scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_RGB32);
  // Parts outside the target are skipped, while source positions still count from the unclipped
  // corner: with rect.top() at -4, target row 0 takes cell row 4.
  const QRect clipped = rect.intersected(target.rect());
  const QRgb bg = background.rgb();
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    const QRgb* src = reinterpret_cast<const QRgb*>(scaled.constScanLine(y - rect.top()));
    QRgb* dst = reinterpret_cast<QRgb*>(target.scanLine(y));
    for (int x = clipped.left(); x <= clipped.right(); ++x) {
      const QRgb p = src[x - rect.left()] | 0xFF000000u;
      // The test is for exact black, so edge pixels blended by the scaling keep their darker
      // colour. A glyph drawn in black would vanish into the background.
      dst[x] = (p & 0xFFFFFFu) == 0 ? bg : p;
    }
  }
}

QImage BlackCell(int width) {
  QImage cell(width, 16, QImage::Format_RGB32);
  cell.fill(Qt::black);
  return cell;
}

}  // namespace

bool IsCodeFontKind(int kind) {
  return kind == FontKindKorean || kind == FontKindJapanese || kind == FontKindChinese || kind == FontKindAllScripts;
}

// Size 2 gives 8 x 16, and 16 x 16 for full width, which are the glyphs' stored sizes, so no
// scaling takes place there. At size 0 the minimum widths of 8 and 12 apply.
QSize HalfWidthGlyphSize(int size) { return {std::max(2 * size + 4, 8), 4 * size + 8}; }
QSize FullWidthGlyphSize(int size) { return {std::max(4 * size + 8, 12), 4 * size + 8}; }

// Splits the code into three 5-bit fields, turns them into jamo indexes and picks for each jamo
// the set that suits its neighbours. For 0x8861 the fields are 2, 3 and 1, so i = 1, v = 1, f = 0,
// which gives initial 32, vowel 32 x 161 = 5152 and no final. For 0x8862 f becomes 1, and the sets
// change: initial 3232, vowel 6560, final 7968.
TJohabGlyphs JohabGlyphOffsets(quint16 johab) {
  const int initialField = (johab >> 10) & 0x1F;
  const int vowelField = (johab >> 5) & 0x1F;
  const int finalField = johab & 0x1F;
  int i = InitialIndex[initialField];
  int v = VowelIndex[vowelField];
  int f = FinalIndex[finalField];
  // A lone jamo keeps its raw final field, from which its glyph is chosen below.
  if (i == 0 && (v == 15 || (v == 16 && finalField < 21))) f = finalField;

  int initialSet = f != 0 ? InitialSetWithFinal[v] : InitialSetNoFinal[v];
  // Four vowel sets: 0 or 1 by the initial, with 2 added when there is a final.
  int vowelSet = (i != 0 && i != 1 && i != 16 ? 1 : 0) + (f != 0 ? 2 : 0);
  const int finalSet = FinalSet[v];

  // Field 30 is the last entry of ConsonantAlone; 31 under the same vowel index stands for a lone
  // vowel and is handled below. Clearing v here also keeps that second branch from matching.
  if (i == 0 && v == 15 && finalField <= 30) {  // a consonant alone
    i = ConsonantAlone[finalField];
    v = 0;
    f = 0;
    initialSet = 0;
  }
  if (i == 0 && ((v == 15 && finalField == 31) || (v == 16 && finalField < 21))) {  // a vowel alone
    v = VowelAlone(finalField);
    i = 0;
    f = 0;
    vowelSet = 0;
  }
  TJohabGlyphs g;
  // The font holds 8 initial sets of 20 glyphs, then 4 vowel sets of 22, then 4 final sets of 28,
  // at 32 bytes a glyph. So vowels start at glyph 160 and finals at 160 + 88 = 248. An index of 0
  // leaves the offset at -1.
  if (i != 0) g.initial = 32 * i + 640 * initialSet;
  if (v != 0) g.vowel = 32 * (22 * vowelSet + v + 160);
  if (f != 0) g.final = 32 * (28 * finalSet + f + 248);
  return g;
}

void TBoardFonts::SetSlots(const TBoardFontSlots& fontSlots) {
  slots_ = fontSlots;
  // The caches are keyed by slot number, so old entries would answer for the new fonts. Pointers
  // obtained from FontFile end here.
  files_.clear();
  missing_.clear();
}

const QByteArray* TBoardFonts::FontFile(int slot) {
  // FirstSlotOfKind returns -1 when no slot matches, and that value arrives here unchecked.
  if (slot < 0 || slot >= 3) return nullptr;
  if (auto it = files_.find(slot); it != files_.end()) return &it->second;
  if (missing_.count(slot)) return nullptr;
  // The size is judged at the open and the read takes no more: a font that grows meanwhile is not
  // followed past the bound.
  platform::TStoredFileBytes read = platform::ReadStoredFileWhole(slots_.FontFileNames[slot], MaxFontFileSize);
  if (!read.Read()) {
    // Remembering the failure saves a disk access for each further glyph. A file that appears
    // later is noticed after the next SetSlots.
    missing_[slot] = true;
    return nullptr;
  }
  return &(files_[slot] = std::move(read.bytes));
}

int TBoardFonts::FirstSlotOfKind(bool (*matches)(int kind)) const {
  for (int s = 0; s < 3; ++s)
    if (matches(slots_.FontKinds[s])) return s;
  return -1;
}

// Sets lit pixels and leaves the others alone, so several glyphs can be laid over each other in
// one cell. The cell must be a 32-bit image of at least width x 16 pixels, and width a multiple of
// 8. A byte 0x81 lights the first and last of its eight pixels.
void TBoardFonts::PaintGlyph(QImage& cell, const QByteArray& file, qint64 offset, int width, QColor colour) {
  const int rowBytes = width / 8;
  const QRgb rgb = colour.rgb();
  for (int row = 0; row < 16; ++row) {
    QRgb* line = reinterpret_cast<QRgb*>(cell.scanLine(row));
    for (int b = 0; b < rowBytes; ++b) {
      const qint64 at = offset + qint64(row) * rowBytes + b;
      if (at < 0 || at >= file.size()) continue;  // beyond the file: dark
      const quint8 bits = quint8(file[at]);
      for (int bit = 0; bit < 8; ++bit)
        if (bits & (0x80 >> bit)) line[8 * b + bit] = rgb;
    }
  }
}

void TBoardFonts::DrawFaceGlyph(QImage& target, const QString& character, bool fullWidth, int size,
                                QColor background, QColor colour, int top, int left) const {
  const QSize cellSize = fullWidth ? FullWidthGlyphSize(size) : HalfWidthGlyphSize(size);
  // The cell has its final size from the start, so PlaceCell copies it without scaling and the
  // glyph stays strictly lit or dark.
  QImage cell(cellSize, QImage::Format_RGB32);
  cell.fill(Qt::black);
  // Control characters (the line breaks a text carries) are empty cells, as in the board fonts.
  if (!character.isEmpty() && character.at(0).unicode() >= 0x20) {
    QFont font =
        platform::PixelFont(fullWidth ? missingFaces_.fullWidth : missingFaces_.halfWidth, cellSize.height(), false);
    font.setStyleStrategy(QFont::NoAntialias);  // lit or dark, as an LED is
    // The painter lives in this block so that it has finished with the cell before PlaceCell reads
    // it.
    QPainter painter(&cell);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(cell.rect(), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, character);
  }
  PlaceCell(target, cell, QRect(QPoint(left, top), cellSize), background);
}

void TBoardFonts::DrawHalfWidthGlyph(QImage& target, int code, int size, QColor background, QColor colour, int top,
                                     int left) {
  const QByteArray* file = FontFile(0);
  if (!file) {
    if (missingFaces_.draw) DrawFaceGlyph(target, QString(QChar(char16_t(code & 0xFF))), false, size, background, colour, top, left);
    return;
  }
  QImage cell = BlackCell(8);
  // Code 65 starts at 16 + 16 x 65 = 1056. The mask keeps the index within 0 to 255.
  PaintGlyph(cell, *file, FontHeaderSize + qint64(HalfGlyphBytes) * (code & 0xFF), 8, colour);
  PlaceCell(target, cell, QRect(QPoint(left, top), HalfWidthGlyphSize(size)), background);
}

void TBoardFonts::DrawFullWidthGlyph(QImage& target, int code, int font, int size, QColor background, QColor colour,
                                     int top, int left) {
  // The first slot of a fitting kind wins, so a second code font in a later slot is not consulted.
  const int slot = font == 0 ? FirstSlotOfKind([](int k) { return k == FontKindUser; })
                             : FirstSlotOfKind(IsCodeFontKind);
  const QByteArray* file = FontFile(slot);
  if (!file) {
    // A code font's code is the character itself; the user font's glyphs have no face to stand in.
    if (font != 0 && missingFaces_.draw)
      DrawFaceGlyph(target, QString(QChar(char16_t(code & 0xFFFF))), true, size, background, colour, top, left);
    return;
  }
  QImage cell = BlackCell(16);
  const qint64 glyph = font == 0 ? code : qint64(code) - 33;
  // Code 40 in a code font is glyph 7, at 16 + 32 x 7 = 240; in the user font code 5 is at 176. A
  // negative glyph number skips the painting, and the cell is still placed.
  if (glyph >= 0) PaintGlyph(cell, *file, FontHeaderSize + FullGlyphBytes * glyph, 16, colour);
  PlaceCell(target, cell, QRect(QPoint(left, top), FullWidthGlyphSize(size)), background);
}

void TBoardFonts::DrawJohabJamo(QImage& cell, int offset, QColor colour) {
  const QByteArray* file = FontFile(FirstSlotOfKind([](int k) { return k == FontKindJohab; }));
  // PaintGlyph does not check the cell, and a smaller one would be written past its end.
  if (!file || cell.width() < 16 || cell.height() < 16) return;
  PaintGlyph(cell, *file, FontHeaderSize + qint64(offset), 16, colour);
}

void TBoardFonts::DrawJohabSyllable(QImage& target, quint16 johab, int size, QColor background, QColor colour,
                                    int top, int left) {
  if (missingFaces_.draw && !FontFile(FirstSlotOfKind([](int k) { return k == FontKindJohab; }))) {
    QByteArray bytes;
    // The decoder gets the code as two bytes, high byte first.
    bytes.append(char(johab >> 8)).append(char(johab & 0xFF));
    DrawFaceGlyph(target, platform::Decode(platform::TCodePage::Johab1361, bytes), true, size, background, colour, top,
                  left);
    return;
  }
  QImage cell = BlackCell(16);
  const TJohabGlyphs g = JohabGlyphOffsets(johab);
  // The jamo share one cell and are scaled together afterwards, so they keep their places relative
  // to each other.
  for (int offset : {g.initial, g.vowel, g.final})
    if (offset >= 0) DrawJohabJamo(cell, offset, colour);
  PlaceCell(target, cell, QRect(QPoint(left, top), FullWidthGlyphSize(size)), background);
}

}  // namespace render
