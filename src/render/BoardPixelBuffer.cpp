#include "render/BoardPixelBuffer.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

namespace render {
namespace {

// A two-colour LED is on from this channel value up.
constexpr int LedOnThreshold = 120;

// Largest board: 240 x 32 modules; a text page may be a few boards wide, so allow some room.
constexpr int MaxFramePixelsSide = 240 * ModulePixels * 16;

bool SizeFits(int width, int height) {
  return width > 0 && height > 0 && width <= MaxFramePixelsSide && height <= MaxFramePixelsSide;
}

// One row of the region as 0xRRGGBB values, black where the region leaves the picture.
// Reads RGB32/ARGB32 and RGB888 lines directly; other formats are converted once up front.
class TRowReader {
 public:
  TRowReader(const QImage& picture, int x, int y, int width) : x_(x), y_(y), width_(width), row_(width) {
    if (picture.isNull()) return;
    const QImage::Format f = picture.format();
    if (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_RGB888) {
      image_ = picture;
    } else {
      image_ = picture.convertToFormat(QImage::Format_RGB32);
    }
    rgb888_ = image_.format() == QImage::Format_RGB888;
  }

  const quint32* Row(int row) {
    std::fill(row_.begin(), row_.end(), 0u);
    const int sy = y_ + row;
    if (image_.isNull() || sy < 0 || sy >= image_.height()) return row_.data();
    const int first = std::max(0, -x_);
    const int last = std::min(width_, image_.width() - x_);  // exclusive
    if (last <= first) return row_.data();
    const uchar* line = image_.constScanLine(sy);
    if (rgb888_) {
      const uchar* p = line + 3 * (x_ + first);
      for (int c = first; c < last; ++c, p += 3) row_[c] = (quint32(p[0]) << 16) | (quint32(p[1]) << 8) | p[2];
    } else {
      const quint32* p = reinterpret_cast<const quint32*>(line) + (x_ + first);
      for (int c = first; c < last; ++c) row_[c] = p[c - first] & 0xFFFFFFu;
    }
    return row_.data();
  }

 private:
  QImage image_;
  bool rgb888_ = false;
  int x_, y_, width_;
  std::vector<quint32> row_;
};

void EncodeDepth2(TRowReader& reader, int width, int height, bool swap, uchar* out) {
  qsizetype index = 0;  // pixel index in the frame; rows follow each other directly
  for (int row = 0; row < height; ++row) {
    const quint32* px = reader.Row(row);
    for (int col = 0; col < width; ++col, ++index) {
      const int r = (px[col] >> 16) & 0xFF;
      const int g = (px[col] >> 8) & 0xFF;
      const bool redOn = (swap ? g : r) >= LedOnThreshold;
      const bool greenOn = (swap ? r : g) >= LedOnThreshold;
      const int k = static_cast<int>(index & 3);
      out[index >> 2] |= static_cast<uchar>((redOn ? 1 << (2 * k) : 0) | (greenOn ? 2 << (2 * k) : 0));
    }
  }
}

void EncodeDepth8(TRowReader& reader, int width, int height, uchar* out) {
  for (int row = 0; row < height; ++row) {
    const quint32* px = reader.Row(row);
    for (int col = 0; col < width; ++col) {
      const quint32 p = px[col];
      *out++ = static_cast<uchar>(((p >> 21) & 0x07) | (((p >> 13) & 0x07) << 3) | ((p >> 6) & 0x03) << 6);
    }
  }
}

void EncodeDepth24(TRowReader& reader, int width, int height, quint8 changeColor, uchar* out) {
  std::array<uchar, 256> level{};
  for (int v = 0; v < 256; ++v) level[v] = v <= changeColor ? 0 : static_cast<uchar>(v);
  for (int row = 0; row < height; ++row) {
    const quint32* px = reader.Row(row);
    for (int col = 0; col < width; ++col) {
      const quint32 p = px[col];
      *out++ = level[(p >> 16) & 0xFF];
      *out++ = level[(p >> 8) & 0xFF];
      *out++ = level[p & 0xFF];
    }
  }
}

// The colour of LED `index` of the frame, or no colour for a dark two-colour LED.
struct TLed {
  bool painted;
  QRgb rgb;
};

TLed LedAt(const uchar* bytes, qsizetype available, qsizetype index, int depth, bool swap) {
  if (depth == 2) {
    const qsizetype at = index >> 2;
    if (at >= available) return {false, 0};
    const int k = static_cast<int>(index & 3);
    const bool bitLow = bytes[at] & (1 << (2 * k));
    const bool bitHigh = bytes[at] & (2 << (2 * k));
    const bool red = swap ? bitHigh : bitLow;
    const bool green = swap ? bitLow : bitHigh;
    if (!red && !green) return {false, 0};
    return {true, qRgb(red ? 255 : 0, green ? 255 : 0, 0)};
  }
  if (depth == 3 || depth == 8) {
    if (index >= available) return {false, 0};
    const uchar b = bytes[index];
    return {true, qRgb((b & 7) << 5, ((b >> 3) & 7) << 5, b & 0xC0)};
  }
  if (3 * index + 2 >= available) return {false, 0};
  const uchar* p = bytes + 3 * index;
  return {true, qRgb(p[0], p[1], p[2])};
}

}  // namespace

int BoardFrameSize(int width, int height, int depth) {
  if (width <= 0 || height <= 0) return 0;
  const qint64 pixels = qint64(width) * height;
  qint64 bytes = 0;
  if (depth == 2) {
    bytes = (pixels + 3) / 4;
  } else if (depth == 3 || depth == 8) {
    bytes = pixels;
  } else {
    bytes = pixels * 3;
  }
  return bytes > std::numeric_limits<int>::max() ? 0 : static_cast<int>(bytes);
}

QByteArray EncodeBoardFrame(const QImage& picture, int x, int y, int width, int height, int depth,
                            const TPixelOptions& options) {
  if (!SizeFits(width, height)) return {};
  QByteArray frame(BoardFrameSize(width, height, depth), '\0');
  TRowReader reader(picture, x, y, width);
  uchar* out = reinterpret_cast<uchar*>(frame.data());
  if (depth == 2) {
    EncodeDepth2(reader, width, height, options.swapRedGreen, out);
  } else if (depth == 3 || depth == 8) {
    EncodeDepth8(reader, width, height, out);
  } else {
    EncodeDepth24(reader, width, height, options.changeColor, out);
  }
  return frame;
}

void PaintBoardFrame(QImage& target, const QByteArray& buffer, qsizetype offset, int width, int height, int depth,
                     bool swapRedGreen, int x, int y, int zoom) {
  if (target.isNull() || width <= 0 || height <= 0 || offset < 0 || offset >= buffer.size()) return;
  if (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32)
    target = target.convertToFormat(QImage::Format_RGB32);
  const uchar* bytes = reinterpret_cast<const uchar*>(buffer.constData()) + offset;
  const qsizetype available = buffer.size() - offset;
  const int z = std::max(zoom, 1);
  const QRect bounds = target.rect();
  qsizetype index = 0;
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col, ++index) {
      const TLed led = LedAt(bytes, available, index, depth, swapRedGreen);
      if (!led.painted) continue;
      const QRect block = QRect(z * (x + col), z * (y + row), z, z).intersected(bounds);
      for (int py = block.top(); py <= block.bottom(); ++py) {
        QRgb* line = reinterpret_cast<QRgb*>(target.scanLine(py));
        for (int px = block.left(); px <= block.right(); ++px) line[px] = led.rgb | 0xFF000000u;
      }
    }
  }
}

QImage DecodeBoardFrame(const QByteArray& frame, int width, int height, int depth, bool swapRedGreen) {
  if (!SizeFits(width, height)) return {};
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::black);
  PaintBoardFrame(image, frame, 0, width, height, depth, swapRedGreen, 0, 0, 1);
  return image;
}

bool IsOffsetDrawMode(quint8 mode) { return mode == 4 || mode == 103 || mode == 255; }

TPixelOptions TBoardBuffer::OptionsFor(quint8 swapRedGreen) const {
  return {swapRedGreen != 0, settings_.ChangeColor};
}

bool TBoardBuffer::ImageToBoardBuffer(const QImage& source, int x, int y, int depth, quint8 swapRedGreen,
                                      int heightModules, int widthModules) {
  buffer_.clear();
  if (source.isNull()) return false;
  buffer_ = EncodeBoardFrame(source, x, y, widthModules * ModulePixels, heightModules * ModulePixels, depth,
                             OptionsFor(swapRedGreen));
  return !buffer_.isEmpty();
}

bool TBoardBuffer::StretchImageToBoardBuffer(const QImage& source, int x, int y, bool stretch, int depth,
                                             quint8 swapRedGreen, int height, int width) {
  buffer_.clear();
  if (source.isNull() || !SizeFits(width, height)) return false;
  QImage area(width, height, QImage::Format_RGB32);
  area.fill(Qt::black);
  QPainter painter(&area);
  if (stretch) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, width, height), source);
  } else {
    const int w = std::min(settings_.ModuleWidth * ModulePixels, source.width() - x);
    const int h = std::min(settings_.ModuleHeight * ModulePixels, source.height() - y);
    if (w > 0 && h > 0) painter.drawImage(QPoint(0, 0), source, QRect(x, y, w, h));
  }
  painter.end();
  buffer_ = EncodeBoardFrame(area, 0, 0, width, height, depth, OptionsFor(swapRedGreen));
  return !buffer_.isEmpty();
}

void TBoardBuffer::DrawBoardBuffer(QImage& target, int x, int depth, quint8 mode, int heightModules,
                                   int widthModules, int y) const {
  DrawBoardBufferZoomed(target, x, settings_.PreviewZoom, depth, mode, heightModules, widthModules, y);
}

void TBoardBuffer::DrawBoardBufferZoomed(QImage& target, int x, int zoom, int depth, quint8 mode,
                                         int heightModules, int widthModules, int y) const {
  const int width = widthModules * ModulePixels;
  const int height = heightModules * ModulePixels;
  if (!SizeFits(width, height)) return;
  const int z = std::max(zoom, 1);
  if (mode != 0) {
    target = QImage(width * z, height * z, QImage::Format_RGB32);
    target.fill(Qt::black);
  }
  qsizetype offset = 0;
  int drawX = x;
  int drawZoom = z;
  if (IsOffsetDrawMode(mode)) {
    offset = x;
    drawX = 0;
    drawZoom = 1;
  }
  PaintBoardFrame(target, buffer_, offset, width, height, depth, settings_.FlagRedGrnReverse != 0, drawX, y, drawZoom);
}

}  // namespace render
