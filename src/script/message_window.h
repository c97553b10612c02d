// The story's message window: the one CTEXTBOX (textbox.h) and who hides
// it. The script hides it (@textwindow* hide, the end of an out wipe or a
// page turn) until a script command shows it again; the player hides it
// (the hide keys) until the player shows it again. It is shown while
// neither has it hidden.
//
// It outlives the stories: the game object makes it once, sets it up
// (Create, then the layer set-up's StartState) and hands it to the story
// and the screens that draw or type into it (the story frame, the control
// panel, the rollback screen, the system menu, the option screen).
#pragma once

#include "script/textbox.h"

class CGfxDevice;

class CMessageWindow {
 public:
  // The window's pictures are read from pack (the system archive).
  explicit CMessageWindow(const CPackFile& pack) : textbox_(pack) {}

  CTEXTBOX& Box() { return textbox_; }
  const CTEXTBOX& Box() const { return textbox_; }

  // The set-up: the window's pictures on the device (CTEXTBOX::Create) and
  // the text style of the settings; clock_ms is the clock now.
  void Create(CGfxDevice* device, int text_style, uint32_t clock_ms);
  // What the layer set-up leaves: the page cleared, the window across the
  // bottom of the screen (0, 444), its name plate off, hidden by neither
  // side.
  void StartState();
  // A new story begins (and the set-up ends) with it: the page cleared,
  // opaque, its name plate off, hidden by the script until a script shows
  // it, not by the player.
  void ResetForNewStory();
  // 0 plain, 1 drop shadow, 2 outline (the option screen); the previous
  // style.
  int SetTextStyle(int style) { return textbox_.SetTextStyle(style); }

  bool HiddenByScript() const { return hidden_by_script_; }
  bool HiddenByPlayer() const { return hidden_by_player_; }
  // Neither the script nor the player hides it.
  bool Shown() const { return !hidden_by_script_ && !hidden_by_player_; }

  // The script shows it: hidden by neither side (its alpha as it is).
  void ShowByScript();
  // The script shows it at once, opaque (@textwindow_fast show, a loaded
  // scene).
  void ShowAtOnce();
  // The script has hidden it: the page and the name plate are cleared,
  // and the player's own hiding ends with it.
  void HideByScript();
  // An out wipe or a page turn has ended in a blank scene: hidden by the
  // script, the page and the name plate cleared; whether the player hides
  // it too is left as it is.
  void HideUnderBlackOut();
  // The player has hidden it, or shows it again.
  void HideByPlayer() { hidden_by_player_ = true; }
  void ShowByPlayer() { hidden_by_player_ = false; }

 private:
  // The page and the name plate cleared.
  void ClearPage();

  CTEXTBOX textbox_;
  bool hidden_by_script_ = false;
  bool hidden_by_player_ = false;
};
