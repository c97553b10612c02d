// Cutting a picture into the 16 x 16 cells of a layer's textures: cell
// (c, r) of a grid `columns` wide is number n = columns x r + c; it lies in
// texture n / 256 at tile t = n mod 256, whose texels start at
// ((t mod 16) x 16, (t / 16) x 16). The background channels and the
// character buffers share this mapping.
#pragma once

#include "resources/dynamic_texture.h"
#include "resources/image.h"

constexpr int kLayerCellSize = 16;

// Copies the top-left width x height pixels of the picture into the cells
// of a columns x rows grid and uploads the texture_count textures; the part
// of a cell outside width x height stays transparent. tile is the
// 256 x 256 work picture the textures are assembled in (its contents are
// replaced).
void UploadLayerCells(const CImage32& picture, int width, int height, int columns, int rows, CImage32* tile,
                      CDynamicTexture* textures, int texture_count);
