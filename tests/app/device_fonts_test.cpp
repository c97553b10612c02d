// The interface kit's fonts and line object: made with the device, made
// again after a reset and a window-mode switch, released at clean-up.
#include <gtest/gtest.h>

#include "adv_test_host.h"

namespace {

// A closed rectangle: the fifth point repeats the first, so five points give four sides.
const LinePoint kOutline[5] = {{10, 10}, {60, 10}, {60, 40}, {10, 40}, {10, 10}};

// The fonts and the line object must share one state, either all created or all released.
void ExpectAllMade(CADV& adv, bool made) {
  for (int i = 0; i < kInterfaceFontCount; ++i) EXPECT_EQ(adv.Kit().Font(i).IsCreated(), made) << "font " << i;
  EXPECT_EQ(adv.Kit().Line().IsCreated(), made);
}

TEST(DeviceFontsTest, MadeWithTheDeviceAndAgainAfterEveryReset) {
  AdvTestHost host;
  ASSERT_TRUE(host.Start());
  CADV& adv = host.adv();
  ExpectAllMade(adv, true);
  EXPECT_EQ(adv.Kit().Font(kFontHeading).Metrics().height, 20);

  struct Case {
    const char* name;
    void (*disturb)(AdvTestHost&);
  } cases[] = {
      {"reset", [](AdvTestHost& h) { h.device()->InjectCooperativeLevel(GfxCoopLevel::kNeedsReset); }},
      {"window-mode switch", [](AdvTestHost& h) { h.loop().ToggleWindowMode(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Moves the phase away from 0 first; otherwise the check after the frame could not tell a new
    // line object from the old one.
    adv.Kit().Line().Draw(host.device(), kOutline, 5, 0xFFFFFFFF, 120);
    ASSERT_EQ(adv.Kit().Line().GetPhase(), 120);
    c.disturb(host);
    // The injected level is noticed only when a frame asks the device for it, so a frame has to
    // run before the checks.
    host.Frame();
    ExpectAllMade(adv, true);
    EXPECT_EQ(adv.Kit().Line().GetPhase(), 0) << "a new line object starts at phase 0";
  }

  host.loop().Cleanup();
  ExpectAllMade(adv, false);
}

}  // namespace
