/*
 * Checks how a frame turns key presses, mouse clicks and the pointer position into decide and
 * cancel answers. A virtual source holds the raw key and button state, the devices latch new
 * presses when polled, and TakeClicks moves the button presses into the frame, while keys are read
 * from the devices at the time of the question. Tests therefore set the source, poll, take the
 * clicks and only then ask. The last test stands apart and checks the rectangle overlap and the
 * pointer's box.
 */
#include "base/frame_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/input_devices.h"
#include "platform/platform_input.h"

namespace {

// The frame's input over devices of its own and a virtual input source.
class FrameInputTest : public ::testing::Test {
 protected:
  // The devices need their source before Press can poll them, and the window must be active
  // because TakeClicks takes nothing for a background window.
  void SetUp() override {
    devices_.Initialize(&source_);
    input_.SetWindowActive(true);
    input_.SetPointer(0, 0, true);
  }

  // Releases every key and button for one poll, then holds the keys (and
  // the buttons asked for) for the next, so that each has a fresh press.
  void Press(const std::vector<uint8_t>& keys, bool left = false, bool right = false) {
    source_.ReleaseAll();
    // This poll with everything up matters when a key was held before: without it the next poll
    // would see the key still down and latch no new press.
    devices_.UpdateKeyboard();
    devices_.UpdateMouse();
    for (uint8_t key : keys) source_.SetKey(key, true);
    source_.SetButton(0, left);
    source_.SetButton(1, right);
    devices_.UpdateKeyboard();
    devices_.UpdateMouse();
  }

  // The order of these members matters: they are built from top to bottom, and input_ takes
  // devices_ in its initializer.
  CVirtualInputSource source_;
  CInputDevices devices_;
  CFrameInput input_{devices_};
};

// Clicks count only strictly between the edges: x 150, y 120 decides, while x 100, x 200 or y 100
// lies on an edge and does not.
constexpr ScreenRect kButton{100, 100, 200, 150};
// The -1 in right and bottom selects a form, not an area: a click counts anywhere on the screen,
// and keys are ignored while the pointer is inside but work once it is outside.
constexpr ScreenRect kPointerOnly{0, 0, -1, -1};
// With -1 in left and top instead, clicks are ignored and Backspace cancels as well as Esc.
constexpr ScreenRect kKeysOnly{-1, -1, 0, 0};

// One question to CheckDecideCancel and its answer. Rows that stop after want run with an active
// window and no dialog open.
struct DecideCase {
  const char* name;
  int kind;
  std::optional<ScreenRect> area;
  int x, y;
  bool inside;  // the pointer-inside flag of the frame
  bool left, right;
  std::vector<uint8_t> keys;  // newly pressed (held in this poll)
  bool want;
  bool active = true;
  bool dialog = false;
};

TEST_F(FrameInputTest, DecisionsByKindAreaPointerAndKeys) {
  const DecideCase cases[] = {
      {"a click decides", kDecide, std::nullopt, 400, 300, true, true, false, {}, true},
      {"a right click does not decide", kDecide, std::nullopt, 400, 300, true, false, true, {}, false},
      {"a right click cancels", kCancel, std::nullopt, 400, 300, true, false, true, {}, true},
      {"a left click does not cancel", kCancel, std::nullopt, 400, 300, true, true, false, {}, false},
      {"a click inside the button", kDecide, kButton, 150, 120, true, true, false, {}, true},
      {"a click on the left edge", kDecide, kButton, 100, 120, true, true, false, {}, false},
      {"a click on the right edge", kDecide, kButton, 200, 120, true, true, false, {}, false},
      {"a click on the top edge", kDecide, kButton, 150, 100, true, true, false, {}, false},
      {"a click outside the button", kDecide, kButton, 50, 50, true, true, false, {}, false},
      {"Space decides wherever the pointer is", kDecide, kButton, 50, 50, true, false, false, {kDikSpace}, true},
      {"Enter decides", kDecide, std::nullopt, 400, 300, true, false, false, {kDikReturn}, true},
      {"keypad Enter decides", kDecide, std::nullopt, 400, 300, true, false, false, {kDikNumpadEnter}, true},
      {"Esc does not decide", kDecide, std::nullopt, 400, 300, true, false, false, {kDikEscape}, false},
      {"Esc cancels", kCancel, std::nullopt, 400, 300, true, false, false, {kDikEscape}, true},
      {"Space does not cancel", kCancel, std::nullopt, 400, 300, true, false, false, {kDikSpace}, false},
      {"Backspace does not cancel without the keys-only form", kCancel, std::nullopt, 400, 300, true, false, false,
       {kDikBack}, false},
      {"the keys-only form cancels with Backspace", kCancel, kKeysOnly, 400, 300, true, false, false, {kDikBack}, true},
      {"the keys-only form cancels with Esc", kCancel, kKeysOnly, 400, 300, true, false, false, {kDikEscape}, true},
      {"the keys-only form ignores clicks", kDecide, kKeysOnly, 400, 300, true, true, false, {}, false},
      {"the keys-only form decides with Space", kDecide, kKeysOnly, 400, 300, true, false, false, {kDikSpace}, true},
      {"the pointer-only form decides with a click anywhere", kDecide, kPointerOnly, 700, 500, true, true, false, {},
       true},
      {"the pointer-only form cancels with a right click", kCancel, kPointerOnly, 700, 500, true, false, true, {},
       true},
      {"the pointer-only form ignores Space while the pointer is inside", kDecide, kPointerOnly, 400, 300, true,
       false, false, {kDikSpace}, false},
      {"the pointer-only form takes Space while the pointer is outside", kDecide, kPointerOnly, -20, 300, false,
       false, false, {kDikSpace}, true},
      {"outside the screen a click does not decide", kDecide, std::nullopt, -20, 300, false, true, false, {}, false},
      {"outside the screen Enter decides", kDecide, kButton, 900, 300, false, false, false, {kDikReturn}, true},
      {"an inactive window decides nothing", kDecide, std::nullopt, 400, 300, true, true, false, {kDikSpace}, false,
       false},
      {"the open dialog takes the click", kDecide, std::nullopt, 400, 300, true, true, false, {kDikSpace}, false,
       true, true},
      {"the open dialog takes the cancel", kCancel, std::nullopt, 400, 300, true, false, true, {kDikEscape}, false,
       true, true},
      {"kind -1 decides while the dialog is open", kDecideInDialog, std::nullopt, 400, 300, true, true, false, {},
       true, true, true},
      {"kind -1 decides without the dialog too", kDecideInDialog, std::nullopt, 400, 300, true, false, false,
       {kDikSpace}, true},
      {"another kind decides nothing", 2, std::nullopt, 400, 300, true, true, true, {kDikSpace, kDikEscape}, false},
      {"Alt and Enter held never decide", kDecide, std::nullopt, 400, 300, true, true, false,
       {kDikLMenu, kDikReturn, kDikSpace}, false},
      {"right Alt and Enter held never cancel", kCancel, std::nullopt, 400, 300, true, false, true,
       {kDikRMenu, kDikReturn, kDikEscape}, false},
  };
  for (const DecideCase& c : cases) {
    // A new frame for each case carries over no click or dialog flag. The devices are shared by
    // the cases, so their latches are reset instead.
    CFrameInput input(devices_);
    devices_.ResetState();
    Press(c.keys, c.left, c.right);
    input.SetPointer(c.x, c.y, c.inside);
    // The clicks are taken while the window is active, then the window
    // becomes what the case says.
    input.SetWindowActive(true);
    input.TakeClicks();
    // These make sure the clicks reached the frame, so that a false answer below comes from the
    // decision and not from a click that was lost earlier.
    ASSERT_EQ(input.LeftClick(), c.left) << c.name;
    ASSERT_EQ(input.RightClick(), c.right) << c.name;
    input.SetWindowActive(c.active);
    input.SetDialogOpen(c.dialog);
    // A null area puts no limit on where a click may land; on screen, a click at 400, 300 then
    // decides.
    const ScreenRect* area = c.area ? &*c.area : nullptr;
    EXPECT_EQ(input.CheckDecideCancel(c.kind, area), c.want) << c.name;
  }
}

TEST_F(FrameInputTest, AKeyDecisionConsumesOnlyThePressItReports) {
  // Two decide keys are pressed in one poll. Each call takes one press and stops, so two calls
  // succeed and the third finds nothing, with both keys still held.
  Press({kDikSpace, kDikReturn});
  EXPECT_TRUE(input_.CheckDecideCancel(kDecide, nullptr));   // Space
  EXPECT_TRUE(input_.CheckDecideCancel(kDecide, nullptr));   // Enter, still waiting
  EXPECT_FALSE(input_.CheckDecideCancel(kDecide, nullptr));  // both used up
  EXPECT_TRUE(devices_.IsKeyDown(kDikSpace));

  // A click answers without touching the keys.
  Press({kDikSpace}, true);
  input_.TakeClicks();
  EXPECT_TRUE(input_.CheckDecideCancel(kDecide, nullptr));
  EXPECT_TRUE(devices_.IsKeyPressed(kDikSpace));
}

// The clicks come from the buttons' pressed latches once per frame, only
// while the window is active; a background window leaves the press for
// later, and what the frame took lasts until it is used up.
TEST_F(FrameInputTest, ClicksAreTakenFromThePressesWhileTheWindowIsActive) {
  input_.SetWindowActive(false);
  Press({}, true, false);
  input_.TakeClicks();
  EXPECT_FALSE(input_.LeftClick());
  input_.SetWindowActive(true);
  input_.TakeClicks();
  EXPECT_TRUE(input_.LeftClick()) << "the press waited";
  EXPECT_FALSE(input_.RightClick());
  // With no poll in between there is no new press, and taking the clicks again replaces the old
  // click with none.
  input_.TakeClicks();
  EXPECT_FALSE(input_.LeftClick()) << "reported once";

  Press({}, true, true);
  input_.TakeClicks();
  input_.ClearRightClick();
  EXPECT_TRUE(input_.LeftClick());
  EXPECT_FALSE(input_.RightClick());
  input_.ClearClicks();
  EXPECT_FALSE(input_.LeftClick());
}

// The pointer's decide: a click counts only over an item, a decide key
// wherever the pointer is.
TEST_F(FrameInputTest, PointerOrKeyDecidedTakesAClickOverAnItemOrAKey) {
  const struct {
    const char* name;
    bool over_item;
    bool click;
    std::vector<uint8_t> keys;
    bool want;
  } cases[] = {
      {"a click over the item", true, true, {}, true},
      {"a click beside it", false, true, {}, false},
      {"Enter beside it", false, false, {kDikReturn}, true},
      {"Space over it", true, false, {kDikSpace}, true},
      {"Esc", true, false, {kDikEscape}, false},
  };
  for (const auto& c : cases) {
    devices_.ResetState();
    Press(c.keys, c.click);
    // The frame is shared by the cases, so this also wipes the click of an earlier case; otherwise
    // an old click could decide the Esc row, which is over the item.
    input_.TakeClicks();
    EXPECT_EQ(input_.PointerOrKeyDecided(c.over_item), c.want) << c.name;
  }
}

// Right and bottom are exclusive: 0 to 8 and 8 to 16 share no pixel, while 0 to 8 and 7 to 15
// share column 7.
TEST(RectOverlapTest, StrictOverlap) {
  const struct {
    ScreenRect a, b;
    bool want;
  } cases[] = {
      {{0, 0, 8, 8}, {8, 0, 16, 8}, false},     // touching on a vertical edge
      {{0, 0, 8, 8}, {0, 8, 8, 16}, false},     // touching on a horizontal edge
      {{0, 0, 8, 8}, {7, 0, 15, 8}, true},      // one shared pixel column
      {{0, 0, 8, 8}, {0, 7, 8, 15}, true},      // one shared pixel row
      {{0, 0, 8, 8}, {8, 8, 16, 16}, false},    // corners touching
      {{10, 10, 20, 20}, {12, 12, 14, 14}, true},  // inside
      {{10, 10, 20, 20}, {30, 10, 40, 20}, false},
      {{10, 10, 20, 20}, {0, 0, 800, 600}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RectOverlap(&c.a, &c.b), c.want) << c.a.left << "," << c.a.top << " vs " << c.b.left << "," << c.b.top;
    EXPECT_EQ(RectOverlap(&c.b, &c.a), c.want) << "reversed";
  }
  // The box reaches 8 pixels right and down from the pointer: 100 + 8 = 108 and 50 + 8 = 58.
  const ScreenRect box = PointerBox(100, 50);
  EXPECT_EQ(box.right, 108);
  EXPECT_EQ(box.bottom, 58);
}

}  // namespace
