// The galleries' shared kit on its own, without a game or a device: the
// input of a thumbnail page (which item the pointer rests on, what a
// decide or a cancel does with it) and the places of the cells and tabs.
#include "screens/gallery_kit.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "base/frame_input.h"
#include "base/input_devices.h"
#include "base/navigator.h"
#include "platform/platform_input.h"
#include "resources/image.h"
#include "resources/interface_kit.h"
#include "resources/pack_file.h"
#include "sound/sound_device.h"
#include "sound/system_sound.h"
#include "sound/wave_sound.h"

namespace {

// Records the way back to the title; nothing else is asked of it here.
class RecordingNavigator final : public INavigator {
 public:
  int32_t Mode() const override { return 0; }
  void ShowMode(int32_t) override {}
  void EnterSaveLoad(bool, int32_t) override {}
  void EnterOptions(int32_t) override {}
  void EnterRollback() override {}
  void EnterGallery(int32_t) override {}
  void ReturnToGallery(int32_t, bool) override {}
  void LeaveGalleryForTitle(bool stop_music) override { left_for_title = stop_music; }
  void ReturnToTitle(TitleReturn) override {}
  void AskConfirm(int32_t) override {}

  std::optional<bool> left_for_title;  // the stop_music of the last leave
};

// What the page looked like before the frame and after it.
struct PageState {
  int32_t page = 0;
  int32_t selection = 0;
  int32_t hovered_tab = 0;
  int32_t hover_kind = CGalleryKit::kGalleryHoverItem;
};

struct PageCase {
  const char* name;
  int x, y;
  bool left, right;
  std::vector<uint8_t> keys;  // newly pressed this frame
  bool dialog;
  PageState before;
  bool replay;  // the result: a thumbnail is to be replayed
  PageState after;
  bool leaves;  // the gallery leaves for the title (keeping the music)
};

class GalleryKitTest : public ::testing::Test {
 protected:
  void SetUp() override { devices_.Initialize(&source_); }

  // The frame's input: the keys and buttons newly pressed, the pointer at
  // x, y, the clicks taken.
  void Frame(CFrameInput& input, const PageCase& c) {
    devices_.ResetState();
    source_.ReleaseAll();
    devices_.UpdateKeyboard();
    devices_.UpdateMouse();
    for (uint8_t key : c.keys) source_.SetKey(key, true);
    source_.SetButton(0, c.left);
    source_.SetButton(1, c.right);
    devices_.UpdateKeyboard();
    devices_.UpdateMouse();
    input.SetPointer(c.x, c.y, true);
    input.SetWindowActive(true);
    input.TakeClicks();
    input.SetDialogOpen(c.dialog);
  }

  CVirtualInputSource source_;
  CInputDevices devices_;
  CPackFile pack_;
  CImage32 picture_;
  CInterfaceKit kit_{pack_, picture_};
  CSprite tabs_[CGalleryKit::kPageTabs];
  RecordingNavigator navigator_;
  // The interface sounds, on no device (they sound nothing).
  CWaveSound interface_sounds_[kSoundChannels];
  CSystemSoundPlayers sound_{interface_sounds_};
  CGalleryKit gallery_{kit_, picture_, pack_, tabs_, navigator_, sound_};
};

// Three cells, the middle one locked, and two page tabs.
constexpr bool kChooseable[3] = {true, false, true};
constexpr int kTabs = 2;

constexpr int32_t kItem = CGalleryKit::kGalleryHoverItem;
constexpr int32_t kTab = CGalleryKit::kGalleryHoverTab;
constexpr int32_t kBack = CGalleryKit::kGalleryHoverBack;

TEST_F(GalleryKitTest, AThumbnailPageChoosesByThePointerAndActsOnTheLastHover) {
  // clang-format off
  const PageCase cases[] = {
      {"a click on an unlocked thumbnail replays it", 130, 200, true, false, {}, false, {}, true, {0, 1, 0, kItem},
       false},
      {"the third cell is selection 3", 480, 200, true, false, {}, false, {}, true, {0, 3, 0, kItem}, false},
      {"a locked thumbnail is not chosen, and a click on it decides nothing", 310, 200, true, false, {}, false, {},
       false, {0, 0, 0, kItem}, false},
      {"a click on a tab turns to its page", 656, 528, true, false, {}, false, {}, false, {1, 0, 1, kTab}, false},
      {"a tab past the page count is not there", 688, 528, true, false, {}, false, {}, false, {0, 0, 0, kItem},
       false},
      {"a click on the back button leaves for the title", 750, 550, true, false, {}, false, {0, 2, 0, kItem}, false,
       {0, 0, 0, kBack}, true},
      {"Esc leaves for the title wherever the pointer is", 130, 200, false, false, {kDikEscape}, false, {}, false,
       {0, 1, 0, kItem}, true},
      {"a right click leaves for the title", 310, 200, false, true, {}, false, {}, false, {0, 0, 0, kItem}, true},
      {"Enter replays the thumbnail under the pointer", 130, 200, false, false, {kDikReturn}, false, {}, true,
       {0, 1, 0, kItem}, false},
      {"Enter with the pointer on nothing acts on the tab last hovered", 300, 450, false, false, {kDikReturn}, false,
       {0, 0, 1, kTab}, false, {1, 0, 1, kTab}, false},
      {"a click on nothing decides nothing", 300, 450, true, false, {}, false, {0, 0, 1, kTab}, false,
       {0, 0, 1, kTab}, false},
      {"the open dialog hides the pointer's hits and takes the decide", 130, 200, true, false, {kDikReturn}, true, {},
       false, {0, 0, 0, kItem}, false},
      {"the open dialog takes the cancel", 130, 200, false, true, {kDikEscape}, true, {}, false, {0, 0, 0, kItem},
       false},
  };
  // clang-format on
  for (const PageCase& c : cases) {
    CFrameInput input(devices_);
    Frame(input, c);
    navigator_.left_for_title.reset();
    PageState state = c.before;
    const bool replay = gallery_.ThumbnailPageInput(input, kChooseable, 3, kTabs, &state.page, &state.selection,
                                                    &state.hovered_tab, &state.hover_kind);
    EXPECT_EQ(replay, c.replay) << c.name;
    EXPECT_EQ(state.page, c.after.page) << c.name;
    EXPECT_EQ(state.selection, c.after.selection) << c.name;
    EXPECT_EQ(state.hovered_tab, c.after.hovered_tab) << c.name;
    EXPECT_EQ(state.hover_kind, c.after.hover_kind) << c.name;
    EXPECT_EQ(navigator_.left_for_title.has_value(), c.leaves) << c.name;
    if (c.leaves) EXPECT_EQ(navigator_.left_for_title, false) << c.name;
  }
}

TEST_F(GalleryKitTest, CellsStandFourToARowAndTabsSideBySide) {
  struct BoxCase {
    int index;
    ScreenRect cell;
    ScreenRect tab;
  };
  // clang-format off
  const BoxCase cases[] = {
      {0, {53, 144, 213, 264}, {608, 512, 640, 544}},
      {1, {230, 144, 390, 264}, {640, 512, 672, 544}},
      {3, {584, 144, 744, 264}, {704, 512, 736, 544}},
      {4, {53, 279, 213, 399}, {736, 512, 768, 544}},
      {11, {584, 414, 744, 534}, {960, 512, 992, 544}},
  };
  // clang-format on
  for (const BoxCase& c : cases) {
    const ScreenRect cell = CGalleryKit::GalleryCellBox(c.index);
    EXPECT_EQ(cell.left, c.cell.left) << c.index;
    EXPECT_EQ(cell.top, c.cell.top) << c.index;
    EXPECT_EQ(cell.right, c.cell.right) << c.index;
    EXPECT_EQ(cell.bottom, c.cell.bottom) << c.index;
    EXPECT_EQ(CGalleryKit::GalleryCellX(c.index), static_cast<float>(c.cell.left)) << c.index;
    EXPECT_EQ(CGalleryKit::GalleryCellY(c.index), static_cast<float>(c.cell.top)) << c.index;
    const ScreenRect tab = CGalleryKit::GalleryTabBox(c.index);
    EXPECT_EQ(tab.left, c.tab.left) << c.index;
    EXPECT_EQ(tab.top, c.tab.top) << c.index;
    EXPECT_EQ(tab.right, c.tab.right) << c.index;
    EXPECT_EQ(tab.bottom, c.tab.bottom) << c.index;
  }
}

}  // namespace
