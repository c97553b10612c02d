// The character layer of a story: three slots A, B, C (0, 1, 2), each with
// two buffers (0, 1): one is shown, the other receives the next picture. A
// slot buffer (grid 2 x slot + buffer) is a 512x600 picture cut into
// 32 x 38 cells of 16x16 on five 256x256 textures: cell (c, r) is number
// n = 32r + c, in texture n / 256 at tile n mod 256. Each cell has a
// silhouette twin (blend mode 1) drawn 8 pixels right and down at half its
// alpha, only in the memories gallery's mode.
//
// The layer holds each slot's place and shown buffer and the effects that
// run on it; the pictures (textures, cells, load cache) are the layers'
// pictures. The story frame draws the layer once per frame after the
// background (and the movie frame): UpdateChrLayer advances the running
// effect and draws slots A, B, C in that order. Effects run one at a time
// (move or slide, turn, cross-fade, animation fade, plain fade, in that
// order of precedence) and clear the effect-busy flag when every slot is
// done. The layer's fields of the live scene record are written directly:
// the picture names of the six slot buffers as @chr_load got them (without
// "CHR\") in chr_names, and chr_wave, which the layer reads live.
#pragma once

#include <cstdint>
#include <string>

#include "script/layer_host.h"
#include "script/script_command.h"

struct SaveRecord;

class CChrLayer {
 public:
  static constexpr int kChrSlots = 3;
  static constexpr int kChrBuffers = 2;
  static constexpr int kChrGrids = kChrSlots * kChrBuffers;
  static constexpr int kChrColumns = 32;
  static constexpr int kChrRows = 38;
  static constexpr int kChrTexturesPerBuffer = 5;
  static constexpr int kChrPictureWidth = 512;
  static constexpr int kChrPictureHeight = 600;
  static constexpr int kChrPositionCodes = 5;
  // The left edge of the picture for each position code.
  static constexpr int32_t kChrPositionX[kChrPositionCodes] = {-86, 0, 144, 288, 376};

  // True for the position codes 0..4.
  static bool IsChrPositionCode(int32_t code) { return code >= 0 && code < kChrPositionCodes; }
  // The x of a position code; a code outside 0..4 (only a damaged stored
  // record can bring one) reads as code 0, the slot's reset position.
  static int32_t ChrPositionX(int32_t code) { return kChrPositionX[IsChrPositionCode(code) ? code : 0]; }
  // True for a slot 0..2 with a buffer 0..1.
  static bool IsSlotBuffer(int slot, int buffer) {
    return slot >= 0 && slot < kChrSlots && buffer >= 0 && buffer < kChrBuffers;
  }

  // The move of one slot: the top-left corners it goes from and to, its
  // duration (0: the slot is not moving), its start on the clock, and
  // whether its hidden buffer is emptied and shown at the end (a slide-out).
  struct Move {
    int32_t from[2];
    int32_t to[2];
    uint32_t duration;
    uint32_t start;
    bool empty_at_end;
  };

  // parts.state: the story's waits (an effect holds the story until it
  // ends); parts.effects: the quake and the wave the drawing follows.
  explicit CChrLayer(const LayerParts& parts);
  CChrLayer(const CChrLayer&) = delete;
  CChrLayer& operator=(const CChrLayer&) = delete;

  // Shown buffer 0, hidden, silhouette switch on, position code 0, and
  // every per-slot effect value 0. Layer-wide flags, textures, cell alpha
  // and the name cache stay.
  void ResetChrSlot(int slot);
  // Clears the layer-wide effect flags (move, turn, cross-fade, fade), each
  // slot's part in them and the effect-busy flag, so that the story waits
  // on nothing of an earlier scene: run when a story starts and when a
  // scene is restored.
  void ClearChrEffects();
  // A new story: the three slots reset, the name cache emptied (so the
  // story's pictures really load) and the effects cleared.
  void ResetChrForNewStory();
  // Every slot back at position code 0 (the galleries' entry).
  void ResetPlaces();
  // Every texel of the slot buffer's five textures becomes 0, its load
  // cache and its name in the live scene record are emptied.
  void EmptyBuffer(int slot, int buffer);
  // Every slot hidden.
  void HideSlots();
  // The slot hidden (as @chr_hide does).
  void Hide(int slot);
  // The slot takes the position code of another slot.
  void CopyPlace(int to, int from);
  // A restored scene's slot: its shown buffer, position code and visible
  // flag as the record has them.
  void RestoreSlot(int slot, int32_t shown, int32_t position, uint8_t visible);
  // The scene record's fields of the slots: position code, shown buffer
  // and visible flag.
  void CopyInto(SaveRecord& record) const;

  // Draws one slot buffer with its top-left corner offset by (x, y) (the
  // absolute point while a move runs); a non-zero alpha is first set on
  // every cell, 0 keeps the cells' alpha. width narrows the picture about
  // its vertical centre line (1 draws it whole, 0 not at all; a turn).
  void DrawChrCells(int slot, int buffer, int x, int y, int alpha, float width = 1.0f);
  // The silhouette of one slot buffer (memories gallery mode only).
  void DrawChrShadow(int slot, int buffer, int x, int y, float width = 1.0f);
  // Once per frame while the layer is on screen: advances the running
  // effect and draws the three slots.
  void UpdateChrLayer();

  // The slot's state as the drawing and the scene record read it.
  int32_t Shown(int slot) const { return chr_shown[slot]; }
  bool Visible(int slot) const { return chr_visible[slot] != 0; }
  int32_t Position(int slot) const { return chr_position[slot]; }
  // The @chr_shadow switch (kept, not consulted by the drawing).
  bool Silhouette(int slot) const { return chr_silhouette[slot] != 0; }
  // Which effect runs (they run in this order of precedence).
  bool MoveRunning() const { return chr_move_running != 0; }
  bool TurnPending() const { return chr_turn_pending != 0; }
  bool CrossFadeRunning() const { return chr_crossfade_running != 0; }
  bool FadeRunning() const { return chr_fade_running != 0; }
  Move MoveOf(int slot) const;
  // The cross-fade of a slot: its step (alpha per ms; 0: the slot takes no
  // part) and the alpha its shown buffer fades out with.
  float CrossFadeStep(int slot) const { return chr_crossfade_step[slot]; }
  float CrossFadeOutAlpha(int slot) const { return chr_out_alpha[slot]; }

  // The character commands (rows of the interpreter's command table).
  ScriptNext ChrLoadCommand(std::string& token);
  ScriptNext ChrChangeCommand(std::string& token);
  ScriptNext ChrFadeInCommand(std::string& token);
  ScriptNext ChrFadeOutCommand(std::string& token);
  ScriptNext ChrMoveCommand(std::string& token);
  // The slides start at now_ms, the start of the frame that runs them.
  ScriptNext ChrSlideInCommand(std::string& token, uint32_t now_ms);
  ScriptNext ChrSlideOutCommand(std::string& token, uint32_t now_ms);
  ScriptNext ChrTurnCommand(std::string& token);
  ScriptNext ChrRasterCommand(std::string& token);
  ScriptNext ChrSetPosCommand(std::string& token);
  ScriptNext ChrShowCommand(std::string& token);
  ScriptNext ChrHideCommand(std::string& token);
  ScriptNext ChrSwapScreenCommand(std::string& token);
  ScriptNext ChrShadowCommand(std::string& token);
  ScriptNext ShadowCommand(std::string& token);

  // How far the layer's effects go in one frame (chr_layer.cpp).
  struct ChrPace;

 private:
  // The steps of UpdateChrLayer, each for the effect it names; the first
  // that runs ends the update.
  void StepMoves(const ChrPace& pace);
  void StepTurn(const ChrPace& pace);
  void StepCrossFade(const ChrPace& pace);
  void DrawAnimation(const ChrPace& pace);
  void DrawPlainAndFades(const ChrPace& pace);

  // What the fade commands share.
  ScriptNext ChrFadeCommand(std::string& token, bool fade_in);
  // ScriptState 4 and the effect-busy flag: the story waits for the layer.
  void StartChrEffectWait();
  // Reads a command's argument that is one slot letter: the slot, or -1
  // after the argument error line.
  int ReadChrSlotArgument(const std::string& command, std::string* argument);
  // Reads "slots,time": the slots as bits 1 << slot, or 0 after the
  // argument error line; the time after the first ",".
  int ReadChrSlotListArgument(const std::string& command, std::string* argument, int32_t* time);
  // Starts the move of a slot (moves and slides): from, to, duration and
  // start on the clock; the slot visible, its shown buffer opaque; the
  // effect wait.
  void StartChrMove(int slot, int32_t from_x, int32_t from_y, int32_t to_x, int32_t to_y, uint32_t duration,
                    uint32_t start);

  LayerParts parts_;
  CStoryState& state_;
  const CScreenEffects& effects_;

  // Slot state.
  int32_t chr_shown[kChrSlots] = {};       // the shown buffer; the other is hidden
  uint8_t chr_visible[kChrSlots] = {};
  uint8_t chr_silhouette[kChrSlots] = {};  // set by @chr_shadow; not consulted by the drawing
  int32_t chr_position[kChrSlots] = {};    // position code 0..4
  // Cross-fade: the hidden buffer fades in over the shown one, then the
  // shown one fades out beneath it, then they swap.
  uint8_t chr_crossfade_running = 0;
  float chr_in_alpha[kChrSlots] = {};
  float chr_crossfade_step[kChrSlots] = {};  // alpha per ms; 0: the slot takes no part
  int32_t chr_crossfade_remaining[kChrSlots] = {};
  float chr_out_alpha[kChrSlots] = {};
  float chr_second_step[kChrSlots] = {};
  int32_t chr_second_remaining[kChrSlots] = {};
  // Fades in and out.
  uint8_t chr_fade_running = 0;
  float chr_fade_alpha[kChrSlots] = {};
  float chr_fade_step[kChrSlots] = {};  // > 0 in, < 0 out, 0 over
  int32_t chr_fade_remaining[kChrSlots] = {};
  int32_t chr_fade_clock[kChrSlots] = {};
  // Moves and slides, on the clock (the frame stamp and the host's clock).
  uint8_t chr_move_running = 0;
  uint32_t chr_move_start[kChrSlots] = {};
  uint32_t chr_move_duration[kChrSlots] = {};  // 0: the slot is not moving
  int32_t chr_move_from[kChrSlots][2] = {};    // x, y of the picture's top-left corner
  int32_t chr_move_to[kChrSlots][2] = {};
  uint8_t chr_empty_at_end[kChrSlots] = {};    // slide-out: empty and show the hidden buffer at the end
  // Turn: each turning slot closes about its centre line over the first
  // half of its time showing its shown buffer, then opens showing its
  // hidden buffer, which it shows from the end of the turn on.
  uint8_t chr_turn_pending = 0;
  uint8_t chr_turning[kChrSlots] = {};  // the slot takes part in the turn
  int32_t chr_turn_timer[kChrSlots] = {};
  float chr_turn_rate[kChrSlots] = {};
  float chr_turn_duration[kChrSlots] = {};
};
