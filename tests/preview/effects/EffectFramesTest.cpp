// Every effect group and direction drawn frame by frame over a whole entry and exit, with and
// without a background, at zoom 1 and 2: the frames are pinned, so drawing them with fewer passes
// over the pictures changes none of their pixels; and a canvas kept from frame to frame (as the
// preview window keeps its own) draws the same frames as a new canvas for each.
#include <gtest/gtest.h>

#include <QPainter>

#include <functional>
#include <string>
#include <vector>

#include "EffectTestSupport.h"
#include "preview/effects/ImageCanvas.h"
#include "preview/effects/PixelPasses.h"
#include "preview/effects/StepLimits.h"
#include "render/TextPageComposer.h"

using namespace preview;

namespace {

struct TCase {
  const char* name;
  int group, direction;
  quint32 pinned;  // the hash of all its frames, in every set-up
};

// A background black but for lines every module and a patch of noise.
QImage Background(int w, int h, int zoom) {
  QImage image = NoisePicture(w, h, 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool line = x / zoom % 16 == 0 || y / zoom % 16 == 0;
      const bool patch = x >= w / 3 && x < w / 2 && y >= h / 4 && y < h / 2;
      if (!line && !patch) image.setPixel(x, y, qRgb(0, 0, 0));
    }
  return image;
}

// FNV-1a over the pixels' words.
void Fold(quint32& h, const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) h = (h ^ line[x]) * 16777619u;
  }
}

// One set-up of a case: its board, and its frames in order, each given to `frame`.
struct TRun {
  int zoom;
  bool background, exit;
};

void DrawEntry(const TCase& c, const TRun& run, const std::function<void(TEffectBoard&, int k)>& draw) {
  TEffectBoard board(6, 2, run.zoom);
  board.source = NoisePicture(board.W(), board.H(), 1);
  board.state.SrcPImage = NoisePicture(board.W(), board.H(), 2);
  board.state.SrcPImage2 = NoisePicture(board.W(), board.H(), 4);
  board.state.HoldSeconds = 3;
  board.state.ThreeDMargin = 96 + 72;
  board.state.DotRows.assign(12, 0);
  for (size_t i = 0; i < board.state.DotRows.size(); ++i) board.state.DotRows[i] = static_cast<int>(i * 7 % 4);
  board.state.DotStates.assign(12, 0);
  board.Effect(c.group, c.direction, run.exit);
  if (run.background) {
    board.WithBackground();
    board.state.BGImage = Background(board.W(), board.H(), run.zoom);
  }
  const int scroll = c.group == eff3D ? 96 + board.state.ThreeDMargin : 96;
  const TStepSizes leds{96, 32, 32, scroll, 32, 0, 0};
  const TStepRule rule = StepRule(TDisplayArea::Main, c.group, c.direction, 0, leds, board.state.HoldSeconds);
  const int frames = FramesOfPhase(rule, 1);
  for (int f = 0; f < frames; ++f) {
    int k = f + 1;
    if (rule.Advance == TStepAdvance::Bounce) {
      const int limit = std::max(rule.Limit, 1);
      board.state.MainBounceCount = f / limit;
      board.state.MainBounceBack = f / limit % 2 == 1;
      k = 1 + f % limit;
    }
    draw(board, k);
  }
}

const std::vector<TRun>& Runs() {
  static const std::vector<TRun> runs = {{1, false, false}, {1, true, false}, {2, false, false}, {2, true, false},
                                         {1, false, true},  {1, true, true},  {2, false, true},  {2, true, true}};
  return runs;
}

std::vector<TCase> Cases() {
  return {
      {"Stop/0", effStop, 0, 318701349u},           {"Stop/1", effStop, 1, 1477714825u},           {"Stop/2", effStop, 2, 571787593u},
      {"Stop/3", effStop, 3, 3403334157u},           {"Stop/4", effStop, 4, 2578836525u},           {"Shift/5", effShift, 5, 3031354875u},
      {"Shift/6", effShift, 6, 315113322u},         {"Shift/7", effShift, 7, 2644195601u},         {"Shift/8", effShift, 8, 1133819331u},
      {"Shift/9", effShift, 9, 2644195601u},         {"Shift/10", effShift, 10, 2212875317u},       {"Shift/35", effShift, 35, 2664657873u},
      {"Shift/36", effShift, 36, 809835949u},       {"Shift/37", effShift, 37, 2644195601u},       {"Shift/38", effShift, 38, 2644195601u},
      {"Wipe/5", effWipe, 5, 507776600u},           {"Wipe/6", effWipe, 6, 3004019422u},           {"Wipe/7", effWipe, 7, 736338175u},
      {"Wipe/8", effWipe, 8, 4202030657u},           {"Blind/5", effBlind, 5, 2427469544u},         {"Blind/6", effBlind, 6, 3191000738u},
      {"Blind/7", effBlind, 7, 2070083963u},         {"Blind/8", effBlind, 8, 1671323477u},         {"Curtain/16", effCurtain, 16, 2001557946u},
      {"Curtain/17", effCurtain, 17, 1805897921u},   {"Curtain/18", effCurtain, 18, 1921269025u},   {"Curtain/19", effCurtain, 19, 2315771887u},
      {"ZoomOut/5", effZoomOut, 5, 3363451032u},     {"ZoomOut/6", effZoomOut, 6, 4281895673u},     {"ZoomOut/7", effZoomOut, 7, 644029975u},
      {"ZoomOut/8", effZoomOut, 8, 1036215096u},     {"ZoomOut/9", effZoomOut, 9, 3393896360u},     {"ZoomIn/5", effZoomIn, 5, 1754841328u},
      {"ZoomIn/6", effZoomIn, 6, 2191984530u},       {"ZoomIn/7", effZoomIn, 7, 3950471211u},       {"ZoomIn/8", effZoomIn, 8, 1219314984u},
      {"ZoomIn/14", effZoomIn, 14, 298425859u},     {"Rotate/22", effRotate, 22, 2732368617u},     {"Rotate/23", effRotate, 23, 3389530013u},
      {"Rotate/24", effRotate, 24, 3067627149u},     {"Rotate/25", effRotate, 25, 3981182945u},     {"BlinkBackground/26", effBlinkBackground, 26, 2777603917u},
      {"BlinkBackground/27", effBlinkBackground, 27, 3086551885u}, {"BlinkBackground/28", effBlinkBackground, 28, 2298995469u},
      {"BlinkBackground/29", effBlinkBackground, 29, 2156858189u}, {"BlinkBackground/30", effBlinkBackground, 30, 3943635493u},
      {"BlinkText/26", effBlinkText, 26, 2493701965u}, {"BlinkText/27", effBlinkText, 27, 3628364109u}, {"BlinkText/28", effBlinkText, 28, 3612125965u},
      {"BlinkText/29", effBlinkText, 29, 3277222221u}, {"BlinkText/30", effBlinkText, 30, 2105879493u}, {"3D/5", eff3D, 5, 3929521322u},
      {"Test/0", effTest, 0, 1952406981u},           {"RandomDots/0", kGroupRandomDots, 0, 3345346373u},
  };
}

}  // namespace

TEST(EffectFramesTest, EveryEffectsFramesArePinned) {
  for (const TCase& c : Cases()) {
    quint32 h = 2166136261u;
    for (const TRun& run : Runs())
      DrawEntry(c, run, [&h](TEffectBoard& board, int k) { Fold(h, board.Draw(k)); });
    EXPECT_EQ(h, c.pinned) << c.name;
  }
}

TEST(EffectFramesTest, AKeptCanvasDrawsTheFramesOfANewOne) {
  for (const TCase& c : Cases())
    for (const TRun& run : Runs()) {
      if (run.zoom != 2) continue;  // the preview's zoom; zoom 1 takes the same roads
      // The same entry twice: on one canvas for all its frames, and on a new canvas each frame.
      std::vector<QImage> fresh;
      DrawEntry(c, run, [&fresh](TEffectBoard& board, int k) { fresh.push_back(board.Draw(k).copy()); });
      TImageCanvas canvas;
      size_t frame = 0;
      DrawEntry(c, run, [&](TEffectBoard& board, int k) {
        canvas.SetPictures(&board.source, &board.state.SrcPImage, &board.state.SrcPImage2, &board.paint);
        canvas.SetBackground(&board.state.BGImage);
        board.state.MainStep = k;
        RenderEffectFrame(board.state, canvas, board.W(), board.H(), k * board.state.Zoom, 0);
        ASSERT_LT(frame, fresh.size());
        ASSERT_EQ(board.paint, fresh[frame]) << c.name << " zoom " << run.zoom << (run.background ? " background" : "")
                                             << (run.exit ? " exit" : " entry") << " frame " << frame;
        ++frame;
      });
    }
}

// A kept canvas blacks only what its last stretch into a picture's memory drew; a paint box the
// caller draws on between frames must not be taken for one left as the stretch left it.
TEST(EffectFramesTest, AKeptCanvasDoesNotTrustAPaintBoxDrawnOnSince) {
  for (const TCase& c : Cases()) {
    if (c.group != effZoomIn && c.group != effZoomOut) continue;
    for (const TRun& run : Runs()) {
      if (run.zoom != 2) continue;
      std::vector<QImage> fresh;
      DrawEntry(c, run, [&fresh](TEffectBoard& board, int k) { fresh.push_back(board.Draw(k).copy()); });
      TImageCanvas canvas;
      size_t frame = 0;
      DrawEntry(c, run, [&](TEffectBoard& board, int k) {
        canvas.SetPictures(&board.source, &board.state.SrcPImage, &board.state.SrcPImage2, &board.paint);
        canvas.SetBackground(&board.state.BGImage);
        board.state.MainStep = k;
        RenderEffectFrame(board.state, canvas, board.W(), board.H(), k * board.state.Zoom, 0);
        ASSERT_LT(frame, fresh.size());
        ASSERT_EQ(board.paint, fresh[frame]) << c.name << (run.background ? " background" : "")
                                             << (run.exit ? " exit" : " entry") << " frame " << frame;
        ++frame;
        QPainter(&board.paint).fillRect(board.paint.rect(), QColor(200, 100, 50));
      });
    }
  }
}

namespace {

// A noise picture of LEDs, each 2 x 2 pixels, as the composer makes it at zoom 2.
QImage ZoomedNoise(int w, int h, quint32 seed) {
  const QImage leds = NoisePicture(w / 2, h / 2, seed);
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, leds.pixel(x / 2, y / 2));
  return image;
}

}  // namespace

// A turn or a stretch reads a zoomed picture from its blocks on a kept canvas: the frames are
// those of the same picture read pixel by pixel (given in another format, it is converted for
// each frame, and never halved).
TEST(EffectFramesTest, FramesOfAZoomedPictureAreThoseOfItsPixels) {
  for (const TCase& c : Cases()) {
    if (c.group != effRotate && c.group != effZoomIn && c.group != effZoomOut && c.group != eff3D) continue;
    for (const TRun& run : Runs()) {
      if (run.zoom != 2) continue;
      std::vector<QImage> reference;
      DrawEntry(c, run, [&](TEffectBoard& board, int k) {
        board.source = ZoomedNoise(board.W(), board.H(), 1).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        reference.push_back(board.Draw(k).copy());
      });
      TImageCanvas canvas;
      const QImage source = ZoomedNoise(192, 64, 1);
      size_t frame = 0;
      DrawEntry(c, run, [&](TEffectBoard& board, int k) {
        board.source = source;
        canvas.SetPictures(&board.source, &board.state.SrcPImage, &board.state.SrcPImage2, &board.paint);
        canvas.SetBackground(&board.state.BGImage);
        board.state.MainStep = k;
        RenderEffectFrame(board.state, canvas, board.W(), board.H(), k * board.state.Zoom, 0);
        ASSERT_LT(frame, reference.size());
        ASSERT_EQ(board.paint, reference[frame]) << c.name << (run.background ? " background" : "")
                                                 << (run.exit ? " exit" : " entry") << " frame " << frame;
        ++frame;
      });
      EXPECT_EQ(frame, reference.size()) << c.name;
    }
  }
}

// A work picture that reads a part of the zoomed picture turns from the part's blocks, where the
// part starts on a block; elsewhere pixel by pixel. Either way it is the part's turn.
TEST(EffectFramesTest, TurnsOfPartsOfAZoomedPicture) {
  const QImage source = ZoomedNoise(96, 64, 7);
  const QImage none;
  struct TCase {
    QPoint from;
    QSize size;
  } cases[] = {{{0, 0}, {96, 64}}, {{32, 0}, {64, 64}}, {{10, 4}, {41, 23}}, {{33, 1}, {40, 30}}, {{31, 0}, {65, 64}}};
  for (const TCase& c : cases)
    for (const double angle : {30.0, 90.0, 210.0}) {
      QImage part = source.copy(QRect(c.from, c.size)), expected(c.size, QImage::Format_RGB32);
      RotateBitmap(part, expected, true, angle);
      QImage paint(source.size(), QImage::Format_RGB32);
      paint.fill(Qt::black);
      TImageCanvas canvas;
      canvas.SetPictures(&source, &none, &none, &paint);
      canvas.Create(TSurface::RotateA, c.size);
      canvas.Copy(TSurface::RotateA, QRect(QPoint(0, 0), c.size), TSurface::Source, c.from);
      canvas.Create(TSurface::RotateB, c.size);
      canvas.Rotate(TSurface::RotateB, TSurface::RotateA, true, angle, false);
      // A picture is halved once it is used in a second frame.
      canvas.EndFrame();
      canvas.Create(TSurface::RotateA, c.size);
      canvas.Copy(TSurface::RotateA, QRect(QPoint(0, 0), c.size), TSurface::Source, c.from);
      canvas.Create(TSurface::RotateB, c.size);
      canvas.Rotate(TSurface::RotateB, TSurface::RotateA, true, angle, false);
      EXPECT_EQ(canvas.Picture(TSurface::RotateB), expected) << c.from.x() << "," << c.from.y() << " at " << angle;
      canvas.RotateInto(TSurface::Paint, QPoint(0, 0), TSurface::RotateA, true, angle, false);
      canvas.EndFrame();
      EXPECT_EQ(paint.copy(QRect(QPoint(0, 0), c.size)), expected) << c.from.x() << "," << c.from.y() << " at " << angle;
    }
}

// Turns written into parts of a new black work picture leave the rest of it black, whether the
// parts lie side by side, one over the other, apart or over each other, and whatever reads or
// writes the picture next.
TEST(EffectFramesTest, TurnsIntoPartsOfABlackPictureLeaveTheRestBlack) {
  const QImage source = ZoomedNoise(48, 24, 3), none;
  const QSize size(48, 24);
  const double angle = 60.0;
  struct TCase {
    const char* name;
    std::vector<QPoint> at;  // where each turn of a 16 x 24 part goes
  } cases[] = {{"one part", {{0, 0}}},
               {"parts side by side", {{0, 0}, {16, 0}, {32, 0}}},
               {"side by side the other way round", {{32, 0}, {16, 0}, {0, 0}}},
               {"one part twice", {{16, 0}, {16, 0}}},
               {"parts over each other", {{0, 0}, {8, 0}}},
               {"parts apart", {{0, 0}, {32, 0}}},
               {"parts apart, then between", {{0, 0}, {32, 0}, {16, 0}}},
               {"a part cut by the picture", {{16, 0}, {40, 0}}}};
  enum class TNext { Read, CopyInto, HandOver, Stretch, Fade };
  for (const TCase& c : cases)
    for (const TNext next : {TNext::Read, TNext::CopyInto, TNext::HandOver, TNext::Stretch, TNext::Fade}) {
      const QSize partSize(16, 24);
      QImage part = source.copy(QRect(QPoint(0, 0), partSize)), turned(partSize, QImage::Format_RGB32);
      RotateBitmap(part, turned, false, angle);
      QImage expected(size, QImage::Format_RGB32);
      expected.fill(kBlack);
      for (const QPoint& at : c.at) CopyPixels(expected, QRect(at, partSize), turned, QPoint(0, 0));
      QImage paint(size, QImage::Format_RGB32);
      paint.fill(qRgb(1, 2, 3));
      TImageCanvas canvas;
      canvas.SetPictures(&source, &none, &none, &paint);
      canvas.Create(TSurface::Work, size);
      canvas.Create(TSurface::RotateA, partSize);
      canvas.Copy(TSurface::RotateA, QRect(QPoint(0, 0), partSize), TSurface::Source, QPoint(0, 0));
      for (const QPoint& at : c.at) canvas.RotateInto(TSurface::Work, at, TSurface::RotateA, false, angle, false);
      const QRect small(2, 3, 4, 5);
      switch (next) {
        case TNext::Read: break;
        case TNext::CopyInto:
          canvas.Copy(TSurface::Work, small, TSurface::Source, QPoint(30, 10));
          for (int y = 0; y < small.height(); ++y)
            for (int x = 0; x < small.width(); ++x) expected.setPixel(small.x() + x, small.y() + y, source.pixel(30 + x, 10 + y));
          break;
        case TNext::HandOver: canvas.Copy(TSurface::Paint, QRect(QPoint(0, 0), size), TSurface::Work, QPoint(0, 0)); break;
        case TNext::Stretch: {
          StretchPixels(expected, small, source, QRect(0, 0, 8, 10));
          canvas.Stretch(TSurface::Work, small, TSurface::Source, QRect(0, 0, 8, 10));
          break;
        }
        case TNext::Fade: {
          const TFadeTable table = BuildFadeTable(50);
          FadePixels(expected, small, source, QPoint(5, 5), table);
          canvas.Fade(TSurface::Work, small, TSurface::Source, QPoint(5, 5), table, false);
          break;
        }
      }
      const QImage got = next == TNext::HandOver ? (canvas.EndFrame(), paint) : canvas.Picture(TSurface::Work);
      EXPECT_EQ(got, expected) << c.name << ", next " << static_cast<int>(next);
    }
}

// Stretches into a new black work picture, column by column as a drum draws, leave the rest of
// it black; and the memory kept for the next frame is black again but for what that frame draws.
TEST(EffectFramesTest, StretchesIntoPartsOfABlackPictureLeaveTheRestBlack) {
  const QImage source = ZoomedNoise(48, 24, 5), none;
  const QSize size(48, 24);
  struct TCase {
    const char* name;
    std::vector<int> columns;  // the left of each 4-pixel-wide column stretched from a 2-pixel one
  } cases[] = {{"one column", {8}},
               {"columns side by side", {0, 4, 8, 12}},
               {"columns covering the picture", {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44}},
               {"columns apart", {0, 12, 40}},
               {"more columns apart than are kept", {0, 6, 12, 18, 24, 30, 36, 42, 45}}};
  for (const TCase& c : cases) {
    QImage paint(size, QImage::Format_RGB32);
    TImageCanvas canvas;
    canvas.SetPictures(&source, &none, &none, &paint);
    const auto draw = [&](const std::vector<int>& columns) {
      QImage expected(size, QImage::Format_RGB32);
      expected.fill(kBlack);
      canvas.Create(TSurface::Work, size);
      for (const int x : columns) {
        const QRect to(x, 0, 4, 24), from(x / 2, 0, 2, 24);
        StretchPixels(expected, to, source, from);
        canvas.Stretch(TSurface::Work, to, TSurface::Source, from);
      }
      EXPECT_EQ(canvas.Picture(TSurface::Work), expected) << c.name;
      canvas.Release(TSurface::Work);
      canvas.EndFrame();
    };
    draw(c.columns);
    draw({20});  // the next frame's picture takes the same memory
  }
}

// Copies and a stretch held back for a black picture, and the background laid over it next, are
// drawn in one pass: the pixels are those of the black, the stretches, the copies, black filled
// after them and the lay one after the other, whatever was drawn on the picture before; and
// without the lay the picture reads as black, stretches, copies and fills.
TEST(EffectFramesTest, DrawingOntoABlackPictureAndTheBackgroundOverItAreOnePass) {
  const QImage none;
  const QSize small(48, 24), large(2048, 1024);  // the large one is written past the caches
  // A stretch twice as high, its rows in pairs, the first of a pair on the background's line.
  const std::pair<QRect, QRect> onTheLine{{10, 16, 12, 8}, {0, 0, 6, 4}}, beside{{22, 16, 4, 8}, {6, 0, 2, 4}};
  const std::pair<QRect, QRect> whole{{0, 0, 48, 24}, {0, 0, 24, 12}}, shrunk{{3, 2, 20, 10}, {0, 0, 40, 20}};
  struct TCase {
    const char* name;
    QSize size;
    bool filled;                                    // drawn whole first
    std::vector<std::pair<QRect, QRect>> stretches;  // to, from
    std::vector<QRect> copies;                      // each from the same place of the source
    std::vector<QRect> blackFills = {};             // after the copies
  } cases[] = {
      {"one copy", small, false, {}, {{8, 2, 20, 12}}},
      {"bands side by side", small, false, {}, {{0, 0, 4, 24}, {4, 0, 4, 24}, {8, 0, 4, 24}}},
      {"bands over each other", small, false, {}, {{0, 0, 48, 3}, {0, 3, 48, 3}, {0, 12, 48, 3}}},
      {"more bands apart than are kept", small, false, {},
       {{0, 0, 2, 24}, {4, 0, 2, 24}, {8, 0, 2, 24}, {12, 0, 2, 24}, {16, 0, 2, 24}, {20, 0, 2, 24}, {24, 0, 2, 24},
        {28, 0, 2, 24}, {32, 0, 2, 24}, {36, 0, 2, 24}}},
      {"copies covering the picture", small, false, {}, {{0, 0, 30, 24}, {30, 0, 18, 24}}},
      {"copies after a stretch", small, false, {onTheLine}, {{0, 0, 4, 24}, {30, 0, 4, 24}}},
      {"a stretch", small, false, {onTheLine}, {}},
      {"stretches side by side", small, false, {onTheLine, beside}, {}},
      {"a stretch covering the picture", small, false, {whole}, {}},
      {"a shrinking stretch", small, false, {shrunk}, {}},
      {"nothing drawn", small, false, {}, {}},
      {"copies onto a picture drawn whole", small, true, {}, {{0, 0, 4, 24}, {30, 0, 4, 24}}},
      {"a stretch onto a picture drawn whole", small, true, {onTheLine}, {}},
      {"a large picture's bands", large, false, {}, {{0, 0, 64, 1024}, {64, 0, 64, 1024}, {1500, 0, 64, 1024}}},
      {"a large picture's bands after a stretch", large, false, {onTheLine}, {{100, 0, 64, 1024}, {1500, 0, 64, 1024}}},
      {"a large picture's stretch", large, false, {{{100, 50, 1600, 900}, {0, 0, 800, 450}}}, {}},
      {"a copy and black beside it", small, false, {}, {{0, 0, 30, 24}}, {{30, 0, 18, 24}}},
      {"a copy and black over part of it", small, false, {}, {{0, 0, 30, 24}}, {{20, 0, 28, 24}}},
      {"a stretch and black beside it", small, false, {onTheLine}, {}, {{0, 0, 8, 24}}},
      {"black onto a picture drawn whole", small, true, {}, {{0, 0, 4, 24}}, {{30, 0, 18, 24}}},
      {"a large picture's copy and black beside it", large, false, {}, {{0, 0, 1500, 1024}}, {{1500, 0, 548, 1024}}},
  };
  for (const TCase& c : cases)
    for (const bool lay : {true, false}) {
      const QImage source = NoisePicture(c.size.width(), c.size.height(), 7);
      const QImage background = Background(c.size.width(), c.size.height(), 1);
      QImage expected(c.size, QImage::Format_RGB32);
      expected.fill(c.filled ? qRgb(9, 8, 7) : kBlack);
      for (const auto& [to, from] : c.stretches) StretchPixels(expected, to, source, from);
      for (const QRect& r : c.copies) CopyPixels(expected, r, source, r.topLeft() + QPoint(1, 0));
      for (const QRect& r : c.blackFills) FillPixels(expected, r, kBlack);
      if (lay) render::OverlayNonBlack(expected, background, 0, 0);

      QImage paint(c.size, QImage::Format_RGB32);
      TImageCanvas canvas;
      canvas.SetPictures(&source, &none, &none, &paint);
      canvas.SetBackground(&background);
      canvas.Create(TSurface::Work, c.size);
      if (c.filled) canvas.Fill(TSurface::Work, QRect(QPoint(0, 0), c.size), qRgb(9, 8, 7));
      for (const auto& [to, from] : c.stretches) canvas.Stretch(TSurface::Work, to, TSurface::Source, from);
      for (const QRect& r : c.copies) canvas.Copy(TSurface::Work, r, TSurface::Source, r.topLeft() + QPoint(1, 0));
      for (const QRect& r : c.blackFills) canvas.Fill(TSurface::Work, r, kBlack);
      if (lay) canvas.MergeBackground(TSurface::Work);
      EXPECT_EQ(canvas.Picture(TSurface::Work), expected) << c.name << (lay ? ", laid" : "");
    }
}

// A blink-text pass over a whole copy of a caller's picture not yet made, and the background laid
// over it next, are one pass with the pixels of the two one after the other.
TEST(EffectFramesTest, BlinkTextOverACopyNotYetMadeAndTheBackgroundAreOnePass) {
  const QImage none;
  for (const QSize size : {QSize(48, 24), QSize(2048, 1024)})  // the large one is written past the caches
    for (const TBlinkTextRule rule : {TBlinkTextRule::ClearRed, TBlinkTextRule::BlankYellowClass})
      for (const bool lay : {true, false}) {
        const QImage source = NoisePicture(size.width(), size.height(), 5);
        const QImage background = Background(size.width(), size.height(), 1);
        const QRect whole(QPoint(0, 0), size);
        QImage expected(size, QImage::Format_RGB32);
        BlinkTextPixels(expected, whole, source, QPoint(0, 0), rule);
        if (lay) render::OverlayNonBlack(expected, background, 0, 0);

        QImage paint(size, QImage::Format_RGB32);
        TImageCanvas canvas;
        canvas.SetPictures(&source, &none, &none, &paint);
        canvas.SetBackground(&background);
        canvas.Create(TSurface::Work, size);
        canvas.Copy(TSurface::Work, whole, TSurface::Source, QPoint(0, 0));
        canvas.BlinkText(TSurface::Work, whole, rule);
        if (lay) canvas.MergeBackground(TSurface::Work);
        EXPECT_EQ(canvas.Picture(TSurface::Work), expected)
            << size.width() << " wide, rule " << static_cast<int>(rule) << (lay ? ", laid" : "");
      }
}
