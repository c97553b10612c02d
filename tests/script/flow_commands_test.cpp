// The flow commands run through the interpreter, and the forward search of
// the block commands.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/adv.h"
#include "app/log.h"
#include "pack_fixture.h"
#include "temp_dir.h"

namespace {

// Script text with "\n" line ends, stored with CR LF as the game's are.
std::string Crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// A game object alone in a temporary game directory, its scripts in a
// system.pkd of the test.
class FlowTest : public ::testing::Test {
 protected:
  FlowTest() : cd_(dir_.path()), adv_(std::make_unique<CADV>()) { gLog.Clear(); }
  ~FlowTest() override { gLog.Clear(); }

  // Members named "SCP\<name>" with "\n" line ends; the story starts at the
  // first.
  void Scripts(const std::vector<std::pair<std::string, std::string>>& scripts) {
    PackMembers members;
    for (const auto& [name, text] : scripts) members.emplace_back("SCP\\" + name, Crlf(text));
    ASSERT_TRUE(OpenPack(dir_ / "system.pkd", members, &gSystemPack));
    ASSERT_TRUE(adv_->script.Load("SCP\\" + scripts.front().first));
  }

  // One call of RunScript: the messages it logged, without the
  // "[source : number] " before them and the line end after them.
  std::vector<std::string> Run() {
    gLog.Clear();
    adv_->RunScript();
    std::vector<std::string> out;
    for (std::string line : gLog.Lines()) {
      if (!line.empty() && line.back() == '\n') line.pop_back();
      const size_t end = line.find("] ");
      out.push_back(end == std::string::npos ? line : line.substr(end + 2));
    }
    gLog.Clear();
    return out;
  }
  // The full line of the first message containing part ("" when none).
  static std::string LineWith(const std::string& part) {
    for (const std::string& line : gLog.Lines())
      if (line.find(part) != std::string::npos) return line;
    return "";
  }

  static std::string NoCommand(const std::string& token) { return "そのような命令はありません。(" + token + ")"; }

  CADV& adv() { return *adv_; }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
  ScopedChdir cd_;
  std::unique_ptr<CADV> adv_;
};

using Messages = std::vector<std::string>;

TEST_F(FlowTest, LoadAddsTheExtensionUnlessTheNameHasIt) {
  struct Case {
    const char* argument;
    bool loads;
    const char* member;  // the stream's name afterwards
  };
  const Case cases[] = {
      {"ch01", true, "SCP\\ch01.scp"},
      {"ch01.scp", true, "SCP\\ch01.scp"},
      // The test for the extension is case-sensitive.
      {"CH01.SCP", false, "SCP\\CH01.SCP.scp"},
      {"nothing", false, "SCP\\nothing.scp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    Scripts({{"start.scp", std::string("A\n@load ") + c.argument + "\nB\n"}, {"ch01.scp", "C\n"}});
    adv().ScriptState = 5;
    const std::string shown = std::string(c.member).substr(4);
    gLog.Clear();
    adv().RunScript();
    if (c.loads) {
      EXPECT_EQ(LineWith("Load"), "[" + std::string(c.member) + " : 2] Load Script [" + shown + "]\n");
      EXPECT_EQ(adv().ScriptState, 0);
      EXPECT_EQ(Run(), Messages{NoCommand("C")}) << "the new script runs from its start in the next call";
    } else {
      EXPECT_EQ(LineWith("Load"), "[" + std::string(c.member) + " : 2] ERROR: Load fail [" + shown + "]\n");
      EXPECT_EQ(adv().ScriptState, 5);
      EXPECT_EQ(Run(), Messages{}) << "a failed load leaves a script that has ended";
    }
    EXPECT_EQ(adv().script.GetName(), c.member);
    EXPECT_EQ(adv().ReadTextLine("SCP\\start.scp"), 2) << "the script left is read up to the @load";
  }
}

TEST_F(FlowTest, ScriptsOnlyPassedThroughAreRecordedAtTheLineTheyWereLeft) {
  Scripts({{"a.scp", "A\nA\n@load b\n"}, {"b.scp", "@load c\nB\n"}, {"c.scp", "C\n"}});
  for (int call = 0; call < 4; ++call) Run();
  EXPECT_EQ(adv().ReadTextMap, (ReadTextLines{{"SCP\\a.scp", 3}, {"SCP\\b.scp", 1}}));
  EXPECT_EQ(adv().script.GetName(), "SCP\\c.scp");
}

TEST_F(FlowTest, JumpGoesToLabelsBothWaysAndPassesAMissingOne) {
  Scripts({{"t.scp",
            "@jump *fwd\n"
            "skipped\n"
            "back:\n"
            "B\n"
            "@jump *end\n"
            "fwd:\n"
            "A\n"
            "@jump *back\n"
            "end:\n"
            "@jump *missing\n"
            "C\n"}});
  const Messages want = {
      "JUMP : ラベル *fwd ",
      NoCommand("A"),
      "JUMP : ラベル *back ",
      NoCommand("B"),
      "JUMP : ラベル *end ",
      "ERROR : ラベル *missing はスクリプトファイル SCP\\t.scp にありません。",
      NoCommand("C"),
  };
  EXPECT_EQ(Run(), want) << "a jump costs no frame";
}

TEST_F(FlowTest, QuitToTitleRecordsAndSavesTheReadText) {
  adv().LoadTextDat();
  Scripts({{"t.scp", "A\n@QUIT_TO_OP\nB\n"}});
  Run();
  EXPECT_EQ(adv().ReadTextLine("SCP\\t.scp"), 2);
  CADV next_run;
  ASSERT_TRUE(next_run.LoadTextDat());
  EXPECT_EQ(next_run.ReadTextMap, adv().ReadTextMap);
}

TEST_F(FlowTest, EndifAloneContinuesAndCgQuitReturns) {
  Scripts({{"t.scp", "#endif\nA\n#cg_quit\nB\n"}});
  adv().GameMode = kModeStory;
  const Messages first = Run();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0], NoCommand("A"));
  EXPECT_EQ(Run(), Messages{NoCommand("B")});
}

TEST(SeekScriptLabel, FindsTheTargetOrReportsTheEnd) {
  struct Case {
    const char* what;
    const char* text;  // "" loads nothing: an empty stream
    int start;         // index to search from
    bool found;
    const char* after;  // the token after the one found
  };
  const Case cases[] = {
      {"first brace", "@text,1\r\n{\r\nline\r\n}\r\n", 0, true, "\n"},
      {"over blank lines", "a  \r\n\r\n\r\nb {\r\nx\r\n", 0, true, "\n"},
      {"last token", "a b {", 0, true, "\n"},
      {"missing", "a b c\r\nd\r\n", 0, false, ""},
      {"only behind", "{ a b\r\n", 1, false, ""},
      {"at the end", "a {\r\n", 1000, false, ""},
      {"empty stream", "", 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto adv = std::make_unique<CADV>();
    if (*c.text != '\0') {
      ASSERT_TRUE(adv->script.LoadText("SCP\\t.scp", c.text));
    }
    adv->script.SetIndex(c.start);
    EXPECT_EQ(adv->SeekScriptLabel("{"), c.found);
    if (c.found) {
      EXPECT_EQ(adv->script.NextToken(), c.after);
    }
  }
}

}  // namespace
