// Blink background and blink text: five steps plain, five steps changed, from the picture
// itself every time.
#include "preview/effects/EffectSteps.h"

namespace preview::effects_detail {

namespace {

bool IsOnStep(int s) { return ((s % 10) + 10) % 10 < 5; }

// The colour the black background takes; All runs red, green, then blue (yellow on a
// two-colour board). Other directions take black, so the picture stays as it is.
QRgb BlinkColour(int direction, int s, int programType) {
  switch (direction) {
    case dirRed: return 0xFFFF0000u;
    case dirGreen: return 0xFF00FF00u;
    case dirBlue: return 0xFF0000FFu;
    case dirYellow: return 0xFFFFFF00u;
    case dirAll:
      if (s < 30) return 0xFFFF0000u;
      if (s < 60) return 0xFF00FF00u;
      return programType == 2 ? 0xFFFFFF00u : 0xFF0000FFu;
    default: return kBlack;
  }
}

// Two-colour boards blank the pixels of a colour class; other boards take the colour's
// channels out of every pixel.
TBlinkTextRule BlinkRule(int direction, int s, bool twoColour) {
  if (direction == dirAll) direction = s < 30 ? dirRed : s < 60 ? dirGreen : (twoColour ? dirYellow : dirBlue);
  switch (direction) {
    case dirRed: return twoColour ? TBlinkTextRule::BlankRedClass : TBlinkTextRule::ClearRed;
    case dirGreen: return twoColour ? TBlinkTextRule::BlankGreenClass : TBlinkTextRule::ClearGreen;
    case dirYellow: return twoColour ? TBlinkTextRule::BlankYellowClass : TBlinkTextRule::ClearRedGreen;
    default: return TBlinkTextRule::ClearBlue;
  }
}

}  // namespace

void BlinkBackgroundStep(const TEffectPass& p) {
  TStepTarget t(p);
  if (IsOnStep(p.k)) {
    AreaShow(p, t.surface, p.rect, TSurface::Source);
  } else {
    AreaFill(p, t.surface, p.rect, BlinkColour(p.direction, p.k, p.state.ProgramType));
    // The fill and the picture combine: every pixel becomes picture XOR colour.
    p.canvas.Xor(t.surface, p.rect, TSurface::Source, p.rect.topLeft());
  }
  t.Finish();
}

void BlinkTextStep(const TEffectPass& p) {
  if (p.direction < dirRed || p.direction > dirAll) return;
  const bool on = IsOnStep(p.k);
  const TBlinkTextRule rule = BlinkRule(p.direction, p.k, p.state.ProgramType == 2);
  TEffectCanvas& c = p.canvas;
  const QRect& r = p.rect;
  if (p.target == TSurface::Paint && !(p.whole && p.background)) {
    if (on) return AreaShow(p, TSurface::Paint, r, TSurface::Source);
    const QRect scratch(QPoint(0, 0), r.size());
    c.Create(TSurface::Scratch, r.size());
    c.Copy(TSurface::Scratch, scratch, TSurface::Source, r.topLeft());
    c.BlinkText(TSurface::Scratch, scratch, rule);
    AreaCopy(p, TSurface::Paint, r, TSurface::Scratch, QPoint(0, 0));
    c.Release(TSurface::Scratch);
    return;
  }
  // Into a work picture: the whole board's own one, or the frame's shared one.
  TStepTarget t(p);
  AreaShow(p, t.surface, r, TSurface::Source);
  if (!on) c.BlinkText(t.surface, r, rule);
  t.Finish();
}

}  // namespace preview::effects_detail
