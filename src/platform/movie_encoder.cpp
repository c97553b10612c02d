/*
 * Turns callbacks that produce pictures and samples into an MPEG stream held in a byte vector,
 * using libavcodec to encode, libavformat to multiplex and swscale to convert colours. A run
 * creates the container, adds the streams, writes the header, encodes picture and sound by time,
 * drains the encoders and ends with the trailer; the library requires that order. Packets leave
 * through Send, and the multiplexer's output reaches the vector through OutputBuffer::Write. A
 * failing step stores its message with Fail and returns false up to Run, which then empties the
 * vector.
 */
#include "platform/movie_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/movie_av_common.h"
#include "platform/stored_file.h"

namespace {

constexpr int kIoBufferBytes = 64 * 1024;

std::string AvErrorText(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

// The movie is written into memory.
struct OutputBuffer {
  // Borrowed from the caller of Run, not owned.
  std::vector<uint8_t>* bytes = nullptr;

  // Appends each chunk as it comes. Returning size tells the library the whole chunk was taken.
  static int Write(void* opaque, uint8_t* buf, int size) {
    std::vector<uint8_t>* out = static_cast<OutputBuffer*>(opaque)->bytes;
    out->insert(out->end(), buf, buf + size);
    return size;
  }
};

class Encoder {
 public:
  Encoder(const MovieEncodeOptions& options) : opt_(options) {}
  ~Encoder();
  bool Run(std::vector<uint8_t>* bytes, std::string* error);

 private:
  // Returns false so that a caller can record the message and leave in one statement. A code of 0
  // means there is no library error text to append.
  bool Fail(const std::string& what, int code = 0) {
    error_ = code ? what + ": " + AvErrorText(code) : what;
    return false;
  }
  bool SetUpVideo();
  bool SetUpAudio();
  bool EncodeVideoFrame(int32_t n);
  bool EncodeAudioFrame();
  bool Send(AVCodecContext* codec, AVStream* stream, const AVFrame* frame);

  // A copy, because Run may switch the sound off and SetUpAudio may fill in a default tone; the
  // caller's options stay as they were.
  MovieEncodeOptions opt_;
  std::string error_;
  // Its address is handed to avio_ as the callback's argument, so it must live as long as avio_
  // does.
  OutputBuffer out_;
  AVIOContext* avio_ = nullptr;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* video_ = nullptr;
  AVCodecContext* audio_ = nullptr;
  AVStream* video_stream_ = nullptr;
  AVStream* audio_stream_ = nullptr;
  AVFrame* picture_ = nullptr;
  AVFrame* sound_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* scaler_ = nullptr;
  std::vector<uint8_t> rgb_;
  // Both counts are in sample frames (one sample for each channel). audio_next_ is the first one
  // not yet encoded and also the timestamp of the next sound frame.
  int64_t audio_samples_total_ = 0;
  int64_t audio_next_ = 0;
};

// The library's free functions accept null, so this also cleans up after a setup that stopped
// halfway. The streams belong to format_ and go with it.
Encoder::~Encoder() {
  sws_freeContext(scaler_);
  av_frame_free(&picture_);
  av_frame_free(&sound_);
  av_packet_free(&packet_);
  avcodec_free_context(&video_);
  avcodec_free_context(&audio_);
  avformat_free_context(format_);
  FreeMovieIo(&avio_);
}

bool Encoder::SetUpVideo() {
  static const int kRates[] = {24, 25, 30, 50, 60};
  bool rate_ok = false;
  for (int r : kRates) rate_ok = rate_ok || r == opt_.fps;
  if (!rate_ok) return Fail("frame rate must be 24, 25, 30, 50 or 60");
  // 4095 passes the range test but not the even test, so 4094 is the largest size accepted. Even
  // sizes are needed because YUV 4:2:0 stores colour at half the width and height.
  if (opt_.width < 16 || opt_.height < 16 || opt_.width > 4095 || opt_.height > 4095 ||
      (opt_.width & 1) || (opt_.height & 1)) {
    return Fail("picture size must be even, 16 to 4094");
  }
  if (opt_.frame_count <= 0) return Fail("no frames");
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
  if (!codec) return Fail("no MPEG-1 video encoder");
  video_ = avcodec_alloc_context3(codec);
  if (!video_) return Fail("out of memory");
  video_->width = opt_.width;
  video_->height = opt_.height;
  // One tick is one frame, so a picture's number serves directly as its timestamp.
  video_->time_base = AVRational{1, opt_.fps};
  video_->framerate = AVRational{opt_.fps, 1};
  video_->pix_fmt = AV_PIX_FMT_YUV420P;
  video_->bit_rate = static_cast<int64_t>(opt_.video_kbps) * 1000;
  // In bits, like the rates: 224 KiB is 1835008 bits. At 1500 kbps the peak rate below becomes
  // 3000000 bits per second.
  video_->rc_buffer_size = 224 * 1024 * 8;
  video_->rc_max_rate = video_->bit_rate * 2;
  video_->gop_size = 12;
  // With B-frames the encoder holds pictures back and emits packets out of display order, which is
  // why Run has to drain it at the end.
  video_->max_b_frames = 2;
  video_->thread_count = 1;
  if (format_->oformat->flags & AVFMT_GLOBALHEADER) video_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  int r = avcodec_open2(video_, codec, nullptr);
  if (r < 0) return Fail("cannot open the MPEG-1 video encoder", r);
  video_stream_ = avformat_new_stream(format_, nullptr);
  if (!video_stream_) return Fail("out of memory");
  // A request only: writing the header may choose another time base, so Send rescales each packet.
  video_stream_->time_base = video_->time_base;
  r = avcodec_parameters_from_context(video_stream_->codecpar, video_);
  if (r < 0) return Fail("video stream parameters", r);
  // The system stream sizes its buffers from the encoder's buffer size.
  for (int i = 0; i < video_->nb_coded_side_data; ++i) {
    const AVPacketSideData& sd = video_->coded_side_data[i];
    uint8_t* dst = av_stream_new_side_data(video_stream_, sd.type, sd.size);
    if (!dst) return Fail("out of memory");
    memcpy(dst, sd.data, sd.size);
  }
  picture_ = av_frame_alloc();
  if (!picture_) return Fail("out of memory");
  picture_->format = video_->pix_fmt;
  picture_->width = opt_.width;
  picture_->height = opt_.height;
  r = av_frame_get_buffer(picture_, 0);
  if (r < 0) return Fail("picture buffer", r);
  scaler_ = sws_getContext(opt_.width, opt_.height, AV_PIX_FMT_RGB24, opt_.width, opt_.height,
                           AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!scaler_) return Fail("no picture converter");
  // Zero is black in RGB, which is what gets encoded without a fill_picture. The buffer is not
  // cleared between pictures, so a callback that draws only part of one leaves the rest from the
  // picture before.
  rgb_.assign(static_cast<size_t>(opt_.width) * 3 * opt_.height, 0);
  return true;
}

bool Encoder::SetUpAudio() {
  if (opt_.channels != 1 && opt_.channels != 2) return Fail("1 or 2 channels");
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP2);
  if (!codec) return Fail("no MPEG audio encoder");
  audio_ = avcodec_alloc_context3(codec);
  if (!audio_) return Fail("out of memory");
  // Interleaved 16-bit samples, the layout fill_sound writes, so data[0] holds both channels.
  audio_->sample_fmt = AV_SAMPLE_FMT_S16;
  audio_->sample_rate = opt_.sample_rate;
  av_channel_layout_default(&audio_->ch_layout, opt_.channels);
  audio_->bit_rate = static_cast<int64_t>(opt_.audio_kbps) * 1000;
  audio_->time_base = AVRational{1, opt_.sample_rate};
  int r = avcodec_open2(audio_, codec, nullptr);
  if (r < 0) return Fail("cannot open the MPEG audio encoder", r);
  audio_stream_ = avformat_new_stream(format_, nullptr);
  if (!audio_stream_) return Fail("out of memory");
  audio_stream_->time_base = audio_->time_base;
  r = avcodec_parameters_from_context(audio_stream_->codecpar, audio_);
  if (r < 0) return Fail("audio stream parameters", r);
  sound_ = av_frame_alloc();
  if (!sound_) return Fail("out of memory");
  sound_->format = audio_->sample_fmt;
  sound_->sample_rate = audio_->sample_rate;
  // Known only once the encoder is open, since the encoder sets it: 1152 for Layer II.
  sound_->nb_samples = audio_->frame_size;
  av_channel_layout_copy(&sound_->ch_layout, &audio_->ch_layout);
  r = av_frame_get_buffer(sound_, 0);
  if (r < 0) return Fail("sound buffer", r);
  // An explicit length wins, and 0 gives a stream without samples. Otherwise 50 frames at 25 per
  // second give 2000 ms, which at 44100 Hz is 88200 sample frames. Both divisions round down.
  int64_t ms = opt_.audio_ms >= 0 ? opt_.audio_ms
               : opt_.video   ? static_cast<int64_t>(opt_.frame_count) * 1000 / opt_.fps
                              : 1000;
  audio_samples_total_ = ms * opt_.sample_rate / 1000;
  if (!opt_.fill_sound) opt_.fill_sound = MovieTone(440.0, opt_.sample_rate, opt_.channels);
  return true;
}

// Hands over one frame, then writes out the packets that are ready; there may be none or several.
// EAGAIN means the encoder wants more input and EOF that it is drained, so both count as success.
// A null frame starts the draining, after which the encoder takes no more frames.
bool Encoder::Send(AVCodecContext* codec, AVStream* stream, const AVFrame* frame) {
  int r = avcodec_send_frame(codec, frame);
  if (r < 0) return Fail("encoding", r);
  for (;;) {
    r = avcodec_receive_packet(codec, packet_);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
    if (r < 0) return Fail("encoding", r);
    av_packet_rescale_ts(packet_, codec->time_base, stream->time_base);
    packet_->stream_index = stream->index;
    // Takes over the packet's data and leaves packet_ blank, ready for the next receive.
    r = av_interleaved_write_frame(format_, packet_);
    if (r < 0) return Fail("writing", r);
  }
}

bool Encoder::EncodeVideoFrame(int32_t n) {
  // The encoder may still hold a reference to the previous picture; this then gives picture_ a
  // buffer of its own, so that drawing does not change the held one.
  int r = av_frame_make_writable(picture_);
  if (r < 0) return Fail("picture buffer", r);
  const int32_t pitch = opt_.width * 3;
  if (opt_.fill_picture) {
    opt_.fill_picture(n, rgb_.data(), pitch);
  }
  const uint8_t* src[4] = {rgb_.data(), nullptr, nullptr, nullptr};
  int src_stride[4] = {pitch, 0, 0, 0};
  sws_scale(scaler_, src, src_stride, 0, opt_.height, picture_->data, picture_->linesize);
  picture_->pts = n;
  return Send(video_, video_stream_, picture_);
}

bool Encoder::EncodeAudioFrame() {
  int r = av_frame_make_writable(sound_);
  if (r < 0) return Fail("sound buffer", r);
  const int32_t count = sound_->nb_samples;
  int16_t* samples = reinterpret_cast<int16_t*>(sound_->data[0]);
  // Run calls this only while samples remain, so left is at least 1. With 88200 in total, the 77th
  // frame starts at 87552 and has 648 left, followed by 504 of silence.
  int64_t left = audio_samples_total_ - audio_next_;
  if (left >= count) {
    opt_.fill_sound(audio_next_, samples, count);
  } else {
    // The last frame is padded with silence.
    memset(samples, 0, static_cast<size_t>(count) * opt_.channels * 2);
    opt_.fill_sound(audio_next_, samples, static_cast<int32_t>(left));
  }
  sound_->pts = audio_next_;
  // Advances by a full frame even after a padded one, so it can pass the total; that ends the
  // sound in Run's loop.
  audio_next_ += count;
  return Send(audio_, audio_stream_, sound_);
}

bool Encoder::Run(std::vector<uint8_t>* bytes, std::string* error) {
  QuietMovieLibraryLog();
  bytes->clear();
  out_.bytes = bytes;
  // A lambda, so that each early return reaches the one place below that clears the output and
  // reports the error.
  bool ok = [&] {
    if (opt_.elementary) {
      if (!opt_.video) return Fail("a bare video stream needs the picture");
      // Has to come before the stream setup, which would otherwise add a sound stream.
      opt_.audio = false;
    }
    if (!opt_.video && !opt_.audio) return Fail("neither picture nor sound");
    int r = avformat_alloc_output_context2(&format_, nullptr,
                                           opt_.elementary ? "mpeg1video" : "mpeg", nullptr);
    if (r < 0 || !format_) return Fail("no MPEG system stream writer", r);
    if (opt_.video && !SetUpVideo()) return false;
    if (opt_.audio && !SetUpAudio()) return false;
    packet_ = av_packet_alloc();
    if (!packet_) return Fail("out of memory");

    // Must come from av_malloc, because the library may free or replace the buffer. Until
    // avio_alloc_context succeeds it is still ours to free.
    uint8_t* io_buffer = static_cast<uint8_t*>(av_malloc(kIoBufferBytes));
    if (!io_buffer) return Fail("out of memory");
    avio_ = avio_alloc_context(io_buffer, kIoBufferBytes, 1, &out_, nullptr, &OutputBuffer::Write,
                               nullptr);
    if (!avio_) {
      av_free(io_buffer);
      return Fail("out of memory");
    }
    format_->pb = avio_;
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    r = avformat_write_header(format_, nullptr);
    if (r < 0) return Fail("writing the header", r);

    // Picture and sound in time order, so the writer interleaves them well.
    int32_t next_frame = 0;
    const int32_t frames = opt_.video ? opt_.frame_count : 0;
    for (;;) {
      bool more_video = next_frame < frames;
      bool more_audio = opt_.audio && audio_next_ < audio_samples_total_;
      if (!more_video && !more_audio) break;
      // Compares next_frame / fps with audio_next_ / sample_rate, multiplied out to stay in
      // integers; a tie goes to the picture. At 25 fps and 44100 Hz, picture 0 comes first, then
      // sound frames until audio_next_ is 2304: 44100 <= 2304 x 25 = 57600, so picture 1 follows.
      bool video_first =
          more_video && (!more_audio || static_cast<int64_t>(next_frame) * opt_.sample_rate <=
                                            audio_next_ * opt_.fps);
      if (video_first) {
        if (!EncodeVideoFrame(next_frame++)) return false;
      } else if (!EncodeAudioFrame()) {
        return false;
      }
    }
    // Fetches the packets the encoders still hold; they must be written before the trailer.
    if (video_ && !Send(video_, video_stream_, nullptr)) return false;
    if (audio_ && !Send(audio_, audio_stream_, nullptr)) return false;
    r = av_write_trailer(format_);
    if (r < 0) return Fail("writing the trailer", r);
    // Pushes what is left in the I/O buffer into the vector; without it the end of the movie could
    // be missing.
    avio_flush(avio_);
    return true;
  }();
  if (!ok) {
    bytes->clear();
    if (error) *error = error_;
  }
  return ok;
}

}  // namespace

// The phase comes from the absolute sample number, so consecutive blocks join without a jump. The
// values are captured by copy, so the function can outlive this call. The amplitude must not
// exceed 32767, or the samples no longer fit 16 bits.
std::function<void(int64_t, int16_t*, int32_t)> MovieTone(double hz, int32_t sample_rate,
                                                        int32_t channels, int32_t amplitude) {
  return [=](int64_t first, int16_t* samples, int32_t count) {
    const double step = 2.0 * M_PI * hz / sample_rate;
    for (int32_t i = 0; i < count; ++i) {
      int16_t v = static_cast<int16_t>(std::lround(amplitude * std::sin(step * (first + i))));
      for (int32_t c = 0; c < channels; ++c) samples[i * channels + c] = v;
    }
  };
}

bool EncodeMovieToMemory(const MovieEncodeOptions& options, std::vector<uint8_t>* bytes,
                         std::string* error) {
  Encoder encoder(options);
  return encoder.Run(bytes, error);
}

// Encodes completely in memory first, so a failed encoding never touches the file at path.
bool EncodeMovie(const std::string& path, const MovieEncodeOptions& options, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!EncodeMovieToMemory(options, &bytes, error)) return false;
  if (!WriteFileAtomic(path, bytes.data(), bytes.size())) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}
