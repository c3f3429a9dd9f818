#include "render/PictureLoader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

namespace render {
namespace {

bool Fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

// libjpeg reports fatal errors through error_exit; jump back out instead of exiting.
struct TJpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

void JpegSilent(j_common_ptr, int) {}

// Largest picture decoded: well beyond the largest board, small enough to refuse absurd headers.
constexpr qint64 MaxPicturePixels = qint64(16384) * 16384;

}  // namespace

bool DecodeJpeg(const QByteArray& bytes, QImage& picture, QString* error) {
  jpeg_decompress_struct cinfo{};
  TJpegError err{};
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  err.mgr.emit_message = JpegSilent;
  QImage image;  // declared before the jump point so a jump leaves it destructible
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return Fail(error, QStringLiteral("JPEG data cannot be decoded: %1").arg(QString::fromLocal8Bit(err.message)));
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_EXT_BGRX;  // matches RGB32 in memory on little-endian machines
  jpeg_start_decompress(&cinfo);
  if (qint64(cinfo.output_width) * cinfo.output_height > MaxPicturePixels) {
    jpeg_destroy_decompress(&cinfo);
    return Fail(error, QStringLiteral("the JPEG picture is too large"));
  }
  image = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), QImage::Format_RGB32);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = image.scanLine(static_cast<int>(cinfo.output_scanline));
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  picture = image;
  return true;
}

bool DecodePng(const QByteArray& bytes, QImage& picture, QString* error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.constData(), static_cast<size_t>(bytes.size())))
    return Fail(error, QStringLiteral("PNG data cannot be decoded: %1").arg(QString::fromLatin1(png.message)));
  if (qint64(png.width) * png.height > MaxPicturePixels) {
    png_image_free(&png);
    return Fail(error, QStringLiteral("the PNG picture is too large"));
  }
  png.format = PNG_FORMAT_BGRA;  // matches ARGB32 in memory on little-endian machines
  QImage image(static_cast<int>(png.width), static_cast<int>(png.height), QImage::Format_ARGB32);
  if (!png_image_finish_read(&png, nullptr, image.bits(), static_cast<png_int_32>(image.bytesPerLine()), nullptr)) {
    const QString why = QString::fromLatin1(png.message);
    png_image_free(&png);
    return Fail(error, QStringLiteral("PNG data cannot be decoded: %1").arg(why));
  }
  // Transparent parts show black, as a picture drawn on the board's black does.
  QImage opaque(image.size(), QImage::Format_RGB32);
  opaque.fill(Qt::black);
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    QRgb* dst = reinterpret_cast<QRgb*>(opaque.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int a = qAlpha(src[x]);
      dst[x] = qRgb(qRed(src[x]) * a / 255, qGreen(src[x]) * a / 255, qBlue(src[x]) * a / 255);
    }
  }
  picture = opaque;
  return true;
}

bool LoadPicture(const QString& path, QImage& picture, QString* error) {
  QFile file(path);
  if (!file.exists()) return Fail(error, QStringLiteral("the picture %1 does not exist").arg(path));
  if (!file.open(QIODevice::ReadOnly)) return Fail(error, QStringLiteral("the picture %1 cannot be read").arg(path));
  const QByteArray bytes = file.readAll();
  const QString ext = QFileInfo(path).suffix().toLower();
  QString why;
  bool ok = false;
  QImage image;
  if (ext == "jpg" || ext == "jpeg") {
    ok = DecodeJpeg(bytes, image, &why);
  } else if (ext == "png") {
    ok = DecodePng(bytes, image, &why);
  } else {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, ext == "bmp" || ext == "gif" ? ext.toLatin1() : QByteArray());
    if (reader.size().isValid() && qint64(reader.size().width()) * reader.size().height() > MaxPicturePixels) {
      why = QStringLiteral("the picture is too large");
    } else {
      ok = reader.read(&image);
      if (!ok) why = reader.errorString();
    }
  }
  if (!ok) return Fail(error, QStringLiteral("%1: %2").arg(path, why));
  picture = image.convertToFormat(QImage::Format_RGB32);
  return true;
}

bool LoadGifFrames(const QString& path, std::vector<TGifFrame>& frames, QString* error) {
  frames.clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return Fail(error, QStringLiteral("the picture %1 cannot be read").arg(path));
  QImageReader reader(&file, "gif");
  QImage frame;
  while (reader.read(&frame)) {
    TGifFrame f;
    f.image = frame.convertToFormat(QImage::Format_ARGB32);
    f.delayMs = std::max(0, reader.nextImageDelay());
    frames.push_back(std::move(f));
    if (!reader.canRead()) break;
  }
  if (frames.empty()) return Fail(error, QStringLiteral("%1: %2").arg(path, reader.errorString()));
  return true;
}

}  // namespace render
