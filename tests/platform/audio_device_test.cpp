// Opening the sound output on a thread of its own.
#include "platform/audio_device.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/sync_event.h"

namespace {

TEST(AudioDeviceOpeningTest, TakeGetsTheOutcomeWithoutWaitingForTheCleaningUp) {
  // An opening that failed and then shuts its driver down for a long
  // while: Take must not wait for that.
  CSyncEvent may_finish(true);
  std::atomic<bool> cleaned_up{false};
  {
    CAudioDeviceOpening opening([&](const CAudioDeviceOpening::Decide& decide) {
      decide(nullptr);
      may_finish.Wait(10000);  // the limit is a safety net only
      cleaned_up = true;
    });
    EXPECT_EQ(opening.Take(), nullptr);
    EXPECT_FALSE(cleaned_up) << "Take waited for the cleaning up";
    may_finish.Set();
  }
  EXPECT_TRUE(cleaned_up) << "the opening ended before its thread";
}

TEST(AudioDeviceOpeningTest, OutcomesAreTakenOnce) {
  const struct {
    const char* what;
    bool decides;
    bool opens;
  } cases[] = {{"a device opens", true, true}, {"none opens", true, false}, {"the opener never decides", false, false}};
  for (const auto& c : cases) {
    CAudioDeviceOpening opening([&c](const CAudioDeviceOpening::Decide& decide) {
      if (!c.decides) return;
      decide(c.opens ? std::make_unique<CNullAudioDevice>(44100) : nullptr);
      decide(std::make_unique<CNullAudioDevice>(22050));  // only the first outcome counts
    });
    std::unique_ptr<CAudioDevice> device = opening.Take();
    ASSERT_EQ(device != nullptr, c.opens) << c.what;
    if (device) {
      EXPECT_EQ(device->OutputRate(), 44100u) << c.what;
    }
    EXPECT_EQ(opening.Take(), nullptr) << c.what << ": taken twice";
  }
}

TEST(SystemAudioOpeningTest, OpensThroughTheDriverSdlIsTold) {
  // SDL's dummy driver stands for a machine with a sound card; a driver
  // that does not exist for one without.
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string kept = before ? before : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::unique_ptr<CAudioDevice> device = StartOpeningSystemAudioDevice()->Take();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->OutputRate(), kAudioOutputRate);
  device.reset();
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_EQ(StartOpeningSystemAudioDevice()->Take(), nullptr);
  if (before) {
    setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
}

}  // namespace
