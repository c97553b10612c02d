// Conditions and variable statements of the interpreter.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/settings.h"
#include "interpreter_fixture.h"
#include "platform/sjis_literal.h"
#include "script/script_command.h"

namespace {

using Lines = std::vector<std::string>;

// Sets variables before a case runs.
struct Preset {
  ScriptVarKind kind;
  // Has to be within the kind's maximum: ScriptVariable answers nullptr outside it, and the loops
  // below write through the pointer unchecked.
  int32_t index;
  int32_t value;
};

// A comparison answers 0 when it holds and 1 when it does not, the reverse of a C++ bool, and -1
// when it cannot be evaluated. A lone operand is returned as it is, so a bare 0 holds and a bare 7
// gives 7.
TEST_F(InterpreterTest, EvalConditionReadsOperandsAndCompares) {
  const std::string kNotDigits = SJIS("数字以外の文字は使用できません。");
  struct Case {
    const char* what;
    std::vector<Preset> preset;
    std::string left, op, right;
    // Numbers wrap to 32 bits before they are compared: 4294967297 is 2^32 + 1 and reads as 1,
    // while 4294967295 as an index reads as -1 and is refused as negative.
    int32_t result;
    // In order, without the script and line prefix. Empty together with a result of -1 means the
    // failure is silent, as for an unknown operator.
    Lines messages;
  } cases[] = {
      {"equal literals", {}, "1", "==", "1", 0, {}},
      {"unequal literals", {}, "1", "==", "2", 1, {}},
      {"less", {}, "2", "<", "3", 0, {}},
      {"not less when equal", {}, "3", "<", "3", 1, {}},
      {"greater", {}, "4", ">", "3", 0, {}},
      {"not greater", {}, "3", ">", "4", 1, {}},
      {"an empty operand is 0", {}, "", "==", "0", 0, {}},
      {"a literal of more than ten digits wraps around", {}, "4294967297", "==", "1", 0, {}},
      {"2147483648 wraps to the lowest value", {}, "2147483648", "<", "0", 0, {}},
      {"a local variable", {{ScriptVarKind::kLocal, 5, 7}}, "$[5]", "==", "7", 0, {}},
      {"an empty index is 0", {{ScriptVarKind::kLocal, 0, 3}}, "$[]", "==", "3", 0, {}},
      {"any other name is a local variable", {{ScriptVarKind::kLocal, 4, 2}}, "$X[4]", "==", "2", 0, {}},
      {"what follows the ] is not read", {{ScriptVarKind::kLocal, 3, 1}}, "$[3]junk", "==", "1", 0, {}},
      {"the last $SYS", {{ScriptVarKind::kSys, 32, 9}}, "$SYS[32]", ">", "8", 0, {}},
      {"the last $FAV", {{ScriptVarKind::kFav, 5, 4}}, "$FAV[5]", "<", "5", 0, {}},
      {"variables on both sides", {{ScriptVarKind::kLocal, 1, 6}, {ScriptVarKind::kSys, 1, 6}}, "$[1]", "==",
       "$SYS[1]", 0, {}},
      {"a negative value compares as signed", {{ScriptVarKind::kLocal, 2, -1}}, "$[2]", "<", "0", 0, {}},
      {"bare 0 holds", {}, "0", "", "", 0, {}},
      {"bare 1 fails", {}, "1", "", "", 1, {}},
      {"bare value is its own result", {}, "7", "", "", 7, {}},
      {"bare variable", {{ScriptVarKind::kFav, 0, 1}}, "$FAV[0]", "", "", 1, {}},
      {"letters", {}, "abc", "==", "1", -1, {kNotDigits}},
      {"a minus sign is not a digit", {}, "-1", "==", "1", -1, {kNotDigits}},
      {"both operands unreadable log both", {}, "a", "<", "b", -1, {kNotDigits, kNotDigits}},
      {"no such operator", {}, "1", "!=", "1", -1, {}},
      {"no <=", {}, "1", "<=", "1", -1, {}},
      {"an operand without operator before more text", {}, "1", "", "2", -1, {}},
      {"no [", {}, "$X", "==", "0", -1, {SJIS("スクリプト変数に[がありません。"), SJIS("スクリプト変数に]がありません。")}},
      {"no ]", {}, "$[4", "==", "0", -1, {SJIS("スクリプト変数に]がありません。")}},
      {"an index that is not digits logs nothing", {}, "$[a]", "==", "0", -1, {}},
      {"an index that wraps below 0", {}, "$[4294967295]", "==", "0", -1,
       {SJIS("スクリプト変数番号にマイナスの値は指定できません。")}},
      {"local above 100", {}, "$[101]", "==", "0", -1,
       {SJIS("スクリプト変数番号に指定できる最大値(100)を超えた数字が使用されています。")}},
      {"$SYS above 32", {}, "$SYS[33]", "==", "0", -1,
       {SJIS("システム変数番号に指定できる最大値(32)を超えた数字が使用されています。")}},
      {"$FAV above 5", {}, "$FAV[6]", "==", "0", -1,
       {SJIS("好感度変数番号に指定できる最大値(5)を超えた数字が使用されています。")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CADV& a = adv();
    for (const Preset& p : c.preset) *a.Story().Interpreter().ScriptVariable(p.kind, p.index) = p.value;
    // Cleared after the presets and just before the call, so that the log taken below belongs to
    // this row alone.
    gLog.Clear();
    EXPECT_EQ(a.Story().Interpreter().EvalCondition(c.left, c.op, c.right), c.result);
    EXPECT_EQ(Messages(TakeLog()), c.messages);
    // The rows share one game object; a value left here would be seen by later rows that expect an
    // untouched variable to be 0.
    for (const Preset& p : c.preset) *a.Story().Interpreter().ScriptVariable(p.kind, p.index) = 0;
  }
}

// The maximum is itself a valid index, so there are 33 $SYS, 6 $FAV and 101 local variables.
TEST_F(InterpreterTest, ScriptVariableIndexesEndAtTheirMaximum) {
  struct Case {
    ScriptVarKind kind;
    int32_t max;
  } cases[] = {{ScriptVarKind::kSys, 32}, {ScriptVarKind::kFav, 5}, {ScriptVarKind::kLocal, 100}};
  for (const Case& c : cases) {
    EXPECT_NE(adv().Story().Interpreter().ScriptVariable(c.kind, c.max), nullptr);
    EXPECT_EQ(adv().Story().Interpreter().ScriptVariable(c.kind, c.max + 1), nullptr);
    EXPECT_EQ(adv().Story().Interpreter().ScriptVariable(c.kind, -1), nullptr);
  }
  // The pointer leads into the settings record itself, not to a copy, so a write through it
  // changes what is saved to system.dat.
  EXPECT_EQ(adv().Story().Interpreter().ScriptVariable(ScriptVarKind::kSys, 32), &adv().Settings().Record().sys[32]);
}

// A variable statement and the token "MARK" after it: whether MARK ran in
// the same call (the statement continues) or in the next (it returns), and
// what the tokens after the statement were read as.
TEST_F(InterpreterTest, VariableStatements) {
  // MARK is no command, and the message it logs shows in which call the interpreter reached it.
  const std::string kMark = NoCommand("MARK");
  struct Case {
    const char* what;
    std::vector<Preset> preset;
    // "$[10] = 25" logs 3 -> 25 and ends the call, so MARK appears in the second. "$SYS[3]++" goes
    // straight on, so both messages are in the first and the second call is empty. In "$[2] x 5"
    // only the x is consumed, and 5 is then run as a command of its own.
    std::string script;
    Lines first_call;   // messages of the first call of RunScript
    Lines second_call;  // messages of the second
    // For a refused statement this names a valid variable that has to stay untouched: "$FAV[6]++"
    // is checked on $FAV[5], the last one, since index 6 has no storage to read.
    ScriptVarKind kind;
    int32_t index;
    int32_t value;  // the variable afterwards
  } cases[] = {
      {"increment continues", {}, "$SYS[3]++\nMARK", {SJIS("システム変数 : $SYS[3] (0) -> (1)"), kMark}, {},
       ScriptVarKind::kSys, 3, 1},
      {"decrement", {}, "$FAV[2]--\nMARK", {SJIS("好感度変数 : $FAV[2] (0) -> (-1)"), kMark}, {}, ScriptVarKind::kFav, 2,
       -1},
      {"++ is found anywhere in the token", {}, "$[7]x++\nMARK", {SJIS("ローカル変数 : $[7] (0) -> (1)"), kMark}, {},
       ScriptVarKind::kLocal, 7, 1},
      {"decrement wraps around", {{ScriptVarKind::kLocal, 100, INT32_MIN}}, "$[100]--\nMARK",
       {SJIS("ローカル変数 : $[100] (-2147483648) -> (2147483647)"), kMark}, {}, ScriptVarKind::kLocal, 100, INT32_MAX},
      {"$[] is local 0", {}, "$[]++\nMARK", {SJIS("ローカル変数 : $[0] (0) -> (1)"), kMark}, {}, ScriptVarKind::kLocal, 0,
       1},
      {"any other name is local", {}, "$X[4]++\nMARK", {SJIS("ローカル変数 : $[4] (0) -> (1)"), kMark}, {},
       ScriptVarKind::kLocal, 4, 1},
      {"assignment returns", {{ScriptVarKind::kLocal, 10, 3}}, "$[10] = 25\nMARK", {SJIS("ローカル変数 : $[10] (3) -> (25)")},
       {kMark}, ScriptVarKind::kLocal, 10, 25},
      {"assigned value wraps around", {}, "$FAV[1] = 4294967297\nMARK", {SJIS("好感度変数 : $FAV[1] (0) -> (1)")}, {kMark},
       ScriptVarKind::kFav, 1, 1},
      {"an empty value is 0", {{ScriptVarKind::kLocal, 0, 9}}, "$[0] = \nMARK", {SJIS("ローカル変数 : $[0] (9) -> (0)")},
       {kMark}, ScriptVarKind::kLocal, 0, 0},
      {"a minus sign leaves the variable", {{ScriptVarKind::kLocal, 10, 3}}, "$[10] = -5\nMARK", {}, {kMark},
       ScriptVarKind::kLocal, 10, 3},
      {"no = consumes one token only", {}, "$[2] x 5\nMARK", {}, {NoCommand("5"), kMark}, ScriptVarKind::kLocal, 2,
       0},
      {"an index that is not digits returns at once", {}, "$SYS[a]++\nMARK", {}, {kMark}, ScriptVarKind::kSys, 0, 0},
      {"a minus index is not digits", {}, "$[-1] = 4\nMARK", {}, {NoCommand("="), NoCommand("4"), kMark},
       ScriptVarKind::kLocal, 1, 0},
      {"above the maximum: dropped, continues", {}, "$FAV[6]++\nMARK",
       {SJIS("好感度変数番号に指定できる最大値(5)を超えた数字が使用されています。"), kMark}, {}, ScriptVarKind::kFav, 5, 0},
      {"above the maximum: the assignment still reads its tokens", {}, "$[101] = 5\nMARK",
       {SJIS("スクリプト変数番号に指定できる最大値(100)を超えた数字が使用されています。")}, {kMark}, ScriptVarKind::kLocal, 100,
       0},
      {"$SYS above 32", {}, "$SYS[33]--\nMARK",
       {SJIS("システム変数番号に指定できる最大値(32)を超えた数字が使用されています。"), kMark}, {}, ScriptVarKind::kSys, 32, 0},
      {"an index that wraps below 0", {}, "$[4294967295]++\nMARK",
       {SJIS("スクリプト変数番号にマイナスの値は指定できません。"), kMark}, {}, ScriptVarKind::kLocal, 0, 0},
      {"no [", {}, "$SYS = 3\nMARK", {SJIS("スクリプト変数に[がありません。"), SJIS("スクリプト変数に]がありません。")}, {kMark},
       ScriptVarKind::kSys, 0, 0},
      {"no ] on an increment", {}, "$[5++\nMARK", {SJIS("スクリプト変数に]がありません。"), kMark}, {}, ScriptVarKind::kLocal,
       5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CADV& a = adv();
    // $SYS lives in the settings and the other two kinds in the live record, so each needs its own
    // reset. All of it comes before the presets, which would otherwise be wiped.
    for (int i = 0; i <= kSysVarMax; ++i) a.Settings().Record().sys[i] = 0;
    for (int32_t& v : a.live_record.fav) v = 0;
    for (int32_t& v : a.live_record.local_vars) v = 0;
    for (const Preset& p : c.preset) *a.Story().Interpreter().ScriptVariable(p.kind, p.index) = p.value;
    Load(c.script);
    EXPECT_EQ(Messages(Run()), c.first_call);
    // Runs on from where the first call stopped, without a new Load; that position is what tells a
    // returning statement from a continuing one.
    EXPECT_EQ(Messages(Run()), c.second_call);
    EXPECT_EQ(*a.Story().Interpreter().ScriptVariable(c.kind, c.index), c.value);
  }
}

TEST_F(InterpreterTest, VariableLinesCarryTheScriptAndTheSourceLine) {
  Load("A\nB\n$SYS[3]++\n$[1] = 2\nif( abc == 1 ){\n");
  const Lines lines = Run();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], SJIS("[SCP\\t.scp : 3] システム変数 : $SYS[3] (0) -> (1)"));
  EXPECT_EQ(lines[3], SJIS("[SCP\\t.scp : 4] ローカル変数 : $[1] (0) -> (2)"));
  const Lines next = Run();
  ASSERT_EQ(next.size(), 2u);
  EXPECT_EQ(next[1], SJIS("[SCP\\t.scp : 5] 数字以外の文字は使用できません。"));
}

// Every $SYS change rewrites system.dat at once, with the other settings
// as they are.
TEST_F(InterpreterTest, SysChangesReachSystemDatAtTheirOffset) {
  CADV& a = adv();
  SetDefaultSettings(&a.Settings().Record());
  // Changed in memory only; it reaches the file because a $SYS change writes the whole settings
  // block.
  a.Settings().Record().text_speed = 2;
  ASSERT_EQ(a.Settings().LoadedWindowMode(), 1) << "no system.dat was loaded";
  a.Settings().Record().window_mode = 0;  // the live mode; the file keeps the loaded one
  // 305419896 is 0x12345678, whose four bytes all differ, so a wrong byte order in the file would
  // show.
  Load("$SYS[20]++\n$SYS[20]++\n$SYS[32] = 305419896\nMARK\n");

  // One call is enough: both increments continue, and the assignment has written the file by the
  // time it returns.
  Run();
  const std::string stored = ReadFileBytes(dir() / "system.dat");
  ASSERT_EQ(stored.size(), kSettingsSize);
  // Reads a little-endian word, so 78 56 34 12 gives 0x12345678. Each char goes through uint8_t
  // first, since a signed char of 0x80 or more would spread its sign over the higher bytes.
  auto word_at = [&](size_t offset) {
    return static_cast<uint32_t>(static_cast<uint8_t>(stored[offset])) |
           static_cast<uint32_t>(static_cast<uint8_t>(stored[offset + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(stored[offset + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(stored[offset + 3])) << 24;
  };
  EXPECT_EQ(word_at(0x78 + 20 * 4), 2u);
  EXPECT_EQ(word_at(0x78 + 32 * 4), 0x12345678u);
  EXPECT_EQ(word_at(0x04), 2u) << "the text speed as it is now";
  EXPECT_EQ(stored[0], 1) << "byte 0 is the loaded window mode";

  // The file should equal the live record except for the window mode, which is put back to the
  // loaded 1. Comparing every byte also catches a write to a wrong offset that the single checks
  // above would miss.
  SettingsBlock want = a.Settings().Record();
  want.window_mode = 1;
  uint8_t bytes[kSettingsSize];
  want.Serialize(bytes);
  EXPECT_EQ(stored, std::string(reinterpret_cast<const char*>(bytes), kSettingsSize));
}

// Nothing else here writes settings, so the mere existence of system.dat would show that one of
// these statements had saved. The values are read from live_record, where both kinds are kept.
TEST_F(InterpreterTest, FavAndLocalChangesLeaveSystemDatAlone) {
  Load("$FAV[0]++\n$[0]++\n$[1] = 3\n");
  RunToEnd();
  EXPECT_FALSE(std::filesystem::exists(dir() / "system.dat"));
  EXPECT_EQ(adv().live_record.fav[0], 1);
  EXPECT_EQ(adv().live_record.local_vars[0], 1);
  EXPECT_EQ(adv().live_record.local_vars[1], 3);
}

}  // namespace
