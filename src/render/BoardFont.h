#pragma once
// Characters drawn with the boards' own bitmap fonts (.fnt files: a 16-byte header, then glyph
// records, one bit a pixel, rows from the top, bit 7 leftmost), so that a preview shows exactly
// the glyphs the board will use. Font files are read once and kept until the slots change.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <array>
#include <map>

namespace render {

// Kinds of font a slot can hold.
enum TBoardFontKind : int {
  FontKindNone = 0,
  FontKindAscii = 1,       // 8 x 16 glyphs by byte code
  FontKindKorean = 2,      // 16 x 16 glyphs by 16-bit code
  FontKindJapanese = 3,
  FontKindChinese = 4,
  FontKindJohab = 5,       // Hangul composed from jamo
  FontKindUser = 6,        // user characters U+E000 + n
  FontKindAllScripts = 7,
};

bool IsCodeFontKind(int kind);  // kinds 2, 3, 4 and 7: glyph at 16 + 32 x (code - 33)

// The three font slots of the main program: the .fnt path and kind of each.
struct TBoardFontSlots {
  std::array<QString, 3> FontFileNames;
  std::array<int, 3> FontKinds{FontKindAscii, FontKindJohab, FontKindUser};
};

// Pixel size of a glyph drawn at size step s: height 4s + 8; width max(2s + 4, 8) half width,
// max(4s + 8, 12) full width.
QSize HalfWidthGlyphSize(int size);
QSize FullWidthGlyphSize(int size);

// The jamo glyphs of a Johab-coded syllable as byte offsets after the file header (-1: none).
struct TJohabGlyphs {
  int initial = -1;
  int vowel = -1;
  int final = -1;
};
TJohabGlyphs JohabGlyphOffsets(quint16 johab);

// The installed faces (Windows face names, resolved through the substitution table) that draw a
// glyph whose slot has no font file. Off by default: what is built for a board never takes a
// glyph the board does not have; the previews turn it on, so a program folder without the
// board's font files still shows its texts.
struct TMissingGlyphFaces {
  bool draw = false;
  QString halfWidth, fullWidth;
};

class TBoardFonts {
 public:
  explicit TBoardFonts(const TBoardFontSlots& fontSlots = {}) : slots_(fontSlots) {}
  void SetMissingGlyphFaces(const TMissingGlyphFaces& faces) { missingFaces_ = faces; }

  // New slots drop every file read so far.
  void SetSlots(const TBoardFontSlots& fontSlots);
  const TBoardFontSlots& Slots() const { return slots_; }

  // An 8 x 16 glyph of slot 1 by its byte code, scaled into (left, top) at the glyph size of
  // `size`; black in the result becomes the background. Nothing is drawn when the file is missing
  // (unless the missing-glyph faces draw it).
  void DrawHalfWidthGlyph(QImage& target, int code, int size, QColor background, QColor colour, int top, int left);

  // A 16 x 16 glyph: font 0 the user font (code = character - U+E000), 1 the code font
  // (code = 16-bit character code). Nothing is drawn without such a slot or its file; a code
  // below 33 in a code font, or a glyph past the file's end, draws an empty background cell.
  void DrawFullWidthGlyph(QImage& target, int code, int font, int size, QColor background, QColor colour, int top,
                          int left);

  // A Hangul syllable by its Johab code, composed of up to three jamo of the Johab font. A
  // missing Johab font draws an empty background cell of the syllable's size.
  void DrawJohabSyllable(QImage& target, quint16 johab, int size, QColor background, QColor colour, int top, int left);

  // ORs the 16 x 16 jamo glyph at byte offset (after the header) of the Johab font into the cell.
  void DrawJohabJamo(QImage& cell, int offset, QColor colour);

 private:
  // The file of a slot, read on first use; null when it does not exist or cannot be read.
  const QByteArray* FontFile(int slot);
  int FirstSlotOfKind(bool (*matches)(int kind)) const;
  void PaintGlyph(QImage& cell, const QByteArray& file, qint64 offset, int width, QColor colour);
  // The character in its missing-glyph face, as a one-bit glyph of the cell at (left, top).
  void DrawFaceGlyph(QImage& target, const QString& character, bool fullWidth, int size, QColor background,
                     QColor colour, int top, int left) const;

  TBoardFontSlots slots_;
  TMissingGlyphFaces missingFaces_;
  std::map<int, QByteArray> files_;
  std::map<int, bool> missing_;
};

}  // namespace render
