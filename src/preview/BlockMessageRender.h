#pragma once
// The block message editor's preview: block 1's text drawn glyph by glyph with the boards' own
// fonts (or Windows fonts where the settings ask for them) into a board-sized picture, each
// character in its text colour on its background colour, wrapping at the board's right edge;
// then that picture stretched onto the editor's preview image with the module grid over it.
// Nothing of it is stored or sent.
#include <QImage>
#include <QSize>
#include <QString>

namespace render {
class TBoardFonts;
}

namespace preview {

struct TBlockMessageSettings {
  int moduleWidth = 6, moduleHeight = 2;
  int programType = 2;
  int messageDirection = 0;  // vertical boards: single-byte characters go as 0xE0 pairs
  int textCode = 0;          // 0 code page 949, 1 two-byte Unicode (other values draw as 0)
  bool fontCheck1 = false;   // half-width characters in the Windows font fontName11
  QString fontName11;
  bool fontCheck2 = false;   // double-byte characters in the Windows font fontName12
  QString fontName12;
};

struct TBlockMessageText {
  QString text;         // block 1's characters
  QString textColours;  // one hexadecimal colour code per character
  QString backColours;  // the background layer's codes; "0" when it is empty
  int fontSizeIndex = 0;  // the font size list's item: cells of 4 x (index + 1) + 8 pixels
};

// The board picture, moduleWidth x 16 by moduleHeight x 16, black where nothing is drawn. A
// malformed escape draws the text as typed.
QImage RenderBlockMessage(const TBlockMessageText& message, const TBlockMessageSettings& settings,
                          render::TBoardFonts& fonts);

// The preview's geometry, from the editor's layout record fields.
struct TPreviewLayout {
  int moduleWidth = 6, moduleHeight = 2;
  int formKind = 0, screensAcross = 1, screensDown = 1, splitSize = 6;
  int zoom = 1;
  int lastSliceWidth = 0;  // boards wider than 80 modules: modules of the last 80-module slice
};

// The size of the preview image (boards wider than 80 modules: 1,280 pixels wide, one slice
// under the other).
QSize PreviewImageSize(const TPreviewLayout& layout);
// A black preview of that size; on wide boards the part of the last slice the board lacks is yellow.
QImage BlankPreviewImage(const TPreviewLayout& layout);
// The board picture stretched over the whole preview, then the grid over it.
QImage ComposePreview(const QImage& board, const TPreviewLayout& layout);
// Grey module lines every 16 x zoom pixels, the yellow split line of divided forms, and the
// yellow missing part of a wide board's last slice, drawn over preview.
void DrawPreviewGrid(QImage& preview, const TPreviewLayout& layout);

}  // namespace preview
