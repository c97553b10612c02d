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

#include "resources/glyph_text.h"
#include "resources/sprite.h"
#include "script/script_command.h"
#include "sound/system_sound.h"

class CInterfaceKit;
class CMessageWindow;
class CReadText;
class CStory;
class CStoryState;
class CFrameInput;
struct FrameContext;
struct SettingsBlock;

// What the choices ask of the game around them.
class IChoiceHost {
 public:
  virtual ~IChoiceHost() = default;
  // The system menu is open (or sliding): the choice neither draws nor
  // reads the input.
  virtual bool MenuOpen() const = 0;
  // The timed choice is decided: a movie behind its panel ends, its
  // picture and its sound together.
  virtual void EndChoiceMovie() = 0;
};

class CChoicePieces;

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

  // What the choices use, handed by the story that holds them.
  struct Parts {
    CInterfaceKit& kit;
    CMessageWindow& message_window;  // its glyph table for the labels
    CChoicePieces& pieces;
    IChoiceHost& host;
  };

  // story: the interpreter the blocks are read from and the targets
  // followed in; state: its wait state.
  CChoices(CStory& story, CStoryState& state, SettingsBlock& settings, CReadText& read_text, const Parts& parts);
  CChoices(const CChoices&) = delete;
  CChoices& operator=(const CChoices&) = delete;

  // The command-table handlers.
  ScriptNext ScriptSelectCommand(std::string& token);        // @select
  ScriptNext ScriptBattleSelectCommand(std::string& token);  // @battle_select
  // One frame of the open choice (ScriptState 5).
  void SELECT_Proc(FrameContext& frame);
  // One frame of the open timed choice (ScriptState 50).
  void BATTLESELECT_Proc(FrameContext& frame);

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
  void MoveChoiceSelection(CFrameInput& input, uint32_t shown_rows = ~0u);
  // Moves the script to a choice's target and sets ScriptState 0. A label
  // the script lacks, a script that cannot be loaded and an empty target
  // are logged; the first and the last leave the story after the block.
  void FollowChoiceTarget(const std::string& target);

  CStory& story_;
  CStoryState& state_;
  SettingsBlock& settings_;
  CReadText& read_text_;
  Parts parts_;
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

// What the choices draw with and play that outlives a story: one label per
// row (also the timed choice's), the timed choice's gauge cells and the
// interface sounds.
class CChoicePieces {
 public:
  explicit CChoicePieces(ISystemSoundPlayers& sound) : system_sound(&sound) {}

  // Sets up the four labels on the device (the message window's glyph
  // table for the circled digits) and the gauge cells of the timed choice (the game's
  // set-up, after the dialog's set-up has made the interface texture).
  void Init(CGfxDevice* device, CInterfaceKit& kit, const uint8_t* glyph_table);

  CGlyphText& Label(int row) { return choice_labels[row]; }
  const CGlyphText& Label(int row) const { return choice_labels[row]; }
  // Elapsed (0) and remaining (1, drawn additively).
  CSprite& GaugeCell(int index) { return gauge_cells[index]; }
  // The ticking (4), beep (5) and time-out (6) sounds of the timed choice
  // (a test may put its own in place).
  ISystemSoundPlayers& Sound() { return *system_sound; }
  void SetSound(ISystemSoundPlayers* sound) { system_sound = sound; }

 private:
  CGlyphText choice_labels[CChoices::kChoiceMax];
  // The timed choice's gauge cells from the interface texture: elapsed
  // (224, 208), remaining (240, 208, drawn additively), 16x16 each.
  CSprite gauge_cells[2];
  ISystemSoundPlayers* system_sound;
};
