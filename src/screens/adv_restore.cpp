// Restoring a scene from its record (screens/story_seams.h): the picture
// caches emptied before it, and the story's sound state made from the
// record.
#include <algorithm>
#include <string>

#include "app/adv.h"
#include "screens/story_seams.h"
#include "script/script_sound_state.h"

void CADV::ClearPictureCaches() { layer_pictures_.ClearCaches(); }

void CScriptSoundState::RestoreFrom(const SaveRecord& r, RestoreVariant variant) {
  const bool load = variant == RestoreVariant::kLoad;
  IScriptSoundPlayers& players = Players();

  // 4. The music starts again from its beginning when the record has it
  // playing (an empty name opens nothing and the music stays silent).
  if (load) {
    bgm_playing_ = 0;
    bgm_looping_ = 0;
    std::fill(std::begin(se_playing_), std::end(se_playing_), 0);
    std::fill(std::begin(se_looping_), std::end(se_looping_), 0);
  }
  players.MusicStop();
  bgm_file_ = RecordText(r.bgm_name);
  players.MusicOpen("SOUND\\BGM\\" + bgm_file_);
  if (r.bgm_playing != 0) {
    players.MusicPlay(r.bgm_looping != 0);
    bgm_playing_ = r.bgm_playing;
    bgm_looping_ = r.bgm_looping;
  } else if (!load) {
    bgm_playing_ = 0;
    bgm_looping_ = 0;
  }

  // 5. The effect channels: every one stopped with its voice, the recorded
  // files loaded, and the looping ones started again. A sound that played
  // once is not heard again.
  for (int i = 0; i < kSeRecordChannels; ++i) {
    players.EffectStop(i);
    if (i < CStorySeams::kRestoredVoices) players.VoiceStop(i);
    if (!load) {
      se_playing_[i] = 0;
      se_looping_[i] = 0;
    }
    const std::string name = RecordText(r.se_names[i]);
    if (name.empty()) {
      // No file of the story before stays in the channel for the next
      // record to name.
      players.EffectUnload(i);
    } else if (load || players.EffectFileName(i) != name) {
      players.EffectLoad(i, name);
    }
    if (r.se_playing[i] != 0 && r.se_looping[i] != 0) {
      players.EffectPlay(i, true);
      se_playing_[i] = 1;
      se_looping_[i] = 1;
    }
  }
}
