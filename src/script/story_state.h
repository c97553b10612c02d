// What the running story waits for, and the flags its areas share about
// that wait: the story's ScriptState, the effect wait, the synchronised
// slide, the timed wait of @wait, the skip key, skip and auto mode, and the
// ending with its fade to the title.
//
// The story frame runs the interpreter only while ScriptState is kScriptRun
// and no timed wait, no effect and no synchronised slide is pending; the
// commands that start an effect set the effect wait, and what ends the
// effect ends it again.
#pragma once

#include <cstdint>

class CStoryState {
 public:
  // The values of the story's ScriptState (who sets them: see each).
  enum ScriptStateValue : int32_t {
    kScriptRun = 0,             // the interpreter runs
    kScriptTyping = 1,          // the text command: typing
    kScriptPaused = 2,          // typing stopped at a pause sign
    kScriptPageDone = 3,        // page complete, or @keywait
    kScriptEffect = 4,          // an effect runs (with the effect busy)
    kScriptChoice = 5,          // @select
    kScriptPlayerHide = 10,     // the player hides the window (fade out)
    kScriptPlayerShow = 11,     // the player shows it again (fade in)
    kScriptWindowFxHide = 12,   // @textwindow_fx1/fx2 hide: cell effect
    kScriptWindowFxShow = 13,   // the same, show
    kScriptWindowFadeOut = 14,  // @textwindow hide
    kScriptWindowFadeIn = 15,   // @textwindow show
    kScriptTimedChoice = 50,    // @battle_select; also left by the layer set-up
    kScriptEnding = 999,        // the ending skipped: fade to black, then the title
  };

  // The story's ScriptState: what it waits for; kScriptRun lets the
  // interpreter run.
  int32_t Script() const { return script_state_; }
  void SetScript(int32_t state) { script_state_ = state; }

  // -- the effect wait

  // An effect starts and the story waits for it (ScriptState kScriptEffect,
  // the effect busy).
  void StartEffectWait() {
    script_state_ = kScriptEffect;
    effect_busy_ = true;
  }
  // An effect has ended: no longer busy. A story that waits in
  // kScriptEffect goes on at the story frame's next drawing step.
  void EndEffect() { effect_busy_ = false; }
  // An effect has ended, and with it the effect wait at once. Only the
  // effect wait ends: a story that meanwhile waits for something else (a
  // page under a black-out, a choice) keeps waiting.
  void EndEffectWait() {
    effect_busy_ = false;
    if (script_state_ == kScriptEffect) script_state_ = kScriptRun;
  }
  // An effect runs (set with ScriptState kScriptEffect, cleared by what
  // ends it).
  bool EffectBusy() const { return effect_busy_; }

  // -- the synchronised slide: set by @bg_scroll and @bg_sync, cleared
  // when a slide ends

  bool SlidePending() const { return slide_pending_; }
  void SetSlidePending(bool pending) { slide_pending_ = pending; }

  // -- the timed wait of @wait

  void StartTimedWait(int32_t length_ms) {
    wait_active_ = true;
    wait_elapsed_ = 0;
    wait_length_ = length_ms;
  }
  // The story frame's count of this frame's milliseconds: the wait ends
  // when it has run its length; the skip key cuts it short, but not during
  // the ending.
  void CountTimedWait(uint32_t frame_ms) {
    if (!wait_active_) return;
    if (skip_key_ && !ending_) {
      wait_active_ = false;
    } else {
      wait_elapsed_ += static_cast<int32_t>(frame_ms);
      if (wait_elapsed_ >= wait_length_) wait_active_ = false;
    }
  }
  void EndTimedWait() { wait_active_ = false; }
  bool TimedWaitActive() const { return wait_active_; }
  int32_t TimedWaitElapsed() const { return wait_elapsed_; }  // ms
  int32_t TimedWaitLength() const { return wait_length_; }    // ms

  // -- the skip key, skip mode and auto mode

  // Either Ctrl key is held (written by the story frame every frame).
  bool SkipKey() const { return skip_key_; }
  void SetSkipKey(bool held) { skip_key_ = held; }
  // Skip mode: switched on by the in-game panel and off by the story frame;
  // while it is on the sound commands stop at once instead of fading.
  bool SkipMode() const { return skip_mode_; }
  void SetSkipMode(bool on) { skip_mode_ = on; }
  // Auto mode: switched on by the in-game panel; off by the story frame
  // and, unless the settings keep it, by a choice.
  bool AutoMode() const { return auto_mode_; }
  void SetAutoMode(bool on) { auto_mode_ = on; }
  void EndAutoAndSkip() {
    auto_mode_ = false;
    skip_mode_ = false;
  }

  // -- the ending

  // @ending_start ran: the ending may be skipped; layer effects keep the
  // plain rate.
  bool Ending() const { return ending_; }
  void StartEnding() { ending_ = true; }
  // The player skips the ending: ScriptState kScriptEnding, its fade to
  // black from the start.
  void SkipEnding() {
    script_state_ = kScriptEnding;
    ending_counter_ = 0;
  }
  // The skipped ending's fade, 4 per ms: the counter after frame_ms more.
  int32_t CountEndingFade(uint32_t frame_ms) {
    ending_counter_ += 4 * static_cast<int32_t>(frame_ms);
    return ending_counter_;
  }
  int32_t EndingCounter() const { return ending_counter_; }
  // The story is left: no ending, its fade back at the start.
  void ClearEnding() {
    ending_ = false;
    ending_counter_ = 0;
  }

 private:
  int32_t script_state_ = kScriptRun;
  bool effect_busy_ = false;
  bool slide_pending_ = false;
  bool wait_active_ = false;
  int32_t wait_elapsed_ = 0;
  int32_t wait_length_ = 0;
  bool skip_key_ = false;
  bool skip_mode_ = false;
  bool auto_mode_ = false;
  bool ending_ = false;
  int32_t ending_counter_ = 0;  // kScriptEnding: the title follows above 300
};
