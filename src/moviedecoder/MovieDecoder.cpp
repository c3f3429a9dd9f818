/*
 * Plays a clip with two decoded frames: current_ is the picture on show and next_ the one after
 * it, decoded ahead so that its time is known before it is due. Open and SeekTo fill both,
 * AdvanceTo promotes next_ as long as its time has come, and Picture scales current_ on request
 * and keeps the result until Promote marks it stale. The FFmpeg calls go through ff_, which Open
 * must have set.
 */
#include "moviedecoder/MovieDecoder.h"

#include <QFileInfo>

#include <utility>

#include "lang/ProgramTexts.h"
#include "moviedecoder/FfmpegLibraries.h"

namespace movie {
namespace {
QString AvErrorText(const TFfmpeg* ff, int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  ff->av_strerror(code, text, sizeof text);
  return QString::fromLocal8Bit(text);
}

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}
}  // namespace

TMovieDecoder::TMovieDecoder() = default;

TMovieDecoder::~TMovieDecoder() { Close(); }

void TMovieDecoder::Close() {
  if (ff_) {  // nothing was allocated before the libraries were loaded
    // This call takes the pointer by value, so scaler_ is cleared by hand; the FFmpeg functions
    // below take its address, clear it themselves and accept one that is already null. serial_ is
    // not reset, so the first picture of the next clip still counts as new to a viewer.
    ff_->sws_freeContext(scaler_);
    scaler_ = nullptr;
    ff_->av_frame_free(&current_);
    ff_->av_frame_free(&next_);
    ff_->av_packet_free(&packet_);
    ff_->avcodec_free_context(&codec_);
    ff_->avformat_close_input(&format_);
  }
  path_.clear();
  stream_ = -1;
  native_ = {};
  durationMs_ = -1;
  positionMs_ = 0;
  currentTimeMs_ = -1;
  haveNext_ = streamEnded_ = ended_ = flushing_ = false;
  shown_ = QImage();
  spareShown_ = QImage();
  shownValid_ = false;
}

bool TMovieDecoder::Open(const QString& path, QString* error) {
  Close();
  const QFileInfo info(path);
  if (!info.isFile()) {
    SetError(error, lang::TextInForce("MovieNoSuchFile"));
    return false;
  }
  QString why;
  if (!(ff_ = LoadFfmpeg(&why))) {
    SetError(error, why);
    return false;
  }
  ff_->av_log_set_level(AV_LOG_ERROR);
  // The name is always read as a local file: a name chosen in the dialog must not be taken for
  // a network address or one of FFmpeg's special protocols.
  const QByteArray url = "file:" + info.absoluteFilePath().toUtf8();
  AVDictionary* options = nullptr;
  // The whitelist also holds for what the clip itself refers to, such as a playlist naming a
  // network address.
  ff_->av_dict_set(&options, "protocol_whitelist", "file", 0);
  int rc = ff_->avformat_open_input(&format_, url.constData(), nullptr, &options);
  ff_->av_dict_free(&options);
  if (rc < 0) {
    SetError(error, AvErrorText(ff_, rc));
    format_ = nullptr;
    return false;
  }
  // From here on format_ is set and IsOpen would answer true, so a failure has to go through
  // Close, which frees whatever was made so far.
  auto fail = [&](const QString& why) {
    SetError(error, why);
    Close();
    return false;
  };
  if ((rc = ff_->avformat_find_stream_info(format_, nullptr)) < 0) return fail(AvErrorText(ff_, rc));
  const AVCodec* decoder = nullptr;
  stream_ = ff_->av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (stream_ < 0 || !decoder) return fail(lang::TextInForce("MovieNoVideoStream"));
  const AVStream* stream = format_->streams[stream_];
  codec_ = ff_->avcodec_alloc_context3(decoder);
  if (!codec_ || ff_->avcodec_parameters_to_context(codec_, stream->codecpar) < 0) return fail(lang::TextInForce("MovieNoDecoder"));
  codec_->thread_count = 1;  // the converter does all its work on its one thread
  if ((rc = ff_->avcodec_open2(codec_, decoder, nullptr)) < 0) return fail(AvErrorText(ff_, rc));
  native_ = {stream->codecpar->width, stream->codecpar->height};
  if (native_.width <= 0 || native_.height <= 0) return fail(lang::TextInForce("MovieNoPictureSize"));

  // Milliseconds per timestamp unit: a time base of 1/90000 gives about 0.0111, so a timestamp
  // 180000 past the start lies at 2000 ms.
  timeBaseMs_ = av_q2d(stream->time_base) * 1000.0;
  startPts_ = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
  // The stream's length counts in its own time base, the container's in microseconds, hence the
  // two conversions. If neither is known, durationMs_ stays -1.
  if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
    durationMs_ = static_cast<int64_t>(stream->duration * timeBaseMs_);
  else if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0)
    durationMs_ = format_->duration / 1000;
  const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
  // Cut to whole milliseconds but at least 1: 30000/1001 pictures a second give 33.
  if (rate.num > 0 && rate.den > 0) frameDurationMs_ = std::max<int64_t>(1, static_cast<int64_t>(1000.0 * rate.den / rate.num));

  current_ = ff_->av_frame_alloc();
  next_ = ff_->av_frame_alloc();
  packet_ = ff_->av_packet_alloc();
  if (!current_ || !next_ || !packet_) return fail(lang::TextInForce("MovieOutOfMemory"));
  path_ = path;
  // The first picture must decode, or there is nothing to show. The second DecodeNext may fail
  // without harm: a clip of one picture just has no next_.
  if (!DecodeNext()) return fail(lang::TextInForce("MovieNothingDecoded"));
  Promote();
  DecodeNext();
  return true;
}

int64_t TMovieDecoder::FrameTimeMs(const AVFrame* frame) const {
  const int64_t pts = frame->best_effort_timestamp;
  // A picture without a timestamp is placed one frame duration after the current one, or at 0 when
  // there is none yet.
  if (pts == AV_NOPTS_VALUE) return currentTimeMs_ < 0 ? 0 : currentTimeMs_ + frameDurationMs_;
  return static_cast<int64_t>((pts - startPts_) * timeBaseMs_);
}

// The decoder is asked for a picture first and given another packet only when it answers EAGAIN,
// so it always has room for the packet sent. One picture may take several packets, and one packet
// may yield several pictures.
bool TMovieDecoder::DecodeNext() {
  haveNext_ = false;
  if (!codec_) return false;
  for (;;) {
    int rc = ff_->avcodec_receive_frame(codec_, next_);
    if (rc == 0) {
      nextTimeMs_ = FrameTimeMs(next_);
      haveNext_ = true;
      return true;
    }
    if (rc != AVERROR(EAGAIN)) {  // the end of the stream, or a picture that cannot be decoded
      streamEnded_ = true;
      return false;
    }
    // A draining decoder gets no more input, so asking for more means the end; without this test
    // the loop would go on reading.
    if (flushing_) {
      streamEnded_ = true;
      return false;
    }
    rc = ff_->av_read_frame(format_, packet_);
    if (rc < 0) {
      flushing_ = true;  // no more packets: let the decoder hand out the pictures it holds
      ff_->avcodec_send_packet(codec_, nullptr);
      continue;
    }
    if (packet_->stream_index == stream_) ff_->avcodec_send_packet(codec_, packet_);
    // Packets of other streams, such as sound, are released here unsent; packet_ must be empty
    // before the next read fills it.
    ff_->av_packet_unref(packet_);
  }
}

// Needs a decoded next_. The old current_ is released first because av_frame_move_ref overwrites
// its target without freeing it. next_ is left empty, and the callers decode into it straight
// away.
void TMovieDecoder::Promote() {
  ff_->av_frame_unref(current_);
  ff_->av_frame_move_ref(current_, next_);
  currentTimeMs_ = nextTimeMs_;
  ++serial_;
  haveNext_ = false;
  shownValid_ = false;
}

bool TMovieDecoder::AdvanceTo(int64_t ms) {
  if (!IsOpen()) return false;
  positionMs_ = ms;
  // With pictures at 0, 40, 80 and 120 ms, a move to 100 promotes 40 and 80 and leaves 120
  // waiting. A position before the current picture changes nothing on show; going back takes
  // SeekTo.
  while (haveNext_ && nextTimeMs_ <= ms) {
    Promote();
    DecodeNext();
  }
  // The last picture stays for its own duration, or up to the stated length if that is later: a
  // last picture at 960 ms lasting 40 ms in a clip of 1200 ms ends at 1200. An unknown length of
  // -1 loses the comparison.
  const int64_t lastEnd = std::max(currentTimeMs_ + frameDurationMs_, durationMs_);
  ended_ = !haveNext_ && ms >= lastEnd;
  return !ended_;
}

bool TMovieDecoder::SeekTo(int64_t ms) {
  if (!IsOpen()) return false;
  if (ms < 0) ms = 0;
  const int64_t target = startPts_ + static_cast<int64_t>(ms / timeBaseMs_);
  // The backward flag lands on a key frame at or before the target, from which decoding can start;
  // the AdvanceTo at the end then works through the pictures up to ms.
  if (ff_->av_seek_frame(format_, stream_, target, AVSEEK_FLAG_BACKWARD) < 0) {
    // A file that cannot seek can still go forward.
    if (ms >= currentTimeMs_) return AdvanceTo(ms);
    return false;
  }
  // Drops the pictures held from the old position, and lets a decoder that was already drained
  // take packets again.
  ff_->avcodec_flush_buffers(codec_);
  streamEnded_ = flushing_ = ended_ = false;
  if (!DecodeNext()) return false;
  Promote();
  DecodeNext();
  return AdvanceTo(ms);
}

const QImage& TMovieDecoder::Picture(TSize shown) {
  static const QImage none;
  if (!IsOpen() || currentTimeMs_ < 0 || current_->width <= 0 || shown.width <= 0 || shown.height <= 0) return none;
  if (shownValid_ && shown_.width() == shown.width && shown_.height() == shown.height) return shown_;
  // A viewer showing the last picture shares its pixels: the new one goes into the other picture
  // of the two (taken anew only when that one is held as well), so the old pixels are not copied
  // just to be written over.
  if (!shown_.isDetached()) std::swap(shown_, spareShown_);
  if (shown_.width() != shown.width || shown_.height() != shown.height || !shown_.isDetached())
    shown_ = QImage(shown.width, shown.height, QImage::Format_RGB32);
  // Returns the same scaler while sizes and format are unchanged; otherwise it frees the old one,
  // so the result must replace scaler_.
  scaler_ = ff_->sws_getCachedContext(scaler_, current_->width, current_->height, static_cast<AVPixelFormat>(current_->format),
                                 shown.width, shown.height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!scaler_) return none;
  // bits() would copy the pixels if the image were shared; the steps above have made sure that it
  // is not.
  uint8_t* target[4] = {shown_.bits(), nullptr, nullptr, nullptr};
  int stride[4] = {static_cast<int>(shown_.bytesPerLine()), 0, 0, 0};
  ff_->sws_scale(scaler_, current_->data, current_->linesize, 0, current_->height, target, stride);
  shownValid_ = true;
  return shown_;
}

}  // namespace movie
