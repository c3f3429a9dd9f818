#include "render/PictureLoader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include "lang/ProgramTexts.h"
#include "platform/StoredFile.h"
#include "render/PictureDecoding.h"

namespace render {

namespace picture {

bool Refuse(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

bool SizeAllowed(qint64 width, qint64 height, QString* error) {
  if (width <= 0 || height <= 0)
    return Refuse(error, lang::TextInForce("RenderNoPixels").arg(width).arg(height));
  if (width * height > MaxPicturePixels)
    return Refuse(error, lang::TextInForce("RenderPictureTooBig")
                             .arg(width)
                             .arg(height)
                             .arg(MaxPicturePixels));
  return true;
}

QImage FilledImage(int width, int height, QImage::Format format, QRgb value, QString* error) {
  QImage image(width, height, format);
  if (image.isNull()) {
    Refuse(error, lang::TextInForce("RenderNoMemory").arg(width).arg(height));
    return image;
  }
  image.fill(value);
  return image;
}

QImage OntoBlack(const QImage& image) {
  if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
  const QImage source = image.convertToFormat(QImage::Format_ARGB32);
  QImage opaque(source.size(), QImage::Format_RGB32);
  for (int y = 0; y < source.height(); ++y) {
    const QRgb* src = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    QRgb* dst = reinterpret_cast<QRgb*>(opaque.scanLine(y));
    for (int x = 0; x < source.width(); ++x) {
      const int a = qAlpha(src[x]);
      dst[x] = qRgb(qRed(src[x]) * a / 255, qGreen(src[x]) * a / 255, qBlue(src[x]) * a / 255);
    }
  }
  return opaque;
}

bool StartsAsPng(const QByteArray& bytes) { return bytes.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1a\n")); }

namespace {

bool PngChunkTypeValid(const uchar* type) {
  for (int i = 0; i < 4; ++i)
    if (!((type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z'))) return false;
  return true;
}

QString PngChunkName(const uchar* type) { return QString::fromLatin1(reinterpret_cast<const char*>(type), 4); }

}  // namespace

// A chunk whose type is not four letters is no chunk: zeros, or bytes of something else, where the
// file's chunks should be. Nothing is made of it.
bool PngChunkFits(const uchar* data, qsizetype at, qint64 rest, QString* error) {
  constexpr quint32 kMaxChunkLength = 0x7FFFFFFF;  // 2^31 - 1, as the format defines it
  constexpr qsizetype kHeader = 8, kCrc = 4;
  const uchar* type = data + at + 4;
  if (!PngChunkTypeValid(type)) {
    const QByteArray shown = QByteArray(reinterpret_cast<const char*>(type), 4).toHex(' ');
    return Refuse(error, lang::TextInForce("RenderPngChunkType").arg(at).arg(QString::fromLatin1(shown)));
  }
  const quint32 length = png_get_uint_32(data + at);
  if (length > kMaxChunkLength)
    return Refuse(error, lang::TextInForce("RenderPngChunkTooLong").arg(PngChunkName(type)).arg(length).arg(kMaxChunkLength));
  const qint64 after = rest - kHeader;
  if (qint64(length) > after)
    return Refuse(error, lang::TextInForce("RenderPngChunkPastEnd").arg(PngChunkName(type)).arg(length).arg(after));
  if (qint64(length) + kCrc > after)
    return Refuse(error, lang::TextInForce("RenderPngEndsInChunk").arg(PngChunkName(type)).arg(rest).arg(qint64(length) + kHeader + kCrc));
  return true;
}

}  // namespace picture

namespace {

using picture::PngChunkFits;
using picture::Refuse;
using picture::SizeAllowed;

// ---- JPEG -----------------------------------------------------------------------------------

// libjpeg reports fatal errors through error_exit; jump back out instead of exiting.
struct TJpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool tooManyScans;  // the jump came from the scan bound, not from libjpeg
};

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// Warnings that say nothing about the pixels.
bool HarmlessJpegWarning(int code) { return code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM || code == JWRN_BOGUS_ICC; }

// libjpeg carries on over damaged data with a warning (a cut file gets a grey rest); such a
// picture is refused rather than shown as if it were whole.
void JpegMessage(j_common_ptr cinfo, int level) {
  if (level >= 0 || HarmlessJpegWarning(cinfo->err->msg_code)) return;
  JpegErrorExit(cinfo);
}

// libjpeg calls its progress monitor as it works through the file, scan after scan; a file with
// more scans than MaxJpegScans is stopped there, as libjpeg-turbo advises for files from outside.
void JpegProgress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number <= MaxJpegScans) return;
  auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
  err->tooManyScans = true;
  std::longjmp(err->jump, 1);
}

// Working memory libjpeg may take besides the picture (a progressive picture keeps all its
// coefficients, two bytes for each sample).
constexpr long MaxJpegWorkingBytes = long(MaxPicturePixels) * 8;

int Times255(int a, int b) { return (a * b + 127) / 255; }

// Adobe's CMYK files store the inks inverted (255 is no ink); others store the inks as they are.
void CmykRowToRgb(const JSAMPLE* cmyk, QRgb* rgb, int width, bool inverted) {
  for (int x = 0; x < width; ++x, cmyk += 4) {
    int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    rgb[x] = qRgb(Times255(c, k), Times255(m, k), Times255(y, k));
  }
}

// ---- PNG ------------------------------------------------------------------------------------

struct TPngSource {
  const QByteArray& bytes;
  qsizetype at = 0;
};

void PngRead(png_structp png, png_bytep out, size_t count) {
  auto* source = static_cast<TPngSource*>(png_get_io_ptr(png));
  if (count > size_t(source->bytes.size() - source->at)) png_error(png, "RenderPngEndsEarly");
  std::memcpy(out, source->bytes.constData() + source->at, count);
  source->at += qsizetype(count);
}

struct TPngError {
  std::jmp_buf jump;
  QString message;
};

[[noreturn]] void PngErrorExit(png_structp png, png_const_charp message) {
  auto* err = static_cast<TPngError*>(png_get_error_ptr(png));
  err->message = lang::TextInForce(message);  // our own faults are raised by their keys
  std::longjmp(err->jump, 1);
}

void PngWarning(png_structp, png_const_charp) {}

quint16 Be16(const png_byte* p) { return quint16((p[0] << 8) | p[1]); }

// A 16-bit sample, scaled by a 16-bit alpha, reduced to 8 bits.
int Reduce16(quint32 sample, quint32 alpha) {
  const quint32 laid = (sample * alpha + 32767) / 65535;
  return int((laid * 255 + 32767) / 65535);
}

// The most libpng reserves for the data of one chunk it reads whole (the usual default of its
// builds; the simplified reader keeps the library's default, which reads text chunks whole).
constexpr png_alloc_size_t kPngChunkMemory = 8000000;

struct TByteSpan {
  qsizetype from = 0, to = 0;
};

// Walks the chunks as the file lays them out, up to IEND: a chunk whose length passes the PNG
// limit or runs past the end of the data is refused here, as libpng would first reserve what the
// chunk claims (a file of a few dozen bytes can claim a gigabyte), and so is the first chunk that
// is none, before anything is made of it. Ancillary chunks larger than kPngChunkMemory (text,
// private data: nothing the picture's pixels need) go to unused.
bool WalkPngChunks(const QByteArray& bytes, std::vector<TByteSpan>& unused, QString* error) {
  constexpr qsizetype kSignature = 8, kHeader = 8, kFraming = 12;  // a chunk: length and type, data, CRC
  unused.clear();
  if (!picture::StartsAsPng(bytes)) return true;  // not a PNG: libpng says so
  const auto* data = reinterpret_cast<const png_byte*>(bytes.constData());
  qsizetype at = kSignature;
  while (at < bytes.size()) {
    const qsizetype rest = bytes.size() - at;
    if (rest < kHeader) return Refuse(error, lang::TextInForce("RenderPngEndsInChunkHeader").arg(rest));
    if (!PngChunkFits(data, at, rest, error)) return false;
    const png_byte* type = data + at + 4;
    if (std::memcmp(type, "IEND", 4) == 0) break;
    const quint32 length = png_get_uint_32(data + at);
    const qsizetype next = at + kFraming + qsizetype(length);
    const bool ancillary = (type[0] & 0x20) != 0;  // a lower-case first letter
    if (ancillary && length > kPngChunkMemory) unused.push_back({at, next});
    at = next;
  }
  return true;
}

// The bytes without the given spans (in file order).
QByteArray WithoutSpans(const QByteArray& bytes, const std::vector<TByteSpan>& spans) {
  qsizetype size = bytes.size();
  for (const TByteSpan& span : spans) size -= span.to - span.from;
  QByteArray kept;
  kept.reserve(size);
  qsizetype at = 0;
  for (const TByteSpan& span : spans) {
    kept.append(bytes.constData() + at, span.from - at);
    at = span.to;
  }
  kept.append(bytes.constData() + at, bytes.size() - at);
  return kept;
}

// 16-bit PNGs are read through libpng's own transforms at 16 bits and reduced here: Debian's
// libpng 1.6.39 scrambles interlaced 16-bit pictures on its way to 8 bits. Samples are taken as
// sRGB unless the file gives its gamma, as 8-bit ones are.
bool DecodePng16(const QByteArray& bytes, QImage& picture, QString* error) {
  TPngSource source{bytes};
  TPngError err;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &err, PngErrorExit, PngWarning);
  if (!png) return Refuse(error, lang::TextInForce("RenderPngOutOfMemory"));
  png_infop info = png_create_info_struct(png);
  QImage image;
  std::vector<png_byte> pixels;
  std::vector<png_bytep> rows;
  QString why;
  if (setjmp(err.jump)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return Refuse(error, lang::TextInForce("RenderPngFailed").arg(err.message));
  }
  if (!info) png_error(png, "RenderPngNoMemory");
  png_set_read_fn(png, &source, PngRead);
  // What libpng reserves for one chunk's data (text, colour profiles) stays bounded whatever a
  // chunk holds.
  png_set_chunk_malloc_max(png, kPngChunkMemory);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  if (!SizeAllowed(width, height, &why)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return Refuse(error, why);
  }
  png_set_expand(png);
  png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFFFF, PNG_FILLER_AFTER);
  png_fixed_point gamma = 0;
  if (!png_get_valid(png, info, PNG_INFO_sRGB) && png_get_gAMA_fixed(png, info, &gamma) && gamma > 0)
    png_set_gamma_fixed(png, PNG_DEFAULT_sRGB, gamma);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  if (rowBytes != size_t(width) * 8) png_error(png, "RenderPngRowLayout");
  image = picture::FilledImage(int(width), int(height), QImage::Format_RGB32, qRgb(0, 0, 0), &why);
  if (image.isNull()) {
    png_destroy_read_struct(&png, &info, nullptr);
    return Refuse(error, why);
  }
  pixels.resize(rowBytes * height);
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.data() + y * rowBytes;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  for (png_uint_32 y = 0; y < height; ++y) {
    const png_byte* p = rows[y];
    QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
    for (png_uint_32 x = 0; x < width; ++x, p += 8) {
      const quint32 a = Be16(p + 6);
      out[x] = qRgb(Reduce16(Be16(p), a), Reduce16(Be16(p + 2), a), Reduce16(Be16(p + 4), a));
    }
  }
  picture = image;
  return true;
}

// ---- Other formats --------------------------------------------------------------------------

bool DecodeWithQt(const QByteArray& bytes, QImage& picture, QString* error) {
  // A PNG under another name is read as a PNG is: Qt's reader would hand its chunks to libpng
  // unchecked.
  if (picture::StartsAsPng(bytes)) return DecodePng(bytes, picture, error);
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  if (reader.size().isValid() && !SizeAllowed(reader.size().width(), reader.size().height(), error)) return false;
  QImage image;
  if (!reader.read(&image)) return Refuse(error, reader.errorString());
  if (!SizeAllowed(image.width(), image.height(), error)) return false;
  picture = picture::OntoBlack(image);
  return true;
}

// The header is looked at first: a picture the pixel bound refuses is refused before the rest of
// its file (up to a gigabyte) is read.
bool ReadPictureFile(const QString& path, picture::TPictureKind kind, QByteArray& bytes, QString* error) {
  constexpr qint64 kHeadBytes = 64 << 10;
  QFile file(path);
  if (!file.exists()) return Refuse(error, lang::TextInForce("RenderPictureMissing").arg(path));
  if (!platform::OpenStoredFile(file, QIODevice::Unbuffered))
    return Refuse(error, lang::TextInForce("RenderPictureNotReadable").arg(path));
  const qint64 size = file.size();
  if (size > MaxPictureFileBytes)
    return Refuse(error, lang::TextInForce("RenderPictureFileTooLarge").arg(path).arg(size).arg(MaxPictureFileBytes));
  bytes = file.read(std::min(size, kHeadBytes));
  if (file.error() != QFileDevice::NoError) return Refuse(error, lang::TextInForce("RenderPictureUnreadable").arg(path));
  const picture::TReadAt readAt = [&file](qint64 offset, char* out, qint64 count) {
    return file.seek(offset) ? file.read(out, count) : qint64(-1);
  };
  QString why;
  if (!picture::PictureHeadAllowed(kind, bytes, size, readAt, &why)) return Refuse(error, QStringLiteral("%1: %2").arg(path, why));
  // The rest, as far as its size said: a file growing meanwhile is not followed.
  const qsizetype head = bytes.size();
  if (size > head) {
    if (!file.seek(head)) return Refuse(error, lang::TextInForce("RenderPictureUnreadable").arg(path));
    bytes.resize(size);
    const qint64 got = file.read(bytes.data() + head, size - head);
    if (got < 0 || file.error() != QFileDevice::NoError) return Refuse(error, lang::TextInForce("RenderPictureUnreadable").arg(path));
    bytes.resize(head + got);
  }
  return true;
}

}  // namespace

bool DecodeJpeg(const QByteArray& bytes, QImage& picture, QString* error) {
  jpeg_decompress_struct cinfo{};
  TJpegError err{};
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  err.mgr.emit_message = JpegMessage;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = JpegProgress;
  // Declared before the jump point so a jump leaves them destructible.
  QImage image;
  std::vector<JSAMPLE> cmykRow;
  QString why;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    if (err.tooManyScans) return Refuse(error, lang::TextInForce("RenderJpegScans").arg(MaxJpegScans));
    return Refuse(error, lang::TextInForce("RenderJpegFailed").arg(QString::fromLocal8Bit(err.message)));
  }
  jpeg_create_decompress(&cinfo);
  cinfo.progress = &progress;
  cinfo.mem->max_memory_to_use = MaxJpegWorkingBytes;
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  // The size is checked before the decoder allocates anything for the picture.
  if (!SizeAllowed(cinfo.image_width, cinfo.image_height, &why)) {
    jpeg_destroy_decompress(&cinfo);
    return Refuse(error, why);
  }
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;  // BGRX matches RGB32 in memory on little-endian machines
  jpeg_start_decompress(&cinfo);
  const int width = static_cast<int>(cinfo.output_width), height = static_cast<int>(cinfo.output_height);
  image = picture::FilledImage(width, height, QImage::Format_RGB32, qRgb(0, 0, 0), &why);
  if (image.isNull()) {
    jpeg_destroy_decompress(&cinfo);
    return Refuse(error, why);
  }
  if (cmyk) cmykRow.resize(size_t(width) * 4);
  while (cinfo.output_scanline < cinfo.output_height) {
    const int y = static_cast<int>(cinfo.output_scanline);
    JSAMPROW row = cmyk ? cmykRow.data() : image.scanLine(y);
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
    if (cmyk) CmykRowToRgb(cmykRow.data(), reinterpret_cast<QRgb*>(image.scanLine(y)), width, cinfo.saw_Adobe_marker);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  picture = image;
  return true;
}

bool DecodePng(const QByteArray& file, QImage& picture, QString* error) {
  std::vector<TByteSpan> unused;
  if (!WalkPngChunks(file, unused, error)) return false;
  // libpng reads the large chunks the picture does not use whole: they are left out of what it gets.
  const QByteArray bytes = unused.empty() ? file : WithoutSpans(file, unused);
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.constData(), static_cast<size_t>(bytes.size())))
    return Refuse(error, lang::TextInForce("RenderPngFailed").arg(QString::fromLatin1(png.message)));
  QString why;
  if (!SizeAllowed(png.width, png.height, &why)) {
    png_image_free(&png);
    return Refuse(error, why);
  }
  if (png.format & PNG_FORMAT_FLAG_LINEAR) {  // 16 bits a sample
    png_image_free(&png);
    return DecodePng16(bytes, picture, error);
  }
  png.format = PNG_FORMAT_BGRA;  // matches ARGB32 in memory on little-endian machines
  QImage image = picture::FilledImage(int(png.width), int(png.height), QImage::Format_ARGB32, 0, &why);
  if (image.isNull()) {
    png_image_free(&png);
    return Refuse(error, why);
  }
  if (!png_image_finish_read(&png, nullptr, image.bits(), static_cast<png_int_32>(image.bytesPerLine()), nullptr)) {
    why = QString::fromLatin1(png.message);
    png_image_free(&png);
    return Refuse(error, lang::TextInForce("RenderPngFailed").arg(why));
  }
  picture = picture::OntoBlack(image);
  return true;
}

bool LoadPicture(const QString& path, QImage& picture, QString* error) {
  using picture::TPictureKind;
  const TPictureKind kind = picture::KindOfPath(path);
  QByteArray bytes;
  if (!ReadPictureFile(path, kind, bytes, error)) return false;
  QString why;
  bool ok = false;
  QImage image;
  switch (kind) {
    case TPictureKind::Jpeg:
      ok = DecodeJpeg(bytes, image, &why);
      break;
    case TPictureKind::Png:
      ok = DecodePng(bytes, image, &why);
      break;
    case TPictureKind::Bmp:
      ok = DecodeBmp(bytes, image, &why);
      break;
    case TPictureKind::Gif: {
      std::vector<TGifFrame> frames;
      ok = DecodeGif(bytes, frames, &why, 1);
      if (ok) image = picture::OntoBlack(frames.front().image);
      break;
    }
    case TPictureKind::Other:
      ok = DecodeWithQt(bytes, image, &why);
      break;
  }
  if (!ok) return Refuse(error, QStringLiteral("%1: %2").arg(path, why));
  picture = image.convertToFormat(QImage::Format_RGB32);
  return true;
}

bool LoadGifFrames(const QString& path, std::vector<TGifFrame>& frames, QString* error) {
  frames.clear();
  QByteArray bytes;
  if (!ReadPictureFile(path, picture::TPictureKind::Gif, bytes, error)) return false;
  QString why;
  if (!DecodeGif(bytes, frames, &why)) return Refuse(error, QStringLiteral("%1: %2").arg(path, why));
  return true;
}

}  // namespace render
