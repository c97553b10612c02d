// The story frame (GameMode 2): the procedure that reads the player's
// input for the story's current wait, types the text, runs auto and skip
// mode and runs the interpreter when nothing is left to wait for; and the
// drawing step that counts the timed wait and draws the scene in the order
// of the current ScriptState (the layers, the choice, the panel with the
// message window), then the screen fade over everything, and ticks the
// wave. All timing comes from the frame's milliseconds.
//
// It keeps what the typing and the window's own fades need between frames:
// the typing countdown, the last typing result, the state to go back to
// after the player hides or shows the window, the window's alpha while it
// fades, the name plate as it was when the player hid the window and the
// auto mode's wait.
#pragma once

#include <cstdint>

#include "base/screen.h"

class CFrameInput;
class CInterfaceKit;
class CMessageWindow;
class CStory;
class INavigator;
class IStoryFrameHost;
class IStoryPanel;
struct SettingsBlock;

class CStoryFrame final : public IScreen {
 public:
  // host: the movie, the screen fade and the wave; pointer: where the
  // panel icon's test reads the pointer when asked from outside a frame
  // (the system menu).
  CStoryFrame(CStory& story, CMessageWindow& window, IStoryPanel& panel, CInterfaceKit& kit, INavigator& navigator,
              IStoryFrameHost& host, const CFrameInput& pointer)
      : story_(story),
        window_(window),
        panel_(panel),
        kit_(kit),
        navigator_(navigator),
        host_(host),
        pointer_(pointer) {}
  CStoryFrame(const CStoryFrame&) = delete;
  CStoryFrame& operator=(const CStoryFrame&) = delete;

  // SCRIPT_Proc and SCRIPT_Flip.
  void Proc(FrameContext& frame) override;
  void Flip(FrameContext& frame) override;

  // The layers as the story draws them: the background, the movie frame
  // (unless with_movie is false) and the character layer.
  void DrawStoryLayers(FrameContext& frame, bool with_movie);
  // The pointer lies in the in-game panel's menu icon (752 < x < 784,
  // 412 < y < 444): the frame's pointer, or the one handed at construction.
  static bool PointerInPanelIcon(const CFrameInput& input);
  bool PointerInPanelIcon() const { return PointerInPanelIcon(pointer_); }

  // -- what the text and window commands tell the frame

  // The text command has put a new page up: the first character comes
  // after `ms` (the text speed's delay).
  void StartTyping(int32_t ms) { char_countdown_ = ms; }
  // The page is typed whole (@text_clear).
  void PageTyped() { last_typing_result_ = 1; }
  // @textwindow show or hide: the window's fade starts from transparent
  // (show) or opaque (hide).
  void StartWindowFade(bool show) { window_alpha_ = show ? 0.0f : 255.0f; }
  // @textwindow: no state to go back to after the player's hiding.
  void ForgetReturnState() { return_state_ = 0; }
  // The window went under a black-out at once: transparent.
  void WindowBlackedOut() { window_alpha_ = 0.0f; }
  // Auto mode waits afresh (the panel's auto button).
  void ResetAutoTimer() { auto_timer_ = 0; }

  // What the frame keeps, for the tests of the typing and the fades.
  struct View {
    int32_t char_countdown;
    int32_t last_typing_result;
    int32_t return_state;
    float window_alpha;
    int32_t auto_timer;
  };
  View Look() const { return View{char_countdown_, last_typing_result_, return_state_, window_alpha_, auto_timer_}; }

 private:
  class Input;

  // The procedure's steps.
  bool PlayerHidesOrShows(Input& input, bool page_done);
  void TypeStep(const SettingsBlock& settings, uint32_t ms);
  bool AutoAdvanceDue(const SettingsBlock& settings, uint32_t ms);
  void StoryTyping(Input& input, const FrameContext& frame);
  void StoryPaused(Input& input, const FrameContext& frame);
  void StoryPageDone(Input& input, const FrameContext& frame);
  // The drawing step's drawing per state: the layers, the choice and the
  // panel in the order of ScriptState; the window's fades and effects
  // (ScriptState 10 to 15) in DrawWindowState.
  void DrawByState(FrameContext& frame);
  void DrawWindowState(FrameContext& frame);

  CStory& story_;
  CMessageWindow& window_;
  IStoryPanel& panel_;
  CInterfaceKit& kit_;
  INavigator& navigator_;
  IStoryFrameHost& host_;
  const CFrameInput& pointer_;

  int32_t char_countdown_ = 0;      // ms until the next character is typed
  int32_t last_typing_result_ = 0;  // the last PutText result: 0 more, 1 page done, 2 at a pause sign
  int32_t return_state_ = 0;        // ScriptState to go back to after the player hides or shows the window
  float window_alpha_ = 0;          // the message window's alpha while it fades (0..255)
  uint8_t saved_name_plate_ = 0;    // the name plate as shown when the player hid the window
  int32_t auto_timer_ = 0;          // ms waited at a pause or page end in auto mode
};
