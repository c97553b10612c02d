// Start-up as a whole, through the built program in temporary game
// directories; the command-line switches in-process.
#include "app/startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "adv_process.h"
#include "app/adv.h"
#include "app/log.h"
#include "app/settings.h"
#include "pack_fixture.h"
#include "platform/sjis_literal.h"
#include "platform/text_convert.h"
#include "resources/image.h"
#include "resources/scramble.h"
#include "sample_game.h"
#include "temp_dir.h"

namespace {

// A title no other test uses, so that parallel runs never share a lock.
std::string UniqueTitle(const std::string& what) {
  static std::atomic<int> counter{0};
  return "adv-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + what;
}

std::string AppData(const std::string& title, const std::string& prefix = "advtest") {
  return "// test game\r\nAPP_TITLE " + title + "\r\nLOG_PREFIX " + prefix + "\r\n";
}

// The four archives: system.pkd with the application data (and more
// members), the others empty.
void WriteGame(const TempDir& dir, const std::string& title, const PackMembers& extra = {}) {
  PackMembers system = {{"CONFIG\\APPDATA.TXT", AppData(title)}};
  system.insert(system.end(), extra.begin(), extra.end());
  ASSERT_TRUE(WritePack(dir / "system.pkd", system));
  for (const char* name : {"thumb.pkd", "bg.pkd", "chr.pkd"}) ASSERT_TRUE(WritePack(dir / name, {}));
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

TEST(StartupTest, FailuresShowTheirMessageAndEndWithTheirCode) {
  const struct {
    const char* name;
    const char* remove;         // the archive taken away
    bool appdata;               // system.pkd holds CONFIG\APPDATA.TXT
    bool garbage_system;        // system.pkd is not an archive
    int want_status;
    const char* want_message;   // Shift-JIS; the title is put before it where the box has it as caption
    bool titled;
  } cases[] = {
      {"no system.pkd", "system.pkd", true, false, 255, "system.pkd not found. Initialize failed.", false},
      {"system.pkd is no archive", nullptr, true, true, 255, "system.pkd not found. Initialize failed.", false},
      {"no application data", nullptr, false, false, 255, SJIS("アプリケーション初期化情報の取得に失敗しました。"), false},
      {"no thumb.pkd", "thumb.pkd", true, false, 0, "thumb.pkd not found. Initialize failed.", true},
      {"no bg.pkd", "bg.pkd", true, false, 0, "bg.pkd not found. Initialize failed.", true},
      {"no chr.pkd", "chr.pkd", true, false, 0, "chr.pkd not found. Initialize failed.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string title = UniqueTitle("fail");
    WriteGame(dir, title);
    if (!c.appdata) {
      ASSERT_TRUE(WritePack(dir / "system.pkd", {{"CONFIG\\OTHER.TXT", "x"}}));
    }
    if (c.garbage_system) dir.Write("system.pkd", std::string("not an archive"));
    if (c.remove != nullptr) std::filesystem::remove(dir / c.remove);

    const AdvRun run = RunAdv(dir.path(), {"--headless", "--frames", "5", "--log-stderr"});
    EXPECT_EQ(run.status, c.want_status) << run.output;
    const std::string message = SjisToUtf8(c.want_message);
    const std::string want_line = (c.titled ? title + ": " : std::string()) + message + "\n";
    EXPECT_NE(run.output.find(want_line), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Enter mainloop"), std::string::npos) << run.output;
    EXPECT_FALSE(Exists(dir / "system.dat")) << "start-up ended before the settings";
  }
}

TEST(StartupTest, ASecondCopyRaisesTheFirstAndEnds) {
  TempDir dir;
  const std::string title = UniqueTitle("single");
  WriteGame(dir, title);

  AdvProcess first;
  ASSERT_TRUE(first.Start(dir.path(), {"--headless", "--log-stderr"}));
  ASSERT_TRUE(first.ReadUntil("Enter mainloop")) << first.Output();

  const AdvRun second = RunAdv(dir.path(), {"--headless", "--log-stderr", "--frames", "5"});
  EXPECT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(second.output.find("Enter mainloop"), std::string::npos) << "the second copy ran:\n" << second.output;
  EXPECT_EQ(second.output.find("another copy"), std::string::npos) << "the raise request was not delivered";

  // The first copy ends as if its window had been closed.
  first.Signal(SIGTERM);
  EXPECT_EQ(first.Wait(), 0) << first.Output();

  // Once the first has ended, a new copy runs.
  const AdvRun third = RunAdv(dir.path(), {"--headless", "--log-stderr", "--frames", "2"});
  EXPECT_EQ(third.status, 0) << third.output;
  EXPECT_NE(third.output.find("Enter mainloop"), std::string::npos) << third.output;
}

TEST(StartupTest, AnotherTitleIsAnotherGame) {
  TempDir a;
  TempDir b;
  WriteGame(a, UniqueTitle("a"));
  WriteGame(b, UniqueTitle("b"));
  AdvProcess first;
  ASSERT_TRUE(first.Start(a.path(), {"--headless", "--log-stderr"}));
  ASSERT_TRUE(first.ReadUntil("Enter mainloop")) << first.Output();
  const AdvRun other = RunAdv(b.path(), {"--headless", "--log-stderr", "--frames", "2"});
  EXPECT_EQ(other.status, 0);
  EXPECT_NE(other.output.find("Enter mainloop"), std::string::npos) << other.output;
  first.Signal(SIGINT);
  EXPECT_EQ(first.Wait(), 0);
}

// The sample game, built into a fresh directory: the whole run.
TEST(StartupTest, TheSampleGameRunsHeadlessWritesItsShotAndTheDefaultSettings) {
  TempDir temp;
  const std::string game = temp / "game";
  ASSERT_TRUE(BuildFreshSampleGame(game));

  const AdvRun run = RunSampleGame(game, {"--headless", "--frames", "120", "--step-ms", "16", "--shot", "60:shot.png"});
  ASSERT_EQ(run.status, 0) << run.output;

  const std::string png = ReadFileBytes(game + "/shot.png");
  CImage32 shot;
  ASSERT_EQ(shot.LoadPngFromMemory(reinterpret_cast<const uint8_t*>(png.data()), png.size()), 0);
  EXPECT_EQ(shot.GetWidth(), 800);
  EXPECT_EQ(shot.GetHeight(), 600);

  const std::string stored = ReadFileBytes(game + "/system.dat");
  ASSERT_EQ(stored.size(), kSettingsSize);
  SettingsBlock defaults;
  SetDefaultSettings(&defaults);
  defaults.window_mode = 1;
  uint8_t want[kSettingsSize];
  defaults.Serialize(want);
  EXPECT_EQ(stored, std::string(reinterpret_cast<const char*>(want), kSettingsSize));
}

// The log file beside the executable, restored to its lines.
std::string ReadLogFile(const std::string& path) {
  const std::string raw = ReadFileBytes(path);
  std::string text;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    text += static_cast<char>(RestoreByte(static_cast<uint8_t>(raw[i])));
  }
  return text;
}

TEST(StartupTest, HoldingSAndWAtTheEndWritesTheLogFile) {
  const std::string prefix = "advtest" + std::to_string(getpid());
  const std::time_t now = std::time(nullptr);
  std::tm local;
  localtime_r(&now, &local);
  const std::string log_path = std::string(ADV_BINARY_DIR) + "/" +
                               LogFileName(prefix, local.tm_year - 100, local.tm_mon + 1, local.tm_mday);
  std::filesystem::remove(log_path);

  for (bool hold_both : {false, true}) {
    TempDir dir;
    PackMembers system = {{"CONFIG\\APPDATA.TXT", AppData(UniqueTitle("log"), prefix)}};
    ASSERT_TRUE(WritePack(dir / "system.pkd", system));
    for (const char* name : {"thumb.pkd", "bg.pkd", "chr.pkd"}) ASSERT_TRUE(WritePack(dir / name, {}));
    dir.Write("input.txt", std::string(hold_both ? "1 keydown S\n2 keydown W # both held to the end\n"
                                                 : "1 keydown S\n"));
    const AdvRun run = RunAdv(dir.path(), {"--headless", "--frames", "3", "--input", "input.txt"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Exists(log_path), hold_both) << log_path;
  }
  const std::string text = ReadLogFile(log_path);
  std::filesystem::remove(log_path);
  EXPECT_NE(text.find("[ : 0] Enter mainloop\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[InitInstance : 0] DirectSound Create\n"), std::string::npos) << text;
}

TEST(StartupTest, RunnerMistakesEndWithTheirOwnCodes) {
  TempDir dir;
  WriteGame(dir, UniqueTitle("runner"), {{"SCP\\there.scp", "@wait 1\r\n"}});
  dir.Write("bad-input.txt", std::string("1 move 10 10\n2 press Enter\n"));
  const struct {
    const char* name;
    std::vector<std::string> args;
    int want_status;
    const char* want_text;  // in the output; null: not checked
    const char* not_text;   // not in the output
  } cases[] = {
      {"an unknown option", {"--headles"}, kExitUsage, "unknown option '--headles'", nullptr},
      {"a count that is no number", {"--headless", "--frames", "x"}, kExitUsage, "--frames takes", nullptr},
      {"a shot without a frame", {"--headless", "--shot", "shot.png"}, kExitUsage, "--shot takes", nullptr},
      {"a missing input file", {"--headless", "--input", "none.txt"}, kExitUsage, "cannot read none.txt", nullptr},
      {"a bad input line", {"--headless", "--input", "bad-input.txt"}, kExitUsage,
       "bad-input.txt: line 2: unknown action 'press'", nullptr},
      {"a shot after the last frame", {"--headless", "--frames", "3", "--shot", "9:late.png"}, kExitShotFailed,
       "--shot 9:late.png: frame 9 was not drawn", nullptr},
      {"a shot into a missing folder", {"--headless", "--frames", "3", "--shot", "2:no/such/dir.png"},
       kExitShotFailed, "--shot 2:no/such/dir.png: cannot write", nullptr},
      {"a start script that is there", {"--headless", "--frames", "3", "--start", "there"}, 0, nullptr,
       "--start"},
      {"a start script that is not", {"--headless", "--frames", "3", "--start", "missing"}, 0,
       "--start: SCP\\missing.scp is not in system.pkd", nullptr},
      {"the game's switches pass", {"--headless", "--frames=2", "-window", "-low_movie"}, 0, nullptr, "option"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const AdvRun run = RunAdv(dir.path(), c.args);
    EXPECT_EQ(run.status, c.want_status) << run.output;
    if (c.want_text != nullptr) {
      EXPECT_NE(run.output.find(c.want_text), std::string::npos) << run.output;
    }
    if (c.not_text != nullptr) {
      EXPECT_EQ(run.output.find(c.not_text), std::string::npos) << run.output;
    }
  }
}

TEST(StartupTest, OptionsParse) {
  std::vector<std::string> words = {"adv",     "--headless", "--frames", "120", "--step-ms=16", "-full",
                                    "--shot",  "60:a.png",   "--shot",   "61:b.png", "--start", "intro",
                                    "--input", "in.txt",     "--log-stderr", "x-window"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  RunOptions options;
  std::string error;
  ASSERT_TRUE(ParseRunOptions(static_cast<int>(argv.size()), argv.data(), &options, &error)) << error;
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.frames, 120u);
  EXPECT_EQ(options.step_ms, 16u);
  ASSERT_EQ(options.shots.size(), 2u);
  EXPECT_EQ(options.shots[1].frame, 61u);
  EXPECT_EQ(options.shots[1].path, "b.png");
  EXPECT_EQ(options.start, "intro");
  EXPECT_EQ(options.input_file, "in.txt");
  EXPECT_TRUE(options.log_stderr);
  EXPECT_EQ(options.command_line, "-full x-window");

  const std::vector<std::vector<std::string>> bad = {
      {"adv", "--frames"}, {"adv", "--step-ms", "-1"}, {"adv", "--step-ms", "60001"}, {"adv", "--shot", "0:a.png"},
      {"adv", "--shot", "5:"}, {"adv", "--start", ""}, {"adv", "--headless=1"}, {"adv", "--frames", "1x"},
  };
  for (std::vector<std::string> args : bad) {
    std::vector<char*> av;
    for (std::string& w : args) av.push_back(w.data());
    EXPECT_FALSE(ParseRunOptions(static_cast<int>(av.size()), av.data(), &options, &error)) << args[1];
  }
}

TEST(StartupTest, SwitchesSetTheirSettingsAndRewriteSystemDat) {
  const struct {
    const char* command_line;
    bool stored_full_screen;  // system.dat's byte 0 before the start is 0
    bool want_windowed;
    uint8_t want_window_byte;  // in memory after the switches: a save puts the loaded byte back
    uint8_t want_movie_full;
    bool want_written;
  } cases[] = {
      {"", false, true, 1, 1, false},
      {"-full", false, false, 1, 1, true},
      {"-fullscreen", false, false, 1, 1, true},
      {"-full -window", false, true, 1, 1, true},
      {"-window", false, true, 1, 1, true},
      {"x-low_movies", false, true, 1, 0, true},
      {"-window", true, true, 0, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command_line);
    TempDir dir;
    ScopedChdir in_game(dir.path());
    auto adv = std::make_unique<CADV>();
    adv->SetDefaultSettings();
    adv->settings.window_mode = 1;
    if (c.stored_full_screen) {
      adv->loaded_window_mode = 0;
      adv->settings.window_mode = 0;
    }
    gCommandLine = c.command_line;
    EXPECT_EQ(ApplyCommandLineSwitches(*adv), c.want_windowed);
    EXPECT_EQ(adv->settings.movie_full_res, c.want_movie_full);
    EXPECT_EQ(Exists(dir / "system.dat"), c.want_written);
    if (c.want_written) {
      const std::string stored = ReadFileBytes(dir / "system.dat");
      ASSERT_EQ(stored.size(), kSettingsSize);
      EXPECT_EQ(static_cast<uint8_t>(stored[0]), c.stored_full_screen ? 0 : 1) << "byte 0 is the loaded one";
      EXPECT_EQ(static_cast<uint8_t>(stored[0x6D]), c.want_movie_full);
      EXPECT_EQ(adv->settings.window_mode, c.want_window_byte);
    }
  }
  gCommandLine.clear();
}

TEST(StartupTest, SettingsLoadOrDefaultThroughTheGameObject) {
  TempDir dir;
  ScopedChdir in_game(dir.path());
  auto adv = std::make_unique<CADV>();
  EXPECT_FALSE(adv->LoadSystemData());
  adv->gallery_unlock.cg[5] = 1;
  adv->SetDefaultSettings();
  EXPECT_EQ(adv->gallery_unlock.cg[5], 0) << "the defaults clear the unlocks";
  EXPECT_EQ(adv->settings.text_speed, 5);
  EXPECT_TRUE(adv->SaveSystemData());

  std::string bytes = ReadFileBytes(dir / "system.dat");
  ASSERT_EQ(bytes.size(), kSettingsSize);
  EXPECT_EQ(bytes[0], 1);
  bytes[0] = 0;
  bytes[0x04] = 2;
  dir.Write("system.dat", bytes);
  auto loaded = std::make_unique<CADV>();
  EXPECT_TRUE(loaded->LoadSystemData());
  EXPECT_EQ(loaded->loaded_window_mode, 0);
  EXPECT_EQ(loaded->settings.text_speed, 2);
}

}  // namespace
