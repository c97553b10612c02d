// The in-game panel: the message window, the turning menu icon just above
// its top right corner, the auto and skip buttons beside it, and the
// story's shortcut keys (Backspace the system menu, 1 save, 2 load, 3 skip,
// 4 auto). The story's drawing step runs it after the layers in every
// state that shows the window.
//
// Items: 1 the system menu (the icon, Backspace), 2 auto (the button, 4),
// 3 skip (the button, 3), 4 save (1), 5 load (2). A key chooses and
// decides its item at once; the pointer chooses the item under it and a
// left click decides it. The panel plays no sounds.
#include "screens/control_panel.h"

#include "base/frame_context.h"
#include "base/frame_input.h"
#include "base/game_mode.h"
#include "base/input_devices.h"
#include "base/navigator.h"
#include "base/screen_rect.h"
#include "resources/interface_kit.h"
#include "resources/sprite.h"
#include "screens/system_menu.h"
#include "script/message_window.h"
#include "script/story.h"
#include "script/story_frame.h"

namespace {

enum PanelItem { kNoItem = 0, kMenuItem = 1, kAutoItem = 2, kSkipItem = 3, kSaveItem = 4, kLoadItem = 5 };

constexpr ScreenRect kAutoButton = {688, 428, 752, 444};
constexpr ScreenRect kSkipButton = {624, 428, 688, 444};

void SetButtonAlpha(CSprite* pieces, bool hovered) {
  const int alpha = hovered ? 255 : 170;
  pieces[0].SetAlpha(alpha);
  pieces[1].SetAlpha(alpha);
}

}  // namespace

CControlPanel::CControlPanel(CStory& story, CMessageWindow& window, CInterfaceKit& kit, CSystemMenu& system_menu,
                             CStoryFrame& frame, INavigator& navigator)
    : story_(story), window_(window), kit_(kit), system_menu_(system_menu), frame_(frame), navigator_(navigator) {}

bool CControlPanel::MenuOpen() const { return system_menu_.MenuOpen(); }

void CControlPanel::Run(FrameContext& frame) {
  CFrameInput& input = frame.input;
  CInputDevices& keys = input.Devices();
  CStoryState& state = story_.State();
  // The pointer counts as on a button only in a frame that shows the
  // buttons: a flag left from an earlier frame would hold the story with
  // nothing on the screen to move off.
  panel_button = 0;

  // A hidden window hides the panel and stops its keys. An open system
  // menu still runs: it holds the story, and an out wipe or a page turn
  // that ends while it is open hides the window under it, so nothing else
  // could close it.
  if (!window_.Shown()) {
    if (system_menu_.MenuOpen()) system_menu_.SYSMENU_Proc(frame);
    return;
  }

  // Page Up, keypad 9 or the wheel turned up open the rollback screen
  // while the system menu is closed, no effect runs, ScriptState is below
  // 10 and not 4, and the backlog holds more than one entry. The screen
  // draws the window itself; the frame's panel work ends there.
  if (!system_menu_.MenuOpen() && !state.EffectBusy() && state.Script() < CStoryState::kScriptPlayerHide &&
      state.Script() != CStoryState::kScriptEffect && story_.History().Count() > 1) {
    const bool page_up = keys.IsKeyPressed(kDikPrior);
    const bool keypad_up = keys.IsKeyPressed(kDikNumpad9);
    if (page_up || keypad_up || keys.GetWheel() > 0) {
      navigator_.EnterRollback();
      return;
    }
  }

  window_.Box().Draw(static_cast<int>(frame.ms));
  if (state.Script() >= CStoryState::kScriptPlayerHide) return;

  // The open system menu draws the icon as its close item and takes the
  // frame's input.
  if (system_menu_.MenuOpen()) {
    system_menu_.SYSMENU_Proc(frame);
    return;
  }
  if (input.DialogOpen()) return;

  int hovered = kNoItem;

  // The menu icon turns while the pointer is on it and stays where it
  // stopped otherwise.
  if (CStoryFrame::PointerInPanelIcon(input)) hovered = kMenuItem;
  kit_.DrawMenuIcon(frame.device, hovered == kMenuItem, frame.ms);

  // The buttons, hit by the 8x8 box at the pointer.
  const ScreenRect box = PointerBox(input.PointerX(), input.PointerY());
  const bool on_auto = RectOverlap(&box, &kAutoButton);
  const bool on_skip = RectOverlap(&box, &kSkipButton);
  if (on_auto) hovered = kAutoItem;
  if (on_skip) hovered = kSkipItem;
  if (on_auto || on_skip) panel_button = 1;
  SetButtonAlpha(&kit_.PanelPiece(0), on_auto);
  SetButtonAlpha(&kit_.PanelPiece(2), on_skip);
  kit_.PanelPiece(state.AutoMode() ? 1 : 0)
      .Draw(frame.device, static_cast<float>(kAutoButton.left), static_cast<float>(kAutoButton.top), 64, 16);
  kit_.PanelPiece(state.SkipMode() ? 3 : 2)
      .Draw(frame.device, static_cast<float>(kSkipButton.left), static_cast<float>(kSkipButton.top), 64, 16);

  // The keys, in this order; a later one in the same frame wins.
  int decided = kNoItem;
  if (keys.IsKeyPressed(kDikBack)) decided = kMenuItem;
  if (keys.IsKeyPressed(kDik1)) decided = kSaveItem;
  if (keys.IsKeyPressed(kDik2)) decided = kLoadItem;
  if (keys.IsKeyPressed(kDik3)) decided = kSkipItem;
  if (keys.IsKeyPressed(kDik4)) decided = kAutoItem;

  // A left click on an item; the decide keys do not count here.
  const ScreenRect pointer_only = {0, 0, -1, -1};
  if (hovered != kNoItem && input.CheckDecideCancel(kDecide, &pointer_only)) decided = hovered;

  switch (decided) {
    case kMenuItem:
      system_menu_.OpenSystemMenu();
      break;
    case kAutoItem:
      state.SetAutoMode(!state.AutoMode());
      frame_.ResetAutoTimer();
      break;
    case kSkipItem:
      state.SetSkipMode(!state.SkipMode());
      state.SetAutoMode(false);
      break;
    case kSaveItem:
      navigator_.EnterSaveLoad(true, kModeStory);
      break;
    case kLoadItem:
      navigator_.EnterSaveLoad(false, kModeStory);
      break;
    default:
      break;
  }
}
