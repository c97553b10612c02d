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
#include "script/story_frame.h"

#include <algorithm>
#include <cstdint>

#include "base/frame_context.h"
#include "base/frame_input.h"
#include "base/input_devices.h"
#include "base/navigator.h"
#include "base/settings.h"
#include "platform/gfx_device.h"
#include "resources/interface_kit.h"
#include "script/message_window.h"
#include "script/story.h"
#include "script/story_frame_host.h"
#include "script/story_panel.h"
#include "script/story_timing.h"

// The player's input of one frame of the procedure. Each input is read at
// most once a frame (a key press that is read is consumed), so every step
// that asks about the same input in the frame gets the same answer, for a
// click and a key alike.
class CStoryFrame::Input {
 public:
  explicit Input(CFrameInput& input) : input_(input) {}

  // A left click with the pointer on the screen, or Space, Enter or keypad
  // Enter; never while Alt+Enter is held, the window is inactive or the
  // confirm dialog is open.
  bool Decide() {
    if (decide_ < 0) decide_ = input_.CheckDecideCancel(kDecide, nullptr) ? 1 : 0;
    return decide_ != 0;
  }
  // A right click with the pointer on the screen, or Esc, under the same
  // refusals: the first kind of hide key, and what ends skip mode and skips
  // the ending.
  bool Cancel() {
    if (cancel_ < 0) cancel_ = input_.CheckDecideCancel(kCancel, nullptr) ? 1 : 0;
    return cancel_ != 0;
  }
  // A hide key: Cancel, or Tab, left Shift or right Shift pressed, which
  // count in every case.
  bool Hide() {
    if (Cancel()) return true;
    if (tab_or_shift_ < 0) {
      tab_or_shift_ = (input_.Devices().IsKeyPressed(kDikTab) || input_.Devices().IsKeyPressed(kDikLShift) ||
                       input_.Devices().IsKeyPressed(kDikRShift))
                          ? 1
                          : 0;
    }
    return tab_or_shift_ != 0;
  }
  // The pointer is on the screen; the wheel's turn forgotten.
  bool PointerInside() const { return input_.PointerInside(); }
  void ClearWheel() { input_.Devices().ClearWheel(); }

 private:
  CFrameInput& input_;
  int decide_ = -1;  // -1 not read yet
  int cancel_ = -1;
  int tab_or_shift_ = -1;
};

// The player hiding or showing the window (ScriptState 1, 2 and 3, while
// the script has not hidden it). True when it did, which ends the frame's
// procedure. At the end of a page (page_done) the showing decide counts
// only while the pointer is on the screen.
bool CStoryFrame::PlayerHidesOrShows(Input& input, bool page_done) {
  CStoryState& state = story_.State();
  if (input.Hide()) {
    state.SetSkipMode(false);
    return_state_ = state.Script();
    if (window_.HiddenByPlayer()) {
      window_alpha_ = 0.0f;
      window_.ShowByPlayer();
      state.SetScript(CStoryState::kScriptPlayerShow);
    } else {
      window_alpha_ = 255.0f;
      saved_name_plate_ = window_.Box().IsNameWindowShown();
      state.SetScript(CStoryState::kScriptPlayerHide);
    }
    return true;
  }
  if (window_.HiddenByPlayer() && (!page_done || input.PointerInside()) && input.Decide()) {
    input.ClearWheel();
    return_state_ = state.Script();
    window_alpha_ = 0.0f;
    window_.ShowByPlayer();
    state.SetScript(CStoryState::kScriptPlayerShow);
    return true;
  }
  return false;
}

// One frame of typing at the text speed: at speed 7 the page (up to its
// next pause sign) at once, otherwise one character whenever the countdown
// has fallen below 0.
void CStoryFrame::TypeStep(const SettingsBlock& settings, uint32_t ms) {
  CStoryState& state = story_.State();
  int result = 0;
  if (settings.text_speed >= 7) {
    result = window_.Box().PutText(1);
  } else if (char_countdown_ < 0) {
    result = window_.Box().PutText(0);
    char_countdown_ = TextSpeedMs(settings.text_speed);
  } else {
    char_countdown_ -= static_cast<int32_t>(ms);
  }
  last_typing_result_ = result;
  if (result == 1) {
    if (story_.History().TextNowait() == 0) window_.Box().ShowWaitIcon(1);
    state.SetScript(CStoryState::kScriptPageDone);
    auto_timer_ = 0;
  } else if (result == 2) {
    window_.Box().ShowWaitIcon(1);
    state.SetScript(CStoryState::kScriptPaused);
    auto_timer_ = 0;
  }
}

// True once auto mode has waited long enough at a pause or a page end.
bool CStoryFrame::AutoAdvanceDue(const SettingsBlock& settings, uint32_t ms) {
  if (!story_.State().AutoMode()) return false;
  auto_timer_ += static_cast<int32_t>(ms);
  return auto_timer_ > AutoAdvanceMs(settings.auto_speed);
}

// ScriptState 1.
void CStoryFrame::StoryTyping(Input& input, const FrameContext& frame) {
  CStoryState& state = story_.State();
  if (story_.Sound().Voices().IsPending()) story_.Sound().PlayQueuedVoice();
  if (!window_.HiddenByScript()) {
    if (PlayerHidesOrShows(input, false)) return;
    // While the player has hidden the window nothing is typed.
    if (!window_.HiddenByPlayer()) TypeStep(frame.settings, frame.ms);
  }
  // A decide completes the page (or its part up to the next pause sign).
  if (input.Decide()) {
    state.SetSkipMode(false);
    const int result = window_.Box().PutText(1);
    last_typing_result_ = result;
    if (result == 1) state.SetScript(CStoryState::kScriptPageDone);
    if (result == 2) state.SetScript(CStoryState::kScriptPaused);
    window_.Box().ShowWaitIcon(1);
  }
}

// ScriptState 2: a decide, the skip key or auto mode goes on typing. Only
// a decide and auto mode let the next queued voice start with the next
// part; the skip key passes silently. (The steps of ScriptState 3 that
// would follow change nothing here: the typing stopped at a pause sign, so
// the last typing result is 2.)
void CStoryFrame::StoryPaused(Input& input, const FrameContext& frame) {
  CStoryState& state = story_.State();
  if (!window_.HiddenByScript() && PlayerHidesOrShows(input, false)) return;
  const bool decided = input.Decide();
  if (decided || state.SkipKey()) {
    state.SetSkipMode(false);
    state.SetScript(last_typing_result_ == 1 ? CStoryState::kScriptRun : CStoryState::kScriptTyping);
    if (decided) story_.Sound().Voices().SetPending();
    window_.Box().ShowWaitIcon(0);
  } else if (AutoAdvanceDue(frame.settings, frame.ms)) {
    state.SetScript(last_typing_result_ == 1 ? CStoryState::kScriptRun : CStoryState::kScriptTyping);
    if (state.Script() == CStoryState::kScriptTyping) story_.Sound().Voices().SetPending();
    window_.Box().ShowWaitIcon(0);
  }
}

// ScriptState 3: a decide, the skip key or auto mode ends the page.
void CStoryFrame::StoryPageDone(Input& input, const FrameContext& frame) {
  CStoryState& state = story_.State();
  if (!window_.HiddenByScript() && PlayerHidesOrShows(input, true)) return;
  if (last_typing_result_ != 1) return;
  // While the player keeps the window hidden a decide does not pass the
  // page unseen (one with the pointer off the screen does not show the
  // window either).
  const bool decided = !window_.HiddenByPlayer() && input.Decide();
  if (decided || state.SkipKey()) {
    state.SetScript(CStoryState::kScriptRun);
    window_.Box().ShowWaitIcon(0);
    state.SetSkipMode(false);
    if (decided) story_.Sound().Voices().SetPending();
  } else if (AutoAdvanceDue(frame.settings, frame.ms)) {
    state.SetScript(CStoryState::kScriptRun);
    window_.Box().ShowWaitIcon(0);
  }
}

bool CStoryFrame::PointerInPanelIcon(const CFrameInput& input) {
  const int32_t x = input.PointerX();
  const int32_t y = input.PointerY();
  return 752 < x && x < 784 && 412 < y && y < 444;
}

void CStoryFrame::Proc(FrameContext& frame) {
  // The skip key is written first, in every story frame: the layers, the
  // voice queue and the sound commands go by it, and a value left over
  // from a frame that stopped early (the menu, the dialog, a panel button)
  // would keep skipping or cutting sounds short.
  CStoryState& state = story_.State();
  state.SetSkipKey(frame.input.Devices().IsKeyDown(kDikLControl) || frame.input.Devices().IsKeyDown(kDikRControl));
  Input input(frame.input);

  if (window_.HiddenByScript() && window_.HiddenByPlayer()) window_.ShowByPlayer();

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
  if (host_.MovieHoldsStory()) return;
  host_.ClearMovieFinished();

  // The frame animation steps on the frame stamp.
  story_.Animation().StepAnimation(frame.stamp);

  // The system menu (open or sliding), the confirm dialog and a pointer on
  // the panel's auto or skip button hold the story: their clicks are their
  // own.
  if (panel_.MenuOpen() || frame.input.DialogOpen() || panel_.PointerOnButton()) return;
  if (window_.Shown() && state.Script() >= CStoryState::kScriptTyping &&
      state.Script() <= CStoryState::kScriptPageDone && PointerInPanelIcon(frame.input))
    return;

  // Skip mode types every page at once; the drawing step passes read text.
  if (state.SkipMode()) {
    window_.Box().PutText(1);
    const bool keeps_at_choice = state.Script() == CStoryState::kScriptChoice && frame.settings.skip_at_choice != 0;
    if (!keeps_at_choice && (input.Decide() || input.Cancel())) state.SetSkipMode(false);
  }

  // The held Ctrl types every page at once and passes pauses and page ends.
  if (state.SkipKey()) {
    if (!state.TimedWaitActive()) window_.Box().PutText(1);
    state.SetSkipMode(false);
  }

  switch (state.Script()) {
    case CStoryState::kScriptRun:
      if (!state.TimedWaitActive() && !state.EffectBusy() && !(state.SlidePending() && story_.Bg().SlideSync()))
        story_.Interpreter().RunScript(host_.ScriptAreas(frame));
      break;
    case CStoryState::kScriptTyping:
      StoryTyping(input, frame);
      break;
    case CStoryState::kScriptPaused:
      StoryPaused(input, frame);
      break;
    case CStoryState::kScriptPageDone:
      StoryPageDone(input, frame);
      break;
    default:
      break;
  }
}

void CStoryFrame::DrawStoryLayers(FrameContext& frame, bool with_movie) {
  story_.Bg().UpdateBGLayer();
  if (with_movie) host_.DrawMovieFrame(frame);
  story_.Chr().UpdateChrLayer();
}

void CStoryFrame::Flip(FrameContext& frame) {
  CStoryState& state = story_.State();
  CScreenEffects& effects = story_.Effects();
  // The timed wait of @wait; the skip key cuts it short, but not during the
  // ending.
  state.CountTimedWait(frame.ms);

  effects.SetQuakeOffset(0, 0);

  // The scene in the order of the current state.
  DrawByState(frame);

  // The screen fade over everything, then the wave.
  if (effects.FadeOn()) host_.DrawScreenFade(frame.device);
  if (story_.History().Live().bg_wave != 0 || story_.History().Live().chr_wave != 0) host_.DrawLayerWave();
}

void CStoryFrame::DrawByState(FrameContext& frame) {
  CStoryState& state = story_.State();
  CScreenEffects& effects = story_.Effects();
  // With the pointer on the panel icon the text is not passed by skip mode.
  const bool on_panel_icon = window_.Shown() && PointerInPanelIcon(frame.input);
  const bool may_pass = !window_.HiddenByPlayer() && !on_panel_icon;

  switch (state.Script()) {
    case CStoryState::kScriptRun:
    case CStoryState::kScriptTyping:
      DrawStoryLayers(frame, true);
      panel_.Run(frame);
      break;

    case CStoryState::kScriptPaused:
      if (may_pass && state.SkipMode() && story_.Interpreter().IsTextRead()) {
        const int result = window_.Box().PutText(0);
        state.SetScript(result == 1 ? CStoryState::kScriptRun : CStoryState::kScriptTyping);
        window_.Box().ShowWaitIcon(0);
      }
      DrawStoryLayers(frame, true);
      panel_.Run(frame);
      break;

    case CStoryState::kScriptPageDone:
      if (may_pass) {
        if (story_.History().TextNowait() != 0) {
          // A page that does not wait goes on at once; the wait icon a
          // decide may have shown goes with it, so that it does not stand
          // over the next page.
          state.SetScript(CStoryState::kScriptRun);
          window_.Box().ShowWaitIcon(0);
        } else if (state.SkipMode() && story_.Interpreter().IsTextRead()) {
          state.SetScript(CStoryState::kScriptRun);
          window_.Box().ShowWaitIcon(0);
        }
      }
      DrawStoryLayers(frame, true);
      panel_.Run(frame);
      break;

    case CStoryState::kScriptEffect:
      window_.ShowByPlayer();
      if (effects.QuakeRunning()) effects.UpdateQuake(frame.ms);
      DrawStoryLayers(frame, true);
      panel_.Run(frame);
      if (effects.QuakeRunning()) effects.DrawQuakeStrips(frame.device, kit_.FadeQuad());
      if (!state.EffectBusy()) state.SetScript(CStoryState::kScriptRun);
      break;

    case CStoryState::kScriptChoice:
      DrawStoryLayers(frame, true);
      story_.Choices().SELECT_Proc(frame);
      panel_.Run(frame);
      break;

    case CStoryState::kScriptPlayerHide:
    case CStoryState::kScriptPlayerShow:
    case CStoryState::kScriptWindowFxHide:
    case CStoryState::kScriptWindowFxShow:
    case CStoryState::kScriptWindowFadeOut:
    case CStoryState::kScriptWindowFadeIn:
      DrawWindowState(frame);
      break;

    case CStoryState::kScriptTimedChoice:
      DrawStoryLayers(frame, true);
      story_.Choices().BATTLESELECT_Proc(frame);
      panel_.Run(frame);
      break;

    case CStoryState::kScriptEnding:
      DrawStoryLayers(frame, false);
      state.CountEndingFade(frame.ms);
      kit_.FadeQuad().SetAlpha(std::min(state.EndingCounter(), 255));
      kit_.FadeQuad().Draw(frame.device, 0, 0, kScreenWidth, kScreenHeight);
      // The return to the title leaves the story, the ending with it.
      if (state.EndingCounter() > 300) navigator_.ReturnToTitle(TitleReturn::kEnding);
      break;

    default:
      break;
  }
}

void CStoryFrame::DrawWindowState(FrameContext& frame) {
  CStoryState& state = story_.State();
  const float ms = static_cast<float>(frame.ms);
  switch (state.Script()) {
    case CStoryState::kScriptPlayerHide:
      window_alpha_ -= 2.0f * ms;
      window_.Box().SetAlpha(static_cast<int>(window_alpha_));
      if (window_alpha_ < 0.0f) {
        window_alpha_ = 0.0f;
        state.SetScript(return_state_);
        window_.HideByPlayer();
        window_.Box().ShowNameWindow(0);
      }
      DrawStoryLayers(frame, false);
      panel_.Run(frame);
      break;

    case CStoryState::kScriptPlayerShow:
      DrawStoryLayers(frame, false);
      window_alpha_ += 2.0f * ms;
      window_.Box().SetAlpha(static_cast<int>(window_alpha_));
      if (window_alpha_ > 256.0f) {
        state.SetScript(return_state_);
        window_alpha_ = 255.0f;
        window_.Box().ShowNameWindow(saved_name_plate_);
        window_.ShowByPlayer();
      }
      panel_.Run(frame);
      break;

    case CStoryState::kScriptWindowFxHide:
      DrawStoryLayers(frame, false);
      panel_.Run(frame);
      // Only the window's drawing runs its effect, and the panel draws no
      // window that is hidden already (by the script, or by the player for
      // @textwindow_fx2): there is nothing left to hide, so the effect ends
      // at once rather than hold the story for good.
      if (!window_.Shown()) window_.Box().StopWindowEffect();
      if (window_.Box().IsWindowEffectRunning() == 0) {
        state.SetScript(CStoryState::kScriptRun);
        window_.HideByScript();
      }
      break;

    case CStoryState::kScriptWindowFxShow:
      DrawStoryLayers(frame, false);
      panel_.Run(frame);
      if (window_.Box().IsWindowEffectRunning() == 0) state.SetScript(CStoryState::kScriptRun);
      break;

    case CStoryState::kScriptWindowFadeOut:
      window_alpha_ -= ms;
      window_.Box().SetAlpha(static_cast<int>(window_alpha_));
      if (window_alpha_ < 0.0f) {
        window_alpha_ = 0.0f;
        state.SetScript(CStoryState::kScriptRun);
        window_.HideByScript();
      }
      DrawStoryLayers(frame, false);
      panel_.Run(frame);
      break;

    case CStoryState::kScriptWindowFadeIn:
      DrawStoryLayers(frame, false);
      window_alpha_ += ms;
      window_.Box().SetAlpha(static_cast<int>(window_alpha_));
      if (window_alpha_ > 256.0f) {
        window_alpha_ = 255.0f;
        state.SetScript(CStoryState::kScriptRun);
        window_.ShowByPlayer();
      }
      panel_.Run(frame);
      break;

    default:
      break;
  }
}
