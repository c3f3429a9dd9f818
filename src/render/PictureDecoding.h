#pragma once
// What the picture decoders share; only they include this.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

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

// True when bytes begin with the PNG signature.
bool StartsAsPng(const QByteArray& bytes);

// Checks the PNG chunk whose header is at data + at, with rest bytes of the file from there on
// (at least 8): false with the reason when it is no chunk (its type is not four letters), when it
// claims more than a chunk may or when the file ends before the chunk does.
bool PngChunkFits(const uchar* data, qsizetype at, qint64 rest, QString* error);

// The decoder a picture file goes to: by its extension, as LoadPicture reads it.
enum class TPictureKind { Jpeg, Png, Bmp, Gif, Other };
TPictureKind KindOfPath(const QString& path);

// Reads up to count bytes of the file at offset into out: the count read, -1 on failure.
using TReadAt = std::function<qint64(qint64 offset, char* out, qint64 count)>;

// Looks at the start of a picture file of fileSize bytes before the rest is read (head is its
// first bytes; readAt reads further where a format's header lies behind other data). False, with
// the reason, when the header gives a size MaxPicturePixels refuses, or when a PNG's first chunk
// is none or runs past the end of the file. True when the header allows the picture or does not
// tell: the decoder then judges the whole file.
bool PictureHeadAllowed(TPictureKind kind, const QByteArray& head, qint64 fileSize, const TReadAt& readAt, QString* error);

}  // namespace render::picture
