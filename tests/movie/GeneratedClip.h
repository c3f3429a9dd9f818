#pragma once
// Writes small movie clips with FFmpeg's own MPEG-4 encoder for the tests and the benchmark, so
// no downloaded media is needed. Each picture comes from a function of its number.
#include <QImage>
#include <QString>

#include <functional>

namespace movietest {

struct TClipRecipe {
  int width = 64;
  int height = 48;
  int framesPerSecond = 25;
  int frameCount = 25;
  // The picture of frame i (any size; scaled to the clip's size). Default: a solid grey ramp.
  std::function<QImage(int)> picture;
};

// A solid picture whose red channel tells the frame number (i * 10) and whose green and blue
// are fixed, so a grabbed frame shows which movie picture it came from.
QImage NumberedPicture(int width, int height, int index);

// Writes the clip as an AVI file; false with the reason in error when encoding fails.
bool WriteClip(const QString& path, const TClipRecipe& recipe, QString* error = nullptr);

}  // namespace movietest
