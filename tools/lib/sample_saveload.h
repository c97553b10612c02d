// The sample game's save/load screen pictures, drawn by code, members of
// system.pkd: "CONFIG\load.png" and "CONFIG\save.png", 800x600 opaque RGB,
// in the cell pattern of sample_screen_picture.h; the two differ in their
// blue (load bluish, save dark) and in their title.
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
