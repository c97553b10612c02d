// A game object built alone, without the program that would own its input
// devices and hold its clock: it is given input devices without a source
// (every query reports nothing) and the real clock, or the test's clock.
// The input devices and the real clock outlive every game object made
// here; a test's clock must outlive the game object it is given to.
#pragma once

#include <memory>

#include "app/adv.h"
#include "base/input_devices.h"
#include "platform/platform_clock.h"

inline std::unique_ptr<CADV> MakeLoneGame(IClock* clock = nullptr) {
  static CInputDevices no_input;
  static CRealClock real_clock;
  return std::make_unique<CADV>(no_input, clock != nullptr ? *clock : real_clock);
}
