/*
 * Checks how key, button, wheel and Alt+Enter events are latched between polls and queries. The
 * table tests script runs of polls: they set the virtual source, update the keyboard or mouse,
 * then ask the devices. A press or wheel query uses up what it reports, so whether and when a row
 * asks is part of the case, while the held state can be read freely. State carries from poll to
 * poll within a case, and a new case starts with a new source and new devices.
 */
#include "base/input_devices.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/platform_input.h"

namespace {

// One poll of a key (or button) and what the query right after it says.
struct KeyPoll {
  bool active;        // false: the window is in the background, the poll fails
  bool down;          // the key's state at the source
  bool ask;           // query IsKeyPressed after the poll
  bool want_pressed;  // (when asked)
  bool want_held;     // IsKeyDown after the poll
};

struct LatchCase {
  const char* name;
  std::vector<KeyPoll> polls;
};

constexpr bool kOn = true;
constexpr bool kOff = false;

// The first case in full: the key goes down and the query reports it; in the next two polls it is
// still down, so the press is gone but the held state stays. A poll with active off changes
// neither the latch nor the held state, whatever the source says.
const LatchCase kLatchCases[] = {
    {"held over frames is reported once",
     {{kOn, kOn, kOn, kOn, kOn}, {kOn, kOn, kOn, kOff, kOn}, {kOn, kOn, kOn, kOff, kOn}}},
    {"a press asked for late is still reported while held",
     {{kOn, kOn, kOff, kOff, kOn}, {kOn, kOn, kOff, kOff, kOn}, {kOn, kOn, kOn, kOn, kOn}}},
    {"a press released before anyone asked is forgotten",
     {{kOn, kOn, kOff, kOff, kOn}, {kOn, kOff, kOn, kOff, kOff}}},
    {"each new press is reported",
     {{kOn, kOn, kOn, kOn, kOn}, {kOn, kOff, kOn, kOff, kOff}, {kOn, kOn, kOn, kOn, kOn}}},
    {"a failed poll keeps the held state until the next good one",
     {{kOn, kOn, kOn, kOn, kOn}, {kOff, kOff, kOn, kOff, kOn}, {kOff, kOff, kOff, kOff, kOn},
      {kOn, kOff, kOn, kOff, kOff}}},
    {"a failed poll keeps an unreported press",
     {{kOn, kOn, kOff, kOff, kOn}, {kOff, kOff, kOn, kOn, kOn}}},
    {"a press made while in the background is seen at the next good poll",
     {{kOff, kOn, kOn, kOff, kOff}, {kOn, kOn, kOn, kOn, kOn}}},
};

// One device of the latch rule: how its state is set at the source, polled
// and queried.
struct LatchDevice {
  const char* name;
  std::function<void(CVirtualInputSource&, bool)> set;
  std::function<void(CInputDevices&)> poll;
  std::function<bool(CInputDevices&)> pressed;
  std::function<bool(const CInputDevices&)> held;
};

// The lambdas copy the button number, so they stay valid after this function returns. UpdateMouse
// takes no number, which is why poll captures nothing.
LatchDevice Button(const char* name, int button) {
  return {name, [button](CVirtualInputSource& s, bool down) { s.SetButton(button, down); },
          [](CInputDevices& i) { i.UpdateMouse(); },
          [button](CInputDevices& i) { return i.IsMouseButtonPressed(button); },
          [button](const CInputDevices& i) { return i.IsMouseButtonDown(button); }};
}

TEST(InputDevicesTest, KeysAndButtonsLatchTheirPresses) {
  const LatchDevice devices[] = {
      {"Space", [](CVirtualInputSource& s, bool down) { s.SetKey(kDikSpace, down); },
       [](CInputDevices& i) { i.UpdateKeyboard(); }, [](CInputDevices& i) { return i.IsKeyPressed(kDikSpace); },
       [](const CInputDevices& i) { return i.IsKeyDown(kDikSpace); }},
      Button("left button", 0),
      Button("right button", 1),
      Button("middle button", 2),
  };
  for (const LatchDevice& device : devices) {
    for (const LatchCase& c : kLatchCases) {
      CVirtualInputSource source;
      CInputDevices input;
      ASSERT_TRUE(input.Initialize(&source));
      int n = 0;
      for (const KeyPoll& poll : c.polls) {
        ++n;
        source.SetActive(poll.active);
        // The state is set even when the source is inactive: that is how a press made in the
        // background is there for the next good poll to find.
        device.set(source, poll.down);
        device.poll(input);
        // Asking clears the press, so a row that leaves it unasked must skip the call; reading the
        // held state afterwards shows that the query does not disturb it.
        if (poll.ask) {
          EXPECT_EQ(device.pressed(input), poll.want_pressed) << device.name << ": " << c.name << ", poll " << n;
        }
        EXPECT_EQ(device.held(input), poll.want_held) << device.name << ": " << c.name << ", poll " << n;
      }
    }
  }
}

// After a failed Initialize the updates and queries must still be callable. Buttons -1 and 3 lie
// just outside the 0 to 2 used above.
TEST(InputDevicesTest, QueriesWithoutASourceOrOutOfRangeReportNothing) {
  CInputDevices input;
  EXPECT_FALSE(input.Initialize(nullptr));
  input.UpdateKeyboard();
  input.UpdateMouse();
  EXPECT_FALSE(input.IsKeyDown(kDikSpace));
  EXPECT_FALSE(input.IsKeyPressed(kDikSpace));
  EXPECT_FALSE(input.IsMouseButtonPressed(0));
  EXPECT_FALSE(input.IsMouseButtonDown(3));
  EXPECT_FALSE(input.IsMouseButtonPressed(-1));
  EXPECT_EQ(input.GetWheel(), 0);
}

// One mouse poll with a wheel movement, then optionally GetWheel.
struct WheelPoll {
  int units;
  bool ask;
  int want;  // GetWheel's answer when asked
  bool active = true;
  bool clear = false;  // ClearWheel before the poll
};

struct WheelCase {
  const char* name;
  std::vector<WheelPoll> polls;
};

// A turn latches only beyond 15 units either way: 15 gives 0, 16 gives 1. A report starts the
// cool-down: after the one in poll 1, turns in polls 2 to 5 are lost and the turn in poll 6 is
// reported. An unreported latch starts none, so after ClearWheel the next turn counts at once.
TEST(InputDevicesTest, WheelLatchesThresholdAndCoolDown) {
  const WheelCase cases[] = {
      {"one notch forward is reported once", {{120, true, 1}, {0, true, 0}}},
      {"one notch back", {{-120, true, -1}, {0, true, 0}}},
      {"15 units or less are ignored", {{15, true, 0}, {-15, true, 0}, {16, true, 1}}},
      {"-16 units count", {{-16, true, -1}}},
      {"the latch waits for the query", {{120, false, 0}, {0, false, 0}, {0, true, 1}}},
      {"the later turn replaces the earlier", {{120, false, 0}, {-120, true, -1}}},
      {"four polls after a report cannot latch, the fifth can",
       {{120, true, 1}, {120, true, 0}, {120, true, 0}, {120, true, 0}, {120, true, 0}, {120, true, 1}}},
      {"the cool-down also runs down in failed polls",
       {{120, true, 1},
        {120, false, 0, false},
        {120, false, 0, false},
        {120, false, 0, false},
        {120, false, 0, false},
        {120, true, 1}}},
      {"ClearWheel drops the latch but starts no cool-down",
       {{120, false, 0}, {0, false, 0, true, true}, {0, true, 0}, {120, true, 1}}},
  };
  for (const WheelCase& c : cases) {
    CVirtualInputSource source;
    CInputDevices input;
    ASSERT_TRUE(input.Initialize(&source));
    int n = 0;
    for (const WheelPoll& poll : c.polls) {
      ++n;
      // Clearing comes before the poll, so it drops only what earlier polls latched.
      if (poll.clear) input.ClearWheel();
      source.SetActive(poll.active);
      source.AddWheel(poll.units);
      input.UpdateMouse();
      if (poll.ask) {
        EXPECT_EQ(input.GetWheel(), poll.want) << c.name << ", poll " << n;
      }
    }
  }
}

// Keys held at each poll, and what follows the poll.
struct SwitchPoll {
  std::vector<uint8_t> held;
  bool want_switch;        // TakeWindowSwitch
  bool want_enter_press;   // IsKeyPressed(Enter) right after
};

// The switch needs a new Enter press while Alt is down, so Alt added to a held Enter does nothing.
// The Enter press is used up by the switch, so it cannot also act as a decision.
TEST(InputDevicesTest, AltEnterSwitchesOncePerPressAndEatsTheEnter) {
  const struct {
    const char* name;
    std::vector<SwitchPoll> polls;
  } cases[] = {
      {"Alt, then Enter",
       {{{kDikLMenu}, false, false},
        {{kDikLMenu, kDikReturn}, true, false},
        {{kDikLMenu, kDikReturn}, false, false},
        {{kDikLMenu, kDikReturn}, false, false}}},
      {"both in the same poll", {{{kDikLMenu, kDikReturn}, true, false}}},
      {"right Alt", {{{kDikRMenu}, false, false}, {{kDikRMenu, kDikReturn}, true, false}}},
      {"Enter pressed again while Alt stays held switches again",
       {{{kDikLMenu, kDikReturn}, true, false}, {{kDikLMenu}, false, false}, {{kDikLMenu, kDikReturn}, true, false}}},
      {"Alt pressed while Enter is held does not switch",
       {{{kDikReturn}, false, true}, {{kDikReturn, kDikLMenu}, false, false}}},
      {"Enter alone decides", {{{kDikReturn}, false, true}}},
      {"keypad Enter is not the switch", {{{kDikLMenu, kDikNumpadEnter}, false, false}}},
  };
  for (const auto& c : cases) {
    CVirtualInputSource source;
    CInputDevices input;
    ASSERT_TRUE(input.Initialize(&source));
    int n = 0;
    for (const SwitchPoll& poll : c.polls) {
      ++n;
      // No poll happens between the release and the new keys, so a key listed in two rows in a row
      // counts as held, not as pressed again.
      source.ReleaseAll();
      for (uint8_t key : poll.held) source.SetKey(key, true);
      input.UpdateKeyboard();
      EXPECT_EQ(input.TakeWindowSwitch(), poll.want_switch) << c.name << ", poll " << n;
      EXPECT_FALSE(input.TakeWindowSwitch()) << c.name << ", poll " << n << ": reported twice";
      EXPECT_EQ(input.IsKeyPressed(kDikReturn), poll.want_enter_press) << c.name << ", poll " << n;
    }
  }
}

}  // namespace
