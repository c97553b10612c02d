// The random-input soak: the sample game played in-process from its start
// on the offscreen device with a 16 ms clock, fed a seeded stream of
// random input (pointer moves on and off the screen and onto the places
// that take clicks, left and right clicks, wheel turns, taps of every key
// the game reads, Ctrl and Alt held for a while), for a fixed number of
// frames. A quit from the title starts the game again. It fails on a crash
// or a sanitizer report (both end the process), and on a game that stands
// still while the input keeps coming: the mode, the script and its
// position and the screen all unchanged for a long stretch of frames.
//
// make test runs a short soak; make soak a long one (ADV_SOAK_FRAMES, and
// ADV_SOAK_SEED for another stream). Each run prints its figures at the
// end: frames, distinct scripts and modes reached, starts, peak RSS.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "adv_test_host.h"
#include "app/adv.h"
#include "app/screenshot.h"
#include "resources/pack_file.h"
#include "script/sample_game_fixture.h"

namespace {

constexpr uint64_t kShortSoakFrames = 3000;
constexpr uint32_t kDefaultSeed = 23;
// The game is looked at every this many frames ...
constexpr uint64_t kCheckEvery = 10;
// ... and counts as stuck when it has not changed for this many (24
// seconds of play) while this many input events came.
constexpr uint64_t kStuckFrames = 1500;
constexpr uint64_t kStuckEvents = 150;

// A long soak tells how far it is this often, with the memory it holds.
constexpr uint64_t kReportEvery = 25000;

// The resident memory of the process now, in MB.
long ResidentMb() {
  long pages = 0;
  long resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024) / 1024;
}

uint64_t EnvNumber(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  return end != nullptr && *end == '\0' ? value : fallback;
}

// Every key the game reads, tapped (down one frame, up the next).
constexpr uint8_t kTapKeys[] = {
    kDikEscape, kDikReturn, kDikNumpadEnter, kDikSpace, kDikBack,   kDikTab,     kDikLShift, kDikRShift,
    kDikLeft,   kDikRight,  kDikUp,          kDikDown,  kDikPrior,  kDikNext,    kDikNumpad9, kDikNumpad3,
    kDik1,      kDik2,      kDik3,           kDik4,     kDikS,      kDikW,
};
// Keys held for a while: Ctrl skips, Alt with Enter switches the window
// mode.
constexpr uint8_t kHoldKeys[] = {kDikLControl, kDikRControl, kDikLMenu, kDikRMenu};

// Rectangles (left, top, right, bottom) of the places that take clicks:
// the panel's icon and buttons, the system menu's icons, the confirm
// dialog's answers, the choice rows, the rollback screen's buttons and
// arrows, the title's menu column.
struct Spot {
  int left, top, right, bottom;
};
constexpr Spot kSpots[] = {
    {752, 412, 784, 444}, {688, 428, 752, 444}, {624, 428, 688, 444}, {240, 412, 752, 444},
    {256, 332, 384, 364}, {416, 332, 544, 364}, {144, 172, 656, 412}, {576, 556, 768, 604},
    {760, 446, 776, 549}, {272, 300, 528, 560},
};

// The seeded input stream.
class RandomPlayer {
 public:
  explicit RandomPlayer(uint32_t seed) : rng_(seed) {}

  // Sets the input for frame (before it runs); returns how many events
  // were made.
  int Play(uint64_t frame, CVirtualInputSource& in) {
    int events = 0;
    for (auto it = releases_.begin(); it != releases_.end();) {
      if (it->frame > frame) {
        ++it;
        continue;
      }
      if (it->button >= 0) {
        in.SetButton(it->button, false);
      } else {
        in.SetKey(it->key, false);
      }
      it = releases_.erase(it);
    }

    if (Chance(0.25)) {
      int x = 0;
      int y = 0;
      if (Chance(0.6)) {
        // Anywhere, a little off the screen too.
        x = Uniform(-40, 839);
        y = Uniform(-40, 639);
      } else {
        const Spot& s = kSpots[Uniform(0, static_cast<int>(std::size(kSpots)) - 1)];
        x = Uniform(s.left - 4, s.right + 4);
        y = Uniform(s.top - 4, s.bottom + 4);
      }
      in.SetPointer(x, y);
      Note(frame, "move " + std::to_string(x) + " " + std::to_string(y));
      ++events;
    }
    if (Chance(0.06)) events += Click(frame, in, 0);
    if (Chance(0.015)) events += Click(frame, in, 1);
    if (Chance(0.01)) {
      const int notches = Chance(0.5) ? 1 : -1;
      in.AddWheel(120 * notches);
      Note(frame, "wheel " + std::to_string(notches));
      ++events;
    }
    if (Chance(0.07)) {
      const uint8_t key = kTapKeys[Uniform(0, static_cast<int>(std::size(kTapKeys)) - 1)];
      events += Press(frame, in, key, 1);
    }
    if (Chance(0.004)) {
      const uint8_t key = kHoldKeys[Uniform(0, static_cast<int>(std::size(kHoldKeys)) - 1)];
      const bool alt = key == kDikLMenu || key == kDikRMenu;
      events += Press(frame, in, key, alt ? Uniform(2, 20) : Uniform(10, 150));
    }
    return events;
  }

  std::string Recent() const {
    std::string text;
    for (const std::string& line : recent_) text += "  " + line + "\n";
    return text;
  }

 private:
  struct Release {
    uint64_t frame;
    int button;  // -1: a key
    uint8_t key;
  };

  bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p; }
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

  int Click(uint64_t frame, CVirtualInputSource& in, int button) {
    if (in.IsButtonSet(button)) return 0;
    in.SetButton(button, true);
    releases_.push_back({frame + 1, button, 0});
    Note(frame, button == 0 ? "click left" : "click right");
    return 1;
  }
  int Press(uint64_t frame, CVirtualInputSource& in, uint8_t key, int frames) {
    if (in.IsKeySet(key)) return 0;
    in.SetKey(key, true);
    releases_.push_back({frame + static_cast<uint64_t>(frames), -1, key});
    char text[48];
    std::snprintf(text, sizeof text, "key 0x%02X for %d frames", key, frames);
    Note(frame, text);
    return 1;
  }
  void Note(uint64_t frame, const std::string& what) {
    recent_.push_back(std::to_string(frame) + " " + what);
    if (recent_.size() > 40) recent_.pop_front();
  }

  std::mt19937 rng_;
  std::vector<Release> releases_;
  std::deque<std::string> recent_;
};

uint64_t Fnv(uint64_t hash, const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 0x100000001B3ull;
  return hash;
}

// What the game shows of itself: its mode, its script and the place in it,
// and the screen.
struct GameLook {
  int mode = 0;
  std::string script;
  int position = 0;
  uint64_t screen = 0;
  bool operator==(const GameLook& o) const {
    return mode == o.mode && script == o.script && position == o.position && screen == o.screen;
  }
};

class Soak : public SampleGameSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(built_);
    chdir_ = std::make_unique<ScopedChdir>(game_);
    ASSERT_TRUE(OpenSamplePacks(archives_, game_));
    ASSERT_NO_FATAL_FAILURE(StartGame());
  }
  void TearDown() override {
    StopGame();
    chdir_.reset();
  }

  // The game from its start, as the program starts it: the settings of
  // system.dat (written with the defaults the first time), then the
  // game object's set-up.
  void StartGame() {
    StopGame();
    host_ = std::make_unique<AdvTestHost>(HostOptions{.archives = &archives_});
    ASSERT_TRUE(host_->Start(false));
    CADV& adv = host_->adv();
    if (!adv.Settings().LoadSystemData()) {
      adv.SetDefaultSettings();
      adv.Settings().SaveSystemData();
    }
    host_->loop().Initialize();
    ++starts_;
  }
  void StopGame() {
    if (host_) host_->Stop();
    host_.reset();
  }

  GameLook Look() {
    CADV& adv = host_->adv();
    GameLook look;
    look.mode = adv.Mode();
    look.script = adv.Story().Interpreter().Tokens().GetName();
    look.position = adv.Story().Interpreter().Tokens().GetIndex();
    const std::vector<uint32_t> pixels = host_->Shot();
    look.screen = Fnv(0xCBF29CE484222325ull, pixels.data(), pixels.size() * sizeof(uint32_t));
    return look;
  }

  std::string Describe(const GameLook& look) {
    CADV& adv = host_->adv();
    char text[512];
    std::snprintf(text, sizeof text,
                  "mode %d, script %s at token %d (line %d), ScriptState %d, effect busy %d, menu open %d "
                  "(state %d), dialog %d, window hidden by script %d / player %d, panel button %d, movie %d",
                  look.mode, look.script.c_str(), look.position, adv.Story().Interpreter().Tokens().line, adv.Story().State().Script(),
                  adv.Story().State().EffectBusy() ? 1 : 0, adv.SystemMenu().MenuOpen() ? 1 : 0, adv.SystemMenu().State(),
                  adv.FrameInput().DialogOpen() ? 1 : 0, adv.MessageWindow().HiddenByScript() ? 1 : 0,
                  adv.MessageWindow().HiddenByPlayer() ? 1 : 0,
                  adv.ControlPanel().PointerOnButton() ? 1 : 0, adv.MovieFrame().Playing());
    return text;
  }

  std::unique_ptr<ScopedChdir> chdir_;
  GameArchives archives_;  // the archives of every game the test starts
  std::unique_ptr<AdvTestHost> host_;
  int starts_ = 0;
};

TEST_F(Soak, RandomInputNeverEndsTheGameNorLeavesItStandingStill) {
  const uint64_t frames = EnvNumber("ADV_SOAK_FRAMES", kShortSoakFrames);
  const uint32_t seed = static_cast<uint32_t>(EnvNumber("ADV_SOAK_SEED", kDefaultSeed));
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  RandomPlayer player(seed);

  std::set<std::string> scripts;
  std::set<int> modes;
  GameLook last;
  uint64_t last_change = 0;
  uint64_t events_since_change = 0;
  uint64_t frame = 1;
  for (; frame <= frames; ++frame) {
    events_since_change += static_cast<uint64_t>(player.Play(frame, host_->input()));
    host_->Frame();
    int exit_code = 0;
    if (host_->PumpMessages(&exit_code)) {
      // Ended from the title: the player starts it again.
      ASSERT_NO_FATAL_FAILURE(StartGame());
      last = GameLook();
      last_change = frame;
      events_since_change = 0;
      continue;
    }
    if (frame % kReportEvery == 0) {
      std::printf("soak: frame %llu, %zu scripts, %zu modes, %ld MB resident\n",
                  static_cast<unsigned long long>(frame), scripts.size(), modes.size(), ResidentMb());
      std::fflush(stdout);
    }
    CADV& adv = host_->adv();
    modes.insert(adv.Mode());
    if (adv.Mode() == kModeStory) scripts.insert(adv.Story().Interpreter().Tokens().GetName());

    if (frame % kCheckEvery != 0) continue;
    const GameLook look = Look();
    if (!(look == last)) {
      last = look;
      last_change = frame;
      events_since_change = 0;
      continue;
    }
    if (frame - last_change >= kStuckFrames && events_since_change >= kStuckEvents) {
      std::string error;
      const std::string shot = std::string(ADV_BINARY_DIR) + "/soak-stuck.png";
      WriteScreenshotPng(shot, host_->Shot(), kScreenWidth, kScreenHeight, &error);
      FAIL() << "the game stands still since frame " << last_change << " (" << events_since_change
             << " input events since): " << Describe(look) << "\nthe last input:\n"
             << player.Recent() << "the screen: " << shot;
    }
  }

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::string names;
  for (const std::string& s : scripts) names += " " + s;
  std::string mode_list;
  for (int m : modes) mode_list += " " + std::to_string(m);
  std::printf("soak: %llu frames, seed %u, %d starts, %zu scripts (%s ), %zu modes (%s ), peak RSS %ld MB\n",
              static_cast<unsigned long long>(frame - 1), seed, starts_, scripts.size(), names.c_str(),
              modes.size(), mode_list.c_str(), usage.ru_maxrss / 1024);
}

}  // namespace
