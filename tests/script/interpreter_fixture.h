// Runs scripts through the interpreter of a game object built alone (no
// device), in a temporary game directory, and collects what each call of
// RunScript logged.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/adv.h"
#include "base/log.h"
#include "lone_game.h"
#include "platform/sjis_literal.h"
#include "story_driver.h"
#include "temp_dir.h"
#include "test_game.h"

class InterpreterTest : public ::testing::Test {
 protected:
  static constexpr const char* kScriptName = "SCP\\t.scp";

  InterpreterTest() : cd_(dir_.path()), adv_(std::make_unique<CTestGame>(archives_)) { gLog.Clear(); }
  ~InterpreterTest() override { gLog.Clear(); }

  // Loads a script written with "\n" line ends (stored with CR LF, as the
  // game's scripts are).
  void Load(const std::string& text) {
    ASSERT_TRUE(adv_->Story().Interpreter().Tokens().LoadText(kScriptName, Crlf(text)));
  }

  // Text with "\n" line ends turned into CR LF.
  static std::string Crlf(const std::string& text) { return CrlfScript(text); }

  // One call of RunScript: the lines it logged, each without its line end.
  std::vector<std::string> Run() {
    gLog.Clear();
    RunStoryScript(*adv_);
    return TakeLog();
  }

  // The lines logged since the last clear, each without its line end; the
  // log is cleared.
  static std::vector<std::string> TakeLog() {
    std::vector<std::string> lines;
    for (std::string line : gLog.Lines()) {
      if (!line.empty() && line.back() == '\n') line.pop_back();
      lines.push_back(line);
    }
    gLog.Clear();
    return lines;
  }

  // The messages alone (the "[source : number] " before them dropped).
  static std::vector<std::string> Messages(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
      const size_t end = line.find("] ");
      out.push_back(end == std::string::npos ? line : line.substr(end + 2));
    }
    return out;
  }

  // Calls RunScript until the script is read to its end (at most
  // max_calls times): the messages of all calls, each call closed by "--".
  std::vector<std::string> RunToEnd(int max_calls = 40) {
    std::vector<std::string> out;
    for (int i = 0; i < max_calls &&
                    adv_->Story().Interpreter().Tokens().GetIndex() <= adv_->Story().Interpreter().Tokens().GetCount();
         ++i) {
      for (std::string& m : Messages(Run())) out.push_back(std::move(m));
      out.push_back("--");
    }
    return out;
  }

  // The message of a token that is no command.
  static std::string NoCommand(const std::string& token) { return SJIS("そのような命令はありません。(") + token + ")"; }

  // A game object made afresh in place of the one before, on the real
  // clock or the given one (which must outlive it).
  void NewGame(IClock* clock = nullptr) { adv_ = std::make_unique<CTestGame>(archives_, clock); }

  CADV& adv() { return *adv_; }
  // The archives the game object reads, for the test to open.
  GameArchives& archives() { return archives_; }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
  ScopedChdir cd_;
  GameArchives archives_;
  std::unique_ptr<CADV> adv_;
};
