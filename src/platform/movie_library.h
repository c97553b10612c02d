// The media library's functions the movie decoder calls, taken from its
// shared objects the first time a movie is opened rather than when the
// program starts: loading them with the dozens of codec libraries they
// pull in takes about as long as the rest of the start-up to the title,
// and a game whose opening is not played never needs them. Only sources
// under src/platform include this.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#define ADV_MOVIE_LIBRARY_FUNCTIONS(X)                                                                 \
  X(av_channel_layout_compare) X(av_channel_layout_copy) X(av_channel_layout_default)                  \
  X(av_channel_layout_uninit) X(av_find_best_stream) X(av_frame_alloc) X(av_frame_free)                \
  X(av_frame_unref) X(av_free) X(av_freep) X(av_log_set_level) X(av_malloc) X(av_packet_alloc)         \
  X(av_packet_free) X(av_packet_move_ref) X(av_packet_unref) X(av_read_frame) X(av_rescale)            \
  X(av_rescale_q) X(av_strdup) X(avcodec_alloc_context3) X(avcodec_find_decoder)                      \
  X(avcodec_free_context) X(avcodec_open2) X(avcodec_parameters_to_context) X(avcodec_receive_frame)  \
  X(avcodec_send_packet) X(avformat_alloc_context) X(avformat_close_input)                            \
  X(avformat_find_stream_info) X(avformat_open_input) X(avio_alloc_context) X(avio_context_free)      \
  X(swr_alloc_set_opts2) X(swr_convert) X(swr_free) X(swr_get_out_samples) X(swr_init)                \
  X(sws_freeContext) X(sws_getCachedContext) X(sws_scale)

struct MovieLibrary {
#define ADV_MOVIE_LIBRARY_MEMBER(name) decltype(&::name) name = nullptr;
  ADV_MOVIE_LIBRARY_FUNCTIONS(ADV_MOVIE_LIBRARY_MEMBER)
#undef ADV_MOVIE_LIBRARY_MEMBER
};

// Loads the library on the first call (from any thread; the others wait
// for it) and returns it; null when it or one of its functions cannot be
// found, then and on every later call.
const MovieLibrary* LoadMovieLibrary();

// The library if it has been loaded, else null; never loads it.
const MovieLibrary* LoadedMovieLibrary();
