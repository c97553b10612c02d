// The sample game (sample/ of the source tree) built for a test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/adv_process.h"
#include "resources/game_archives.h"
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

// Runs the built program in a sample game directory. Every sample game has
// the same title; headless runs never take each other for a second copy.
inline AdvRun RunSampleGame(const std::string& game_dir, const std::vector<std::string>& args) {
  return RunAdv(game_dir, args);
}

// Opens the four archives of a built sample game as the program does at
// start-up.
inline ::testing::AssertionResult OpenSamplePacks(GameArchives& archives, const std::string& game_dir) {
  const struct {
    CPackFile* pack;
    const char* name;
  } packs[] = {{&archives.system, "system.pkd"},
               {&archives.bg, "bg.pkd"},
               {&archives.chr, "chr.pkd"},
               {&archives.thumb, "thumb.pkd"}};
  for (const auto& p : packs) {
    if (!p.pack->Open(game_dir + "/" + p.name)) return ::testing::AssertionFailure() << p.name << " does not open";
  }
  return ::testing::AssertionSuccess();
}
