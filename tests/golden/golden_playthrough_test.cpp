// The golden playthrough: the whole sample game played by scripted input,
// with a screenshot at fixed frames and the stored files at the end, all
// compared byte for byte with the recording in playthrough.txt beside this
// file (a 64-bit content hash and the size of every shot and file).
//
// The game runs as the player runs it: the built program, headless, on a
// fixed 16 ms step and without a sound device (--headless --step-ms 16
// --input --shot --frames), one process per start, in one game directory
// that keeps its stored files from start to start. Only the movie gallery,
// which no menu item leads to, is played in this process on the in-process
// host, where the test can send the title there.
//
// Re-recording, after a change that alters what the game shows on purpose:
//   make golden-record
// writes playthrough.txt and leaves every shot of the recording in
// build/golden/expected/ to be looked at before committing; it then plays
// the game twice more against the new recording to prove it stable.
//
// A failing check writes build/golden/summary.txt (which shots and files
// differ, by how many pixels and where) and build/golden/actual/ (each shot
// and file that differs, as it came out, and for a shot a .diff.png: the
// recorded picture dimmed, the differing pixels red). Pixel counts and diff
// pictures need the recorded pictures in build/golden/expected/, which every
// passing run (and the re-record) leaves there.
//
// ADV_GOLDEN_EVERY=N also writes a shot every N frames of every start to
// build/golden/frames/, to find the frames again after a script changed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "adv_test_host.h"
#include "app/app_data.h"
#include "app/screenshot.h"
#include "app/scripted_input.h"
#include "app/startup.h"
#include "resources/image.h"
#include "sample_game.h"
#include "temp_dir.h"

namespace {

// ---- The playthrough -------------------------------------------------------
//
// One row a step: `after` frames after the step before, its input goes in
// before its frame is drawn and its shot is taken once that frame is drawn.
// Frames count from 1 in every start. An input is one or more actions of
// the headless runner's --input language without the frame ("key Enter",
// "move 160 240", "click left", "keydown Ctrl", "wheel 1"), separated by
// ";", or one of these:
//   restart        the window is closed after the frame before (the game
//                  stores what it stores then) and the game starts again
//   restart NAME   the same, with the story begun at SCP\NAME.scp at once,
//                  as --start NAME begins it
//   restart here   the same, but in this process on the in-process host
//   movie-gallery  (in this process only) the title, at its menu, goes on
//                  to the movie gallery (its state 50)
// Between two starts the save slots' files get one fixed time, so that the
// dates the save/load screen shows are the same in every play; a shot of
// the save/load screen in the start that saved would show the real time.
struct Step {
  int after;
  const char* input;
  const char* shot;
};

// Where things are (the middle of their hit boxes): the title's items at
// x 160, y 240 + 36 n (0 new game, 1 load, 2 CG, 3 memories, 4 sound,
// 5 options, 6 quit); the save/load slots at (223, 204) and (577, 204);
// the system menu's icons at y 428: save 304, load 432, options 560,
// title 688; the yes button of a question at (320, 348); the rollback
// screen's restore button at (640, 580).
const Step kPlaythrough[] = {
    // ---- The first start, without stored files: the opening plays to its end.
    {30, "move 400 10", "opening-0.5s"},
    {120, "", "opening-2.4s"},
    // The title; the new game item lit and clicked, the fade to black.
    {123, "move 160 240", ""},
    {5, "", "title-new-game-lit"},
    {1, "click left", ""},
    {15, "", "title-fade-to-story"},
    // The start script: the first story's welcome, typing, then complete.
    {59, "", "startup-welcome-typing"},
    {48, "", "startup-welcome"},
    {1, "key Enter", ""},
    // Mina's page stops at its pause sign, then goes on.
    {43, "", "startup-pause-sign"},
    {1, "key Enter", ""},
    {47, "key Enter", ""},
    // The affection page, then the circled digits of the glyph table.
    {52, "key Enter", ""},
    {47, "", "startup-circled-digits"},
    {1, "key Enter", ""},
    {90, "key Enter", ""},
    // The sound scene: two pages, then the movie, which holds the story.
    {44, "", "sound-rain"},
    {1, "key Enter", ""},
    {61, "key Enter", ""},
    {62, "", "sound-movie-1s"},
    {60, "", "sound-movie-2s"},
    {113, "", "sound-after-movie"},
    {1, "key Enter", ""},
    // The second script jumps forward and back; the third leads on.
    {66, "", "ch01-first-page"},
    {1, "key Enter", ""},
    {66, "", "ch01-jumped-forward"},
    {4, "key Enter", ""},
    {74, "key Enter", ""},
    {41, "", "ch02-to-the-choices"},
    {1, "key Enter", ""},
    // The first choice: the pointer lights the forest, a click takes it.
    {47, "move 400 246", ""},
    {5, "", "choice-forest-lit"},
    {1, "click left", ""},
    // The timed choice, its gauge running down: a click takes the bridge.
    {162, "move 400 236", ""},
    {5, "", "timed-choice-bridge-lit"},
    {1, "click left", ""},
    // The background scene: every background effect half way.
    {69, "", "bg-cross-fade"},
    {80, "", "bg-scroll-left"},
    {87, "", "bg-scroll-up"},
    {87, "", "bg-wipe3"},
    {169, "", "bg-raster"},
    {162, "", "bg-scroll-right"},
    {66, "", "bg-scroll-down"},
    {124, "", "bg-all-raster"},
    {159, "", "bg-slow-change"},
    // The characters scene: every entrance, change and exit, every page.
    {88, "", "chr-a-fading-in"},
    {93, "", "chr-a-speaks"},
    {1, "key Enter", ""},
    {14, "", "chr-b-sliding-in"},
    {68, "", "chr-b-speaks"},
    {1, "key Enter", ""},
    {27, "", "chr-a-face-change"},
    {106, "", "chr-a-moved"},
    {1, "key Enter", ""},
    {14, "", "chr-c-rising"},
    {56, "", "chr-c-speaks"},
    {1, "key Enter", ""},
    {91, "", "chr-instant-changes"},
    {1, "key Enter", ""},
    {91, "", "chr-raster"},
    {155, "", "chr-raster-text"},
    {1, "key Enter", ""},
    {16, "", "chr-b-fading-out"},
    {132, "", "chr-everyone-gone"},
    {1, "key Enter", ""},
    // The screen effects scene: every effect half way, every page.
    {71, "", "fx-first-page"},
    {1, "key Enter", ""},
    {42, "", "fx-white-out"},
    {152, "", "fx-after-white"},
    {1, "key Enter", ""},
    {37, "", "fx-black-out"},
    {154, "", "fx-after-black"},
    {1, "key Enter", ""},
    {31, "", "fx-quake-vertical"},
    {64, "", "fx-quake-horizontal"},
    {81, "key Enter", ""},
    {36, "", "fx-wipe3-out"},
    {195, "", "fx-after-wipe3"},
    {1, "key Enter", ""},
    {46, "", "fx-page-out"},
    {219, "", "fx-after-page-turn"},
    {1, "key Enter", ""},
    {101, "", "fx-animation"},
    {1, "key Enter", ""},
    {38, "", "fx-animation-paused"},
    {1, "key Enter", ""},
    {41, "key Enter", ""},
    {56, "", "fx-last-page"},
    {1, "key Enter", ""},
    // The end of the story returns to the title.
    {11, "", "title-after-story"},
    // The CG gallery, every thumbnail unlocked by the story: the first
    // replays its two pictures and the gallery comes back; Esc leaves.
    {1, "move 160 312", ""},
    {4, "click left", ""},
    {31, "", "cg-gallery"},
    {1, "move 133 204", ""},
    {4, "click left", ""},
    {96, "", "cg-replay-first-picture"},
    {1, "key Enter", ""},
    {85, "", "cg-replay-second-picture"},
    {1, "key Enter", ""},
    {32, "key Esc", ""},
    // The memories gallery: the third memory replays.
    {6, "move 160 348", ""},
    {4, "click left", ""},
    {31, "", "memories-gallery"},
    {1, "move 487 204", ""},
    {4, "click left", ""},
    {97, "", "memory-3-replay"},
    {1, "key Enter", ""},
    {32, "key Esc", ""},
    // The sound gallery: its next button chooses the second track.
    {6, "move 160 384", ""},
    {4, "click left", ""},
    {31, "", "sound-gallery"},
    {1, "move 512 560", ""},
    {4, "click left", ""},
    {10, "", "sound-gallery-next-track"},
    {1, "key Esc", ""},

    // ---- The second start reads the stored files of the first; Esc skips
    // the opening.
    {11, "restart", ""},
    {9, "key Esc", ""},
    {11, "", "title-opening-skipped"},
    // Enter acts on the item lit last (the new game): the second story's
    // welcome takes the other branch.
    {1, "key Enter", ""},
    {116, "", "startup-welcome-back"},
    {1, "key Enter", ""},
    // Skip mode (3) passes the pages read in the first story, Esc skips the
    // movie, and skip mode stops at the second script's furthest page (its
    // own line is the read mark, which only a line below it passes).
    {1, "key 3", ""},
    {20, "", "startup-skipping"},
    {60, "key Esc", ""},
    {21, "", "ch01-skip-stops"},
    {1, "key Enter", ""},
    {74, "key Enter", ""},
    // The third script shows its part for a story that has seen bg02.
    {49, "", "ch02-seen-before"},
    {1, "key Enter", ""},
    // 1 opens the save screen: a save into the first slot, then back.
    {34, "key 1", ""},
    {30, "", "save-screen-empty"},
    {1, "move 223 204", ""},
    {4, "click left", ""},
    {31, "click right", ""},
    {10, "", "ch02-after-save"},
    {1, "key Enter", ""},
    // The first choice by keys: Down, then Enter takes the river.
    {47, "key Down", ""},
    {5, "", "choice-river-chosen"},
    {1, "key Enter", ""},
    // The timed choice by keys: Down, then Enter turns back.
    {132, "key Down", ""},
    {5, "", "timed-choice-back-chosen"},
    {1, "key Enter", ""},
    // Ctrl held passes the background scene.
    {36, "keydown Ctrl", ""},
    {40, "", "bg-scene-ctrl-held"},
    {517, "keyup Ctrl", ""},
    // Backspace opens the system menu over the first characters page; its
    // save icon saves into the second slot.
    {109, "key Backspace", ""},
    {40, "", "system-menu"},
    {1, "move 304 428", ""},
    {4, "click left", ""},
    {21, "move 577 204", ""},
    {4, "click left", ""},
    {21, "click right", ""},
    // Its options icon: the text style becomes outlined, the second page
    // shows the volumes, the back button returns to the story.
    {11, "move 560 428", ""},
    {4, "click left", ""},
    {30, "", "options-first-page"},
    {1, "move 600 200", ""},
    {4, "click left", ""},
    {10, "", "options-outline-chosen"},
    {1, "move 744 230", ""},
    {4, "click left", ""},
    {10, "", "options-volumes"},
    {1, "move 760 560", ""},
    {4, "click left", ""},
    {20, "", "chr-page-outlined"},
    {1, "key Backspace", ""},
    {31, "key Enter", ""},
    {82, "", "chr-b-speaks-outlined"},
    {1, "key Enter", ""},

    // ---- The third start, in the rollback scene: its four scenes.
    {1, "restart rollback", ""},
    {61, "", "rollback-scene-1"},
    {1, "key Enter", ""},
    {67, "", "rollback-scene-2"},
    {1, "key Enter", ""},
    {50, "", "rollback-scene-3"},
    {1, "key Enter", ""},
    {68, "", "rollback-scene-4"},
    // Page Up opens the rollback screen at the third text (which cannot be
    // restored), once more at the second; its restore button brings the
    // second scene back.
    {1, "key PgUp", ""},
    {30, "", "rollback-third-text"},
    {1, "key PgUp", ""},
    {10, "", "rollback-second-text"},
    {1, "move 640 580", ""},
    {4, "click left", ""},
    {30, "", "rollback-restored-scene-2"},
    // The scene's end returns to the title; its load item shows both slots
    // saved by the second start, and the second brings the characters back.
    {32, "key Enter", ""},
    {51, "key Enter", ""},
    {75, "key Enter", ""},
    {14, "move 160 276", ""},
    {4, "click left", ""},
    {30, "", "load-screen"},
    {1, "move 577 204", ""},
    {4, "click left", ""},
    {30, "", "loaded-characters"},
    // The system menu's load icon, then the first slot: the third script.
    {1, "key Backspace", ""},
    {41, "move 432 428", ""},
    {4, "click left", ""},
    {31, "move 223 204", ""},
    {3, "", "load-screen-from-story"},
    {1, "click left", ""},
    {30, "", "loaded-ch02"},
    {1, "key Enter", ""},
    // Enter takes the forest; the timed choice runs out.
    {47, "key Enter", ""},
    {631, "", "timed-choice-running-out"},
    {171, "", "bg-after-time-out"},
    // The background scene hides the window, and with it the panel and its
    // keys; once the characters scene's first page is typed, the system
    // menu's title icon asks first; yes returns to the title.
    {1121, "move 400 300; key Backspace", ""},
    {41, "move 688 428", ""},
    {4, "click left", ""},
    {10, "", "return-to-title-question"},
    {1, "move 320 348", ""},
    {4, "click left", ""},
    // The title's quit item asks too; yes ends the game.
    {12, "move 160 456", ""},
    {4, "click left", ""},
    {10, "", "quit-question"},
    {1, "move 320 348", ""},
    {4, "click left", ""},

    // ---- The fourth start, in this process: the movie gallery lists the
    // movie the story played; its play button plays it, Esc takes it away
    // and Esc leaves for the title.
    {6, "restart here", ""},
    {9, "key Esc", ""},
    {12, "movie-gallery", ""},
    {30, "", "movie-gallery"},
    {1, "move 352 560", ""},
    {4, "click left", ""},
    {60, "", "movie-gallery-movie-1s"},
    {1, "key Esc", ""},
    {20, "", "movie-gallery-after-skip"},
    {1, "key Esc", ""},
    {10, "", "title-last"},

    // ---- The fifth start, in the third script: 1 saves over the first
    // slot, which asks first; yes saves.
    {1, "restart ch02", ""},
    {49, "key 1", ""},
    {31, "move 223 204", ""},
    {4, "click left", ""},
    {7, "", "overwrite-question"},
    {3, "move 320 348", ""},
    {4, "click left", ""},
    {6, "click right", ""},
    {20, "", "ch02-after-overwrite"},
    {5, "key Enter", ""},
    {47, "key Enter", ""},
    // Enter takes the forest; the timed choice runs out and its cross-fade
    // of a second begins. The system menu's title icon asks during the
    // fade; yes returns to the title with the fade unfinished.
    {53, "key Enter", ""},
    {714, "key Backspace", ""},
    {26, "move 688 428", ""},
    {1, "click left", ""},
    {2, "", "return-to-title-question-in-fade"},
    {2, "move 320 348", ""},
    {1, "click left", ""},
    {9, "", "title-after-return-in-fade"},
    // A new game from there; skip mode (3) goes on to the movie, which
    // plays after the overwrite question in the same run.
    {11, "move 160 240", ""},
    {4, "click left", ""},
    {80, "", "startup-after-return-in-fade"},
    {10, "key 3", ""},
    {120, "", "movie-after-overwrite"},

    // ---- The sixth start: gallery replays. The CG gallery's first
    // thumbnail again; at its second picture Page Up opens the rollback
    // screen at the first text, whose restore button brings the first
    // picture back; the replay plays on to its end and the gallery.
    {1, "restart", ""},
    {9, "key Esc", ""},
    {12, "move 160 312", ""},
    {4, "click left", ""},
    {32, "move 133 204", ""},
    {4, "click left", ""},
    {97, "key Enter", ""},
    {86, "key PgUp", ""},
    {30, "", "cg-replay-rollback-screen"},
    {1, "move 640 580", ""},
    {4, "click left", ""},
    {50, "", "cg-replay-rolled-back"},
    {10, "key Enter", ""},
    {90, "key Enter", ""},
    {40, "", "cg-gallery-after-rolled-back-replay"},
    // The first memory replays; 2 opens the load screen in it, and the
    // second slot brings the characters scene back as a story of its own,
    // with all four icons in its system menu. (Kept as found: the wait
    // sign of the memory's page stays up while the loaded page types.)
    {5, "key Esc", ""},
    {7, "move 160 348", ""},
    {4, "click left", ""},
    {32, "move 133 204", ""},
    {4, "click left", ""},
    {98, "key 2", ""},
    {20, "", "load-screen-in-memory-replay"},
    {11, "move 577 204", ""},
    {4, "click left", ""},
    {25, "", "loaded-from-memory-replay"},
    {20, "key Backspace", ""},
    {35, "", "system-menu-after-replay-load"},
    {10, "key Backspace", ""},
    {30, "", ""},
};

// ---- Starts ---------------------------------------------------------------

struct ShotAt {
  uint64_t frame;
  std::string name;
};

// One start of the game: its frames, input and shots, counted from its
// own first frame.
struct Start {
  enum class Where { kProgram, kHere };
  Where where = Where::kProgram;
  std::string script;   // a story begun at once (--start), or empty
  uint64_t frames = 0;  // the last frame; the window is closed after it
  std::string input;    // in the --input language, with frames
  std::vector<ShotAt> shots;
  std::vector<uint64_t> movie_gallery;  // frames before which the title goes there
};

bool SplitIntoStarts(std::vector<Start>* starts, std::string* error) {
  starts->assign(1, Start{});
  std::set<std::string> names;
  uint64_t frame = 0;
  for (const Step& step : kPlaythrough) {
    frame += static_cast<uint64_t>(step.after);
    std::istringstream parts(step.input);
    for (std::string part; std::getline(parts, part, ';');) {
      const size_t begin = part.find_first_not_of(' ');
      if (begin == std::string::npos) continue;
      part = part.substr(begin, part.find_last_not_of(' ') + 1 - begin);
      if (part.rfind("restart", 0) == 0) {
        starts->back().frames = frame - 1;
        frame = 1;
        Start next;
        if (part == "restart here") {
          next.where = Start::Where::kHere;
        } else if (part != "restart") {
          next.script = part.substr(8);
        }
        starts->push_back(next);
      } else if (part == "movie-gallery") {
        if (starts->back().where != Start::Where::kHere) {
          *error = "movie-gallery needs a start in this process";
          return false;
        }
        starts->back().movie_gallery.push_back(frame);
      } else {
        starts->back().input += std::to_string(frame) + " " + part + "\n";
      }
    }
    if (step.shot[0] == '\0') continue;
    const std::string name = step.shot;
    if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-") != std::string::npos ||
        !names.insert(name).second) {
      *error = "shot name '" + name + "': used twice, or not made of a-z, 0-9, '.' and '-'";
      return false;
    }
    starts->back().shots.push_back({frame, name});
  }
  starts->back().frames = frame;
  return true;
}

// ---- Content hashes -----------------------------------------------------------

uint64_t HashBytes(const std::string& bytes) {
  uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a 64
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001B3ull;
  return h;
}

// A shot as the RGB bytes of its pixels, top row first (the back buffer's
// fourth byte is no part of the picture).
std::string ShotBytes(const std::vector<uint32_t>& pixels) {
  std::string rgb;
  rgb.reserve(pixels.size() * 3);
  for (uint32_t p : pixels) {
    rgb += static_cast<char>(p >> 16);
    rgb += static_cast<char>(p >> 8);
    rgb += static_cast<char>(p);
  }
  return rgb;
}

std::string Hex(uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// ---- Files of the test --------------------------------------------------------

std::string RecordingPath() { return std::string(ADV_SOURCE_DIR) + "/tests/golden/playthrough.txt"; }
std::string OutputDir() { return std::string(ADV_BINARY_DIR) + "/golden"; }

bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

bool WritePng(const std::string& path, const std::vector<uint32_t>& pixels) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::string error;
  return WriteScreenshotPng(path, pixels, kScreenWidth, kScreenHeight, &error);
}

// A screenshot PNG as back-buffer words; false when it is not one.
bool ReadPng(const std::string& path, std::vector<uint32_t>* pixels) {
  const std::string png = ReadFileBytes(path);
  CImage32 image;
  if (png.empty() || image.LoadPngFromMemory(reinterpret_cast<const uint8_t*>(png.data()), png.size()) != 0 ||
      image.GetWidth() != kScreenWidth || image.GetHeight() != kScreenHeight)
    return false;
  const uint32_t* words = reinterpret_cast<const uint32_t*>(image.GetPixels());
  pixels->assign(words, words + static_cast<size_t>(kScreenWidth) * kScreenHeight);
  return true;
}

// ---- Playing ----------------------------------------------------------------

// 2007-12-06 12:00:00 UTC, the time every save slot file is given.
constexpr time_t kSaveTime = 1196942400;

struct Shot {
  std::string name;
  std::string frame;  // "START/FRAME"
  std::vector<uint32_t> pixels;
};

class Player {
 public:
  explicit Player(std::string game) : game_(std::move(game)) {}

  // Plays every start in turn; each shot goes to on_shot as it is taken.
  ::testing::AssertionResult Play(const std::vector<Start>& starts, const std::function<void(Shot&&)>& on_shot,
                                  int every) {
    for (size_t k = 0; k < starts.size(); ++k) {
      const std::string number = std::to_string(k + 1);
      ::testing::AssertionResult played = starts[k].where == Start::Where::kProgram
                                              ? PlayProgram(starts[k], number, on_shot, every)
                                              : PlayHere(starts[k], number, on_shot, every);
      if (!played) return played << " (start " << number << ")";
      SettleSaveTimes();
    }
    return ::testing::AssertionSuccess();
  }

 private:
  ::testing::AssertionResult PlayProgram(const Start& start, const std::string& number,
                                         const std::function<void(Shot&&)>& on_shot, int every) {
    const std::string input = game_ + "/golden-input.txt";
    const std::string shots = game_ + "/golden-shots";
    std::filesystem::remove_all(shots);
    std::filesystem::create_directories(shots);
    if (!WriteBytes(input, start.input)) return ::testing::AssertionFailure() << input << " cannot be written";
    std::vector<std::string> args = {"--headless", "--step-ms", "16"};
    args.insert(args.end(), {"--frames", std::to_string(start.frames), "--input", input});
    if (!start.script.empty()) args.insert(args.end(), {"--start", start.script});
    for (size_t i = 0; i < start.shots.size(); ++i)
      args.insert(args.end(),
                  {"--shot", std::to_string(start.shots[i].frame) + ":" + shots + "/" + std::to_string(i) + ".png"});
    if (every > 0) {
      for (uint64_t f = static_cast<uint64_t>(every); f <= start.frames; f += static_cast<uint64_t>(every))
        args.insert(args.end(), {"--shot", std::to_string(f) + ":" + EveryShotPath(number, f)});
    }
    // The save/load screen shows the slots' times in local time.
    const AdvRun run = RunAdv(game_, args, {{"XDG_RUNTIME_DIR", game_}, {"TZ", "UTC0"}});
    if (run.status != 0)
      return ::testing::AssertionFailure() << "the game ended with " << run.status << ":\n" << run.output;
    for (size_t i = 0; i < start.shots.size(); ++i) {
      Shot shot{start.shots[i].name, number + "/" + std::to_string(start.shots[i].frame), {}};
      if (!ReadPng(shots + "/" + std::to_string(i) + ".png", &shot.pixels))
        return ::testing::AssertionFailure() << "shot " << shot.name << " was not written";
      on_shot(std::move(shot));
    }
    std::filesystem::remove_all(shots);
    std::filesystem::remove(input);
    return ::testing::AssertionSuccess();
  }

  // The start in this process: what the program's start-up does (system.dat
  // read, or the defaults written; the set-up), then the frames.
  ::testing::AssertionResult PlayHere(const Start& start, const std::string& number,
                                      const std::function<void(Shot&&)>& on_shot, int every) {
    std::vector<ScriptedInputEvent> events;
    std::string error;
    if (!ParseScriptedInput(start.input, &events, &error)) return ::testing::AssertionFailure() << error;
    CScriptedInput scripted(events);
    ScopedChdir chdir(game_);
    GameArchives archives;
    ::testing::AssertionResult packs = OpenSamplePacks(archives, game_);
    if (!packs) return packs;
    AppData app;  // read as the start-up reads it
    LoadAppData(archives.system, &app);
    setenv("TZ", "UTC0", 1);
    tzset();
    {
      AdvTestHost host(HostOptions{.step_ms = 16, .archives = &archives});
      if (!host.Start(false)) return ::testing::AssertionFailure() << "the game does not start";
      CADV& adv = host.adv();
      if (!adv.Settings().LoadSystemData()) {
        adv.SetDefaultSettings();
        adv.Settings().SaveSystemData();
      }
      host.loop().Initialize();
      size_t next_shot = 0;
      for (uint64_t f = 1; f <= start.frames; ++f) {
        if (host.PumpMessages()) return ::testing::AssertionFailure() << "the game ended before frame " << f;
        if (std::find(start.movie_gallery.begin(), start.movie_gallery.end(), f) != start.movie_gallery.end())
          adv.Title().SelectGallery(kModeMovieGallery);
        scripted.Apply(f, &host.input());
        host.Frame();
        for (; next_shot < start.shots.size() && start.shots[next_shot].frame == f; ++next_shot)
          on_shot({start.shots[next_shot].name, number + "/" + std::to_string(f), host.Shot()});
        if (every > 0 && f % static_cast<uint64_t>(every) == 0) WritePng(EveryShotPath(number, f), host.Shot());
      }
      // The window is closed as its close button closes it.
      if (!host.PumpMessages()) {
        WindowMessage close;
        close.type = WindowMessageType::kClose;
        WndProc(host.loop(), host.adv(), close);
        host.PumpMessages();
      }
    }
    return ::testing::AssertionSuccess();
  }

  static std::string EveryShotPath(const std::string& number, uint64_t frame) {
    char name[32];
    std::snprintf(name, sizeof name, "%s-%06llu.png", number.c_str(), static_cast<unsigned long long>(frame));
    return OutputDir() + "/frames/" + name;
  }

  void SettleSaveTimes() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(game_ + "/SAVE", ec)) {
      struct utimbuf times = {kSaveTime, kSaveTime};
      utime(entry.path().string().c_str(), &times);
    }
  }

  std::string game_;
};

// The stored files of the game directory: system.dat, data.dat, text.dat
// and every file of SAVE/.
std::map<std::string, std::string> StoredFiles(const std::string& game) {
  std::map<std::string, std::string> files;
  for (const char* name : {"system.dat", "data.dat", "text.dat"}) {
    if (std::filesystem::exists(game + "/" + name)) files[name] = ReadFileBytes(game + "/" + name);
  }
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(game + "/SAVE", ec))
    files["SAVE/" + entry.path().filename().string()] = ReadFileBytes(entry.path().string());
  return files;
}

// ---- The recording ------------------------------------------------------------

// One line of the recording: "shot NAME START/FRAME HASH SIZE" or
// "file NAME - HASH SIZE".
struct Entry {
  std::string kind;
  std::string name;
  std::string frame;
  uint64_t hash = 0;
  uint64_t size = 0;

  std::string Key() const { return kind + " " + name; }
};

bool ReadRecording(std::vector<Entry>* entries, std::string* error) {
  std::ifstream in(RecordingPath());
  if (!in) {
    *error = RecordingPath() + " cannot be read (make golden-record writes it)";
    return false;
  }
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Entry e;
    std::string hash;
    if (!(fields >> e.kind >> e.name >> e.frame >> hash >> e.size) || (e.kind != "shot" && e.kind != "file")) {
      *error = RecordingPath() + ":" + std::to_string(number) + ": not KIND NAME FRAME HASH SIZE";
      return false;
    }
    e.hash = std::strtoull(hash.c_str(), nullptr, 16);
    entries->push_back(e);
  }
  return true;
}

bool WriteRecording(const std::vector<Entry>& entries) {
  std::string text =
      "# The golden playthrough's recording (tests/golden/golden_playthrough_test.cpp): every\n"
      "# shot (its RGB bytes) and stored file at the end: kind, name, start/frame, FNV-1a 64, size.\n"
      "# Written by `make golden-record`.\n";
  for (const Entry& e : entries)
    text += e.kind + " " + e.name + " " + e.frame + " " + Hex(e.hash) + " " + std::to_string(e.size) + "\n";
  return WriteBytes(RecordingPath(), text);
}

// One line on a differing shot; writes its picture and, where the recorded
// picture is at hand, a picture of the difference.
std::string DescribeShotDifference(const Entry& want, const Shot& got) {
  WritePng(OutputDir() + "/actual/" + want.name + ".png", got.pixels);
  const std::string line = "shot " + want.name + " (" + want.frame + "): ";
  std::vector<uint32_t> recorded;
  if (!ReadPng(OutputDir() + "/expected/" + want.name + ".png", &recorded) ||
      HashBytes(ShotBytes(recorded)) != want.hash)
    return line + "differs (the recorded picture is not in " + OutputDir() + "/expected/)";
  size_t count = 0;
  int left = kScreenWidth, top = kScreenHeight, right = -1, bottom = -1;
  std::vector<uint32_t> diff(recorded.size());
  for (size_t i = 0; i < recorded.size(); ++i) {
    if ((recorded[i] & 0xFFFFFF) == (got.pixels[i] & 0xFFFFFF)) {
      diff[i] = (recorded[i] >> 2) & 0x3F3F3F;
      continue;
    }
    diff[i] = 0xFF0000;
    ++count;
    const int x = static_cast<int>(i % kScreenWidth), y = static_cast<int>(i / kScreenWidth);
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  WritePng(OutputDir() + "/actual/" + want.name + ".diff.png", diff);
  return line + std::to_string(count) + " pixels differ in (" + std::to_string(left) + "," + std::to_string(top) +
         ")-(" + std::to_string(right) + "," + std::to_string(bottom) + ")";
}

std::string DescribeFileDifference(const Entry& want, const std::string& got) {
  WriteBytes(OutputDir() + "/actual/" + want.name, got);
  const std::string line =
      "file " + want.name + ": " + std::to_string(got.size()) + " bytes (recorded " + std::to_string(want.size) + ")";
  const std::string recorded = ReadFileBytes(OutputDir() + "/expected/" + want.name);
  if (recorded.size() != want.size || HashBytes(recorded) != want.hash) return line;
  size_t at = 0;
  while (at < recorded.size() && at < got.size() && recorded[at] == got[at]) ++at;
  char offset[32];
  std::snprintf(offset, sizeof offset, "0x%zx", at);
  return line + ", the first difference at " + offset;
}

// ---- The test ---------------------------------------------------------------------

// Plays the whole game in a freshly built sample directory: the entries of
// every shot, then of every stored file; each shot goes to on_shot, the
// files to *files.
::testing::AssertionResult PlayTheGame(std::vector<Entry>* entries, std::map<std::string, std::string>* files,
                                       const std::function<void(const Shot&)>& on_shot) {
  std::vector<Start> starts;
  std::string error;
  if (!SplitIntoStarts(&starts, &error)) return ::testing::AssertionFailure() << error;
  TempDir temp;
  const std::string game = temp / "game";
  ::testing::AssertionResult built = BuildFreshSampleGame(game);
  if (!built) return built;
  const char* every = std::getenv("ADV_GOLDEN_EVERY");
  Player player(game);
  ::testing::AssertionResult played = player.Play(
      starts,
      [&](Shot&& shot) {
        const std::string rgb = ShotBytes(shot.pixels);
        entries->push_back({"shot", shot.name, shot.frame, HashBytes(rgb), rgb.size()});
        on_shot(shot);
      },
      every != nullptr ? std::atoi(every) : 0);
  if (!played) return played;
  *files = StoredFiles(game);
  for (const auto& [name, bytes] : *files) entries->push_back({"file", name, "-", HashBytes(bytes), bytes.size()});
  return ::testing::AssertionSuccess();
}

TEST(GoldenPlaythrough, TheSampleGamePlaysAsRecorded) {
  std::filesystem::create_directories(OutputDir());
  if (std::getenv("ADV_GOLDEN_EVERY") != nullptr) {
    std::filesystem::remove_all(OutputDir() + "/frames");
    std::filesystem::create_directories(OutputDir() + "/frames");
  }

  if (std::getenv("ADV_GOLDEN_RECORD") != nullptr) {
    std::filesystem::remove_all(OutputDir() + "/expected");
    std::vector<Entry> entries;
    std::map<std::string, std::string> files;
    ASSERT_TRUE(PlayTheGame(&entries, &files, [](const Shot& shot) {
      WritePng(OutputDir() + "/expected/" + shot.name + ".png", shot.pixels);
    }));
    for (const auto& [name, bytes] : files) WriteBytes(OutputDir() + "/expected/" + name, bytes);
    ASSERT_TRUE(WriteRecording(entries));
    std::printf("recorded %zu shots and files into %s; the pictures are in %s/expected/\n", entries.size(),
                RecordingPath().c_str(), OutputDir().c_str());
    return;
  }

  std::vector<Entry> want;
  std::string error;
  ASSERT_TRUE(ReadRecording(&want, &error)) << error;
  std::map<std::string, const Entry*> by_key;
  for (const Entry& e : want) by_key[e.Key()] = &e;

  std::filesystem::remove_all(OutputDir() + "/actual");
  std::vector<std::string> differences;
  std::vector<Entry> got;
  std::map<std::string, std::string> files;
  ASSERT_TRUE(PlayTheGame(&got, &files, [&](const Shot& shot) {
    const auto found = by_key.find("shot " + shot.name);
    if (found == by_key.end()) {
      WritePng(OutputDir() + "/actual/" + shot.name + ".png", shot.pixels);
      differences.push_back("shot " + shot.name + " (" + shot.frame + "): not in the recording");
    } else if (found->second->hash != HashBytes(ShotBytes(shot.pixels)) || found->second->frame != shot.frame) {
      differences.push_back(DescribeShotDifference(*found->second, shot));
    } else {
      WritePng(OutputDir() + "/expected/" + shot.name + ".png", shot.pixels);
    }
  }));
  for (const auto& [name, bytes] : files) {
    const auto found = by_key.find("file " + name);
    if (found == by_key.end()) {
      WriteBytes(OutputDir() + "/actual/" + name, bytes);
      differences.push_back("file " + name + ": not in the recording");
    } else if (found->second->hash != HashBytes(bytes) || found->second->size != bytes.size()) {
      differences.push_back(DescribeFileDifference(*found->second, bytes));
    } else {
      WriteBytes(OutputDir() + "/expected/" + name, bytes);
    }
  }
  std::map<std::string, bool> seen;
  for (const Entry& e : got) seen[e.Key()] = true;
  for (const Entry& e : want)
    if (seen.count(e.Key()) == 0) differences.push_back(e.Key() + ": not played");

  std::string summary;
  for (const std::string& d : differences) summary += d + "\n";
  WriteBytes(OutputDir() + "/summary.txt", summary.empty() ? "the playthrough plays as recorded\n" : summary);
  EXPECT_TRUE(differences.empty()) << differences.size() << " of " << want.size()
                                   << " shots and files differ from the recording (see " << OutputDir()
                                   << "/actual/):\n"
                                   << summary;
}

}  // namespace
