// Cutting a picture into the 16 x 16 cells of a layer's textures: cell
// (c, r) of a grid `columns` wide is number n = columns x r + c; it lies in
// texture n / 256 at tile t = n mod 256, whose texels start at
// ((t mod 16) x 16, (t / 16) x 16). The background channels and the
// character buffers share this mapping.
//
// CLayerCells assembles the textures of one picture in memory: a PNG
// member is decoded straight into the cells, a row at a time, and only the
// texels no picture row reaches are cleared; then the textures are
// uploaded in one go. Nothing of it is kept after the load.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "resources/dynamic_texture.h"
#include "resources/image.h"

class CPackFile;

constexpr int kLayerCellSize = 16;

class CLayerCells {
 public:
  // A columns x rows grid on texture_count textures, taking the top-left
  // width x height pixels of a picture (the layer's picture size).
  CLayerCells(int columns, int rows, int texture_count, int width, int height);
  ~CLayerCells();
  CLayerCells(const CLayerCells&) = delete;
  CLayerCells& operator=(const CLayerCells&) = delete;

  // Decodes the named member of pack into the cells: the part of the layer
  // that a smaller picture does not reach stays transparent. The result is
  // CImage32::LoadPngFromPack's (0, -1 not decoded, -2 out of memory); on a
  // failure the cells hold nothing.
  int Load(const std::string& member, const CPackFile& pack);
  // The same from a picture already decoded.
  bool Cut(const CImage32& picture);

  // The size of the picture loaded or cut.
  int PictureWidth() const { return picture_width_; }
  int PictureHeight() const { return picture_height_; }

  // Uploads the cells into textures[0 .. texture_count - 1].
  void Upload(CDynamicTexture* textures) const;

 private:
  class PngSink;

  // Makes the textures' memory for a picture of this size and clears what
  // it will not cover. False when memory cannot be had.
  bool Prepare(int picture_width, int picture_height);
  // Puts picture row y (`channels` bytes a pixel; 4 is B, G, R, A already,
  // from a decoded picture) into its cells.
  void PlaceRow(int y, const uint8_t* pixels, int channels, bool bgra);

  int columns_;
  int rows_;
  int texture_count_;
  int width_;
  int height_;
  int cut_width_ = 0;
  int cut_height_ = 0;
  int picture_width_ = 0;
  int picture_height_ = 0;
  std::unique_ptr<uint8_t[]> texels_;  // texture_count 256 x 256 B, G, R, A textures
};
