#pragma once
// What a preview holds while it plays one item: the item copy, the three display areas' effect
// counters, the pictures the effects draw from and the board they draw on. Plain data without
// window types, so the effect renderer (preview/effects) draws from it with no window at all;
// the preview window owns one and its timers and frame step fill it.
//
// The effect code speaks of the display areas in its own words; they are these fields:
//
//   effect code                          field here
//   -----------------------------------  ------------------------------------------------
//   AreaStep (main, split, fixed)        MainStep, SplitStep, FixedStep
//   second main counter                  MainOffset (handed over, never read)
//   ScrollPage, ScrollBack (per area)    MainBounceCount/MainBounceBack, Split..., Fixed...
//   PictureHeight                        MainSourceHeight
//   ViewWidth, ViewHeight                MainWidth, MainHeight (the paint box)
//   AreaDone, saved copies               MainDone/SplitDone/FixedDone, *DoneAtStart
//   AreaLastPage                         MainLastPage, SplitLastPage, FixedLastPage
//   ItemKind, ItemSpeed                  Kind, Speed
//   EffectPhase                          Phase
//   PageSplitForm, PageSplitSize         SplitKind, SplitSize
//   PageRows                             LayoutRecord.BoardHeight
//   DotLevel, DotRising                  DotRows, DotStates
//   ThreeDWidth                          ThreeDMargin (the 3D strip's width in LEDs)
//   AreaExitBackground                   BackgroundInExit
//   ComposerForm (its Image1)            TextImage (TextImage->Image1())
//   SourceDC, PaintDC                    SourceDC, TargetDC
//   SplitForm, SplitSize (item)          Item.FormKind (+215), Item.SplitSize (+219)
//   BackgroundIndex                      Item.BackgroundNumber (+271)
//   split / fixed pair in force          Item +229/+230, Item +225/+226
//   small-text page count                Item.Reserved1 (+267)
//   console section display control     SectionShown
//   console section rectangles           SectionBounds
//   FadeTable                            not kept: the renderer builds it for each fade step
#include <QImage>
#include <QRect>
#include <QtGlobal>

#include <array>
#include <vector>

#include "render/TextDataFile.h"
#include "schedule/ScheduleItem.h"

namespace render {
class TFormTextImage;
}

namespace preview {

// A message section's rectangle in the board's 4-LED units; an end of 0 is the board's edge.
struct TSectionBounds {
  int XStart = 0;
  int YStart = 0;
  int XEnd = 0;
  int YEnd = 0;
};

struct TPreviewState {
  // The board the preview shows (the main settings' board and colour type).
  int ModuleWidth = 6;
  int ModuleHeight = 2;
  int ProgramType = 0;

  // Fetched by the frame step before every render: the composer picture and the paint box.
  const QImage* SourceDC = nullptr;
  QImage* TargetDC = nullptr;

  // Main area (the whole board of an item without split screens).
  int MainStep = 0;
  int MainOffset = 0;
  int MainBounceCount = 0;
  bool MainBounceBack = false;
  int MainSourceHeight = 0;
  int MainWidth = 0;
  int MainHeight = 0;

  int SplitStep = 0;
  int SplitBounceCount = 0;
  bool SplitBounceBack = false;
  int SplitWidth = 0;
  int SplitHeight = 0;

  int FixedStep = 0;
  int FixedBounceCount = 0;
  bool FixedBounceBack = false;
  int FixedWidth = 0;
  int FixedHeight = 0;

  quint8 MainDone = 0;
  quint8 SplitDone = 1;
  quint8 FixedDone = 1;
  quint8 MainDoneAtStart = 0;
  quint8 SplitDoneAtStart = 1;
  quint8 FixedDoneAtStart = 1;
  int MainLastPage = 0;
  int SplitLastPage = 0;
  int FixedLastPage = 0;

  quint32 Speed = 0;
  qint8 Kind = 0;
  qint8 EffectGroup = 0;      // main area's effect in force
  qint8 EffectDirection = 0;
  int HoldSeconds = 0;

  int PageIndex = 0;
  int SplitPageNumber = 1;
  int SplitKind = 0;  // layout form of the page file; 4 and 5 put the areas one above the other
  int SplitSize = 0;
  quint8 PagesFlag = 0;    // a page is due: set by a page advance, cleared by the page turn
  quint8 ExitStarted = 0;  // the first hold has begun: later pages turn without one

  std::vector<int> DotRows;      // RandomDots column levels
  std::vector<quint8> DotStates;  // RandomDots: 1 while the column falls

  render::TTextLayoutRecord LayoutRecord;  // the page or animation file's

  int Zoom = 1;
  int Phase = 0;         // 0 entry, 2 exit, 1 after a Test effect
  int ThreeDMargin = 0;  // the 3D strip's width in LEDs

  // Message items: per section (main, split, fixed) whether it is shown, whether its background
  // stays in the exit, and where it lies.
  std::array<int, 3> SectionShown{};
  std::array<quint8, 3> BackgroundInExit{};
  std::array<TSectionBounds, 3> SectionBounds{};

  render::TFormTextImage* TextImage = nullptr;
  TScheduleItem Item{};  // the preview's own copy of the item on show

  // The picture on show and the one before it (the exits draw from them), and the current
  // background frame at screen scale.
  QImage SrcPImage;
  QImage SrcPImage2;
  QImage BGImage;
};

// The item carries a background picture, which lies over everything the effects draw.
bool HasBackground(const TPreviewState& state);

// The 3D strip's width in LEDs for an area leds wide: the area and 64 LEDs more, 72 from 80 on.
int ThreeDMarginFor(int leds);

// A message item's section (0 main, 1 split, 2 fixed) in screen pixels.
QRect SectionRect(const TPreviewState& state, int section);

}  // namespace preview
