#include "sample_movie.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "platform/movie_encoder.h"
#include "sample_build.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kFps = 25;

struct Rgb {
  uint8_t r, g, b;
};

// A colour of its own for each movie number.
Rgb MovieColour(int32_t number) {
  static const Rgb kColours[10] = {{40, 60, 140},  {140, 40, 40}, {40, 120, 60}, {120, 90, 30},
                                   {90, 40, 120},  {30, 110, 120}, {130, 60, 90}, {70, 90, 40},
                                   {60, 60, 60},   {120, 50, 20}};
  return kColours[number % 10];
}

// The seven segments of a digit: a top, b top right, c bottom right,
// d bottom, e bottom left, f top left, g middle.
uint8_t DigitSegments(int32_t digit) {
  static const uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  return kSegments[digit % 10];
}

class Canvas {
 public:
  Canvas(uint8_t* rgb, int32_t pitch, int32_t width, int32_t height)
      : rgb_(rgb), pitch_(pitch), width_(width), height_(height) {}

  void Fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgb c) {
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > width_) x1 = width_;
    if (y1 > height_) y1 = height_;
    for (int32_t y = y0; y < y1; ++y) {
      uint8_t* p = rgb_ + static_cast<size_t>(y) * pitch_ + 3 * x0;
      for (int32_t x = x0; x < x1; ++x, p += 3) {
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
      }
    }
  }

  // A seven-segment digit in the box (x, y, w, h).
  void Digit(int32_t digit, int32_t x, int32_t y, int32_t w, int32_t h, Rgb c) {
    const int32_t t = w / 6;  // segment thickness
    const int32_t mid = y + h / 2;
    const uint8_t s = DigitSegments(digit);
    if (s & 0x01) Fill(x, y, x + w, y + t, c);
    if (s & 0x02) Fill(x + w - t, y, x + w, mid, c);
    if (s & 0x04) Fill(x + w - t, mid, x + w, y + h, c);
    if (s & 0x08) Fill(x, y + h - t, x + w, y + h, c);
    if (s & 0x10) Fill(x, mid, x + t, y + h, c);
    if (s & 0x20) Fill(x, y, x + t, mid, c);
    if (s & 0x40) Fill(x, mid - t / 2, x + w, mid + t - t / 2, c);
  }

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

 private:
  uint8_t* rgb_;
  int32_t pitch_;
  int32_t width_;
  int32_t height_;
};

void DrawPicture(const SampleMovieFile& movie, int32_t frame, uint8_t* rgb, int32_t pitch) {
  Canvas canvas(rgb, pitch, movie.width, movie.height);
  const int32_t w = movie.width;
  const int32_t h = movie.height;
  const Rgb base = MovieColour(movie.number);
  // A slow vertical gradient of the movie's colour.
  for (int32_t band = 0; band < 8; ++band) {
    const int32_t k = 60 + band * 10;
    Rgb c = {static_cast<uint8_t>(base.r * k / 100), static_cast<uint8_t>(base.g * k / 100),
             static_cast<uint8_t>(base.b * k / 100)};
    canvas.Fill(0, h * band / 8, w, h * (band + 1) / 8, c);
  }
  // Up is where the white bar is.
  canvas.Fill(0, 0, w, h / 20, Rgb{240, 240, 240});
  // A square that circles the digit, so motion shows.
  const double angle = 2.0 * kPi * frame / (kFps * 2);
  const int32_t side = h / 10;
  const int32_t cx = w / 2 + static_cast<int32_t>(std::cos(angle) * w / 3);
  const int32_t cy = h / 2 + static_cast<int32_t>(std::sin(angle) * h / 3);
  canvas.Fill(cx - side / 2, cy - side / 2, cx + side / 2, cy + side / 2, Rgb{250, 220, 60});
  // The movie's number.
  const int32_t dh = h / 2;
  const int32_t dw = dh / 2;
  canvas.Digit(movie.number, (w - dw) / 2, (h - dh) / 2, dw, dh, Rgb{255, 255, 255});
  // Progress along the bottom.
  const int32_t bar = w * (frame + 1) / movie.frames;
  canvas.Fill(0, h - h / 30, bar, h, Rgb{255, 255, 255});
}

// The movie's tone: a pitch per number, with a blip at each full second.
void FillSound(const SampleMovieFile& movie, int64_t first, int16_t* samples, int32_t count) {
  const double hz = 220.0 * std::pow(2.0, movie.number / 12.0);
  const int32_t rate = movie.sample_rate;
  for (int32_t i = 0; i < count; ++i) {
    const int64_t n = first + i;
    const double t = static_cast<double>(n) / rate;
    double v = 0.25 * std::sin(2.0 * kPi * hz * t);
    const double since_second = t - std::floor(t);
    if (since_second < 0.08) v += 0.3 * std::sin(2.0 * kPi * 1760.0 * t) * (1.0 - since_second / 0.08);
    // Fade in and out over 50 ms, so the movie neither starts nor ends with a click.
    const double total = static_cast<double>(movie.frames) / kFps;
    const double edge = std::fmin(t, total - t);
    if (edge < 0.05) v *= std::fmax(edge, 0.0) / 0.05;
    const int16_t s = static_cast<int16_t>(std::lround(v * 32767.0));
    for (int32_t c = 0; c < movie.channels; ++c) samples[i * movie.channels + c] = s;
  }
}

bool GenerateSampleMovies(SampleGame& game, std::string* error) {
  // The movies are encoded side by side (each encoder on one thread, so the
  // files are the same whatever the machine), then written in order.
  const std::vector<SampleMovieFile> movies = SampleMovieFiles();
  std::vector<std::vector<uint8_t>> bytes(movies.size());
  std::vector<std::string> errors(movies.size());
  std::vector<char> ok(movies.size(), 0);
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < movies.size();) {
      ok[i] = EncodeSampleMovie(movies[i], &bytes[i], &errors[i]) ? 1 : 0;
    }
  };
  const unsigned workers = std::max(1u, std::min(std::thread::hardware_concurrency(), 8u));
  std::vector<std::thread> threads;
  for (unsigned w = 1; w < workers; ++w) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  for (size_t i = 0; i < movies.size(); ++i) {
    if (!ok[i]) {
      *error = movies[i].path + ": " + errors[i];
      return false;
    }
    if (!game.WriteLoose(movies[i].path, bytes[i], error)) return false;
  }
  return true;
}

}  // namespace

std::vector<SampleMovieFile> SampleMovieFiles() {
  std::vector<SampleMovieFile> files;
  struct Folder {
    const char* dir;
    int32_t width, height, rate, channels;
  };
  const Folder folders[] = {{"DATA\\1\\", 800, 600, 44100, 2}, {"DATA\\2\\", 320, 240, 22050, 1}};
  for (const Folder& f : folders) {
    files.push_back({std::string(f.dir) + "opening", 0, f.width, f.height, 4 * kFps, f.rate, f.channels});
    for (int32_t k = 1; k <= 9; ++k) {
      files.push_back({std::string(f.dir) + "f" + std::to_string(k) + "add", k, f.width, f.height,
                       2 * kFps, f.rate, f.channels});
    }
  }
  files.push_back({"MOVIE\\f1add.mpg", 1, 800, 600, 3 * kFps, 44100, 2});
  return files;
}

bool EncodeSampleMovie(const SampleMovieFile& movie, std::vector<uint8_t>* bytes, std::string* error) {
  MovieEncodeOptions o;
  o.width = movie.width;
  o.height = movie.height;
  o.fps = kFps;
  o.frame_count = movie.frames;
  o.video_kbps = movie.width >= 640 ? 2500 : 800;
  o.fill_picture = [&movie](int32_t frame, uint8_t* rgb, int32_t pitch) { DrawPicture(movie, frame, rgb, pitch); };
  o.sample_rate = movie.sample_rate;
  o.channels = movie.channels;
  o.audio_kbps = movie.channels == 2 ? 192 : 64;
  o.fill_sound = [&movie](int64_t first, int16_t* samples, int32_t count) {
    FillSound(movie, first, samples, count);
  };
  return EncodeMovieToMemory(o, bytes, error);
}

ADV_SAMPLE_GENERATOR(movie, GenerateSampleMovies);
