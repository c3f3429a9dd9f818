#pragma once
// The analog clock of information items: a board movie file of 180 square frames (32, 48 or 64
// pixels a side): frames 0-59 the hour hand in 60 positions, 60-119 the minute hand, 120-179 the
// second hand. The three hands of a moment are ORed over a picture, so their black pixels leave
// what is under them.
#include <QImage>
#include <QString>
#include <QTime>

namespace render {

inline constexpr int ClockFrameCount = 180;

struct TClockHandFrames {
  int hour = 0;    // hour on the 12-hour clock (12 counts as 0) x 5 + minute / 12
  int minute = 0;  // 60 + minute
  int second = 0;  // 120 + second
};
TClockHandFrames ClockHandFrames(const QTime& time);

// True for a clock file's header: 180 frames of 32 x 32, 48 x 48 or 64 x 64 pixels.
bool IsClockHeader(int frameTotal, int width, int height);

// Draws the hands of `time` from the clock file at path with their top-left corner at (x, y) of
// target, one pixel per LED, reading only the three frames it draws. False with a reason when the
// file cannot be read or is no clock file (nothing drawn).
bool DrawClockHands(QImage& target, const QString& path, int x, int y, const QTime& time, QString* error);

// ORs the colours of layer into target at (x, y).
void OrPicture(QImage& target, const QImage& layer, int x, int y);

}  // namespace render
