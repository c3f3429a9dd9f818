/*
 * Turns a list of generated pictures into a small MPEG-4 movie in an AVI container, using FFmpeg
 * directly. WriteClip sets up muxer, stream and encoder, then takes each picture from RGB through
 * the scaler into one reused YUV frame, and Drain moves the resulting packets into the file. The
 * order is fixed: the encoder opens before its parameters are copied to the stream, the header
 * comes before the packets, and the encoder is flushed before the trailer. TEncoder owns the
 * FFmpeg objects, so WriteClip can return early at a failed step.
 */
#include "GeneratedClip.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace movietest {

// The red value wraps at 256: picture 25 has 250, picture 26 has 4. Numbers are therefore plain to
// read back only up to 25.
QImage NumberedPicture(int width, int height, int index) {
  QImage picture(width, height, QImage::Format_RGB888);
  picture.fill(QColor((index * 10) % 256, 128, 64));
  return picture;
}

namespace {
struct TEncoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;

  // Runs on success and failure alike, so members may still be null. The output file is closed
  // first, because its handle lives in the format context and freeing the context does not close
  // it.
  ~TEncoder() {
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    if (format && !(format->oformat->flags & AVFMT_NOFILE)) avio_closep(&format->pb);
    avformat_free_context(format);
  }

  // One picture in may give no packet or several, so packets are taken until the encoder asks for
  // more input (EAGAIN) or is empty after a flush (EOF). A null input starts the flush.
  bool Drain(AVFrame* input) {
    if (avcodec_send_frame(codec, input) < 0) return false;
    for (;;) {
      const int rc = avcodec_receive_packet(codec, packet);
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
      if (rc < 0) return false;
      // Packet times count in the encoder's time base, but writing the header may have given the
      // stream another one.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      if (av_interleaved_write_frame(format, packet) < 0) return false;
    }
  }
};
}  // namespace

bool WriteClip(const QString& path, const TClipRecipe& recipe, QString* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  TEncoder e;
  const QByteArray name = path.toUtf8();
  if (avformat_alloc_output_context2(&e.format, nullptr, "avi", name.constData()) < 0) return fail("no avi muxer");
  const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!encoder) return fail("no mpeg4 encoder");
  e.stream = avformat_new_stream(e.format, nullptr);
  e.codec = avcodec_alloc_context3(encoder);
  if (!e.stream || !e.codec) return fail("out of memory");
  e.codec->width = recipe.width;
  e.codec->height = recipe.height;
  e.codec->time_base = AVRational{1, recipe.framesPerSecond};
  e.codec->framerate = AVRational{recipe.framesPerSecond, 1};
  e.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  e.codec->gop_size = 12;
  // Constant quantizer instead of a bit rate: a low quantizer of 2 keeps the colours close enough
  // to tell frame numbers from them.
  e.codec->flags |= AV_CODEC_FLAG_QSCALE;
  e.codec->global_quality = FF_QP2LAMBDA * 2;
  e.codec->thread_count = 1;
  // Has to be set before the encoder opens, since that is when it places its headers.
  if (e.format->oformat->flags & AVFMT_GLOBALHEADER) e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(e.codec, encoder, nullptr) < 0) return fail("encoder does not open");
  if (avcodec_parameters_from_context(e.stream->codecpar, e.codec) < 0) return fail("no stream parameters");
  e.stream->time_base = e.codec->time_base;
  if (avio_open(&e.format->pb, name.constData(), AVIO_FLAG_WRITE) < 0) return fail("cannot create the file");
  if (avformat_write_header(e.format, nullptr) < 0) return fail("cannot write the header");

  e.frame = av_frame_alloc();
  e.packet = av_packet_alloc();
  e.frame->format = AV_PIX_FMT_YUV420P;
  e.frame->width = recipe.width;
  e.frame->height = recipe.height;
  if (av_frame_get_buffer(e.frame, 0) < 0) return fail("no frame buffer");
  e.scaler = sws_getContext(recipe.width, recipe.height, AV_PIX_FMT_RGB24, recipe.width, recipe.height, AV_PIX_FMT_YUV420P,
                            SWS_BILINEAR, nullptr, nullptr, nullptr);
  for (int i = 0; i < recipe.frameCount; ++i) {
    QImage picture = recipe.picture ? recipe.picture(i) : NumberedPicture(recipe.width, recipe.height, i);
    picture = picture.convertToFormat(QImage::Format_RGB888).scaled(recipe.width, recipe.height);
    // The encoder may still hold a reference to the previous picture's buffer; this gives the
    // frame its own one before it is overwritten.
    if (av_frame_make_writable(e.frame) < 0) return fail("frame not writable");
    const uint8_t* source[4] = {picture.constBits(), nullptr, nullptr, nullptr};
    // QImage pads rows to four bytes, so the row length is not always width * 3: 5 pixels take 16
    // bytes, not 15.
    const int stride[4] = {static_cast<int>(picture.bytesPerLine()), 0, 0, 0};
    sws_scale(e.scaler, source, stride, 0, recipe.height, e.frame->data, e.frame->linesize);
    // Counted in units of the time base, so at 25 frames a second picture 5 is shown at 200 ms.
    e.frame->pts = i;
    if (!e.Drain(e.frame)) return fail("encoding failed");
  }
  if (!e.Drain(nullptr)) return fail("flushing failed");
  if (av_write_trailer(e.format) < 0) return fail("cannot write the trailer");
  return true;
}

}  // namespace movietest
