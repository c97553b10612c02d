// The story frame (GameMode 2): the procedure that reads the player's
// input for the story's current wait, types the text, runs auto and skip
// mode and runs the interpreter when nothing is left to wait for; and the
// drawing step that counts the timed wait and draws the scene in the order
// of the current ScriptState.
//
// The procedure, in this order: the skip key; the window hidden twice over;
// the ending skip; a playing movie; the system menu, the confirm dialog and
// the panel's buttons holding the story; the pointer on the panel icon;
// skip mode; the skip key's typing; then ScriptState (0 runs the
// interpreter, 1 types, 2 waits at a pause sign, 3 at the end of the page).
#include <algorithm>
#include <cstdint>

#include "app/adv.h"
#include "base/input_devices.h"
#include "script/story_timing.h"

namespace {

// The player's input of one frame of the procedure. Each input is read at
// most once a frame (a key press that is read is consumed), so every step
// that asks about the same input in the frame gets the same answer, for a
// click and a key alike.
class StoryInput {
 public:
  explicit StoryInput(CADV& adv) : adv_(adv) {}

  // A left click with the pointer on the screen, or Space, Enter or keypad
  // Enter; never while Alt+Enter is held, the window is inactive or the
  // confirm dialog is open.
  bool Decide() {
    if (decide_ < 0) decide_ = adv_.frame_input.CheckDecideCancel(kDecide, nullptr) ? 1 : 0;
    return decide_ != 0;
  }
  // A right click with the pointer on the screen, or Esc, under the same
  // refusals: the first kind of hide key, and what ends skip mode and skips
  // the ending.
  bool Cancel() {
    if (cancel_ < 0) cancel_ = adv_.frame_input.CheckDecideCancel(kCancel, nullptr) ? 1 : 0;
    return cancel_ != 0;
  }
  // A hide key: Cancel, or Tab, left Shift or right Shift pressed, which
  // count in every case.
  bool Hide() {
    if (Cancel()) return true;
    if (tab_or_shift_ < 0) {
      tab_or_shift_ = (gInput.IsKeyPressed(kDikTab) || gInput.IsKeyPressed(kDikLShift) ||
                       gInput.IsKeyPressed(kDikRShift))
                          ? 1
                          : 0;
    }
    return tab_or_shift_ != 0;
  }

 private:
  CADV& adv_;
  int decide_ = -1;  // -1 not read yet
  int cancel_ = -1;
  int tab_or_shift_ = -1;
};

bool WindowShown(const CADV& adv) { return adv.window_hidden_by_script == 0 && adv.window_hidden_by_player == 0; }

// The player hiding or showing the window (ScriptState 1, 2 and 3, while
// the script has not hidden it). True when it did, which ends the frame's
// procedure. At the end of a page (page_done) the showing decide counts
// only while the pointer is on the screen.
bool PlayerHidesOrShows(CADV& adv, StoryInput& input, bool page_done) {
  CStoryState& state = adv.Story().State();
  if (input.Hide()) {
    state.SetSkipMode(false);
    adv.return_state = state.Script();
    if (adv.window_hidden_by_player != 0) {
      adv.window_alpha = 0.0f;
      adv.window_hidden_by_player = 0;
      state.SetScript(CStoryState::kScriptPlayerShow);
    } else {
      adv.window_alpha = 255.0f;
      adv.saved_name_plate = adv.textbox.IsNameWindowShown();
      state.SetScript(CStoryState::kScriptPlayerHide);
    }
    return true;
  }
  if (adv.window_hidden_by_player != 0 && (!page_done || adv.frame_input.PointerInside()) && input.Decide()) {
    gInput.ClearWheel();
    adv.return_state = state.Script();
    adv.window_alpha = 0.0f;
    adv.window_hidden_by_player = 0;
    state.SetScript(CStoryState::kScriptPlayerShow);
    return true;
  }
  return false;
}

// One frame of typing at the text speed: at speed 7 the page (up to its
// next pause sign) at once, otherwise one character whenever the countdown
// has fallen below 0.
void TypeStep(CADV& adv) {
  CStoryState& state = adv.Story().State();
  int result = 0;
  if (adv.settings.text_speed >= 7) {
    result = adv.textbox.PutText(1);
  } else if (adv.char_countdown < 0) {
    result = adv.textbox.PutText(0);
    adv.char_countdown = TextSpeedMs(adv.settings.text_speed);
  } else {
    adv.char_countdown -= static_cast<int32_t>(adv.frame_ms);
  }
  adv.last_typing_result = result;
  if (result == 1) {
    if (adv.text_nowait == 0) adv.textbox.ShowWaitIcon(1);
    state.SetScript(CStoryState::kScriptPageDone);
    adv.auto_timer = 0;
  } else if (result == 2) {
    adv.textbox.ShowWaitIcon(1);
    state.SetScript(CStoryState::kScriptPaused);
    adv.auto_timer = 0;
  }
}

// True once auto mode has waited long enough at a pause or a page end.
bool AutoAdvanceDue(CADV& adv) {
  if (!adv.Story().State().AutoMode()) return false;
  adv.auto_timer += static_cast<int32_t>(adv.frame_ms);
  return adv.auto_timer > AutoAdvanceMs(adv.settings.auto_speed);
}

// ScriptState 1.
void StoryTyping(CADV& adv, StoryInput& input) {
  CStoryState& state = adv.Story().State();
  if (adv.voice_queue.IsPending()) adv.PlayQueuedVoice();
  if (adv.window_hidden_by_script == 0) {
    if (PlayerHidesOrShows(adv, input, false)) return;
    // While the player has hidden the window nothing is typed.
    if (adv.window_hidden_by_player == 0) TypeStep(adv);
  }
  // A decide completes the page (or its part up to the next pause sign).
  if (input.Decide()) {
    state.SetSkipMode(false);
    const int result = adv.textbox.PutText(1);
    adv.last_typing_result = result;
    if (result == 1) state.SetScript(CStoryState::kScriptPageDone);
    if (result == 2) state.SetScript(CStoryState::kScriptPaused);
    adv.textbox.ShowWaitIcon(1);
  }
}

// ScriptState 2: a decide, the skip key or auto mode goes on typing. Only
// a decide and auto mode let the next queued voice start with the next
// part; the skip key passes silently. (The steps of ScriptState 3 that
// would follow change nothing here: the typing stopped at a pause sign, so
// the last typing result is 2.)
void StoryPaused(CADV& adv, StoryInput& input) {
  CStoryState& state = adv.Story().State();
  if (adv.window_hidden_by_script == 0 && PlayerHidesOrShows(adv, input, false)) return;
  const bool decided = input.Decide();
  if (decided || state.SkipKey()) {
    state.SetSkipMode(false);
    state.SetScript(adv.last_typing_result == 1 ? CStoryState::kScriptRun : CStoryState::kScriptTyping);
    if (decided) adv.voice_queue.SetPending();
    adv.textbox.ShowWaitIcon(0);
  } else if (AutoAdvanceDue(adv)) {
    state.SetScript(adv.last_typing_result == 1 ? CStoryState::kScriptRun : CStoryState::kScriptTyping);
    if (state.Script() == CStoryState::kScriptTyping) adv.voice_queue.SetPending();
    adv.textbox.ShowWaitIcon(0);
  }
}

// ScriptState 3: a decide, the skip key or auto mode ends the page.
void StoryPageDone(CADV& adv, StoryInput& input) {
  CStoryState& state = adv.Story().State();
  if (adv.window_hidden_by_script == 0 && PlayerHidesOrShows(adv, input, true)) return;
  if (adv.last_typing_result != 1) return;
  // While the player keeps the window hidden a decide does not pass the
  // page unseen (one with the pointer off the screen does not show the
  // window either).
  const bool decided = adv.window_hidden_by_player == 0 && input.Decide();
  if (decided || state.SkipKey()) {
    state.SetScript(CStoryState::kScriptRun);
    adv.textbox.ShowWaitIcon(0);
    state.SetSkipMode(false);
    if (decided) adv.voice_queue.SetPending();
  } else if (AutoAdvanceDue(adv)) {
    state.SetScript(CStoryState::kScriptRun);
    adv.textbox.ShowWaitIcon(0);
  }
}

}  // namespace

bool CADV::PointerInPanelIcon() const {
  const int32_t x = frame_input.PointerX();
  const int32_t y = frame_input.PointerY();
  return 752 < x && x < 784 && 412 < y && y < 444;
}

void CADV::SCRIPT_Proc() {
  // The skip key is written first, in every story frame: the layers, the
  // voice queue and the sound commands go by it, and a value left over
  // from a frame that stopped early (the menu, the dialog, a panel button)
  // would keep skipping or cutting sounds short.
  CStoryState& state = Story().State();
  state.SetSkipKey(gInput.IsKeyDown(kDikLControl) || gInput.IsKeyDown(kDikRControl));
  StoryInput input(*this);

  if (window_hidden_by_script != 0 && window_hidden_by_player != 0) window_hidden_by_player = 0;

  // The ending may be skipped: a right click or Esc fades to black and the
  // title follows (ScriptState 999, run by the drawing step).
  if (state.Ending()) {
    if (state.Script() == CStoryState::kScriptEnding) return;
    if (input.Cancel()) {
      state.SkipEnding();
    }
  }

  // A playing movie holds the story until it has finished; then the story
  // goes on and the finished flag is cleared.
  if (movie_playing != 0 && movie_finished == 0) return;
  movie_finished = 0;

  // The frame animation steps on the frame stamp.
  StepAnimation();

  // The system menu (open or sliding), the confirm dialog and a pointer on
  // the panel's auto or skip button hold the story: their clicks are their
  // own.
  if (system_menu_open != 0 || frame_input.DialogOpen() || panel_button != 0) return;
  if (WindowShown(*this) && state.Script() >= CStoryState::kScriptTyping &&
      state.Script() <= CStoryState::kScriptPageDone && PointerInPanelIcon())
    return;

  // Skip mode types every page at once; the drawing step passes read text.
  if (state.SkipMode()) {
    textbox.PutText(1);
    const bool keeps_at_choice = state.Script() == CStoryState::kScriptChoice && settings.skip_at_choice != 0;
    if (!keeps_at_choice && (input.Decide() || input.Cancel())) state.SetSkipMode(false);
  }

  // The held Ctrl types every page at once and passes pauses and page ends.
  if (state.SkipKey()) {
    if (!state.TimedWaitActive()) textbox.PutText(1);
    state.SetSkipMode(false);
  }

  switch (state.Script()) {
    case CStoryState::kScriptRun:
      if (!state.TimedWaitActive() && !state.EffectBusy() && !(state.SlidePending() && Story().Bg().SlideSync()))
        RunScript();
      break;
    case CStoryState::kScriptTyping:
      StoryTyping(*this, input);
      break;
    case CStoryState::kScriptPaused:
      StoryPaused(*this, input);
      break;
    case CStoryState::kScriptPageDone:
      StoryPageDone(*this, input);
      break;
    default:
      break;
  }
}

void CADV::DrawStoryLayers(bool with_movie) {
  Story().Bg().UpdateBGLayer();
  if (with_movie) MOVIEPLAY_Flip();
  Story().Chr().UpdateChrLayer();
}

void CADV::SCRIPT_Flip() {
  CStoryState& state = Story().State();
  CScreenEffects& effects = Story().Effects();
  // The timed wait of @wait; the skip key cuts it short, but not during the
  // ending.
  state.CountTimedWait(frame_ms);

  // With the pointer on the panel icon the text is not passed by skip mode.
  const bool on_panel_icon = WindowShown(*this) && PointerInPanelIcon();
  const bool may_pass = window_hidden_by_player == 0 && !on_panel_icon;

  effects.SetQuakeOffset(0, 0);

  const float ms = static_cast<float>(frame_ms);
  switch (state.Script()) {
    case CStoryState::kScriptRun:
    case CStoryState::kScriptTyping:
      DrawStoryLayers(true);
      CONTROLPANEL_Proc();
      break;

    case CStoryState::kScriptPaused:
      if (may_pass && state.SkipMode() && IsTextRead()) {
        state.SetScript(textbox.PutText(0) == 1 ? CStoryState::kScriptRun : CStoryState::kScriptTyping);
        textbox.ShowWaitIcon(0);
      }
      DrawStoryLayers(true);
      CONTROLPANEL_Proc();
      break;

    case CStoryState::kScriptPageDone:
      if (may_pass) {
        if (text_nowait != 0) {
          // A page that does not wait goes on at once; the wait icon a
          // decide may have shown goes with it, so that it does not stand
          // over the next page.
          state.SetScript(CStoryState::kScriptRun);
          textbox.ShowWaitIcon(0);
        } else if (state.SkipMode() && IsTextRead()) {
          state.SetScript(CStoryState::kScriptRun);
          textbox.ShowWaitIcon(0);
        }
      }
      DrawStoryLayers(true);
      CONTROLPANEL_Proc();
      break;

    case CStoryState::kScriptEffect:
      window_hidden_by_player = 0;
      if (effects.QuakeRunning()) UpdateQuake();
      DrawStoryLayers(true);
      CONTROLPANEL_Proc();
      if (effects.QuakeRunning()) DrawQuakeStrips();
      if (!state.EffectBusy()) state.SetScript(CStoryState::kScriptRun);
      break;

    case CStoryState::kScriptChoice:
      DrawStoryLayers(true);
      SELECT_Proc();
      CONTROLPANEL_Proc();
      break;

    case CStoryState::kScriptPlayerHide:
      window_alpha -= 2.0f * ms;
      textbox.SetAlpha(static_cast<int>(window_alpha));
      if (window_alpha < 0.0f) {
        window_alpha = 0.0f;
        state.SetScript(return_state);
        window_hidden_by_player = 1;
        textbox.ShowNameWindow(0);
      }
      DrawStoryLayers(false);
      CONTROLPANEL_Proc();
      break;

    case CStoryState::kScriptPlayerShow:
      DrawStoryLayers(false);
      window_alpha += 2.0f * ms;
      textbox.SetAlpha(static_cast<int>(window_alpha));
      if (window_alpha > 256.0f) {
        state.SetScript(return_state);
        window_alpha = 255.0f;
        textbox.ShowNameWindow(saved_name_plate);
        window_hidden_by_player = 0;
      }
      CONTROLPANEL_Proc();
      break;

    case CStoryState::kScriptWindowFxHide:
      DrawStoryLayers(false);
      CONTROLPANEL_Proc();
      // Only the window's drawing runs its effect, and the panel draws no
      // window that is hidden already (by the script, or by the player for
      // @textwindow_fx2): there is nothing left to hide, so the effect ends
      // at once rather than hold the story for good.
      if (!WindowShown(*this)) textbox.StopWindowEffect();
      if (textbox.IsWindowEffectRunning() == 0) {
        state.SetScript(CStoryState::kScriptRun);
        window_hidden_by_script = 1;
        window_hidden_by_player = 0;
        textbox.PutText(-1);
        textbox.ShowNameWindow(0);
      }
      break;

    case CStoryState::kScriptWindowFxShow:
      DrawStoryLayers(false);
      CONTROLPANEL_Proc();
      if (textbox.IsWindowEffectRunning() == 0) state.SetScript(CStoryState::kScriptRun);
      break;

    case CStoryState::kScriptWindowFadeOut:
      window_alpha -= ms;
      textbox.SetAlpha(static_cast<int>(window_alpha));
      if (window_alpha < 0.0f) {
        window_alpha = 0.0f;
        state.SetScript(CStoryState::kScriptRun);
        window_hidden_by_script = 1;
        window_hidden_by_player = 0;
        textbox.PutText(-1);
        textbox.ShowNameWindow(0);
      }
      DrawStoryLayers(false);
      CONTROLPANEL_Proc();
      break;

    case CStoryState::kScriptWindowFadeIn:
      DrawStoryLayers(false);
      window_alpha += ms;
      textbox.SetAlpha(static_cast<int>(window_alpha));
      if (window_alpha > 256.0f) {
        window_alpha = 255.0f;
        state.SetScript(CStoryState::kScriptRun);
        window_hidden_by_player = 0;
      }
      CONTROLPANEL_Proc();
      break;

    case CStoryState::kScriptTimedChoice:
      DrawStoryLayers(true);
      BATTLESELECT_Proc();
      CONTROLPANEL_Proc();
      break;

    case CStoryState::kScriptEnding:
      DrawStoryLayers(false);
      state.CountEndingFade(frame_ms);
      Kit().FadeQuad().SetAlpha(std::min(state.EndingCounter(), 255));
      Kit().FadeQuad().Draw(device, 0, 0, kScreenWidth, kScreenHeight);
      // The return to the title leaves the story, the ending with it.
      if (state.EndingCounter() > 300) ReturnToTitle(TitleReturn::kEnding);
      break;

    default:
      break;
  }

  if (effects.FadeOn()) UpdateScreenFade();
  if (live_record.bg_wave != 0 || live_record.chr_wave != 0) UpdateWave();
}
