// The program's entry and start-up, its message loop and the window
// procedure's duties, and the headless runner's options.
//
// adv runs in the current directory as the game directory. Besides the
// game's own switches (-window, -full, -low_movie, found anywhere in the
// command line) it takes:
//   --headless        the offscreen device, no sound device, scripted
//                     input only, the window counts as active; message
//                     boxes are printed to stderr
//   --frames N        after N frames the program ends as if the window had
//                     been closed
//   --step-ms M       the clock advances exactly M ms a frame
//   --input FILE      scripted input (app/scripted_input.h) in place of
//                     the keyboard and the mouse; in a window its moves
//                     place the pointer
//   --shot N:FILE     after frame N's drawing, the back buffer as an
//                     800x600 PNG; repeatable
//   --start NAME      after the set-up, begin the story at SCP\NAME.scp
//                     as a new story from the title does
//   --log-stderr      every log line also goes to stderr, in UTF-8
//   --help, -h        the usage and the options, on stdout
//   --version         the version, on stdout
// The game's switches may also be given as --window, --full, --low_movie.
// Only windowed runs take part in the single-copy guard: a second windowed
// copy of a title brings the first one's window to the front and ends,
// saying so on stderr; headless runs never meet it.
// Exit status: 0 after a normal end, --help/--version and a hand-over to
// the running copy; after their message, 1 for a start-up failure (a
// missing thumb.pkd, bg.pkd or chr.pkd, no window, no drawing device) and
// -1, seen as 255, when system.pkd or its application data is missing; 2
// for a bad option or input file; 3 when a requested shot was not written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CADV;
class CFrameLoop;
struct WindowMessage;

struct ShotRequest {
  uint64_t frame = 0;  // 1 is the first frame
  std::string path;
};

struct RunOptions {
  bool headless = false;
  std::optional<uint64_t> frames;
  std::optional<uint32_t> step_ms;
  std::string input_file;
  std::vector<ShotRequest> shots;
  std::string start;  // NAME of --start, as given (UTF-8)
  bool log_stderr = false;
  // Every other word, joined by blanks: the game's switches are looked
  // for in it.
  std::string command_line;
};

constexpr int kExitStartupFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitShotFailed = 3;

// Parses argv[1..]. False with the reason.
bool ParseRunOptions(int argc, char** argv, RunOptions* options, std::string* error);
const char* RunUsage();  // the short form, after a bad option
const char* RunHelp();   // --help

// The game's switches, each found anywhere in the command line: -low_movie
// selects the low-resolution movies, -full full screen, -window a window
// (it wins over -full); each sets its byte of the settings, and system.dat
// is written once when any was found. Returns whether to start windowed.
bool ApplyCommandLineSwitches(const std::string& command_line, CADV& adv);

// The whole program: start-up, the message loop, the end. Returns the
// exit status.
int AdvMain(int argc, char** argv);

// What the window procedure does with a message (every type but kQuit):
// activation sets the window-active flag, a close request saves what must
// survive and destroys the window, its destruction releases the device
// and posts the quit message, a raise request brings the window up.
void WndProc(CFrameLoop& loop, CADV& game, const WindowMessage& message);
