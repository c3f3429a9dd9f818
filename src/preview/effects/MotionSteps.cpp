// Shift (slides, page pushes, Up&Down), Wipe and Blind, Curtain.
#include "preview/effects/EffectSteps.h"

namespace preview::effects_detail {

namespace {

enum class TShiftForm { Left, Right, Down, Up, UpDown, PushLeft, PushRight, PushUp, PushDown };

// The whole board knows fewer forms than the areas: Left to Add pushes left there, and the
// other pushes move up; in the areas Left to Add moves up.
TShiftForm ShiftForm(const TEffectPass& p) {
  switch (p.direction) {
    case dirLeft: return TShiftForm::Left;
    case dirRight: return TShiftForm::Right;
    case dirDown: return TShiftForm::Down;
    case dirUpDown: return TShiftForm::UpDown;
    case dirLeftToAdd: return p.whole ? TShiftForm::PushLeft : TShiftForm::Up;
    case dirPushLeft: return TShiftForm::PushLeft;
    case dirPushRight: return p.whole ? TShiftForm::Up : TShiftForm::PushRight;
    case dirPushUp: return p.whole ? TShiftForm::Up : TShiftForm::PushUp;
    case dirPushDown: return p.whole ? TShiftForm::Up : TShiftForm::PushDown;
    default: return TShiftForm::Up;
  }
}

// Incoming picture slides in; in the exit the outgoing one slides out and leaves black behind.
void Slide(const TEffectPass& p, TSurface t, TShiftForm form) {
  const QRect& r = p.rect;
  const int X = r.x(), Y = r.y(), AW = r.width(), AH = r.height(), n = p.n;
  const TSurface SRC = TSurface::Source, SRCP = TSurface::Outgoing;
  if (!p.exit) {
    switch (form) {
      case TShiftForm::Left: return AreaCopy(p, t, QRect(X + AW - n, Y, n, AH), SRC, QPoint(X, Y));
      case TShiftForm::Right: return AreaCopy(p, t, QRect(X, Y, n, AH), SRC, QPoint(X + AW - n, Y));
      case TShiftForm::Down: return AreaCopy(p, t, QRect(X, Y, AW, n), SRC, QPoint(X, Y + AH - n));
      default: return AreaCopy(p, t, QRect(X, Y + AH - n, AW, n), SRC, QPoint(X, Y));
    }
  }
  if (form == TShiftForm::Up && p.whole && p.state.MainSourceHeight > p.H) {
    // A picture taller than the board scrolls on through itself.
    AreaCopy(p, t, QRect(0, 0, p.W, p.H - n), SRC, QPoint(0, n));
    AreaCopy(p, t, QRect(0, p.H - n, p.W, n), SRC, QPoint(0, p.H));
    return;
  }
  switch (form) {
    case TShiftForm::Left:
      AreaCopy(p, t, QRect(X, Y, AW - n, AH), SRCP, QPoint(X + n, Y));
      return AreaFill(p, t, QRect(X + AW - n, Y, n, AH), kBlack);
    case TShiftForm::Right:
      AreaCopy(p, t, QRect(X + n, Y, AW - n, AH), SRCP, QPoint(X, Y));
      return AreaFill(p, t, QRect(X, Y, n, AH), kBlack);
    case TShiftForm::Down:
      AreaCopy(p, t, QRect(X, Y + n, AW, AH - n), SRCP, QPoint(X, Y));
      return AreaFill(p, t, QRect(X, Y, AW, n), kBlack);
    default:
      AreaCopy(p, t, QRect(X, Y, AW, AH - n), SRCP, QPoint(X, Y + n));
      return AreaFill(p, t, QRect(X, Y + AH - n, AW, n), kBlack);
  }
}

// The new page pushes the page on show out, in either phase.
void Push(const TEffectPass& p, TSurface t, TShiftForm form) {
  const QRect& r = p.rect;
  const int X = r.x(), Y = r.y(), AW = r.width(), AH = r.height(), n = p.n;
  const TSurface SRC = TSurface::Source, SRCP = TSurface::Outgoing;
  switch (form) {
    case TShiftForm::PushLeft:
      AreaCopy(p, t, QRect(X, Y, AW - n, AH), SRCP, QPoint(X + n, Y));
      return AreaCopy(p, t, QRect(X + AW - n, Y, n, AH), SRC, QPoint(X, Y));
    case TShiftForm::PushRight:
      AreaCopy(p, t, QRect(X + n, Y, AW - n, AH), SRCP, QPoint(X, Y));
      return AreaCopy(p, t, QRect(X, Y, n, AH), SRC, QPoint(X + AW - n, Y));
    case TShiftForm::PushUp:
      AreaCopy(p, t, QRect(X, Y, AW, AH - n), SRCP, QPoint(X, Y + n));
      return AreaCopy(p, t, QRect(X, Y + AH - n, AW, n), SRC, QPoint(X, Y));
    default:
      AreaCopy(p, t, QRect(X, Y + n, AW, AH - n), SRCP, QPoint(X, Y));
      return AreaCopy(p, t, QRect(X, Y, AW, n), SRC, QPoint(X, Y + AH - n));
  }
}

// Up&Down: the picture rolls through the area, down while the bounce runs back. On the paint
// box the content on show moves one LED; a fresh work picture takes it from the source again.
void UpDown(const TEffectPass& p, TSurface t) {
  const QRect& r = p.rect;
  const int X = r.x(), Y = r.y(), AW = r.width(), AH = r.height(), n = p.n, Z = p.zoom;
  const TSurface SRC = TSurface::Source;
  const bool keep = t == TSurface::Paint;
  const bool back = BounceBack(p);
  const int sweeps = BounceCount(p);
  if (p.whole && p.state.MainSourceHeight > p.H) {
    // A taller picture: a window of the board's height moves over it.
    const int W = p.W, H = p.H, D = p.state.MainSourceHeight - p.H;
    if (back) {
      if (n <= H) AreaCopy(p, t, QRect(0, n, W, H - n), keep ? t : SRC, keep ? QPoint(0, n - Z) : QPoint(0, D));
      return AreaCopy(p, t, QRect(0, 0, W, n), SRC, QPoint(0, D - n));
    }
    if (n <= H && (keep || sweeps > 0)) AreaCopy(p, t, QRect(0, 0, W, H - n), keep ? t : SRC, keep ? QPoint(0, Z) : QPoint(0, n));
    return AreaCopy(p, t, QRect(0, H - n, W, n), SRC, QPoint(0, H));
  }
  if (back) {
    AreaCopy(p, t, QRect(X, Y + n, AW, AH - n), keep ? t : SRC, keep ? QPoint(X, Y + n - Z) : QPoint(X, Y));
    return AreaCopy(p, t, QRect(X, Y, AW, n), SRC, QPoint(X, Y + AH - n));
  }
  if (keep || sweeps > 0) AreaCopy(p, t, QRect(X, Y, AW, AH - n), keep ? t : SRC, keep ? QPoint(X, Y + Z) : QPoint(X, Y + n));
  AreaCopy(p, t, QRect(X, Y + AH - n, AW, n), SRC, QPoint(X, Y));
}

bool IsSlide(TShiftForm f) {
  return f == TShiftForm::Left || f == TShiftForm::Right || f == TShiftForm::Down || f == TShiftForm::Up;
}

// The area passes clear their area when they start, and at every exit step as the whole board
// does, so an exit never leaves the picture's old bands behind.
void ClearForStep(const TEffectPass& p) {
  if (p.k != 1 && !p.exit) return;
  if (p.whole) return p.canvas.Fill(TSurface::Paint, QRect(0, 0, p.W, p.H), kBlack);
  if (!p.background) AreaFill(p, TSurface::Paint, p.rect, kBlack);
}

}  // namespace

void ShiftStep(const TEffectPass& p) {
  const TShiftForm form = ShiftForm(p);
  if (IsSlide(form) && p.k == 1) AreaFill(p, TSurface::Paint, p.rect, kBlack);
  TStepTarget t(p);
  if (IsSlide(form)) Slide(p, t.surface, form);
  else if (form == TShiftForm::UpDown) UpDown(p, t.surface);
  else Push(p, t.surface, form);
  t.Finish();
}

void WipeBlindStep(const TEffectPass& p) {
  const bool blind = p.group == effBlind;
  const int d = p.direction;
  const bool across = d == dirLeft || d == dirRight;  // bands grow along x
  const QRect& r = p.rect;
  const int X = r.x(), Y = r.y(), AW = r.width(), AH = r.height();
  const int s = p.k * p.zoom;
  const int size = blind ? 16 * p.zoom : (across ? AW : AH);
  const int strips = blind ? (size > 0 ? (across ? AW : AH) / size : 0) : 1;
  // From an item's second page on, an area's exit brings the next page in.
  const bool nextPage = !p.whole && p.exit && p.state.PageIndex >= 1;
  ClearForStep(p);
  TStepTarget t(p);
  for (int i = 0; i < strips; ++i) {
    const int start = (across ? X : Y) + i * size, L = size;
    QRect band, rest;
    switch (d) {
      case dirLeft: band = QRect(start + L - s, Y, s, AH); rest = QRect(start, Y, L - s, AH); break;
      case dirRight: band = QRect(start, Y, s, AH); rest = QRect(start + s, Y, L - s, AH); break;
      case dirDown: band = QRect(X, start, AW, s); rest = QRect(X, start + s, AW, L - s); break;
      default: band = QRect(X, start + L - s, AW, s); rest = QRect(X, start, AW, L - s); break;
    }
    if (!p.exit) {
      AreaShow(p, t.surface, band, TSurface::Source);
    } else if (nextPage) {
      if (!blind) AreaShow(p, t.surface, rest, TSurface::Outgoing);
      AreaShow(p, t.surface, band, TSurface::Source);
    } else {
      AreaShow(p, t.surface, rest, TSurface::Outgoing);
    }
  }
  t.Finish();
}

void CurtainStep(const TEffectPass& p) {
  const QRect& r = p.rect;
  const int X = r.x(), Y = r.y(), AW = r.width(), AH = r.height();
  const int hw = AW / 2, hh = AH / 2, s = p.k * p.zoom;
  const bool entry = !p.exit || (!p.whole && p.state.PageIndex >= 1);
  ClearForStep(p);
  TStepTarget t(p);
  const TSurface dst = t.surface;
  const TSurface SRC = TSurface::Source, SRCP = TSurface::Outgoing;
  switch (p.direction) {
    case dirHoriSide:
      if (entry) {
        AreaCopy(p, dst, QRect(X + hw - s, Y, s, AH), SRC, QPoint(X, Y));
        AreaCopy(p, dst, QRect(X + hw, Y, s, AH), SRC, QPoint(X + AW - s, Y));
      } else {
        AreaCopy(p, dst, QRect(X, Y, hw - s, AH), SRCP, QPoint(X + s, Y));
        AreaCopy(p, dst, QRect(X + hw + s, Y, hw - s, AH), SRCP, QPoint(X + hw, Y));
      }
      break;
    case dirVertSide:
      if (entry) {
        AreaCopy(p, dst, QRect(X, Y + hh - s, AW, s), SRC, QPoint(X, Y));
        AreaCopy(p, dst, QRect(X, Y + hh, AW, s), SRC, QPoint(X, Y + AH - s));
      } else {
        AreaCopy(p, dst, QRect(X, Y, AW, hh - s), SRCP, QPoint(X, Y + s));
        AreaCopy(p, dst, QRect(X, Y + hh + s, AW, hh - s), SRCP, QPoint(X, Y + hh));
      }
      break;
    case dirVertCenter:
      if (entry) {
        AreaCopy(p, dst, QRect(X, Y, AW, s), SRC, QPoint(X, Y + hh - s));
        AreaCopy(p, dst, QRect(X, Y + AH - s, AW, s), SRC, QPoint(X, Y + hh));
      } else {
        AreaCopy(p, dst, QRect(X, Y + s, AW, hh - s), SRCP, QPoint(X, Y));
        AreaCopy(p, dst, QRect(X, Y + hh, AW, hh - s), SRCP, QPoint(X, Y + hh + s));
      }
      break;
    default:  // Hori.Center, and every direction without a form of its own
      if (entry) {
        AreaCopy(p, dst, QRect(X, Y, s, AH), SRC, QPoint(X + hw - s, Y));
        AreaCopy(p, dst, QRect(X + AW - s, Y, s, AH), SRC, QPoint(X + hw, Y));
      } else {
        AreaCopy(p, dst, QRect(X + s, Y, hw - s, AH), SRCP, QPoint(X, Y));
        AreaCopy(p, dst, QRect(X + hw, Y, hw - s, AH), SRCP, QPoint(X + hw + s, Y));
      }
      break;
  }
  t.Finish();
}

}  // namespace preview::effects_detail
