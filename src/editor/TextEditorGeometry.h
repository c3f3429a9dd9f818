#pragma once
// The board side of the text editor as plain rules: how wide the window is for a board and a
// zoom, how a wide board is cut into 1280-pixel slices, where blocks lie for each form kind,
// where a block's outline sits over the preview and where a drag leaves it, the preview page and
// its picture areas, the name proposed for a new text, the colour labels and the symbols.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

#include "render/EditorBoard.h"
#include "render/TextDataFile.h"

namespace render {

// Width in pixels of the editor of each slice of a wide board, top to bottom (at most six
// editors): 1280 each, the last one LastSliceWidth x 16.
std::vector<int> SliceEditorWidths(const TEditorBoard& board);

// The window width for one screen of text `width` pixels wide: a width above 1280 counts as 1280
// while widthMultiple is 1; then zoom x width + 60, raised to 766 (2-bit boards) or 910 when
// that is at most 756, else + 20; then + 10.
int ComputeLayoutWidth(int width, int widthMultiple, int zoom, int programType);

// The preview zoom: 1 on a wide board or when a multiple exceeds 3, else previewTextZoom (1 to 4).
int PreviewZoom(const TEditorBoard& board, int widthMultiple, int heightMultiple, int previewTextZoom);
// "100%" .. "400%".
QString ZoomText(int zoom);

// The width of one screen of text the handlers lay the window out with: (M - s) x 16 + s x 16 x a
// for the left/right forms, M x 16 x a for every other.
int LayoutPageWidth(const TEditorBoard& board, int formKind, int splitSize, int widthMultiple);

// The preview page in board pixels (before the zoom).
QSize PreviewPageSize(const TEditorBoard& board, int formKind, int splitSize, int widthMultiple, int heightMultiple);
// Where the main picture goes on the page, and the division picture (upper part when the top/
// bottom split is chosen, else the left part).
QRect MainPictureArea(const TEditorBoard& board, int formKind, int splitSize, int widthMultiple, int heightMultiple);
QRect DivisionPictureArea(const TEditorBoard& board, bool topBottom, int splitSize);

// Blocks 1 and 2 (and, with block input, the widths of every block) after the multiples or the
// split size changed: m and v the width and height multiples.
void UpdateBlockRects(TTextLayoutRecord& layout, const TEditorBoard& board, int m, int v, bool blockInput);

// The outline of a block over the preview: one board pixel outside the block on every side.
QRect OutlineRect(const TTextBlockInfo& block, QPoint previewTopLeft, int zoom);
// The block position an outline dragged to outlineTopLeft stands for (the division truncates
// toward zero, as the outline snaps back to whole board pixels).
QPoint DraggedBlockPosition(QPoint outlineTopLeft, QPoint previewTopLeft, int zoom);

// The name Save As proposes: "<N>x<M>-<depth %02d>B-<K><multiple>F-", K being "H" for the
// left/right split, "V" for the top/bottom split, else "N"; the multiple is the height multiple
// when above 1, else the width multiple.
QString ProposedSaveName(const TEditorBoard& board, QChar kindLetter, int widthMultiple, int heightMultiple);
// The path with its extension replaced (or added): ReplaceExtension("a/abc.txt", ".dat").
QString ReplaceExtension(const QString& path, const QString& extension);

// Colour labels of the formatting strip.
struct TColourLabel {
  const char* name;  // control name
  QColor colour;
};
// Text colour labels in strip order for the board's depth (only those it shows).
std::vector<TColourLabel> TextColourLabels(int programType);
// Background colour labels in strip order for the depth.
std::vector<TColourLabel> BackColourLabels(int programType);
// The text colour a label puts on the selection (the "Text" label itself gives red).
QColor TextLabelColour(const QString& labelName, int programType);

// The special symbols of the symbol menu: their code-page-949 bytes and the character.
struct TSymbol {
  quint16 code;  // lead byte in the high half
  QString text;
};
const std::vector<TSymbol>& Symbols();

}  // namespace render
