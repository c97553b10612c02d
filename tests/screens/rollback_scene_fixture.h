// The sample game's rollback scene (sample/system/SCP/rollback.scp) played
// in-process through the real screens: four texts, each in a scene of its
// own (background, characters, music, an effect, $FAV[1]), the third one
// recorded with the rollback switched off. The sound players are a
// recording fake; the game is built once per test program without its
// sounds and movies, which these tests do not need.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "adv_test_host.h"
#include "app/adv.h"
#include "base/log.h"
#include "platform/sjis_literal.h"
#include "resources/pack_file.h"
#include "sample_build.h"
#include "sample_game.h"
#include "sound/script_sound.h"
#include "temp_dir.h"

// The effect channels, the music and the voices as a list of calls
// ("bgm open SOUND\BGM\x.ogg", "se1 play looped", "voice0 fade 2", ...).
// Every effect load succeeds; a channel keeps the path it loaded and plays
// from the play until the stop.
class RecordingPlayers : public IScriptSoundPlayers {
 public:
  bool EffectIsPlaying(int channel) override { return effect_playing[channel]; }
  void EffectStop(int channel) override {
    Call("se", channel, "stop");
    effect_playing[channel] = false;
  }
  bool EffectLoad(int channel, const std::string& path) override {
    Call("se", channel, "load " + path);
    effect_file[channel] = path;
    return true;
  }
  bool EffectPlay(int channel, bool loop) override {
    Call("se", channel, loop ? "play looped" : "play once");
    effect_playing[channel] = true;
    return true;
  }
  void EffectSetLevel(int, int) override {}
  void EffectFadeOut(int channel, int speed) override { Call("se", channel, "fade " + std::to_string(speed)); }
  std::string EffectFileName(int channel) override { return effect_file[channel]; }
  void EffectUnload(int channel) override {
    Call("se", channel, "unload");
    effect_playing[channel] = false;
    effect_file[channel].clear();
  }

  void MusicStop() override { Call("bgm", -1, "stop"); }
  int MusicOpen(const std::string& path) override {
    Call("bgm", -1, "open " + path);
    return 0;
  }
  bool MusicPlay(bool loop) override {
    Call("bgm", -1, loop ? "play looped" : "play once");
    return true;
  }
  void MusicFadeOut(int speed) override { Call("bgm", -1, "fade " + std::to_string(speed)); }

  bool VoiceIsPlaying(int channel) override { return voice_playing[channel]; }
  void VoiceStop(int channel) override {
    Call("voice", channel, "stop");
    voice_playing[channel] = false;
  }
  void VoiceFadeOut(int channel, int speed) override { Call("voice", channel, "fade " + std::to_string(speed)); }

  // The calls that name one player ("bgm", "se1", "voice0"), in order.
  std::vector<std::string> CallsOf(const std::string& player) const {
    std::vector<std::string> out;
    for (const std::string& call : calls)
      if (call.compare(0, player.size() + 1, player + " ") == 0) out.push_back(call.substr(player.size() + 1));
    return out;
  }

  std::vector<std::string> calls;
  std::map<int, std::string> effect_file;
  std::map<int, bool> effect_playing;
  std::map<int, bool> voice_playing;

 private:
  void Call(const char* player, int channel, const std::string& what) {
    calls.push_back(std::string(player) + (channel >= 0 ? std::to_string(channel) : "") + " " + what);
  }
};

class RollbackSceneTest : public ::testing::Test {
 protected:
  static constexpr const char* kScene = "SCP\\rollback.scp";
  // The texts of the scene, in order.
  static inline const char* const kTexts[4] = {
      SJIS("一つ目の場面です。雨が降っています。"), SJIS("二つ目の場面です。鐘が一度だけ鳴りました。"),
      SJIS("三つ目の場面には戻れません。"), SJIS("四つ目の場面です。ページアップで戻ってみてください。")};

  static void SetUpTestSuite() {
    temp_ = new TempDir;
    game_ = *temp_ / "game";
    SampleBuildOptions options;
    options.keep_player_files = false;
    options.run_registered = false;
    for (const auto& generator : SampleGenerators())
      if (generator.first != "movie" && generator.first != "sound") options.extra.push_back(generator);
    std::string error;
    built_ = BuildSampleGame(std::string(ADV_SOURCE_DIR) + "/sample", game_, options, &error);
    if (!built_) build_error_ = error;
  }
  static void TearDownTestSuite() {
    delete temp_;
    temp_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(built_) << build_error_;
    for (const char* file : {"system.dat", "data.dat", "text.dat", "SAVE"}) std::filesystem::remove_all(game_ + "/" + file);
    chdir_ = std::make_unique<ScopedChdir>(game_);
    ASSERT_TRUE(OpenSamplePacks(host_.archives(), game_));
    ASSERT_TRUE(host_.Start());
    adv().script_sound = &sound_;
    // No opening here: the tests start the scene themselves.
    adv().MovieFrame().End();
    host_.input().SetPointer(300, 100);  // over nothing
    gLog.Clear();
  }
  void TearDown() override {
    host_.Stop();
    chdir_.reset();
    gLog.Clear();
  }

  CADV& adv() { return host_.adv(); }
  void Frame() { host_.Frame(); }
  void Frames(int n) { host_.Frames(n); }
  // A key down for one frame and up in the next, so that the next press
  // is a new one.
  void Press(uint8_t key) { host_.Tap(key); }
  // The wheel turned by notches; afterwards the frames of its cool-down,
  // so that the next turn counts.
  void Wheel(int notches) {
    host_.input().AddWheel(120 * notches);
    Frames(1 + CInputDevices::kWheelCoolDown);
  }
  void ClickAt(int x, int y, int button = 0) { host_.Click(x, y, button); }

  // Starts the scene as a new story.
  void StartScene() {
    ASSERT_TRUE(adv().Seams().Begin(kScene, StoryStart::kNewGame));
  }
  // Plays on until the n-th text since the start or the last restore
  // stands whole on the page, waiting for the player: the Enter key
  // completes a page and passes it. That text is text `text` (1..4) of the
  // scene (by default the n-th).
  void PlayToText(int n, int text = 0) {
    if (text == 0) text = n;
    for (int i = 0; i < 600 && !(adv().Story().History().Count() == n &&
                                 adv().Story().State().Script() == CStoryState::kScriptPageDone);
         ++i) {
      if (adv().Story().State().Script() == CStoryState::kScriptTyping ||
          adv().Story().State().Script() == CStoryState::kScriptPageDone) {
        Press(kDikReturn);
      } else {
        Frame();
      }
    }
    ASSERT_EQ(adv().Story().History().Count(), n);
    ASSERT_EQ(adv().Story().State().Script(), CStoryState::kScriptPageDone);
    ASSERT_EQ(adv().MessageWindow().Box().GetLine(0), kTexts[text - 1]);
  }

  // The part of the screen the layers alone cover: everything above the
  // message window's name plate.
  std::vector<uint32_t> LayerRows() {
    std::vector<uint32_t> shot = host_.Shot();
    shot.resize(static_cast<size_t>(kLayerRows) * kScreenWidth);
    return shot;
  }
  static constexpr int kLayerRows = 396;

  bool LogHas(const std::string& text) const {
    for (const std::string& line : gLog.Lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  static inline TempDir* temp_ = nullptr;
  static inline std::string game_;
  static inline bool built_ = false;
  static inline std::string build_error_;
  std::unique_ptr<ScopedChdir> chdir_;
  AdvTestHost host_;
  RecordingPlayers sound_;
};
