#pragma once
// Small picture files made in code for the picture loader tests: PNG through libpng's writer,
// JPEG through libjpeg's (CMYK and YCCK included), and BMP and GIF built byte by byte so that
// tests can give them exactly the faults they need.
#include <QByteArray>
#include <QImage>

#include <array>
#include <functional>
#include <vector>

// ---- PNG ----
struct TPngSpec {
  int width = 1, height = 1;
  int bitDepth = 8;
  int colorType = 2;  // PNG_COLOR_TYPE_*: 0 grey, 2 RGB, 4 grey + alpha, 6 RGBA
  bool interlaced = false;
  // Sample c of pixel (x, y) at the bit depth (the channels in file order).
  std::function<int(int x, int y, int c)> sample = [](int, int, int) { return 0; };
  int gamma = 0;  // gAMA in 1/100000 when above 0
  bool srgb = false;
};
QByteArray MakePng(const TPngSpec& spec);

// ---- JPEG ----
struct TJpegSpec {
  int width = 16, height = 16;
  bool cmyk = false;      // four samples a pixel, stored as given (Adobe files store inverted inks)
  bool ycck = false;      // cmyk input stored as YCCK
  bool progressive = false;
  std::function<std::array<int, 4>(int x, int y)> pixel{};  // RGB (fourth ignored) or CMYK samples
  bool grey = false;  // one sample a pixel, the first of pixel's
  // Above 0: a progression of exactly this many scans, each coefficient sent in one or more bit
  // planes (at most 11 each: up to 704 scans for grey, 2090 for colour, whose DC scans are shared).
  int scans = 0;
};
QByteArray MakeJpeg(const TJpegSpec& spec);
// The offset of the first byte behind the start-of-scan segment, and the size fields of the frame.
qsizetype JpegScanStart(const QByteArray& jpeg);
QByteArray WithJpegSize(QByteArray jpeg, int width, int height);

// ---- BMP ----
struct TBmpSpec {
  int width = 1, height = 1;  // a negative height runs from the top down
  int bits = 24;
  int coding = 0;             // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields, 6 bit fields with alpha
  int infoSize = 40;          // 12, 40, 56, 108 or 124
  std::vector<QRgb> palette{};
  std::array<quint32, 4> masks{};  // red, green, blue, alpha for the bit-field codings
  QByteArray pixels{};             // as stored: padded rows bottom-up, or run-length data
};
QByteArray MakeBmp(const TBmpSpec& spec);
// Rows of 24-bit pixels padded to whole words, bottom row first (rows given top first).
QByteArray Bmp24Rows(const std::vector<std::vector<QRgb>>& rowsTopFirst);

// ---- GIF ----
struct TGifImageSpec {
  int left = 0, top = 0, width = 1, height = 1;
  std::vector<int> pixels{};  // colour indexes, rows top first
  bool interlaced = false;
  bool control = false;     // a graphic control extension before the image
  int delayCs = 0, disposal = 0, transparent = -1;
  std::vector<QRgb> local{};  // a local colour table when not empty
  int minCodeSize = 0;      // 0: from the colour table's size
  bool clearWhenFull = true;
  QByteArray rawData{};       // LZW data as stored, in place of coding the pixels
};
QByteArray MakeGifFile(int width, int height, const std::vector<QRgb>& global, const std::vector<TGifImageSpec>& images);

// LZW codes packed as GIF stores them (least significant bit first), each of its width.
QByteArray PackCodes(const std::vector<std::pair<int, int>>& codesAndWidths);

// A GIF of an 8192 x 8192 screen whose images each span the whole screen, give one pixel and ask
// for the disposal, without a delay: 23 bytes an image.
QByteArray ScreenWideImages(int count, int disposal);
