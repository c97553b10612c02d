// Decoding MPEG-1 movies: the video into bottom-up 24-bit B, G, R rows, the
// sound into 16-bit PCM for an audio sink, with one decoding thread per
// movie that presents each frame at its time.
//
// Two layers:
// - CMovieReader: synchronous. Opens a file by probing its content (the
//   movies may have no extension), reports the video size and frame rate,
//   and hands out decoded, converted video frames and PCM in file order.
// - CMovieDecoder: a CMovieReader on a thread of its own. The thread keeps
//   the sink fed and writes the next frame into the back one of two frame
//   slots; when the frame is due on the movie clock it flips the write
//   index under a lock. The main thread calls Update once per drawn frame
//   and then reads the front slot.
//
// The movie clock is the audio sink's play position while a sink plays the
// sound, and otherwise the engine clock (an IClock) counted from Run. The
// main thread samples it in Update and waits there until every frame due by
// then has been presented, so a run on a fixed-step clock shows the same
// frame at the same step every time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform_clock.h"

// Why a movie could not be opened.
enum class MovieOpenResult {
  kOk,
  kFileNotFound,      // no file, or it cannot be read
  kNotAMovie,         // the content is not an MPEG program/system stream
  kNoVideo,           // a movie file without a video stream (sound only)
  kUnsupportedVideo,  // a video stream that is not MPEG-1/2 or has no size
  kDecoderFailed,     // the video decoder or the converter could not start
};

// A short English name of a result ("file not found", ...), for messages.
const char* MovieOpenResultText(MovieOpenResult result);

// Bytes per row of a 24-bit frame of the given width: three bytes a pixel,
// rounded up to a multiple of four (a 350-pixel row takes 1052 bytes).
int32_t MovieRowPitch(int32_t width);

struct CMovieInfo {
  int32_t width = 0;           // pixels per row
  int32_t height = 0;          // rows
  int32_t pitch = 0;           // MovieRowPitch(width)
  int32_t frame_rate_num = 0;  // frames per second as a fraction
  int32_t frame_rate_den = 1;
  int32_t frame_ms = 0;        // length of one frame, rounded to milliseconds
  bool has_audio = false;      // an MPEG audio stream that decodes
  int32_t sample_rate = 0;     // of the PCM handed out (the stream's rate)
  int32_t channels = 0;        // of the PCM handed out: 1 or 2

  double FrameRate() const {
    return frame_rate_den ? static_cast<double>(frame_rate_num) / frame_rate_den : 0.0;
  }
};

// One video picture: height rows of pitch bytes, the bottom row first, each
// pixel three bytes in the order blue, green, red; the bytes past 3 x width
// in a row are zero.
struct CMovieFrame {
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;
  std::vector<uint8_t> bytes;
  int64_t pts_ms = -1;  // presentation time from the start of the movie
  int64_t number = -1;  // 0 for the first picture of the movie, then 1, 2, ...

  // Row r counted from the bottom of the picture (row 0 is the bottom row).
  const uint8_t* Row(int32_t r) const { return bytes.data() + static_cast<size_t>(r) * pitch; }
  // Sized for the given width and height and all black.
  void Reset(int32_t w, int32_t h);
};

// The PCM format a movie's sound is handed out in.
struct MovieAudioFormat {
  int32_t sample_rate = 0;
  int32_t channels = 0;           // 1 or 2, interleaved
  int32_t bits_per_sample = 16;   // signed, little-endian
  int32_t BytesPerFrame() const { return channels * bits_per_sample / 8; }
  int32_t BytesPerSecond() const { return sample_rate * BytesPerFrame(); }
};

// Where a movie's sound goes: a buffer that is written and played. The
// sound layer implements it; its play position is the movie's clock.
class IMovieAudioSink {
 public:
  virtual ~IMovieAudioSink() = default;
  // Main thread, once, when the movie is opened: prepares a buffer for the
  // format. False (no sound device, no buffer) makes the movie play silent
  // on the engine clock; nothing else is called then.
  virtual bool Start(const MovieAudioFormat& format) = 0;
  // Decoding thread: queues PCM (whole sample frames) to be played after
  // what was written before, and returns the bytes taken (0 while the
  // buffer is full). Must not block for long; the rest is offered again.
  virtual size_t Write(const uint8_t* data, size_t bytes) = 0;
  // Decoding thread, once: everything has been written; what is queued
  // should still be played out.
  virtual void EndOfData() {}
  // Main thread: bytes played since Start. Never more than was written: a
  // buffer that runs dry holds its position (silence it plays then does
  // not count).
  virtual uint64_t PlayedBytes() = 0;
};

// Synchronous reading and decoding. Not thread-safe (but for Interrupt);
// one user at a time.
class CMovieReader {
 public:
  CMovieReader();
  ~CMovieReader();
  CMovieReader(const CMovieReader&) = delete;
  CMovieReader& operator=(const CMovieReader&) = delete;

  // Opens a movie from an open file, which the reader then owns (it is
  // closed by Close, by the destructor and on failure). nullptr gives
  // kFileNotFound. Only MPEG program/system streams and MPEG video
  // elementary streams are accepted, whatever their content claims to be,
  // and nothing but the given file is ever read.
  MovieOpenResult Open(FILE* file);
  // Opens a movie by its path on the file system (tools and tests; the
  // engine opens game files through the game-path resolver and hands the
  // FILE* to Open).
  MovieOpenResult OpenPath(const std::string& path);
  void Close();
  bool IsOpen() const;

  const CMovieInfo& Info() const;
  // The format of the PCM handed out (sample rate 0 without sound).
  MovieAudioFormat AudioFormat() const;
  // Whether the sound is decoded (default) or skipped. Set before reading.
  void SetAudioEnabled(bool enabled);

  // Decodes the next picture in presentation order; sound met on the way is
  // decoded into the PCM buffer. False once the pictures have ended.
  bool NextVideoFrame();
  // Presentation time of the last decoded picture.
  int64_t VideoPtsMs() const;
  // Converts the last decoded picture into frame (which is resized and
  // cleared when its size is not the movie's) and stamps its time and
  // number. False when no picture has been decoded.
  bool ConvertVideo(CMovieFrame* frame);

  // Reads on until more PCM is buffered; the video met on the way is kept
  // for NextVideoFrame, up to a limit (then it stops and returns false, as
  // at the end of the sound).
  bool ReadAudio();
  // True once the sound has been decoded to its end (always without sound
  // or with the sound skipped).
  bool AudioEnded() const;
  // The buffered PCM. It starts at movie time 0: silence stands in for the
  // time before the first sound sample.
  const uint8_t* PcmData() const;
  size_t PcmBytes() const;
  void ConsumePcm(size_t bytes);
  // Where the sound of the file ends in milliseconds, from the packets read
  // so far (also when the sound is skipped); -1 without sound.
  int64_t AudioEndMs() const;

  // Makes reads fail from now on (another thread may call it): used to stop
  // a decoding thread that is inside a read.
  void Interrupt();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// What Update reports.
enum class MovieStatus {
  kNotRunning,  // opened, Run not called yet (or Open failed)
  kPlaying,
  kEnded,       // the last frame has been presented and the sound has drained
  kStopped,     // Stop was called
};

struct MovieDecoderOptions {
  // The engine clock, used when there is no sound or no sink, and to run
  // out a movie whose picture lasts longer than its sound. nullptr: the
  // real clock. Only the main thread reads it.
  IClock* clock = nullptr;
  // Where the sound goes; nullptr plays the movie silent. Must outlive the
  // decoder (or its Stop).
  IMovieAudioSink* audio_sink = nullptr;
};

class CMovieDecoder {
 public:
  CMovieDecoder();
  // Stops and joins the decoding thread at once.
  ~CMovieDecoder();
  CMovieDecoder(const CMovieDecoder&) = delete;
  CMovieDecoder& operator=(const CMovieDecoder&) = delete;

  // Main thread. Opens the movie (see CMovieReader::Open; the decoder owns
  // file afterwards) and, when it has sound and a sink was given, starts the
  // sink. Both frame slots start black.
  MovieOpenResult Open(FILE* file, const MovieDecoderOptions& options);
  MovieOpenResult OpenPath(const std::string& path, const MovieDecoderOptions& options);

  const CMovieInfo& Info() const;
  // True when the sound goes to the sink (it has sound and the sink started).
  bool PlaysAudio() const;

  // Main thread: starts the decoding thread; the engine clock counts from
  // here. False when not opened, already started or stopped, or when no
  // thread can be made.
  bool Run();
  // Main thread, once per drawn frame: samples the movie clock, waits until
  // every frame due by then is in the front slot, and reports the status.
  MovieStatus Update();
  // Main thread, not while the front frame is locked: stops and joins the
  // decoding thread at once (it never waits for the movie to end). The
  // frame slots stay readable.
  void Stop();

  // Main thread: the front frame, with the frame lock held until
  // UnlockFrontFrame (the decoding thread cannot flip meanwhile). changed
  // tells whether it is another frame than at the previous call (true at
  // the first call). Never nullptr once opened; before any frame has been
  // presented the front frame is black and its number is -1.
  const CMovieFrame* LockFrontFrame(bool* changed);
  void UnlockFrontFrame();

  // Movie time in milliseconds at the last Update (-1 before the first).
  int64_t TimeMs() const { return time_ms_; }
  // How many frames the thread has presented (flipped to the front).
  int64_t PresentedFrames();

 private:
  struct Shared;
  void ThreadMain();
  int64_t SampleClock();

  std::unique_ptr<CMovieReader> reader_;
  std::unique_ptr<Shared> shared_;
  MovieDecoderOptions options_;
  CRealClock real_clock_;  // the clock of options without one
  bool opened_ = false;
  bool audio_to_sink_ = false;
  bool running_ = false;
  bool stopped_ = false;
  bool ended_ = false;
  uint32_t run_clock_ms_ = 0;
  int64_t time_ms_ = -1;
  // Runs the clock on once the sound has played out.
  bool drained_ = false;
  int64_t drain_time_ms_ = 0;
  uint32_t drain_clock_ms_ = 0;
  int64_t last_serial_seen_ = -1;
};
