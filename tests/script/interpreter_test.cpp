// The statement loop: if( with its branches, the command table, the end
// of a script and the statement cap.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "interpreter_fixture.h"
#include "platform/sjis_literal.h"
#include "script/script_command.h"

namespace {

using Lines = std::vector<std::string>;

// The messages of if( as they read once the bracketed source and number are dropped, built through
// SJIS because they are compared byte for byte with the log.
const std::string kIf = SJIS("if条件分岐");
const std::string kTrue = SJIS("式の結果(true)");
const std::string kFalse = SJIS("式の結果(false)");
const std::string kEnd = "--";  // the end of one call of RunScript

// Scripts run call by call to their end: the messages of each call and the
// branch entries left behind. A token that is no command logs its name, so
// the bare words below show which statements ran, and in which call.
TEST_F(InterpreterTest, IfStatementsAndTheirBranches) {
  // A failed first branch is skipped together with its }, but a skipped second branch is passed
  // over only up to its closing }, which then runs as a statement. So with $[0] = 0 the second
  // call logs FIRST, then }, then AFTER.
  const std::string kIfElse = "if( $[0] == 0 ){\nFIRST\n}else{\nSECOND\n}\nAFTER\n";
  // With no }else{ the closing } of a branch that ran is read as an ordinary statement and logs
  // itself, while a failed condition goes straight on to AFTER.
  const std::string kIfOnly = "if( $[0] == 0 ){\nFIRST\n}\nAFTER\n";
  struct Case {
    const char* what;
    // Stored in local variable 0 before the run, which the scripts read as $[0].
    int32_t local0;
    // A condition that holds has the value 0 and one that fails has 1. So in 1 == 1 == 0 the first
    // comparison gives 0, and 0 == 0 holds; in 2 < 3 > 0 it gives 0 again, and 0 > 0 fails. A bare
    // 0 holds for the same reason.
    std::string script;
    // The calls are joined in one list. An evaluated if( ends its call, so kEnd follows its result
    // and the chosen branch starts in the next call.
    Lines messages;
    // Oldest entry first. A condition that holds adds 1, which is taken off again when }else{ is
    // reached; a failed one adds 0 only if a second branch is entered, and that 0 stays. The
    // nested case therefore ends with {1, 0}: the outer branch held, the inner one went to its
    // }else{.
    std::deque<uint8_t> if_stack;
  } cases[] = {
      {"holds: the first branch runs, the second is passed over", 0, kIfElse,
       {kIf, kTrue, kEnd, NoCommand("FIRST"), NoCommand("}"), NoCommand("AFTER"), kEnd},
       {}},
      {"fails: the second branch runs in the next call", 1, kIfElse,
       {kIf, kFalse, kEnd, NoCommand("SECOND"), NoCommand("}"), NoCommand("AFTER"), kEnd},
       {0}},
      {"holds without a second branch", 0, kIfOnly, {kIf, kTrue, kEnd, NoCommand("FIRST"), NoCommand("}"),
                                                     NoCommand("AFTER"), kEnd},
       {1}},
      {"fails without a second branch", 1, kIfOnly, {kIf, kFalse, kEnd, NoCommand("AFTER"), kEnd}, {}},
      {"a text block in a skipped first branch does not end the skip", 0,
       "if( $[0] == 1 ){\n@text,0\n{\nline\n}\nNOT_RUN\n}else{\nELSE_RUN\n}\nAFTER\n",
       {kIf, kFalse, kEnd, NoCommand("ELSE_RUN"), NoCommand("}"), NoCommand("AFTER"), kEnd},
       {0}},
      {"a text block with },nowait in a skipped second branch", 0,
       "if( $[0] == 0 ){\nFIRST\n}else{\n@text,0\n{\nline\n},nowait\nNOT_RUN\n}\nAFTER\n",
       {kIf, kTrue, kEnd, NoCommand("FIRST"), NoCommand("}"), NoCommand("AFTER"), kEnd},
       {}},
      {"a choice block in a skipped branch", 0, "if( $[0] == 1 ){\n@select\n{\ngo,*x\n}\nNOT_RUN\n}\nAFTER\n",
       {kIf, kFalse, kEnd, NoCommand("AFTER"), kEnd},
       {}},
      {"a timed choice block in a skipped branch", 0,
       "if( $[0] == 1 ){\n@battle_select\n{\ngo,*x,0\n},5,*late\nNOT_RUN\n}\nAFTER\n",
       {kIf, kFalse, kEnd, NoCommand("AFTER"), kEnd},
       {}},
      {"an if( nested in a skipped branch is not recognised", 0,
       "if( $[0] == 1 ){\nif( 0 == 0 ){\nINNER\n}\nOUTER_REST\n}\nAFTER\n",
       {kIf, kFalse, kEnd, NoCommand("OUTER_REST"), NoCommand("}"), NoCommand("AFTER"), kEnd},
       {}},
      {"a nested if( in a first branch that runs", 0,
       "if( $[0] == 0 ){\nif( 1 == 2 ){\nINNER\n}else{\nINNER_ELSE\n}\nOUTER\n}\nAFTER\n",
       {kIf, kTrue, kEnd, kIf, kFalse, kEnd, NoCommand("INNER_ELSE"), NoCommand("}"), NoCommand("OUTER"),
        NoCommand("}"), NoCommand("AFTER"), kEnd},
       {1, 0}},
      {"five tokens: the result is compared with the third operand", 0, "if( 1 == 1 == 0 ){\nFIRST\n}\n",
       {kIf, kTrue, kEnd, NoCommand("FIRST"), NoCommand("}"), kEnd},
       {1}},
      {"five tokens that fail", 0, "if( 2 < 3 > 0 ){\nFIRST\n}\n", {kIf, kFalse, kEnd, kEnd}, {}},
      {"parentheses only count", 0, "if( ( 1 == 1 ) ){\nFIRST\n}\n",
       {kIf, kTrue, kEnd, NoCommand("FIRST"), NoCommand("}"), kEnd},
       {1}},
      {"more ) than (", 0, "if( 1 == 1 ) ) ){\n}\n", {kIf, SJIS(")が多すぎます。"), SJIS(")が多すぎます。"), kTrue, kEnd,
                                                      NoCommand("}"), kEnd},
       {1}},
      {"a bare 0 holds", 0, "if( 0 ){\nFIRST\n}\n", {kIf, kTrue, kEnd, NoCommand("FIRST"), NoCommand("}"), kEnd},
       {1}},
      {"a bare 1 fails", 0, "if( 1 ){\nFIRST\n}\n", {kIf, kFalse, kEnd, kEnd}, {}},
      {"a bare value other than 0 and 1: the branch runs as ordinary statements", 0, "if( 5 ){\nFIRST\n}\n",
       {kIf, SJIS("式の評価に失敗しました。"), kEnd, NoCommand("FIRST"), NoCommand("}"), kEnd},
       {}},
      {"letters: the branch runs as ordinary statements", 0, "if( abc == 1 ){\nFIRST\n}\n",
       {kIf, SJIS("数字以外の文字は使用できません。"), kEnd, NoCommand("FIRST"), NoCommand("}"), kEnd},
       {}},
      {"an unknown operator returns without a message", 0, "if( 1 != 1 ){\nFIRST\n}\n",
       {kIf, kEnd, NoCommand("FIRST"), NoCommand("}"), kEnd},
       {}},
      {"a condition over two lines takes its line ends in", 0, "if( 1\n== 1 ){\nFIRST\n}\n",
       {kIf, kEnd, NoCommand("FIRST"), NoCommand("}"), kEnd},
       {}},
      {"the script ends before ){", 0, "if( 1 == 1\n", {kIf, SJIS("if( に対応する ){ が見つかりません。"), kEnd}, {}},
      {"a failing branch that is never closed", 0, "if( 1 == 2 ){\nFIRST\n",
       {kIf, kFalse, SJIS("{に対応する}がありません。"), kEnd},
       {}},
      {"a second branch that is never closed", 0, "if( 0 == 0 ){\nA\n}else{\nB\n",
       {kIf, kTrue, kEnd, NoCommand("A"), SJIS("{に対応する}がありません。"), kEnd},
       {1}},
      {"}else{ without a branch is no command", 0, "}else{\nAFTER\n", {NoCommand("}else{"), NoCommand("AFTER"), kEnd},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewGame();  // the if( branches entered are never forgotten
    // Set after NewGame, which replaces the whole game object and the history in it.
    adv().Story().History().Live().local_vars[0] = c.local0;
    Load(c.script);
    // RunToEnd stops after 40 calls, so a script that never reaches its end shows up as a mismatch
    // and does not hang the test.
    EXPECT_EQ(RunToEnd(), c.messages);
    // Read only after the run, as the entries change with each if( and }else{ that is passed.
    EXPECT_EQ(adv().Story().Interpreter().IfBranches(), c.if_stack);
  }
}

// The number in the bracket is the index after the last token taken. if( is token 0 and logs 1;
// the result comes after ){, token 4, and logs 5. When the closing ){ or } is not found, the
// message carries the position just after if( again, here 1.
TEST_F(InterpreterTest, IfLinesCarryThePositionsOfTheStream) {
  struct Case {
    std::string script;
    Lines lines;
  } cases[] = {
      // 0 if(, 1 1, 2 ==, 3 1, 4 ){, then the line end.
      {"if( 1 == 1 ){\n}\n", {SJIS("[SCP\\t.scp : 1] if条件分岐"), SJIS("[SCP\\t.scp : 5] 式の結果(true)")}},
      {"if( 1 == 2 ){\n}\n", {SJIS("[SCP\\t.scp : 1] if条件分岐"), SJIS("[SCP\\t.scp : 5] 式の結果(false)")}},
      {"if( 1 == 1\n", {SJIS("[SCP\\t.scp : 1] if条件分岐"), SJIS("[SCP\\t.scp : 1] if( に対応する ){ が見つかりません。")}},
      {"if( 1 == 2 ){\n", {SJIS("[SCP\\t.scp : 1] if条件分岐"), SJIS("[SCP\\t.scp : 5] 式の結果(false)"),
                           SJIS("[SCP\\t.scp : 1] {に対応する}がありません。")}},
      // A, then the five tokens of its line stamp: if( is token 6.
      {"A\nif( 5 ){\n", {SJIS("[ : 0] そのような命令はありません。(A)"), SJIS("[SCP\\t.scp : 7] if条件分岐"),
                         SJIS("[SCP\\t.scp : 7] 式の評価に失敗しました。")}},
      {"if( ) ){\n", {SJIS("[SCP\\t.scp : 1] if条件分岐"), SJIS("[SCP\\t.scp : 2] )が多すぎます。"),
                      SJIS("[SCP\\t.scp : 3] 式の結果(true)")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Load(c.script);
    // One call is enough, since each script's if( is reached in the first one. Whole lines are
    // compared here, with the bracket that the other tests drop.
    EXPECT_EQ(Run(), c.lines);
  }
}

// The word of a row may be found inside a longer token, as "@text," is in "x@text,3", yet
// "@textwindow_fast" must get its own row and not that of the shorter "@textwindow". Letter case
// counts, and "@text" without its comma has no row.
TEST_F(InterpreterTest, DispatchOrderAndMatching) {
  struct Case {
    std::string token;
    const char* row;  // nullptr: no row
  } cases[] = {
      {"@text,1,a01,a02", "@text,"},
      {"x@text,3", "@text,"},
      {"@textwindow", "@textwindow"},
      {"@textwindow_fast", "@textwindow_fast"},
      {"@text_cls", "@text_cls"},
      {"@text", nullptr},
      {"@BG_LOAD", nullptr},
      {"@bg_load ", nullptr},
      {"#if", "#if"},
      {"#IF", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    const ScriptCommandRow* row = FindScriptCommand(c.token);
    if (c.row == nullptr) {
      EXPECT_EQ(row, nullptr);
    } else {
      // Ends the test before the null row would be read on the next line.
      ASSERT_NE(row, nullptr);
      EXPECT_STREQ(row->word, c.row);
    }
  }
}

// An unknown command does not take the token after it, so bg01 is tried as a statement of its own.
// The blank lines log nothing.
TEST_F(InterpreterTest, CommandsInOtherLetterCaseAreNoCommandsNorIsTheirArgument) {
  Load("@BG_LOAD bg01\n \n\n");
  EXPECT_EQ(RunToEnd(), (Lines{NoCommand("@BG_LOAD"), NoCommand("bg01"), kEnd}));
}

// Exactly one of handler and flow must be set: the two null checks have to differ, so a row with
// both or with neither fails.
TEST(ScriptCommandTable, EveryCommandHasItsMethod) {
  for (size_t i = 0; i < kScriptCommandCount; ++i)
    EXPECT_NE(kScriptCommands[i].handler != nullptr, kScriptCommands[i].flow != nullptr) << kScriptCommands[i].word;
}

// Had a block ended too early, its remaining lines or its closing token would be logged as unknown
// commands before MARK.
TEST_F(InterpreterTest, BlocksOfCommandsEndAtTheirClosingToken) {
  struct Case {
    std::string script;
    // A leading kEnd means that the command itself ended the call without a message. @def_text
    // does not, so MARK runs in the same call.
    Lines messages;
  } cases[] = {
      {"@text,2\n{\nline\n},nowait\nMARK\n", {kEnd, NoCommand("MARK"), kEnd}},
      {"@battle_select\n{\na,*x,0\n},5,*late\nMARK\n", {kEnd, NoCommand("MARK"), kEnd}},
      {"@def_text\n{\n1 name 0xFFFF on\n}\nMARK\n", {NoCommand("MARK"), kEnd}},
      {"@select\n{\na,*x\n", {"not found } in @select", kEnd}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Load(c.script);
    EXPECT_EQ(RunToEnd(), c.messages);
  }
}

// Only the two gallery modes cause a return with a message; with the title or the story as return
// mode the end of the script passes silently and the story stays on.
TEST_F(InterpreterTest, EndOfScriptReturnsToTheGalleryTheStoryCameFrom) {
  const std::string kEof = SJIS("スクリプトのEOFを検知しました。強制的に復帰します。");
  struct Case {
    int32_t return_mode;
    int32_t game_mode;    // afterwards
    // A return to a gallery uses the mode up and leaves kModeTitle; the other two values stay as
    // they were.
    int32_t after_return_mode;
    int32_t title_state;
    Lines messages;
  } cases[] = {
      {kModeCgGallery, kModeCgGallery, kModeTitle, 20, {kEof}},
      {kModeMemories, kModeMemories, kModeTitle, 20, {kEof}},
      {kModeTitle, kModeStory, kModeTitle, 0, {}},
      {kModeStory, kModeStory, kModeStory, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.return_mode);
    NewGame();  // the title at its first sub-state, 0
    CADV& a = adv();
    // The story has to be the current mode first, so that a change to a gallery, or none, can be
    // told from Mode() afterwards.
    a.ShowMode(kModeStory);
    a.Story().Interpreter().SetGalleryReturnMode(c.return_mode);
    Load("A\n");
    Lines want = {NoCommand("A")};
    want.insert(want.end(), c.messages.begin(), c.messages.end());
    // The gallery's set-up may log after them (no device here).
    Lines got = Messages(Run());
    // Cuts off only what follows the expected lines. A list that is too short keeps its length and
    // still fails the comparison.
    if (got.size() > want.size()) got.resize(want.size());
    EXPECT_EQ(got, want);
    EXPECT_EQ(a.Mode(), c.game_mode);
    EXPECT_EQ(a.Story().Interpreter().GalleryReturnMode(), c.after_return_mode);
    EXPECT_EQ(a.Title().State(), c.title_state);
    // The end stays the end, without more lines.
    a.ShowMode(kModeStory);
    // The return mode is kModeTitle after a gallery return, so a second call at the end finds no
    // gallery to go back to.
    EXPECT_EQ(Run(), Lines{}) << "read again";
  }
}

// The cap counts statements within one call. With cap + 1000 increments the first call stops at
// cap and the second runs the other 1000.
TEST_F(InterpreterTest, AScriptThatNeverWaitsGoesBackToTheFrameAfterTheCap) {
  const int cap = CInterpreter::kMaxStatementsPerCall;
  struct Case {
    int increments;
    int after_first_call;
    bool capped;
  } cases[] = {
      // Line ends are no statements: a whole script of cap - 1 statements
      // runs in one call.
      {cap - 1, cap - 1, false},
      {cap + 1000, cap, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.increments);
    // All cases share one game object, so the count of the case before has to be cleared.
    adv().Story().History().Live().local_vars[0] = 0;
    std::string script;
    for (int i = 0; i < c.increments; ++i) script += "$[0]++\n";
    Load(script);
    const Lines first = Run();
    EXPECT_EQ(adv().Story().History().Live().local_vars[0], c.after_first_call);
    // Stopping at the cap sets no waiting state; the script state is 0 either way, and the next
    // call can go on at once.
    EXPECT_EQ(adv().Story().State().Script(), 0);
    const std::string cap_line = std::to_string(cap) + " statements ran without a wait; the script goes on in the next frame";
    // The next line reads first.back(), which needs at least one line.
    ASSERT_FALSE(first.empty());
    // Checks both directions: the cap message must be the last line when the cap was hit and must
    // not be when it was not.
    EXPECT_EQ(Messages({first.back()}) == Lines{cap_line}, c.capped) << first.back();
    // For the shorter script this call has nothing left to run, and the variable stays at cap - 1.
    Run();
    EXPECT_EQ(adv().Story().History().Live().local_vars[0], c.increments) << "the rest runs in the next call";
  }
}

// While a fade is on, kinds 0, 2 and 4 hold the script back and kinds 1 and 3 let it run. With the
// fade off, kind 0 does not hold it either.
TEST_F(InterpreterTest, NothingRunsWhileTheScreenFadesIn) {
  struct Case {
    uint8_t on;
    int32_t kind;
    bool runs;
  } cases[] = {{1, 0, false}, {1, 2, false}, {1, 4, false}, {1, 1, true}, {1, 3, true}, {0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    adv().Story().Effects().SetFadeOn(c.on);
    adv().Story().Effects().SetFadeKind(c.kind);
    Load("A\n");
    // The unknown word A logs a line if it is reached, so an empty log means that no statement
    // ran.
    EXPECT_EQ(Messages(Run()), c.runs ? Lines{NoCommand("A")} : Lines{});
  }
}

}  // namespace

namespace {

// The number here is the script line, not the token position: B alone is already token 6, after A
// and the five tokens of a line stamp. Both line ends have been passed, so the line is 3, in the
// bracket and in the text.
TEST_F(InterpreterTest, TheArgumentErrorLineNamesScriptLineCommandAndArgument) {
  Load("A\nB\n");
  // Run also takes the messages of A and B out of the log, which leaves only the argument error
  // for TakeLog below.
  Run();
  adv().Story().Interpreter().LogScriptArgumentError("@battle_select", "a,b");
  EXPECT_EQ(TakeLog(), (Lines{SJIS("[SCP\\t.scp : 3] (SCP\\t.scp.SCP)3行目 : error : '@battle_select a,b' :　"
                              "コマンド引数に問題があります。")}));
}

}  // namespace
