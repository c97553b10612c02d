// The sample game (sample/ of the source tree) built for a test.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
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

// The sample game has one title, and a copy of the game started while
// another with the same title runs ends at once (single instance, for the
// whole user). A test that runs the built sample game holds this lock
// meanwhile, so test programs that run side by side, of this build or
// another, take turns.
class SampleGameRunLock {
 public:
  SampleGameRunLock()
      : fd_(open((std::filesystem::temp_directory_path() / "adv-sample-game-run.lock").c_str(),
                 O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~SampleGameRunLock() {
    if (fd_ >= 0) close(fd_);
  }
  SampleGameRunLock(const SampleGameRunLock&) = delete;
  SampleGameRunLock& operator=(const SampleGameRunLock&) = delete;

 private:
  int fd_;
};
