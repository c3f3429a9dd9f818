#pragma once
// The effect canvas over real pictures: the composer picture, the two stored pictures and the
// paint box belong to the caller; the work pictures are the canvas's own. A canvas can serve
// many frames: released work pictures keep their memory for the next frame of the same size.
#include <QImage>

#include <array>
#include <functional>

#include "preview/effects/EffectCanvas.h"

namespace preview {

class TImageCanvas : public TEffectCanvas {
 public:
  // Lays the current background over a picture in place (the preview's DrawBackground).
  using TBackgroundMerge = std::function<void(QImage&)>;

  TImageCanvas() = default;
  // The pictures of the next frame; pictures in another format than 32-bit RGB are converted
  // once here (the paint box in place). Null pictures read as empty.
  void SetPictures(const QImage* source, const QImage* outgoing, const QImage* previous, QImage* paint);
  void SetBackgroundMerge(TBackgroundMerge merge) { merge_ = std::move(merge); }

  // A picture as it stands (an empty image for one that does not exist).
  const QImage& Picture(TSurface s) const;

  QSize Size(TSurface s) const override;
  void Create(TSurface s, QSize size) override;
  void Release(TSurface s) override;
  void Fill(TSurface s, const QRect& r, QRgb colour) override;
  void Copy(TSurface dst, const QRect& to, TSurface src, QPoint from) override;
  void Stretch(TSurface dst, const QRect& to, TSurface src, const QRect& from) override;
  void Xor(TSurface dst, const QRect& to, TSurface src, QPoint from) override;
  void Fade(TSurface dst, const QRect& to, TSurface src, QPoint from, const TFadeTable& table) override;
  void Mirror(TSurface dst, const QRect& area, TSurface src, bool horizontal) override;
  void Rotate(TSurface dst, TSurface src, bool counterClockwise, double angle) override;
  void BlinkText(TSurface s, const QRect& area, TBlinkTextRule rule) override;
  void Line(TSurface s, QPoint from, QPoint to, QRgb colour) override;
  void MergeBackground(TSurface s) override;

 private:
  const QImage* Readable(TSurface s);
  QImage* Writable(TSurface s);
  // A new work picture is filled black only once something needs its black: not at all when
  // the first operation covers it whole.
  void Settle(TSurface s);
  void Covered(TSurface s, const QRect& r);
  static int Index(TSurface s) { return static_cast<int>(s); }

  std::array<const QImage*, 3> given_{};  // Source, Outgoing, Previous
  std::array<QImage, 3> converted_;       // those of them that came in another format
  QImage* paint_ = nullptr;
  std::array<QImage, kSurfaceCount> own_;
  std::array<QImage, kSurfaceCount> spare_;
  std::array<bool, kSurfaceCount> unfilled_{};
  TBackgroundMerge merge_;
  QImage empty_;
};

}  // namespace preview
