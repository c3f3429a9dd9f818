#include "preview/effects/ImageCanvas.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "preview/effects/PixelPasses.h"
#include "render/StreamPixels.h"

namespace preview {

namespace {

bool IsGiven(TSurface s) { return s == TSurface::Source || s == TSurface::Outgoing || s == TSurface::Previous; }

bool IsRgb32(const QImage& image) {
  return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
}

// Black everywhere but in the rectangle (cut to the picture) that is about to be drawn; only
// within `dirty` when the rest of the picture is known to be black already.
void FillAround(QImage& image, const QRect& drawn, const QRect& dirty) {
  const QRect reached = drawn.intersected(image.rect());
  const auto fill = [&](const QRect& r) { FillPixels(image, r.intersected(dirty), kBlack); };
  fill(QRect(0, 0, image.width(), reached.top()));
  fill(QRect(0, reached.bottom() + 1, image.width(), image.height() - reached.bottom() - 1));
  fill(QRect(0, reached.top(), reached.left(), reached.height()));
  fill(QRect(reached.right() + 1, reached.top(), image.width() - reached.right() - 1, reached.height()));
}
void FillAround(QImage& image, const QRect& drawn) { FillAround(image, drawn, image.rect()); }

// Adds r to the parts of a black picture drawn already, as one rectangle with a part it makes a
// rectangle with (side by side or one over the other); false when there is no room for it.
bool AddDrawn(std::vector<QRect>& drawn, QRect r) {
  constexpr size_t kMostParts = 8;
  for (size_t i = 0; i < drawn.size(); ++i) {
    const QRect& d = drawn[i];
    const bool sideBySide =
        d.top() == r.top() && d.bottom() == r.bottom() && d.right() + 1 >= r.left() && r.right() + 1 >= d.left();
    const bool overUnder =
        d.left() == r.left() && d.right() == r.right() && d.bottom() + 1 >= r.top() && r.bottom() + 1 >= d.top();
    if (d.contains(r)) return true;
    if (r.contains(d) || sideBySide || overUnder) {
      r = r.united(d);
      drawn.erase(drawn.begin() + qsizetype(i));
      return AddDrawn(drawn, r);
    }
  }
  if (drawn.size() == kMostParts) return false;
  drawn.push_back(r);
  return true;
}

// Black everywhere in row y (width pixels at line) but in the drawn parts; spans is room.
void FillOutside(QRgb* line, int y, int width, const std::vector<QRect>& drawn, std::vector<std::pair<int, int>>& spans) {
  spans.clear();
  for (const QRect& d : drawn)
    if (y >= d.top() && y <= d.bottom()) spans.emplace_back(d.left(), d.right() + 1);
  std::sort(spans.begin(), spans.end());
  int x = 0;
  for (const auto& [from, to] : spans) {
    if (from > x) std::fill(line + x, line + from, kBlack);
    x = std::max(x, to);
  }
  if (x < width) std::fill(line + x, line + width, kBlack);
}

// Black everywhere in image but in the drawn parts.
void FillOutside(QImage& image, const std::vector<QRect>& drawn) {
  std::vector<std::pair<int, int>> spans;
  for (int y = 0; y < image.height(); ++y)
    FillOutside(reinterpret_cast<QRgb*>(image.scanLine(y)), y, image.width(), drawn, spans);
}

}  // namespace

void TImageCanvas::SetPictures(const QImage* source, const QImage* outgoing, const QImage* previous, QImage* paint) {
  EndFrame();  // nothing held back belongs to the next frame's pictures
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
  SetUnfilled(TSurface::Paint, false);
  paintIsGiven_ = paint && std::find(pictures.begin(), pictures.end(), paint) != pictures.end();
  if (paint_ && !paint_->isNull() && !IsRgb32(*paint_)) *paint_ = paint_->convertToFormat(QImage::Format_RGB32);
}

QImage* TImageCanvas::Held(TSurface s) {
  if (IsGiven(s)) return nullptr;
  if (s == TSurface::Paint) return paint_;
  return &own_[Index(s)];
}

void TImageCanvas::SetUnfilled(TSurface s, bool unfilled) {
  unfilled_[Index(s)] = unfilled;
  drawn_[Index(s)].clear();
}

void TImageCanvas::Settle(TSurface s) {
  if (!unfilled_[Index(s)]) return;
  std::vector<QRect> drawn;
  drawn.swap(drawn_[Index(s)]);
  SetUnfilled(s, false);
  QImage* image = Held(s);
  if (!image) return;
  if (drawn.empty()) return image->fill(kBlack);
  FillOutside(*image, drawn);
  QRect bounds;
  for (const QRect& d : drawn) bounds |= d;
  KnowBlackAround(*image, bounds);
}

void TImageCanvas::KnowBlackAround(const QImage& image, const QRect& drawn) {
  // Any write through the picture changes its key, so the key says whether this still holds.
  blackAround_[nextBlackAround_] = {image.cacheKey(), drawn};
  nextBlackAround_ = (nextBlackAround_ + 1) % blackAround_.size();
}

void TImageCanvas::SettleDrawn(TSurface s) {
  if (!drawn_[Index(s)].empty()) Settle(s);
}

QImage* TImageCanvas::DrawnInto(TSurface s, const QRect& r) {
  const QImage* image = Held(s);
  if (!unfilled_[Index(s)] || !image) return Writable(s);
  std::vector<QRect> drawn = drawn_[Index(s)];
  if (!AddDrawn(drawn, r.intersected(image->rect()))) {
    Settle(s);
    return Writable(s);
  }
  // Written without its black: the black is owed around what is drawn, until something reads it.
  SetUnfilled(s, false);
  QImage* d = Writable(s);
  if (d && (drawn.size() != 1 || drawn[0] != d->rect())) {
    unfilled_[Index(s)] = true;
    drawn_[Index(s)] = std::move(drawn);
  }
  return d;
}

void TImageCanvas::Covered(TSurface s, const QRect& r) {
  const QImage* image = Held(s);
  if (!image || r != image->rect()) return;
  if (s != TSurface::Paint) Own(s, false);
  SetUnfilled(s, false);
  handedTo_[Index(s)] = -1;  // whatever it handed over is replaced whole
}

void TImageCanvas::TakeBack(TSurface s) {
  const int target = handedTo_[Index(s)];
  if (target < 0) return;
  handedTo_[Index(s)] = -1;
  const QImage* from = Held(static_cast<TSurface>(target));
  QImage& image = own_[Index(s)];
  if (from && from->size() == image.size())
    for (int y = 0; y < image.height(); ++y)
      std::memcpy(image.scanLine(y), from->constScanLine(y), static_cast<size_t>(image.width()) * sizeof(QRgb));
}

bool TImageCanvas::HandedOver() const {
  return std::any_of(handedTo_.begin(), handedTo_.end(), [](int t) { return t >= 0; });
}

void TImageCanvas::TakeBackFrom(TSurface target) {
  if (!HandedOver()) return;
  for (int i = 0; i < kSurfaceCount; ++i)
    if (handedTo_[i] == Index(target)) TakeBack(static_cast<TSurface>(i));
}

const QImage* TImageCanvas::Readable(TSurface s) {
  if (IsGiven(s)) return given_[Index(s)];
  if (s != TSurface::Paint) TakeBack(s);
  Settle(s);
  return Held(s);
}

QImage* TImageCanvas::Writable(TSurface s) {
  if (IsGiven(s)) return nullptr;  // the caller's pictures are only read
  if (s != TSurface::Paint) Own(s, true);
  if (s != TSurface::Paint) TakeBack(s);
  TakeBackFrom(s);
  Settle(s);
  QImage* image = Held(s);
  return image && !image->isNull() ? image : nullptr;
}

const QImage& TImageCanvas::Picture(TSurface s) const {
  if (IsGiven(s)) return given_[Index(s)] ? *given_[Index(s)] : empty_;
  auto* self = const_cast<TImageCanvas*>(this);
  self->FlushCopies();
  const QImage* image = self->Readable(s);
  return image ? *image : empty_;
}

QSize TImageCanvas::Size(TSurface s) const {
  if (IsGiven(s)) return given_[Index(s)] ? given_[Index(s)]->size() : QSize();
  if (s == TSurface::Paint) return paint_ ? paint_->size() : QSize();
  return own_[Index(s)].size();
}

void TImageCanvas::Create(TSurface s, QSize size) {
  if (IsGiven(s) || s == TSurface::Paint) return;
  FlushCopies();
  TakeBackFrom(s);
  handedTo_[Index(s)] = -1;
  view_[Index(s)] = false;  // the memory it set aside waits in its spare
  QImage& image = own_[Index(s)];
  if (size.width() <= 0 || size.height() <= 0) {
    image = QImage();
    SetUnfilled(s, false);
    return;
  }
  QImage& spare = spare_[Index(s)];
  image = spare.size() == size ? std::move(spare) : QImage(size, QImage::Format_RGB32);
  spare = QImage();
  SetUnfilled(s, true);
}

void TImageCanvas::Release(TSurface s) {
  if (IsGiven(s) || s == TSurface::Paint) return;
  FlushCopies();
  TakeBackFrom(s);
  handedTo_[Index(s)] = -1;
  SetUnfilled(s, false);
  if (view_[Index(s)]) {
    view_[Index(s)] = false;
  } else {
    spare_[Index(s)] = std::move(own_[Index(s)]);
  }
  own_[Index(s)] = QImage();
}

void TImageCanvas::Fill(TSurface s, const QRect& r, QRgb colour) {
  // Black over a part of a black picture where nothing is drawn changes nothing, and what is
  // held back for the picture stays held (a shift's exit: its copy, the black behind it, then
  // the background laid in one pass).
  const std::vector<QRect>& drawn = drawn_[Index(s)];
  if (colour == kBlack && !IsGiven(s) && unfilled_[Index(s)] &&
      std::none_of(drawn.begin(), drawn.end(), [&](const QRect& d) { return d.intersects(r); }))
    return;
  FlushCopies();
  const QImage* image = Held(s);
  if (image && !image->isNull() && r.contains(image->rect())) {
    if (s != TSurface::Paint) Own(s, false);
    TakeBackFrom(s);
    handedTo_[Index(s)] = -1;
    SetUnfilled(s, colour == kBlack);  // black is drawn once it is needed
    if (colour == kBlack) return;
  }
  if (QImage* d = Writable(s)) FillPixels(*d, r, colour);
}

bool TImageCanvas::HandOver(TSurface dst, const QRect& to, TSurface src, QPoint from) {
  if (IsGiven(src) || src == TSurface::Paint || IsGiven(dst) || dst == src || HandedOver() || from != QPoint(0, 0) ||
      view_[Index(src)])
    return false;
  if (dst == TSurface::Paint && paintIsGiven_) return false;
  QImage* d = Held(dst);
  QImage& s = own_[Index(src)];
  if (!d || d->isNull() || s.isNull() || to != d->rect() || s.size() != d->size() || s.format() != d->format() ||
      s.bytesPerLine() != d->bytesPerLine())
    return false;
  FlushCopies();
  if (dst != TSurface::Paint) Own(dst, false);  // replaced whole
  d = Held(dst);
  SettleDrawn(src);
  if (unfilled_[Index(src)]) {  // a black picture: the target is black too, once that is needed
    SetUnfilled(dst, true);
    handedTo_[Index(dst)] = -1;
    return true;
  }
  std::swap(*d, s);
  SetUnfilled(dst, false);
  handedTo_[Index(dst)] = -1;
  handedTo_[Index(src)] = Index(dst);
  return true;
}

bool TImageCanvas::View(TSurface dst, const QRect& to, TSurface src, QPoint from) {
  if (!IsGiven(src) || IsGiven(dst) || dst == TSurface::Paint) return false;
  const QImage* s = given_[Index(src)];
  QImage& image = own_[Index(dst)];
  if (!s || s->format() != QImage::Format_RGB32 || image.isNull() || to != image.rect() ||
      !s->rect().contains(QRect(from, to.size())))
    return false;
  FlushCopies();
  TakeBackFrom(dst);
  handedTo_[Index(dst)] = -1;
  SetUnfilled(dst, false);
  if (!view_[Index(dst)]) spare_[Index(dst)] = std::move(image);  // its memory, for when it is written
  image = QImage(s->constScanLine(from.y()) + qsizetype(from.x()) * qsizetype(sizeof(QRgb)), to.width(), to.height(),
                 s->bytesPerLine(), QImage::Format_RGB32);
  view_[Index(dst)] = true;
  viewOf_[Index(dst)] = Index(src);
  viewFrom_[Index(dst)] = from;
  return true;
}

const QImage* TImageCanvas::Blocks(TSurface s) {
  const bool given = IsGiven(s);
  if (!given && !view_[Index(s)]) return nullptr;
  const int g = given ? Index(s) : viewOf_[Index(s)];
  const QPoint from = given ? QPoint(0, 0) : viewFrom_[Index(s)];
  const QImage* picture = given_[g];
  // A picture converted for this frame is new each frame: halving it would cost a pass a frame.
  if (!picture || picture->isNull() || !converted_[g].isNull() || ((from.x() | from.y()) & 1)) return nullptr;
  // Halved once it is used in a second frame: a picture drawn anew for every frame is not worth
  // a pass.
  THalved& h = halved_[g];
  if (h.key != picture->cacheKey()) {
    h = {picture->cacheKey(), frames_, false, false, std::move(h.picture)};
    return nullptr;
  }
  if (h.frame == frames_) return nullptr;
  if (!h.tried) {
    h.tried = true;
    h.blocks = HalvePixels(*picture, h.picture);
  }
  if (!h.blocks) return nullptr;
  if (given) return &h.picture;
  const QImage& part = own_[Index(s)];
  blocksPart_ = QImage(h.picture.constScanLine(from.y() / 2) + qsizetype(from.x() / 2) * qsizetype(sizeof(QRgb)),
                       (part.width() + 1) / 2, (part.height() + 1) / 2, h.picture.bytesPerLine(), QImage::Format_RGB32);
  return &blocksPart_;
}

void TImageCanvas::Own(TSurface s, bool keepPixels) {
  const int i = Index(s);
  if (!view_[i]) return;
  view_[i] = false;
  const QImage view = std::move(own_[i]);
  QImage& spare = spare_[i];
  own_[i] = spare.size() == view.size() ? std::move(spare) : QImage(view.size(), QImage::Format_RGB32);
  spare = QImage();
  if (!keepPixels) return;
  for (int y = 0; y < view.height(); ++y)
    std::memcpy(own_[i].scanLine(y), view.constScanLine(y), static_cast<size_t>(view.width()) * sizeof(QRgb));
}

void TImageCanvas::Copy(TSurface dst, const QRect& to, TSurface src, QPoint from) {
  if (held_) FlushCopies();
  if (HandOver(dst, to, src, from) || View(dst, to, src, from)) return;
  if (!queue_.empty() && (queueDst_ != dst || queueSrc_ != src)) FlushCopies();
  const QImage* s = Readable(src);
  if (!s || s->isNull()) return;
  if (dst == src) {
    FlushCopies();
    if (QImage* d = Writable(dst)) CopyWithin(*d, to, from);
    return;
  }
  const QImage* target = Held(dst);
  if (!target) return;
  QRect cut = to;
  QPoint at = from;
  if (!ClipCopy(cut, at, target->rect(), s->rect())) return;
  if (cut.size() == to.size()) Covered(dst, to);
  // A black picture owes its black around what the copies draw: a background laid over it next
  // makes each line whole in one pass (MergeBackground), anything else fills it when it needs it.
  if (queue_.empty()) queueOntoBlack_ = unfilled_[Index(dst)] && drawn_[Index(dst)].empty();
  if (!(unfilled_[Index(dst)] && !HandedOver() ? DrawnInto(dst, cut) : Writable(dst))) return;
  // Held back: a run of copies between the same two pictures is drawn line by line.
  queueDst_ = dst;
  queueSrc_ = src;
  queue_.push_back({cut, at});
}

void TImageCanvas::FlushCopies() {
  if (held_) DrawHeld({});
  if (queue_.empty()) return;
  QImage* d = Held(queueDst_);
  const QImage* s = IsGiven(queueSrc_) ? given_[Index(queueSrc_)] : Held(queueSrc_);
  std::vector<TQueuedCopy> copies;
  copies.swap(queue_);
  if (!d || !s) return;
  if (copies.size() == 1) return CopyPixels(*d, copies[0].to, *s, copies[0].from);
  // Column bands drawn one after the other would walk the whole height for each; line by line
  // each line is read and written once. Later copies still land over earlier ones.
  int top = copies[0].to.top(), bottom = copies[0].to.bottom();
  for (const TQueuedCopy& c : copies) {
    top = std::min(top, c.to.top());
    bottom = std::max(bottom, c.to.bottom());
  }
  uchar* to = d->bits();
  const uchar* from = s->constBits();
  const qsizetype toLine = d->bytesPerLine(), fromLine = s->bytesPerLine();
  for (int y = top; y <= bottom; ++y) {
    auto* line = reinterpret_cast<QRgb*>(to + y * toLine);
    for (const TQueuedCopy& c : copies) {
      if (y < c.to.top() || y > c.to.bottom()) continue;
      const auto* in = reinterpret_cast<const QRgb*>(from + (c.from.y() + y - c.to.top()) * fromLine) + c.from.x();
      std::memcpy(line + c.to.left(), in, sizeof(QRgb) * static_cast<size_t>(c.to.width()));
    }
  }
}

void TImageCanvas::LayWithCopiesAndBlack(TSurface dst) {
  std::vector<TQueuedCopy> copies;
  copies.swap(queue_);
  const bool owed = unfilled_[Index(dst)];
  std::vector<QRect> drawn;
  drawn.swap(drawn_[Index(dst)]);
  SetUnfilled(dst, false);  // each line is made whole below
  QImage* d = Writable(dst);
  const QImage* s = copies.empty() ? nullptr : IsGiven(queueSrc_) ? given_[Index(queueSrc_)] : Held(queueSrc_);
  if (!d || (!copies.empty() && !s)) {
    if (held_) DrawHeld({});
    return;
  }
  const int width = d->width();
  std::vector<std::pair<int, int>> spans;
  // A held stretch's rows are made whole as it writes them.
  std::vector<bool> laid;
  if (held_) {
    laid.assign(static_cast<size_t>(d->height()), false);
    DrawHeld([&](QRgb* part, int left, int y, int made) {
      QRgb* line = left == 0 && made == width ? part : reinterpret_cast<QRgb*>(d->scanLine(y));
      if (owed) FillOutside(line, y, width, drawn, spans);
      backgroundRuns_.OverlayLine(line, y, 0, width, *background_);
      laid[size_t(y)] = true;
    });
  }
  // Nothing but the held-back copies was drawn on the black: a line is black and those copies,
  // made aside and written once, past the caches when the picture is that large.
  const bool fresh = owed && !copies.empty() && queueOntoBlack_;
  const bool stream = fresh && render::WrittenPastCaches(width, d->height());
  static std::vector<QRgb> aside;  // the one thread's, kept
  if (stream) aside.resize(static_cast<size_t>(width));
  for (int y = 0; y < d->height(); ++y) {
    if (!laid.empty() && laid[size_t(y)]) continue;
    auto* line = reinterpret_cast<QRgb*>(d->scanLine(y));
    QRgb* made = stream ? aside.data() : line;
    if (owed) FillOutside(made, y, width, drawn, spans);  // where the copies and what was drawn lie, kept
    for (const TQueuedCopy& c : copies) {
      if (y < c.to.top() || y > c.to.bottom()) continue;
      const auto* in = reinterpret_cast<const QRgb*>(s->constScanLine(c.from.y() + y - c.to.top())) + c.from.x();
      std::memcpy(made + c.to.left(), in, sizeof(QRgb) * static_cast<size_t>(c.to.width()));
    }
    backgroundRuns_.OverlayLine(made, y, 0, width, *background_);
    if (stream) render::StreamPixels(line, made, width);
  }
  if (stream) render::StreamDone();
}

void TImageCanvas::Stretch(TSurface dst, const QRect& to, TSurface src, const QRect& from) {
  FlushCopies();
  const QImage* s = Readable(src);
  QImage* image = Held(dst);
  const bool reachedOnly =
      s && image && dst != src && unfilled_[Index(dst)] && s->rect().contains(from) && to.width() > 0 && to.height() > 0;
  // Every pixel the stretch reaches is written: only the rest needs its black, and of that
  // only what the last stretch into this memory drew, when nothing has written to it since.
  const bool alone = reachedOnly && drawn_[Index(dst)].empty();  // nothing else drawn on the black yet
  const auto known = !alone ? blackAround_.end()
                             : std::find_if(blackAround_.begin(), blackAround_.end(),
                                            [&](const TBlackAround& b) { return b.key == image->cacheKey(); });
  if (known != blackAround_.end()) {
    FillAround(*image, to, known->drawn);
    SetUnfilled(dst, false);
  }
  // Without that, the black is owed around what the stretches draw (a drum's columns).
  QImage* d = reachedOnly && unfilled_[Index(dst)] ? DrawnInto(dst, to) : Writable(dst);
  if (!d || !s || s->isNull()) return;
  const QImage* found = Blocks(src);
  const QImage blocks = found ? *found : QImage();
  const bool knowBlack = alone && d == image && !unfilled_[Index(dst)];
  held_ = THeld{dst, [this, d, to, s, from, blocks, knowBlack](const TLineMade& lineMade) {
                  StretchPixels(*d, to, *s, from, blocks.isNull() ? nullptr : &blocks, lineMade);
                  // Black but for what it drew, unless a background was laid as it drew.
                  if (knowBlack && !lineMade) KnowBlackAround(*d, to.intersected(d->rect()));
                }};
}

void TImageCanvas::DrawHeld(const TLineMade& lineMade) {
  const THeld h = std::move(*held_);
  held_.reset();
  h.draw(lineMade);
}

void TImageCanvas::Xor(TSurface dst, const QRect& to, TSurface src, QPoint from) {
  FlushCopies();
  const QImage* s = Readable(src);
  QImage* d = Writable(dst);
  if (d && s && !s->isNull() && dst != src) XorPixels(*d, to, *s, from);
}

void TImageCanvas::Fade(TSurface dst, const QRect& to, TSurface src, QPoint from, const TFadeTable& table,
                        bool background) {
  FlushCopies();
  const QImage* s = Readable(src);
  if (const QImage* target = Held(dst); s && target && dst != src) {
    // Every pixel of the cut rectangle is written: a black picture needs its black only around it.
    QRect cut = to;
    QPoint at = from;
    if (ClipCopy(cut, at, target->rect(), s->rect())) {
      if (cut == target->rect()) Covered(dst, cut);
      SettleDrawn(dst);
      if (unfilled_[Index(dst)] && !HandedOver()) {
        FillAround(*Held(dst), cut);
        SetUnfilled(dst, false);
      }
    }
  }
  QImage* d = Writable(dst);
  if (d && s && !s->isNull() && dst != src) FadePixels(*d, to, *s, from, table, LayBackground(QPoint(0, 0), background));
}

void TImageCanvas::Mirror(TSurface dst, const QRect& area, TSurface src, bool horizontal) {
  FlushCopies();
  const QImage* s = Readable(src);
  QImage* d = Writable(dst);
  if (d && s && !s->isNull() && dst != src) MirrorPixels(*d, area, *s, horizontal);
}

TLineMade TImageCanvas::LayBackground(QPoint at, bool background) {
  if (!background || !background_) return {};
  // Each line gets its background while the pass's pixels are still in the caches.
  return [this, at](QRgb* line, int left, int y, int width) {
    backgroundRuns_.OverlayLine(line, at.y() + y, at.x() + left, width, *background_);
  };
}

void TImageCanvas::Rotate(TSurface dst, TSurface src, bool counterClockwise, double angle, bool background) {
  FlushCopies();
  const QImage* s = Readable(src);
  if (const QImage* target = Held(dst); target && dst != src) Covered(dst, target->rect());  // every pixel is written
  QImage* d = Writable(dst);
  if (d && s && dst != src)
    RotateBitmap(*s, *d, counterClockwise, angle, Blocks(src), LayBackground(QPoint(0, 0), background));
}

void TImageCanvas::RotateInto(TSurface dst, QPoint at, TSurface src, bool counterClockwise, double angle, bool background) {
  FlushCopies();
  const QImage* s = Readable(src);
  const QImage* target = Held(dst);
  if (!s || s->isNull() || !target || dst == src) return;
  const QRect area(at, s->size());
  if (!target->rect().contains(area)) {
    // Cut by the target: turned whole on the side, then copied as far as it reaches.
    QImage turned(s->size(), QImage::Format_RGB32);
    RotateBitmap(*s, turned, counterClockwise, angle, Blocks(src), LayBackground(at, background));
    if (QImage* d = Writable(dst)) CopyPixels(*d, area, turned, QPoint(0, 0));
    return;
  }
  if (area == target->rect()) Covered(dst, area);
  // Only the rest of a black picture needs its black, and not before it is read: the halves of
  // a turn are drawn side by side, and the second covers what the first left black.
  QImage* d = DrawnInto(dst, area);
  if (!d) return;
  // The turn is written in place, through a picture over that part of the target's memory.
  QImage part(d->scanLine(at.y()) + qsizetype(at.x()) * qsizetype(sizeof(QRgb)), area.width(), area.height(),
              d->bytesPerLine(), d->format());
  RotateBitmap(*s, part, counterClockwise, angle, Blocks(src), LayBackground(at, background));
}

void TImageCanvas::BlinkText(TSurface s, const QRect& area, TBlinkTextRule rule) {
  FlushCopies();
  if (!IsGiven(s) && s != TSurface::Paint && view_[Index(s)] && area.contains(own_[Index(s)].rect())) {
    // A copy of the caller's picture not yet made: made under the rule in one pass, held back.
    const QImage under = own_[Index(s)];
    Own(s, false);
    QImage* d = &own_[Index(s)];
    held_ = THeld{s, [d, under, rule](const TLineMade& lineMade) {
                    BlinkTextPixels(*d, under.rect(), under, QPoint(0, 0), rule, lineMade);
                  }};
    return;
  }
  if (QImage* d = Writable(s)) BlinkTextPixels(*d, area, rule);
}

void TImageCanvas::Line(TSurface s, QPoint from, QPoint to, QRgb colour) {
  FlushCopies();
  if (QImage* d = Writable(s)) DrawLinePixels(*d, from, to, colour);
}

void TImageCanvas::MergeBackground(TSurface s) {
  if (held_ && !(background_ && held_->dst == s)) FlushCopies();
  if (background_ && !IsGiven(s) &&
      (held_ || (!queue_.empty() && queueDst_ == s) || (queue_.empty() && unfilled_[Index(s)])))
    return LayWithCopiesAndBlack(s);
  FlushCopies();
  if (!background_) return;
  if (!IsGiven(s) && s != TSurface::Paint && view_[Index(s)]) {
    // A copy of the caller's picture not yet made: made and laid over in one pass.
    const QImage under = own_[Index(s)];
    Own(s, false);
    backgroundRuns_.OverlayOnto(own_[Index(s)], under, *background_);
    return;
  }
  if (QImage* d = Writable(s)) backgroundRuns_.Overlay(*d, *background_);
}

void TImageCanvas::EndFrame() {
  ++frames_;
  FlushCopies();
  // A work picture kept past the frame gets its pixels back: the paint box is the caller's.
  for (int i = 0; i < kSurfaceCount; ++i) {
    TakeBack(static_cast<TSurface>(i));
    // A work picture kept past the frame no longer reads the caller's picture in place.
    if (!IsGiven(static_cast<TSurface>(i)) && static_cast<TSurface>(i) != TSurface::Paint) Own(static_cast<TSurface>(i), true);
  }
  Settle(TSurface::Paint);
}

}  // namespace preview
