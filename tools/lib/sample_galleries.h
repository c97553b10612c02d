// The sample game's gallery pictures, drawn by code:
//   system.pkd  "CONFIG\CGMODE.png", "CONFIG\OMOIDEMODE.png" and
//               "CONFIG\SOUNDMODE.png" (800x600 opaque, the backgrounds of
//               the CG, memories and sound galleries) and
//               "CONFIG\no_release.png" (160x120, the placeholder of a
//               locked thumbnail);
//   thumb.pkd   "THUMB\CGMODE\01.png" .. "03.png" and
//               "THUMB\OMOIDEMODE\01.png" .. "03.png" (160x120 opaque).
//
// Every 16x16 tile of a picture (the pieces the galleries cut them into)
// has its own colour: the column raises the red, the row the green, and
// each picture has a blue and a base of its own, with a lighter and a
// darker tile alternating like a checker, so a tile drawn from the wrong
// texels or in the wrong place shows at once. A white notch marks the
// top-left corner and the picture's name or number stands on it; the last
// 8 pixel rows of a background and of a thumbnail (the half tiles of the
// last row) are a light band.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct SampleGalleryPicture {
  std::string archive;  // "system" or "thumb"
  std::string name;     // the member name
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows top first
};

constexpr int kSampleCgThumbnails = 3;
constexpr int kSampleMemoriesThumbnails = 3;

// Every gallery picture of the sample game.
std::vector<SampleGalleryPicture> DrawSampleGalleryPictures();
// The one named, or an empty picture (width 0) for an unknown name.
SampleGalleryPicture DrawSampleGalleryPicture(const std::string& name);
// The pictures encoded as PNG members of the two archives. False when
// encoding fails.
bool BuildSampleGalleryPictures(std::vector<std::pair<std::string, std::vector<uint8_t>>>* system_members,
                                std::vector<std::pair<std::string, std::vector<uint8_t>>>* thumb_members);
