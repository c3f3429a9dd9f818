#pragma once
// The movie frame file (.frm) that the main program's preview and schedule play: the 16-byte
// board file header, then the captured frames in the board's pixel format, nothing after them.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

#include "movie/FramePictures.h"

namespace movie {

// What the frames are converted for: the board of the main program's settings and the
// converter's own dark thresholds of full-colour frames.
struct TFrameFormat {
  int moduleWidth = 6;
  int moduleHeight = 2;
  int colorDepth = 24;        // 2, 3, 8 or 24 (any other value is written as 24-bit frames)
  bool swapRedGreen = false;  // two-colour boards wired with red and green exchanged
  int darkRed = 0;            // full colour: a channel at or below its threshold is written as 0
  int darkGreen = 0;
  int darkBlue = 0;

  int PixelWidth() const { return moduleWidth * 16; }
  int PixelHeight() const { return moduleHeight * 16; }
};

// The bytes of one frame of the picture (a board-sized 24-bit picture; a larger one is cut at
// the board's size, a smaller one filled black).
QByteArray ConvertFramePixels(const QImage& picture, const TFrameFormat& format);

// The 16-byte header of a file of frameCount frames. It states 24 frames a second whatever rate
// the capture used: boards take the file as it is.
QByteArray FrameFileHeader(int frameCount, const TFrameFormat& format);

enum class TWriteResult { Written, NoFrames, Cancelled, PictureMissing, WriteFailed };

struct TWriteCallbacks {
  std::function<void(int percent)> progress;  // after each frame and at the end (100)
  std::function<bool()> cancelled;            // tested before each frame
};

// Writes outputFile from the pictures 0 .. frameCount - 1 of the frame folder (a picture still
// held in memory is taken from there). The file is built beside the target and replaces it only
// when complete, so a cancelled or failed writing leaves whatever was there before, and the
// header's count always equals the frames in the file.
TWriteResult WriteFrameFile(const QString& frameFolder, int frameCount, const QString& outputFile,
                            const TFrameFormat& format, const TWriteCallbacks& callbacks = {},
                            const TFrameMemory* memory = nullptr);

}  // namespace movie
