#include "movie/MovieFrameFile.h"

#include <QSaveFile>

#include "movie/FramePictures.h"

namespace movie {

QByteArray ConvertFramePixels(const QImage& source, const TFrameFormat& format) {
  const int w = format.PixelWidth(), h = format.PixelHeight();
  // The picture is laid on a black board-sized area, unscaled, from its corner.
  QImage work(w, h, QImage::Format_RGB888);
  work.fill(Qt::black);
  if (!source.isNull()) {
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    const int cw = std::min(w, rgb.width()), ch = std::min(h, rgb.height());
    for (int y = 0; y < ch; ++y) memcpy(work.scanLine(y), rgb.constScanLine(y), static_cast<size_t>(cw) * 3);
  }
  QByteArray out;
  switch (format.colorDepth) {
    case 2: {
      out.fill('\0', w * h / 4);
      int at = 0;
      for (int y = 0; y < h; ++y) {
        const uchar* p = work.constScanLine(y);
        for (int x = 0; x < w; x += 4, ++at) {
          unsigned byte = 0;
          for (int k = 0; k < 4; ++k) {
            const uchar* px = p + (x + k) * 3;
            const int red = format.swapRedGreen ? px[1] : px[0];
            const int green = format.swapRedGreen ? px[0] : px[1];
            if (red >= 120) byte |= 1u << (2 * k);
            if (green >= 120) byte |= 1u << (2 * k + 1);
          }
          out[at] = static_cast<char>(byte);
        }
      }
      return out;
    }
    case 3:
    case 8: {
      out.resize(w * h);
      int at = 0;
      for (int y = 0; y < h; ++y) {
        const uchar* p = work.constScanLine(y);
        for (int x = 0; x < w; ++x, p += 3)
          out[at++] = static_cast<char>((p[0] >> 5) | ((p[1] >> 5) << 3) | ((p[2] >> 6) << 6));
      }
      return out;
    }
    default: {
      out.resize(w * h * 3);
      int at = 0;
      const int dark[3] = {format.darkRed, format.darkGreen, format.darkBlue};
      for (int y = 0; y < h; ++y) {
        const uchar* p = work.constScanLine(y);
        for (int i = 0; i < w * 3; ++i) out[at++] = static_cast<char>(p[i] <= dark[i % 3] ? 0 : p[i]);
      }
      return out;
    }
  }
}

QByteArray FrameFileHeader(int frameCount, const TFrameFormat& format) {
  QByteArray h(16, '\0');
  auto put16 = [&](int at, int value) {
    h[at] = static_cast<char>(value & 0xFF);
    h[at + 1] = static_cast<char>((value >> 8) & 0xFF);
  };
  h[0] = 0x01;
  h[1] = static_cast<char>(0xFD);
  put16(2, frameCount);
  put16(4, format.PixelWidth());
  put16(6, format.PixelHeight());
  h[8] = static_cast<char>(format.colorDepth);
  h[9] = static_cast<char>(format.framesPerSecond);
  h[10] = 0x01;
  h[11] = 'N';
  return h;
}

TWriteResult WriteFrameFile(const QString& frameFolder, int frameCount, const QString& outputFile,
                            const TFrameFormat& format, const TWriteCallbacks& callbacks) {
  auto progress = [&](int percent) {
    if (callbacks.progress) callbacks.progress(percent);
  };
  const int w = format.PixelWidth(), h = format.PixelHeight();
  if (frameCount <= 0 || LoadFramePicture(frameFolder, 0, w, h).isNull()) return TWriteResult::NoFrames;
  // The header stores the count in 16 bits; more pictures than that are not written.
  if (frameCount > 0xFFFF) frameCount = 0xFFFF;
  QSaveFile file(outputFile);
  if (!file.open(QIODevice::WriteOnly)) return TWriteResult::WriteFailed;
  if (file.write(FrameFileHeader(frameCount, format)) != 16) {
    file.cancelWriting();
    return TWriteResult::WriteFailed;
  }
  for (int i = 0; i < frameCount; ++i) {
    if (callbacks.cancelled && callbacks.cancelled()) {
      file.cancelWriting();
      return TWriteResult::Cancelled;
    }
    const QImage picture = LoadFramePicture(frameFolder, i, w, h);
    if (picture.isNull()) {
      file.cancelWriting();
      return TWriteResult::PictureMissing;
    }
    const QByteArray frame = ConvertFramePixels(picture, format);
    if (file.write(frame) != frame.size()) {
      file.cancelWriting();
      return TWriteResult::WriteFailed;
    }
    progress(static_cast<int>((i + 1) * 100.0 / (frameCount + 1)));
  }
  progress(static_cast<int>((frameCount * 100.0 + 100.0) / (frameCount + 1)));
  return file.commit() ? TWriteResult::Written : TWriteResult::WriteFailed;
}

}  // namespace movie
