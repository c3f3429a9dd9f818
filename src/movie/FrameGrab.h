#pragma once
// GrabFrame's picture work: the capture region of the shown movie picture stretched to the
// board's pixel size, either by plain pixel dropping (sharp) or by averaging (smooth).
#include <QImage>

#include "moviedecoder/MovieGeometry.h"

namespace movie {

// The two scaling modes of the ConvertMode setting.
enum class TScaleMode { Plain = 0, Averaging = 1 };
inline TScaleMode ScaleModeOf(int convertMode) { return convertMode != 0 ? TScaleMode::Averaging : TScaleMode::Plain; }

// The region of picture, stretched onto a new 24-bit board-sized image; parts of the region
// outside the picture come out black. Null when the board size is empty.
QImage GrabRegion(const QImage& picture, TRegion region, TSize board, TScaleMode mode);

}  // namespace movie
