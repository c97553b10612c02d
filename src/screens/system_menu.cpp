// The system menu: the story's menu bar of 128x32 icons (save, load,
// options, return to the title) that slides in from the right edge just
// above the message window, with the in-game panel's menu icon as its
// close item. In a scene replayed from a gallery only the options and
// title icons are offered. The menu plays no sounds.
#include "screens/system_menu.h"

#include "base/frame_context.h"
#include "base/frame_input.h"
#include "base/game_mode.h"
#include "base/input_devices.h"
#include "base/navigator.h"
#include "resources/interface_kit.h"
#include "script/message_window.h"
#include "script/story_frame.h"

namespace {

constexpr float kIconY = 412;
constexpr float kIconW = 128;
constexpr float kIconH = 32;

// Where icon k starts its slide in, and where it rests.
constexpr float kStartX[CSystemMenu::kSystemMenuIcons] = {800, 1400, 2000, 2600};
float RestX(int icon) { return 240.0f + 128.0f * static_cast<float>(icon); }
constexpr float kOffScreenX = 800;
constexpr float kSlideInPerMs = 5.12f;
constexpr float kSlideOutPerMs = 2.56f;

// The first icon offered: all four in a story from the title, only the
// options and the title in a replayed scene.
int FirstIcon(const CSystemMenu& menu) {
  return menu.Layout() != 0 ? CSystemMenu::kMenuSave : CSystemMenu::kMenuOptions;
}

}  // namespace

CSystemMenu::CSystemMenu(CMessageWindow& window, const CStoryFrame& story_frame, CInterfaceKit& kit,
                         INavigator& navigator)
    : window_(window), story_frame_(story_frame), kit_(kit), navigator_(navigator) {}

void CSystemMenu::OpenSystemMenu() {
  system_menu_open = 1;
  system_menu_state = 1;
  for (int k = 0; k < kSystemMenuIcons; ++k) system_menu_x[k] = kStartX[k];
  system_menu_selection = kMenuClose;
  system_menu_wait_icon = window_.Box().IsWaitIconShown();
  if (system_menu_wait_icon != 0) window_.Box().ShowWaitIcon(0);
}

void CSystemMenu::SYSMENU_Proc(FrameContext& frame) {
  const int first = FirstIcon(*this);
  bool over_item = false;

  // The close item: the menu icon, turning while it is the selection.
  if (!frame.input.DialogOpen() && story_frame_.PointerInPanelIcon()) {
    system_menu_selection = kMenuClose;
    over_item = true;
  }
  kit_.DrawMenuIcon(frame.device, !frame.input.DialogOpen() && system_menu_selection == kMenuClose, frame.ms);

  const float step = static_cast<float>(frame.ms);
  if (system_menu_state == 1) {
    bool moving = false;
    for (int k = first; k < kSystemMenuIcons; ++k) {
      system_menu_x[k] -= kSlideInPerMs * step;
      if (system_menu_x[k] <= RestX(k)) {
        system_menu_x[k] = RestX(k);
      } else {
        moving = true;
      }
    }
    if (!moving) system_menu_state = 0;
  } else if (system_menu_state == -1) {
    bool moving = false;
    for (int k = first; k < kSystemMenuIcons; ++k) {
      system_menu_x[k] += kSlideOutPerMs * step;
      if (system_menu_x[k] >= kOffScreenX) {
        system_menu_x[k] = kOffScreenX;
      } else {
        moving = true;
      }
    }
    if (!moving) {
      system_menu_open = 0;
      if (system_menu_wait_icon != 0) window_.Box().ShowWaitIcon(1);
      system_menu_state = 0;
      frame.input.Devices().ClearWheel();
    }
  } else if (!frame.input.DialogOpen()) {
    // At rest: the arrows step through the offered icons and the close
    // item, wrapping; the pointer chooses the icon it lies on.
    if (frame.input.Devices().IsKeyPressed(kDikLeft)) {
      system_menu_selection = system_menu_selection <= first ? kMenuClose : system_menu_selection - 1;
    }
    if (frame.input.Devices().IsKeyPressed(kDikRight)) {
      system_menu_selection = system_menu_selection >= kMenuClose ? first : system_menu_selection + 1;
    }
    if (frame.input.PointerY() > kIconY && frame.input.PointerY() < kIconY + kIconH) {
      for (int k = first; k < kSystemMenuIcons; ++k) {
        const float x = static_cast<float>(frame.input.PointerX());
        if (system_menu_x[k] < x && x < system_menu_x[k] + kIconW) {
          system_menu_selection = k;
          over_item = true;
        }
      }
    }
  }

  for (int k = first; k < kSystemMenuIcons; ++k) {
    CSprite& icon = kit_.SystemMenuIcon(2 * k + (k == system_menu_selection ? 1 : 0));
    icon.Draw(frame.device, system_menu_x[k], kIconY, kIconW, kIconH);
  }

  if (system_menu_state != 0 || system_menu_open == 0) return;

  // A click decides on the item under the pointer; elsewhere a decide key
  // decides the selection. Backspace, a right click or Esc chooses close.
  const ScreenRect pointer_only = {0, 0, -1, -1};
  const ScreenRect keys_only = {-1, -1, 0, 0};
  bool decided = frame.input.CheckDecideCancel(kDecide, over_item ? &pointer_only : &keys_only);
  if (frame.input.Devices().IsKeyPressed(kDikBack) || frame.input.CheckDecideCancel(kCancel, nullptr)) {
    system_menu_selection = kMenuClose;
    decided = true;
  }
  if (!decided || frame.input.DialogOpen()) return;

  switch (system_menu_selection) {
    case kMenuSave:
      navigator_.EnterSaveLoad(true, kModeStory);
      break;
    case kMenuLoad:
      navigator_.EnterSaveLoad(false, kModeStory);
      break;
    case kMenuOptions:
      navigator_.EnterOptions(kModeStory);
      break;
    case kMenuTitle:
      // The question always starts with "no" chosen.
      navigator_.AskConfirm(kDialogReturnToTitle);
      break;
    case kMenuClose:
      system_menu_state = -1;
      frame.input.ClearClicks();
      break;
    default:
      break;
  }
}
