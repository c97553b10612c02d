// Drives the story the way a script and a player do, for tests of the
// story's areas: a script text becomes the running story, frames run until
// it waits, a command line runs through the interpreter's command table,
// and the message window's page and the screen are read back.
//
//   AdvTestHost host(options);
//   ASSERT_TRUE(host.Start());
//   StoryDriver story(host);
//   ASSERT_TRUE(story.Load("@bg_load a.png\n@bg_change 500\n"));
//   EXPECT_GT(story.RunUntilWaits(), 0);
//   story.Command("@textwindow_fast show");
//   EXPECT_EQ(story.Page().lines[0], ...);
//
// Over a game object alone (no host, no frames) it runs commands only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "adv_test_host.h"
#include "app/adv.h"
#include "base/frame_context.h"
#include "platform/platform_clock.h"
#include "script/script_command.h"

// What the commands of the table run on, as the story frame's procedure
// hands it to the interpreter: the game's frame input and the clock now
// (the game's clock; the fixed-step clock of the host reads it all frame).
inline ScriptCommandAreas ScriptAreasNow(CADV& game) {
  const FrameContext frame{game.Device(),  game.FrameInput(),           game.Settings().Record(),
                           game.FrameMs(), game.Links().LayerClock().NowMs(), game.FrameStamp()};
  return game.Links().ScriptAreas(frame);
}

// One call of the running story's interpreter on those areas.
inline void RunStoryScript(CADV& game) { game.Story().Interpreter().RunScript(ScriptAreasNow(game)); }

// What the message window shows: the speaker's name, the three lines and
// whether the name plate is shown.
struct StoryPage {
  std::string name;
  std::vector<std::string> lines;
  bool name_plate = false;
  bool operator==(const StoryPage&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const StoryPage& page) {
  out << "{" << page.name << (page.name_plate ? " (plate)" : "") << ":";
  for (const std::string& line : page.lines) out << " [" << line << "]";
  return out << "}";
}

// A script written with "\n" line ends as stored, with CR LF (as the
// game's scripts are).
inline std::string CrlfScript(const std::string& text) {
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

class StoryDriver {
 public:
  static constexpr const char* kScriptName = "SCP\\t.scp";

  explicit StoryDriver(AdvTestHost& host) : host_(&host), game_(nullptr) {}
  explicit StoryDriver(CADV& game) : host_(nullptr), game_(&game) {}

  // The script text, with "\n" line ends (stored with CR LF, as the game's
  // scripts are), becomes the running story's script from its start: the
  // story shown, its interpreter free to run in the next frame.
  ::testing::AssertionResult Load(const std::string& text, const std::string& name = kScriptName) {
    if (!Game().Story().Interpreter().Tokens().LoadText(name, CrlfScript(text)))
      return ::testing::AssertionFailure() << "the script did not load";
    Game().ShowMode(kModeStory);
    Game().Story().State().SetScript(CStoryState::kScriptRun);
    return ::testing::AssertionSuccess();
  }

  // Frames until the story holds its interpreter at the end of one (it
  // types, waits for the player, a timed wait, an effect or a choice): the
  // frames it took, or -1 when it did not within limit frames.
  int RunUntilWaits(int limit = 1000) { return RunUntil([this] { return Waits(); }, limit); }
  // Frames until done() holds at the end of one: the frames it took, or -1.
  int RunUntil(const std::function<bool()>& done, int limit = 1000) {
    if (!HasHost()) return -1;
    for (int n = 1; n <= limit; ++n) {
      host_->Frame();
      if (done()) return n;
    }
    return -1;
  }
  // What the story waits for (its ScriptState, CStoryState::kScript*;
  // kScriptRun: the interpreter may run), and whether it holds the
  // interpreter at all.
  int32_t State() const { return Game().Story().State().Script(); }
  bool Waits() const {
    const CStoryState& state = Game().Story().State();
    return state.Script() != CStoryState::kScriptRun || state.TimedWaitActive();
  }

  // One command line ("@bg_change 500") as the interpreter runs it: its
  // first token picks the row of the command table, the command reads the
  // rest. The running script becomes the line, under the script's name
  // (kScriptName before any) and at its source line, which the command's
  // log lines name. What the command answers.
  ScriptNext Command(const std::string& line) {
    CADV& game = Game();
    const std::string name = game.Story().Interpreter().Tokens().GetName().empty()
                                 ? kScriptName
                                 : game.Story().Interpreter().Tokens().GetName();
    const int at_line = game.Story().Interpreter().Tokens().line;
    game.Story().Interpreter().Tokens().LoadText(name, line);
    game.Story().Interpreter().Tokens().line = at_line;
    std::string token = game.Story().Interpreter().Tokens().NextToken();
    const ScriptCommandRow* row = FindScriptCommand(token);
    if (row == nullptr || row->handler == nullptr) {
      ADD_FAILURE() << line << ": no command";
      return ScriptNext::kContinue;
    }
    return row->handler(ScriptAreasNow(game), token);
  }

  // The page the message window shows.
  StoryPage Page() const {
    const CTEXTBOX& box = Game().MessageWindow().Box();
    StoryPage page{box.GetName(), {}, box.IsNameWindowShown() != 0};
    for (int line = 0; line < CTEXTBOX::kLineCount; ++line) page.lines.push_back(box.GetLine(line));
    return page;
  }

  // The back buffer of the last frame (800 x 600 words, B, G, R, X in memory).
  std::vector<uint32_t> Shot() { return HasHost() ? host_->Shot() : std::vector<uint32_t>{}; }

 private:
  bool HasHost() const {
    if (host_ == nullptr) ADD_FAILURE() << "frames and shots need the host";
    return host_ != nullptr;
  }
  CADV& Game() const { return host_ != nullptr ? host_->game() : *game_; }

  AdvTestHost* host_;
  CADV* game_;
};
