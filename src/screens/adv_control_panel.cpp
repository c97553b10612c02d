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
#include "app/adv.h"
#include "base/input_devices.h"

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

// The story frame's panel step.
void CADV::Run(FrameContext& frame) { CONTROLPANEL_Proc(frame); }

void CADV::CONTROLPANEL_Proc(FrameContext& frame) {
  CStoryState& state = Story().State();
  // The pointer counts as on a button only in a frame that shows the
  // buttons: a flag left from an earlier frame would hold the story with
  // nothing on the screen to move off.
  panel_button = 0;

  // A hidden window hides the panel and stops its keys. An open system
  // menu still runs: it holds the story, and an out wipe or a page turn
  // that ends while it is open hides the window under it, so nothing else
  // could close it.
  if (!MessageWindow().Shown()) {
    if (system_menu_.MenuOpen()) system_menu_.SYSMENU_Proc(frame);
    return;
  }

  // Page Up, keypad 9 or the wheel turned up open the rollback screen
  // while the system menu is closed, no effect runs, ScriptState is below
  // 10 and not 4, and the backlog holds more than one entry. The screen
  // draws the window itself; the frame's panel work ends there.
  if (!system_menu_.MenuOpen() && !state.EffectBusy() && state.Script() < CStoryState::kScriptPlayerHide &&
      state.Script() != CStoryState::kScriptEffect && Story().History().Count() > 1) {
    const bool page_up = gInput.IsKeyPressed(kDikPrior);
    const bool keypad_up = gInput.IsKeyPressed(kDikNumpad9);
    if (page_up || keypad_up || gInput.GetWheel() > 0) {
      EnterRollback();
      return;
    }
  }

  MessageWindow().Box().Draw(static_cast<int>(frame_ms));
  if (state.Script() >= CStoryState::kScriptPlayerHide) return;

  // The open system menu draws the icon as its close item and takes the
  // frame's input.
  if (system_menu_.MenuOpen()) {
    system_menu_.SYSMENU_Proc(frame);
    return;
  }
  if (frame_input.DialogOpen()) return;

  int hovered = kNoItem;

  // The menu icon turns while the pointer is on it and stays where it
  // stopped otherwise.
  if (StoryFrame().PointerInPanelIcon()) hovered = kMenuItem;
  Kit().DrawMenuIcon(device, hovered == kMenuItem, frame_ms);

  // The buttons, hit by the 8x8 box at the pointer.
  const ScreenRect box = PointerBox(frame_input.PointerX(), frame_input.PointerY());
  const bool on_auto = RectOverlap(&box, &kAutoButton);
  const bool on_skip = RectOverlap(&box, &kSkipButton);
  if (on_auto) hovered = kAutoItem;
  if (on_skip) hovered = kSkipItem;
  if (on_auto || on_skip) panel_button = 1;
  SetButtonAlpha(&Kit().PanelPiece(0), on_auto);
  SetButtonAlpha(&Kit().PanelPiece(2), on_skip);
  Kit().PanelPiece(state.AutoMode() ? 1 : 0).Draw(device, static_cast<float>(kAutoButton.left),
                                              static_cast<float>(kAutoButton.top), 64, 16);
  Kit().PanelPiece(state.SkipMode() ? 3 : 2).Draw(device, static_cast<float>(kSkipButton.left),
                                              static_cast<float>(kSkipButton.top), 64, 16);

  // The keys, in this order; a later one in the same frame wins.
  int decided = kNoItem;
  if (gInput.IsKeyPressed(kDikBack)) decided = kMenuItem;
  if (gInput.IsKeyPressed(kDik1)) decided = kSaveItem;
  if (gInput.IsKeyPressed(kDik2)) decided = kLoadItem;
  if (gInput.IsKeyPressed(kDik3)) decided = kSkipItem;
  if (gInput.IsKeyPressed(kDik4)) decided = kAutoItem;

  // A left click on an item; the decide keys do not count here.
  const ScreenRect pointer_only = {0, 0, -1, -1};
  if (hovered != kNoItem && frame_input.CheckDecideCancel(kDecide, &pointer_only)) decided = hovered;

  switch (decided) {
    case kMenuItem:
      system_menu_.OpenSystemMenu();
      break;
    case kAutoItem:
      state.SetAutoMode(!state.AutoMode());
      StoryFrame().ResetAutoTimer();
      break;
    case kSkipItem:
      state.SetSkipMode(!state.SkipMode());
      state.SetAutoMode(false);
      break;
    case kSaveItem:
      EnterSaveLoad(true, kModeStory);
      break;
    case kLoadItem:
      EnterSaveLoad(false, kModeStory);
      break;
    default:
      break;
  }
}
