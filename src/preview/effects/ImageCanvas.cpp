#include "preview/effects/ImageCanvas.h"

#include "preview/effects/PixelPasses.h"

namespace preview {

namespace {

bool IsGiven(TSurface s) { return s == TSurface::Source || s == TSurface::Outgoing || s == TSurface::Previous; }

bool IsRgb32(const QImage& image) {
  return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
}

}  // namespace

void TImageCanvas::SetPictures(const QImage* source, const QImage* outgoing, const QImage* previous, QImage* paint) {
  const std::array<const QImage*, 3> pictures{source, outgoing, previous};
  for (size_t i = 0; i < pictures.size(); ++i) {
    converted_[i] = QImage();
    given_[i] = pictures[i];
    if (pictures[i] && !pictures[i]->isNull() && !IsRgb32(*pictures[i])) {
      converted_[i] = pictures[i]->convertToFormat(QImage::Format_RGB32);
      given_[i] = &converted_[i];
    }
  }
  paint_ = paint;
  if (paint_ && !paint_->isNull() && !IsRgb32(*paint_)) *paint_ = paint_->convertToFormat(QImage::Format_RGB32);
}

void TImageCanvas::Settle(TSurface s) {
  if (!unfilled_[Index(s)]) return;
  unfilled_[Index(s)] = false;
  own_[Index(s)].fill(kBlack);
}

void TImageCanvas::Covered(TSurface s, const QRect& r) {
  if (unfilled_[Index(s)] && r == own_[Index(s)].rect()) unfilled_[Index(s)] = false;
}

const QImage* TImageCanvas::Readable(TSurface s) {
  if (IsGiven(s)) return given_[Index(s)];
  if (s == TSurface::Paint) return paint_;
  Settle(s);
  return &own_[Index(s)];
}

QImage* TImageCanvas::Writable(TSurface s) {
  if (IsGiven(s)) return nullptr;  // the caller's pictures are only read
  if (s != TSurface::Paint) Settle(s);
  QImage* image = s == TSurface::Paint ? paint_ : &own_[Index(s)];
  return image && !image->isNull() ? image : nullptr;
}

const QImage& TImageCanvas::Picture(TSurface s) const {
  if (IsGiven(s)) return given_[Index(s)] ? *given_[Index(s)] : empty_;
  if (s == TSurface::Paint) return paint_ ? *paint_ : empty_;
  if (unfilled_[Index(s)]) const_cast<TImageCanvas*>(this)->Settle(s);
  return own_[Index(s)];
}

QSize TImageCanvas::Size(TSurface s) const {
  if (IsGiven(s)) return given_[Index(s)] ? given_[Index(s)]->size() : QSize();
  if (s == TSurface::Paint) return paint_ ? paint_->size() : QSize();
  return own_[Index(s)].size();
}

void TImageCanvas::Create(TSurface s, QSize size) {
  if (IsGiven(s) || s == TSurface::Paint) return;
  QImage& image = own_[Index(s)];
  if (size.width() <= 0 || size.height() <= 0) {
    image = QImage();
    return;
  }
  QImage& spare = spare_[Index(s)];
  image = spare.size() == size ? std::move(spare) : QImage(size, QImage::Format_RGB32);
  spare = QImage();
  unfilled_[Index(s)] = true;
}

void TImageCanvas::Release(TSurface s) {
  if (IsGiven(s) || s == TSurface::Paint) return;
  unfilled_[Index(s)] = false;
  spare_[Index(s)] = std::move(own_[Index(s)]);
  own_[Index(s)] = QImage();
}

void TImageCanvas::Fill(TSurface s, const QRect& r, QRgb colour) {
  if (!IsGiven(s) && s != TSurface::Paint && r.contains(own_[Index(s)].rect())) unfilled_[Index(s)] = false;
  if (QImage* d = Writable(s)) FillPixels(*d, r, colour);
}

void TImageCanvas::Copy(TSurface dst, const QRect& to, TSurface src, QPoint from) {
  const QImage* s = Readable(src);
  if (!s || s->isNull()) return;
  if (!IsGiven(dst) && dst != TSurface::Paint && dst != src) {
    QRect cut = to;
    QPoint at = from;
    if (ClipCopy(cut, at, own_[Index(dst)].rect(), s->rect()) && cut.size() == to.size()) Covered(dst, to);
  }
  QImage* d = Writable(dst);
  if (!d) return;
  if (dst == src) return CopyWithin(*d, to, from);
  CopyPixels(*d, to, *s, from);
}

void TImageCanvas::Stretch(TSurface dst, const QRect& to, TSurface src, const QRect& from) {
  const QImage* s = Readable(src);
  if (s && !IsGiven(dst) && dst != TSurface::Paint && dst != src && unfilled_[Index(dst)] && s->rect().contains(from) &&
      to.width() > 0 && to.height() > 0) {
    // Every pixel the stretch reaches is written: only the rest needs its black.
    QImage& image = own_[Index(dst)];
    const QRect reached = to.intersected(image.rect());
    FillPixels(image, QRect(0, 0, image.width(), reached.top()), kBlack);
    FillPixels(image, QRect(0, reached.bottom() + 1, image.width(), image.height() - reached.bottom() - 1), kBlack);
    FillPixels(image, QRect(0, reached.top(), reached.left(), reached.height()), kBlack);
    FillPixels(image, QRect(reached.right() + 1, reached.top(), image.width() - reached.right() - 1, reached.height()), kBlack);
    unfilled_[Index(dst)] = false;
  }
  QImage* d = Writable(dst);
  if (d && s && !s->isNull()) StretchPixels(*d, to, *s, from);
}

void TImageCanvas::Xor(TSurface dst, const QRect& to, TSurface src, QPoint from) {
  QImage* d = Writable(dst);
  const QImage* s = Readable(src);
  if (d && s && !s->isNull() && dst != src) XorPixels(*d, to, *s, from);
}

void TImageCanvas::Fade(TSurface dst, const QRect& to, TSurface src, QPoint from, const TFadeTable& table) {
  QImage* d = Writable(dst);
  const QImage* s = Readable(src);
  if (d && s && !s->isNull() && dst != src) FadePixels(*d, to, *s, from, table);
}

void TImageCanvas::Mirror(TSurface dst, const QRect& area, TSurface src, bool horizontal) {
  QImage* d = Writable(dst);
  const QImage* s = Readable(src);
  if (d && s && !s->isNull() && dst != src) MirrorPixels(*d, area, *s, horizontal);
}

void TImageCanvas::Rotate(TSurface dst, TSurface src, bool counterClockwise, double angle) {
  const QImage* s = Readable(src);
  if (!IsGiven(dst) && dst != TSurface::Paint && dst != src) Covered(dst, own_[Index(dst)].rect());  // every pixel is written
  QImage* d = Writable(dst);
  if (d && s && dst != src) RotateBitmap(*s, *d, counterClockwise, angle);
}

void TImageCanvas::BlinkText(TSurface s, const QRect& area, TBlinkTextRule rule) {
  if (QImage* d = Writable(s)) BlinkTextPixels(*d, area, rule);
}

void TImageCanvas::Line(TSurface s, QPoint from, QPoint to, QRgb colour) {
  if (QImage* d = Writable(s)) DrawLinePixels(*d, from, to, colour);
}

void TImageCanvas::MergeBackground(TSurface s) {
  QImage* d = Writable(s);
  if (d && merge_) merge_(*d);
}

}  // namespace preview
