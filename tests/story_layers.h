// The story frame's layer work as tests that run the interpreter by hand
// need it: the quake, both layers (and the movie frame), the wave, and the
// end of an effect wait once nothing runs.
#pragma once

#include "app/adv.h"

inline void DrawLayersAndEndEffectWait(CADV& a) {
  a.quake_dx = 0;
  a.quake_dy = 0;
  if (a.ScriptState == CADV::kScriptEffect && a.quake_running != 0) a.UpdateQuake();
  a.DrawStoryLayers(true);
  if (a.live_record.bg_wave != 0 || a.live_record.chr_wave != 0) a.UpdateWave();
  if (a.ScriptState == CADV::kScriptEffect && a.effect_busy == 0) a.ScriptState = CADV::kScriptRun;
}
