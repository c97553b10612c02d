// The running story: what belongs to one story, as one object. The game
// object makes one when it is built and keeps it; the story's areas reach
// it through CADV::Story() and ask it for its parts each time.
//
// Its parts are the story's wait state (CStoryState), its screen effects
// (CScreenEffects), its frame animation (CFrameAnimation), its
// interpreter (CInterpreter), its scene history (CSceneHistory), its sound
// (CScriptSoundState), its choices (CChoices) and its layers (CBgLayer,
// CChrLayer). A story that begins and a scene that is restored get parts
// built new: nothing of the story before is in them but what StoryCarry
// hands on.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "script/bg_layer.h"
#include "script/choices.h"
#include "script/chr_layer.h"
#include "script/frame_animation.h"
#include "script/interpreter.h"
#include "script/layer_host.h"
#include "script/scene_history.h"
#include "script/scene_record.h"
#include "script/screen_effects.h"
#include "script/script_sound_state.h"
#include "script/story_state.h"
#include "sound/voice_queue.h"

class CGalleryRecord;
class IClock;
class CMovieScreen;
class CPackFile;
class CReadText;
class CSettingsStore;
class INavigator;
class IScriptSoundPlayers;
class CSettingsStore;

// What passes from one story to the next. Carry() takes all of it from the
// running story; Begin and Restore hand on the part their seam keeps.
struct StoryCarry {
  // Into a story that begins (a restored scene takes these from its
  // record): $FAV, the local variables, the movie of @movie_load and the
  // speakers of @def_text.
  int32_t fav[kFavCount] = {};
  int32_t local_vars[kLocalVarCount] = {};
  char movie_name[kMovieNameBytes] = {};
  CSceneHistory::CharNameTable speakers = {};

  // Into both: the interpreter's if stack, the frame animation (its table,
  // where it stood; a new story clears where it stood, a restore sets its
  // running flag from the record), the voice queue and the clickable-region
  // state (a record whose scope flag is set brings its own).
  std::deque<uint8_t> if_branches;
  CFrameAnimation animation;
  CVoiceQueue voices;
  ClickRegionState click;

  // Into a restored scene: the wave (its flags come with the record), the
  // rollback switch (a loaded record brings its own) and the mode the end
  // of the script returns to (a loaded story sets its own).
  float wave_row_step = 0;
  float wave_target_amplitude = 0;
  float wave_amplitude = 0;
  float effect_timer = 0;
  bool rollback_enabled = true;
  int32_t gallery_return_mode = 0;

  // Into a story that keeps the character pictures (a CG replay, when
  // set): each slot's shown buffer and place.
  bool keep_character_slots = false;
  int32_t chr_shown[kChrSlotCount] = {};
  int32_t chr_position[kChrSlotCount] = {};
};

// What the story's parts are built with: the areas that outlive a story.
struct StoryServices {
  INavigator& navigator;
  CSettingsStore& settings;
  CReadText& read_text;
  CGalleryRecord& gallery;
  const CPackFile& scripts;  // the system archive
  // What the choices draw with and ask of the game.
  CChoices::Parts choice_parts;
  // The movie frame and the players of the sound state's commands (the
  // pointer read at each command).
  CMovieScreen& movie;
  IScriptSoundPlayers* const& script_sound;
  IVoiceChannels& voices;  // the voice queue's channels
  // The frame and the pictures of the layers.
  ILayerHost& layer_host;
  CLayerPictures& pictures;
  IClock& clock;  // the program's: what the sound commands time their loads on
};

class CStory {
 public:
  // adv: the game object, which the areas not yet of their own are still
  // part of.
  explicit CStory(const StoryServices& services);
  ~CStory();
  CStory(const CStory&) = delete;
  CStory& operator=(const CStory&) = delete;

  // What the running story hands on (see StoryCarry).
  StoryCarry Carry() const;
  // A story begins: every part is built new and takes what carry hands on
  // to a new story.
  void Begin(const StoryCarry& carry);
  // A scene is restored: every part is built new, takes what carry hands on
  // to a restored scene, and the record becomes the live record (the
  // caller makes the rest of the scene from it). record may be one of the
  // story's own (a rollback entry): it is copied first.
  void Restore(const StoryCarry& carry, const SaveRecord& record);

  // What the story waits for, and the flags about that wait.
  CStoryState& State() { return parts_->state; }
  const CStoryState& State() const { return parts_->state; }
  // The screen fade, the effect grid, the wave and the quake.
  CScreenEffects& Effects() { return parts_->effects; }
  const CScreenEffects& Effects() const { return parts_->effects; }
  // The frame animation of slot B and C pictures over slot A.
  CFrameAnimation& Animation() { return parts_->animation; }
  const CFrameAnimation& Animation() const { return parts_->animation; }
  // The script, where it stands, its variables and its branches.
  CInterpreter& Interpreter() { return parts_->interpreter; }
  const CInterpreter& Interpreter() const { return parts_->interpreter; }
  // The live scene record, the rollback history and the backlog.
  CSceneHistory& History() { return parts_->history; }
  const CSceneHistory& History() const { return parts_->history; }
  // The music, the effect channels' flags and the voice queue.
  CScriptSoundState& Sound() { return parts_->sound; }
  const CScriptSoundState& Sound() const { return parts_->sound; }
  // @select and @battle_select.
  CChoices& Choices() { return parts_->choices; }
  const CChoices& Choices() const { return parts_->choices; }
  // The background channels and their effects.
  CBgLayer& Bg() { return parts_->bg; }
  const CBgLayer& Bg() const { return parts_->bg; }
  // The character slots and their effects.
  CChrLayer& Chr() { return parts_->chr; }
  const CChrLayer& Chr() const { return parts_->chr; }

 private:
  // The parts of one story, built together (they refer to each other).
  struct Parts {
    Parts(CStory& story, const StoryServices& services);
    CStoryState state;
    CScreenEffects effects{state};
    CFrameAnimation animation;
    CInterpreter interpreter;
    CSceneHistory history;
    CScriptSoundState sound;
    CChoices choices;
    LayerParts layer_parts;  // what the layers are handed
    CBgLayer bg;
    CChrLayer chr;
  };

  // New parts in place of the running story's; what both seams hand on.
  void MakeParts(const StoryCarry& carry);

  const StoryServices services_;
  std::unique_ptr<Parts> parts_;
};
