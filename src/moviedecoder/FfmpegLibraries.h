#pragma once
// The FFmpeg functions the movie decoder calls. The libraries are loaded when the first clip is
// opened, not at program start: with everything they pull in they are well over a hundred shared
// objects, and the main program shows its window long before (or without ever) playing a movie.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <QString>

namespace movie {

#define VT_FFMPEG_FUNCTIONS(X)                                                                              \
  X(av_dict_free) X(av_dict_set) X(av_find_best_stream) X(av_frame_alloc) X(av_frame_free) X(av_frame_move_ref) \
  X(av_frame_unref) X(av_log_set_level) X(av_packet_alloc) X(av_packet_free) X(av_packet_unref)               \
  X(av_read_frame) X(av_seek_frame) X(av_strerror) X(avcodec_alloc_context3) X(avcodec_flush_buffers)         \
  X(avcodec_free_context) X(avcodec_open2) X(avcodec_parameters_to_context) X(avcodec_receive_frame)          \
  X(avcodec_send_packet) X(avformat_close_input) X(avformat_find_stream_info) X(avformat_open_input)          \
  X(sws_freeContext) X(sws_getCachedContext) X(sws_scale)

struct TFfmpeg {
#define VT_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
  VT_FFMPEG_FUNCTIONS(VT_FFMPEG_POINTER)
#undef VT_FFMPEG_POINTER
};

// The functions, loading the libraries of the versions this program was built against on the first
// call. Null with the reason when a library or a function is missing; a later call tries again.
const TFfmpeg* LoadFfmpeg(QString* error = nullptr);

}  // namespace movie
