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
#include "lone_game.h"
#include "platform/single_instance.h"
#include "app/adv.h"
#include "base/log.h"
#include "base/loaded_window_byte.h"
#include "base/settings.h"
#include "pack_fixture.h"
#include "platform/sjis_literal.h"
#include "platform/text_convert.h"
#include "resources/image.h"
#include "base/scramble.h"
#include "sample_game.h"
#include "temp_dir.h"
#include "test_game.h"

namespace {

// A title no other test uses, so that parallel runs never share a lock.
std::string UniqueTitle(const std::string& what) {
  // The process id keeps titles apart between test processes and the counter between calls in one
  // process, so two calls with the same word still differ: "...-0-fail", then "...-1-fail".
  static std::atomic<int> counter{0};
  return "adv-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + what;
}

// The title is what the single-instance check and the captions of error messages go by; the prefix
// begins the name of the log file, which TodaysLogPath rebuilds.
std::string AppData(const std::string& title, const std::string& prefix = "advtest") {
  return "// test game\r\nAPP_TITLE " + title + "\r\nLOG_PREFIX " + prefix + "\r\n";
}

// The four archives: system.pkd with the application data (and more
// members), the others empty.
void WriteGame(const TempDir& dir, const std::string& title, const PackMembers& extra = {}) {
  // The extra members are appended after the application data, so a test can add scripts without
  // repeating it. ASSERT_TRUE leaves by a plain return, which is why this helper returns void.
  PackMembers system = {{"CONFIG\\APPDATA.TXT", AppData(title)}};
  system.insert(system.end(), extra.begin(), extra.end());
  ASSERT_TRUE(WritePack(dir / "system.pkd", system));
  for (const char* name : {"thumb.pkd", "bg.pkd", "chr.pkd"}) ASSERT_TRUE(WritePack(dir / name, {}));
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

using Env = std::vector<std::pair<std::string, std::string>>;

// A windowed run that can never open its window.
const Env kNoDisplay = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};

// Each row spoils a complete game in one way and runs the built program on it. Failures up to the
// reading of the application data end with 255 and have no title to show; the later ones end with
// 1 and carry the title.
TEST(StartupTest, FailuresShowTheirMessageAndEndWithTheirCode) {
  // The EGL loader finds no driver: no drawing device can be made.
  const Env no_egl = {{"__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/adv-test-egl-vendor.json"}};
  // The vendor folder of the EGL loader is taken as the sign that the loader heeds the variable in
  // no_egl. Without that, a working driver could still be found and the last row would not fail as
  // it expects.
  const bool egl_loader_takes_vendor_files = Exists("/usr/share/glvnd/egl_vendor.d");
  const struct {
    const char* name;
    const char* remove;         // the archive taken away
    bool appdata;               // system.pkd holds CONFIG\APPDATA.TXT
    bool garbage_system;        // system.pkd is not an archive
    bool headless;
    Env env;
    int want_status;
    const char* want_message;   // Shift-JIS; the title is put before it where the box has it as caption
    bool titled;
    // Rows that leave this out get false, since members without an initializer in an aggregate are
    // zeroed. The drawing device row sets it: by then the settings were already stored.
    bool settings_written;      // the failure comes after system.dat was made
  } cases[] = {
      {"no system.pkd", "system.pkd", true, false, true, {}, 255, "system.pkd not found. Initialize failed.", false},
      {"system.pkd is no archive", nullptr, true, true, true, {}, 255, "system.pkd not found. Initialize failed.",
       false},
      {"no application data", nullptr, false, false, true, {}, 255, SJIS("アプリケーション初期化情報の取得に失敗しました。"),
       false},
      {"no thumb.pkd", "thumb.pkd", true, false, true, {}, 1, "thumb.pkd not found. Initialize failed.", true},
      {"no bg.pkd", "bg.pkd", true, false, true, {}, 1, "bg.pkd not found. Initialize failed.", true},
      {"no chr.pkd", "chr.pkd", true, false, true, {}, 1, "chr.pkd not found. Initialize failed.", true},
      {"no window", nullptr, true, false, false, kNoDisplay, 1, SJIS("ウィンドウを作成できませんでした。"), true},
      {"no drawing device", nullptr, true, false, true, no_egl, 1, SJIS("DirectX9の作成に失敗しました。"), true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The environments are compared by content, which picks out the row that was given no_egl; the
    // other rows run on every machine.
    if (c.env == no_egl && !egl_loader_takes_vendor_files) {
      std::printf("note: %s is not tried: the EGL loader here takes no vendor list\n", c.name);
      continue;
    }
    // A new directory per row matters for the last check: a system.dat left by another row would
    // look like one this run had written.
    TempDir dir;
    const std::string title = UniqueTitle("fail");
    WriteGame(dir, title);
    if (!c.appdata) {
      // This replaces the system.pkd that WriteGame has just made with a readable archive that
      // lacks the one member, so the failure is that of the missing data and not of the missing
      // archive.
      ASSERT_TRUE(WritePack(dir / "system.pkd", {{"CONFIG\\OTHER.TXT", "x"}}));
    }
    if (c.garbage_system) dir.Write("system.pkd", std::string("not an archive"));
    if (c.remove != nullptr) std::filesystem::remove(dir / c.remove);

    // The frame limit ends the run should start-up succeed against expectation, and --log-stderr
    // brings the log into the output, where the check for "Enter mainloop" needs it.
    std::vector<std::string> args = {"--frames", "5", "--log-stderr"};
    if (c.headless) args.insert(args.begin(), "--headless");
    const AdvRun run = RunAdv(dir.path(), args, c.env);
    EXPECT_EQ(run.status, c.want_status) << run.output;
    const std::string message = SjisToUtf8(c.want_message);
    // With a title T the bg.pkd row looks for "T: bg.pkd not found. Initialize failed." and a line
    // end; an untitled row looks for the message and line end alone. The table holds Shift-JIS
    // while the program prints UTF-8, hence the conversion before.
    const std::string want_line = (c.titled ? title + ": " : std::string()) + message + "\n";
    EXPECT_NE(run.output.find(want_line), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Enter mainloop"), std::string::npos) << run.output;
    EXPECT_EQ(Exists(dir / "system.dat"), c.settings_written);
  }
}

// Headless runs of one title, side by side: neither stops the other, and
// each writes its shots.
TEST(StartupTest, HeadlessRunsOfOneTitleRunSideBySide) {
  // Both directories get the same title on purpose: a lock taken by title would make these runs
  // collide, though their files are apart.
  const std::string title = UniqueTitle("side");
  TempDir a;
  TempDir b;
  WriteGame(a, title);
  WriteGame(b, title);

  // No --frames here, so this run lasts until it is signalled. Waiting for "Enter mainloop" makes
  // sure that it is really running before the others start.
  AdvProcess first;
  ASSERT_TRUE(first.Start(a.path(), {"--headless", "--log-stderr", "--shot", "1:first.png"}));
  ASSERT_TRUE(first.ReadUntil("Enter mainloop")) << first.Output();

  const AdvRun second = RunAdv(b.path(), {"--headless", "--frames", "5", "--shot", "2:second.png"});
  EXPECT_EQ(second.status, 0) << second.output;
  EXPECT_TRUE(Exists(b / "second.png")) << second.output;

  // A windowed copy is not handed over to a headless run either: it goes
  // on to make its window (which it cannot have here).
  const AdvRun windowed = RunAdv(b.path(), {"--frames", "5"}, kNoDisplay);
  // The start-up failure is the wanted result: it shows that the run got past the check for a
  // running copy and failed at its window. A hand-over would have ended with 0.
  EXPECT_EQ(windowed.status, kExitStartupFailed) << windowed.output;
  EXPECT_EQ(windowed.output.find("already running"), std::string::npos) << windowed.output;

  // The first ends as if its window had been closed, its shot written.
  first.Signal(SIGTERM);
  // Status 0 shows that SIGTERM led to an orderly end and did not kill the process. The shot is
  // looked for after the wait, when the process can no longer be writing it.
  EXPECT_EQ(first.Wait(), 0) << first.Output();
  EXPECT_TRUE(Exists(a / "first.png")) << first.Output();
}

// The running copy's window, as the guard of the test process: a second
// windowed copy asks it to come to the front, says so in one line and
// ends with 0; a headless run goes on beside it.
TEST(StartupTest, AWindowedSecondCopyHandsOverToTheFirst) {
  TempDir dir;
  const std::string title = UniqueTitle("window");
  WriteGame(dir, title);
  // The guard lives to the end of the test, so the title stays taken during all the runs below.
  CSingleInstance first;
  ASSERT_EQ(first.Acquire(title), CSingleInstance::Result::kFirst);
  // Without a listening guard a second copy would have nobody to send its request to, and the
  // checks on PollRaiseRequest would say nothing.
  ASSERT_TRUE(first.Listening());

  const AdvRun second = RunAdv(dir.path(), {"--frames", "5", "--log-stderr"}, kNoDisplay);
  EXPECT_EQ(second.status, 0) << second.output;
  // The whole output is compared, with logging to stderr on: the copy that hands over prints this
  // line and not one log line besides.
  EXPECT_EQ(second.output, "adv: " + title + " is already running; its window was brought to the front\n");
  EXPECT_TRUE(first.PollRaiseRequest()) << "the raise request came";

  const AdvRun headless = RunAdv(dir.path(), {"--headless", "--frames", "2", "--log-stderr"});
  EXPECT_EQ(headless.status, 0) << headless.output;
  EXPECT_NE(headless.output.find("Enter mainloop"), std::string::npos) << headless.output;
  // This counts on the poll above having taken the earlier request, so that a true here would mean
  // a new one from the headless run.
  EXPECT_FALSE(first.PollRaiseRequest()) << "the headless run asked for nothing";

  // Another title is another game: its window is not handed over.
  TempDir other;
  WriteGame(other, UniqueTitle("other"));
  const AdvRun another = RunAdv(other.path(), {"--frames", "5"}, kNoDisplay);
  EXPECT_EQ(another.status, kExitStartupFailed) << another.output;
  EXPECT_EQ(another.output.find("already running"), std::string::npos) << another.output;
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
  // LoadPngFromMemory returns 0 on success.
  ASSERT_EQ(shot.LoadPngFromMemory(reinterpret_cast<const uint8_t*>(png.data()), png.size()), 0);
  EXPECT_EQ(shot.GetWidth(), 800);
  EXPECT_EQ(shot.GetHeight(), 600);

  const std::string stored = ReadFileBytes(game + "/system.dat");
  ASSERT_EQ(stored.size(), kSettingsSize);
  SettingsBlock defaults;
  SetDefaultSettings(&defaults);
  // A first start stores 1 in window_mode, so the expected record gets that value before it is
  // serialized; the comparison then covers all kSettingsSize bytes of the file.
  defaults.window_mode = 1;
  uint8_t want[kSettingsSize];
  defaults.Serialize(want);
  EXPECT_EQ(stored, std::string(reinterpret_cast<const char*>(want), kSettingsSize));
}

// Writes of the stored files cut short at an earlier run left their
// temporaries; the next start removes them and nothing else.
TEST(StartupTest, TheStartRemovesTheTemporariesOfCutWrites) {
  TempDir temp;
  const std::string game = temp / "game";
  ASSERT_TRUE(BuildFreshSampleGame(game));
  // The names to be removed are those of a stored file followed by ".tmp-" and six letters or
  // digits, in the game directory and in SAVE alike.
  const char* const leftovers[] = {"system.dat.tmp-Ab12Cd", "data.dat.tmp-aaaaaa", "text.dat.tmp-bbbbbb",
                                   "SAVE/3.dat.tmp-q1w2e3", "SAVE/24.bmp.tmp-Q1W2E3"};
  // Each of these misses the pattern in one respect: a suffix of three characters, a name that is
  // no stored file, an ending that is not a temporary's.
  const char* const others[] = {"system.dat.tmp-abc", "SAVE/notes.tmp-abcdef", "SAVE/3.dat.bak"};
  for (const char* name : leftovers) temp.Write(std::string("game/") + name, std::string(300, 'x'));
  for (const char* name : others) temp.Write(std::string("game/") + name, "keep");

  const AdvRun run = RunSampleGame(game, {"--headless", "--frames", "2"});
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char* name : leftovers) EXPECT_FALSE(std::filesystem::exists(game + "/" + name)) << name;
  // Comparing the content catches a file that was emptied or rewritten as well as one that was
  // removed.
  for (const char* name : others) EXPECT_EQ(ReadFileBytes(game + "/" + name), "keep") << name;
}

// The log file beside the executable, restored to its lines.
std::string ReadLogFile(const std::string& path) {
  const std::string raw = ReadFileBytes(path);
  std::string text;
  // Line ends are looked for in the raw bytes, before RestoreByte: of a "\r\n" pair the "\r" is
  // dropped and the "\n" goes on. A "\r" without a "\n" behind it is restored like other bytes,
  // and the test of i + 1 keeps the look ahead inside the string.
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    text += static_cast<char>(RestoreByte(static_cast<uint8_t>(raw[i])));
  }
  return text;
}

// The log file of a run that ends today: PREFIX_YYYYMMDD.log beside the
// executable.
std::string TodaysLogPath(const std::string& prefix) {
  // The date is that of the local clock at the moment of the call, so a path worked out before a
  // run can be a day behind the file that the run writes at its end. Callers ask again when the
  // first path is not there.
  const std::time_t now = std::time(nullptr);
  std::tm local;
  localtime_r(&now, &local);
  char date[16];
  std::strftime(date, sizeof date, "%Y%m%d", &local);
  return std::string(ADV_BINARY_DIR) + "/" + prefix + "_" + date + ".log";
}

TEST(StartupTest, HoldingSAndWAtTheEndWritesTheLogFile) {
  // The log goes beside the executable and not into the test's own directory, so the process id in
  // the prefix keeps test processes running at once off each other's file.
  const std::string prefix = "advtest" + std::to_string(getpid());
  std::string log_path = TodaysLogPath(prefix);
  // A file left by an earlier process with the same id would make the first round, which expects
  // none, fail.
  std::filesystem::remove(log_path);

  // The round with S alone has to come first: after the round with both keys the file exists, and
  // its absence could no longer be checked.
  for (bool hold_both : {false, true}) {
    TempDir dir;
    PackMembers system = {{"CONFIG\\APPDATA.TXT", AppData(UniqueTitle("log"), prefix)}};
    ASSERT_TRUE(WritePack(dir / "system.pkd", system));
    for (const char* name : {"thumb.pkd", "bg.pkd", "chr.pkd"}) ASSERT_TRUE(WritePack(dir / name, {}));
    // There is no keyup, so the keys stay down through the third and last frame, which is what the
    // log is written on.
    dir.Write("input.txt", std::string(hold_both ? "1 keydown S\n2 keydown W # both held to the end\n"
                                                 : "1 keydown S\n"));
    const AdvRun run = RunAdv(dir.path(), {"--headless", "--frames", "3", "--input", "input.txt"});
    EXPECT_EQ(run.status, 0) << run.output;
    if (hold_both && !Exists(log_path)) log_path = TodaysLogPath(prefix);  // the run ended past midnight
    EXPECT_EQ(Exists(log_path), hold_both) << log_path;
  }
  const std::string text = ReadLogFile(log_path);
  // Removed before the text is checked, so that a failed check leaves no file beside the
  // executable.
  std::filesystem::remove(log_path);
  EXPECT_NE(text.find("[ : 0] Enter mainloop\n"), std::string::npos) << text;
  // This line comes from start-up, long before a key went down: the file holds the log from its
  // beginning and not just from the moment of the keys.
  EXPECT_NE(text.find("[InitInstance : 0] DirectSound Create\n"), std::string::npos) << text;
}

// A script stuck in a jump loop logs some 5,000 lines a frame. The log
// keeps its newest lines within kLogKeepBytes; the S+W file begins with
// the count of the dropped ones and holds the kept ones, exactly the last
// lines logged.
TEST(StartupTest, TheLogKeepsItsLastLinesUnderAJumpLoop) {
  const std::string prefix = "advring" + std::to_string(getpid());
  std::string log_path = TodaysLogPath(prefix);
  std::filesystem::remove(log_path);
  TempDir dir;
  // The script jumps back to its own first line without a wait, so it uses up each frame's
  // allowance of steps and logs all the while.
  ASSERT_TRUE(WritePack(dir / "system.pkd", {{"CONFIG\\APPDATA.TXT", AppData(UniqueTitle("ring"), prefix)},
                                              {"SCP\\loop.scp", "top:\r\n@jump *top\r\n"}}));
  for (const char* name : {"thumb.pkd", "bg.pkd", "chr.pkd"}) ASSERT_TRUE(WritePack(dir / name, {}));
  dir.Write("input.txt", std::string("1 keydown S\n2 keydown W\n"));

  const AdvRun run = RunAdv(dir.path(), {"--headless", "--frames", "60", "--step-ms", "16", "--start", "loop",
                                         "--input", "input.txt", "--log-stderr"});
  // The output runs to hundreds of thousands of lines; a failure shows just its start.
  ASSERT_EQ(run.status, 0) << run.output.substr(0, 2000);
  if (!Exists(log_path)) log_path = TodaysLogPath(prefix);  // the run ended past midnight
  const std::string sjis = ReadLogFile(log_path);
  std::filesystem::remove(log_path);

  auto split = [](const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    // Only pieces closed by a line end count: "a\nb\nc" gives "a" and "b". An unfinished last line
    // is left out.
    for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
      lines.push_back(text.substr(at, end - at));
    return lines;
  };
  const std::vector<std::string> logged = split(run.output);  // every line, as --log-stderr echoed it
  std::vector<std::string> file = split(sjis);
  // The file needs the note and at least one kept line, or the front and erase below would have
  // nothing to work on.
  ASSERT_GT(file.size(), 1u);

  const std::string note = file.front();
  file.erase(file.begin());
  size_t kept_bytes = 0;
  for (std::string& line : file) {
    // The size is taken before the conversion, because the limit applies to the bytes as logged in
    // Shift-JIS, with 1 for the line end. The converted line can differ in length, but it is what
    // compares with the echoed output.
    kept_bytes += line.size() + 1;
    line = SjisToUtf8(line);
  }
  EXPECT_LE(kept_bytes, kLogKeepBytes);
  // Lines are kept whole, so the total may fall short of the limit by part of a line; 1024 bytes
  // is the slack allowed for that.
  EXPECT_GT(kept_bytes, kLogKeepBytes - 1024) << "whole lines, as many as fit";

  const std::string head = "[ : 0] log: ";
  const std::string tail = " earlier lines were dropped; the last " + std::to_string(kLogKeepBytes) +
                           " bytes of lines are kept";
  // This must hold before the next line cuts the count out from between head and tail. With
  // another text the unsigned lengths could wrap around or std::stoull throw.
  ASSERT_TRUE(note.starts_with(head) && note.ends_with(tail)) << note;
  const uint64_t dropped = std::stoull(note.substr(head.size(), note.size() - head.size() - tail.size()));
  // At some 5,000 lines a frame, 60 frames make about 300,000, so the bound leaves ample room.
  EXPECT_GT(dropped, 100000u) << "60 frames of the loop log far more than is kept";
  ASSERT_LE(dropped + file.size(), logged.size());
  EXPECT_TRUE(std::equal(file.begin(), file.end(), logged.begin() + static_cast<std::ptrdiff_t>(dropped)))
      << "the file holds the lines logged after the dropped ones";
}

TEST(StartupTest, RunnerMistakesEndWithTheirOwnCodes) {
  TempDir dir;
  WriteGame(dir, UniqueTitle("runner"), {{"SCP\\there.scp", "@wait 1\r\n"}});
  dir.Write("bad-input.txt", std::string("1 move 10 10\n2 press Enter\n"));
  const struct {
    const char* name;
    std::vector<std::string> args;
    // A missing start script gives a message but still ends with 0, unlike a shot that could not
    // be made, which has a status of its own.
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
      {"and in their long form", {"--headless", "--frames=2", "--full", "--window", "--low_movie"}, 0, nullptr,
       "option"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No display is taken away here: the one row without --headless ends at its unknown option,
    // before a window is wanted.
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
  // The words mix both ways of giving a value, "--frames 120" and "--step-ms=16", and put the
  // game's own switches between the runner's options.
  std::vector<std::string> words = {"adv",     "--headless", "--frames", "120", "--step-ms=16", "-full",
                                    "--shot",  "60:a.png",   "--shot",   "61:b.png", "--start", "intro",
                                    "--input", "in.txt",     "--log-stderr", "x-window", "--low_movie"};
  std::vector<char*> argv;
  // argv points into the strings themselves, so words must not change while argv is in use.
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
  // What the runner does not use itself is passed on in its order, joined by spaces. A long switch
  // loses one dash, "--low_movie" becoming "-low_movie", and a plain word such as "x-window" stays
  // as it is.
  EXPECT_EQ(options.command_line, "-full x-window -low_movie");

  // Refused are a missing, negative, too large or half numeric value, frame 0, an empty path or
  // script name, and a value given to an option that takes none. "--fullscreen" is no long form,
  // although "-fullscreen" works as a switch.
  const std::vector<std::vector<std::string>> bad = {
      {"adv", "--frames"}, {"adv", "--step-ms", "-1"}, {"adv", "--step-ms", "60001"}, {"adv", "--shot", "0:a.png"},
      {"adv", "--shot", "5:"}, {"adv", "--start", ""}, {"adv", "--headless=1"}, {"adv", "--frames", "1x"},
      {"adv", "--full=1"}, {"adv", "--fullscreen"},
  };
  // Each row is copied, because argv needs writable characters and the table is const.
  for (std::vector<std::string> args : bad) {
    std::vector<char*> av;
    for (std::string& w : args) av.push_back(w.data());
    EXPECT_FALSE(ParseRunOptions(static_cast<int>(av.size()), av.data(), &options, &error)) << args[1];
  }
}

TEST(StartupTest, SwitchesSetTheirSettingsAndRewriteSystemDat) {
  // The switches are found as parts of the text: "-fullscreen" acts as "-full", and "x-low_movies"
  // as "-low_movie". With both "-full" and "-window" given, the window wins.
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
    GameArchives archives;
    auto adv = std::make_unique<CTestGame>(archives);
    adv->SetDefaultSettings();
    adv->Settings().Record().window_mode = 1;
    // Makes the settings look as if system.dat had been read with 0 in its first byte, while the
    // record in memory was set to 1 above.
    if (c.stored_full_screen) ASSERT_TRUE(LoadWindowByte(adv->Settings(), 0));
    // The return value holds for this run alone. "-full" gives false, yet byte 0 is stored as 1;
    // "-window" over a loaded 0 gives true, yet 0 is stored again. The movie switch, in contrast,
    // does reach the file.
    EXPECT_EQ(ApplyCommandLineSwitches(c.command_line, *adv), c.want_windowed);
    EXPECT_EQ(adv->Settings().Record().movie_full_res, c.want_movie_full);
    EXPECT_EQ(Exists(dir / "system.dat"), c.want_written);
    if (c.want_written) {
      const std::string stored = ReadFileBytes(dir / "system.dat");
      ASSERT_EQ(stored.size(), kSettingsSize);
      EXPECT_EQ(static_cast<uint8_t>(stored[0]), c.stored_full_screen ? 0 : 1) << "byte 0 is the loaded one";
      EXPECT_EQ(static_cast<uint8_t>(stored[0x6D]), c.want_movie_full);
      EXPECT_EQ(adv->Settings().Record().window_mode, c.want_window_byte);
    }
  }
}

TEST(StartupTest, SettingsLoadOrDefaultThroughTheGameObject) {
  TempDir dir;
  ScopedChdir in_game(dir.path());
  GameArchives archives;
  auto adv = std::make_unique<CTestGame>(archives);
  // The directory is still empty, and loading without a file reports false.
  EXPECT_FALSE(adv->Settings().LoadSystemData());
  // Set before the defaults are applied, so that the 0 found afterwards shows a clearing and not a
  // flag that was never set.
  adv->GalleryRecord().SetCgFlag(5);
  adv->SetDefaultSettings();
  EXPECT_EQ(adv->GalleryRecord().Flags().cg[5], 0) << "the defaults clear the unlocks";
  EXPECT_EQ(adv->Settings().Record().text_speed, 5);
  EXPECT_TRUE(adv->Settings().SaveSystemData());

  std::string bytes = ReadFileBytes(dir / "system.dat");
  ASSERT_EQ(bytes.size(), kSettingsSize);
  EXPECT_EQ(bytes[0], 1);
  // Two bytes of the saved file are changed, the window mode from 1 to 0 and the text speed at
  // 0x04 from 5 to 2, so that neither can be mistaken for a default after loading.
  bytes[0] = 0;
  bytes[0x04] = 2;
  dir.Write("system.dat", bytes);
  // A second game object has none of the first one's values in memory, so what it shows below was
  // read from the file.
  auto loaded = std::make_unique<CTestGame>(archives);
  EXPECT_TRUE(loaded->Settings().LoadSystemData());
  EXPECT_EQ(loaded->Settings().LoadedWindowMode(), 0);
  EXPECT_EQ(loaded->Settings().Record().text_speed, 2);
}

}  // namespace
