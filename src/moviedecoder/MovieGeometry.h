#pragma once
// The arithmetic of the converter's picture: fitting a clip into the movie box, the capture region
// and every way the operator changes it, and the capture tick schedule. Plain numbers only, so the
// window and the tests share one copy.

namespace movie {

struct TSize {
  int width = 0;
  int height = 0;
  bool operator==(const TSize&) const = default;
};

struct TPoint {
  int x = 0;
  int y = 0;
};

// The capture region in pixels of the shown picture.
struct TRegion {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const TRegion&) const = default;
};

// The box a movie picture is fitted into; a picture wider than the box is shown 640 wide.
inline constexpr int MaxPictureWidth = 648;
inline constexpr int MaxPictureHeight = 480;
inline constexpr int ModulePixelSize = 16;

// The size at which a clip of the given native size is shown. A clip that fits keeps its size;
// a larger one is scaled into the box with its proportions (the width of a wide clip is 640).
TSize FitPicture(TSize native);

// The region after a clip is opened: no larger than the picture, at the corner.
TRegion RegionForPicture(TRegion region, TSize picture);

// The part of the region under the pointer.
enum TRegionHitZone : int {
  hzNone = 0,
  hzTopLeft = 1,
  hzBottomRight = 2,
  hzTopRight = 3,
  hzBottomLeft = 4,
  hzTop = 5,
  hzBottom = 6,
  hzLeft = 7,
  hzRight = 8,
};

// What a drag with the left button does: the pointer shape that the hover test chose.
enum class TDragMode { None, Move, SizeNWSE, SizeNESW, SizeNS, SizeWE };

struct THit {
  TRegionHitZone zone = hzNone;
  TDragMode mode = TDragMode::None;
};

// The hover test: which zone of the region p is in, and the drag it starts.
THit HitTest(const TRegion& region, TPoint p);

// The pointer counts over the picture within 10 pixels left, right and above it and 2 below.
bool InActiveArea(TSize picture, TPoint p);

// A press away from the region moves its corner there, kept inside the picture.
TRegion MoveRegionTo(TRegion region, TPoint p, TSize picture);

// A move drag by (dx, dy), kept inside the picture.
TRegion MoveRegionBy(TRegion region, int dx, int dy, TSize picture);

// A resize drag: the dragged edges follow p; never smaller than the board, never past the picture.
TRegion ResizeRegion(TRegion region, TDragMode mode, TRegionHitZone zone, TPoint p, TSize picture, TSize board);

// One zoom step of ModuleWidth pixels of width, keeping the proportion and the corner.
TRegion GrowRegionStep(TRegion region, TSize picture, TSize board);
TRegion ShrinkRegionStep(TRegion region, TSize board);

// The three scaling modes: one board pixel per picture pixel, the whole picture, and the largest
// region of the board's proportion.
TRegion OriginalRegion(TRegion region, TSize board);
TRegion WholePictureRegion(TSize picture);
TRegion BoardRatioRegion(TSize picture, TSize board);

// The keyboard's one-pixel steps: Shift resizes, Ctrl moves.
TRegion ResizeRegionByKey(TRegion region, int dWidth, int dHeight, TSize picture, TSize board);
TRegion MoveRegionByKey(TRegion region, int dx, int dy, TSize picture);

// The capture schedule: the play timer ticks every 20 ms; a capture stores its first picture at
// once and then one every CaptureGap ticks.
inline constexpr int PlayTimerInterval = 20;
// The rates the frame-rate list offers; the stored FrameCount setting is an index into it.
inline constexpr int CaptureRates[] = {8, 10, 12, 14, 16, 24};
inline constexpr int DefaultCaptureFps = 24;
// The rate of a list index; an index outside the list leaves the list empty, which reads as 24.
int CaptureFpsForIndex(int index);
int CaptureGap(int captureFps);
// The pictures per second that the schedule really stores, rounded to a whole number.
int CapturedFramesPerSecond(int captureFps);

// The tick counter of a running capture.
class TCaptureCounter {
 public:
  void Start() { tick_ = 1; }
  // One play-timer tick; true when a picture is to be stored now.
  bool Tick(int gap);
  int Value() const { return tick_; }

 private:
  int tick_ = 1;
};

}  // namespace movie
