// The system menu: a row of 128x32 icons (save, load, options, return to
// the title) that slides in from the right just above the message window,
// with the in-game panel's menu icon as its close item. It is no screen of
// its own: the in-game panel opens it and, while it is open, runs it every
// story frame after the message window is drawn; the story stands still
// meanwhile. Opening the save/load or option screen leaves it open at
// rest; a successful load and every start of a story close it.
#pragma once

#include <cstdint>

class CInterfaceKit;
class CMessageWindow;
class CStoryFrame;
class INavigator;
struct FrameContext;

class CSystemMenu {
 public:
  static constexpr int kSystemMenuIcons = 4;
  // Selections: the icons 0..3 and the close item.
  static constexpr int32_t kMenuSave = 0;
  static constexpr int32_t kMenuLoad = 1;
  static constexpr int32_t kMenuOptions = 2;
  static constexpr int32_t kMenuTitle = 3;
  static constexpr int32_t kMenuClose = 4;

  // window: its click-wait icon; story_frame: whether the pointer is on
  // the panel's menu icon; kit: the icons; navigator: the screens the menu
  // opens and the confirm dialog.
  CSystemMenu(CMessageWindow& window, const CStoryFrame& story_frame, CInterfaceKit& kit, INavigator& navigator);

  // Opens the menu: sliding in from x 800, 1400, 2000 and 2600, the close
  // item selected, the message window's click-wait icon remembered and
  // hidden.
  void OpenSystemMenu();
  // One frame of the open menu: the close icon, the slide, the keys and
  // the pointer at rest, the icons, and the decision, on the frame's
  // input, device and milliseconds.
  void SYSMENU_Proc(FrameContext& frame);
  // Closed at once, without the slide (a load, a story's start).
  void Close() { system_menu_open = 0; }
  // 1: all four icons (a story started or loaded from the title); 0: only
  // options and the title (a scene replayed from a gallery).
  void SetLayout(uint8_t layout) { system_menu_layout = layout; }

  bool MenuOpen() const { return system_menu_open != 0; }
  // 1 sliding in, 0 at rest, -1 sliding out.
  int32_t State() const { return system_menu_state; }
  int32_t Selection() const { return system_menu_selection; }
  // The left edge of icon k.
  float IconX(int k) const { return system_menu_x[k]; }
  uint8_t Layout() const { return system_menu_layout; }

 private:
  CMessageWindow& window_;
  const CStoryFrame& story_frame_;
  CInterfaceKit& kit_;
  INavigator& navigator_;

  int32_t system_menu_state = 0;      // 1 sliding in, 0 at rest, -1 sliding out
  int32_t system_menu_selection = 0;  // kMenuSave .. kMenuClose
  float system_menu_x[kSystemMenuIcons] = {};  // left edge of each icon
  uint8_t system_menu_wait_icon = 0;  // the click-wait icon was shown when the menu opened
  // 1: all four icons (a story started or loaded from the title); 0: only
  // options and the title (a scene replayed from a gallery).
  uint8_t system_menu_layout = 1;

  uint8_t system_menu_open = 0;
};
