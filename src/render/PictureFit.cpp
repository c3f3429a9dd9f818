/*
 * Chooses between a board-size frame and a stretch to the board's width with a bounded height.
 */
#include "render/PictureFit.h"

#include <QtGlobal>

#include "render/BoardPixelBuffer.h"

namespace render {

TBoardPictureFit FitPictureToBoard(int w, int h, int moduleWidth, int moduleHeight, bool backgroundList) {
  const int boardW = moduleWidth * ModulePixels, boardH = moduleHeight * ModulePixels;
  TBoardPictureFit fit{false, boardW, boardH};
  if ((w <= boardW && h <= boardH) || backgroundList || w <= 0) return fit;
  fit.stretch = true;
  // A 200 x 300 picture on a board 100 pixels wide gives 100 * 300 / 200 = 150, before the bounds.
  int scaled = static_cast<int>(static_cast<qint64>(boardW) * h / w);
  if (scaled < boardH + ModulePixels) scaled = boardH;
  else if (scaled > 3 * boardH) scaled = 3 * boardH;
  fit.height = scaled;
  return fit;
}

}  // namespace render
