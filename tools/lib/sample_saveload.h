// The sample game's save/load screen pictures, drawn by code, members of
// system.pkd: "CONFIG\load.png" and "CONFIG\save.png", 800x600 opaque RGB.
//
// Every 16x16 cell of the screen (the pieces the screen cuts the pictures
// into) has its own colour: the column raises the red, the row the green,
// and the two pictures differ in their blue (load bluish, save dark), with
// a lighter and a darker cell alternating like a checker, so a cell drawn
// from the wrong texels or in the wrong place shows at once. A white notch
// marks the top-left corner, the picture's name stands at the top, and the
// last 8 pixel rows (the half cells of the last row) are a lighter band.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

constexpr int kSampleSaveLoadLoad = 0;
constexpr int kSampleSaveLoadSave = 1;

// The picture's member name ("CONFIG\load.png" or "CONFIG\save.png").
const char* SampleSaveLoadPictureName(int picture);
// RGBA bytes, rows top first.
std::vector<uint8_t> DrawSampleSaveLoadPicture(int picture);
// Both pictures as members of system.pkd. False when encoding fails.
bool BuildSampleSaveLoadPictures(std::vector<std::pair<std::string, std::vector<uint8_t>>>* members);
