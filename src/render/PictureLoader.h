#pragma once
// Pictures the operator names for items and backgrounds, decoded by their extension: JPEG through
// libjpeg, PNG through libpng, BMP and GIF (with its frames and their times) through Qt's image
// readers, anything else through whichever Qt reader knows it. Each call decodes on its own; no
// decoder object is shared between loads.
#include <QImage>
#include <QString>

#include <vector>

namespace render {

// Decodes the picture at path into an RGB32 image. On failure returns false with the reason in
// error (the file is missing, cannot be read or is not a picture of its kind); picture is untouched.
bool LoadPicture(const QString& path, QImage& picture, QString* error = nullptr);

// One frame of an animated GIF: the whole picture as it shows after this frame, and how long.
struct TGifFrame {
  QImage image;  // ARGB32 at the GIF's full size; parts no frame has covered yet are transparent
  int delayMs = 0;
};

// Every frame of a GIF. False with a reason when the file cannot be decoded.
bool LoadGifFrames(const QString& path, std::vector<TGifFrame>& frames, QString* error = nullptr);

// Decoders for bytes already read (the loaders above use them; tests feed them directly).
bool DecodeJpeg(const QByteArray& bytes, QImage& picture, QString* error = nullptr);
bool DecodePng(const QByteArray& bytes, QImage& picture, QString* error = nullptr);

}  // namespace render
