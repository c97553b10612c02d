// The full-screen pictures of the sample game's menu screens (save/load,
// options), drawn by code: 800x600 opaque RGB.
//
// Every 16x16 cell of the screen (the pieces the screens cut their
// pictures into) has its own colour: the column raises the red, the row
// the green, the blue is the picture's own, and a lighter and a darker cell
// alternate like a checker, so a cell drawn from the wrong texels or in the
// wrong place shows at once. A white notch marks the top-left corner, the
// picture's title stands at the top, and the last 8 pixel rows (the half
// cells of the last row) are a lighter band.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kSampleScreenWidth = 800;
constexpr int kSampleScreenHeight = 600;

// RGBA bytes, rows top first.
std::vector<uint8_t> DrawSampleScreenPicture(const char* title, int blue);
