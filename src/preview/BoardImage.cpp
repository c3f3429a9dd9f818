#include "preview/BoardImage.h"

#include <QPainter>

#include <algorithm>

#include "render/BoardPixelBuffer.h"
#include "schedule/ScheduleCodes.h"

namespace preview {

QImage BoardGridImage(int width, int height, int zoom) {
  QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
  image.fill(Qt::black);
  if (image.isNull()) return image;
  const int step = render::ModulePixels * std::max(zoom, 1);
  const QRgb white = qRgb(255, 255, 255);
  auto column = [&](int x) {
    for (int y = 0; y < height; ++y) image.setPixel(x, y, white);
  };
  auto row = [&](int y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    std::fill(line, line + width, white);
  };
  for (int x = 0; x < width; x += step) column(x);
  column(width - 1);
  for (int y = 0; y < height; y += step) row(y);
  row(height - 1);
  return image;
}

void ClearBoardImage(QImage& image, int moduleWidth, int moduleHeight, int zoom) {
  const int z = std::max(zoom, 1);
  const QSize size(std::max(moduleWidth, 0) * render::ModulePixels * z, std::max(moduleHeight, 0) * render::ModulePixels * z);
  // The board at zoom 2 on the largest board is 30 MB: a picture of that size is cleared, not made anew.
  if (image.size() != size || image.format() != QImage::Format_RGB32) image = QImage(size, QImage::Format_RGB32);
  image.fill(Qt::black);
}

void BoardLook(const QImage& ledPicture, int moduleWidth, int moduleHeight, int depth, int zoom, QImage& image) {
  if (depth == 24 && moduleWidth > 0 && moduleHeight > 0 && zoom > 0) {
    // A 24-bit board shows every colour as it is: its look is the board's region itself, each
    // LED a zoom x zoom square (the round trip through its pixel format changes nothing).
    // The blocks are written straight into the board image, whose memory is kept from call to call.
    const QSize board(moduleWidth * render::ModulePixels, moduleHeight * render::ModulePixels);
    if (ledPicture.format() == QImage::Format_RGB32) return render::ZoomPictureInto(image, ledPicture, board.width(), board.height(), zoom);
    QImage region(board, QImage::Format_RGB32);
    region.fill(Qt::black);  // beyond the picture nothing lights
    {
      QPainter painter(&region);
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.drawImage(QPoint(0, 0), ledPicture, QRect(QPoint(0, 0), board));
    }
    render::ZoomPictureInto(image, region, board.width(), board.height(), zoom);
    return;
  }
  ClearBoardImage(image, moduleWidth, moduleHeight, zoom);
  // Drawn colours are screen colours: no red/green exchange either way.
  render::TBoardBuffer buffer({moduleWidth, moduleHeight, 0, 0, zoom});
  if (!buffer.ImageToBoardBuffer(ledPicture, 0, 0, depth, 0, moduleHeight, moduleWidth)) return;
  buffer.DrawBoardBufferZoomed(image, 0, zoom, depth, 0, moduleHeight, moduleWidth, 0);
}

void PaintWholeModules(QImage& target, const QByteArray& frame, int width, int height, int depth, bool swapRedGreen,
                       int x, int y, int zoom, bool keepUnderBlack) {
  const int w = width / render::ModulePixels * render::ModulePixels;
  const int h = height / render::ModulePixels * render::ModulePixels;
  if (w <= 0 || h <= 0) return;
  if (w == width) {  // rows of the frame are rows of the drawn part
    render::PaintBoardFrame(target, frame, 0, w, h, depth, swapRedGreen, x, y, zoom, keepUnderBlack);
    return;
  }
  // Re-packed in the frame's own format with rows of the whole modules' width.
  const QImage decoded = render::DecodeBoardFrame(frame, width, height, depth, swapRedGreen);
  const QByteArray modules = render::EncodeBoardFrame(decoded, 0, 0, w, h, 24);
  render::PaintBoardFrame(target, modules, 0, w, h, 24, false, x, y, zoom, keepUnderBlack);
}

std::array<QColor, 16> ColourCodePalette(int programType) {
  std::array<QColor, 16> palette{};
  for (int code = 0; code < 16; ++code) {
    const TColor c = ColorCodeToRgb(static_cast<quint8>(code), programType);
    palette[size_t(code)] = QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  }
  return palette;
}

}  // namespace preview
