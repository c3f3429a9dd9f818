/*
 * Derives the background flag, the drum strip's width and a message section's pixel rectangle from
 * a preview state, changing nothing in it.
 */
#include "preview/PreviewState.h"

#include <algorithm>

namespace preview {

bool HasBackground(const TPreviewState& state) { return state.Item.BackgroundNumber != 0; }

int ThreeDMarginFor(int leds) { return leds + (leds >= 80 ? 72 : 64); }

QRect SectionRect(const TPreviewState& state, int section) {
  const TSectionBounds& b = state.SectionBounds[static_cast<size_t>(std::clamp(section, 0, 2))];
  const int zoom = std::max(state.Zoom, 1);
  const int x0 = b.XStart * 4, y0 = b.YStart * 4;
  // Modules are 16 LEDs wide, so XEnd 0 on 6 modules gives 96.
  const int x1 = b.XEnd == 0 ? state.ModuleWidth * 16 : b.XEnd * 4;
  const int y1 = b.YEnd == 0 ? state.ModuleHeight * 16 : b.YEnd * 4;
  return QRect(x0 * zoom, y0 * zoom, (x1 - x0) * zoom, (y1 - y0) * zoom);
}

}  // namespace preview
