// A small PNG encoder over libpng, for test fixtures and the sample game's
// generated pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum class PngColour {
  kGrey = 0,        // one sample per pixel
  kRgb = 2,         // R, G, B
  kPalette = 3,     // one index per pixel into the palette
  kGreyAlpha = 4,   // grey, alpha
  kRgba = 6,        // R, G, B, A
};

struct PngPicture {
  int width = 0;
  int height = 0;
  PngColour colour = PngColour::kRgba;
  int bit_depth = 8;       // 1, 2, 4, 8 or 16, as the colour type allows
  bool interlaced = false; // Adam7
  // Rows top first, each exactly RowBytes() long, in the PNG's own layout:
  // samples of 16 bits are big-endian, samples below 8 bits are packed
  // from the high bits.
  std::vector<uint8_t> rows;
  // Palette entries as R, G, B triples (kPalette only).
  std::vector<uint8_t> palette;

  size_t RowBytes() const;
};

// Encodes the picture. False (with *out emptied) when libpng refuses it or
// the rows do not match the size.
bool EncodePng(const PngPicture& picture, std::vector<uint8_t>* out);

// An 8-bit RGBA picture from R, G, B, A bytes, rows top first.
PngPicture MakeRgbaPicture(int width, int height, const std::vector<uint8_t>& rgba);
