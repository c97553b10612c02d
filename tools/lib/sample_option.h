// The sample game's option screen picture, drawn by code, a member of
// system.pkd: "CONFIG\OPTION.png", 800x600 opaque RGB in the cell pattern
// of sample_screen_picture.h, titled "OPTION".
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

extern const char kSampleOptionPictureName[];
// RGBA bytes, rows top first.
std::vector<uint8_t> DrawSampleOptionPicture();
// The picture as a member of system.pkd. False when encoding fails.
bool BuildSampleOptionPicture(std::vector<std::pair<std::string, std::vector<uint8_t>>>* members);
