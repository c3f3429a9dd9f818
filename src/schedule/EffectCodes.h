#pragma once
// Display effects: the schedule stores a (group, direction) pair per phase, the board takes one
// byte. The tables are in EffectCodes.cpp, one row per group.
#include <QtGlobal>
#include <vector>

#include "schedule/ScheduleItem.h"

// Effect groups 0-12 and directions 0-33 (0xFF marks a pair that is not used).
enum TEffectGroupCode : quint8 {
  effStop = 0, effRandom, effShift, effWipe, effBlind, effCurtain, effZoomOut, effZoomIn,
  effRotate, effBlinkBackground, effBlinkText, eff3D, effTest,
};
inline constexpr int kEffectGroupCount = 13;
inline constexpr int kDirectionCount = 34;

enum TEffectDirectionCode : quint8 {
  dirNoDir = 0, dirBrightOn, dirBrightOff, dirHoriMirror, dirVertMirror, dirLeft, dirRight, dirUp,
  dirDown, dirLeftUp, dirUpDown, dirLeftToAdd, dirLeftDown, dirRightUp, dirRightDown, dirCenter,
  dirHoriSide, dirHoriCenter, dirVertSide, dirVertCenter, dirHoriSideCenter, dirVertSideCenter,
  dirClockwise, dirCounter, dirClockwise2, dirCounter2, dirRed, dirGreen, dirBlue, dirYellow,
  dirAll, dirSequential, dirRandom, dirNone,
};

using TBoardEffectCode = quint8;

// The board code of a pair; a group outside 0-12 (0x80-0xFF included) gives 0.
TBoardEffectCode EncodeEffect(quint8 group, quint8 direction);

// The pair of a board code; a code without a pair gives 255 in both.
void DecodeEffect(quint32 code, quint8& group, quint8& direction);

// Makes the preview windows follow an effect the board reports: decodes code (no pair gives
// Stop/NoDir) and writes it into every loaded preview item given (null entries are windows that
// do not exist), in the order main, middle, small. side 1, 2, 4 or 5 writes the main exit and
// split entry pairs, any other side the main entry pair.
void ApplyPreviewEffect(quint32 code, int side, const std::vector<TScheduleItem*>& previewItems);
