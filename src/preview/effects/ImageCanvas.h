#pragma once
// The effect canvas over real pictures: the composer picture, the two stored pictures and the
// paint box belong to the caller; the work pictures are the canvas's own. A canvas can serve
// many frames: released work pictures keep their memory for the next frame of the same size.
//
// On the largest board at zoom 2 a picture is 31 MB, and every pass over one costs about as
// much as a frame copy, so the canvas saves the passes that change no pixel: a picture filled
// black whole is filled only once something needs its black, a work picture copied whole onto
// another picture of its size hands its memory over in place of its pixels (and takes them
// back only if it is read again), a work picture that is a whole copy of a part of one of the
// caller's pictures reads that part in place until it is written (and a background laid over
// it is laid in the same pass as the copy), and runs of narrow copies (a blind's bands, the
// random dots' columns) are carried out line by line; a background laid over a picture right
// after copies, a stretch or a blink-text pass into it is laid on each line as they draw it,
// with the black the picture owes. EndFrame draws what was held back. A
// caller's picture kept from frame to frame whose every 2 x 2 block is one pixel (a zoom-2
// picture of LEDs) is halved once, and turns and stretches read the halves: the same pixels
// from a quarter of the memory.
#include <QImage>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "preview/effects/EffectCanvas.h"
#include "preview/effects/PixelPasses.h"
#include "render/LayerRuns.h"

namespace preview {

class TImageCanvas : public TEffectCanvas {
 public:
  TImageCanvas() { handedTo_.fill(-1); }
  TImageCanvas(const TImageCanvas&) = delete;
  TImageCanvas& operator=(const TImageCanvas&) = delete;
  // The pictures of the next frame; pictures in another format than 32-bit RGB are converted
  // once here (the paint box in place). Null pictures read as empty.
  void SetPictures(const QImage* source, const QImage* outgoing, const QImage* previous, QImage* paint);
  // The background MergeBackground lays over a picture, its black pixels transparent (the
  // preview's DrawBackground); none: nothing is laid. It is read at each merge.
  void SetBackground(const QImage* background) { background_ = background; }

  // A picture as it stands (an empty image for one that does not exist).
  const QImage& Picture(TSurface s) const;

  QSize Size(TSurface s) const override;
  void Create(TSurface s, QSize size) override;
  void Release(TSurface s) override;
  void Fill(TSurface s, const QRect& r, QRgb colour) override;
  void Copy(TSurface dst, const QRect& to, TSurface src, QPoint from) override;
  void Stretch(TSurface dst, const QRect& to, TSurface src, const QRect& from) override;
  void Xor(TSurface dst, const QRect& to, TSurface src, QPoint from) override;
  void Fade(TSurface dst, const QRect& to, TSurface src, QPoint from, const TFadeTable& table, bool background) override;
  void Mirror(TSurface dst, const QRect& area, TSurface src, bool horizontal) override;
  void Rotate(TSurface dst, TSurface src, bool counterClockwise, double angle, bool background) override;
  void RotateInto(TSurface dst, QPoint at, TSurface src, bool counterClockwise, double angle, bool background) override;
  void BlinkText(TSurface s, const QRect& area, TBlinkTextRule rule) override;
  void Line(TSurface s, QPoint from, QPoint to, QRgb colour) override;
  void MergeBackground(TSurface s) override;
  void EndFrame() override;

 private:
  // A copy held back: the rectangle `to` of the queue's target from `from` of its source.
  struct TQueuedCopy {
    QRect to;
    QPoint from;
  };

  const QImage* Readable(TSurface s);
  QImage* Writable(TSurface s);
  // The picture of the paint box or of a work picture, as it is held (null for the caller's
  // read-only pictures and a missing paint box).
  QImage* Held(TSurface s);
  // A picture filled black whole is filled only once something needs its black: not at all
  // when the next operation covers it whole.
  void Settle(TSurface s);
  void SetUnfilled(TSurface s, bool unfilled);
  // A black picture with a part drawn already is filled around that part first, for the passes
  // that would fill it around what they draw.
  void SettleDrawn(TSurface s);
  // The picture, for a pass that writes every pixel of r: a black picture is left owing its
  // black around what is drawn (filled once something else needs it).
  QImage* DrawnInto(TSurface s, const QRect& r);
  // The memory of image is black but for drawn, until it is written.
  void KnowBlackAround(const QImage& image, const QRect& drawn);
  void Covered(TSurface s, const QRect& r);
  // Whole-picture copies that hand memory over: s takes back the pixels it handed over.
  void TakeBack(TSurface s);
  void TakeBackFrom(TSurface target);
  bool HandedOver() const;
  bool HandOver(TSurface dst, const QRect& to, TSurface src, QPoint from);
  // A work picture that reads a part of a caller's picture in place: it takes memory of its
  // own (and the part's pixels, with keepPixels) before anything writes to it.
  bool View(TSurface dst, const QRect& to, TSurface src, QPoint from);
  void Own(TSurface s, bool keepPixels);
  // What s reads (a caller's picture, or the part of one a view reads) halved, when every 2 x 2
  // block of that picture is one opaque pixel value, as a zoomed picture's are: a turn or a
  // stretch reads it in its place, a quarter of the memory. Null otherwise.
  const QImage* Blocks(TSurface s);
  // What a pass with background calls for each line it makes of a picture that lies at `at` of
  // the background (nothing without background or without a background picture).
  TLineMade LayBackground(QPoint at, bool background);
  // The held-back narrow copies, drawn line by line.
  void FlushCopies();
  // The background laid over dst in the pass that draws what is held back for it (copies, a
  // stretch) and the black it owes, each line while it is at hand.
  void LayWithCopiesAndBlack(TSurface dst);
  // The operation held back, drawn (lineMade as TLineMade says, for each row it writes).
  void DrawHeld(const TLineMade& lineMade);
  static int Index(TSurface s) { return static_cast<int>(s); }

  std::array<const QImage*, 3> given_{};  // Source, Outgoing, Previous
  std::array<QImage, 3> converted_;       // those of them that came in another format
  QImage* paint_ = nullptr;
  std::array<QImage, kSurfaceCount> own_;
  std::array<QImage, kSurfaceCount> spare_;
  std::array<bool, kSurfaceCount> unfilled_{};
  // Of a picture that is to be black: the parts drawn already, which its black leaves alone.
  std::array<std::vector<QRect>, kSurfaceCount> drawn_;
  std::array<bool, kSurfaceCount> view_{};
  // Of a view: the caller's picture it reads and where.
  std::array<int, kSurfaceCount> viewOf_{};
  std::array<QPoint, kSurfaceCount> viewFrom_{};
  // Each caller's picture halved, known by its key (which any write through it changes).
  struct THalved {
    qint64 key = -1;
    quint64 frame = 0;  // the frame it was first used in
    bool tried = false;
    bool blocks = false;  // every 2 x 2 block is one opaque pixel value: picture holds them
    QImage picture;
  };
  std::array<THalved, 3> halved_;
  QImage blocksPart_;  // over the part of a halved picture that a view's blocks are
  quint64 frames_ = 0;  // the frames ended (EndFrame), or a count that grows with them
  // A work picture whose pixels were handed over: the surface that holds them now (-1: none).
  std::array<int, kSurfaceCount> handedTo_;
  // Memory a stretch left black but for the rectangle it drew, known by the picture's key (which
  // any write through the picture changes): the work pictures and the paint box trade memory
  // from frame to frame, so a few are kept.
  struct TBlackAround {
    qint64 key = -1;  // none: a picture's key is never below 0
    QRect drawn;
  };
  std::array<TBlackAround, 4> blackAround_{};
  size_t nextBlackAround_ = 0;
  std::vector<TQueuedCopy> queue_;
  TSurface queueDst_ = TSurface::Paint, queueSrc_ = TSurface::Source;
  bool queueOntoBlack_ = false;  // the queue's target was black, nothing drawn on it, at its first copy
  // The last stretch, or blink-text pass over a view, held back until the next operation: a
  // background laid over its target next is laid on each row as the operation writes it. Its
  // rows are written in place, or whole.
  struct THeld {
    TSurface dst;
    std::function<void(const TLineMade&)> draw;
  };
  std::optional<THeld> held_;
  const QImage* background_ = nullptr;
  render::TLayerRuns backgroundRuns_;
  bool paintIsGiven_ = false;  // the paint box is also one of the pictures read
  QImage empty_;
};

}  // namespace preview
