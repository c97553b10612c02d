// A small Ogg Vorbis encoder over libvorbisenc, for test fixtures and the
// sample game's generated music and voices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Encodes frames frames of interleaved 16-bit PCM (channels 1 or 2) at
// rate Hz with variable bit rate quality -0.1..1.0. The stream keeps its
// exact length, so a decoder gives back exactly frames frames. False (with
// *out emptied) when the encoder refuses the parameters.
bool EncodeOggVorbis(const int16_t* samples, size_t frames, int channels, int rate, float quality,
                     std::vector<uint8_t>* out);
