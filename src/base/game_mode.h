// GameMode values: the screen shown. The game object dispatches each frame
// to the screen of its mode.
#pragma once

#include <cstdint>

enum : int32_t {
  kModeNone = 0,  // before CADV::Init
  kModeOpening = 1,
  kModeStory = 2,
  kModeSaveLoad = 3,
  kModeOptions = 4,
  kModeRollback = 5,
  kModeTitle = 6,
  kModeCgGallery = 8,
  kModeMemories = 9,
  kModeMovieGallery = 11,
  kModeSoundGallery = 12,
};
constexpr int kGameModeCount = 13;  // GameMode 0..12 may have a screen
