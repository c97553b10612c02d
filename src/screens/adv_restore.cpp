// Restoring a scene from its record: a save slot read from its file, or an
// entry of the rollback history. Both run RestoreScene with the record,
// which becomes the live record; the story then goes on by running the
// record's text command again.
//
// Every field of a record may come from a file another installation wrote
// (or a damaged one): the indices it holds are checked before they choose
// a channel or a buffer, and its file names reach only the game directory
// (the archives and the game-path resolver).
#include <algorithm>
#include <string>

#include "app/adv.h"
#include "base/log.h"
#include "screens/save_slot.h"
#include "script/script_sound_state.h"

namespace {

// The voice players a restore fades and stops (the text commands use 0..7).
constexpr int kRestoredVoices = 8;

// A record's channel or buffer number: 1 stays 1, anything else is 0 (the
// first one), so that a damaged record never indexes past the two.
int32_t PairIndex(int32_t value) { return value == 1 ? 1 : 0; }

}  // namespace

void CADV::ClearPictureCaches() { layer_pictures_.ClearCaches(); }

void CADV::ClearSceneEffects() {
  CScreenEffects& effects = Story().Effects();
  CStoryState& state = Story().State();
  // The character layer's moves, turns, cross-fades and fades, and the
  // effect-busy flag.
  Story().Chr().ClearChrEffects();
  state.EndEffect();
  Story().Bg().StopEffects();
  state.SetSlidePending(false);
  effects.SetQuakeRunning(false);
  effects.SetQuakeOffset(0, 0);
  // A screen fade, also a finished black-out that would keep covering the
  // restored scene.
  effects.SetFadeOn(false);
  effects.SetFadeKind(0);
  effects.SetFadeTime(0);
  effects.SetFadeRate(0);
  effects.SetFadeValue(0);
  for (auto& column : effects.Grid()) std::fill(std::begin(column), std::end(column), 0.0f);
  state.EndTimedWait();
}

bool CADV::SaveLoad_ReadSlot(int slot) {
  SaveRecord record;
  switch (ReadSaveSlot(slot, &record)) {
    case SlotReadResult::kMissing:
      return false;
    case SlotReadResult::kRefused:
      // Checked before anything of the scene changes.
      LogMessage(0, "Savedata version info is Different this version.");
      return false;
    case SlotReadResult::kOk:
      break;
  }

  ClearPictureCaches();
  script_sound->MusicFadeOut(0);
  for (int i = 0; i < kSeRecordChannels; ++i) {
    if (script_sound->EffectIsPlaying(i)) script_sound->EffectFadeOut(i, 0);
    if (i < kRestoredVoices && script_sound->VoiceIsPlaying(i)) script_sound->VoiceFadeOut(i, 0);
  }
  RestoreScene(record, RestoreVariant::kLoad);
  return true;
}

void CADV::Rollback_Restore(int index) {
  if (index < 0 || index >= CSceneHistory::kHistoryDepth) return;
  ClearPictureCaches();
  RestoreScene(Story().History().Entry(index), RestoreVariant::kRollback);
}

void CADV::RestoreScene(const SaveRecord& record, RestoreVariant variant) {
  const bool load = variant == RestoreVariant::kLoad;

  // The scene replaces the story that ran: nothing of that one (its ending,
  // its wave) goes on. Then the record becomes the live record, and its
  // wave flags take effect with it.
  LeaveStory();
  CSceneHistory& history = Story().History();
  history.Live() = record;
  const SaveRecord& r = history.Live();

  // 1. The background: the record's current channel, and each channel's
  // picture when the record names one. A channel it names none for shows
  // nothing, not what was on screen before.
  Story().Bg().ShowChannel(PairIndex(r.bg_channel));
  for (int channel = 0; channel < kBgChannelCount; ++channel) {
    const std::string name = RecordText(r.bg_names[channel]);
    if (name.empty()) {
      BlankBGChannel(channel);
    } else {
      SubBGLoadFromPNG("BG\\" + name, channel);
    }
    if (!load) {
      SetBGAlpha(255);
    } else if (!name.empty()) {
      SetBGAlpha(Story().Bg().Channel() == 1 ? 255 : 0);
    }
  }

  // 2. Nothing of the scene before goes on running: its effects, fades and
  // waits would hold or cover the restored story.
  ClearSceneEffects();

  // 3. The characters: each slot's shown buffer, place and visibility, and
  // the pictures the record names for its two buffers; a buffer it names
  // none for is emptied.
  for (int slot = 0; slot < kChrSlots; ++slot) {
    Story().Chr().RestoreSlot(slot, PairIndex(r.chr_shown_buffer[slot]), r.chr_position[slot], r.chr_visible[slot]);
    for (int buffer = 0; buffer < kChrBuffers; ++buffer) {
      const std::string name = RecordText(r.chr_names[2 * slot + buffer]);
      if (name.empty()) {
        UploadChrImage(slot, buffer);
      } else {
        SubChrLoadFromPNG(slot, buffer, "CHR\\" + name);
      }
      // As clear or opaque as the record's scene had it, not as the story
      // before left the buffer (an @anime_init clears slots B and C).
      SetChrAlpha(slot, buffer, r.chr_alpha[2 * slot + buffer]);
    }
  }

  // 4. The animation as recorded (the layer effects, the timed wait and
  // the effect-busy flag were cleared above).
  Story().Animation().RestoreRunning(r.chr_anime_running);

  // 5, 6. The record's music and effect channels.
  Story().Sound().RestoreFrom(r, variant);

  // 7. The clickable regions: only a record whose scope flag is set brings
  // its other fields (no command sets it, so they stay as they are).
  history.RestoreClickRegions(r.click);

  // 8. The script, at the "@text," token of the text command that made the
  // record.
  Story().Interpreter().Tokens().Load(RecordText(r.script_name));
  Story().Interpreter().Tokens().SetIndex(r.token_position);

  // 9. A loaded scene shows the message window, whatever hid it when the
  // slot was saved. The page typed again starts without the click-wait
  // sign of the page that was waiting.
  if (load) {
    MessageWindow().ShowAtOnce();
  }
  MessageWindow().Box().ShowWaitIcon(0);

  // 10. The speakers of the record. 11. The backlog starts anew, and with
  // its count the rollback history. 12. A loaded scene takes its rollback
  // switch from the record.
  history.RestoreFrom(r, variant);

  // 13. The interpreter runs on the next story frame.
  Story().State().SetScript(CStoryState::kScriptRun);
}

void CScriptSoundState::RestoreFrom(const SaveRecord& r, RestoreVariant variant) {
  const bool load = variant == RestoreVariant::kLoad;
  IScriptSoundPlayers& players = Players();

  // 5. The music starts again from its beginning when the record has it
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

  // 6. The effect channels: every one stopped with its voice, the recorded
  // files loaded, and the looping ones started again. A sound that played
  // once is not heard again.
  for (int i = 0; i < kSeRecordChannels; ++i) {
    players.EffectStop(i);
    if (i < kRestoredVoices) players.VoiceStop(i);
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
