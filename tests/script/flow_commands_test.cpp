// The flow commands run through the interpreter, and the forward search of
// the block commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/adv.h"
#include "base/log.h"
#include "lone_game.h"
#include "pack_fixture.h"
#include "interpreter_fixture.h"
#include "platform/sjis_literal.h"
#include "script/scene_record.h"
#include "temp_dir.h"
#include "test_game.h"

namespace {

// The interpreter of a game object alone in a temporary game directory,
// its scripts in a system.pkd of the test.
class FlowTest : public InterpreterTest {
 protected:
  // Members named "SCP\<name>" with "\n" line ends; the story starts at the
  // first.
  void Scripts(const std::vector<std::pair<std::string, std::string>>& scripts, PackMembers members = {}) {
    // The SCP members go behind those the caller passed in members, so a test can add
    // configuration files to the same pack. Each call writes system.pkd anew and opens it again in
    // the same archive object, which lets a test loop over cases with one game object.
    for (const auto& [name, text] : scripts) members.emplace_back("SCP\\" + name, Crlf(text));
    ASSERT_TRUE(OpenPack(dir() / "system.pkd", members, &archives().system));
    ASSERT_TRUE(adv().Story().Interpreter().LoadScript("SCP\\" + scripts.front().first));
  }

  // One call of RunScript: the messages it logged.
  std::vector<std::string> Run() { return Messages(InterpreterTest::Run()); }

  // The full line of the first message containing part ("" when none).
  static std::string LineWith(const std::string& part) {
    // Reads the log itself, not the result of Run, because the messages from Run come without the
    // "[script : line] " in front and the line end. It sees lines logged since the last clearing
    // of gLog, so a caller clears the log first to leave out older cases.
    for (const std::string& line : gLog.Lines())
      if (line.find(part) != std::string::npos) return line;
    return "";
  }
};

using MessageList = std::vector<std::string>;

// A @load replaces the stream and ends the call, so "B" behind it does not run. The stream takes
// the completed name before the outcome is known: after a failure GetName gives the name that was
// not found, not start.scp.
TEST_F(FlowTest, LoadAddsTheExtensionUnlessTheNameHasIt) {
  struct Case {
    const char* argument;
    bool loads;
    // With "SCP\" and the added extension, as the token stream reports it.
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
    // 5 is a marker: a load that succeeds sets the state to 0, one that fails leaves the 5
    // standing. RunStoryScript is called directly here, as the full log lines are needed and not
    // the messages.
    adv().Story().State().SetScript(5);
    // Drops the four bytes of "SCP\", since the message shows the name without the folder.
    const std::string shown = std::string(c.member).substr(4);
    gLog.Clear();
    RunStoryScript(adv());
    if (c.loads) {
      // The position in front mixes both scripts: the name is already the new stream's, while the
      // 2 is still the line of the @load in start.scp.
      EXPECT_EQ(LineWith("Load"), "[" + std::string(c.member) + " : 2] Load Script [" + shown + "]\n");
      EXPECT_EQ(adv().Story().State().Script(), 0);
      EXPECT_EQ(Run(), MessageList{NoCommand("C")}) << "the new script runs from its start in the next call";
    } else {
      EXPECT_EQ(LineWith("Load"), "[" + std::string(c.member) + " : 2] ERROR: Load fail [" + shown + "]\n");
      EXPECT_EQ(adv().Story().State().Script(), 5);
      EXPECT_EQ(Run(), MessageList{}) << "a failed load leaves a script that has ended";
    }
    EXPECT_EQ(adv().Story().Interpreter().Tokens().GetName(), c.member);
    EXPECT_EQ(adv().ReadText().ReadTextLine("SCP\\start.scp"), 2) << "the script left is read up to the @load";
  }
}

TEST_F(FlowTest, ScriptsOnlyPassedThroughAreRecordedAtTheLineTheyWereLeft) {
  Scripts({{"a.scp", "A\nA\n@load b\n"}, {"b.scp", "@load c\nB\n"}, {"c.scp", "C\n"}});
  // Each @load ends its call, so two calls pass through a.scp and b.scp and the third runs c.scp;
  // the fourth must add nothing to the record.
  for (int call = 0; call < 4; ++call) Run();
  EXPECT_EQ(adv().ReadText().Lines(), (ReadTextLines{{"SCP\\a.scp", 3}, {"SCP\\b.scp", 1}}));
  EXPECT_EQ(adv().Story().Interpreter().Tokens().GetName(), "SCP\\c.scp");
}

// The path is fwd, A, back, B, end, C: forward, backward and forward again over labels already
// passed. The argument has a star in front and the label a colon behind, so *fwd finds "fwd:". The
// jump to *missing logs an error and goes on with the next line.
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
  const MessageList want = {
      SJIS("JUMP : ラベル *fwd "),
      NoCommand("A"),
      SJIS("JUMP : ラベル *back "),
      NoCommand("B"),
      SJIS("JUMP : ラベル *end "),
      SJIS("ERROR : ラベル *missing はスクリプトファイル SCP\\t.scp にありません。"),
      NoCommand("C"),
  };
  // A single call yields the whole list, so neither a jump that finds its label nor one that
  // misses ends the call.
  EXPECT_EQ(Run(), want) << "a jump costs no frame";
}

TEST_F(FlowTest, QuitToTitleRecordsAndSavesTheReadTextAndShowsTheTitle) {
  adv().ReadText().LoadTextDat();
  Scripts({{"t.scp", "A\n@QUIT_TO_OP\nB\n"}});
  adv().ShowMode(kModeStory);
  const MessageList messages = Run();
  // Messages of the title's set-up may follow, so the test looks at the first message and counts
  // "B" instead of comparing the whole list.
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front(), NoCommand("A"));
  EXPECT_EQ(std::count(messages.begin(), messages.end(), NoCommand("B")), 0) << "the command returns";
  EXPECT_EQ(adv().Mode(), kModeTitle);
  EXPECT_EQ(adv().ReadText().ReadTextLine("SCP\\t.scp"), 2);
  // The game object is larger than a thread's stack: on the heap, as the
  // program holds it in a static object.
  auto next_run = std::make_unique<CTestGame>(archives());
  // A second game object starts with no read text of its own, so equal lines show that the command
  // wrote the file and did not just update memory.
  ASSERT_TRUE(next_run->ReadText().LoadTextDat());
  EXPECT_EQ(next_run->ReadText().Lines(), adv().ReadText().Lines());
}

TEST_F(FlowTest, EndifAloneContinuesAndCgQuitReturns) {
  Scripts({{"t.scp", "#endif\nA\n#cg_quit\nB\n"}});
  adv().ShowMode(kModeStory);
  // #cg_quit goes to the mode set here, so it has to be set before the script runs.
  adv().Story().Interpreter().SetGalleryReturnMode(kModeCgGallery);
  ASSERT_EQ(adv().Title().State(), 0);
  const MessageList first = Run();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first[0], NoCommand("A"));
  // Back in the CG gallery; the return mode and the title's state stay.
  EXPECT_EQ(adv().Mode(), kModeCgGallery);
  EXPECT_EQ(adv().Story().Interpreter().GalleryReturnMode(), kModeCgGallery);
  EXPECT_EQ(adv().Title().State(), 0);
  // The stream stays after the command; as the return mode is still the
  // gallery's, the script's end goes back there too (the gallery's set-up
  // may log after it, there is no device here).
  MessageList second = Run();
  const MessageList want = {NoCommand("B"), SJIS("スクリプトのEOFを検知しました。強制的に復帰します。")};
  // Cuts off what may be logged behind the two expected messages. A list shorter than two stays as
  // it is and fails the comparison.
  if (second.size() > want.size()) second.resize(want.size());
  EXPECT_EQ(second, want);
  // Unlike #cg_quit, the forced return at the script's end resets the return mode to the title and
  // sets the title's state to 20.
  EXPECT_EQ(adv().Story().Interpreter().GalleryReturnMode(), kModeTitle);
  EXPECT_EQ(adv().Title().State(), 20);
}

TEST_F(FlowTest, LoadRefusesANameASaveCannotHold) {
  // "SCP\" + 55 + ".scp" is 63 bytes and fits; one more does not.
  const std::string fits(55, 'f');
  const std::string too_long(56, 'l');
  // The script with the long name is in the pack, so the second load is refused for the length of
  // its name: 4 + 56 + 4 = 64 bytes, one more than fits.
  Scripts({{"start.scp", "@load " + fits + "\n"}, {fits + ".scp", "@load " + too_long + "\nB\n"},
           {too_long + ".scp", "C\n"}});
  Run();
  EXPECT_EQ(adv().Story().Interpreter().Tokens().GetName(), "SCP\\" + fits + ".scp");
  const MessageList refused = Run();
  // The refusal is the second message of the call; with a size of 2 there is no room for one from
  // "B".
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused[1], "ERROR: Load fail [" + too_long + ".scp]");
  EXPECT_EQ(Run(), MessageList{}) << "the story ends there as after a missing script";
}

// The argument counts from 1 and the flag from 0, so "20" sets memories[19]. Text that is no
// number reads as 0 and is refused like "0", which is why the message for "x" shows 0.
TEST_F(FlowTest, MemoriesFlagSetsOneFlagAndRewritesDataDat) {
  struct Case {
    const char* argument;
    int flag;  // -1: nothing changes
    const char* message;
  };
  const Case cases[] = {
      {"1", 0, SJIS("思い出フラグ[1]を設定しました。")},
      {"20", 19, SJIS("思い出フラグ[20]を設定しました。")},
      {"0", -1, SJIS("@OMOIDE_FLAG_SET に指定できる数値(1-20)ではありません。 -> 0")},
      {"21", -1, SJIS("@OMOIDE_FLAG_SET に指定できる数値(1-20)ではありません。 -> 21")},
      {"-3", -1, SJIS("@OMOIDE_FLAG_SET に指定できる数値(1-20)ではありません。 -> -3")},
      {"x", -1, SJIS("@OMOIDE_FLAG_SET に指定できる数値(1-20)ではありません。 -> 0")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    // Without removing the file and clearing the flags, a refused number would find the data.dat
    // and the flag of the case before.
    std::filesystem::remove(dir() / "data.dat");
    adv().GalleryRecord().Clear();
    Scripts({{"t.scp", std::string("@OMOIDE_FLAG_SET ") + c.argument + "\nA\n"}});
    EXPECT_EQ(Run(), (MessageList{c.message, NoCommand("A")})) << "the script goes on";
    GalleryUnlockBlock want;
    if (c.flag >= 0) want.memories[c.flag] = 1;
    uint8_t got_bytes[kGalleryUnlockSize];
    uint8_t want_bytes[kGalleryUnlockSize];
    // The blocks are compared in their stored form, so a flag set by mistake anywhere in the
    // record shows, not just one among the memories.
    adv().GalleryRecord().Flags().Serialize(got_bytes);
    want.Serialize(want_bytes);
    EXPECT_EQ(std::string(got_bytes, got_bytes + sizeof got_bytes), std::string(want_bytes, want_bytes + sizeof want_bytes));
    if (c.flag >= 0) {
      const std::string stored = ReadFileBytes(dir() / "data.dat");
      ASSERT_EQ(stored.size(), kGalleryUnlockSize);
      // The memories follow the 256 CG flags in the file: "20" is flag 19 and so byte 256 + 19 =
      // 275.
      EXPECT_EQ(stored[256 + c.flag], 1);
    } else {
      EXPECT_FALSE(std::filesystem::exists(dir() / "data.dat"));
    }
  }
}

// A backslash becomes a line break, and the text is cut to 62 bytes, which leaves one of the 63
// for the closing zero. Both steps must go by characters: a two-byte character may hold the byte
// of a backslash, and 61 x plus one such character is 63 bytes, so the cut would fall inside it
// and the whole character goes.
TEST_F(FlowTest, SetCommentFillsTheRecordField) {
  const std::string so = SJIS("ソ");  // its second byte is the byte of "\"
  ASSERT_EQ(so.size(), 2u);
  ASSERT_EQ(so[1], '\\');
  struct Case {
    std::string argument;
    std::string comment;
  };
  const Case cases[] = {
      {"a\\b\\c", "a\nb\nc"},
      {std::string(70, 'x'), std::string(62, 'x')},
      {std::string(61, 'x') + so, std::string(61, 'x')},  // a character cut in two is left out
      {so + "\\" + so, so + "\n" + so},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    Scripts({{"t.scp", "@SET_COMMENT " + c.argument + "\nA\n"}});
    // The old content is filled with 'z' so that bytes left behind a short comment would show; the
    // expected field is zero up to its end.
    std::memset(adv().Story().History().Live().comment, 'z', sizeof adv().Story().History().Live().comment);
    adv().Story().History().Live().fav[0] = 7;
    EXPECT_EQ(Run(), MessageList{}) << "the command returns";
    uint8_t bytes[kSaveRecordSize];
    adv().Story().History().Live().Serialize(bytes);
    std::string want = c.comment;
    want.resize(63, '\0');
    EXPECT_EQ(std::string(bytes + 0x17F9, bytes + 0x17F9 + 63), want);
    // fav[0] lies directly behind the comment, 0x17F9 + 63 = 0x1838, so a comment written one byte
    // too far would change this 7.
    EXPECT_EQ(bytes[0x1838], 7) << "$FAV 0 keeps its value";
  }
}

TEST_F(FlowTest, IfRunsItsBlockOnlyForAnUnlockedPicture) {
  // The flags follow the order of the names over the line ends: cg01 is 0, CG02 is 1 and cg03 is
  // 2.
  const PackMembers config = {{"CONFIG\\CGMODE.TXT", "cg01,CG02\r\ncg03\r\n"}};
  struct Case {
    const char* what;
    std::string script;
    int unlocked;  // CG flag set beforehand, -1 none
    MessageList first_call;
  };
  const std::string not_listed = SJIS("フラグのないファイル名です。 : cg99");
  // A locked picture skips to the next #endif, whichever #if it belongs to. In the nested case
  // cg03 is locked, so the skip ends at the inner #endif, B runs, and the outer #endif is passed
  // as one standing alone. A name without a flag logs a message and its block runs.
  const Case cases[] = {
      {"locked", "#if cg02\nA\n#endif\nB\n", 0, {NoCommand("B")}},
      {"unlocked, other case", "#if cg02\nA\n#endif\nB\n", 1, {NoCommand("A"), NoCommand("B")}},
      {"not listed", "#if cg99\nA\n#endif\nB\n", -1, {not_listed, NoCommand("A"), NoCommand("B")}},
      {"blocks do not nest", "#if cg03\n#if cg01\nA\n#endif\nB\n#endif\nC\n", 0,
       {NoCommand("B"), NoCommand("C")}},
      {"never closed", "#if cg01\nA\n", -1, {SJIS("#ifに対応する#endifがありません。")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scripts({{"t.scp", c.script}}, config);
    // Scripts must come first, as it opens the pack the configuration is read from. The flags are
    // cleared because the game object is shared by the cases.
    adv().GalleryRecord().LoadGalleryConfig(archives().system);
    adv().GalleryRecord().Clear();
    if (c.unlocked >= 0) adv().GalleryRecord().SetCgFlag(c.unlocked);
    EXPECT_EQ(Run(), c.first_call);
    EXPECT_EQ(Run(), MessageList{}) << "the script has ended";
  }
}

TEST(SeekScriptLabel, FindsTheTargetOrReportsTheEnd) {
  struct Case {
    const char* what;
    const char* text;  // "" loads nothing: an empty stream
    int start;         // index to search from
    bool found;
    const char* after;  // the token after the one found
  };
  // The search starts at the index itself and goes forward: in "{ a b" the brace is token 0, so a
  // start at 1 misses it. Line ends are tokens too, and "a b {" shows that a last line without one
  // still gets its "\n".
  const Case cases[] = {
      {"first brace", "@text,1\r\n{\r\nline\r\n}\r\n", 0, true, "\n"},
      {"over blank lines", "a  \r\n\r\n\r\nb {\r\nx\r\n", 0, true, "\n"},
      {"last token", "a b {", 0, true, "\n"},
      {"missing", "a b c\r\nd\r\n", 0, false, ""},
      {"only behind", "{ a b\r\n", 1, false, ""},
      {"at the end", "a {\r\n", 1000, false, ""},
      {"empty stream", "", 0, false, ""},
  };
  GameArchives archives;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new game object for each case, so that the empty case really has an empty stream and not
    // the text of the case before.
    auto adv = std::make_unique<CTestGame>(archives);
    if (*c.text != '\0') {
      ASSERT_TRUE(adv->Story().Interpreter().Tokens().LoadText("SCP\\t.scp", c.text));
    }
    adv->Story().Interpreter().Tokens().SetIndex(c.start);
    EXPECT_EQ(adv->Story().Interpreter().SeekScriptLabel("{"), c.found);
    // Where the stream stands after a failed search is left open.
    if (c.found) {
      EXPECT_EQ(adv->Story().Interpreter().Tokens().NextToken(), c.after);
    }
  }
}

}  // namespace
