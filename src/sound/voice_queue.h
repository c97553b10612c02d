// The voice queue of the message window: the voice file names a text
// command names for the parts of its text, played one per part on voice
// channels 0..7 in turn as the text types out.
//
// The story's sound state holds one CVoiceQueue and wires it like this,
// on the voice channels of the sound system:
//   text command, before the page is cleared:   Reset(channels)
//   text command with a voice list (the token after its second comma):
//                                               FillVoices(list)
//   story frame, state 1 (typing), IsPending(): PlayQueuedVoice(channels, settings)
//   story frame, when the typing goes on after a pause or a page end by a
//   decide or by auto mode (not by the skip key): SetPending()
#pragma once

#include <cstdint>
#include <string>

// What the queue does to the voice players and the log; the sound
// system's (CVoicePlayers) forwards to its voice players and LogMessage.
// Tests record the calls instead.
class IVoiceChannels {
 public:
  virtual ~IVoiceChannels() = default;
  virtual void FadeOut(int channel, int speed) = 0;
  virtual void Stop(int channel) = 0;
  virtual int Open(int channel, const std::string& path) = 0;
  virtual void SetVolume(int channel, int percentage) = 0;
  virtual bool Play(int channel, bool loop) = 0;
  virtual void Log(int level, const std::string& message) = 0;
};

class COggStream;

// The sound system's sixteen voice players and LogMessage.
class CVoicePlayers final : public IVoiceChannels {
 public:
  explicit CVoicePlayers(COggStream* voices) : voices_(voices) {}
  void FadeOut(int channel, int speed) override;
  void Stop(int channel) override;
  int Open(int channel, const std::string& path) override;
  void SetVolume(int channel, int percentage) override;
  bool Play(int channel, bool loop) override;
  void Log(int level, const std::string& message) override;

 private:
  COggStream* voices_;
};

// The game object's state the queue reads when it plays.
struct VoicePlaySettings {
  int voice_on = 1;            // voice switch of the settings record
  int voice_level = 8;         // voice level 0..8
  int skip_key = 0;            // the skip-key flag (either Ctrl key held)
  std::string work_dir;        // GetWorkDir()
};

struct SettingsBlock;
// From the settings record's voice switch and level.
VoicePlaySettings VoicePlaySettingsOf(const SettingsBlock& settings, int skip_key, const std::string& work_dir);

class CVoiceQueue {
 public:
  static constexpr int kEntries = 16;
  static constexpr int kNameBytes = 64;  // 63 bytes and the terminating NUL
  static constexpr int kChannels = 8;

  // Cursor 0, every name empty, and voice channels 0..7 cut off (fade
  // speed 3). The pending flag is left as it is.
  void Reset(IVoiceChannels& channels);
  // Empties the names again and writes the comma-separated fields of list
  // from entry 0 on, wrapping from 15 to 0 (a seventeenth field overwrites
  // entry 0). An empty field between two commas keeps its place as an empty
  // entry; an empty field before a leading or after a trailing comma is
  // left out. A name longer than 63 bytes becomes an empty entry rather
  // than a cut name that would name another file. Then sets the pending
  // flag and puts the cursor back to 0.
  void FillVoices(const std::string& list);

  // Starts the entry at the cursor when it names a voice and the voices
  // are on: the previous channel is cut off, and unless the skip key is
  // held the voice "<work_dir>\SOUND\VOICE\<name>.ogg" is opened on the
  // channel, logged and played once; the channel then moves on and the
  // pending flag is cleared. An empty entry (or any while the voices are
  // off) is passed over with the flag left set. The cursor moves on by one
  // and stops at the end of the queue: once every entry has been passed the
  // flag is cleared and nothing more plays until the next text command.
  void PlayQueuedVoice(IVoiceChannels& channels, const VoicePlaySettings& settings);

  void SetPending() { pending_ = 1; }
  bool IsPending() const { return pending_ != 0; }
  int Cursor() const { return cursor_; }
  int Channel() const { return channel_; }
  // Entry i, "" when empty.
  std::string Name(int i) const;

 private:
  int32_t cursor_ = 0;
  char names_[kEntries][kNameBytes] = {};
  uint8_t pending_ = 0;
  int32_t channel_ = 0;
};
