// The sample game's movies, made by code: short MPEG-1 movies with sound,
// as loose files of the game directory.
//
//   DATA\1\opening, DATA\1\f1add .. f9add   800x600, 44100 Hz stereo
//   DATA\2\opening, DATA\2\f1add .. f9add   320x240, 22050 Hz mono (the
//                                           low-resolution set)
//   MOVIE\f1add.mpg                         800x600, the script's movie
//
// The movies under DATA\ have no extension. Every picture shows the movie's
// number (0 for the opening) as a large digit, a bar at the top edge that
// marks which way is up, and a progress bar along the bottom; the sound is a
// tone of the movie's own pitch with a short blip at every second.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SampleMovieFile {
  std::string path;  // game path, "\" separated
  int32_t number;    // 0 opening, 1..9 for f1add..f9add
  int32_t width;
  int32_t height;
  int32_t frames;    // at 25 frames per second
  int32_t sample_rate;
  int32_t channels;
};

// What the generator writes.
std::vector<SampleMovieFile> SampleMovieFiles();

// Encodes one of them.
bool EncodeSampleMovie(const SampleMovieFile& movie, std::vector<uint8_t>* bytes, std::string* error);
