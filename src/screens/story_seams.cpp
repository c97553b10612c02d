#include "screens/story_seams.h"

#include <string>

#include "base/game_mode.h"
#include "base/log.h"
#include "base/navigator.h"
#include "resources/interface_kit.h"
#include "screens/save_slot.h"
#include "screens/system_menu.h"
#include "script/message_window.h"
#include "script/story.h"
#include "sound/script_sound.h"

namespace {

// A record's channel or buffer number: 1 stays 1, anything else is 0 (the
// first one), so that a damaged record never indexes past the two.
int32_t PairIndex(int32_t value) { return value == 1 ? 1 : 0; }

}  // namespace

CStorySeams::CStorySeams(CStory& story, INavigator& navigator, CInterfaceKit& kit, CMessageWindow& window,
                         CSystemMenu& menu, IStorySeamHost& host, CSprite (&rollback_icons)[2])
    : story_(story),
      navigator_(navigator),
      kit_(kit),
      window_(window),
      menu_(menu),
      host_(host),
      rollback_icons_(rollback_icons) {}

bool CStorySeams::Begin(const std::string& script_member, StoryStart start) {
  // The story is made anew with what passes on from the one before; a CG
  // replay keeps the character slots with their pictures.
  StoryCarry carry = story_.Carry();
  carry.keep_character_slots = start == StoryStart::kCgReplay;
  story_.Begin(carry);
  navigator_.ShowMode(kModeStory);
  kit_.FadeQuad().SetAlpha(255);
  const bool loaded = story_.Interpreter().LoadScript(script_member);
  host_.ResetLayersForNewStory(start != StoryStart::kCgReplay);
  // The effect channels forget the files of the story before, so that its
  // records do not name them at the next text.
  story_.Sound().Forget();
  switch (start) {
    case StoryStart::kNewGame:
      // Its end returns to no gallery; the system menu offers all four
      // icons.
      story_.Interpreter().SetGalleryReturnMode(kModeTitle);
      menu_.SetLayout(1);
      break;
    case StoryStart::kCgReplay:
    case StoryStart::kMemoriesReplay:
      // Its end comes back to the gallery; the system menu offers only the
      // options and the title.
      story_.Interpreter().SetGalleryReturnMode(start == StoryStart::kCgReplay ? kModeCgGallery : kModeMemories);
      menu_.SetLayout(0);
      break;
  }
  return loaded;
}

void CStorySeams::Leave() {
  story_.State().ClearEnding();
  // A wave ends with its story: the title (or the next scene) is drawn
  // straight.
  story_.History().Live().bg_wave = 0;
  story_.History().Live().chr_wave = 0;
}

void CStorySeams::EnterLoaded() {
  menu_.Close();
  story_.State().EndAutoAndSkip();
  window_.Box().PutText(-1);
  navigator_.ShowMode(kModeStory);
  story_.Interpreter().SetGalleryReturnMode(kModeTitle);
  menu_.SetLayout(1);
}

bool CStorySeams::ReadSlot(int slot) {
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

  host_.EmptyPictureCaches();
  IScriptSoundPlayers& players = host_.ScriptSoundPlayers();
  players.MusicFadeOut(0);
  for (int i = 0; i < kSeRecordChannels; ++i) {
    if (players.EffectIsPlaying(i)) players.EffectFadeOut(i, 0);
    if (i < kRestoredVoices && players.VoiceIsPlaying(i)) players.VoiceFadeOut(i, 0);
  }
  RestoreScene(record, RestoreVariant::kLoad);
  return true;
}

void CStorySeams::RestoreRollback(int index) {
  if (index < 0 || index >= CSceneHistory::kHistoryDepth) return;
  host_.EmptyPictureCaches();
  RestoreScene(story_.History().Entry(index), RestoreVariant::kRollback);
}

void CStorySeams::RestoreScene(const SaveRecord& record, RestoreVariant variant) {
  const bool load = variant == RestoreVariant::kLoad;

  // The scene replaces the story that ran: the story is made anew with
  // what passes on from that one (no effect, fade or wait of it goes on),
  // and the record becomes the live record, its wave flags taking effect
  // with it.
  story_.Restore(story_.Carry(), record);
  CSceneHistory& history = story_.History();
  const SaveRecord& r = history.Live();

  // 1. The background: the record's current channel, and each channel's
  // picture when the record names one. A channel it names none for shows
  // nothing, not what was on screen before.
  story_.Bg().ShowChannel(PairIndex(r.bg_channel));
  for (int channel = 0; channel < kBgChannelCount; ++channel) {
    const std::string name = RecordText(r.bg_names[channel]);
    if (name.empty()) {
      host_.BlankBgChannel(channel);
    } else {
      host_.LoadBgPicture("BG\\" + name, channel);
    }
    if (!load) {
      host_.SetBgAlpha(255);
    } else if (!name.empty()) {
      host_.SetBgAlpha(story_.Bg().Channel() == 1 ? 255 : 0);
    }
  }

  // 2. The characters: each slot's shown buffer, place and visibility, and
  // the pictures the record names for its two buffers; a buffer it names
  // none for is emptied.
  for (int slot = 0; slot < CChrLayer::kChrSlots; ++slot) {
    story_.Chr().RestoreSlot(slot, PairIndex(r.chr_shown_buffer[slot]), r.chr_position[slot], r.chr_visible[slot]);
    for (int buffer = 0; buffer < CChrLayer::kChrBuffers; ++buffer) {
      const std::string name = RecordText(r.chr_names[2 * slot + buffer]);
      if (name.empty()) {
        host_.BlankChrBuffer(slot, buffer);
      } else {
        host_.LoadChrPicture(slot, buffer, "CHR\\" + name);
      }
      // As clear or opaque as the record's scene had it, not as the story
      // before left the buffer (an @anime_init clears slots B and C).
      host_.SetChrBufferAlpha(slot, buffer, r.chr_alpha[2 * slot + buffer]);
    }
  }

  // 3. The animation as recorded.
  story_.Animation().RestoreRunning(r.chr_anime_running);

  // 4, 5. The record's music and effect channels.
  story_.Sound().RestoreFrom(r, variant);

  // 6. The clickable regions: only a record whose scope flag is set brings
  // its other fields (no command sets it, so they stay as they are).
  history.RestoreClickRegions(r.click);

  // 7. The script, at the "@text," token of the text command that made the
  // record.
  story_.Interpreter().LoadScript(RecordText(r.script_name));
  story_.Interpreter().Tokens().SetIndex(r.token_position);

  // 8. A loaded scene shows the message window, whatever hid it when the
  // slot was saved. The page typed again starts without the click-wait
  // sign of the page that was waiting.
  if (load) {
    window_.ShowAtOnce();
  }
  window_.Box().ShowWaitIcon(0);

  // 9. The speakers of the record. 10. The backlog starts anew, and with
  // its count the rollback history. 11. A loaded scene takes its rollback
  // switch from the record.
  history.RestoreFrom(r, variant);
}

void CStorySeams::SnapshotScene() {
  CSceneHistory& history = story_.History();
  SaveRecord& r = history.Live();

  // The layers' display state: the current background channel; each
  // character slot's position code, shown buffer and visible flag, each
  // character buffer's alpha (that of its first cell), and the character
  // animation flag.
  r.bg_channel = story_.Bg().Channel();
  story_.Chr().CopyInto(r);
  for (int grid = 0; grid < CChrLayer::kChrGrids; ++grid) r.chr_alpha[grid] = host_.CharacterAlpha(grid);
  r.chr_anime_running = story_.Animation().RecordFlag();

  // The scripts' names fit (@load refuses longer ones); one that does not
  // is left out rather than cut into another name.
  if (!SetRecordName(r.script_name, story_.Interpreter().Tokens().GetName())) r.script_name[0] = '\0';
  r.name_plate_shown = window_.Box().IsNameWindowShown();
  r.token_position = story_.Interpreter().Tokens().GetIndex() - 1;

  // The music and the effect channels.
  story_.Sound().CopyInto(r);

  // The speakers, the clickable regions and the rollback switch.
  history.CopyInto(r);
}

void CStorySeams::ClearBacklog() {
  story_.History().EmptyBacklog();
  CutSprite(&rollback_icons_[0], 16, 16, &kit_.SystemTexture(0), 240, 192, 16, 16);
  CutSprite(&rollback_icons_[1], 16, 16, &kit_.SystemTexture(0), 224, 192, 16, 16);
}
