// The story frame in-process: the whole frame loop on the offscreen device
// with a fixed 16 ms clock, the real story screen, the sample message
// window and interface pictures, glyphs from a fake font given to the host,
// and scripts loaded and run through the story driver. Input goes through
// the virtual input source as the frame polls it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "adv_test_host.h"
#include "app/adv.h"
#include "fake_glyph_source.h"
#include "layer_fixture.h"
#include "pack_fixture.h"
#include "resources/pack_file.h"
#include "sample_system_pictures.h"
#include "story_driver.h"
#include "temp_dir.h"
#include "textbox_members.h"

// The system archive of these tests: the message window, the interface
// pictures and the blank picture of the out wipes.
inline const PackMembers& StoryFrameSystemMembers() {
  static const PackMembers members = [] {
    PackMembers out = SampleTextboxMembers();
    std::vector<std::pair<std::string, std::vector<uint8_t>>> built;
    if (BuildSampleSystemPictures(&built))
      for (auto& [name, data] : built) out.emplace_back(name, std::string(data.begin(), data.end()));
    out.emplace_back("SYSTEM\\blank.png", AsString(SolidPng(0x000000)));
    return out;
  }();
  return members;
}

class StoryFrameTest : public ::testing::Test {
 protected:
  static constexpr const char* kScriptName = StoryDriver::kScriptName;
  static constexpr uint32_t kStepMs = 16;

  StoryFrameTest() : host_(Options()) {}

  static HostOptions Options() {
    HostOptions options;
    options.step_ms = kStepMs;
    options.glyph_source = [] { return std::make_unique<CFakeGlyphSource>(); };
    return options;
  }

  void SetUp() override {
    chdir_ = std::make_unique<ScopedChdir>(dir_.path());
    ASSERT_TRUE(OpenPack(dir_ / "system.pkd", StoryFrameSystemMembers(), &host_.archives().system));
    ASSERT_TRUE(OpenPack(dir_ / "bg.pkd", {{"BG\\a.png", AsString(CoordinatePng(1))}}, &host_.archives().bg));
    ASSERT_TRUE(host_.Start());
    adv().Settings().Record().text_speed = 7;
    adv().Settings().Record().auto_speed = 3;
    story_.Command("@textwindow_fast show");
    MoveTo(400, 300);
  }

  void TearDown() override {
    host_.Stop();
    chdir_.reset();
  }

  // Starts the story at a script written with "\n" line ends (stored with
  // CR LF, as the game's scripts are).
  void Load(const std::string& text) { ASSERT_TRUE(story_.Load(text)); }

  void Frame() { host_.Frame(); }
  void Frames(int n) { host_.Frames(n); }
  // Runs frames until ScriptState is state: the frames it took, or -1 when
  // it did not come within limit frames.
  int FramesUntilState(int32_t state, int limit = 1000) {
    return story_.RunUntil([&] { return story_.State() == state; }, limit);
  }

  void MoveTo(int x, int y) { host_.input().SetPointer(x, y); }
  // A key or button down for one frame, then up (the release is polled at
  // once, so that the next press is a new one).
  void Press(uint8_t key) {
    host_.input().SetKey(key, true);
    Frame();
    host_.input().SetKey(key, false);
    host_.devices().UpdateKeyboard();
  }
  void Click(int button = 0) {
    host_.input().SetButton(button, true);
    Frame();
    host_.input().SetButton(button, false);
    host_.devices().UpdateMouse();
  }
  void Hold(uint8_t key, bool down) { host_.input().SetKey(key, down); }

  CADV& adv() { return host_.game(); }
  CTEXTBOX& box() { return host_.game().MessageWindow().Box(); }
  AdvTestHost& host() { return host_; }
  StoryDriver& story() { return story_; }

  // The game directory (the current one while the test runs).
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
  std::unique_ptr<ScopedChdir> chdir_;
  AdvTestHost host_;
  StoryDriver story_{host_};
};
