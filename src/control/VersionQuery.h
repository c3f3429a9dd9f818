#pragma once
// The information window's query: the spec request (0x6B) to one controller, or to every sign of
// the sign list when a group entry is chosen, and the version query (0x6F) to a controller that
// answered in the extended form, with the wait for a result it announces. One result line per
// exchange; the replies themselves show through the board data (the window's label, the main
// window's version panel).
#include "control/CommandRun.h"

// The edition and version line of the information window: "3Color [Ver ", "8Color [Ver ",
// "256Color [Ver " or "FullColor [Ver " by the board's depth, then major.minorpatch and "]".
QString EditionLine(int boardReportedDepth, const QStringList& versionParts);

// The query; controls go off first and come back at its end, also after the target box.
void ReadControllerVersions(TControlContext& c, const TTargetChoice& choice, const TWalkControls& controls);
