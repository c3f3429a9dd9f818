/*
 * Does the whole-number arithmetic for the picture on show, the capture region on it and the
 * capture rate. Regions go in by value and come back changed, so the caller holds the state; the
 * tick count of TCaptureCounter is the exception. For a drag, HitTest yields a zone and a mode,
 * and ResizeRegion takes both to know which edges follow the pointer. The limits are the board's
 * size from below and the picture's edges from above.
 */
#include "moviedecoder/MovieGeometry.h"

#include <algorithm>
#include <cmath>

namespace movie {

TSize FitPicture(TSize native) {
  // A clip that fits the box is shown at its own size and not enlarged.
  if (native.height <= MaxPictureHeight && native.width <= MaxPictureWidth) return native;
  if (native.width <= 0 || native.height <= 0) return native;
  TSize shown;
  if (native.height > native.width) {
    shown.width = MaxPictureHeight * native.width / native.height;
    shown.height = MaxPictureHeight;
    return shown;
  }
  // A wide clip is scaled with the box's 648 but shown 640 wide, as the window always did.
  shown.height = MaxPictureWidth * native.height / native.width;
  // 1920 x 1080 thus becomes 640 x 364: 648 * 1080 / 1920 is 364.5, cut to 364.
  shown.width = MaxPictureWidth - 8;
  // A clip only a little wider than high (800 x 600) would come out higher than the box; such a
  // clip is fitted by its height instead.
  if (shown.height > MaxPictureHeight) {
    shown.width = MaxPictureHeight * native.width / native.height;
    shown.height = MaxPictureHeight;
  }
  return shown;
}

// Cuts each side to the picture on its own, so the ratio may change, and puts the region in the
// top left corner. A region smaller than the picture keeps its size.
TRegion RegionForPicture(TRegion region, TSize picture) {
  region.height = std::min(region.height, picture.height);
  region.width = std::min(region.width, picture.width);
  region.x = 0;
  region.y = 0;
  return region;
}

THit HitTest(const TRegion& r, TPoint p) {
  const int L = r.x, T = r.y, R = r.x + r.width, B = r.y + r.height;
  // Each band is ten pixels wide and the far ones mirror the near ones: with x = 10 and width = 96
  // the left band covers 5 to 14 and the right band 102 to 111.
  const bool nearL = L - 5 <= p.x && p.x < L + 5;
  const bool nearR = R - 5 < p.x && p.x <= R + 5;
  const bool nearT = T - 5 <= p.y && p.y < T + 5;
  const bool nearB = B - 5 < p.y && p.y <= B + 5;
  // The bottom band one pixel higher, used for the bottom left corner alone.
  const bool nearB2 = B - 5 <= p.y && p.y < B + 5;
  // The first row that matches wins, so a thin region takes the top and left bands first.
  if (nearL && nearT) return {hzTopLeft, TDragMode::SizeNWSE};
  if (nearR && nearB) return {hzBottomRight, TDragMode::SizeNWSE};
  if (nearR && nearT) return {hzTopRight, TDragMode::SizeNESW};
  if (nearL && nearB2) return {hzBottomLeft, TDragMode::SizeNESW};
  if (nearT && L + 5 <= p.x && p.x < R - 5) return {hzTop, TDragMode::SizeNS};
  if (nearB && L + 5 <= p.x && p.x < R - 5) return {hzBottom, TDragMode::SizeNS};
  if (nearL && T + 5 <= p.y && p.y < B - 5) return {hzLeft, TDragMode::SizeWE};
  if (nearR && T + 5 < p.y && p.y < B - 5) return {hzRight, TDragMode::SizeWE};
  if (L + 5 <= p.x && p.x <= R - 5 && T + 5 <= p.y && p.y <= B - 5) return {hzNone, TDragMode::Move};
  return {hzNone, TDragMode::None};
}

bool InActiveArea(TSize picture, TPoint p) {
  // A region at the picture's edge has half its grab band outside the picture. The margin for it
  // is 10 pixels at the left, right and top, and 2 at the bottom.
  return -10 <= p.x && p.x <= picture.width + 10 && -10 <= p.y && p.y <= picture.height + 2;
}

namespace {
// Keeps a position inside the picture; when the picture is smaller than the region, the upper
// bound (applied last) wins.
int ClampPosition(int pos, int size, int pictureSize) {
  if (pos <= 0) pos = 0;
  // A region 96 wide in a picture of 640 stops at 544.
  if (pos >= pictureSize - size) pos = pictureSize - size;
  return pos;
}

// Moves the near edge of one axis to pointer coordinate p: the size grows by what the edge moved,
// but never below the board's size, in which case the edge stays.
void DragNearEdge(int& pos, int& size, int p, int minSize) {
  // The far edge stays put: position 50, size 100 and pointer 30 give position 30 and size 120,
  // both ending at 150.
  size += pos - p;
  if (size < minSize) {
    size = minSize;
    return;
  }
  pos = p <= 0 ? 0 : p;
}

void DragFarEdge(int pos, int& size, int p, int minSize) { size = std::max(p - pos, minSize); }
}  // namespace

// p becomes the region's top left corner, whatever point of the region was grabbed.
TRegion MoveRegionTo(TRegion r, TPoint p, TSize picture) {
  r.x = ClampPosition(p.x, r.width, picture.width);
  r.y = ClampPosition(p.y, r.height, picture.height);
  return r;
}

TRegion MoveRegionBy(TRegion r, int dx, int dy, TSize picture) {
  r.x = ClampPosition(r.x + dx, r.width, picture.width);
  r.y = ClampPosition(r.y + dy, r.height, picture.height);
  return r;
}

// The mode says which axes change, the zone which edge of each follows the pointer; a zone that is
// not tested for counts as the near edge. Move and None return the region as it was.
TRegion ResizeRegion(TRegion r, TDragMode mode, TRegionHitZone zone, TPoint p, TSize picture, TSize board) {
  bool horizontal = false, vertical = false;
  switch (mode) {
    case TDragMode::SizeNWSE:
      // Stopping the pointer at 0 before the drag keeps the size right: from position 10 and size
      // 100, a pointer at -20 gives size 110, not 130.
      p.x = std::max(p.x, 0);
      p.y = std::max(p.y, 0);
      if (zone == hzBottomRight) {
        DragFarEdge(r.x, r.width, p.x, board.width);
        DragFarEdge(r.y, r.height, p.y, board.height);
      } else {
        DragNearEdge(r.x, r.width, p.x, board.width);
        DragNearEdge(r.y, r.height, p.y, board.height);
      }
      horizontal = vertical = true;
      break;
    case TDragMode::SizeNESW:
      if (zone == hzBottomLeft) {
        DragNearEdge(r.x, r.width, p.x, board.width);
        DragFarEdge(r.y, r.height, p.y, board.height);
      } else {
        DragFarEdge(r.x, r.width, p.x, board.width);
        DragNearEdge(r.y, r.height, p.y, board.height);
      }
      horizontal = vertical = true;
      break;
    case TDragMode::SizeNS:
      p.y = std::max(p.y, 0);
      if (zone == hzBottom)
        DragFarEdge(r.y, r.height, p.y, board.height);
      else
        DragNearEdge(r.y, r.height, p.y, board.height);
      vertical = true;
      break;
    case TDragMode::SizeWE:
      p.x = std::max(p.x, 0);
      if (zone == hzRight)
        DragFarEdge(r.x, r.width, p.x, board.width);
      else
        DragNearEdge(r.x, r.width, p.x, board.width);
      horizontal = true;
      break;
    default:
      return r;
  }
  // This cut comes after the board's minimum and overrides it: at x = 600 in a picture 640 wide, a
  // region 96 wide is cut to 40.
  if (horizontal && r.x + r.width > picture.width) r.width = picture.width - r.x;
  if (vertical && r.y + r.height > picture.height) r.height = picture.height - r.y;
  return r;
}

namespace {
// Keeps the region's present ratio, rounded to the nearest pixel: 96 x 32 at a new width of 100
// gives 33. The width divided by must not be 0, which both callers check.
int RoundedHeight(int newWidth, const TRegion& r) {
  return static_cast<int>(std::floor(static_cast<double>(newWidth) * r.height / r.width + 0.5));
}
}  // namespace

// Grows by a whole step or not at all: if either side would pass the picture's edge, the region
// comes back unchanged, so its ratio is not bent by a partial step.
TRegion GrowRegionStep(TRegion r, TSize picture, TSize board) {
  const int step = board.width / ModulePixelSize;
  if (r.width <= 0 || r.width + step + r.x > picture.width) return r;
  const int height = RoundedHeight(r.width + step, r);
  if (height + r.y > picture.height) return r;
  r.width += step;
  r.height = height;
  return r;
}

TRegion ShrinkRegionStep(TRegion r, TSize board) {
  if (r.width <= 0) return r;
  // The height follows from the width after its limit, and is then raised to the board's height if
  // needed, where the ratio gives way.
  const int width = std::max(r.width - board.width / ModulePixelSize, board.width);
  r.height = std::max(RoundedHeight(width, r), board.height);
  r.width = width;
  return r;
}

TRegion OriginalRegion(TRegion r, TSize board) {
  r.width = board.width;
  r.height = board.height;
  return r;
}

TRegion WholePictureRegion(TSize picture) { return {0, 0, picture.width, picture.height}; }

// The largest region of the board's ratio, at the top left. Full width is tried first: in a 640 x
// 364 picture a 96 x 32 board gives 640 x 213. A 32 x 96 board would need a height of 1920, so it
// is fitted by height to 121 x 364.
TRegion BoardRatioRegion(TSize picture, TSize board) {
  TRegion r{0, 0, picture.width, 0};
  if (board.width <= 0 || board.height <= 0) return WholePictureRegion(picture);
  r.height = r.width * board.height / board.width;
  if (r.height > picture.height) {
    r.height = picture.height;
    r.width = r.height * board.width / board.height;
  }
  return r;
}

// Shrinking stops at the board's size, growing at the picture's edge. A change of 0 leaves that
// side alone, without applying any limit.
TRegion ResizeRegionByKey(TRegion r, int dWidth, int dHeight, TSize picture, TSize board) {
  if (dWidth < 0) r.width = std::max(r.width + dWidth, board.width);
  if (dWidth > 0) r.width = std::min(r.width + dWidth, picture.width - r.x);
  if (dHeight < 0) r.height = std::max(r.height + dHeight, board.height);
  if (dHeight > 0) r.height = std::min(r.height + dHeight, picture.height - r.y);
  return r;
}

TRegion MoveRegionByKey(TRegion r, int dx, int dy, TSize picture) {
  if (dx != 0) r.x = ClampPosition(r.x + dx, r.width, picture.width);
  if (dy != 0) r.y = ClampPosition(r.y + dy, r.height, picture.height);
  return r;
}

int CaptureFpsForIndex(int index) {
  constexpr int count = static_cast<int>(sizeof(CaptureRates) / sizeof(CaptureRates[0]));
  // An index outside the table, such as -1, gives the default rate.
  if (index < 0 || index >= count) return DefaultCaptureFps;
  return CaptureRates[index];
}

int CaptureGap(int captureFps) {
  if (captureFps <= 0) captureFps = DefaultCaptureFps;
  // Both divisions cut down, so the gap errs towards capturing more often: with a timer interval
  // of 20 ms, 15 frames a second give 66 ms and a gap of 3.
  return (1000 / captureFps) / PlayTimerInterval;
}

int CapturedFramesPerSecond(int captureFps) {
  // A gap of 0 ticks (a rate above 50) still stores once a tick.
  const int periodMs = std::max(CaptureGap(captureFps), 1) * PlayTimerInterval;
  // Adding half the period rounds to the nearest: in that example a frame is stored every 60 ms,
  // which makes 17 a second rather than 15.
  return (1000 + periodMs / 2) / periodMs;
}

bool TCaptureCounter::Tick(int gap) {
  bool store = false;
  // After a store tick_ leaves as 2, so gap + 1 is reached gap calls later: a gap of 3 stores on
  // every third tick. Gaps of 0 and 1 both store on every tick, which CapturedFramesPerSecond
  // relies on.
  if (tick_ % (gap + 1) == 0) {
    store = true;
    tick_ = 1;
  }
  ++tick_;
  return store;
}

}  // namespace movie
