// The preview window's start of an item: frame intervals, board choice, effect codes, random
// effects, the text-class override, and its timers through hold, exit and repeats.
#include <set>

#include "preview/effects/StepLimits.h"
#include "schedule/EffectCodes.h"
#include "preview/ui/PreviewWindowFixture.h"

using preview::FrameIntervalOf;
using preview::TFormPreview;

// The rows fix the edges of the interval rule. Speed 0 still gives 10 ms and never a zero
// interval, and speed 255 gives the same 12 ms as speed 1. Kind 4 takes 10 ms per unit, so 7 gives
// 70. The RandomDots row fits 8 x (1 + 1) = 16.
TEST(PreviewFrameInterval, FollowsSpeedKindAndEffectSpeed) {
  struct Case {
    int kind;
    quint32 speed;
    int group, effectSpeed, ms;
  };
  const Case cases[] = {
      {3, 0, effShift, 1, 10},   {3, 1, effShift, 1, 12},  {3, 255, effShift, 1, 12},
      {3, 100, effShift, 3, 62}, {4, 7, effStop, 1, 70},   {4, 0, effStop, 1, 10},
      {3, 8, preview::kGroupRandomDots, 1, 16},  // RandomDots counts EffectSpeed + 1
  };
  for (const Case& c : cases)
    EXPECT_EQ(FrameIntervalOf(c.kind, c.speed, c.group, c.effectSpeed), c.ms)
        << "kind " << c.kind << " speed " << c.speed << " effect speed " << c.effectSpeed;
}

// In the first three rows the new kind is a base for the class plus the number: 50 + 3, 20 + 2 and
// 25 + 3. Classes 0 and 8 leave the kind alone, and the row with number 1 shows that the 3
// returned is the old kind and not the number.
TEST(PreviewTextClass, OverrideGivesTheClassKind) {
  struct Case {
    quint8 textClass, number;
    qint8 kind;
  };
  const Case cases[] = {{64, 3, 53}, {16, 2, 22}, {32, 3, 28}, {0, 3, 3}, {8, 1, 3}};
  for (const Case& c : cases) EXPECT_EQ(preview::OverriddenKind(3, c.textClass, c.number), c.kind) << int(c.textClass);
}

TEST_F(PreviewWindowTest, EffectCodesMapByThePreviewsTable) {
  struct Case {
    quint8 code;
    int programType, group, direction;
  };
  const Case cases[] = {
      {3, 24, effStop, dirBrightOn}, {10, 24, effShift, dirLeft}, {11, 24, effShift, dirUpDown},
      {16, 24, effWipe, dirUp},      {28, 24, effCurtain, dirHoriSide}, {46, 24, effBlinkBackground, dirBlue},
      {46, 2, effBlinkBackground, dirRed}, {51, 2, effBlinkText, dirRed}, {112, 24, effTest, dirRight},
      {0, 24, 0, 0}, {54, 24, 0, 0}, {121, 24, 0, 0}, {200, 24, 0, 0},
  };
  for (const Case& c : cases) {
    // The board's type takes part in the mapping: code 46 blinks blue on type 24 but red on type
    // 2.
    host.settings.ProgramType = c.programType;
    // One window serves all rows and keeps its state between them, so a code outside the table has
    // to write zeros and not just leave the last effect standing.
    window->MapEffectCode(c.code);
    EXPECT_EQ(window->State.EffectGroup, c.group) << int(c.code);
    EXPECT_EQ(window->State.EffectDirection, c.direction) << int(c.code);
  }
}

// The range may be zero or negative: 0 gives 0, and -5 draws from 0 to 4 as 5 would. The dot table
// and the random effect tests further down rely on this and on the repeatable draws.
TEST_F(PreviewWindowTest, RandomBelowStaysInItsRange) {
  EXPECT_EQ(window->RandomBelow(0), 0);
  window->Seed(99);
  for (int i = 0; i < 200; ++i) {
    const int v = window->RandomBelow(-5), w = window->RandomBelow(7);
    EXPECT_TRUE(v >= 0 && v < 5) << v;
    EXPECT_TRUE(w >= 0 && w < 7) << w;
  }
  // The same seed gives the same draws.
  window->Seed(5);
  const int a = window->RandomBelow(1000);
  window->Seed(5);
  EXPECT_EQ(window->RandomBelow(1000), a);
}

// The size is modules x 16 x zoom. At zoom 2 the middle board of 5 x 1 gives 160 x 32 and the
// small one of 3 x 1 gives 96 x 32. Selector 1 picks the small board only when the item has a
// second kind; otherwise the large board is used.
TEST_F(PreviewWindowTest, BoardChoiceSizesThePaintBox) {
  host.settings.PreviewZoom = 2;
  host.settings.MidBoardWidth = 5;
  host.settings.MidBoardHeight = 1;
  host.settings.SmlBoardWidth = 3;
  host.settings.SmlBoardHeight = 1;
  struct Case {
    qint8 kind, secondKind;
    quint8 selector;
    QSize size;
  };
  const Case cases[] = {
      {1, 0, 0, {160, 32}},  // middle text on the middle board
      {1, 2, 1, {96, 32}},   // its small part on the small board
      {1, 0, 1, {192, 64}},  // no small part: the large board
      {3, 0, 0, {192, 64}},
  };
  for (const Case& c : cases) {
    TScheduleItem item = Item(c.kind, "dummy");
    item.SecondKind = c.secondKind;
    window->LoadItemRecord(0, item);
    window->StartItem(false, c.selector, 0);
    EXPECT_EQ(window->Paint.size(), c.size) << int(c.kind) << " selector " << int(c.selector);
  }
}

TEST_F(PreviewWindowTest, SmallBoardPartTakesItsOwnSpeedHoldAndName) {
  TScheduleItem item = Item(0, "main.dat");
  item.SecondKind = 2;
  // Exactly the eight letters are copied, with no terminator, so the name ends properly only if
  // the rest of the field is already zero.
  std::copy_n("part.sml", 8, item.SecondFileName);
  item.MainExtra = 40;
  item.SplitHoldTime = 6;
  item.SplitEntryEffect = effWipe;
  item.SplitEntryDirection = dirUp;
  window->LoadItemRecord(0, item);
  window->StartItem(false, 1, 0);
  // For the small part the speed comes from MainExtra, while hold, entry effect and direction come
  // from the Split fields.
  EXPECT_EQ(window->State.Speed, 40u);
  EXPECT_EQ(window->State.HoldSeconds, 6);
  EXPECT_EQ(window->FileName, "part.sml");
  EXPECT_EQ(window->State.EffectGroup, effWipe);
  EXPECT_EQ(window->State.EffectDirection, dirUp);
}

// A random effect is drawn once, at the start, and written over effRandom in the window's own copy
// of the item. Later starts of that copy find an ordinary effect and draw nothing, and the
// caller's item stays random.
TEST_F(PreviewWindowTest, RandomEntryIsKeptInTheCopyOnly) {
  const TScheduleItem original = Item(3, "none.bmp", effRandom, 0);
  window->LoadItemRecord(0, original);
  window->StartItem(true, 0, 0);
  const quint8 group = window->State.Item.MainEntryEffect;
  const TBoardEffectCode code = EncodeEffect(group, window->State.Item.MainEntryDirection);
  EXPECT_NE(group, effRandom);
  EXPECT_TRUE(code >= 1 && code <= 52) << int(code);
  EXPECT_EQ(original.MainEntryEffect, effRandom);
  // A second start of the same copy keeps the drawn effect.
  const quint8 direction = window->State.Item.MainEntryDirection;
  // Another seed would probably draw another effect, so an unchanged one shows that there was no
  // second draw.
  window->SetSeedSource([] { return 12345u; });
  window->StartItem(true, 0, 0);
  EXPECT_EQ(window->State.Item.MainEntryEffect, group);
  EXPECT_EQ(window->State.Item.MainEntryDirection, direction);
}

TEST_F(PreviewWindowTest, RandomExitOfShiftUpDownPlaysAsUp) {
  // A seed whose first draw is code 11 (Shift Up&Down).
  quint32 seed = 1;
  // Looks for a seed whose first draw is 10, which is code 11 after adding 1. It ends quickly, as
  // about one seed in 52 fits. The test holds only while the exit effect is the first thing drawn
  // after seeding, and so the entry is left fixed here.
  for (;; ++seed) {
    window->Seed(seed);
    if (window->RandomBelow(52) + 1 == 11) break;
  }
  window->SetSeedSource([seed] { return seed; });
  TScheduleItem item = Item(3, "dummy");
  item.MainExitEffect = effRandom;
  window->LoadItemRecord(0, item);
  window->StartItem(true, 0, 0);
  EXPECT_EQ(window->State.Item.MainExitEffect, effShift);
  EXPECT_EQ(window->State.Item.MainExitDirection, dirUp);
  // The same draw as an entry keeps Up&Down.
  item = Item(3, "dummy", effRandom, 0);
  window->LoadItemRecord(0, item);
  window->StartItem(true, 0, 0);
  EXPECT_EQ(window->State.Item.MainEntryDirection, dirUpDown);
}

// The range works out as 2 x -2 = -4, which RandomBelow takes as 4. Twelve columns cannot all
// differ with four values, so a fill that insisted on distinct rows would never end. The first
// four still have to differ, and later columns may repeat them.
TEST_F(PreviewWindowTest, RandomDotsTableFillsWhereTheRangeIsTooSmall) {
  // 2 x (2 - 4) allows four values for twelve columns: the table is still filled.
  window->LoadItemRecord(0, Item(3, "none.bmp", preview::kGroupRandomDots, 0));
  window->StartItem(true, 0, 0);
  ASSERT_EQ(window->State.DotRows.size(), 12u);
  const std::set<int> first(window->State.DotRows.begin(), window->State.DotRows.begin() + 4);
  EXPECT_EQ(first.size(), 4u);
  for (int v : window->State.DotRows) EXPECT_TRUE(v >= 0 && v < 4) << v;
}

// Class 32 with number 3 gives kind 28, as in the override test above. Only the last argument
// differs between the two starts, and 2 stands for the board view.
TEST_F(PreviewWindowTest, TextClassOverrideOnlyInBoardView) {
  host.status[2] = 32;
  host.status[3] = 3;
  window->LoadItemRecord(0, Item(3, "dummy"));
  window->StartItem(false, 0, 0);
  EXPECT_EQ(window->State.Kind, 3);
  window->StartItem(false, 0, 2);
  EXPECT_EQ(window->State.Kind, 28);
}

// The margin does not grow evenly with the width: the fifth module adds 24 and the sixth only 16,
// so each width has its own row.
TEST_F(PreviewWindowTest, ThreeDMarginFollowsTheBoardWidth) {
  struct Case {
    int modules, margin;
  };
  for (const Case c : {Case{4, 128}, Case{5, 152}, Case{6, 168}}) {
    host.settings.ModuleWidth = c.modules;
    window->LoadItemRecord(0, Item(99, "x.bmp", eff3D, dirLeft));
    window->StartItem(false, 0, 0);
    EXPECT_EQ(window->State.ThreeDMargin, c.margin) << c.modules;
  }
}

// Without a loaded record the start must return before it logs anything or sets a timer going.
TEST_F(PreviewWindowTest, StartBeforeAnyLoadDoesNothing) {
  window->StartItem(true, 0, 0);
  EXPECT_TRUE(host.log.empty());
  EXPECT_FALSE(window->DisplayTimer.isActive());
}

// An item that nothing can play ends after 10 ms with a log line, so playback goes on.
TEST_F(PreviewWindowTest, UnplayableItemsEndSoon) {
  for (const TScheduleItem& item : {Item(3, "dummy"), Item(-1, "x.abc"), Item(101, "x"), Item(3, "missing.bmp")}) {
    // The host outlives each row. If the last row's entry stayed in done, the wait below would be
    // over at once and prove nothing.
    host.done.clear();
    host.log.clear();
    window->LoadItemRecord(0, item);
    window->StartItem(true, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return !host.done.empty(); }, 1000)) << item.FileName;
    EXPECT_EQ(host.log.size(), 1u);
  }
}

TEST_F(PreviewWindowTest, ItemPlaysEntryHoldExitAndEnds) {
  SavePicture("red.bmp", 96, 32, Qt::red);
  TScheduleItem item = Item(3, "red.bmp");
  // With no hold time the exit follows straight after the entry.
  item.HoldTime = 0;
  window->LoadItemRecord(0, item);
  window->StartItem(true, 0, 2);
  // Read before any event has run, so the first frame must be drawn by the start itself and not by
  // the first timer tick.
  EXPECT_EQ(PaintAt(10, 10), 0xFF0000u);
  EXPECT_TRUE(window->ImageTimer.isActive());
  ASSERT_TRUE(RunUntil([&] { return window->State.Phase == 2; }));
  ASSERT_TRUE(RunUntil([&] { return !host.done.empty(); }));
  EXPECT_EQ(host.done, std::vector<int>{2});  // board view: lParam 2
  // Both timers must be off once the end is reported, or a late tick would draw into an item that
  // is over.
  EXPECT_FALSE(window->ImageTimer.isActive());
  EXPECT_FALSE(window->DisplayTimer.isActive());
}

// A playback keeps the pictures its frames draw with: on a board of 40 x 8 modules at zoom 2 a
// picture is 320 pages, and once each picture an entry takes has been made, a dozen frames more
// fault in less than one picture between them, however many work pictures each frame takes.
TEST_F(PreviewWindowTest, FramesOfAPlaybackKeepTheirPictures) {
  host.settings.ModuleWidth = 40;
  host.settings.ModuleHeight = 8;
  host.settings.PreviewZoom = 2;
  SavePicture("red.bmp", 640, 128, Qt::red);
  // A picture is 40 x 16 x 2 = 1280 by 8 x 16 x 2 = 256 pixels of 4 bytes, which makes 320 pages
  // of 4096 bytes.
  const int picturePages = 1280 * 256 * 4 / 4096;
  struct TCase {
    quint8 group, direction;
  } cases[] = {{effRotate, dirClockwise}, {effRotate, dirCounter2}, {effZoomIn, dirRightDown},
               {eff3D, dirLeft}, {effBlinkText, dirRed}};
  for (const TCase& c : cases) {
    window->LoadItemRecord(0, Item(3, "red.bmp", c.group, c.direction));
    window->StartItem(true, 0, 0);
    // With the timers stopped, only the StepFrame calls below draw, so the faults counted belong
    // to exactly twelve frames.
    window->StopTimers();
    for (int warm = 0; warm < 12; ++warm) window->StepFrame();  // every picture the entry takes
    const long before = FaultedPages();
    for (int frame = 0; frame < 12; ++frame) window->StepFrame();
    EXPECT_LT(FaultedPages() - before, picturePages) << "group " << int(c.group) << " direction " << int(c.direction);
    window->StartItem(false, 0, 0);
  }
}

// Phase 0 and the direct call to the timer's handler stand for the end of a hold, with no waiting.
// With three pages, kind 3 leaves by a push to the left in place of its own wipe, while kind 60
// keeps the wipe down that the item asks for.
TEST_F(PreviewWindowTest, MultiPageItemOfAnotherKindExitsByTheShift) {
  struct Case {
    qint8 kind;
    int group, direction;
  };
  for (const Case c : {Case{3, effShift, preview::dirPushLeft}, Case{60, effWipe, dirDown}}) {
    TScheduleItem item = Item(c.kind, "dummy");
    item.PageCount = 3;
    item.MainExitEffect = effWipe;
    item.MainExitDirection = dirDown;
    window->LoadItemRecord(0, item);
    window->StartItem(false, 0, 0);
    window->State.Phase = 0;
    window->DisplayTimerTimer();
    EXPECT_EQ(window->State.EffectGroup, c.group) << int(c.kind);
    EXPECT_EQ(window->State.EffectDirection, c.direction) << int(c.kind);
    EXPECT_EQ(window->State.Phase, 2);
    window->StopTimers();
  }
}

// For a 3D item of one page the end of the hold sets the hold timer going again. The frame timer
// stays off, so no exit is drawn although the phase already reads 2.
TEST_F(PreviewWindowTest, OnePage3DItemHoldsAgainWithoutExit) {
  TScheduleItem item = Item(3, "dummy", eff3D, dirLeft);
  window->LoadItemRecord(0, item);
  window->StartItem(false, 0, 0);
  window->State.Phase = 0;
  window->DisplayTimerTimer();
  EXPECT_TRUE(window->DisplayTimer.isActive());
  EXPECT_FALSE(window->ImageTimer.isActive());
  EXPECT_EQ(window->State.Phase, 2);
  window->StopTimers();
}

TEST_F(PreviewWindowTest, RepeatedItemPlaysItsPassesThenEnds) {
  SavePicture("red.bmp", 96, 32, Qt::red);
  host.repeat = 3;
  // The host plays its part of the repeat here: a show with a non-zero first value starts the item
  // again, and 0 only stops it.
  host.onShow = [this](int wParam, int lParam) {
    if (wParam != 0) window->StartItem(true, 0, lParam);
  };
  window->LoadItemRecord(0, Item(3, "red.bmp"));
  window->StartItem(true, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return !host.done.empty(); }));
  // Two more passes, each a stop and a start, then a stop and the end.
  const std::vector<std::pair<int, int>> shows{{0, 0}, {1, 0}, {0, 0}, {1, 0}, {0, 0}};
  EXPECT_EQ(host.shows, shows);
  // Three passes are the first start and the two shows with 1 in the list above. After the last
  // one the pass count is back at 1, ready for the next item.
  EXPECT_EQ(host.pass, 1);
  EXPECT_EQ(host.done, std::vector<int>{0});
}

// Five replay ticks go well past the host's repeat of 2, yet the pass stays at 1 and no end is
// reported. A repeat count of 99 on this kind 100 item therefore runs on without being counted.
TEST_F(PreviewWindowTest, EndlessConsoleItemIsNotCounted) {
  host.repeat = 2;
  TScheduleItem item = Item(100, "dummy");
  item.RepeatCount = 99;
  window->LoadItemRecord(0, item);
  window->StartItem(false, 0, 0);
  for (int i = 0; i < 5; ++i) window->RePlayTimerTimer();
  EXPECT_EQ(host.pass, 1);
  EXPECT_TRUE(host.done.empty());
}
