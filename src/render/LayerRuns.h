#pragma once
// A layer laid over a picture frame after frame (a preview's background over each frame of an
// effect): its non-black runs are found once for each picture the layer holds, so a frame
// touches only the pixels the layer lights, not the whole of both pictures.
#include <QImage>

#include <vector>

namespace render {

class TLayerRuns {
 public:
  // Every non-black pixel of layer, made opaque, over target at (0, 0): the pixels of
  // OverlayNonBlack(target, layer, 0, 0).
  void Overlay(QImage& target, const QImage& layer);
  // The same over a copy of under, made in the same pass: target becomes a 32-bit picture of
  // under's size (its memory kept when it has that size).
  void OverlayOnto(QImage& target, const QImage& under, const QImage& layer);

 private:
  struct TRun {
    int x, length;
    qsizetype at;  // where its pixels start in pixels_
  };
  void Find(const QImage& layer);
  void LayRow(QRgb* line, int y, int width) const;

  qint64 key_ = 0;
  bool found_ = false;
  int height_ = 0;
  std::vector<TRun> runs_;
  std::vector<QRgb> pixels_;  // the runs' pixels, opaque, one after another
  std::vector<int> rowStart_;  // the first run of each row; one more at the end
};

}  // namespace render
