// The in-game panel: the message window, the turning menu icon just above
// its top right corner, the auto and skip buttons beside it (the kit's
// panel pieces: auto off, auto on, skip off, skip on) and the story's
// shortcut keys. The story frame runs it in its drawing step, in the
// states that show the message window, after the layers: it draws the
// message window itself, then the panel, unless the window is hidden; it
// opens the system menu and runs it every story frame while it is open.
#pragma once

#include <cstdint>

#include "script/story_panel.h"

class CInterfaceKit;
class CMessageWindow;
class CStory;
class CStoryFrame;
class CSystemMenu;
class INavigator;

class CControlPanel final : public IStoryPanel {
 public:
  // frame: the story frame whose auto wait the auto button resets.
  CControlPanel(CStory& story, CMessageWindow& window, CInterfaceKit& kit, CSystemMenu& system_menu, CStoryFrame& frame,
                INavigator& navigator);
  CControlPanel(const CControlPanel&) = delete;
  CControlPanel& operator=(const CControlPanel&) = delete;

  // The story frame's panel step.
  void Run(FrameContext& frame) override;
  bool MenuOpen() const override;
  // True while the pointer is over the auto or skip button this frame;
  // the story's procedure then leaves the click to the panel.
  bool PointerOnButton() const override { return panel_button != 0; }

 private:
  CStory& story_;
  CMessageWindow& window_;
  CInterfaceKit& kit_;
  CSystemMenu& system_menu_;
  CStoryFrame& frame_;
  INavigator& navigator_;

  uint8_t panel_button = 0;  // 1 while the pointer is over the auto or skip button this frame
};
