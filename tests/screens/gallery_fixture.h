// A game directory for the gallery screens: system.pkd with the sample
// interface, title and gallery pictures, the three gallery configuration
// files a test chooses, the replay scripts and a start script; thumb.pkd
// with the sample thumbnails; bg.pkd with a few plain pictures for the
// replayed scripts; the title music, two tracks and the interface sounds as
// loose files, every player on a null sound device. The game runs on the
// in-process host with a fixed clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/log.h"
#include "app/screenshot.h"
#include "png_writer.h"
#include "sample_galleries.h"
#include "screens/title_fixture.h"
#include "script/layer_fixture.h"

// The gallery configuration of a test (texts as in the files, "\n" line
// ends) and the scripts the replays run.
struct GalleryGameSetup {
  std::string cg_list = "a1,a2,a3\nb1\nc1\n";
  std::string memories = "3,6\n";
  std::string sounds = "Title,title.ogg\nOne,one.ogg\nTwo,two.ogg\n";
  PackMembers scripts = {
      {"SCP\\CG\\01.scp", "@bg_load a1.png\r\n@bg_change 0\r\n"},
      {"SCP\\CG\\02.scp", "@bg_load b1.png\r\n@bg_change 0\r\n#cg_quit\r\nNEVER\r\n"},
      {"SCP\\OMOIDE\\01.scp", "@bg_load c1.png\r\n@bg_change 0\r\n"},
      {"SCP\\OMOIDE\\02.scp", "@bg_load a1.png\r\n@bg_change 0\r\n"},
  };
  // Leave the placeholder or the backgrounds out of system.pkd.
  bool placeholder = true;
  bool backgrounds = true;
  // SCP\startup.scp, the title's new game.
  std::string startup = "// the story begins\r\n";
};

class GalleryTest : public ::testing::Test {
 protected:
  // Plain 800x600 story pictures in bg.pkd.
  static constexpr uint32_t kStoryColours[3] = {0x20A040, 0xA02040, 0x2040A0};
  static constexpr const char* kStoryNames[3] = {"a1", "b1", "c1"};

  void SetUp() override {
    ASSERT_FALSE(game_.Dir().empty());
    TitleTestSoundDevice();
    gLog.Clear();
    ASSERT_TRUE(game_.Write("SOUND/BGM/title.ogg", EncodeTone(22050, 1, 22050)));
    ASSERT_TRUE(game_.Write("SOUND/BGM/one.ogg", EncodeTone(22050, 1, 22050)));
    ASSERT_TRUE(game_.Write("SOUND/BGM/two.ogg", EncodeTone(22050, 1, 22050)));
    const std::vector<uint8_t> beep = BuildWavFile(WavLayout{}, PcmBytes16(std::vector<int16_t>(2205, 1000)));
    for (const char* name : {"ok", "cancel", "logo", "test", "watch01", "beep01", "beep02"})
      ASSERT_TRUE(game_.Write(std::string("SOUND/SE/SYSTEM/") + name + ".wav", beep));
  }

  void TearDown() override {
    host_.reset();  // the players stop with the program
    gLog.Clear();
  }

  static std::string Png(int w, int h, uint32_t rgb) {
    const std::vector<uint8_t> png = SolidPng(rgb, w, h);
    return std::string(png.begin(), png.end());
  }

  // A host of the game on the fixture's archives.
  std::unique_ptr<AdvTestHost> NewHost() {
    HostOptions options = TitleTestHostOptions();
    options.archives = &archives_;
    return std::make_unique<AdvTestHost>(options);
  }

  // Writes the archives and starts the game at the title's menu (a game of
  // its own each time: a window is activated only once).
  void Start(const GalleryGameSetup& setup = GalleryGameSetup{}) {
    host_.reset();  // the players stop with the program
    WriteGame(setup);
    host_ = NewHost();
    ASSERT_TRUE(host_->Start());
    adv().ShowMode(kModeTitle);
    input().SetPointer(400, 10);  // over nothing
    Frames(2);
    ASSERT_EQ(adv().Title().State(), 21);
  }

  // Writes system.pkd, thumb.pkd and bg.pkd of the game and opens them as
  // the set-up reads them.
  void WriteGame(const GalleryGameSetup& setup) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> pictures;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> thumbs;
    ASSERT_TRUE(BuildSampleTitlePictures(&pictures));
    ASSERT_TRUE(BuildSampleSystemPictures(&pictures));
    std::vector<std::pair<std::string, std::vector<uint8_t>>> gallery;
    ASSERT_TRUE(BuildSampleGalleryPictures(&gallery, &thumbs));
    for (auto& member : gallery) {
      const bool placeholder = member.first == "CONFIG\\no_release.png";
      if (placeholder ? setup.placeholder : setup.backgrounds) pictures.push_back(std::move(member));
    }
    PackMembers system;
    for (auto& [name, bytes] : pictures) system.emplace_back(name, std::string(bytes.begin(), bytes.end()));
    system.emplace_back("SYSTEM\\blank.png", Png(800, 600, 0x000000));
    system.emplace_back("SCP\\startup.scp", setup.startup);
    system.emplace_back("CONFIG\\CGMODE.TXT", Crlf(setup.cg_list));
    system.emplace_back("CONFIG\\OMOIDEMODE.TXT", Crlf(setup.memories));
    system.emplace_back("CONFIG\\SOUNDMODE.TXT", Crlf(setup.sounds));
    for (const auto& script : setup.scripts) system.push_back(script);
    ASSERT_TRUE(OpenPack(game_.Dir() + "/system.pkd", system, &archives_.system));

    PackMembers thumb;
    for (auto& [name, bytes] : thumbs) thumb.emplace_back(name, std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(OpenPack(game_.Dir() + "/thumb.pkd", thumb, &archives_.thumb));

    PackMembers bg;
    for (int i = 0; i < 3; ++i)
      bg.emplace_back(std::string("BG\\") + kStoryNames[i] + ".png", Png(800, 600, kStoryColours[i]));
    // A picture of a scene before the replay.
    bg.emplace_back("BG\\old.png", Png(800, 600, 0x405060));
    ASSERT_TRUE(OpenPack(game_.Dir() + "/bg.pkd", bg, &archives_.bg));
  }

  // Writes and opens a chr.pkd with character pictures of a scene before a
  // replay.
  void OpenCharacterPictures() {
    PackMembers chr;
    for (const char* name : {"CHR\\kept.png", "CHR\\old.png"}) chr.emplace_back(name, Png(512, 600, 0x804020));
    ASSERT_TRUE(OpenPack(game_.Dir() + "/chr.pkd", chr, &archives_.chr));
  }

  // Enters a gallery the way the title's menu does (its sub-state 30, 40,
  // 50 or 60 for one frame).
  void Enter(int32_t gallery_mode) {
    adv().Title().SelectGallery(gallery_mode);
    Frame();
  }

  static std::string Crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
      if (c == '\n') out += '\r';
      out += c;
    }
    return out;
  }

  CADV& adv() { return host_->adv(); }
  CSoundSystem& sound() { return host_->sound(); }
  CVirtualInputSource& input() { return host_->input(); }
  void Frame() { host_->Frame(); }
  void Frames(int n) { host_->Frames(n); }

  void PointAt(int x, int y) {
    input().SetPointer(x, y);
    Frame();
  }
  // A button pressed at (x, y) for one frame, then released for one.
  void ClickAt(int x, int y, int button = 0) { host_->Click(x, y, button); }
  void Tap(uint8_t key) { host_->Tap(key); }

  bool LogHas(const std::string& text) const {
    for (const std::string& line : gLog.Lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  std::vector<uint32_t> Shot() { return host_->Shot(); }
  void SaveShot(const std::string& name) {
    std::string error;
    EXPECT_TRUE(WriteScreenshotPng(std::string(ADV_BINARY_DIR) + "/" + name, Shot(), kScreenWidth, kScreenHeight,
                                   &error))
        << error;
  }

  // 0xRRGGBB of a back-buffer pixel.
  static uint32_t At(const std::vector<uint32_t>& p, int x, int y) {
    return p[static_cast<size_t>(y) * kScreenWidth + x] & 0xFFFFFFu;
  }
  // 0xRRGGBB of an RGBA picture's texel.
  static uint32_t Texel(const SampleGalleryPicture& picture, int x, int y) {
    const uint8_t* t = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
    return static_cast<uint32_t>(t[0] << 16 | t[1] << 8 | t[2]);
  }
  static uint32_t Texel(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const uint8_t* t = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return static_cast<uint32_t>(t[0] << 16 | t[1] << 8 | t[2]);
  }
  static int ColourDistance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift : {0, 8, 16}) {
      const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
      if (d > worst) worst = d;
    }
    return worst;
  }
  // src at alpha over dst, rounded as the device blends.
  static uint32_t Over(uint32_t src, int alpha, uint32_t dst) {
    uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
      const int s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
      out |= static_cast<uint32_t>((s * alpha + d * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
  }
  // A texel times a sprite's tint.
  static uint32_t Tinted(uint32_t texel, uint32_t tint) {
    uint32_t out = 0;
    for (int shift : {0, 8, 16})
      out |= static_cast<uint32_t>((((texel >> shift) & 0xFF) * ((tint >> shift) & 0xFF) + 127) / 255) << shift;
    return out;
  }
  static std::string Hex(uint32_t v) {
    std::ostringstream s;
    s << "0x" << std::hex << v;
    return s.str();
  }
  static void ExpectNear(const std::vector<uint32_t>& p, int x, int y, uint32_t want, int tolerance,
                         const std::string& what) {
    EXPECT_LE(ColourDistance(At(p, x, y), want), tolerance)
        << what << " at " << x << "," << y << ": " << Hex(At(p, x, y)) << ", want " << Hex(want);
  }

  ScopedGameDir game_;
  GameArchives archives_;  // the archives of every host the test starts
  std::unique_ptr<AdvTestHost> host_;
};
