/*
 * Builds the set of parts a story runs on and replaces it whole when a story begins or a scene is
 * restored. The caller takes a StoryCarry from the running story first, since Begin and Restore
 * both destroy the old parts in MakeParts and then fill the new ones from that copy. Begin writes
 * the carried variables and names into the new live record, while Restore puts a recorded scene in
 * its place.
 */
#include "script/story.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "base/settings_store.h"

// Members are built in the order the struct declares them, so the interpreter is handed history
// before history exists: its constructor may keep that reference but not use it. The same holds
// for story, whose accessors do not reach these new parts until parts_ is set.
CStory::Parts::Parts(CStory& story, const StoryServices& s)
    : interpreter({state, effects, history, s.navigator, s.settings, s.read_text, s.gallery, s.scripts}),
      sound({interpreter, s.settings.Record(), s.script_sound, s.voices, s.movie, s.gallery, s.clock},
            state, history),
      choices(story, state, s.settings.Record(), s.read_text, s.choice_parts),
      layer_parts{s.layer_host, s.pictures, s.navigator, state, effects, history, interpreter, animation, s.gallery,
                  s.settings.Record()},
      bg(layer_parts),
      chr(layer_parts) {}

CStory::CStory(const StoryServices& services)
    : services_(services), parts_(std::make_unique<Parts>(*this, services_)) {}
CStory::~CStory() = default;

StoryCarry CStory::Carry() const {
  StoryCarry carry;
  const SaveRecord& live = History().Live();
  std::copy(std::begin(live.fav), std::end(live.fav), std::begin(carry.fav));
  std::copy(std::begin(live.local_vars), std::end(live.local_vars), std::begin(carry.local_vars));
  std::memcpy(carry.movie_name, live.movie_name, sizeof carry.movie_name);
  std::copy(std::begin(History().CharNames()), std::end(History().CharNames()), std::begin(carry.speakers));

  carry.if_branches = Interpreter().IfBranches();
  carry.animation = Animation();
  carry.voices = Sound().Voices();
  carry.click = History().ClickRegions();

  carry.wave_row_step = Effects().WaveRowStep();
  carry.wave_target_amplitude = Effects().WaveTargetAmplitude();
  carry.wave_amplitude = Effects().WaveAmplitude();
  carry.effect_timer = Effects().EffectTimer();
  carry.rollback_enabled = History().RollbackEnabled();
  carry.gallery_return_mode = Interpreter().GalleryReturnMode();

  // The slots are copied every time, but keep_character_slots stays false here; Begin uses them
  // only if the caller sets it.
  for (int slot = 0; slot < kChrSlotCount; ++slot) {
    carry.chr_shown[slot] = Chr().Shown(slot);
    carry.chr_position[slot] = Chr().Position(slot);
  }
  return carry;
}

void CStory::MakeParts(const StoryCarry& carry) {
  // The new parts are complete before the old ones are destroyed. Any reference taken earlier from
  // State(), History() or the other accessors dangles after this line.
  parts_ = std::make_unique<Parts>(*this, services_);
  Interpreter().SetIfBranches(carry.if_branches);
  Animation() = carry.animation;
  Sound().Voices() = carry.voices;
  History().SetClickRegions(carry.click);
}

void CStory::Begin(const StoryCarry& carry) {
  MakeParts(carry);
  SaveRecord& live = History().Live();
  std::copy(std::begin(carry.fav), std::end(carry.fav), std::begin(live.fav));
  std::copy(std::begin(carry.local_vars), std::end(carry.local_vars), std::begin(live.local_vars));
  std::memcpy(live.movie_name, carry.movie_name, sizeof live.movie_name);
  std::copy(std::begin(carry.speakers), std::end(carry.speakers), std::begin(History().CharNames()));
  if (carry.keep_character_slots) {
    for (int slot = 0; slot < kChrSlotCount; ++slot)
      Chr().RestoreSlot(slot, carry.chr_shown[slot], carry.chr_position[slot], 0);
  }
}

void CStory::Restore(const StoryCarry& carry, const SaveRecord& record) {
  // A rollback entry lives in the history that MakeParts destroys, so record may not be read after
  // that call.
  const SaveRecord kept = record;
  MakeParts(carry);
  CScreenEffects& effects = Effects();
  effects.SetWaveRowStep(carry.wave_row_step);
  effects.SetWaveTargetAmplitude(carry.wave_target_amplitude);
  effects.SetWaveAmplitude(carry.wave_amplitude);
  effects.SetEffectTimer(carry.effect_timer);
  History().SetRollbackEnabled(carry.rollback_enabled);
  Interpreter().SetGalleryReturnMode(carry.gallery_return_mode);
  // Replaces the live record whole, so $FAV, the local variables and the movie name come from the
  // record, and their carried values go unused.
  History().Live() = kept;
}
