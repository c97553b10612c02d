#include "platform/movie_decoder.h"

#include "platform/movie_av_common.h"
#include "platform/movie_library.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

constexpr int kIoBufferBytes = 64 * 1024;
// MPEG-1 pictures are at most 4095 x 4095.
constexpr int kMaxVideoSide = 4096;
// Video data kept while reading ahead for the sound; a program stream
// interleaves both within a second or so, far below this.
constexpr size_t kMaxQueuedVideoBytes = 64u << 20;
// The silence put before a late first sound sample is capped here.
constexpr int64_t kMaxLeadSilenceMs = 10000;
const AVRational kMsBase = {1, 1000};

// Only these demuxers and decoders are ever used, whatever a file's content
// looks like to the probe.
const char kFormatWhitelist[] = "mpeg,mpegvideo";
const char kCodecWhitelist[] =
    "mpeg1video,mpeg2video,mp1,mp1float,mp2,mp2float,mp3,mp3float";

bool IsMovieVideoCodec(AVCodecID id) {
  return id == AV_CODEC_ID_MPEG1VIDEO || id == AV_CODEC_ID_MPEG2VIDEO;
}

bool IsMovieAudioCodec(AVCodecID id) {
  return id == AV_CODEC_ID_MP1 || id == AV_CODEC_ID_MP2 || id == AV_CODEC_ID_MP3;
}

// The media library, once a movie has been opened: whatever the decoder
// holds of it was made through it, so it is loaded wherever this is used.
const MovieLibrary& Av() { return *LoadedMovieLibrary(); }

}  // namespace

void FreeMovieIo(AVIOContext** io) {
  if (!*io || !LoadMovieLibrary()) return;
  Av().av_freep(&(*io)->buffer);
  Av().avio_context_free(io);
}

void QuietMovieLibraryLog() {
  // Damaged data and encoder notes are the library's to handle; its notes
  // on them would only clutter the terminal.
  static std::once_flag once;
  std::call_once(once, [] {
    if (LoadMovieLibrary()) Av().av_log_set_level(AV_LOG_FATAL);
  });
}

const char* MovieOpenResultText(MovieOpenResult result) {
  switch (result) {
    case MovieOpenResult::kOk: return "ok";
    case MovieOpenResult::kFileNotFound: return "file not found";
    case MovieOpenResult::kNotAMovie: return "not an MPEG movie";
    case MovieOpenResult::kNoVideo: return "no video stream";
    case MovieOpenResult::kUnsupportedVideo: return "unsupported video stream";
    case MovieOpenResult::kDecoderFailed: return "video decoder failed";
  }
  return "unknown";
}

// Rounds a row of 3-byte pixels up to a multiple of 4: width 5 gives 15 + 3 = 18, and clearing the
// low two bits leaves 16.
int32_t MovieRowPitch(int32_t width) { return (width * 3 + 3) & ~3; }

void CMovieFrame::Reset(int32_t w, int32_t h) {
  width = w;
  height = h;
  pitch = MovieRowPitch(w);
  // All zero bytes are a black picture; the -1 marks below mean that no decoded picture has been
  // put in yet.
  bytes.assign(static_cast<size_t>(pitch) * h, 0);
  pts_ms = -1;
  number = -1;
}

// ---------------------------------------------------------------------------
// CMovieReader

struct CMovieReader::Impl {
  FILE* file = nullptr;
  AVIOContext* avio = nullptr;
  AVFormatContext* format = nullptr;
  int video_index = -1;
  int audio_index = -1;
  AVCodecContext* video_codec = nullptr;
  AVCodecContext* audio_codec = nullptr;
  SwsContext* scaler = nullptr;
  SwrContext* resampler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* picture = nullptr;
  AVFrame* sound = nullptr;
  // Set by Interrupt, possibly while another thread is reading, hence atomic. Close alone clears
  // it.
  std::atomic<bool> interrupted{false};

  CMovieInfo info;
  bool audio_enabled = true;
  // A bare video stream carries no presentation times: its pictures are
  // timed by their count and the frame rate.
  bool counted_times = false;
  int64_t video_start_ts = 0;  // the movie's start in each stream's time base
  int64_t audio_start_ts = 0;

  // Owned packets in file order. ReadPacket adds to the back, also when ReadAudio is only looking
  // for sound; NextVideoFrame takes from the front.
  std::deque<AVPacket*> video_queue;
  size_t video_queue_bytes = 0;
  // The stages of the end: the file gives no more packets, the video decoder got its null packet,
  // it has no picture left, and no more sound will be decoded.
  bool demux_ended = false;
  bool video_flushed = false;
  bool video_ended = false;
  bool audio_ended = false;
  bool have_picture = false;
  int64_t picture_pts_ms = -1;
  int64_t pictures = 0;

  std::vector<uint8_t> scratch;  // the converted picture, top row first

  // Interleaved 16-bit samples at the rate and channel count in info. The bytes before pcm_offset
  // have been consumed already.
  std::vector<uint8_t> pcm;
  size_t pcm_offset = 0;
  bool audio_started = false;
  // Latest end of a sound packet in movie time, taken from packet times and so kept up even with
  // the sound switched off; -1 until a packet with a time was read.
  int64_t audio_end_ms = -1;
  // Input the resampler was set up for.
  int resampler_rate = 0;
  int resampler_format = -1;
  AVChannelLayout resampler_layout = {};

  ~Impl() { Close(); }

  void Close();
  void CloseStreams();  // frees what the library made
  MovieOpenResult Open(FILE* f);
  bool ReadPacket();
  void DecodeAudioPacket(const AVPacket* pkt);
  void AppendSound(const AVFrame* frame);
  void AppendSilence(int64_t ms);
  bool SetUpResampler(const AVFrame* frame);

  static int ReadCallback(void* opaque, uint8_t* buf, int size);
  static int64_t SeekCallback(void* opaque, int64_t offset, int whence);
  static int InterruptCallback(void* opaque);
};

int CMovieReader::Impl::ReadCallback(void* opaque, uint8_t* buf, int size) {
  Impl* impl = static_cast<Impl*>(opaque);
  if (impl->interrupted.load()) return AVERROR_EXIT;
  size_t n = fread(buf, 1, static_cast<size_t>(size), impl->file);
  // A short read still counts as data; the end or an error is reported only when nothing at all
  // was read.
  if (n > 0) return static_cast<int>(n);
  return ferror(impl->file) ? AVERROR(EIO) : AVERROR_EOF;
}

int64_t CMovieReader::Impl::SeekCallback(void* opaque, int64_t offset, int whence) {
  Impl* impl = static_cast<Impl*>(opaque);
  // AVSEEK_SIZE asks for the file size and must not move the position. Only a regular file has a
  // size to give, so a pipe is answered with ENOSYS.
  if (whence & AVSEEK_SIZE) {
    struct stat st;
    if (fstat(fileno(impl->file), &st) != 0 || !S_ISREG(st.st_mode)) return AVERROR(ENOSYS);
    return st.st_size;
  }
  // AVSEEK_FORCE is a flag added to the whence value; it has to go before the comparison and the
  // fseeko call.
  whence &= ~AVSEEK_FORCE;
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return AVERROR(EINVAL);
  if (fseeko(impl->file, static_cast<off_t>(offset), whence) != 0) return AVERROR(EIO);
  // Drops an earlier error mark, which would make ReadCallback report a later plain end of file as
  // an I/O error.
  clearerr(impl->file);
  return ftello(impl->file);
}

int CMovieReader::Impl::InterruptCallback(void* opaque) {
  return static_cast<Impl*>(opaque)->interrupted.load() ? 1 : 0;
}

void CMovieReader::Impl::Close() {
  // Nothing of the library is held before it has been loaded.
  if (LoadedMovieLibrary()) CloseStreams();
  if (file) {
    fclose(file);
    file = nullptr;
  }
  info = CMovieInfo();
  video_index = audio_index = -1;
  demux_ended = video_flushed = video_ended = audio_ended = false;
  have_picture = false;
  counted_times = false;
  picture_pts_ms = -1;
  pictures = 0;
  scratch.clear();
  pcm.clear();
  pcm_offset = 0;
  audio_started = false;
  audio_end_ms = -1;
  interrupted.store(false);
}

void CMovieReader::Impl::CloseStreams() {
  for (AVPacket* p : video_queue) Av().av_packet_free(&p);
  video_queue.clear();
  video_queue_bytes = 0;
  Av().av_packet_free(&packet);
  Av().av_frame_free(&picture);
  Av().av_frame_free(&sound);
  Av().sws_freeContext(scaler);
  scaler = nullptr;
  Av().swr_free(&resampler);
  Av().av_channel_layout_uninit(&resampler_layout);
  resampler_rate = 0;
  resampler_format = -1;
  Av().avcodec_free_context(&video_codec);
  Av().avcodec_free_context(&audio_codec);
  Av().avformat_close_input(&format);
  FreeMovieIo(&avio);
}

MovieOpenResult CMovieReader::Impl::Open(FILE* f) {
  Close();
  if (!f) return MovieOpenResult::kFileNotFound;
  file = f;
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) return MovieOpenResult::kFileNotFound;
  if (!LoadMovieLibrary()) return MovieOpenResult::kDecoderFailed;
  QuietMovieLibraryLog();

  uint8_t* io_buffer = static_cast<uint8_t*>(Av().av_malloc(kIoBufferBytes));
  if (!io_buffer) return MovieOpenResult::kDecoderFailed;
  avio = Av().avio_alloc_context(io_buffer, kIoBufferBytes, 0, this, &ReadCallback, nullptr,
                            &SeekCallback);
  if (!avio) {
    Av().av_free(io_buffer);
    return MovieOpenResult::kDecoderFailed;
  }
  format = Av().avformat_alloc_context();
  if (!format) return MovieOpenResult::kDecoderFailed;
  format->pb = avio;
  format->flags |= AVFMT_FLAG_CUSTOM_IO;
  format->format_whitelist = Av().av_strdup(kFormatWhitelist);
  format->codec_whitelist = Av().av_strdup(kCodecWhitelist);
  format->interrupt_callback.callback = &InterruptCallback;
  format->interrupt_callback.opaque = this;
  // No file name: the content alone decides (the movies have no extension).
  if (Av().avformat_open_input(&format, "", nullptr, nullptr) < 0) {
    format = nullptr;  // freed by the failed open
    return MovieOpenResult::kNotAMovie;
  }
  if (Av().avformat_find_stream_info(format, nullptr) < 0 || format->nb_streams == 0) {
    return MovieOpenResult::kNotAMovie;
  }
  bool any_stream = false;
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    const AVCodecParameters* par = format->streams[i]->codecpar;
    if (IsMovieVideoCodec(par->codec_id) || IsMovieAudioCodec(par->codec_id)) any_stream = true;
  }
  video_index = Av().av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (video_index < 0) {
    return any_stream ? MovieOpenResult::kNoVideo : MovieOpenResult::kNotAMovie;
  }
  AVStream* vs = format->streams[video_index];
  const AVCodecParameters* vpar = vs->codecpar;
  if (!IsMovieVideoCodec(vpar->codec_id) || vpar->width <= 0 || vpar->height <= 0 ||
      vpar->width > kMaxVideoSide || vpar->height > kMaxVideoSide) {
    return MovieOpenResult::kUnsupportedVideo;
  }
  const AVCodec* vdec = Av().avcodec_find_decoder(vpar->codec_id);
  video_codec = vdec ? Av().avcodec_alloc_context3(vdec) : nullptr;
  if (!video_codec || Av().avcodec_parameters_to_context(video_codec, vpar) < 0) {
    return MovieOpenResult::kDecoderFailed;
  }
  video_codec->thread_count = 1;
  video_codec->pkt_timebase = vs->time_base;
  if (Av().avcodec_open2(video_codec, vdec, nullptr) < 0) return MovieOpenResult::kDecoderFailed;

  packet = Av().av_packet_alloc();
  picture = Av().av_frame_alloc();
  sound = Av().av_frame_alloc();
  if (!packet || !picture || !sound) return MovieOpenResult::kDecoderFailed;

  info.width = vpar->width;
  info.height = vpar->height;
  info.pitch = MovieRowPitch(info.width);
  AVRational rate = vs->avg_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) rate = vs->r_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) rate = AVRational{25, 1};
  info.frame_rate_num = rate.num;
  info.frame_rate_den = rate.den;
  info.frame_ms = static_cast<int32_t>(Av().av_rescale(1000, rate.den, rate.num));
  if (info.frame_ms <= 0) info.frame_ms = 1;
  counted_times = strcmp(format->iformat->name, "mpegvideo") == 0;
  int64_t start_us = format->start_time != AV_NOPTS_VALUE ? format->start_time : 0;
  video_start_ts = Av().av_rescale_q(start_us, AV_TIME_BASE_Q, vs->time_base);

  // The sound is optional: a movie whose sound does not decode plays silent.
  int a = Av().av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, video_index, nullptr, 0);
  if (a >= 0) {
    AVStream* as = format->streams[a];
    const AVCodecParameters* apar = as->codecpar;
    const AVCodec* adec =
        IsMovieAudioCodec(apar->codec_id) ? Av().avcodec_find_decoder(apar->codec_id) : nullptr;
    if (adec && apar->sample_rate > 0 && apar->ch_layout.nb_channels > 0) {
      audio_codec = Av().avcodec_alloc_context3(adec);
      if (audio_codec && Av().avcodec_parameters_to_context(audio_codec, apar) >= 0) {
        audio_codec->thread_count = 1;
        audio_codec->pkt_timebase = as->time_base;
        if (Av().avcodec_open2(audio_codec, adec, nullptr) >= 0) {
          audio_index = a;
          info.has_audio = true;
          info.sample_rate = audio_codec->sample_rate;
          info.channels = std::min(2, audio_codec->ch_layout.nb_channels);
          audio_start_ts = Av().av_rescale_q(start_us, AV_TIME_BASE_Q, as->time_base);
        }
      }
      if (audio_index < 0) Av().avcodec_free_context(&audio_codec);
    }
  }
  audio_ended = audio_index < 0;
  return MovieOpenResult::kOk;
}

// Reads one packet and routes it: video into the queue, sound into the
// decoder. False at the end of the file (or on a read error, which ends it
// just the same).
bool CMovieReader::Impl::ReadPacket() {
  if (demux_ended) return false;
  int r = Av().av_read_frame(format, packet);
  if (r < 0) {
    demux_ended = true;
    if (audio_index >= 0 && audio_enabled && !audio_ended) {
      DecodeAudioPacket(nullptr);  // drains the decoder
    }
    audio_ended = true;
    return false;
  }
  if (packet->stream_index == video_index) {
    AVPacket* queued = Av().av_packet_alloc();
    if (queued) {
      Av().av_packet_move_ref(queued, packet);
      video_queue_bytes += static_cast<size_t>(queued->size);
      video_queue.push_back(queued);
    }
  } else if (packet->stream_index == audio_index) {
    if (packet->pts != AV_NOPTS_VALUE) {
      const AVRational tb = format->streams[audio_index]->time_base;
      int64_t end = Av().av_rescale_q(packet->pts - audio_start_ts + packet->duration, tb, kMsBase);
      audio_end_ms = std::max(audio_end_ms, end);
    }
    if (audio_enabled) DecodeAudioPacket(packet);
  }
  Av().av_packet_unref(packet);
  return true;
}

void CMovieReader::Impl::DecodeAudioPacket(const AVPacket* pkt) {
  // A packet the decoder refuses (damaged data) is skipped.
  if (Av().avcodec_send_packet(audio_codec, pkt) < 0 && pkt) return;
  for (;;) {
    int r = Av().avcodec_receive_frame(audio_codec, sound);
    if (r < 0) break;
    AppendSound(sound);
    Av().av_frame_unref(sound);
  }
}

void CMovieReader::Impl::AppendSilence(int64_t ms) {
  ms = std::min(ms, kMaxLeadSilenceMs);
  int64_t frames = Av().av_rescale(ms, info.sample_rate, 1000);
  pcm.insert(pcm.end(), static_cast<size_t>(frames) * info.channels * 2, 0);
}

bool CMovieReader::Impl::SetUpResampler(const AVFrame* frame) {
  if (resampler && resampler_rate == frame->sample_rate && resampler_format == frame->format &&
      Av().av_channel_layout_compare(&resampler_layout, &frame->ch_layout) == 0) {
    return true;
  }
  Av().swr_free(&resampler);
  AVChannelLayout out_layout;
  Av().av_channel_layout_default(&out_layout, info.channels);
  int r = Av().swr_alloc_set_opts2(&resampler, &out_layout, AV_SAMPLE_FMT_S16, info.sample_rate,
                              const_cast<AVChannelLayout*>(&frame->ch_layout),
                              static_cast<AVSampleFormat>(frame->format),
                              frame->sample_rate, 0, nullptr);
  Av().av_channel_layout_uninit(&out_layout);
  if (r < 0 || Av().swr_init(resampler) < 0) {
    Av().swr_free(&resampler);
    return false;
  }
  resampler_rate = frame->sample_rate;
  resampler_format = frame->format;
  Av().av_channel_layout_uninit(&resampler_layout);
  Av().av_channel_layout_copy(&resampler_layout, &frame->ch_layout);
  return true;
}

void CMovieReader::Impl::AppendSound(const AVFrame* frame) {
  if (frame->nb_samples <= 0 || frame->sample_rate <= 0) return;
  if (!audio_started) {
    audio_started = true;
    int64_t ts = frame->best_effort_timestamp;
    if (ts != AV_NOPTS_VALUE) {
      const AVRational tb = format->streams[audio_index]->time_base;
      int64_t first_ms = Av().av_rescale_q(ts - audio_start_ts, tb, kMsBase);
      if (first_ms > 0) AppendSilence(first_ms);
    }
  }
  if (!SetUpResampler(frame)) return;
  int out_frames = Av().swr_get_out_samples(resampler, frame->nb_samples);
  if (out_frames <= 0) return;
  const size_t frame_bytes = static_cast<size_t>(info.channels) * 2;
  size_t old_size = pcm.size();
  pcm.resize(old_size + static_cast<size_t>(out_frames) * frame_bytes);
  uint8_t* out = pcm.data() + old_size;
  int got = Av().swr_convert(resampler, &out, out_frames,
                        const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
  pcm.resize(old_size + static_cast<size_t>(std::max(got, 0)) * frame_bytes);
}

CMovieReader::CMovieReader() : impl_(new Impl) {}
CMovieReader::~CMovieReader() = default;

MovieOpenResult CMovieReader::Open(FILE* file) {
  MovieOpenResult r = impl_->Open(file);
  // A failed open closes the file as well, so the caller never has to.
  if (r != MovieOpenResult::kOk) impl_->Close();
  return r;
}

MovieOpenResult CMovieReader::OpenPath(const std::string& path) {
  // A null from fopen is passed on and comes back as kFileNotFound.
  return Open(fopen(path.c_str(), "rb"));
}

void CMovieReader::Close() { impl_->Close(); }
// The codec context stands for the whole reader: a failed Open is closed at once, so it is
// non-null only after a successful one.
bool CMovieReader::IsOpen() const { return impl_->video_codec != nullptr; }
const CMovieInfo& CMovieReader::Info() const { return impl_->info; }

MovieAudioFormat CMovieReader::AudioFormat() const {
  MovieAudioFormat f;
  if (impl_->info.has_audio) {
    f.sample_rate = impl_->info.sample_rate;
    f.channels = impl_->info.channels;
  }
  return f;
}

void CMovieReader::SetAudioEnabled(bool enabled) {
  impl_->audio_enabled = enabled;
  // Switching off also marks the sound as ended, and switching on again does not undo that, so the
  // choice belongs right after Open, before anything is read.
  if (!enabled) impl_->audio_ended = true;
}

bool CMovieReader::NextVideoFrame() {
  Impl& m = *impl_;
  m.have_picture = false;
  if (!m.video_codec || m.video_ended) return false;
  for (;;) {
    int r = Av().avcodec_receive_frame(m.video_codec, m.picture);
    if (r == 0) {
      int64_t ts = m.picture->best_effort_timestamp;
      int64_t pts;
      if (m.counted_times) {
        pts = Av().av_rescale(m.pictures, 1000LL * m.info.frame_rate_den, m.info.frame_rate_num);
      } else if (ts != AV_NOPTS_VALUE) {
        pts = Av().av_rescale_q(ts - m.video_start_ts, m.format->streams[m.video_index]->time_base,
                           kMsBase);
      } else {
        pts = m.picture_pts_ms < 0 ? 0 : m.picture_pts_ms + m.info.frame_ms;
      }
      m.picture_pts_ms = pts;
      m.have_picture = true;
      ++m.pictures;
      return true;
    }
    if (r != AVERROR(EAGAIN) || m.interrupted.load()) {
      m.video_ended = true;
      return false;
    }
    if (!m.video_queue.empty()) {
      AVPacket* p = m.video_queue.front();
      m.video_queue.pop_front();
      m.video_queue_bytes -= static_cast<size_t>(p->size);
      Av().avcodec_send_packet(m.video_codec, p);  // a damaged packet is skipped
      Av().av_packet_free(&p);
      continue;
    }
    if (m.video_flushed) {
      m.video_ended = true;
      return false;
    }
    if (!m.ReadPacket()) {
      Av().avcodec_send_packet(m.video_codec, nullptr);
      m.video_flushed = true;
    }
  }
}

int64_t CMovieReader::VideoPtsMs() const { return impl_->picture_pts_ms; }

bool CMovieReader::ConvertVideo(CMovieFrame* frame) {
  Impl& m = *impl_;
  if (!m.have_picture) return false;
  const int32_t w = m.info.width;
  const int32_t h = m.info.height;
  if (frame->width != w || frame->height != h || frame->pitch != MovieRowPitch(w) ||
      frame->bytes.size() != static_cast<size_t>(frame->pitch) * h) {
    frame->Reset(w, h);
  }
  const AVFrame* pic = m.picture;
  m.scaler = Av().sws_getCachedContext(m.scaler, pic->width, pic->height,
                                  static_cast<AVPixelFormat>(pic->format), w, h, AV_PIX_FMT_BGR24,
                                  SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!m.scaler) return false;
  // The converter may write a little past the end of a row, so it writes
  // into a padded scratch picture, top row first; the rows are then copied
  // into the frame bottom row first.
  const int scratch_stride = FFALIGN(w * 3, 64) + 64;
  const size_t scratch_size = static_cast<size_t>(scratch_stride) * (h + 1);
  if (m.scratch.size() != scratch_size) m.scratch.assign(scratch_size, 0);
  uint8_t* dst[4] = {m.scratch.data(), nullptr, nullptr, nullptr};
  int dst_stride[4] = {scratch_stride, 0, 0, 0};
  if (Av().sws_scale(m.scaler, pic->data, pic->linesize, 0, pic->height, dst, dst_stride) != h) {
    return false;
  }
  const size_t row_bytes = static_cast<size_t>(w) * 3;
  for (int32_t y = 0; y < h; ++y) {
    memcpy(frame->bytes.data() + static_cast<size_t>(h - 1 - y) * frame->pitch,
           m.scratch.data() + static_cast<size_t>(y) * scratch_stride, row_bytes);
  }
  frame->pts_ms = m.picture_pts_ms;
  frame->number = m.pictures - 1;
  return true;
}

// Reads until the PCM buffer grows, queueing the video met on the way. False can also mean an
// interrupt or a full video queue, so only AudioEnded tells whether the sound is over.
bool CMovieReader::ReadAudio() {
  Impl& m = *impl_;
  if (!m.video_codec) return false;
  size_t before = m.pcm.size();
  while (m.pcm.size() == before && !m.audio_ended && !m.interrupted.load()) {
    if (m.video_queue_bytes >= kMaxQueuedVideoBytes) break;
    if (!m.ReadPacket()) break;
  }
  // Judged by size and not by ReadPacket's result, because the read that finds the end returns
  // false and may still have appended the last drained sound.
  return m.pcm.size() > before;
}

bool CMovieReader::AudioEnded() const { return impl_->audio_ended; }
// Valid only until the next call that reads or consumes; even NextVideoFrame can append sound and
// move the buffer.
const uint8_t* CMovieReader::PcmData() const { return impl_->pcm.data() + impl_->pcm_offset; }
size_t CMovieReader::PcmBytes() const { return impl_->pcm.size() - impl_->pcm_offset; }

void CMovieReader::ConsumePcm(size_t bytes) {
  Impl& m = *impl_;
  m.pcm_offset += std::min(bytes, m.pcm.size() - m.pcm_offset);
  // Compact once the consumed part dominates, so the buffer stays small.
  if (m.pcm_offset == m.pcm.size()) {
    m.pcm.clear();
    m.pcm_offset = 0;
  } else if (m.pcm_offset > 65536 && m.pcm_offset * 2 > m.pcm.size()) {
    // More than half the buffer is consumed here, so fewer bytes move than are dropped: offset
    // 70000 of 130000 moves 60000.
    m.pcm.erase(m.pcm.begin(), m.pcm.begin() + static_cast<std::ptrdiff_t>(m.pcm_offset));
    m.pcm_offset = 0;
  }
}

int64_t CMovieReader::AudioEndMs() const { return impl_->audio_end_ms; }
// Touches only the atomic flag, so it needs no lock while another thread reads. Reads then fail
// and the loops end; the flag stays set until Close.
void CMovieReader::Interrupt() { impl_->interrupted.store(true); }

// ---------------------------------------------------------------------------
// CMovieDecoder

struct CMovieDecoder::Shared {
  // Guards changes to the fields from write_index on while the thread runs. The pixels of the back
  // slot are filled without it.
  std::mutex mutex;
  // Serves both directions: Update announces a new time, the decoder thread a new state. Waiters
  // therefore check a condition of their own or simply look again.
  std::condition_variable cv;
  std::thread thread;

  CMovieFrame slots[2];
  int write_index = 0;       // the back slot; the other one is the front
  bool back_ready = false;   // the back slot holds the next frame
  int64_t back_pts_ms = 0;
  int64_t flips = 0;
  // Negative until the first Update, which keeps the first picture from being flipped before that.
  int64_t published_ms = -1;  // the movie time of the main thread's last Update
  bool stop = false;
  bool video_done = false;    // no frame left: the last one is in front
  int64_t video_end_ms = 0;   // where the last presented frame ends
  bool audio_done = false;    // all sound has been handed to the sink
  // Filled in together with audio_done and 0 until then.
  uint64_t audio_written = 0;
  bool thread_done = false;

  // Whether the frame in the back slot is due at the published time. The
  // first picture is shown as soon as the movie runs, even when its time
  // lies a little after the start (the sound may begin first).
  bool BackDue() const {
    return back_ready && published_ms >= 0 && (flips == 0 || back_pts_ms <= published_ms);
  }
};

CMovieDecoder::CMovieDecoder() : reader_(new CMovieReader), shared_(new Shared) {}

// The thread works on this object's members, so it must be joined before they are destroyed.
CMovieDecoder::~CMovieDecoder() { Stop(); }

MovieOpenResult CMovieDecoder::OpenPath(const std::string& path,
                                        const MovieDecoderOptions& options) {
  return Open(fopen(path.c_str(), "rb"), options);
}

MovieOpenResult CMovieDecoder::Open(FILE* file, const MovieDecoderOptions& options) {
  if (opened_ || running_ || stopped_) {
    if (file) fclose(file);
    return MovieOpenResult::kDecoderFailed;  // a decoder plays one movie
  }
  MovieOpenResult r = reader_->Open(file);
  if (r != MovieOpenResult::kOk) return r;
  options_ = options;
  if (!options_.clock) options_.clock = &real_clock_;
  const CMovieInfo& info = reader_->Info();
  audio_to_sink_ = info.has_audio && options_.audio_sink &&
                   options_.audio_sink->Start(reader_->AudioFormat());
  reader_->SetAudioEnabled(audio_to_sink_);
  shared_->slots[0].Reset(info.width, info.height);
  shared_->slots[1].Reset(info.width, info.height);
  shared_->audio_done = !audio_to_sink_;
  opened_ = true;
  return MovieOpenResult::kOk;
}

const CMovieInfo& CMovieDecoder::Info() const { return reader_->Info(); }
bool CMovieDecoder::PlaysAudio() const { return audio_to_sink_; }

bool CMovieDecoder::Run() {
  if (!opened_ || running_ || stopped_) return false;
  run_clock_ms_ = options_.clock->NowMs();
  try {
    shared_->thread = std::thread(&CMovieDecoder::ThreadMain, this);
  } catch (const std::system_error&) {
    return false;  // no thread could be made: the movie does not start
  }
  running_ = true;
  return true;
}

// The stop flag is seen only between passes of the thread's loop, so Interrupt is needed as well
// to break off a read in progress; only then can the join return soon. Once opened, a decoder
// stays stopped, even if it never ran.
void CMovieDecoder::Stop() {
  if (running_) {
    {
      std::lock_guard<std::mutex> lock(shared_->mutex);
      shared_->stop = true;
    }
    shared_->cv.notify_all();
    reader_->Interrupt();
    if (shared_->thread.joinable()) shared_->thread.join();
    running_ = false;
  }
  if (opened_) stopped_ = true;
}

// Movie time in ms from one of three sources: the clock since Run when there is no sink, the bytes
// the sink has played while the sound lasts, and after that the sound's end plus the clock time
// since. Following the played bytes keeps the picture in step with the sound.
int64_t CMovieDecoder::SampleClock() {
  IClock* clock = options_.clock;
  // The difference is taken modulo 2^32, so it stays right when a 32-bit counter wraps: from
  // 0xFFFFFFF0 to 0x10 is 32 ms.
  if (!audio_to_sink_) return static_cast<uint32_t>(clock->NowMs() - run_clock_ms_);
  if (drained_) return drain_time_ms_ + static_cast<uint32_t>(clock->NowMs() - drain_clock_ms_);
  const int64_t bytes_per_second = reader_->AudioFormat().BytesPerSecond();
  uint64_t played = options_.audio_sink->PlayedBytes();
  bool audio_done;
  uint64_t written;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    audio_done = shared_->audio_done;
    written = shared_->audio_written;
  }
  // Once the total is known, a sink count beyond it is cut back, so the time cannot pass the end
  // of the sound here.
  if (audio_done) played = std::min(played, written);
  // At 176400 bytes per second, 88200 played bytes are 500 ms.
  int64_t t = static_cast<int64_t>(played * 1000 / static_cast<uint64_t>(bytes_per_second));
  if (audio_done && played >= written) {
    // The sound has played out; a picture that lasts longer runs on.
    drained_ = true;
    drain_time_ms_ = t;
    drain_clock_ms_ = clock->NowMs();
  }
  return t;
}

// Called repeatedly by the main thread: it publishes the time, wakes the decoder thread and blocks
// until that thread has caught up, so a call can last as long as decoding the frames due.
MovieStatus CMovieDecoder::Update() {
  if (stopped_) return MovieStatus::kStopped;
  if (!running_) return MovieStatus::kNotRunning;
  if (ended_) return MovieStatus::kEnded;
  const int64_t t = SampleClock();
  time_ms_ = t;
  Shared& s = *shared_;
  std::unique_lock<std::mutex> lock(s.mutex);
  s.published_ms = t;
  s.cv.notify_all();
  // Every frame due by t is presented before the main thread looks.
  s.cv.wait(lock, [&] {
    // Only a filled back slot that is not yet due proves that no due frame is outstanding. An
    // empty slot is not enough, as the frame still being decoded may be due too.
    return s.thread_done || s.video_done || (s.back_ready && !s.BackDue());
  });
  const bool video_over = s.video_done || s.thread_done;
  const int64_t video_end = s.video_end_ms;
  lock.unlock();
  // The last picture keeps its full duration, and sound that outlasts it is played out first.
  if (video_over && t >= video_end && (!audio_to_sink_ || drained_)) {
    ended_ = true;
    return MovieStatus::kEnded;
  }
  return MovieStatus::kPlaying;
}

const CMovieFrame* CMovieDecoder::LockFrontFrame(bool* changed) {
  // Returns with the mutex held, so no flip can happen while the caller reads the pixels.
  // UnlockFrontFrame must follow on the same thread before Update, Stop or PresentedFrames, which
  // lock the same mutex.
  shared_->mutex.lock();
  // Compares flip counts, so several flips since the last look still report one change.
  if (changed) *changed = shared_->flips != last_serial_seen_;
  last_serial_seen_ = shared_->flips;
  return &shared_->slots[shared_->write_index ^ 1];
}

void CMovieDecoder::UnlockFrontFrame() { shared_->mutex.unlock(); }

int64_t CMovieDecoder::PresentedFrames() {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->flips;
}

// Each pass feeds the sink, refills an empty back slot and flips it when due. Reading, decoding
// and sink writes run without the lock, so the main thread can fetch the front frame meanwhile.
void CMovieDecoder::ThreadMain() {
  Shared& s = *shared_;
  CMovieReader& reader = *reader_;
  IMovieAudioSink* sink = audio_to_sink_ ? options_.audio_sink : nullptr;
  // The sound is read ahead of what the sink has taken by about this much.
  const size_t audio_low_water =
      sink ? static_cast<size_t>(reader.AudioFormat().BytesPerSecond() / 8) : 0;
  const size_t frame_bytes = sink ? static_cast<size_t>(reader.AudioFormat().BytesPerFrame()) : 1;
  uint64_t written = 0;
  bool audio_finished = !sink;
  bool video_finished = false;
  bool back_ready = false;  // the thread's own copy; the flag in s is the shared one
  int64_t back_pts = 0;

  std::unique_lock<std::mutex> lock(s.mutex);
  while (!s.stop) {
    // Remembered for the wait at the end of the pass: a time published while the lock is released
    // differs from it, and the thread does not sleep through it.
    const int64_t now = s.published_ms;
    lock.unlock();
    bool progress = false;

    // The sound: keep the sink fed.
    if (sink && !audio_finished) {
      // Only whole sample frames are offered: with 4-byte frames, 1003 pending bytes become 1000.
      size_t pending = reader.PcmBytes() / frame_bytes * frame_bytes;
      if (pending > 0) {
        size_t taken = sink->Write(reader.PcmData(), pending);
        // Limits the sink's answer to what was offered and to whole frames, so the channels stay
        // aligned.
        taken = std::min(taken, pending) / frame_bytes * frame_bytes;
        if (taken > 0) {
          reader.ConsumePcm(taken);
          written += taken;
          progress = true;
        }
      }
      // One read per pass at most, so that the picture gets its turn in between.
      if (reader.PcmBytes() < audio_low_water && !reader.AudioEnded()) {
        if (reader.ReadAudio()) progress = true;
      }
      // A rest smaller than one sample frame can never be written, so it does not hold up the end.
      if (reader.AudioEnded() && reader.PcmBytes() < frame_bytes) {
        audio_finished = true;
        sink->EndOfData();
        std::lock_guard<std::mutex> l(s.mutex);
        // Total and flag change under one lock, so SampleClock cannot see the flag with an old
        // total.
        s.audio_written = written;
        s.audio_done = true;
        progress = true;
      }
    }

    // The picture: the next frame goes into the back slot as soon as it is
    // decoded, and to the front when it is due.
    if (!back_ready && !video_finished) {
      // Only this thread changes the write index, so it reads it unlocked;
      // the main thread never looks at the back slot.
      const bool decoded = reader.NextVideoFrame();
      // A picture that decodes but fails to convert takes neither branch; the slot stays empty and
      // the next pass tries the next picture.
      if (decoded && reader.ConvertVideo(&s.slots[s.write_index])) {
        back_ready = true;
        back_pts = reader.VideoPtsMs();
        std::lock_guard<std::mutex> l(s.mutex);
        s.back_ready = true;
        s.back_pts_ms = back_pts;
      } else if (!decoded) {
        video_finished = true;
        std::lock_guard<std::mutex> l(s.mutex);
        // The next frame is asked for only when the back slot is empty, so the last one has been
        // flipped by now and video_end_ms is final.
        s.video_done = true;
      }
      progress = true;
    }

    lock.lock();
    // Flipping the index makes the filled slot the front and the old front the next one to fill. A
    // frame at 80 ms that lasts 40 sets the video's end to 120.
    if (back_ready && s.BackDue()) {
      s.write_index ^= 1;
      s.back_ready = false;
      ++s.flips;
      s.video_end_ms = back_pts + reader.Info().frame_ms;
      back_ready = false;
      progress = true;
    }
    if (progress) {
      s.cv.notify_all();
      // Goes round again with the lock still held, as the loop condition reads the stop flag.
      continue;
    }
    if (video_finished && audio_finished) break;
    // Nothing to do until the main thread moves the clock on or stops us;
    // with a sink, look again soon to top it up.
    if (sink && !audio_finished) {
      s.cv.wait_for(lock, std::chrono::milliseconds(10));
    } else {
      s.cv.wait(lock, [&] { return s.stop || s.published_ms != now; });
    }
  }
  // Set however the loop ended, so that an Update still waiting returns.
  s.thread_done = true;
  lock.unlock();
  s.cv.notify_all();
}
