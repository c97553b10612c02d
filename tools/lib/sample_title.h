// The sample game's title pictures, drawn by code, members of system.pkd:
// "SYSTEM\TITLE\title.png" (800x600, the title background) and
// "SYSTEM\TITLE\0.png" .. "SYSTEM\TITLE\6.png" (256x48 RGBA, the seven
// menu items).
//
// Each menu item is a band of its own colour over the top 32 rows (the
// item's hit box) with its name in black, a white border and an
// orientation notch in its top-left corner; its lower 16 rows are clear but
// for a faint line under the band, so the part of a picture that reaches
// into the next item's place shows too. The colours are light, so the
// title's yellowish tint of the items that are not selected shows. The
// background is a gradient with a 50-pixel grid and the game's name.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

constexpr int kSampleTitleItems = 7;
constexpr int kSampleTitleItemWidth = 256;
constexpr int kSampleTitleItemHeight = 48;
constexpr int kSampleTitleBandHeight = 32;

// Item i's fill colour 0xRRGGBB and name.
uint32_t SampleTitleItemColour(int item);
const char* SampleTitleItemName(int item);

// RGBA bytes (rows top first).
std::vector<uint8_t> DrawSampleTitleItem(int item);
std::vector<uint8_t> DrawSampleTitleBackground();

// Every picture as a member of system.pkd: name and PNG bytes. False when
// encoding fails.
bool BuildSampleTitlePictures(std::vector<std::pair<std::string, std::vector<uint8_t>>>* members);
