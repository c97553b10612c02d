// A game directory for the title screen and the confirm dialog: system.pkd
// with the sample title and interface pictures and a start script, the
// title music, another music, a voice and the interface sounds as loose
// files, and every player on a null sound device, so the screens run in
// process as they do in the game.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "adv_test_host.h"
#include "pack_fixture.h"
#include "platform/audio_device.h"
#include "resources/pack_file.h"
#include "sample_system_pictures.h"
#include "sample_title.h"
#include "sound/sound_device.h"
#include "sound/sound_system.h"
#include "sound/sound_test_util.h"
#include "wav_writer.h"

// The sound device of the whole test program: made once and kept, so the
// global players never hold a device that is gone. Their fades step on the
// clock of the host that runs (AdvTestHost::Start hands it to them); until
// then on the real clock.
inline CNullAudioDevice* TitleTestSoundDevice() {
  static CNullAudioDevice* device = [] {
    auto made = std::make_unique<CNullAudioDevice>();
    CNullAudioDevice* raw = made.get();
    gDirectSound.Adopt(std::move(made));
    static CRealClock real_clock;
    GlobalSoundSystem().SetUp(raw, SoundStartLevels{}, real_clock);
    return raw;
  }();
  return device;
}

inline void StopEveryPlayer() {
  gBgm.Stop();
  for (int i = 0; i < kSoundChannels; ++i) {
    gSe[i].Stop();
    gVoice[i].Stop();
    gSystemSe[i].Stop();
  }
}

class TitleScreenTest : public ::testing::Test {
 protected:
  static constexpr const char* kInterfaceSounds[] = {"ok", "cancel", "logo", "test", "watch01", "beep01", "beep02"};

  void SetUp() override {
    ASSERT_FALSE(game_.Dir().empty());
    TitleTestSoundDevice();
    std::vector<std::pair<std::string, std::vector<uint8_t>>> pictures;
    ASSERT_TRUE(BuildSampleTitlePictures(&pictures));
    ASSERT_TRUE(BuildSampleSystemPictures(&pictures));
    PackMembers members;
    for (auto& [name, bytes] : pictures) members.emplace_back(name, std::string(bytes.begin(), bytes.end()));
    members.emplace_back("SCP\\startup.scp", "// the story begins\r\n");
    AddSystemMembers(&members);
    ASSERT_TRUE(OpenPack(game_.Dir() + "/system.pkd", members, &gSystemPack));

    ASSERT_TRUE(game_.Write("SOUND/BGM/title.ogg", EncodeTone(22050, 1, 22050)));
    ASSERT_TRUE(game_.Write("SOUND/BGM/other.ogg", EncodeTone(22050, 1, 22050)));
    ASSERT_TRUE(game_.Write("SOUND/VOICE/v001.ogg", EncodeTone(22050, 1, 22050)));
    const std::vector<uint8_t> beep = BuildWavFile(WavLayout{}, PcmBytes16(std::vector<int16_t>(2205, 1000)));
    for (const char* name : kInterfaceSounds)
      ASSERT_TRUE(game_.Write(std::string("SOUND/SE/SYSTEM/") + name + ".wav", beep));
    ASSERT_TRUE(game_.Write("SOUND/SE/rain.wav", beep));
  }

  void TearDown() override {
    host_.Stop();
    StopEveryPlayer();
  }

  // Further members of system.pkd for a fixture built on this one.
  virtual void AddSystemMembers(PackMembers* members) { (void)members; }

  // Starts the game object and hands over to the title as the opening
  // does.
  ::testing::AssertionResult StartAtTitle() {
    ::testing::AssertionResult started = host_.Start();
    if (started) adv().ShowMode(kModeTitle);
    return started;
  }

  CADV& adv() { return host_.adv(); }
  CVirtualInputSource& input() { return host_.input(); }

  // A key pressed for one frame, then released for one frame (a press is
  // new only after a frame that saw the key up).
  void Tap(uint8_t code) { host_.Tap(code); }
  // A left click at (x, y): pressed for one frame, released for one.
  void Click(int x, int y) { host_.Click(x, y); }
  // The back buffer pixel at (x, y) as 0xRRGGBB.
  static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) {
    return pixels[static_cast<size_t>(y) * kScreenWidth + x] & 0xFFFFFFu;
  }

  // The music's two-second ring (the test sounds are 22050 Hz mono); an
  // empty one when there is none.
  static AudioBufferInfo MusicRing() {
    for (const AudioBufferInfo& b : TitleTestSoundDevice()->Mixer().Buffers())
      if (b.size == 2 * 22050 * 2) return b;
    return AudioBufferInfo{};
  }
  static uint32_t MusicRingPosition() { return MusicRing().position; }

  ScopedGameDir game_;
  AdvTestHost host_;
};
