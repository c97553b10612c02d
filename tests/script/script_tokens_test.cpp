/*
 * Checks how script text is cut into tokens, how a reader walks those tokens, and how labels and
 * archived scripts are found. Stamp and Join build the expected lists, in which a stamped line end
 * is five tokens carrying the number of the line to come. Tokenize compares the stored list as it
 * is, while the later tests go through NextToken, which folds a stamp into the reader's line and
 * index. Tests that count messages clear the shared gLog first.
 */
#include "script/script_tokens.h"

#include <gtest/gtest.h>

#include "base/log.h"
#include "pack_fixture.h"
#include "platform/sjis_literal.h"
#include "temp_dir.h"

namespace {

using Tokens = std::vector<std::string>;

// The line stamp that follows a line, naming the next line.
Tokens Stamp(int next_line) { return {"\n", "@LINE", "\n", std::to_string(next_line), "\n"}; }

Tokens Join(std::initializer_list<Tokens> parts) {
  Tokens out;
  for (const Tokens& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The stored tokens without the spare "".
Tokens Tokenize(const std::string& text) {
  CScriptTokens t;
  EXPECT_TRUE(t.LoadText("SCP\\t.scp", text));
  Tokens out = t.Tokens();
  EXPECT_FALSE(out.empty());
  EXPECT_EQ(out.back(), "");
  out.pop_back();
  // The count leaves the spare out, so it is also the spare's index: a reader set to GetCount()
  // still gets "" once before "EOF".
  EXPECT_EQ(t.GetCount(), static_cast<int>(out.size()));
  return out;
}

TEST(ScriptTokens, Tokenizing) {
  struct Case {
    const char* what;
    std::string text;
    Tokens tokens;
  } cases[] = {
      {"command, blanks, quoted text, last line without line end",
       "@cmd  \"a b\"\r\nX", Join({{"@cmd", "\"a b\""}, Stamp(2), {"X"}, Stamp(3)})},
      // The blank before the comment ends the line's text: an empty token follows.
      {"a comment after a command", "@wait 100 // pause", Join({{"@wait", "100", ""}, Stamp(2)})},
      {"comment-only and empty lines give nothing", "a\r\n// c\r\n\r\nb\r\n",
       Join({{"a"}, Stamp(2), {"b"}, Stamp(5)})},
      {"a line ending in a space gives an empty token, and so do the empty lines after it",
       "a \r\n\r\n// c\r\nb\r\n", Join({{"a", ""}, Stamp(2), {""}, Stamp(3), {""}, Stamp(4), {"b"}, Stamp(5)})},
      {"a line whose last token ended with a tab gives no stamp", "a\t\r\nb\r\n", Join({{"a", "b"}, Stamp(3)})},
      {"tabs separate and a tab run acts as one", "a\t\tb\r\n", Join({{"a", "b"}, Stamp(2)})},
      {"a tab in quotes is dropped", "\"a\tb\"\r\n", Join({{"\"ab\""}, Stamp(2)})},
      {"a quoted text goes on over the line end", "\"a\r\nb\" c\r\n", Join({{"\"ab\"", "c"}, Stamp(3)})},
      {"// inside quotes is text", "\"http://x\"\r\n", Join({{"\"http://x\""}, Stamp(2)})},
      {"a quote inside a comment is ignored", "a //\"b\r\nc\r\n", Join({{"a", ""}, Stamp(2), {"c"}, Stamp(3)})},
      {"a lone LF or CR is an ordinary byte", "a\nb\rc\r\n", Join({{"a\nb\rc"}, Stamp(2)})},
      {"braces and commas stay in their token", "}else{ @text,1,v01\r\n", Join({{"}else{", "@text,1,v01"}, Stamp(2)})},
      {"a label definition", "*start\r\nstart:\r\n", Join({{"*start"}, Stamp(2), {"start:"}, Stamp(3)})},
      {"Shift-JIS text with a 0x5C trail byte", SJIS("表示 ソ\r\n"), Join({{SJIS("表示"), SJIS("ソ")}, Stamp(2)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Tokenize(c.text), c.tokens);
  }
}

TEST(ScriptTokens, UnclosedQuoteDropsTheTokenAndSaysWhere) {
  gLog.Clear();
  EXPECT_EQ(Tokenize("a\r\nb \"open\r\nc d\r\n"), Join({{"a"}, Stamp(2), {"b"}}));
  ASSERT_EQ(gLog.Lines().size(), 1u);
  EXPECT_EQ(gLog.Lines()[0].rfind("[SCP\\t.scp : 2] ", 0), 0u) << gLog.Lines()[0];
  EXPECT_NE(gLog.Lines()[0].find("unclosed quote"), std::string::npos);
}

TEST(ScriptTokens, LongTokensAreCut) {
  gLog.Clear();
  const Tokens tokens = Tokenize(std::string(5000, 'x') + " y\r\n");
  ASSERT_GE(tokens.size(), 2u);
  // The bytes over the limit are dropped, not carried into a second token, so "y" comes next.
  EXPECT_EQ(tokens[0], std::string(CScriptTokens::kMaxTokenBytes, 'x'));
  EXPECT_EQ(tokens[1], "y");
  EXPECT_EQ(gLog.Lines().size(), 1u);
}

TEST(ScriptTokens, NextTokenConsumesStampsAndAnswersEofForEver) {
  CScriptTokens t;
  ASSERT_TRUE(t.LoadText("SCP\\t.scp", "@cmd  \"a b\"\r\nX"));
  EXPECT_EQ(t.line, 0);
  // Each pair is a token and the line after reading it. The stored "@LINE" and number never come
  // out: from the mark, one call takes the rest of the stamp, sets the line to 2 and returns the
  // closing "\n".
  const std::pair<std::string, int> expected[] = {
      {"@cmd", 0}, {"\"a b\"", 0}, {"\n", 0}, {"\n", 2}, {"X", 2}, {"\n", 2}, {"\n", 3}, {"", 3},
      {"EOF", 3},  {"EOF", 3},
  };
  for (const auto& [token, line] : expected) {
    EXPECT_EQ(t.NextToken(), token);
    EXPECT_EQ(t.line, line) << "after " << token;
  }
  EXPECT_EQ(t.GetIndex(), t.GetCount() + 1);

  // Positions outside the tokens answer "EOF" and stay.
  t.SetIndex(-3);
  EXPECT_EQ(t.NextToken(), "EOF");
  EXPECT_EQ(t.GetIndex(), -3);
  t.SetIndex(1000);
  EXPECT_EQ(t.GetIndex(), t.GetCount());
  EXPECT_EQ(t.NextToken(), "");
  EXPECT_EQ(t.NextToken(), "EOF");
}

TEST(ScriptTokens, StrayLineMarksStayInBounds) {
  // "@LINE" written in a script is read like a stamp, without leaving the tokens.
  struct Case {
    std::string text;
    // In the first row the 7 goes with the mark and x is the first token out. In the second the
    // real stamp's own "@LINE" is taken as the number, so its "2" comes out as plain text.
    std::vector<std::string> reads;
  } cases[] = {
      {"@LINE 7 x\r\n", {"x", "\n", "\n", "", "EOF"}},
      {"@LINE", {"\n", "2", "\n", "", "EOF"}},
  };
  for (const Case& c : cases) {
    CScriptTokens t;
    ASSERT_TRUE(t.LoadText("s", c.text));
    for (const std::string& r : c.reads) EXPECT_EQ(t.NextToken(), r) << c.text;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(t.NextToken(), "EOF");
  }
}

TEST(ScriptTokens, FindLabel) {
  CScriptTokens t;
  ASSERT_TRUE(t.LoadText("s", "top:\r\na\r\nmid:\r\nb\r\n"));
  // Each line is one token and five of stamp, which puts "mid:" at 12; a successful search leaves
  // the index one past the label, at 13.
  ASSERT_EQ(t.Tokens()[12], "mid:");

  EXPECT_EQ(t.FindLabel("*mid"), 0);
  EXPECT_EQ(t.GetIndex(), 13);
  EXPECT_EQ(t.FindLabel("*top"), 0);  // found backward
  EXPECT_EQ(t.GetIndex(), 1);
  EXPECT_EQ(t.FindLabel("*none"), -1);
  EXPECT_EQ(t.GetIndex(), 1);
  EXPECT_EQ(t.FindLabel(""), -1);
  EXPECT_EQ(t.FindLabel("*"), -1);  // looks for ":" alone
  t.SetIndex(t.GetCount());
  t.NextToken();  // past the end
  EXPECT_EQ(t.FindLabel("#mid"), 0);  // only the first character is dropped
  EXPECT_EQ(t.GetIndex(), 13);
}

TEST(ScriptTokens, LoadFromAnArchive) {
  TempDir dir;
  CPackFile pack;
  ASSERT_TRUE(OpenPack(dir / "system.pkd", {{"SCP\\a.scp", "x y"}, {"SCP\\empty.scp", ""}}, &pack));

  CScriptTokens t;
  t.line = 42;
  ASSERT_TRUE(t.Load("scp\\A.SCP", pack));
  EXPECT_EQ(t.GetName(), "scp\\A.SCP");
  EXPECT_EQ(t.line, 42);  // a load leaves the line alone
  EXPECT_EQ(t.Tokens(), Join({{"x", "y"}, Stamp(2), {""}}));

  // The reader still holds the script loaded above, so these rows also show that a failed load
  // discards it. An empty file fails like a missing one.
  for (const char* name : {"SCP\\missing.scp", "SCP\\empty.scp", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(t.Load(name, pack));
    EXPECT_EQ(t.GetCount(), -1);
    EXPECT_EQ(t.GetIndex(), 0);
    EXPECT_EQ(t.NextToken(), "EOF");
    EXPECT_EQ(t.FindLabel("*x"), -1);
  }
}

}  // namespace
