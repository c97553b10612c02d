/*
 * Keeps the voice names of one text in sixteen fixed slots and plays them one request at a time.
 * FillVoices writes the slots and raises the pending flag; PlayQueuedVoice, which does not test
 * the flag itself, passes over empty slots call by call until a voice takes the request or the
 * slots run out. The cursor restarts with each list, while the channel keeps turning across texts.
 */
#include "sound/voice_queue.h"

#include <cstring>
#include <vector>

#include "base/log.h"
#include "base/settings.h"
#include "resources/sjis_text.h"
#include "sound/ogg_stream.h"
#include "sound/sound_volume.h"

void CVoicePlayers::FadeOut(int channel, int speed) { voices_[channel].FadeOut(speed); }
void CVoicePlayers::Stop(int channel) { voices_[channel].Stop(); }
int CVoicePlayers::Open(int channel, const std::string& path) { return voices_[channel].Open(path); }
void CVoicePlayers::SetVolume(int channel, int percentage) { voices_[channel].SetVolume(percentage); }
bool CVoicePlayers::Play(int channel, bool loop) { return voices_[channel].Play(loop); }
void CVoicePlayers::Log(int level, const std::string& message) { LogMessage(level, message); }

VoicePlaySettings VoicePlaySettingsOf(const SettingsBlock& settings, int skip_key, const std::string& work_dir) {
  VoicePlaySettings out;
  out.voice_on = settings.voice_on;
  out.voice_level = settings.voice_level;
  out.skip_key = skip_key;
  out.work_dir = work_dir;
  return out;
}

void CVoiceQueue::Reset(IVoiceChannels& channels) {
  cursor_ = 0;
  std::memset(names_, 0, sizeof(names_));
  for (int channel = 0; channel < kChannels; ++channel) channels.FadeOut(channel, 3);
}

void CVoiceQueue::FillVoices(const std::string& list) {
  std::vector<std::string> fields;
  CSjisText().Split(list, fields);
  // A leading comma opens no field, and neither does a trailing one.
  if (fields.size() > 1 && fields.front().empty()) fields.erase(fields.begin());
  // The count is tested again: of two empty fields the first is erased and the other stays as an
  // empty entry.
  if (fields.size() > 1 && fields.back().empty()) fields.pop_back();

  std::memset(names_, 0, sizeof(names_));
  cursor_ = 0;
  for (const std::string& field : fields) {
    // Strictly shorter than the slot, so the zeroed last byte still ends a 63-byte name.
    if (field.size() < static_cast<size_t>(kNameBytes)) {
      std::memcpy(names_[cursor_], field.data(), field.size());
    }
    cursor_ = (cursor_ + 1) % kEntries;
  }
  pending_ = 1;
  cursor_ = 0;
}

std::string CVoiceQueue::Name(int i) const {
  if (i < 0 || i >= kEntries) return std::string();
  return std::string(names_[i]);
}

void CVoiceQueue::PlayQueuedVoice(IVoiceChannels& channels, const VoicePlaySettings& settings) {
  if (cursor_ >= kEntries) {
    // Every entry has been passed: nothing is left to play for this text.
    pending_ = 0;
    return;
  }
  const char* name = names_[cursor_];
  if (name[0] != '\0' && settings.voice_on != 0) {
    // The channel before this one in the ring: for channel 0 that is (0 + 7) % 8 = 7.
    channels.FadeOut((channel_ + kChannels - 1) % kChannels, 3);
    if (settings.skip_key == 0) {
      const int percentage = EffectLevelPercent(settings.voice_level);
      channels.Stop(channel_);
      const std::string path = settings.work_dir + "\\SOUND\\VOICE\\" + name + ".ogg";
      if (channels.Open(channel_, path) == 0) {
        channels.Log(0, "voice play : " + path);
        channels.SetVolume(channel_, percentage);
        channels.Play(channel_, false);
      } else {
        channels.Log(2, "voice play failed. (HDD): " + path);
      }
    }
    // Also reached when the skip key is held or the file fails to open: the entry is used up, not
    // retried.
    channel_ = (channel_ + 1) % kChannels;
    pending_ = 0;
  }
  ++cursor_;
  // Needed for an empty last entry, which would otherwise leave the flag set.
  if (cursor_ >= kEntries) pending_ = 0;
}
