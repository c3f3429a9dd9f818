#pragma once
// The movie clip behind the converter's player: FFmpeg opens the file, decodes its video stream
// picture by picture, seeks, and scales the current picture to the size the window shows it at.
// The converter's play timer moves the position on; the decoder never runs by itself.
#include <QImage>
#include <QString>

#include <cstdint>

#include "moviedecoder/MovieGeometry.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace movie {

struct TFfmpeg;

class TMovieDecoder {
 public:
  TMovieDecoder();
  ~TMovieDecoder();
  TMovieDecoder(const TMovieDecoder&) = delete;
  TMovieDecoder& operator=(const TMovieDecoder&) = delete;

  // Opens the clip and decodes its first picture. False with a reason when the file is missing,
  // holds no video stream or cannot be decoded; the decoder is then closed.
  bool Open(const QString& path, QString* error = nullptr);
  void Close();
  bool IsOpen() const { return format_ != nullptr; }
  const QString& FileName() const { return path_; }

  // The picture size as stored in the stream.
  TSize NativeSize() const { return native_; }
  // The length of the clip in milliseconds; -1 when the file does not tell.
  int64_t DurationMs() const { return durationMs_; }

  // The play position in milliseconds from the start of the clip.
  int64_t PositionMs() const { return positionMs_; }
  // Moves on to position ms, decoding the pictures in between. False once the clip has ended
  // (the last picture stays current).
  bool AdvanceTo(int64_t ms);
  // Jumps to position ms (backwards or forwards) and decodes the picture shown there.
  bool SeekTo(int64_t ms);
  // True when the position is past the last picture.
  bool AtEnd() const { return ended_; }

  // The current picture scaled to the given size (32-bit RGB, what the screen takes without a
  // conversion); null before a picture exists.
  // The scaled picture is kept until the picture or the size changes.
  const QImage& Picture(TSize shown);
  // Counts the pictures that became current, so a viewer can tell when to show a new one.
  int64_t PictureSerial() const { return serial_; }

 private:
  bool DecodeNext();  // into next_; false at the end of the stream or on an error
  int64_t FrameTimeMs(const AVFrame* frame) const;
  void Promote();     // next_ becomes the current picture

  const TFfmpeg* ff_ = nullptr;  // loaded by the first Open
  QString path_;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVFrame* current_ = nullptr;
  AVFrame* next_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* scaler_ = nullptr;
  int stream_ = -1;
  TSize native_;
  int64_t durationMs_ = -1;
  int64_t startPts_ = 0;
  double timeBaseMs_ = 0;
  int64_t positionMs_ = 0;
  int64_t currentTimeMs_ = -1;  // -1: no current picture
  int64_t nextTimeMs_ = 0;
  int64_t frameDurationMs_ = 40;
  bool haveNext_ = false;
  bool flushing_ = false;
  bool streamEnded_ = false;
  bool ended_ = false;
  int64_t serial_ = 0;
  QImage shown_;
  QImage spareShown_;  // the other picture of two: a viewer may still hold the one shown before
  bool shownValid_ = false;
};

}  // namespace movie
