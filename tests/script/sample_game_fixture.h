// The sample game built once for a test suite and played in-process: each
// test starts in the game directory without the player's files, with the
// four archives open and the game object started.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "adv_test_host.h"
#include "resources/pack_file.h"
#include "sample_game.h"
#include "temp_dir.h"

// The sample game built once for the test suite, in game_ (built_ tells
// whether it was).
class SampleGameSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    temp_ = new TempDir;
    game_ = *temp_ / "game";
    built_ = BuildFreshSampleGame(game_);
  }
  static void TearDownTestSuite() {
    delete temp_;
    temp_ = nullptr;
  }

  static inline TempDir* temp_ = nullptr;
  static inline std::string game_;
  static inline bool built_ = false;
};

class SampleGameTest : public SampleGameSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(built_);
    for (const char* file : {"system.dat", "data.dat", "text.dat"}) std::filesystem::remove(game_ + "/" + file);
    chdir_ = std::make_unique<ScopedChdir>(game_);
    ASSERT_TRUE(OpenSamplePacks(host_.archives(), game_));
    ASSERT_TRUE(host_.Start());
  }
  void TearDown() override {
    host_.Stop();
    chdir_.reset();
  }

  CADV& adv() { return host_.adv(); }

  std::unique_ptr<ScopedChdir> chdir_;
  AdvTestHost host_;
};
