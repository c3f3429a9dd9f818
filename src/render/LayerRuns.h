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
  // The same over one line of width pixels that lies at (left, row) of the layer (a line of a
  // picture drawn a line at a time, or of a part of a larger one).
  void OverlayLine(QRgb* line, int row, int left, int width, const QImage& layer);

 private:
  struct TRun {
    int x, length;
    qsizetype at;  // where its pixels start in pixels_
  };
  // The runs of each row, [first, end) of runs_. A row the same as the one above it shares that
  // row's runs: a zoomed layer's rows come in pairs and a frame of lines repeats row after row,
  // so what a frame reads stays in the caches.
  struct TRowRuns {
    int first = 0, end = 0;
  };
  void Find(const QImage& layer);
  // The runs of layer, found anew when it is another picture than last time.
  void Ready(const QImage& layer);
  bool SameRuns(TRowRuns a, TRowRuns b) const;
  // The runs of the layer's row y that fall in [left, left + width), line holding pixel left.
  void LayRow(QRgb* line, int y, int left, int width) const;

  qint64 key_ = 0;
  bool found_ = false;
  int height_ = 0;
  std::vector<TRun> runs_;
  std::vector<QRgb> pixels_;  // the runs' pixels, opaque, one after another
  std::vector<TRowRuns> rows_;
  bool Lit(int row) const { return rows_[size_t(row)].first != rows_[size_t(row)].end; }
};

}  // namespace render
