#include "app/startup.h"

#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "app/app_data.h"
#include "app/program.h"
#include "base/input_devices.h"
#include "base/log.h"
#include "app/program_info.h"
#include "app/screenshot.h"
#include "app/scripted_input.h"
#include "platform/message_box.h"
#include "platform/platform_clock.h"
#include "platform/platform_input.h"
#include "platform/platform_window.h"
#include "platform/single_instance.h"
#include "platform/sjis_literal.h"
#include "platform/stored_file.h"
#include "platform/game_path.h"
#include "platform/glyph_source.h"
#include "platform/text_convert.h"
#include "resources/game_archives.h"
#include "screens/save_slot.h"
#include "sound/sound_device.h"
#include "sound/sound_system.h"


namespace {

// --- options -------------------------------------------------------------------

bool ParseCount(const std::string& text, uint64_t max, uint64_t* value) {
  // strtoull would skip leading blanks and accept a sign, turning "-1" into a huge number, so the
  // first character must be a digit.
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  // errno catches a number too large for 64 bits, and *end catches trailing text: "12x" stops at
  // the x and is refused. *value is written only on success.
  if (errno != 0 || *end != '\0' || v > max) return false;
  *value = v;
  return true;
}

// --- signals: a headless run ends on SIGINT or SIGTERM as if closed -------------

volatile sig_atomic_t gCloseSignal = 0;

// Setting a sig_atomic_t flag is about all a handler may do; MainLoop polls it between frames and
// does the closing.
void OnCloseSignal(int) { gCloseSignal = 1; }

void CatchCloseSignals() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnCloseSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// --- the runner's shots ----------------------------------------------------------

class ShotTaker {
 public:
  // taken_ takes its size from the member shots_, not from the moved-from parameter. This relies
  // on shots_ being declared before taken_, since members are initialized in declaration order.
  explicit ShotTaker(std::vector<ShotRequest> shots) : shots_(std::move(shots)), taken_(shots_.size(), false) {}

  void AfterScene(CGfxDevice* device, uint64_t frame) {
    // The loop goes on after a match because several shots may ask for the same frame, each with
    // its own file.
    for (size_t i = 0; i < shots_.size(); ++i) {
      if (shots_[i].frame != frame) continue;
      // Marked before the attempt, so that a shot which fails here is not reported again by Finish
      // as never drawn.
      taken_[i] = true;
      std::vector<uint32_t> pixels;
      std::string error;
      if (!device->ReadBackBuffer(&pixels)) {
        Fail(shots_[i], "the back buffer cannot be read");
      } else if (!WriteScreenshotPng(shots_[i].path, pixels, kScreenWidth, kScreenHeight, &error)) {
        Fail(shots_[i], error);
      }
    }
  }

  // Reports the shots whose frame never came; true when every shot was
  // written.
  bool Finish() {
    for (size_t i = 0; i < shots_.size(); ++i)
      if (!taken_[i]) Fail(shots_[i], "frame " + std::to_string(shots_[i].frame) + " was not drawn");
    return !failed_;
  }

 private:
  void Fail(const ShotRequest& shot, const std::string& why) {
    std::fprintf(stderr, "adv: --shot %llu:%s: %s\n", static_cast<unsigned long long>(shot.frame),
                 shot.path.c_str(), why.c_str());
    // Remembered for Finish, so one failed shot does not stop the run or the shots after it.
    failed_ = true;
  }

  std::vector<ShotRequest> shots_;
  std::vector<bool> taken_;
  bool failed_ = false;
};

// --- start-up ------------------------------------------------------------------------

// Steps 13 to 15: the sound device and the players' start volumes. The
// device opens on a thread of its own while the drawing device is made and
// the window shown (opening it holds its thread for a while); the players
// get it before the game object's set-up, whose title loads its sounds.
// Without a device (and in headless runs) the game is silent.
void BeginSound(const RunOptions& options, CSoundSystem& sound, IPlatformWindow* window) {
  LogWrite(0, "DirectSound Create", "InitInstance", 0);
  if (!options.headless) sound.Device().BeginCreate(window);
}

void FinishSound(const RunOptions& options, CSoundSystem& sound, CADV& adv, IClock& clock) {
  if (options.headless) return;
  if (!sound.Device().FinishCreate()) {
    LogMessage(0, "sound: no audio device; the game is silent");
    return;
  }
  sound.SetUp(sound.Device().GetDevice(), SoundStartLevelsOf(adv.Settings().Record()), clock);
}

}  // namespace

bool ApplyCommandLineSwitches(const std::string& command_line, CADV& adv) {
  bool windowed = true;
  bool any = false;
  if (command_line.find("-low_movie") != std::string::npos) {
    adv.Settings().Record().movie_full_res = 0;
    any = true;
  }
  if (command_line.find("-full") != std::string::npos) {
    adv.Settings().Record().window_mode = 0;
    windowed = false;
    any = true;
  }
  if (command_line.find("-window") != std::string::npos) {
    adv.Settings().Record().window_mode = 1;
    windowed = true;
    any = true;
  }
  if (any) adv.Settings().SaveSystemData();
  return windowed;
}

namespace {

void ArchiveMissing(const AppData& app, const char* name) {
  ShowMessageBox(app.title, std::string(name) + " not found. Initialize failed.");
}

// The log file, when S and W are both held at the end.
void WriteLogFileIfAsked(const CInputDevices& input, const AppData& app) {
  if (!input.IsKeyDown(kDikS) || !input.IsKeyDown(kDikW)) return;
  const std::time_t now = std::time(nullptr);
  std::tm local;
  localtime_r(&now, &local);
  gLog.WriteFile(LogFileName(app.log_prefix, local));
}

// What a run needs beyond the globals.
struct RunContext {
  const RunOptions* options = nullptr;
  CSingleInstance guard;
  CVirtualInputSource virtual_input;
  std::unique_ptr<CSdlInputSource> sdl_input;
  std::unique_ptr<IPlatformWindow> window;
  CFixedStepClock* fixed_clock = nullptr;
  CScriptedInput scripted;
  GameArchives* archives = nullptr;  // opened here, read by the program
  AppData app;                       // read from system.pkd by the start-up
  CProgram* program = nullptr;
};

// The archives, steps 1 and 2: system.pkd and the application data it
// holds. False with *exit_code when either is missing.
bool OpenSystemArchive(CPackFile& system, AppData* app, int* exit_code) {
  if (!system.OpenInGameDir("system.pkd")) {
    ShowMessageBox("", "system.pkd not found. Initialize failed.");
    *exit_code = -1;
    return false;
  }
  if (!LoadAppData(system, app)) {
    ShowMessageBox("", SJIS("アプリケーション初期化情報の取得に失敗しました。"));
    *exit_code = -1;
    return false;
  }
  return true;
}

// One window per title: a later windowed copy brings the first to the
// front and ends, also while the first is still starting. A headless run
// holds no window and takes no part, so checks run side by side and
// beside a played game. False with *exit_code when this copy ends.
bool TakeSingleInstance(RunContext& run, int* exit_code) {
  if (run.options->headless) return true;
  switch (run.guard.Acquire(run.app.title)) {
    case CSingleInstance::Result::kFirst:
      break;
    case CSingleInstance::Result::kAlreadyRunning: {
      const std::string title = SjisToUtf8(run.app.title);
      if (CSingleInstance::SendRaiseRequest(run.app.title, run.program->Clock()))
        std::fprintf(stderr, "adv: %s is already running; its window was brought to the front\n", title.c_str());
      else
        std::fprintf(stderr, "adv: %s is already running; its window did not answer\n", title.c_str());
      *exit_code = 0;
      return false;
    }
    case CSingleInstance::Result::kError:
      LogMessage(0, "single instance: no lock could be made; starting anyway");
      break;
  }
  return true;
}

// The window, created hidden. *sdl_window is the real window, null in a
// headless run. False with *exit_code when it cannot be made.
bool CreateRunWindow(RunContext& run, CSdlWindow** sdl_window, int* exit_code) {
  *sdl_window = nullptr;
  if (run.options->headless) {
    run.window = std::make_unique<CHeadlessWindow>(&run.virtual_input);
  } else {
    std::string error;
    std::unique_ptr<CSdlWindow> made = CSdlWindow::Create(run.app.title, &error);
    if (!made) {
      LogMessage(0, "window: " + error);
      ShowMessageBox(run.app.title, SJIS("ウィンドウを作成できませんでした。\n") + error, MessageBoxIcon::kStop);
      *exit_code = kExitStartupFailed;
      return false;
    }
    *sdl_window = made.get();
    run.window = std::move(made);
  }
  if (run.guard.Listening()) run.window->AttachRaiseSource(&run.guard);
  return true;
}

// Removes what writes of the stored files (system.dat, data.dat,
// text.dat, the save slots' files) that were cut short left behind in the
// game directory; run before any of them is read.
void RemoveStoredFileLeftovers() {
  std::vector<std::string> names = {"system.dat", "data.dat", "text.dat"};
  for (int slot = 0; slot < kSaveSlotCount; ++slot) {
    names.push_back(SaveSlotMember(slot, "dat"));
    names.push_back(SaveSlotMember(slot, "bmp"));
  }
  const std::string game_dir = GetWorkDir();
  for (const std::string& name : names) {
    std::string path;
    if (ResolveGamePath(game_dir, name, &path, true)) RemoveLeftoverTemporaries(path);
  }
}

// The archives of the pictures. False with *exit_code when one is
// missing.
bool OpenPictureArchives(GameArchives& archives, const AppData& app, int* exit_code) {
  if (!archives.thumb.OpenInGameDir("thumb.pkd")) {
    ArchiveMissing(app, "thumb.pkd");
    *exit_code = kExitStartupFailed;
    return false;
  }
  if (!archives.bg.OpenInGameDir("bg.pkd")) {
    ArchiveMissing(app, "bg.pkd");
    *exit_code = kExitStartupFailed;
    return false;
  }
  if (!archives.chr.OpenInGameDir("chr.pkd")) {
    ArchiveMissing(app, "chr.pkd");
    *exit_code = kExitStartupFailed;
    return false;
  }
  return true;
}

// The settings: system.dat, or the defaults written when it cannot be
// read, then the game's switches. Returns whether to start windowed.
bool LoadRunSettings(const std::string& command_line, CADV& adv) {
  RemoveStoredFileLeftovers();
  if (!adv.Settings().LoadSystemData()) {
    adv.SetDefaultSettings();
    adv.Settings().SaveSystemData();
  }
  return ApplyCommandLineSwitches(command_line, adv);
}

// Scripted input replaces the keyboard and the mouse in headless runs
// and whenever an input file is given; in a window its moves place the
// pointer.
void ConnectInput(RunContext& run, CSdlWindow* sdl_window) {
  if (sdl_window != nullptr && run.options->input_file.empty()) {
    run.sdl_input = std::make_unique<CSdlInputSource>(sdl_window);
    run.program->Input().Initialize(run.sdl_input.get());
  } else {
    run.program->Input().Initialize(&run.virtual_input);
    if (sdl_window != nullptr) sdl_window->FollowPointerOf(&run.virtual_input);
  }
}

// The devices: the sound device begins to open, the drawing device is
// made and the window shown, then the sound device is waited for. False
// with *exit_code when there is no drawing device.
bool CreateDevices(RunContext& run, CADV& adv, bool windowed, int* exit_code) {
  const RunOptions& options = *run.options;
  BeginSound(options, run.program->Sound(), run.window.get());

  if (!run.program->Loop().CreateDevice(run.window.get(), windowed)) {
    adv.EndSetupPictures();
    ShowMessageBox(run.app.title, SJIS(
                   "DirectX9の作成に失敗しました。\n\nDirectX9.0C 2004 Aug.以降のランタイムが\n"
                   "インストールされているか確認してください。"),
                   MessageBoxIcon::kStop);
    *exit_code = kExitStartupFailed;
    return false;
  }

  run.window->Show();

  std::vector<std::string> font_messages;
  if (!CheckGlyphFonts(&font_messages))
    for (const std::string& message : font_messages) LogMessage(0, message);

  FinishSound(options, run.program->Sound(), adv, run.program->Clock());
  return true;
}

// The game's set-up, then the story of --start.
void SetUpGame(const RunOptions& options, CProgram& program) {
  LogMessage(0, "Calling gDirectX9.Initialize()");
  program.Loop().Initialize();
  CADV& adv = program.Game();

  if (!options.start.empty()) {
    // The story begins where the title would have begun it: the opening
    // is cut off.
    adv.MovieFrame().End();
    const std::string member = "SCP\\" + Utf8ToSjis(options.start) + ".scp";
    if (!adv.Seams().Begin(member, StoryStart::kNewGame))
      std::fprintf(stderr, "adv: --start: %s is not in system.pkd; the story starts without it\n",
                   SjisToUtf8(member).c_str());
  }
}

// Steps 1 to 19. Returns true to enter the loop; otherwise *exit_code.
bool StartUp(RunContext& run, int* exit_code) {
  CADV& adv = run.program->Game();

  if (!OpenSystemArchive(run.archives->system, &run.app, exit_code)) return false;
  if (!TakeSingleInstance(run, exit_code)) return false;

  char started[256];
  std::snprintf(started, sizeof started, SJIS("%s %sを起動しました。"), run.app.title, kAdvVersionText);
  LogMessage(0, started);

  CSdlWindow* sdl_window = nullptr;
  if (!CreateRunWindow(run, &sdl_window, exit_code)) return false;

  LogMessage(0, SJIS("フルインストール"));

  if (!OpenPictureArchives(*run.archives, run.app, exit_code)) return false;

  // The set-up's pictures are read and decoded on worker threads from now
  // on, while the device is made.
  adv.BeginSetupPictures();

  const bool windowed = LoadRunSettings(run.options->command_line, adv);
  ConnectInput(run, sdl_window);
  if (!CreateDevices(run, adv, windowed, exit_code)) return false;
  SetUpGame(*run.options, *run.program);
  return true;
}

// The message loop: a message when one waits, otherwise one frame.
int MainLoop(RunContext& run) {
  const RunOptions& options = *run.options;
  IPlatformWindow& window = *run.window;
  CFrameLoop& loop = run.program->Loop();
  CADV& game = run.program->Game();
  bool closing = false;
  for (;;) {
    WindowMessage message;
    if (window.PeekMessage(&message)) {
      if (message.type == WindowMessageType::kQuit) return message.exit_code;
      WndProc(loop, game, message);
      continue;
    }
    const bool frames_done = options.frames.has_value() && loop.FrameCount() >= *options.frames;
    if (!closing && (frames_done || gCloseSignal != 0)) {
      // As if the window had been closed.
      closing = true;
      WindowMessage close;
      close.type = WindowMessageType::kClose;
      WndProc(loop, game, close);
      continue;
    }
    if (run.fixed_clock != nullptr) run.fixed_clock->AdvanceFrame();
    run.scripted.Apply(loop.FrameCount() + 1, &run.virtual_input);
    if (loop.Frame() != 0) run.program->Clock().SleepMs(1);  // no device: wait for the quit message
  }
}

}  // namespace

namespace {

constexpr char kUsageLines[] =
    "usage: adv [-window] [-full] [-low_movie] [--headless] [--frames N] [--step-ms M]\n"
    "           [--input FILE] [--shot N:FILE.png]... [--start NAME] [--log-stderr]\n";

}  // namespace

const char* RunUsage() {
  static const std::string text = std::string(kUsageLines) + "       adv --help | --version\n";
  return text.c_str();
}

const char* RunHelp() {
  static const std::string text =
      std::string(kUsageLines) +
      "\n"
      "Plays the game of the current directory.\n"
      "\n"
      "  -window, --window        start in a window (the default; wins over -full)\n"
      "  -full, --full            start in full screen\n"
      "  -low_movie, --low_movie  play the low-resolution movies\n"
      "  --headless               offscreen drawing, no sound device, scripted input only\n"
      "  --frames N               end after N frames as if the window had been closed\n"
      "  --step-ms M              the clock advances exactly M ms a frame\n"
      "  --input FILE             scripted input, one event a line: FRAME ACTION ARGS\n"
      "  --shot N:FILE.png        after frame N, the picture as an 800x600 PNG (repeatable)\n"
      "  --start NAME             begin the story at SCP\\NAME.scp\n"
      "  --log-stderr             every log line also goes to stderr\n"
      "  -h, --help               this text\n"
      "  --version                the version\n"
      "\n"
      "Exit status: 0 after a normal end or a hand-over to the copy already running;\n"
      "1 when start-up fails (thumb.pkd, bg.pkd or chr.pkd missing, no window, no drawing\n"
      "device); 2 for a bad option or input file; 3 when a requested shot was not written;\n"
      "255 when system.pkd or its application data is missing.\n";
  return text.c_str();
}

bool ParseRunOptions(int argc, char** argv, RunOptions* options, std::string* error) {
  RunOptions parsed;
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    if (word.rfind("--", 0) != 0) {
      words.push_back(word);
      continue;
    }
    std::string name = word;
    std::string value;
    bool has_value = false;
    const size_t eq = word.find('=');
    if (eq != std::string::npos) {
      name = word.substr(0, eq);
      value = word.substr(eq + 1);
      has_value = true;
    }
    auto take_value = [&]() {
      if (has_value) return true;
      if (i + 1 >= argc) {
        *error = name + " needs a value";
        return false;
      }
      value = argv[++i];
      return true;
    };
    uint64_t number = 0;
    if (!has_value && (name == "--full" || name == "--window" || name == "--low_movie")) {
      // The game's own switches, in the long form.
      words.push_back(name.substr(1));
    } else if (name == "--headless" && !has_value) {
      parsed.headless = true;
    } else if (name == "--log-stderr" && !has_value) {
      parsed.log_stderr = true;
    } else if (name == "--frames") {
      if (!take_value()) return false;
      if (!ParseCount(value, UINT64_MAX, &number)) {
        *error = "--frames takes a whole number, not '" + value + "'";
        return false;
      }
      parsed.frames = number;
    } else if (name == "--step-ms") {
      if (!take_value()) return false;
      if (!ParseCount(value, 60000, &number)) {
        *error = "--step-ms takes milliseconds from 0 to 60000, not '" + value + "'";
        return false;
      }
      parsed.step_ms = static_cast<uint32_t>(number);
    } else if (name == "--input") {
      if (!take_value()) return false;
      if (value.empty()) {
        *error = "--input needs a file";
        return false;
      }
      parsed.input_file = value;
    } else if (name == "--shot") {
      if (!take_value()) return false;
      const size_t colon = value.find(':');
      ShotRequest shot;
      if (colon == std::string::npos || !ParseCount(value.substr(0, colon), UINT64_MAX, &shot.frame) ||
          shot.frame == 0 || colon + 1 >= value.size()) {
        *error = "--shot takes N:FILE.png with a frame N from 1, not '" + value + "'";
        return false;
      }
      shot.path = value.substr(colon + 1);
      parsed.shots.push_back(shot);
    } else if (name == "--start") {
      if (!take_value()) return false;
      if (value.empty()) {
        *error = "--start needs a script name";
        return false;
      }
      parsed.start = value;
    } else {
      *error = "unknown option '" + word + "'";
      return false;
    }
  }
  for (size_t i = 0; i < words.size(); ++i) parsed.command_line += (i ? " " : "") + words[i];
  *options = std::move(parsed);
  return true;
}

void WndProc(CFrameLoop& loop, CADV& game, const WindowMessage& message) {
  switch (message.type) {
    case WindowMessageType::kActivate:
      if (message.active) {
        game.FrameInput().Devices().Reacquire();
        game.FrameInput().SetWindowActive(true);
      } else {
        game.FrameInput().SetWindowActive(false);
      }
      break;
    case WindowMessageType::kClose:
      // The read text is saved; no question is asked.
      game.ReadText().SaveReadTextData();
      if (loop.GetWindow() != nullptr) loop.GetWindow()->Destroy();
      break;
    case WindowMessageType::kDestroy:
      loop.Cleanup();
      if (loop.GetWindow() != nullptr) loop.GetWindow()->PostQuit(0);
      break;
    case WindowMessageType::kRaiseRequest:
      if (loop.GetWindow() != nullptr) loop.GetWindow()->Raise();
      break;
    case WindowMessageType::kQuit:
      break;
  }
}

int AdvMain(int argc, char** argv) {
  if (const ProgramInfoRequest info = FindProgramInfoRequest(argc, argv); info != ProgramInfoRequest::kNone)
    return PrintProgramInfo(info, "adv", RunHelp());

  RunOptions options;
  std::string error;
  if (!ParseRunOptions(argc, argv, &options, &error)) {
    std::fprintf(stderr, "adv: %s\n%s", error.c_str(), RunUsage());
    return kExitUsage;
  }

  RunContext run;
  run.options = &options;
  if (!options.input_file.empty()) {
    std::vector<uint8_t> bytes;
    std::vector<ScriptedInputEvent> events;
    if (!ReadWholeFile(options.input_file, &bytes)) {
      std::fprintf(stderr, "adv: --input: cannot read %s\n", options.input_file.c_str());
      return kExitUsage;
    }
    if (!ParseScriptedInput(std::string(bytes.begin(), bytes.end()), &events, &error)) {
      std::fprintf(stderr, "adv: --input: %s: %s\n", options.input_file.c_str(), error.c_str());
      return kExitUsage;
    }
    run.scripted = CScriptedInput(std::move(events));
  }

  if (options.log_stderr) {
    gLog.SetEcho([](const std::string& line) {
      const std::string text = SjisToUtf8(line);
      std::fwrite(text.data(), 1, text.size(), stderr);
      std::fflush(stderr);
    });
  }
  if (options.headless) {
    SetMessageBoxHeadless(true);
    CatchCloseSignals();
  }
  // The clocks, the archives and the program in static storage, as the
  // game object always was: every member starts from zero before its
  // constructor runs. The clocks and the archives are made first, so that
  // they outlive the program.
  static GameArchives archives;
  run.archives = &archives;
  static CRealClock real_clock;
  static std::unique_ptr<CFixedStepClock> fixed_clock;
  if (options.step_ms.has_value()) {
    fixed_clock = std::make_unique<CFixedStepClock>(*options.step_ms);
    run.fixed_clock = fixed_clock.get();
  }
  static CProgram program(archives, fixed_clock ? static_cast<IClock&>(*fixed_clock) : real_clock);
  run.program = &program;
  ShotTaker shots(options.shots);
  CFrameLoop& loop = program.Loop();
  loop.SetAfterSceneHook([&shots, &loop](uint64_t frame) { shots.AfterScene(loop.GetDevice(), frame); });

  int exit_code = 0;
  if (StartUp(run, &exit_code)) {
    LogMessage(0, "Enter mainloop");
    exit_code = MainLoop(run);
    WriteLogFileIfAsked(program.Input(), run.app);
    run.guard.Release();
    if (!shots.Finish() && exit_code == 0) exit_code = kExitShotFailed;
  }

  // The device goes before the window that holds its context.
  loop.Cleanup();
  loop.SetAfterSceneHook(nullptr);
  program.Input().Shutdown();
  if (run.window) run.window->AttachRaiseSource(nullptr);
  run.window.reset();
  gLog.SetEcho(nullptr);
  return exit_code;
}
