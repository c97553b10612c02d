// The tile sizes every gallery screen shares: the background picture and
// the thumbnails are cut into 16x16 tiles.
#pragma once

constexpr int kGalleryBgTextures = 8;  // an 800x600 picture in 1900 tiles
constexpr int kGalleryThumbCols = 10;  // a 160x120 thumbnail in 16x16 tiles
constexpr int kGalleryThumbRows = 8;   //   (the last row 8 pixels high)
