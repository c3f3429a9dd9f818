// The pixel work under the effects: fade levels, the 3D band columns, the turn, the stretch,
// lines and the cutting of copies to both pictures.
#include <gtest/gtest.h>

#include <QPainter>

#include "EffectTestSupport.h"
#include "preview/effects/PixelPasses.h"

using namespace preview;

namespace {

QImage Filled(int w, int h, QRgb c) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(c);
  return image;
}

// A picture of 8 x 8 blocks in distinct colours, so a turn or a stretch shows where it went.
QImage BlockPicture(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb((x / 8) * 40 % 256, (y / 8) * 60 % 256, ((x / 8 + y / 8) % 2) * 200));
  return image;
}

}  // namespace

TEST(FadeTableTest, LevelsOfTheExamples) {
  struct TCase {
    int percent, entry, level;
  } cases[] = {
      {100, 128, 64}, {100, 255, 255}, {50, 255, 127}, {10, 255, 25}, {10, 128, 6},
      {30, 255, 76},  {30, 128, 19},   {0, 255, 0},    {100, 1, 0},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(FadeLevel(c.entry, c.percent), c.level) << c.entry << " at " << c.percent << "%";
    EXPECT_EQ(BuildFadeTable(c.percent).Level[c.entry], c.level);
  }
}

TEST(ScaleStepTest, BandColumnsOfEachBandWidth) {
  const std::vector<std::pair<int, std::vector<int>>> table = {
      {3, {0, 8, 15}},
      {5, {0, 4, 8, 12, 15}},
      {8, {0, 2, 5, 7, 9, 11, 13, 15}},
      {12, {0, 1, 2, 4, 5, 7, 9, 10, 11, 13, 14, 15}},
  };
  for (const auto& [n, columns] : table)
    for (int j = 0; j < n; ++j) EXPECT_EQ(ScaleStep(n, j), columns[j]) << "n " << n << " j " << j;
  EXPECT_EQ(ScaleStep(1, 0), 0);  // no division by zero
}

TEST(ClipCopyTest, CutsToBothPictures) {
  const QRect dst(0, 0, 10, 10), src(0, 0, 4, 4);
  QRect to(-2, 1, 8, 2);
  QPoint from(0, 0);
  ASSERT_TRUE(ClipCopy(to, from, dst, src));
  EXPECT_EQ(to, QRect(0, 1, 2, 2));  // the source ends at x 4, two columns after the cut
  EXPECT_EQ(from, QPoint(2, 0));
  QRect none(0, 0, 5, -3);
  EXPECT_FALSE(ClipCopy(none, from, dst, src));
  QRect away(0, 0, 3, 3);
  QPoint past(4, 0);
  EXPECT_FALSE(ClipCopy(away, past, dst, src));
}

TEST(PixelPassTest, CopyWithinOneImageMovesOverlappingRows) {
  QImage image = PositionPicture(8, 8);
  CopyWithin(image, QRect(0, 1, 8, 7), QPoint(0, 0));  // everything one row down
  EXPECT_EQ(image.pixel(3, 7), PositionColour(3, 6));
  EXPECT_EQ(image.pixel(3, 1), PositionColour(3, 0));
  CopyWithin(image, QRect(0, 0, 7, 8), QPoint(1, 0));  // one column left
  EXPECT_EQ(image.pixel(0, 7), PositionColour(1, 6));
}

TEST(PixelPassTest, LinesLeaveOutTheirLastPoint) {
  QImage image = Filled(8, 8, kBlack);
  DrawLinePixels(image, QPoint(2, 0), QPoint(2, 8), kYellow);
  EXPECT_EQ(image.pixel(2, 7), kYellow);
  DrawLinePixels(image, QPoint(6, 0), QPoint(3, 3), kYellow);  // a diagonal down to the left
  EXPECT_EQ(image.pixel(6, 0), kYellow);
  EXPECT_EQ(image.pixel(4, 2), kYellow);
  EXPECT_EQ(image.pixel(3, 3), kBlack);
  DrawLinePixels(image, QPoint(-5, 1), QPoint(20, 1), kYellow);  // cut to the picture
  EXPECT_EQ(image.pixel(7, 1), kYellow);
}

TEST(PixelPassTest, MirrorsFlipTheArea) {
  const QImage source = PositionPicture(10, 6);
  QImage target = Filled(10, 6, kBlack);
  MirrorPixels(target, QRect(2, 1, 4, 3), source, true);
  EXPECT_EQ(target.pixel(2, 1), PositionColour(5, 1));
  EXPECT_EQ(target.pixel(5, 3), PositionColour(2, 3));
  EXPECT_EQ(target.pixel(6, 1), kBlack);
  MirrorPixels(target, QRect(2, 1, 4, 3), source, false);
  EXPECT_EQ(target.pixel(2, 1), PositionColour(2, 3));
}

TEST(PixelPassTest, MirrorsMatchThePixelByPixelRuleAtEveryEdge) {
  // Pixel (x, y) of the area shows the source pixel mirrored inside the area, where that lies
  // in the source; target pixels outside the area, or mirrored outside the source, stay.
  const auto byPixel = [](QImage& dst, const QRect& area, const QImage& src, bool horizontal) {
    for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), dst.height() - 1); ++y)
      for (int x = std::max(area.left(), 0); x <= std::min(area.right(), dst.width() - 1); ++x) {
        const QPoint from = horizontal ? QPoint(area.left() + area.right() - x, y) : QPoint(x, area.top() + area.bottom() - y);
        if (src.rect().contains(from)) dst.setPixel(x, y, src.pixel(from));
      }
  };
  struct TCase {
    QSize dst, src;
    QRect area;
  } cases[] = {
      {{40, 12}, {40, 12}, {0, 0, 40, 12}},     // the whole picture
      {{40, 12}, {40, 12}, {3, 2, 17, 7}},      // inside
      {{40, 12}, {40, 12}, {-5, -3, 30, 20}},   // past the target's top-left
      {{40, 12}, {40, 12}, {25, 4, 30, 20}},    // past its bottom-right
      {{40, 12}, {22, 9}, {0, 0, 40, 12}},      // a smaller source
      {{20, 8}, {40, 12}, {0, 0, 40, 12}},      // a smaller target
      {{40, 12}, {40, 12}, {10, 3, 1, 1}},      // one pixel
  };
  for (const TCase& c : cases)
    for (const bool horizontal : {true, false}) {
      const QImage source = NoisePicture(c.src.width(), c.src.height(), 3);
      QImage target = NoisePicture(c.dst.width(), c.dst.height(), 8), expected = target;
      MirrorPixels(target, c.area, source, horizontal);
      byPixel(expected, c.area, source, horizontal);
      EXPECT_EQ(target, expected) << c.area.x() << "," << c.area.y() << " " << c.area.width() << "x" << c.area.height()
                                  << " in " << c.dst.width() << "x" << c.dst.height() << " from " << c.src.width() << "x"
                                  << c.src.height() << (horizontal ? " left to right" : " top to bottom");
    }
}

TEST(PixelPassTest, FadesMatchThePixelByPixelRuleOnRepeatingPictures) {
  // Blocks of equal pixels and equal lines (a picture at the preview's zoom), with patches of
  // noise inside lines and at their start: every pixel of the cut rectangle through the table,
  // whatever repeats.
  QImage source = BlockPicture(64, 24);
  QPainter(&source).drawImage(QPoint(30, 9), NoisePicture(10, 5, 4));
  QPainter(&source).drawImage(QPoint(0, 15), NoisePicture(24, 4, 6));
  const TFadeTable table = BuildFadeTable(30);
  const QRect areas[] = {{0, 0, 64, 24}, {5, 3, 40, 17}, {-4, -2, 30, 12}, {50, 20, 30, 30}};
  for (const QRect& area : areas) {
    QImage target = NoisePicture(64, 24, 9), expected = target;
    FadePixels(target, area, source, area.topLeft() + QPoint(1, 0), table);
    QRect to = area;
    QPoint from = area.topLeft() + QPoint(1, 0);
    ASSERT_TRUE(ClipCopy(to, from, expected.rect(), source.rect()));
    for (int y = 0; y < to.height(); ++y)
      for (int x = 0; x < to.width(); ++x) {
        const QRgb p = source.pixel(from.x() + x, from.y() + y);
        expected.setPixel(to.x() + x, to.y() + y,
                          qRgb(table.Level[size_t(qRed(p))], table.Level[size_t(qGreen(p))], table.Level[size_t(qBlue(p))]));
      }
    EXPECT_EQ(target, expected) << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
  }
}

// A picture as large as a frame of the largest board at zoom 2 is written past the caches; its
// copies and fades are the pixels of the same work done in parts small enough for plain writes.
TEST(PixelPassTest, LargeCopiesAndFadesWrittenPastTheCachesKeepTheirPixels) {
  QImage source = BlockPicture(2600, 1030);
  QPainter(&source).drawImage(QPoint(100, 40), NoisePicture(300, 200, 4));
  const TFadeTable table = BuildFadeTable(60);
  const QRect whole(3, 0, 2590, 1030);  // past the plain writes' limit, starting off a store boundary
  const QRect halves[] = {QRect(3, 0, 2590, 515), QRect(3, 515, 2590, 515)};
  QImage copied = NoisePicture(2600, 1030, 9), copiedInParts = copied;
  CopyPixels(copied, whole, source, QPoint(1, 0));
  for (const QRect& half : halves) CopyPixels(copiedInParts, half, source, half.topLeft() - QPoint(2, 0));
  EXPECT_EQ(copied, copiedInParts);
  QImage faded = NoisePicture(2600, 1030, 9), fadedInParts = faded;
  FadePixels(faded, whole, source, QPoint(1, 0), table);
  for (const QRect& half : halves) FadePixels(fadedInParts, half, source, half.topLeft() - QPoint(2, 0), table);
  EXPECT_EQ(faded, fadedInParts);
}

TEST(PixelPassTest, BlinkTextRules) {
  struct TCase {
    TBlinkTextRule rule;
    QRgb in, out;
  } cases[] = {
      {TBlinkTextRule::ClearRed, qRgb(255, 255, 0), qRgb(0, 255, 0)},        // yellow turns green
      {TBlinkTextRule::ClearRed, qRgb(255, 255, 255), qRgb(0, 255, 255)},    // white turns cyan
      {TBlinkTextRule::ClearRedGreen, qRgb(255, 255, 255), qRgb(0, 0, 255)},  // Yellow: white turns blue
      {TBlinkTextRule::ClearBlue, qRgb(10, 20, 30), qRgb(10, 20, 0)},
      {TBlinkTextRule::BlankRedClass, qRgb(200, 0, 77), kBlack},  // red with any blue is red
      {TBlinkTextRule::BlankRedClass, qRgb(200, 5, 0), qRgb(200, 5, 0)},
      {TBlinkTextRule::BlankGreenClass, qRgb(0, 90, 0), kBlack},
      {TBlinkTextRule::BlankGreenClass, qRgb(255, 255, 0), qRgb(255, 255, 0)},
      {TBlinkTextRule::BlankYellowClass, qRgb(255, 255, 0), kBlack},
      {TBlinkTextRule::BlankYellowClass, qRgb(255, 0, 0), qRgb(255, 0, 0)},
  };
  for (const TCase& c : cases) {
    QImage image = Filled(2, 1, c.in);
    BlinkTextPixels(image, QRect(0, 0, 1, 1), c.rule);
    EXPECT_EQ(image.pixel(0, 0), c.out) << BlinkTextRuleName(c.rule).toStdString();
    EXPECT_EQ(image.pixel(1, 0), c.in);  // outside the area
  }
}

TEST(StretchTest, AveragesWhatEachPixelCovers) {
  QImage source(4, 1, QImage::Format_RGB32);
  source.setPixel(0, 0, qRgb(0, 0, 0));
  source.setPixel(1, 0, qRgb(200, 100, 50));
  source.setPixel(2, 0, qRgb(100, 100, 100));
  source.setPixel(3, 0, qRgb(100, 100, 100));
  QImage half = Filled(2, 1, kBlack);
  StretchPixels(half, QRect(0, 0, 2, 1), source, QRect(0, 0, 4, 1));
  EXPECT_EQ(half.pixel(0, 0), qRgb(100, 50, 25));
  EXPECT_EQ(half.pixel(1, 0), qRgb(100, 100, 100));
  QImage twice = Filled(8, 2, kBlack);
  StretchPixels(twice, QRect(0, 0, 8, 2), source, QRect(0, 0, 4, 1));
  EXPECT_EQ(twice.pixel(2, 1), qRgb(200, 100, 50));
  EXPECT_EQ(twice.pixel(3, 0), qRgb(200, 100, 50));
}

TEST(StretchTest, PartsOutsideEitherPictureStay) {
  const QImage source = Filled(4, 4, qRgb(0, 255, 0));
  QImage target = Filled(8, 8, qRgb(9, 9, 9));
  // Twice the source's width asked from x 2: only the half the source has is drawn.
  StretchPixels(target, QRect(-4, 0, 16, 4), source, QRect(2, 0, 4, 2));
  EXPECT_EQ(target.pixel(0, 0), qRgb(0, 255, 0));
  EXPECT_EQ(target.pixel(3, 3), qRgb(0, 255, 0));
  EXPECT_EQ(target.pixel(4, 0), qRgb(9, 9, 9));
  EXPECT_EQ(target.pixel(0, 4), qRgb(9, 9, 9));
}

TEST(StretchTest, FollowsASmoothScaleWithinOnePixel) {
  const QImage source = BlockPicture(96, 32);
  QImage target = Filled(95, 31, kBlack);
  StretchPixels(target, target.rect(), source, source.rect());
  const QImage reference = source.scaled(95, 31, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
  QString where;
  EXPECT_TRUE(MatchesWithinOnePixel(target, reference, 2, &where)) << where.toStdString();
}

TEST(RotateBitmapTest, NoTurnAndAFullTurnKeepEveryPixel) {
  const QImage source = PositionPicture(20, 10);
  for (double angle : {0.0, 360.0, 720.0}) {
    QImage dest = Filled(20, 10, kBlack);
    RotateBitmap(source, dest, false, angle);
    EXPECT_EQ(dest, source) << angle;
  }
}

TEST(RotateBitmapTest, QuarterTurnsFollowTheExactTurnWithinOnePixel) {
  // The exact quarter turns of the pixels about (w div 2, h div 2); the turn itself may sit one
  // pixel off them, where its sine and cosine are not exact zeros.
  const QImage source = BlockPicture(48, 48);
  const int cx = 24, cy = 24;
  struct TCase {
    bool ccw;
    double angle;
    int quarters;  // clockwise on the screen
  } cases[] = {{false, 90, 1}, {false, 180, 2}, {false, 270, 3}, {true, 90, 3}, {true, 270, 1}};
  for (const TCase& c : cases) {
    QImage dest = Filled(48, 48, kBlack);
    RotateBitmap(source, dest, c.ccw, c.angle);
    QImage reference = Filled(48, 48, kBlack);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) {
        const int dx = x - cx, dy = y - cy;
        const QPoint from = c.quarters == 1 ? QPoint(cx + dy, cy - dx) : c.quarters == 2 ? QPoint(cx - dx, cy - dy) : QPoint(cx - dy, cy + dx);
        if (source.rect().contains(from)) reference.setPixel(x, y, source.pixel(from));
      }
    QString where;
    EXPECT_TRUE(MatchesWithinOnePixel(dest, reference, 0, &where)) << c.angle << (c.ccw ? " ccw " : " cw ") << where.toStdString();
  }
}

TEST(RotateBitmapTest, ThirtyDegreesLeavesBlackCornersAndDirectionsMirror) {
  const QImage source = Filled(40, 20, qRgb(255, 255, 255));
  QImage cw = Filled(40, 20, kBlack), ccw = Filled(40, 20, kBlack);
  RotateBitmap(source, cw, false, 30);
  RotateBitmap(source, ccw, true, 330);
  EXPECT_EQ(cw.pixel(0, 0), kBlack);
  EXPECT_EQ(cw.pixel(20, 10), qRgb(255, 255, 255));
  // Counter-clockwise by 330 is clockwise by 30, up to the last bit of the sine and cosine.
  int differing = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) differing += cw.pixel(x, y) != ccw.pixel(x, y);
  EXPECT_LE(differing, 8);
}

TEST(RotateBitmapTest, OnlyDestSizeOfTheSourceCounts) {
  // A source larger than dest: its parts beyond dest's size are never shown.
  QImage source = Filled(60, 20, qRgb(0, 0, 255));
  QPainter(&source).fillRect(QRect(40, 0, 20, 20), Qt::red);
  QImage dest = Filled(40, 20, kBlack);
  RotateBitmap(source, dest, false, 180);
  for (int x = 0; x < 40; x += 7) EXPECT_NE(dest.pixel(x, 10), qRgb(255, 0, 0)) << x;
}

namespace {

// FNV-1a over the pixels.
quint32 PixelHash(const QImage& image) {
  quint32 h = 2166136261u;
  for (int y = 0; y < image.height(); ++y) {
    const uchar* line = image.constScanLine(y);
    for (int i = 0; i < image.width() * 4; ++i) h = (h ^ line[i]) * 16777619u;
  }
  return h;
}

}  // namespace

// The stretches and turns the effects draw, pinned pixel for pixel: whichever road a stretch
// takes (magnifying, shrinking a little or much, one axis or both, cut at either picture's
// edge) and however the turn is computed, the pixels stay these.
TEST(StretchTest, PinnedPixelsOfEveryRoad) {
  struct TCase {
    QSize dst;
    QRect to, from;
    quint32 hash;
  } cases[] = {
      {{64, 24}, {0, 0, 64, 24}, {0, 0, 37, 11}, 403512192u},      // magnify both
      {{64, 24}, {0, 0, 64, 24}, {0, 0, 64, 11}, 279158038u},      // magnify down only
      {{64, 24}, {0, 0, 50, 24}, {0, 0, 64, 24}, 1022519053u},      // shrink across a little
      {{64, 24}, {0, 0, 23, 24}, {0, 0, 64, 24}, 413139691u},      // shrink across much
      {{64, 24}, {0, 0, 64, 17}, {0, 0, 64, 24}, 4050861895u},      // shrink down a little
      {{64, 24}, {0, 0, 3, 2}, {0, 0, 64, 24}, 1436954489u},        // shrink both much
      {{64, 24}, {0, 0, 41, 13}, {0, 0, 64, 24}, 1825608483u},      // shrink both
      {{64, 24}, {0, 0, 128, 9}, {0, 0, 64, 24}, 3561183323u},      // magnify across, shrink down
      {{64, 24}, {-7, -3, 90, 40}, {5, 2, 50, 20}, 2326372515u},    // cut at the target's edges
      {{64, 24}, {0, 0, 64, 24}, {-10, -4, 70, 30}, 739958345u},   // cut at the source's edges
      {{64, 24}, {3, 1, 47, 19}, {9, 4, 13, 7}, 342011583u},       // inside both
      {{64, 24}, {0, 0, 127, 47}, {0, 0, 64, 24}, 2950101748u},     // almost twice
  };
  const QImage source = NoisePicture(64, 24, 7);
  for (const TCase& c : cases) {
    QImage target = NoisePicture(c.dst.width(), c.dst.height(), 99);
    StretchPixels(target, c.to, source, c.from);
    EXPECT_EQ(PixelHash(target), c.hash) << "to " << c.to.x() << "," << c.to.y() << " " << c.to.width() << "x" << c.to.height()
                                         << " from " << c.from.x() << "," << c.from.y() << " " << c.from.width() << "x" << c.from.height();
  }
  // Shrinks across of wide rows (the roads of the zoom effects on a large board), and of
  // sources too narrow for them.
  struct TWide {
    QSize dst, src;
    QRect to, from;
    quint32 hash;
  } wide[] = {
      {{640, 24}, {640, 24}, {0, 0, 557, 24}, {0, 0, 640, 24}, 3861337284u},     // a little: two or three taps each
      {{640, 24}, {640, 24}, {0, 0, 401, 24}, {0, 0, 640, 24}, 497615422u},      // by less than half
      {{640, 24}, {640, 24}, {0, 0, 233, 24}, {0, 0, 640, 24}, 3331953343u},     // by more than half
      {{640, 24}, {640, 24}, {0, 0, 3, 24}, {0, 0, 640, 24}, 2864966397u},       // so much that taps get no share
      {{640, 24}, {640, 24}, {5, 2, 300, 7}, {17, 3, 600, 20}, 3747262896u},     // down too
      {{640, 24}, {640, 24}, {-50, 1, 700, 20}, {0, 0, 1000, 24}, 2466848942u},  // cut at both pictures' edges
      {{8, 4}, {3, 4}, {0, 0, 1, 4}, {0, 0, 3, 4}, 3979479403u},              // a source of three pixels
      {{640, 24}, {9, 24}, {0, 0, 5, 24}, {0, 0, 9, 24}, 3378957488u},           // of nine
  };
  for (const TWide& c : wide) {
    const QImage from = NoisePicture(c.src.width(), c.src.height(), 7);
    QImage target = NoisePicture(c.dst.width(), c.dst.height(), 99);
    StretchPixels(target, c.to, from, c.from);
    EXPECT_EQ(PixelHash(target), c.hash) << "to " << c.to.x() << "," << c.to.y() << " " << c.to.width() << "x" << c.to.height()
                                         << " from " << c.src.width() << " wide";
  }
}

TEST(RotateBitmapTest, PinnedPixelsOfEveryTurn) {
  struct TCase {
    QSize dst, src;
    bool ccw;
    double angle;
    quint32 hash;
  } cases[] = {
      {{61, 23}, {61, 23}, false, 30, 3091798910u},  {{61, 23}, {61, 23}, true, 60, 3323558727u},   {{60, 24}, {60, 24}, false, 150, 556321294u},
      {{60, 24}, {60, 24}, true, 210, 3035801339u},  {{33, 33}, {40, 20}, false, 90, 1736475079u},  {{45, 17}, {30, 30}, true, 330, 1682983437u},
      {{100, 7}, {100, 7}, false, 17.5, 2546837822u}, {{7, 100}, {7, 100}, true, 300, 3218513079u}, {{64, 24}, {64, 24}, false, 390, 2883666080u},
      // Wider than many tiles of the turn, and taller.
      {{480, 64}, {480, 64}, false, 30, 994601674u},  {{480, 64}, {480, 64}, true, 120, 3363403055u}, {{240, 64}, {480, 64}, false, 270, 3405506903u},
      {{97, 301}, {97, 301}, true, 45, 1546273557u},
  };
  for (const TCase& c : cases) {
    const QImage source = NoisePicture(c.src.width(), c.src.height(), 5);
    QImage dest = NoisePicture(c.dst.width(), c.dst.height(), 11);
    RotateBitmap(source, dest, c.ccw, c.angle);
    EXPECT_EQ(PixelHash(dest), c.hash) << c.dst.width() << "x" << c.dst.height() << (c.ccw ? " ccw " : " cw ") << c.angle;
  }
}

namespace {

// A noise picture of w x h with each pixel doubled both ways, cut to width x height (odd sizes
// end in half blocks), as a zoom-2 picture of LEDs is.
QImage DoubledNoise(int width, int height, quint32 seed) {
  const QImage leds = NoisePicture((width + 1) / 2, (height + 1) / 2, seed);
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, leds.pixel(x / 2, y / 2));
  return image;
}

}  // namespace

TEST(HalvePixelsTest, TakesEachBlockOnlyWhenEveryBlockIsOnePixelValue) {
  struct TCase {
    QSize size;
    QPoint spoiled;  // a pixel changed after doubling; (-1, -1): none
    bool blocks;
  } cases[] = {
      {{8, 4}, {-1, -1}, true},  {{9, 5}, {-1, -1}, true},  {{1, 1}, {-1, -1}, true},  {{3, 7}, {-1, -1}, true},
      {{8, 4}, {5, 2}, false},   {{8, 4}, {4, 3}, false},   {{8, 4}, {7, 3}, false},   {{8, 4}, {0, 0}, false},
      {{9, 5}, {8, 3}, false},   {{9, 5}, {3, 4}, false},   {{17, 2}, {15, 0}, false}, {{17, 2}, {16, 1}, false},
  };
  for (const TCase& c : cases) {
    QImage source = DoubledNoise(c.size.width(), c.size.height(), 3);
    if (c.spoiled.x() >= 0) reinterpret_cast<QRgb*>(source.scanLine(c.spoiled.y()))[c.spoiled.x()] ^= 0x100u;
    QImage halved;
    ASSERT_EQ(HalvePixels(source, halved), c.blocks) << c.size.width() << "x" << c.size.height();
    if (!c.blocks) continue;
    ASSERT_EQ(halved.size(), QSize((c.size.width() + 1) / 2, (c.size.height() + 1) / 2));
    for (int y = 0; y < c.size.height(); ++y)
      for (int x = 0; x < c.size.width(); ++x) ASSERT_EQ(halved.pixel(x / 2, y / 2), source.pixel(x, y)) << x << "," << y;
  }
  QImage halved;
  EXPECT_FALSE(HalvePixels(QImage(), halved));
  // Blocks of one value that is not opaque: a copy keeps its top byte, a sum makes it opaque.
  QImage clear(4, 4, QImage::Format_ARGB32);
  clear.fill(0x80102030u);
  EXPECT_FALSE(HalvePixels(clear, halved));
}

TEST(StretchTest, ABlockPictureStretchesFromItsHalvesToTheSamePixels) {
  // Every road of the stretch: magnifications, shrinks by less and more than half, one axis
  // alone, odd sizes and offsets, parts outside the source.
  const QImage source = DoubledNoise(97, 61, 9);
  QImage halved;
  ASSERT_TRUE(HalvePixels(source, halved));
  struct TCase {
    QRect to, from;
  } cases[] = {
      {{0, 0, 150, 90}, {0, 0, 97, 61}},   {{3, 1, 70, 40}, {0, 0, 97, 61}},  {{0, 0, 30, 20}, {1, 3, 90, 57}},
      {{5, 5, 9, 4}, {0, 0, 97, 61}},      {{0, 0, 97, 30}, {0, 0, 97, 61}},  {{0, 0, 40, 61}, {0, 0, 97, 61}},
      {{0, 0, 2, 2}, {0, 0, 97, 61}},      {{-7, -3, 120, 50}, {2, 2, 80, 40}}, {{0, 0, 64, 48}, {-10, -6, 97, 61}},
      {{10, 0, 48, 31}, {33, 15, 64, 46}}, {{0, 0, 200, 7}, {20, 20, 11, 3}}, {{0, 0, 49, 31}, {0, 0, 97, 61}},
  };
  for (const TCase& c : cases) {
    QImage plain = NoisePicture(160, 100, 4), fromHalves = plain.copy();
    StretchPixels(plain, c.to, source, c.from);
    StretchPixels(fromHalves, c.to, source, c.from, &halved);
    ASSERT_EQ(fromHalves, plain) << "to " << c.to.x() << "," << c.to.y() << " " << c.to.width() << "x" << c.to.height()
                                 << " from " << c.from.x() << "," << c.from.y() << " " << c.from.width() << "x"
                                 << c.from.height();
  }
}

TEST(RotateBitmapTest, ABlockPictureTurnsFromItsHalvesToTheSamePixels) {
  struct TCase {
    QSize dst, src;
  } sizes[] = {{{61, 23}, {61, 23}}, {{60, 24}, {60, 24}}, {{33, 33}, {40, 20}}, {{45, 17}, {30, 30}},
               {{480, 64}, {480, 64}}, {{240, 64}, {480, 64}}, {{97, 301}, {97, 301}}};
  for (const TCase& c : sizes) {
    const QImage source = DoubledNoise(c.src.width(), c.src.height(), 5);
    QImage halved;
    ASSERT_TRUE(HalvePixels(source, halved));
    for (const bool ccw : {false, true})
      for (const double angle : {0.0, 17.5, 30.0, 90.0, 150.0, 210.0, 270.0, 330.0}) {
        QImage plain = NoisePicture(c.dst.width(), c.dst.height(), 11), fromHalves = plain.copy();
        RotateBitmap(source, plain, ccw, angle);
        RotateBitmap(source, fromHalves, ccw, angle, &halved);
        ASSERT_EQ(fromHalves, plain) << c.dst.width() << "x" << c.dst.height() << " from " << c.src.width() << "x"
                                     << c.src.height() << (ccw ? " ccw " : " cw ") << angle;
      }
  }
}
