#pragma once
// The steps every item source of the preview window shares: the black start, the area counters
// of a fresh item, the saved done flags, the outgoing picture of Left to Add, and the release.
#include <QImage>

#include <optional>

#include "preview/ui/FormPreview.h"

namespace preview {

QImage BlackImage(int w, int h);
// The main area's counters of a fresh item (step, offset, bounces, page, exit), done flags untouched.
void ResetMainCounters(TPreviewState& s);
// The area state every source starts an item with (main area only).
void ResetAreas(TPreviewState& s);
void KeepDoneAtStart(TPreviewState& s);
// Exactly one of the two depths is the two-colour one.
bool DepthMismatch(int fileDepth, int boardDepth);
// Timers off and the item's buffers freed.
void ReleaseItem(TFormPreview& p);
// Left to Add pushes the new item onto the last picture of the one before.
void KeepPreviousPicture(TFormPreview& p);
// An item starts on the paint area's size, over a black source picture.
void StartOnBlack(TFormPreview& p);
// A three-area item's fixed area starts at its first step, split pixels wide; the split area
// keeps the main width less twice that.
void StartFixedArea(TPreviewState& s, int split);
// The page turn every paged source starts with: the phase ends after the last page, the first
// page is held once, else the next page begins (the outgoing picture kept, a 3D item's last page
// widening its strip) and no outcome is returned: the caller draws the page.
std::optional<TStepOutcome> StartPageTurn(TFormPreview& p);

}  // namespace preview
