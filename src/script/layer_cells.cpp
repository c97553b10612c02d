/*
 * Packs a picture's 16 x 16 cells into a 256 x 256 work picture, uploading it whenever its 256
 * tiles are full and clearing it so that old cells do not show in the next texture.
 */
#include "script/layer_cells.h"

#include <algorithm>

void UploadLayerCells(const CImage32& picture, int width, int height, int columns, int rows, CImage32* tile,
                      CDynamicTexture* textures, int texture_count) {
  constexpr int kCell = kLayerCellSize;
  tile->Create(256, 256);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const int n = columns * r + c;
      // With 50 columns, cell (10, 5) is n = 260: texture 1, tile 4, texels from (64, 0).
      const int t = n % 256;
      // A width of 40 leaves 8 pixels for the third column and nothing for later ones.
      const int w = std::min(kCell, width - kCell * c);
      const int h = std::min(kCell, height - kCell * r);
      if (w > 0 && h > 0) tile->Blit(picture, (t % 16) * kCell, (t / 16) * kCell, w, h, kCell * c, kCell * r);
      if (t == 255) {
        textures[n / 256].Upload(*tile);
        tile->Fill(0);
      }
    }
  }
  // The last texture is only partly filled by the grid.
  textures[texture_count - 1].Upload(*tile);
}
