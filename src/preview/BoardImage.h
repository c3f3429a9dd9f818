#pragma once
// The main window's board image: the board at the preview zoom, black where nothing lights. The
// bare module grid, the board look (a picture reduced to the LED colours the board's colour
// depth can show, then one zoom x zoom square per LED) and the palette of the colour codes.
#include <QColor>
#include <QImage>

#include <array>

namespace preview {

// A black picture of width x height with a white line one pixel wide along every edge and every
// 16 x zoom pixels between them (one module): at zoom 1 on 96 x 32, columns 0, 16, ..., 80 and 95
// and rows 0, 16 and 31.
QImage BoardGridImage(int width, int height, int zoom);

// Makes image a black picture of the board at the zoom (its memory kept when it has the size).
void ClearBoardImage(QImage& image, int moduleWidth, int moduleHeight, int zoom);

// What the board shows of a picture drawn at one pixel per LED (the board's region at its
// top left): each LED in the colour the depth gives it, as a zoom x zoom square, into image.
void BoardLook(const QImage& ledPicture, int moduleWidth, int moduleHeight, int depth, int zoom, QImage& image);

// Paints a frame of the board's pixel format, width x height pixels, as far as it fills whole
// modules, into target at LED (x, y) and the zoom (keepUnderBlack: dark LEDs leave the target).
void PaintWholeModules(QImage& target, const QByteArray& frame, int width, int height, int depth, bool swapRedGreen,
                       int x, int y, int zoom, bool keepUnderBlack = false);

// Colour codes 0-15 as the screen shows them for a board of the colour depth.
std::array<QColor, 16> ColourCodePalette(int programType);

}  // namespace preview
