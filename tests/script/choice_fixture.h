// The choices in the whole game object, in-process: system.pkd with the
// sample interface pictures, the timed-choice panel and the test's scripts;
// the story runs through its screen (mode 2) frame by frame, with scripted
// input, a fixed clock and the interface sounds recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "adv_test_host.h"
#include "app/adv.h"
#include "base/log.h"
#include "fake_glyph_source.h"
#include "pack_fixture.h"
#include "resources/pack_file.h"
#include "sample_choices.h"
#include "sample_system_pictures.h"
#include "sound/system_sound.h"
#include "story_driver.h"
#include "temp_dir.h"

// The interface sounds as calls: "play 4 loop", "play 5", "stop 4", ...
class CRecordingSystemSounds : public ISystemSoundPlayers {
 public:
  void Play(int index, bool loop) override {
    calls.push_back("play " + std::to_string(index) + (loop ? " loop" : ""));
  }
  void Stop(int index) override { calls.push_back("stop " + std::to_string(index)); }

  std::vector<std::string> calls;
};

// The back buffer pixel at (x, y) as 0xRRGGBB.
inline uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) {
  return pixels[static_cast<size_t>(y) * kScreenWidth + x] & 0xFFFFFFu;
}

class ChoiceTest : public ::testing::Test {
 protected:
  explicit ChoiceTest(uint32_t step_ms = 16) : host_(step_ms), cd_(dir_.path()) { gLog.Clear(); }
  ~ChoiceTest() override {
    host_.Stop();
    gLog.Clear();
  }

  // Scripts written with "\n" line ends (stored with CR LF), as members
  // "SCP\<name>"; the story starts at the first. Starts the game object
  // (once) and begins the story. Unless real_glyphs, the labels draw the
  // fake glyph source's boxes.
  void Play(const std::vector<std::pair<std::string, std::string>>& scripts, bool real_glyphs = false) {
    if (!started_) {
      std::vector<std::pair<std::string, std::vector<uint8_t>>> pictures;
      ASSERT_TRUE(BuildSampleSystemPictures(&pictures));
      ASSERT_TRUE(BuildSampleChoicePictures(&pictures));
      PackMembers members;
      for (auto& [name, bytes] : pictures) members.emplace_back(name, std::string(bytes.begin(), bytes.end()));
      for (const auto& [name, text] : scripts) members.emplace_back("SCP\\" + name, Crlf(text));
      ASSERT_TRUE(OpenPack(dir_ / "system.pkd", members, &host_.archives().system));
      ASSERT_TRUE(host_.Start());
      started_ = true;
      adv().ChoicePieces().SetSound(&sounds_);
      if (!real_glyphs) {
        for (int i = 0; i < CChoices::kChoiceMax; ++i)
          adv().ChoicePieces().Label(i).SetGlyphSource(std::make_unique<CFakeGlyphSource>());
      }
    } else {
      // The pictures are loaded; the next story's scripts come in an
      // archive of their own.
      PackMembers members;
      for (const auto& [name, text] : scripts) members.emplace_back("SCP\\" + name, Crlf(text));
      ASSERT_TRUE(OpenPack(dir_ / ("system" + std::to_string(++packs_) + ".pkd"), members, &host_.archives().system));
    }
    sounds_.calls.clear();
    ASSERT_TRUE(adv().Seams().Begin("SCP\\" + scripts.front().first, StoryStart::kNewGame));
    gLog.Clear();
  }

  static std::string Crlf(const std::string& text) { return CrlfScript(text); }

  // Frames until the story waits in ScriptState state (at most limit).
  ::testing::AssertionResult RunUntilState(int32_t state, int limit = 20) {
    for (int i = 0; i < limit; ++i) {
      if (adv().Story().State().Script() == state) return ::testing::AssertionSuccess();
      host_.Frame();
    }
    if (adv().Story().State().Script() == state) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "ScriptState " << adv().Story().State().Script() << ", not " << state;
  }

  // A key pressed for one frame, then released for one frame.
  void Tap(uint8_t code) { host_.Tap(code); }
  // A left click at (x, y): pressed for one frame, released for one.
  void Click(int x, int y) { host_.Click(x, y); }

  // The log since the last clear, one string (the log is cleared).
  static std::string TakeLog() {
    std::string log;
    for (const std::string& line : gLog.Lines()) log += line;
    gLog.Clear();
    return log;
  }
  static bool Has(const std::string& log, const std::string& part) { return log.find(part) != std::string::npos; }


  CADV& adv() { return host_.adv(); }
  CVirtualInputSource& input() { return host_.input(); }

  TempDir dir_;
  AdvTestHost host_;
  ScopedChdir cd_;
  CRecordingSystemSounds sounds_;
  bool started_ = false;
  int packs_ = 0;
};
