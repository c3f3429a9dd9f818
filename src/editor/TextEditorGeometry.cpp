/*
 * Works out the text editor's sizes and positions from the board's measures, and supplies its
 * colour labels, symbols and proposed file names. Board sizes come in modules and are turned into
 * pixels with ModulePixels; zoom is applied only for the layout width and the block outline. In
 * left-right and top-bottom forms the split size belongs to the main part, and the division
 * picture gets the rest of the board. Apart from UpdateBlockRects, which writes into the layout
 * record, the functions only return values.
 */
#include "editor/TextEditorGeometry.h"

#include <QStringList>

#include <algorithm>

#include "platform/CodePage.h"
#include "render/BoardPixelBuffer.h"
#include "editor/TextEditorSettings.h"

namespace render {
namespace {

constexpr int BlockButtonWidth = 60;
constexpr int NarrowThreshold = 756;

// Colours of the labels on 3- and 8-colour boards and on full-colour boards.
struct TLabelRow {
  const char* name;
  QColor depth38;
  QColor other;
};
// The order matters: TextColourLabels picks rows by index, the first four, the first seven with
// row 15, or all sixteen.
const TLabelRow TextLabelRows[] = {
    {"laFBlack", QColor(0, 0, 0), QColor(0, 0, 0)},
    {"laFRed", QColor(255, 0, 0), QColor(255, 0, 0)},
    {"laFGreen", QColor(0, 255, 0), QColor(0, 255, 0)},
    {"laFYellow", QColor(255, 255, 0), QColor(255, 255, 0)},
    {"laFBlue", QColor(0, 0, 255), QColor(0, 0, 255)},
    {"laFRedOrange", QColor(255, 0, 255), QColor(255, 0, 255)},
    {"laFBlueGreen", QColor(0, 255, 255), QColor(0, 255, 255)},
    {"laFBrown", QColor(160, 32, 0), QColor(165, 42, 42)},
    {"laFOrangeRed", QColor(224, 64, 0), QColor(255, 69, 0)},
    {"laFOrange", QColor(224, 160, 0), QColor(255, 165, 0)},
    {"laFOrangeYellow", QColor(224, 160, 64), QColor(255, 174, 66)},
    {"laFGreenYellow", QColor(160, 224, 0), QColor(173, 255, 47)},
    {"laFBlueViolet", QColor(128, 32, 192), QColor(138, 43, 226)},
    {"laFViolet", QColor(224, 128, 192), QColor(238, 130, 238)},
    {"laFRedViolet", QColor(192, 0, 128), QColor(199, 21, 133)},
    {"laFWhite", QColor(255, 255, 255), QColor(255, 255, 255)},
};
const TColourLabel BackLabelRows[] = {
    {"laBBlack", QColor(0, 0, 0)},       {"laBRed", QColor(255, 0, 0)},
    {"laBGreen", QColor(0, 255, 0)},     {"laBYellow", QColor(255, 255, 0)},
    {"laBBlue", QColor(0, 0, 255)},      {"laBRedOrange", QColor(255, 0, 255)},
    {"laBBlueGreen", QColor(0, 255, 255)}, {"laBWhite", QColor(255, 255, 255)},
};

QColor RowColour(const TLabelRow& row, int programType) {
  return programType == 3 || programType == 8 ? row.depth38 : row.other;
}

// The symbol menu's characters as code page 949 holds them.
const quint16 SymbolCodes[] = {
    0xA2BD, 0xA2BE, 0xA2BF, 0xA2C0, 0xA2C1, 0xA2C2, 0xA2CD, 0xA2CE, 0xA2CF, 0xA2D0, 0xA2D1, 0xA2DB, 0xA2DC,
    0xA2DD, 0xA2DE, 0xA1D8, 0xA1D9, 0xA1DA, 0xA1DB, 0xA1DC, 0xA1DD, 0xA1DE, 0xA1DF, 0xA1E0, 0xA1E1, 0xA1E2,
    0xA1E3, 0xA1E4, 0xA1E5, 0xA2B7, 0xA2B8, 0xA2B9, 0xA2BA, 0xA2BB, 0xA2BC, 0xA2DF, 0xA2E2, 0xA2E3, 0xA2E4,
    0xA2E5, 0xA1E6, 0xA1E7, 0xA1E8, 0xA1E9, 0xA1EA, 0xA2C4, 0xA2C5, 0xA2D2, 0xA1D7,
};

}  // namespace

// One width per editor: three slices give two of SlicePixels and a last one of the remaining
// modules. The board must have at least one slice, because back() is taken.
std::vector<int> SliceEditorWidths(const TEditorBoard& board) {
  const int count = std::min(board.SliceCount(), MaxTextBlocks);
  std::vector<int> widths(count, SlicePixels);
  // The last slice is as wide as what is left of the board; a board of more than six slices has
  // no editor beyond the sixth.
  if (board.SliceCount() <= MaxTextBlocks) widths.back() = board.LastSliceWidth() * ModulePixels;
  return widths;
}

// With a multiple of 2 and zoom 2, a width of 512 gives 1084, then 1104, and returns 1114. At zoom
// 1 it gives 572, under the threshold, so the fixed 766 or 910 applies and 776 or 920 is returned.
int ComputeLayoutWidth(int width, int widthMultiple, int zoom, int programType) {
  if (width > SlicePixels && widthMultiple == 1) width = SlicePixels;
  int w = zoom * width + BlockButtonWidth;
  if (w <= NarrowThreshold)
    w = programType == 2 ? 766 : 910;
  else
    w += 20;
  return w + 10;
}

// Wide boards and multiples above 3 are held at zoom 1 whatever the setting says.
int PreviewZoom(const TEditorBoard& board, int widthMultiple, int heightMultiple, int previewTextZoom) {
  if (board.Wide() || widthMultiple > 3 || heightMultiple > 3) return 1;
  return std::clamp(previewTextZoom, 1, 4);
}

QString ZoomText(int zoom) { return QString::number(zoom * 100) + QLatin1Char('%'); }

int LayoutPageWidth(const TEditorBoard& board, int formKind, int splitSize, int widthMultiple) {
  const int M = board.ModuleWidth, s = splitSize, a = widthMultiple;
  // Only the split part grows with the multiple: 8 modules with a split of 3 and a multiple of 2
  // give 5 + 6 = 11 modules, where other forms give 16.
  if (IsLeftRightForm(formKind)) return (M - s) * ModulePixels + s * ModulePixels * a;
  return M * ModulePixels * a;
}

QSize PreviewPageSize(const TEditorBoard& board, int formKind, int splitSize, int widthMultiple,
                      int heightMultiple) {
  const int N = board.ModuleHeight;
  if (IsLeftRightForm(formKind))
    return {LayoutPageWidth(board, formKind, splitSize, widthMultiple), N * ModulePixels * heightMultiple};
  // A wide board is shown as its slices stacked under each other, one slice wide, and both
  // multiples are ignored. The left-right test comes first, so that form is never stacked.
  if (board.Wide()) return {SlicePixels, board.SliceCount() * N * ModulePixels};
  return {board.ModuleWidth * ModulePixels * widthMultiple, N * ModulePixels * heightMultiple};
}

QRect MainPictureArea(const TEditorBoard& board, int formKind, int splitSize, int widthMultiple,
                      int heightMultiple) {
  const int M = board.ModuleWidth, N = board.ModuleHeight, s = splitSize, a = widthMultiple;
  // The main part starts where the division part ends. With 8 modules, a split of 3 and a multiple
  // of 2 it begins at module 5 and is 6 wide; the height multiple counts only in the undivided
  // form below.
  if (IsLeftRightForm(formKind)) return QRect((M - s) * ModulePixels, 0, s * ModulePixels * a, N * ModulePixels);
  if (IsTopBottomForm(formKind)) return QRect(0, (N - s) * ModulePixels, M * ModulePixels * a, s * ModulePixels);
  return QRect(0, 0, M * ModulePixels * a, N * ModulePixels * heightMultiple);
}

QRect DivisionPictureArea(const TEditorBoard& board, bool topBottom, int splitSize) {
  const int M = board.ModuleWidth, N = board.ModuleHeight, s = splitSize;
  if (topBottom) return QRect(0, 0, M * ModulePixels, (N - s) * ModulePixels);
  return QRect(0, 0, (M - s) * ModulePixels, N * ModulePixels);
}

// Here m multiplies widths and v heights, v only in the undivided form. Positions are written for
// the second block of a divided form alone; the others keep what the record held.
void UpdateBlockRects(TTextLayoutRecord& layout, const TEditorBoard& board, int m, int v, bool blockInput) {
  const int W = board.ModuleWidth, H = board.ModuleHeight, S = layout.SplitSize;
  const int kind = layout.FormKind;
  if (blockInput) {
    // The first two widths are set again below, so this loop decides only those from the third
    // block on.
    const int unit = IsLeftRightForm(kind) ? S : W;
    for (int i = 0; i < std::min<int>(layout.BlockCount, MaxTextBlocks); ++i)
      layout.Blocks[i].Width = static_cast<quint16>(m * unit * ModulePixels);
  }
  TTextBlockInfo& b1 = layout.Blocks[0];
  TTextBlockInfo& b2 = layout.Blocks[1];
  if (IsLeftRightForm(kind)) {
    b1.Width = (W - S) * ModulePixels, b1.Height = H * ModulePixels;
    b2.Width = m * S * ModulePixels, b2.Height = H * ModulePixels;
    b2.X = (W - S) * ModulePixels, b2.Y = 0;
  } else if (IsTopBottomForm(kind)) {
    b1.Width = W * ModulePixels, b1.Height = (H - S) * ModulePixels;
    b2.Width = m * W * ModulePixels, b2.Height = S * ModulePixels;
    b2.X = 0, b2.Y = (H - S) * ModulePixels;
  } else {
    b1.Width = m * W * ModulePixels, b1.Height = v * H * ModulePixels;
    b2.Width = m * W * ModulePixels, b2.Height = H * ModulePixels;
  }
}

// The outline lies one block pixel outside the block on each side: at zoom 2 with the preview at
// 0, X 10 and width 100 give a left edge of 18 and a width of 204.
QRect OutlineRect(const TTextBlockInfo& block, QPoint previewTopLeft, int zoom) {
  return QRect(previewTopLeft.x() + (block.X - 1) * zoom, previewTopLeft.y() + (block.Y - 1) * zoom,
               (block.Width + 2) * zoom, (block.Height + 2) * zoom);
}

// Undoes the offset of OutlineRect, so a left edge of 18 at zoom 2 is X 10 again. The division
// drops fractions, so 19 gives 10 too; a zoom below 1 counts as 1 to avoid dividing by zero.
QPoint DraggedBlockPosition(QPoint outlineTopLeft, QPoint previewTopLeft, int zoom) {
  zoom = std::max(zoom, 1);
  return QPoint((outlineTopLeft.x() - previewTopLeft.x()) / zoom + 1,
                (outlineTopLeft.y() - previewTopLeft.y()) / zoom + 1);
}

QString ProposedSaveName(const TEditorBoard& board, QChar kindLetter, int widthMultiple, int heightMultiple) {
  // A height multiple above 1 takes precedence over the width multiple. Height 2, width 8, type 3,
  // letter T and multiple 2 give "2x8-03B-T2F-".
  const int multiple = heightMultiple > 1 ? heightMultiple : widthMultiple;
  return QStringLiteral("%1x%2-%3B-%4%5F-")
      .arg(board.ModuleHeight)
      .arg(board.ModuleWidth)
      .arg(board.ProgramType, 2, 10, QLatin1Char('0'))
      .arg(kindLetter)
      .arg(multiple);
}

QString ReplaceExtension(const QString& path, const QString& extension) {
  const int slash = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  const int dot = path.lastIndexOf('.');
  // A dot counts only after the last slash, so a dot in a folder name is left alone and the
  // extension is appended. The extension brings its own dot.
  if (dot > slash) return path.left(dot) + extension;
  return path + extension;
}

std::vector<TColourLabel> TextColourLabels(int programType) {
  std::vector<TColourLabel> labels;
  auto add = [&](int i) { labels.push_back({TextLabelRows[i].name, RowColour(TextLabelRows[i], programType)}); };
  if (programType == 2) {
    for (int i = 0; i < 4; ++i) add(i);
  } else if (programType == 3) {
    for (int i = 0; i < 7; ++i) add(i);
    add(15);  // white moves next to the seven
  } else {
    // Type 8 gets all sixteen too, but RowColour gives them their depth38 colours.
    for (int i = 0; i < 16; ++i) add(i);
  }
  return labels;
}

std::vector<TColourLabel> BackColourLabels(int programType) {
  if (programType == 2) return {BackLabelRows, BackLabelRows + 4};
  if (programType == 3) return {std::begin(BackLabelRows), std::end(BackLabelRows)};
  // Other program types offer black alone as background.
  return {BackLabelRows[0]};
}

QColor TextLabelColour(const QString& labelName, int programType) {
  for (const TLabelRow& row : TextLabelRows)
    if (labelName == QLatin1String(row.name)) return RowColour(row, programType);
  return QColor(255, 0, 0);  // the "Text" label itself
}

const std::vector<TSymbol>& Symbols() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const std::vector<TSymbol> symbols = [] {
    std::vector<TSymbol> list;
    for (quint16 code : SymbolCodes) {
      QByteArray bytes;
      // High byte first, as a double-byte text stores it: 0xA2BD becomes A2, BD.
      bytes.append(char(code >> 8)).append(char(code & 0xFF));
      list.push_back({code, platform::AnsiToUnicode(bytes)});
    }
    return list;
  }();
  return symbols;
}

}  // namespace render
