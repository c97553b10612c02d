/*
 * Checks how CADV turns clicks and fresh key presses into the answers "decide" and "cancel",
 * without a device or a running frame loop. The tests write the pointer, click, window and dialog
 * fields of the object by hand, feed keys through a virtual source into the global gInput, and
 * then ask CheckDecideCancel. Because gInput is shared by the whole program, the fixture resets it
 * before and after each test. The remaining tests cover the rectangle overlap, the pointer's box
 * and the opening of the confirm dialog.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/adv.h"
#include "base/input_devices.h"
#include "platform/platform_input.h"

namespace {

// A game object alone (no device needed) over a virtual input source.
class DecideCancelTest : public ::testing::Test {
 protected:
  // Starts from an active window with the pointer inside, so that a test which sets neither field
  // is not refused for the state of the window. The reset comes first, to drop key state that an
  // earlier user of gInput left behind.
  void SetUp() override {
    gInput.ResetState();
    gInput.Initialize(&source_);
    adv_ = std::make_unique<CADV>();
    adv_->window_active = 1;
    adv_->pointer_inside = 1;
  }
  // gInput was handed the address of source_, a member of this fixture, so it is shut down before
  // that member is destroyed.
  void TearDown() override {
    gInput.Shutdown();
    gInput.ResetState();
  }

  // Releases every key for one poll, then holds the keys for the next,
  // so that each has a fresh press.
  void Press(const std::vector<uint8_t>& keys) {
    source_.ReleaseAll();
    gInput.UpdateKeyboard();
    for (uint8_t key : keys) source_.SetKey(key, true);
    gInput.UpdateKeyboard();
  }

  CVirtualInputSource source_;
  std::unique_ptr<CADV> adv_;
};

// Strict limits for a click: x = 100, x = 200 and y = 100 already count as outside, while (150,
// 120) is inside.
constexpr ScreenRect kButton{100, 100, 200, 150};
// Right and bottom of -1 select the pointer-only form. A click counts wherever it lands on the
// screen, and keys are refused while the pointer is inside but accepted once it is outside.
constexpr ScreenRect kPointerOnly{0, 0, -1, -1};
// Left and top of -1 select the keys-only form. Clicks are ignored, and Backspace joins Esc as a
// cancel key; with no area given, Backspace does nothing.
constexpr ScreenRect kKeysOnly{-1, -1, 0, 0};

// One row of the table: the state written into a new CADV, the keys polled after it, and the
// expected answer. The last two fields default to an active window without a dialog, so only the
// rows about those states spell them out.
struct DecideCase {
  const char* name;
  int kind;
  // Without a value the test passes a null pointer, and a click is then not limited to a
  // rectangle.
  std::optional<ScreenRect> area;
  int x, y;
  bool inside;  // the pointer-inside flag of the frame
  bool left, right;
  std::vector<uint8_t> keys;  // newly pressed (held in this poll)
  bool want;
  bool active = true;
  bool dialog = false;
};

TEST_F(DecideCancelTest, DecisionsByKindAreaPointerAndKeys) {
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
    // A new object for each row, so that neither clicks nor an open dialog carry over from the row
    // before.
    adv_ = std::make_unique<CADV>();
    adv_->pointer_x = c.x;
    adv_->pointer_y = c.y;
    adv_->pointer_inside = c.inside ? 1 : 0;
    adv_->left_click = c.left ? 1 : 0;
    adv_->right_click = c.right ? 1 : 0;
    adv_->window_active = c.active ? 1 : 0;
    adv_->dialog_open = c.dialog ? 1 : 0;
    // Drops the key state of the previous row, for example the Esc that "Esc does not decide"
    // leaves unanswered. The source stays attached, since Press polls it right after this.
    gInput.ResetState();
    Press(c.keys);
    // Points into the row itself, which outlives the call.
    const ScreenRect* area = c.area ? &*c.area : nullptr;
    EXPECT_EQ(adv_->CheckDecideCancel(c.kind, area), c.want) << c.name;
  }
}

TEST_F(DecideCancelTest, AKeyDecisionConsumesOnlyThePressItReports) {
  // One poll sees both keys go down, so two presses wait. Each true answer uses up one of them,
  // and the third call finds none although both keys are still held.
  Press({kDikSpace, kDikReturn});
  EXPECT_TRUE(adv_->CheckDecideCancel(kDecide, nullptr));   // Space
  EXPECT_TRUE(adv_->CheckDecideCancel(kDecide, nullptr));   // Enter, still waiting
  EXPECT_FALSE(adv_->CheckDecideCancel(kDecide, nullptr));  // both used up
  // Only the press is used up; the state of the held key stays readable.
  EXPECT_TRUE(gInput.IsKeyDown(kDikSpace));

  // A click answers without touching the keys.
  Press({kDikSpace});
  adv_->left_click = 1;
  EXPECT_TRUE(adv_->CheckDecideCancel(kDecide, nullptr));
  EXPECT_TRUE(gInput.IsKeyPressed(kDikSpace));
}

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
    // The answer must not depend on which rectangle comes first.
    EXPECT_EQ(RectOverlap(&c.b, &c.a), c.want) << "reversed";
  }
  // The box ends 8 pixels right of and below the pointer: 100 + 8 = 108 and 50 + 8 = 58.
  const ScreenRect box = PointerBox(100, 50);
  EXPECT_EQ(box.right, 108);
  EXPECT_EQ(box.bottom, 58);
}

// Choice 1 is "no" and 0 is "yes". Only the call that opens the dialog sets the choice; a second
// call while it is open must not take back the player's move. The kind is set before opening and
// is left as it was.
TEST_F(DecideCancelTest, OpeningTheDialogChoosesNoOnceAndKeepsItsKind) {
  adv_->dialog_kind = 3;
  adv_->dialog_choice = 0;
  adv_->OpenConfirmDialog();
  EXPECT_EQ(adv_->dialog_open, 1);
  EXPECT_EQ(adv_->dialog_choice, 1);
  EXPECT_EQ(adv_->dialog_kind, 3);

  adv_->dialog_choice = 0;  // the player moved to "yes"
  adv_->OpenConfirmDialog();
  EXPECT_EQ(adv_->dialog_choice, 0);
}

}  // namespace
