// Geometry rules of the text editor as plain functions: window width, slices, zoom, blocks of
// the split forms, outlines and drags, proposed names, colour labels and symbols.
#include <gtest/gtest.h>

#include "render/TextPageComposer.h"
#include "editor/TextEditorGeometry.h"

using namespace render;

struct TLayoutWidthCase {
  int modules;
  int depth;
  int zoom;
  int expected;
};

TEST(TextEditorGeometry, LayoutWidthFollowsBoardZoomAndDepth) {
  // A module is 16 pixels wide and the window adds 90 around the picture: 48 modules at zoom 2
  // give 1536 + 90 = 1626. Small boards get a minimum of 776 at depth 2 and 920 at depths 8 and
  // 24; 200 modules count as one slice, 1280 + 90 = 1370.
  const TLayoutWidthCase cases[] = {
      {6, 2, 1, 776},  {6, 2, 2, 776},   {6, 8, 1, 920},   {6, 24, 2, 920},
      {48, 2, 1, 858}, {48, 2, 2, 1626}, {80, 8, 1, 1370}, {200, 8, 1, 1370},  // wide: 1280 a slice
  };
  for (const auto& c : cases)
    EXPECT_EQ(ComputeLayoutWidth(c.modules * 16, 1, c.zoom, c.depth), c.expected)
        << c.modules << " modules, depth " << c.depth << ", zoom " << c.zoom;
  // Pages side by side are not cut to one slice.
  EXPECT_EQ(ComputeLayoutWidth(48 * 16 * 2, 2, 1, 2), 1536 + 60 + 20 + 10);
}

TEST(TextEditorGeometry, WideBoardsAreCutIntoSlicesOf1280Pixels) {
  struct TCase {
    int modules;
    std::vector<int> widths;
  };
  // Widths are in pixels at 16 a module: 172 modules split into 80, 80 and 12, so the last slice
  // is 192.
  const TCase cases[] = {
      {80, {1280}},  // exactly 80 modules is a normal board
      {81, {1280, 16}},
      {160, {1280, 1280}},
      {172, {1280, 1280, 192}},
      {200, {1280, 1280, 640}},
      {320, {1280, 1280, 1280, 1280}},
  };
  for (const auto& c : cases) {
    const TEditorBoard board{c.modules, 2, 8};
    EXPECT_EQ(SliceEditorWidths(board), c.widths) << c.modules;
    EXPECT_EQ(board.Wide(), c.modules > 80) << c.modules;
  }
  EXPECT_EQ((TEditorBoard{200, 2, 8}).LastSliceWidth(), 40);
  // An exact multiple leaves a full last slice of 80 modules, not one of 0.
  EXPECT_EQ((TEditorBoard{160, 2, 8}).LastSliceWidth(), 80);
}

TEST(TextEditorGeometry, ZoomIsOneForWideBoardsAndLargeMultiples) {
  EXPECT_EQ(PreviewZoom({6, 2, 2}, 1, 1, 3), 3);
  // A multiple of 4 in either direction drops the requested zoom of 3 to 1, while 3 still keeps
  // it.
  EXPECT_EQ(PreviewZoom({6, 2, 2}, 4, 1, 3), 1);
  EXPECT_EQ(PreviewZoom({6, 2, 2}, 1, 4, 3), 1);
  EXPECT_EQ(PreviewZoom({6, 2, 2}, 3, 1, 3), 3);
  EXPECT_EQ(PreviewZoom({120, 2, 2}, 1, 1, 3), 1);
  EXPECT_EQ(ZoomText(4), "400%");
}

TEST(TextEditorGeometry, SplitFormsSizeBlocksOneAndTwo) {
  const TEditorBoard board{10, 2, 8};
  TTextLayoutRecord r;
  r.FormKind = FormKindHoriSplit;
  // The split size counts block 2's modules: block 1 gets the other 10 - 5 = 5, which is 80
  // pixels, and only block 2 is stretched by the width multiple, 5 * 16 * 2 = 160.
  r.SplitSize = 5;
  UpdateBlockRects(r, board, 2, 1, false);
  EXPECT_EQ(QRect(r.Blocks[0].X, r.Blocks[0].Y, r.Blocks[0].Width, r.Blocks[0].Height), QRect(0, 0, 80, 32));
  EXPECT_EQ(QRect(r.Blocks[1].X, r.Blocks[1].Y, r.Blocks[1].Width, r.Blocks[1].Height), QRect(80, 0, 160, 32));

  TTextLayoutRecord v;
  v.FormKind = FormKindVertSplit;
  // Here it counts rows of the lower block: one row of 16 pixels, below the other two at y 32.
  v.SplitSize = 1;
  UpdateBlockRects(v, TEditorBoard{6, 3, 8}, 1, 1, false);
  EXPECT_EQ(QRect(v.Blocks[1].X, v.Blocks[1].Y, v.Blocks[1].Width, v.Blocks[1].Height), QRect(0, 32, 96, 16));
  EXPECT_EQ(v.Blocks[0].Height, 32);

  TTextLayoutRecord basic;
  basic.Blocks[1].X = 7;
  UpdateBlockRects(basic, TEditorBoard{6, 2, 8}, 2, 1, false);
  EXPECT_EQ(basic.Blocks[0].Width, 192);
  EXPECT_EQ(basic.Blocks[1].X, 7);  // block 2 keeps its place
}

TEST(TextEditorGeometry, PreviewPageAndPictureAreas) {
  // 172 modules make three slices, stacked at 32 pixels each.
  EXPECT_EQ(PreviewPageSize({172, 2, 8}, 0, 80, 1, 1), QSize(1280, 96));
  // The six fixed modules are 96 pixels; the four split ones, doubled, add 128.
  EXPECT_EQ(PreviewPageSize({10, 2, 8}, 2, 4, 2, 1), QSize(96 + 128, 32));
  EXPECT_EQ(MainPictureArea({6, 4, 8}, 4, 2, 1, 1), QRect(0, 32, 96, 32));
  EXPECT_EQ(DivisionPictureArea({10, 2, 8}, false, 4), QRect(0, 0, 96, 32));
  EXPECT_EQ(DivisionPictureArea({6, 4, 8}, true, 2), QRect(0, 0, 96, 32));
}

TEST(TextEditorGeometry, OutlinesSitOneBoardPixelOutsideTheirBlock) {
  TTextBlockInfo b;
  b.X = 0, b.Y = 0, b.Width = 96, b.Height = 32;
  // At zoom 2 the margin is 2 screen pixels a side: 100 - 2 = 98, and (96 + 2) * 2 = 196 wide.
  EXPECT_EQ(OutlineRect(b, QPoint(100, 30), 2), QRect(98, 28, 196, 68));
}

TEST(TextEditorGeometry, DraggedOutlinesSnapToWholeBoardPixels) {
  const QPoint preview(100, 30);
  struct TCase {
    int dx;
    int x;
    int snappedDx;
  };
  // At zoom 2: 7 screen pixels right is board pixel 4 (snapped to 6); 3 left is 0 (snapped to
  // 2 left, as the division truncates toward zero).
  for (const TCase c : {TCase{7, 4, 6}, TCase{-3, 0, -2}, TCase{0, 1, 0}, TCase{-2, 0, -2}}) {
    // The dragged outline lies one board pixel outside the block, so that pixel is added back: 7 /
    // 2 + 1 = 4. OutlineRect below takes it off again, (4 - 1) * 2 = 6.
    const QPoint p = DraggedBlockPosition(preview + QPoint(c.dx, 0), preview, 2);
    EXPECT_EQ(p.x(), c.x) << c.dx;
    TTextBlockInfo b;
    b.X = static_cast<qint16>(p.x());
    b.Y = 1;
    EXPECT_EQ(OutlineRect(b, preview, 2).left() - preview.x(), c.snappedDx) << c.dx;
  }
}

TEST(TextEditorGeometry, ProposedNamesAndExtensions) {
  // Rows come before modules, and the depth is padded to two digits.
  EXPECT_EQ(ProposedSaveName({10, 2, 8}, 'N', 1, 1), "2x10-08B-N1F-");
  EXPECT_EQ(ProposedSaveName({10, 2, 8}, 'H', 1, 3), "2x10-08B-H3F-");
  EXPECT_EQ(ProposedSaveName({10, 2, 8}, 'N', 2, 1), "2x10-08B-N2F-");
  EXPECT_EQ(ProposedSaveName({6, 2, 24}, 'V', 1, 1), "2x6-24B-V1F-");
  EXPECT_EQ(ReplaceExtension("/a/b.c/abc.txt", ".dat"), "/a/b.c/abc.dat");
  // The dot in the folder name must not be taken for the start of an extension.
  EXPECT_EQ(ReplaceExtension("/a/b.c/abc", ".ani"), "/a/b.c/abc.ani");
  EXPECT_EQ(ReplaceExtension("/a/abc.dat", ".dat2"), "/a/abc.dat2");
}

TEST(TextEditorGeometry, ColourLabelsByDepth) {
  EXPECT_EQ(TextColourLabels(2).size(), 4u);
  EXPECT_EQ(TextColourLabels(3).size(), 8u);
  EXPECT_STREQ(TextColourLabels(3).back().name, "laFWhite");
  EXPECT_EQ(TextColourLabels(8).size(), 16u);
  EXPECT_EQ(BackColourLabels(2).size(), 4u);
  EXPECT_EQ(BackColourLabels(3).size(), 8u);
  EXPECT_EQ(BackColourLabels(24).size(), 1u);
  // One label can stand for different colours, so a lookup needs the depth as well.
  EXPECT_EQ(TextLabelColour("laFBrown", 8), QColor(160, 32, 0));
  EXPECT_EQ(TextLabelColour("laFBrown", 24), QColor(165, 42, 42));
  EXPECT_EQ(TextLabelColour("laFontColor", 2), QColor(255, 0, 0));
}

TEST(TextEditorGeometry, SymbolsComeFromCodePage949) {
  const auto& symbols = Symbols();
  ASSERT_EQ(symbols.size(), 49u);
  EXPECT_EQ(symbols[0].text, QString::fromUtf8("♡"));
  EXPECT_EQ(symbols[8].text, QString::fromUtf8("☎"));
  EXPECT_EQ(symbols[48].text, QString::fromUtf8("§"));
}

TEST(TextEditorGeometry, BoardFontSizes) {
  EXPECT_EQ(BoardFontSizeTexts().size(), 14);
  EXPECT_EQ(BoardFontSizeTexts().front(), "12");
  EXPECT_EQ(BoardFontSizeTexts().back(), "64");
  // The index links texts and point sizes: entry 0 reads 12 and gives 8 points, entry 13 reads 64
  // and gives 34.
  EXPECT_EQ(BoardFontPointSize(0), 8);
  EXPECT_EQ(BoardFontPointSize(2), 12);
  EXPECT_EQ(BoardFontPointSize(13), 34);
}

TEST(TextEditorGeometry, RatioFitCentresThePicture) {
  const QRect area(0, 0, 96, 32);
  // The tighter side sets the scale: 32 / 100 makes the width 64, and (96 - 64) / 2 = 16 centres
  // it. Smaller pictures are enlarged the same way, 20x10 to 64x32.
  EXPECT_EQ(ProportionalRect(200, 100, area), QRect(16, 0, 64, 32));
  EXPECT_EQ(ProportionalRect(10, 40, area), QRect(44, 0, 8, 32));
  EXPECT_EQ(ProportionalRect(20, 10, area), QRect(16, 0, 64, 32));
  EXPECT_EQ(ProportionalRect(10, 10, QRect(0, 0, 32, 96)), QRect(0, 32, 32, 32));
}
