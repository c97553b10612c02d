// The system menu: the story's menu bar of 128x32 icons (save, load,
// options, return to the title) that slides in from the right edge just
// above the message window, with the in-game panel's menu icon as its
// close item. In a scene replayed from a gallery only the options and
// title icons are offered. The menu plays no sounds.
#include "app/adv.h"
#include "base/input_devices.h"
#include "screens/system_menu.h"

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

CSystemMenu::CSystemMenu(CADV& adv) : adv_(adv) {}

void CSystemMenu::OpenSystemMenu() {
  system_menu_open = 1;
  system_menu_state = 1;
  for (int k = 0; k < kSystemMenuIcons; ++k) system_menu_x[k] = kStartX[k];
  system_menu_selection = kMenuClose;
  system_menu_wait_icon = adv_.MessageWindow().Box().IsWaitIconShown();
  if (system_menu_wait_icon != 0) adv_.MessageWindow().Box().ShowWaitIcon(0);
}

void CSystemMenu::SYSMENU_Proc() {
  const int first = FirstIcon(*this);
  bool over_item = false;

  // The close item: the menu icon, turning while it is the selection.
  if (!adv_.frame_input.DialogOpen() && adv_.StoryFrame().PointerInPanelIcon()) {
    system_menu_selection = kMenuClose;
    over_item = true;
  }
  adv_.Kit().DrawMenuIcon(adv_.device, !adv_.frame_input.DialogOpen() && system_menu_selection == kMenuClose, adv_.frame_ms);

  const float step = static_cast<float>(adv_.frame_ms);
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
      if (system_menu_wait_icon != 0) adv_.MessageWindow().Box().ShowWaitIcon(1);
      system_menu_state = 0;
      gInput.ClearWheel();
    }
  } else if (!adv_.frame_input.DialogOpen()) {
    // At rest: the arrows step through the offered icons and the close
    // item, wrapping; the pointer chooses the icon it lies on.
    if (gInput.IsKeyPressed(kDikLeft)) {
      system_menu_selection = system_menu_selection <= first ? kMenuClose : system_menu_selection - 1;
    }
    if (gInput.IsKeyPressed(kDikRight)) {
      system_menu_selection = system_menu_selection >= kMenuClose ? first : system_menu_selection + 1;
    }
    if (adv_.frame_input.PointerY() > kIconY && adv_.frame_input.PointerY() < kIconY + kIconH) {
      for (int k = first; k < kSystemMenuIcons; ++k) {
        const float x = static_cast<float>(adv_.frame_input.PointerX());
        if (system_menu_x[k] < x && x < system_menu_x[k] + kIconW) {
          system_menu_selection = k;
          over_item = true;
        }
      }
    }
  }

  for (int k = first; k < kSystemMenuIcons; ++k) {
    CSprite& icon = adv_.Kit().SystemMenuIcon(2 * k + (k == system_menu_selection ? 1 : 0));
    icon.Draw(adv_.device, system_menu_x[k], kIconY, kIconW, kIconH);
  }

  if (system_menu_state != 0 || system_menu_open == 0) return;

  // A click decides on the item under the pointer; elsewhere a decide key
  // decides the selection. Backspace, a right click or Esc chooses close.
  const ScreenRect pointer_only = {0, 0, -1, -1};
  const ScreenRect keys_only = {-1, -1, 0, 0};
  bool decided = adv_.frame_input.CheckDecideCancel(kDecide, over_item ? &pointer_only : &keys_only);
  if (gInput.IsKeyPressed(kDikBack) || adv_.frame_input.CheckDecideCancel(kCancel, nullptr)) {
    system_menu_selection = kMenuClose;
    decided = true;
  }
  if (!decided || adv_.frame_input.DialogOpen()) return;

  switch (system_menu_selection) {
    case kMenuSave:
      adv_.EnterSaveLoad(true, kModeStory);
      break;
    case kMenuLoad:
      adv_.EnterSaveLoad(false, kModeStory);
      break;
    case kMenuOptions:
      adv_.EnterOptions(kModeStory);
      break;
    case kMenuTitle:
      // The question always starts with "no" chosen.
      adv_.AskConfirm(CADV::kDialogReturnToTitle);
      break;
    case kMenuClose:
      system_menu_state = -1;
      adv_.frame_input.ClearClicks();
      break;
    default:
      break;
  }
}
