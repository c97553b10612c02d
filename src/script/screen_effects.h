// The story's screen effects: the screen fade the story frame draws over
// the scene, the effect grid of the wipes and page turns (the background
// wipe uses it too), the wave and the quake. The effect commands set them
// up (effect_commands.cpp), the story frame advances and draws them
// (screen_effects.cpp), the layers draw the scene through the grid, the
// wave and the quake's displacement (bg_layer.cpp). Each effect holds
// the story's effect wait until it ends.
#pragma once

#include <cstdint>
#include <string>

class CGfxDevice;
class CSprite;
class CStoryState;

class CScreenEffects {
 public:
  explicit CScreenEffects(CStoryState& state) : state_(state) {}
  CScreenEffects(const CScreenEffects&) = delete;
  CScreenEffects& operator=(const CScreenEffects&) = delete;

  // The effect grid: one value per cell corner point (c, r) of the 16x16
  // cells of the screen.
  static constexpr int kGridColumns = 50;
  static constexpr int kGridRows = 38;
  static constexpr int kGridCell = 16;  // cell side in pixels
  using EffectGrid = float[kGridColumns][kGridRows];

  // Screen fade kinds: 0 white in, 1 white out, 2 black in, 3 black out,
  // 4 wipe in, 5 wipe out, 6 page in, 7 page out.
  static constexpr int32_t kFadeWhiteIn = 0;
  static constexpr int32_t kFadeWhiteOut = 1;
  static constexpr int32_t kFadeBlackIn = 2;
  static constexpr int32_t kFadeBlackOut = 3;
  static constexpr int32_t kFadeWipeIn = 4;
  static constexpr int32_t kFadeWipeOut = 5;
  static constexpr int32_t kFadePageIn = 6;
  static constexpr int32_t kFadePageOut = 7;

  // -- what the effect commands and the story frame run

  // No screen fade, grid effect or quake: the fade, the grid, its timer
  // and rate and the quake back to their start (the quake's direction and
  // swings and the wave's values stay).
  void Clear();
  // A fade of kinds 0 to 3, on from now: value 0 rising by units / duration
  // per ms; a duration of 0 or less sets it at its end. Starts the effect
  // wait.
  void StartScreenFade(int32_t kind, float units, int32_t duration);
  // The effect grid, timer and rate of a grid effect of kinds 4 to 7 (the
  // wipe kinds also serve the background wipe): every grid point behind
  // its band's or corner's first point, falling (in) or rising (out) over
  // the duration; with none, the grid at its end and the timer run out.
  void SetUpEffectGrid(int32_t kind, int32_t duration);
  // A quake of `duration` ms: "ver" shakes vertically, "hor" horizontally,
  // any other word the way the previous quake did. Starts the effect wait.
  void StartQuake(const std::string& direction, int32_t duration);
  // Advances a running quake by ms and sets the displacement (the story
  // frame, in ScriptState 4, before the layers are drawn). A quake without
  // a positive duration ends at once.
  void UpdateQuake(uint32_t ms);
  // The screen fade's step of the story frame (while it is on), `step` ms
  // on: kinds 0 to 3 draw the white or the black quad over the screen,
  // kinds 4 to 7 the effect grid as cells of the black quad. True when an
  // out wipe or page turn has just ended: it stays on as a finished
  // black-out, and the caller blanks the scene under it.
  bool UpdateScreenFade(CGfxDevice* device, CSprite& white_quad, CSprite& fade_quad, float step);
  // The strips of the fade quad that cover the edge a quake exposes
  // (ScriptState 4, after the layers).
  void DrawQuakeStrips(CGfxDevice* device, CSprite& fade_quad) const;

  // -- the screen fade of the story frame: while it is on with kind 0, 2
  // or 4 (white in, black in, wipe in), the interpreter does not run

  bool FadeOn() const { return fade_on_; }
  void SetFadeOn(bool on) { fade_on_ = on; }
  int32_t FadeKind() const { return fade_kind_; }
  void SetFadeKind(int32_t kind) { fade_kind_ = kind; }
  // Fade value per ms (kinds 0 to 3).
  float FadeRate() const { return fade_rate_; }
  void SetFadeRate(float rate) { fade_rate_ = rate; }
  // Ms the fade has run (kinds 0 to 3).
  float FadeTime() const { return fade_time_; }
  void SetFadeTime(float ms) { fade_time_ = ms; }
  // The screen fades' value.
  int32_t FadeValue() const { return fade_value_; }
  void SetFadeValue(int32_t value) { fade_value_ = value; }

  // -- the effect grid, its timer and rate

  EffectGrid& Grid() { return grid_; }
  const EffectGrid& Grid() const { return grid_; }
  // Ms left: background wipe, screen wipes, wave (its phase too).
  float EffectTimer() const { return effect_timer_; }
  void SetEffectTimer(float ms) { effect_timer_ = ms; }
  // Grid units per ms.
  float EffectRate() const { return effect_rate_; }
  void SetEffectRate(float rate) { effect_rate_ = rate; }

  // -- the wave (its flags are the scene record's)

  // Degrees per cell row.
  float WaveRowStep() const { return wave_row_step_; }
  void SetWaveRowStep(float degrees) { wave_row_step_ = degrees; }
  // Pixels.
  float WaveTargetAmplitude() const { return wave_target_amplitude_; }
  void SetWaveTargetAmplitude(float pixels) { wave_target_amplitude_ = pixels; }
  // Thousandths of a pixel, grows while a wave runs.
  float WaveAmplitude() const { return wave_amplitude_; }
  void SetWaveAmplitude(float amplitude) { wave_amplitude_ = amplitude; }

  // -- the quake

  bool QuakeRunning() const { return quake_running_; }
  void SetQuakeRunning(bool running) { quake_running_ = running; }
  // 0 vertical, 1 horizontal.
  int32_t QuakeDirection() const { return quake_direction_; }
  void SetQuakeDirection(int32_t direction) { quake_direction_ = direction; }
  int32_t QuakeDuration() const { return quake_duration_; }  // ms
  void SetQuakeDuration(int32_t ms) { quake_duration_ = ms; }
  int32_t QuakeCycles() const { return quake_cycles_; }
  void SetQuakeCycles(int32_t cycles) { quake_cycles_ = cycles; }
  int32_t QuakeElapsed() const { return quake_elapsed_; }  // ms
  void SetQuakeElapsed(int32_t ms) { quake_elapsed_ = ms; }
  // The displacement of both layers (pixels); 0, 0 at the start of every
  // story frame.
  int32_t QuakeDx() const { return quake_dx_; }
  int32_t QuakeDy() const { return quake_dy_; }
  void SetQuakeOffset(int32_t dx, int32_t dy) {
    quake_dx_ = dx;
    quake_dy_ = dy;
  }

 private:
  CStoryState& state_;

  bool fade_on_ = false;
  int32_t fade_kind_ = 0;
  float fade_rate_ = 0;
  float fade_time_ = 0;
  int32_t fade_value_ = 0;

  EffectGrid grid_ = {};
  float effect_timer_ = 0;
  float effect_rate_ = 0;

  float wave_row_step_ = 0;
  float wave_target_amplitude_ = 0;
  float wave_amplitude_ = 0;

  bool quake_running_ = false;
  int32_t quake_direction_ = 0;
  int32_t quake_duration_ = 0;
  int32_t quake_cycles_ = 20;
  int32_t quake_elapsed_ = 0;
  int32_t quake_dx_ = 0;
  int32_t quake_dy_ = 0;
};
