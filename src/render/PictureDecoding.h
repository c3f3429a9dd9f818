#pragma once
// What the picture decoders share; only they include this.
#include <QImage>
#include <QString>

namespace render::picture {

bool Refuse(QString* error, const QString& why);

// True when a picture of width x height may be decoded: not empty, and within MaxPicturePixels.
// Otherwise false with the reason in error.
bool SizeAllowed(qint64 width, qint64 height, QString* error);

// A new image of that size and format with every pixel value, or a null image (and the reason
// in error) when the memory for it cannot be had.
QImage FilledImage(int width, int height, QImage::Format format, QRgb value, QString* error);

// The picture laid onto black, as RGB32 (a picture without transparency comes back as it is).
QImage OntoBlack(const QImage& image);

}  // namespace render::picture
