#pragma once
// Pictures the operator names for items and backgrounds, decoded by their extension: JPEG through
// libjpeg, PNG through libpng, BMP and GIF (with its frames and their times) by the decoders here,
// anything else through whichever Qt reader knows it. Each call decodes on its own; no decoder
// object is shared between loads.
//
// Every format follows one rule for transparency: a picture is laid onto black, as a picture drawn
// on the board's black shows; pixels a file does not give are black too.
#include <QImage>
#include <QString>

#include <vector>

#include "render/BoardPixelBuffer.h"

namespace render {

// The most pixels one load decodes: a picture, or all frames of an animated GIF together.
// Pictures are fitted to the board, and the largest board has about two million pixels; 64 Mi
// pixels (8192 x 8192, 256 MB at four bytes a pixel) is room for large photographs many times
// over. A file whose header claims more is refused before anything is allocated for it, as
// picture files of a few hundred bytes can claim gigabytes.
inline constexpr qint64 MaxPicturePixels = qint64(1) << 26;
static_assert(MaxPicturePixels >= 16 * qint64(MaxBoardModulesWide * ModulePixels) * MaxBoardModulesHigh * ModulePixels);

// The largest picture file read: sixteen bytes a pixel of the largest picture, twice what the least
// compact file of one takes (a 16-bit PNG with alpha stored without compression, 8 bytes a pixel
// and its framing), with room left for what files carry besides their pixels. A larger file is
// refused by its size, unread.
inline constexpr qint64 MaxPictureFileBytes = MaxPicturePixels * 16;

// The most frames taken from a GIF: a board animation file holds at most 65535 frames. Every image
// of the GIF counts, whether it ends a frame or joins the next one: images without a delay make no
// frame of their own but cost their walk all the same.
inline constexpr int MaxGifFrames = 65535;

// The most pixels one GIF decode composes: the canvas cleared, each pixel an image's data gives,
// the rows an image draws on saved and put back, or its part of the canvas cleared, as its
// disposal asks, and each frame copied out. An animation at the frame bound (its frames together
// MaxPicturePixels) whose every frame is one full-screen image put back afterwards composes four
// times MaxPicturePixels; twice that leaves room for frames made of several images. Without it a
// file of a few kilobytes asks for thousands of full-screen clearings.
inline constexpr qint64 MaxGifComposedPixels = MaxPicturePixels * 8;

// The most scans read from a JPEG. Encoders write a handful: libjpeg's own progressions 6 for grey,
// 10 for colour and 18 for CMYK, and optimising encoders pick scripts of about as many. Each scan
// is a pass over the coefficients of the picture or of one of its colours, even a scan that only
// skips them, so a file of a megabyte holding a few thousand valid scans keeps the decoder busy for
// half a minute. The bound is ten times what encoders usually write (five times libjpeg's
// largest) and keeps such a file to about ten times the work of an ordinary picture of its size.
inline constexpr int MaxJpegScans = 100;

// Decodes the picture at path into an RGB32 image. On failure returns false with the reason in
// error, behind the path (the file is missing, is not a plain file, cannot be read, is damaged,
// is not a picture of its kind, or is larger than MaxPicturePixels); picture is untouched.
bool LoadPicture(const QString& path, QImage& picture, QString* error = nullptr);

// One frame of an animated GIF: the whole picture as it shows after this frame, and how long.
// Images that follow one another without a delay make one frame, as they show at once.
struct TGifFrame {
  QImage image;  // ARGB32 at the GIF's full size; transparent parts and parts no image has covered
                 // yet are transparent black
  int delayMs = 0;
};

// Every frame of a GIF. False with a reason when the file cannot be decoded.
bool LoadGifFrames(const QString& path, std::vector<TGifFrame>& frames, QString* error = nullptr);

// What a GIF decode did, whether it came to frames or was refused.
struct TGifWork {
  int images = 0;             // image blocks walked
  qint64 pixelsComposed = 0;  // as MaxGifComposedPixels counts them; never more than it
};

// Decoders for bytes already read (the loaders above use them; tests feed them directly).
// DecodeGif takes every frame (refusing more than MaxGifFrames images or MaxGifComposedPixels),
// or stops after maxFrames. DecodeJpeg refuses more than MaxJpegScans scans.
bool DecodeJpeg(const QByteArray& bytes, QImage& picture, QString* error = nullptr);
bool DecodePng(const QByteArray& bytes, QImage& picture, QString* error = nullptr);
bool DecodeBmp(const QByteArray& bytes, QImage& picture, QString* error = nullptr);
bool DecodeGif(const QByteArray& bytes, std::vector<TGifFrame>& frames, QString* error = nullptr,
               int maxFrames = 0, TGifWork* work = nullptr);

}  // namespace render
