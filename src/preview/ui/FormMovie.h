#pragma once
// The movie window: a borderless window over the preview that plays a video item's clip, picture
// by picture on a precise timer. The end of the clip, and a clip that cannot be opened, arm the
// preview's hold timer at 50 ms; the preview then stops the window and ends the item.
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include "moviedecoder/MovieDecoder.h"

namespace preview {

class TFormPreview;

class TFormMovie : public QWidget {
 public:
  explicit TFormMovie(TFormPreview& preview);
  ~TFormMovie() override;

  // Opens the clip of the preview's item and plays it; false when it cannot be opened (the
  // preview's hold timer is then armed).
  bool OpenAndPlay(const QString& path);
  void Stop();
  bool Playing() const { return playTimer_.isActive(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  // MSMediaPlayer1MouseDown: the right button pops up the main window's menu where it was pressed.
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Tick();
  void EndOfStream();

  TFormPreview& preview_;
  movie::TMovieDecoder decoder_;
  QTimer playTimer_;
  QElapsedTimer clock_;
};

}  // namespace preview
