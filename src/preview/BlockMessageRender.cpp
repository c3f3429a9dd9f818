/*
 * Draws a block message as a board picture and turns such a picture into the editor's preview
 * image. RenderBlockMessage converts the text to codes, joins them with colours, size and box
 * limits in one text line and lets the glyph walk paint it. ComposePreview stretches a board
 * picture over the black image from BlankPreviewImage, then has DrawPreviewGrid put the lines on
 * top. The image's size comes from PreviewImageSize, and nothing is kept between calls.
 */
#include "preview/BlockMessageRender.h"

#include <QPainter>

#include <algorithm>

#include "preview/BoardImage.h"
#include "records/TextRecord.h"
#include "render/BoardPixelBuffer.h"
#include "render/BoardTextWalk.h"
#include "render/TextDataFile.h"

namespace preview {
namespace {

constexpr int kSliceModules = 80;
constexpr int kWidePreviewWidth = kSliceModules * render::ModulePixels;

}  // namespace

QImage RenderBlockMessage(const TBlockMessageText& m, const TBlockMessageSettings& s, render::TBoardFonts& fonts) {
  const int width = s.moduleWidth * render::ModulePixels, height = s.moduleHeight * render::ModulePixels;
  QImage board(width, height, QImage::Format_RGB32);
  board.fill(Qt::black);
  // Other values than 1 become 0 here, so the conversion to codes and the glyph walk work with the
  // same encoding.
  const int textCode = s.textCode == 1 ? 1 : 0;

  TTextRecordSection section;
  section.text = m.text;
  section.textCode = textCode;
  TTextRecordOptions options;
  options.messageDirection = s.messageDirection;
  render::TBoardTextLine line;
  TextRecordTextBytes(section, options, &line.Codes, &line.CodeFlags);  // a bad escape: the text as typed
  line.CodeCount = static_cast<int>(line.Codes.size());
  line.TextColors = m.textColours;
  line.BackColors = m.backColours.isEmpty() ? QStringLiteral("0") : m.backColours;
  line.SizeIndex = std::max(m.fontSizeIndex, 0) + 1;
  line.RightEdge = width;
  line.BottomEdge = height;
  line.WrapInBox = 1;
  line.TextCode = textCode;
  line.Shown = 1;
  line.WholeUnicodeFont = true;  // two-byte codes below 0xE0 all come from the code font

  render::TGlyphWalkOptions walk;
  walk.pageWidth = width;
  walk.palette = ColourCodePalette(s.programType);
  walk.textColourWithoutDigit = 0;
  walk.backColourWithoutDigit = 0;
  walk.backgroundPastDigitsBlack = true;
  walk.halfWidthWindowsFont = s.fontCheck1;
  walk.halfWidthFace = s.fontName11;
  walk.fullWidthWindowsFont = s.fontCheck2;
  walk.fullWidthFace = s.fontName12;
  render::WalkBoardTextLine(board, line, fonts, walk);
  return board;
}

QSize PreviewImageSize(const TPreviewLayout& l) {
  const int boardW = l.moduleWidth * render::ModulePixels, boardH = l.moduleHeight * render::ModulePixels;
  int height = boardH * std::max(l.screensDown, 1);
  int width = 0;
  if (render::IsLeftRightForm(l.formKind)) {
    // Each further screen adds splitSize modules, while the rest of the board is counted once: 6
    // modules, a split of 4 and 3 screens give 4 x 16 x 2 + 96 = 224 pixels.
    width = l.splitSize * render::ModulePixels * (std::max(l.screensAcross, 1) - 1) + boardW;
  } else if (l.moduleWidth <= kSliceModules) {
    width = boardW * std::max(l.screensAcross, 1);
  } else {
    width = kWidePreviewWidth;
    // Rounded up to whole slices: 100 modules give (100 + 79) / 80 = 2. This replaces the height
    // worked out from screensDown.
    height = ((l.moduleWidth + kSliceModules - 1) / kSliceModules) * boardH;
  }
  const int z = std::max(l.zoom, 1);
  return {width * z, height * z};
}

namespace {

// On a board wider than 80 modules the last slice is shorter than the others: its missing part.
void FillMissingSlicePart(QImage& preview, const TPreviewLayout& l, int z) {
  if (l.moduleWidth <= kSliceModules) return;
  QPainter p(&preview);
  const int top = preview.height() - l.moduleHeight * render::ModulePixels;
  const int left = z * render::ModulePixels * l.lastSliceWidth;
  p.fillRect(QRect(QPoint(left, top), QPoint(preview.width() - 1, preview.height() - 1)), Qt::yellow);
}

}  // namespace

QImage BlankPreviewImage(const TPreviewLayout& l) {
  const QSize size = PreviewImageSize(l);
  // A QImage with a zero side is null and cannot be painted on, so each side is at least 1.
  QImage preview(std::max(size.width(), 1), std::max(size.height(), 1), QImage::Format_RGB32);
  preview.fill(Qt::black);
  FillMissingSlicePart(preview, l, std::max(l.zoom, 1));
  return preview;
}

QImage ComposePreview(const QImage& board, const TPreviewLayout& l) {
  QImage preview = BlankPreviewImage(l);
  {
    // The block ends this painter before DrawPreviewGrid opens its own on the same image.
    QPainter p(&preview);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);  // the halftone stretch
    p.drawImage(preview.rect(), board);
  }
  DrawPreviewGrid(preview, l);
  return preview;
}

void DrawPreviewGrid(QImage& preview, const TPreviewLayout& l) {
  const int z = std::max(l.zoom, 1);
  const int step = render::ModulePixels * z;
  QPainter p(&preview);
  p.setPen(QColor(128, 128, 128));
  for (int x = step; x < preview.width(); x += step) p.drawLine(x, 0, x, preview.height() - 1);
  for (int y = step; y < preview.height(); y += step) p.drawLine(0, y, preview.width() - 1, y);
  p.setPen(Qt::yellow);
  if (render::IsLeftRightForm(l.formKind)) {
    const int x = (l.moduleWidth - l.splitSize) * step;
    p.drawLine(x, 0, x, preview.height() - 1);
  } else if (render::IsTopBottomForm(l.formKind)) {
    const int y = (l.moduleHeight - l.splitSize) * step;
    p.drawLine(0, y, preview.width() - 1, y);
    // The screens right of the first have no fixed part.
    const int left = z * l.moduleWidth * render::ModulePixels + z;
    // With 6 modules, zoom 1 and 3 screens, left is 97 and right 288, so the line at 96 stays
    // visible; with one screen right is 96 and nothing is filled.
    const int right = l.moduleWidth * render::ModulePixels * std::max(l.screensAcross, 1) * z;
    if (right > left) p.fillRect(QRect(left, 0, right - left, y), Qt::black);
  }
  p.end();
  // Done last, because the stretched picture and the grid lines have covered the yellow that
  // BlankPreviewImage put there.
  FillMissingSlicePart(preview, l, z);
}

}  // namespace preview
