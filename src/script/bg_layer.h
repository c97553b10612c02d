// The background layer of a story: two channels of 50 x 38 cells (the
// pictures, textures and cells are the layers' pictures), one of them the
// current (shown) channel, and the effects that change from one to the
// other: the cross-fade, the slide, the wipe, and the wave.
//
// The story frame draws the layer once per frame before the characters:
// UpdateBGLayer advances the running effect and draws the channels. The
// title, save/load and rollback screens call it alone as their backdrop.
// The layer's commands write its fields of the live scene record directly:
// the background names as the script wrote them (without "BG\"), and the
// wave flag, which the layer reads from there.
#pragma once

#include <cstdint>
#include <string>

#include "script/layer_host.h"
#include "script/script_command.h"

// The wave's "step,amplitude,time,rate" argument of the raster commands:
// the row step, the target amplitude and the effect timer from the first
// three numbers, the amplitude back to 0. With fewer than four fields the
// argument error line, nothing changed and false.
bool SetWaveFromArgument(CScreenEffects& effects, CInterpreter& interpreter, const std::string& command,
                         const std::string& argument);

class CBgLayer {
 public:
  // parts.state: the story's waits (an effect holds the story until it
  // ends); parts.effects: the grid of the wipe, the wave and the quake.
  explicit CBgLayer(const LayerParts& parts);
  CBgLayer(const CBgLayer&) = delete;
  CBgLayer& operator=(const CBgLayer&) = delete;

  // The other background channel becomes the current one.
  void SwitchBGChannel() { bg_channel = bg_channel == 0 ? 1 : 0; }
  // The channel (0 or 1) becomes the current one.
  void ShowChannel(int32_t channel) { bg_channel = channel; }
  // No cross-fade: channel 1 back to alpha 255 (SetBGAlpha), the fade's
  // alpha, rate and time 0, channel 0 shown.
  void ResetBGFade();
  // The cross-fade stops where it is (its alpha stays on the cells).
  void StopCrossFade() { bg_fade_running = 0; }
  // The cross-fade, the slide and the wipe stop where they are.
  void StopEffects();
  // Advances the running background effect (cross-fade, wipe, wave or
  // slide) and draws the layer. Nothing while a movie plays.
  void UpdateBGLayer();
  // The wave tick of the story frame (while a wave flag is set): the
  // amplitude grows towards its target over 10 s; when the effect timer
  // runs out both wave flags, the effect-busy flag and ScriptState clear.
  void UpdateWave();

  // The current channel.
  int32_t Channel() const { return bg_channel; }
  // The cross-fade: whether it runs, its time left (ms), its alpha per ms
  // and channel 1's alpha of the last update.
  bool FadeRunning() const { return bg_fade_running != 0; }
  int32_t FadeRemaining() const { return bg_fade_remaining; }
  float FadeRate() const { return bg_fade_rate; }
  float FadeAlpha() const { return bg_fade_alpha; }
  // The slide: whether it runs, the pixels it has moved, its pixels per
  // ms, and whether the story waits for it (the skip key may finish it).
  bool SlideRunning() const { return bg_slide_running != 0; }
  float SlideMoved() const { return bg_slide_moved; }
  float SlideSpeed() const { return bg_slide_speed; }
  bool SlideSync() const { return bg_slide_sync != 0; }
  bool WipeRunning() const { return bg_wipe_running != 0; }

  // The background commands (their rows in the command table hand them
  // the token after the command, script/script_commands.cpp): command is
  // the command token (for the argument error line), argument that token.
  void BgLoadCommand(const std::string& command, const std::string& argument);
  void BgChangeCommand(const std::string& command, const std::string& argument);
  void BgScrollCommand(const std::string& command, const std::string& argument);
  void BgWipeCommand(const std::string& command, const std::string& argument);
  void BgRasterCommand(const std::string& command, const std::string& argument);
  void AllRasterCommand(const std::string& command, const std::string& argument);
  // @bg_sync, which takes no argument.
  ScriptNext BgSyncCommand(std::string& token);

 private:
  // The steps of UpdateBGLayer.
  void UpdateCrossFade();
  void UpdateWipe();
  void DrawWave();
  void UpdateSlide();
  // The wave of the background (and the characters).
  void StartWave(const std::string& command, const std::string& argument, bool characters);

  // Every cell of the channel at its square, moved by (dx, dy).
  void DrawChannel(int channel, float dx, float dy);
  // The pace of the layer's effects this frame (layer_host.h).
  uint32_t EffectStep() const { return LayerEffectStep(state_, parts_.settings, parts_.host.LayerFrameMs()); }
  bool EffectsFinishNow() const { return LayerEffectsFinishNow(state_, parts_.settings); }

  LayerParts parts_;
  CStoryState& state_;
  CScreenEffects& effects_;

  uint8_t bg_fade_running = 0;   // cross-fade
  float bg_fade_alpha = 0;       // channel 1's alpha of the last update
  float bg_fade_rate = 0;        // alpha per ms
  int32_t bg_fade_remaining = 0; // ms
  int32_t bg_channel = 0;        // current (shown) channel
  uint8_t bg_slide_running = 0;
  float bg_slide_moved = 0;      // pixels
  float bg_slide_speed = 0;      // pixels per ms
  int32_t bg_slide_direction = 0;  // 0 up, 1 down, 2 left, 3 right
  uint8_t bg_slide_sync = 0;     // the story waits for the slide; the skip key may finish it
  uint8_t bg_wipe_running = 0;
};
