// The PNG decoder for the pictures the game loads all the time: 8-bit RGB
// or RGBA, not interlaced, made of the header, the image data and ancillary
// chunks only. The whole file is checked before any row comes out -- the
// CRC of every chunk, the zlib stream with its Adler-32, the exact amount
// of image data and every row's filter -- then the zlib stream is inflated
// in one piece (libdeflate) and the rows are restored and handed out one
// by one, top row first.
//
// Every other file it turns down without handing out a row, and the
// caller decodes it with libpng (image.h). libpng thus keeps the last word
// on which files are accepted and which fail: this decoder takes only
// files that libpng reads without a complaint, and gives the same pixels.
// The one exception is a zlib stream that uses the two length codes
// DEFLATE leaves unassigned (286 and 287): libdeflate reads them as a
// length of 258, zlib refuses them. No encoder writes them, and damage
// that would bring them in breaks the chunk's CRC first.
#pragma once

#include <cstddef>
#include <cstdint>

// Takes the restored rows of a picture.
class IPngRowSink {
 public:
  virtual ~IPngRowSink() = default;
  // The picture's size, once, before the first row; false stops the
  // decoding (no row follows).
  virtual bool Begin(int width, int height) = 0;
  // Row y: width pixels of `channels` bytes each, R, G, B (3) or R, G, B, A
  // (4), in PNG order. The bytes stay valid only during the call; the
  // buffer holds at least 4 readable bytes past the row's end.
  virtual void Row(int y, const uint8_t* pixels, int channels) = 0;
};

// True when every row went to the sink; false when the file is not one
// this decoder takes, is damaged, or the sink's Begin said no. On false no
// row was handed out.
bool DecodePlainPng(const uint8_t* data, size_t size, IPngRowSink* sink);

// Writes count pixels of `channels` bytes (R, G, B or R, G, B, A) as B, G,
// R, A, alpha 255 for RGB. Reads up to 4 bytes past the last input pixel.
void PngPixelsToBgra(uint8_t* out, const uint8_t* in, size_t count, int channels);
