#pragma once
// The board's own picture format, one frame of W x H pixels, rows from the top down:
//   depth 2      four pixels a byte; pixel k of a group (k = 0 leftmost) has its red LED in bit 2k
//                and its green LED in bit 2k+1 (exchanged on boards wired the other way round);
//   depth 3, 8   one byte a pixel: bits 0-2 red (R >> 5), 3-5 green (G >> 5), 6-7 blue (B >> 6);
//   depth 24     and any other value: three bytes a pixel, R, G, B.
// Every picture, text page and movie frame the program sends or previews passes through here.
// Pictures are QImages; the frame is plain bytes, so the movie converter and the file writers
// share the same packing.
#include <QByteArray>
#include <QImage>
#include <QtGlobal>

#include "appcore/BoardGeometry.h"

namespace render {

// One LED module is 16 x 16 pixels.
inline constexpr int ModulePixels = 16;

// The largest board: 240 x 32 modules (3840 x 512 pixels).
using ::MaxBoardModulesWide;
using ::MaxBoardModulesHigh;

// Bytes of one frame of width x height pixels at the colour depth (0 for a negative size), in 64
// bits: a header's sizes can ask for more than 2 GB.
qint64 BoardFrameBytes(qint64 width, qint64 height, int depth);
// The same for frames a board can have; 0 past 2 GB.
int BoardFrameSize(int width, int height, int depth);

// How a picture's colours become LED states.
struct TPixelOptions {
  bool swapRedGreen = false;  // FlagRedGrnReverse: the board's red and green are exchanged
  quint8 changeColor = 0;     // ChangeColor: full-colour channels up to this value become 0
  // 24-bit pictures pack 32 pixels a step where the processor has 256-bit steps; off, they take
  // the plain steps (the same bytes: tests compare the two).
  bool wideSteps = true;
};

// Packs the width x height region at (x, y) of the picture into one frame; pixels of the region
// that lie outside the picture are black (dark LEDs). A null picture gives an all-dark frame.
QByteArray EncodeBoardFrame(const QImage& picture, int x, int y, int width, int height, int depth,
                            const TPixelOptions& options = {});

// The same into frame, reusing its memory when it has the size already (the movie converter
// encodes frame after frame this way). False, and an empty frame, for a size no board has.
bool EncodeBoardFrameInto(QByteArray& frame, const QImage& picture, int x, int y, int width, int height, int depth,
                          const TPixelOptions& options = {});

// Unpacks one frame into an RGB32 picture of width x height (dark LEDs black). A frame shorter
// than its size leaves the rest black.
QImage DecodeBoardFrame(const QByteArray& frame, int width, int height, int depth, bool swapRedGreen = false);

// Paints one frame into target with its top-left LED at board pixel (x, y) and each LED as a
// zoom x zoom block (zoom 1 or less: one pixel). On depth 2 only lit LEDs are painted, so a frame
// drawn over a picture adds its lit pixels; the other depths paint every pixel, black included.
// Reads at most the bytes from offset to the end of the buffer; pixels outside target are clipped.
// keepUnderBlack: dark LEDs of every depth leave the target as it is (a background laid over a
// picture).
void PaintBoardFrame(QImage& target, const QByteArray& buffer, qsizetype offset, int width, int height,
                     int depth, bool swapRedGreen, int x, int y, int zoom, bool keepUnderBlack = false);

// Each pixel of the width x height region at the top left of a 32-bit picture as a zoom x zoom
// block of target, which becomes a 32-bit picture of the zoomed size (its memory kept when it
// has that size already); the part of the region beyond the picture is black.
void ZoomPictureInto(QImage& target, const QImage& picture, int width, int height, int zoom);

// Settings of the main program the conversions read.
struct TBoardPixelSettings {
  int ModuleWidth = 6;
  int ModuleHeight = 2;
  quint8 FlagRedGrnReverse = 0;
  quint8 ChangeColor = 0;
  int PreviewZoom = 1;
};

// The main window's single work frame (BoardBuffer and BoardBufferSize): every conversion
// replaces it, the file writers read it, the previews draw it back.
class TBoardBuffer {
 public:
  explicit TBoardBuffer(const TBoardPixelSettings& settings = {}) : settings_(settings) {}

  void SetSettings(const TBoardPixelSettings& settings) { settings_ = settings; }
  const TBoardPixelSettings& Settings() const { return settings_; }

  // The region of widthModules x 16 by heightModules x 16 pixels at (x, y) of the source
  // becomes the new frame (written over the old one when it has the same size). Returns false (and leaves an empty buffer) for a null source or a
  // size outside what a board can have.
  bool ImageToBoardBuffer(const QImage& source, int x, int y, int depth, quint8 swapRedGreen, int heightModules,
                          int widthModules);

  // With stretch, the whole source scaled to width x height; without, the region at (x, y) of at
  // most the board's size (less where the source is smaller) in the top-left corner of a black
  // width x height area. Returns false (empty buffer) for a null source or a bad size.
  bool StretchImageToBoardBuffer(const QImage& source, int x, int y, bool stretch, int depth, quint8 swapRedGreen,
                                 int height, int width);

  // Draws the frame of widthModules x 16 by heightModules x 16 pixels into target at the preview
  // zoom. mode 0 draws into the target as it is; any other mode first makes the target a black
  // picture of the zoomed frame size; modes 4, 103 and 255 also read x as the byte offset of the
  // frame in the buffer and draw it at x = 0 and zoom 1 (the picture keeps the zoomed size).
  void DrawBoardBuffer(QImage& target, int x, int depth, quint8 mode, int heightModules, int widthModules,
                       int y) const;
  void DrawBoardBufferZoomed(QImage& target, int x, int zoom, int depth, quint8 mode, int heightModules,
                             int widthModules, int y) const;

  const QByteArray& BoardBuffer() const { return buffer_; }
  int BoardBufferSize() const { return static_cast<int>(buffer_.size()); }
  // Takes a frame made elsewhere (a movie frame read from a file, for one).
  void SetBoardBuffer(QByteArray frame) { buffer_ = std::move(frame); }
  void Release() { buffer_.clear(); }

 private:
  TPixelOptions OptionsFor(quint8 swapRedGreen) const;

  TBoardPixelSettings settings_;
  QByteArray buffer_;
};

// True for the drawing modes whose x is a byte offset into the buffer.
bool IsOffsetDrawMode(quint8 mode);

}  // namespace render
