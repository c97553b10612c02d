// The sample game (sample/ of the source tree) built for a test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "sample_build.h"

// Builds the sample game with its generated assets into game_dir, without
// any player files of an earlier build.
inline ::testing::AssertionResult BuildFreshSampleGame(const std::string& game_dir) {
  SampleBuildOptions options;
  options.keep_player_files = false;
  std::string error;
  if (!BuildSampleGame(std::string(ADV_SOURCE_DIR) + "/sample", game_dir, options, &error))
    return ::testing::AssertionFailure() << error;
  return ::testing::AssertionSuccess();
}
