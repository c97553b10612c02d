// The running story's choices: @select, up to four choices in rounded
// boxes over the scene, and @battle_select, the timed choice on its panel
// with a running time gauge.
//
// @select reads up to four "text,target" lines of its block, renders the
// texts into the choice labels and waits in ScriptState 5; @battle_select
// reads up to four "text,target,threshold" lines and the closing
// "},seconds,target" and waits in ScriptState 50. The story's drawing step
// then runs SELECT_Proc or BATTLESELECT_Proc every frame, after the layers
// and before the panel: it draws the choice over the scene, follows the
// pointer and the Up/Down keys (wrapping), and on a decision follows the
// chosen target ("*label": a jump in the running script; anything else:
// the script "SCP\<target>.scp" from its start) and sets ScriptState 0. A
// block without any choice line is passed over with a log line: the story
// goes on after it.
#pragma once

#include <cstdint>
#include <string>

#include "script/script_command.h"

class CADV;
class CStoryState;

class CChoices {
 public:
  static constexpr int kChoiceMax = 4;
  static constexpr int kChoiceRowWidth = 512;
  static constexpr int kChoiceRowHeight = 28;
  static constexpr int kBattleSegments = 30;

  struct SelectChoices {
    std::string texts[kChoiceMax];
    std::string targets[kChoiceMax];
  };
  struct BattleSelectChoices {
    std::string texts[kChoiceMax];
    // A choice is shown while its threshold is not below $[99].
    int32_t thresholds[kChoiceMax] = {};
    int32_t time_limit = 0;  // ms
    // 0..3 the choices', 4 the time-out target.
    std::string targets[kChoiceMax + 1];
  };

  // adv: the game object, for the interpreter, the frame's input and time,
  // the device, the labels, the interface sprites and sounds and the movie,
  // until those are areas of their own.
  CChoices(CADV& adv, CStoryState& state);
  CChoices(const CChoices&) = delete;
  CChoices& operator=(const CChoices&) = delete;

  // The command-table handlers.
  ScriptNext ScriptSelectCommand(std::string& token);        // @select
  ScriptNext ScriptBattleSelectCommand(std::string& token);  // @battle_select
  // One frame of the open choice (ScriptState 5).
  void SELECT_Proc();
  // One frame of the open timed choice (ScriptState 50).
  void BATTLESELECT_Proc();

  // The row chosen: 0..Count() - 1; 4 for the timed choice's time-out.
  int32_t Selection() const { return choice_selection_; }
  // Rows of the open choice.
  int32_t Count() const { return choice_count_; }
  // What the last @select and @battle_select read from their blocks.
  const SelectChoices& Select() const { return select_data_; }
  const BattleSelectChoices& BattleSelect() const { return battle_select_data_; }
  // The timed choice's ms run so far and the last segment that beeped.
  int32_t BattleElapsed() const { return battle_elapsed_; }
  int32_t BattleLastBeep() const { return battle_last_beep_; }

 private:
  // Steps the two choices share (choices.cpp). Renders the stored
  // texts into the labels and opens the choice: the given ScriptState,
  // selection 0, auto and skip mode off unless the settings keep them at a
  // choice, the running script read up to here. A text the label refuses
  // (64 characters or more) leaves its row empty and is logged with the
  // command's argument error line.
  void OpenChoice(const std::string& command, const std::string* texts, int32_t count, int32_t state);
  // Up moves the selection one row up (from the first to the last), Down
  // one row down (from the last to the first), over the open choice's
  // rows, passing over the rows whose bit (1 << row) is clear in
  // shown_rows; with no row shown the selection stays.
  void MoveChoiceSelection(uint32_t shown_rows = ~0u);
  // Moves the script to a choice's target and sets ScriptState 0. A label
  // the script lacks, a script that cannot be loaded and an empty target
  // are logged; the first and the last leave the story after the block.
  void FollowChoiceTarget(const std::string& target);

  CADV& adv_;
  CStoryState& state_;
  int32_t choice_selection_ = 0;
  int32_t choice_count_ = kChoiceMax;
  int32_t choice_box_x_ = 144;
  int32_t choice_box_y_ = 172;
  SelectChoices select_data_;
  BattleSelectChoices battle_select_data_;
  float battle_pulse_phase_ = 0;  // degrees
  int32_t battle_elapsed_ = 0;    // ms
  int32_t battle_last_beep_ = 0;  // the last segment that beeped
};
