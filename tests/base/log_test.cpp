/*
 * Checks how log lines are built, kept in memory and written out scrambled. LogMessage and
 * LogWrite put a source and line number in front of the message and hand it to the global gLog,
 * while Append stores text without that header. Lines wait in the queue until a write succeeds,
 * which appends them to the file and empties the queue; a failed write leaves them. The ring test
 * uses a small buffer of its own to reach the byte limit.
 */
#include "base/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/game_path.h"
#include "platform/sjis_literal.h"
#include "base/scramble.h"
#include "temp_dir.h"

namespace {

// gLog is shared by the whole process, so it is emptied on both sides of a test to keep lines from
// leaking into the next.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog.Clear(); }
  void TearDown() override { gLog.Clear(); }
};

TEST_F(LogTest, LineForm) {
  struct Case {
    std::string message, source;
    int line;
    std::string stored;
  } cases[] = {
      {"abc", "", 0, "[ : 0] abc\n"},
      {"DirectSound Create", "InitInstance", 0, "[InitInstance : 0] DirectSound Create\n"},
      {"x", "SCP\\a.scp", -12, "[SCP\\a.scp : -12] x\n"},
      {"ends\n", "", 0, "[ : 0] ends\n"},          // no second line end
      {"mid\nmore", "", 0, "[ : 0] mid\nmore"},    // a newline anywhere: none added
      {SJIS("日本語"), "s", 3, SJIS("[s : 3] 日本語\n")},
  };
  for (const Case& c : cases) {
    gLog.Clear();
    if (c.source.empty() && c.line == 0)
      LogMessage(1, c.message);
    else
      LogWrite(2, c.message, c.source, c.line);
    ASSERT_EQ(gLog.Lines().size(), 1u);
    EXPECT_EQ(gLog.Lines()[0], c.stored);
  }
  gLog.Clear();
  LogMessage(0, "abc");
  EXPECT_EQ(gLog.Lines()[0].size(), 10u + 1);  // ten bytes and the line end
}

TEST_F(LogTest, LongLinesAreCutTo1023Bytes) {
  LogMessage(0, std::string(2000, 'x'));
  ASSERT_EQ(gLog.Lines().size(), 1u);
  // The header "[ : 0] " takes 7 of the 1023 bytes, leaving 1016 for the message. The line end is
  // added after the cut, so the stored line has 1024.
  EXPECT_EQ(gLog.Lines()[0], "[ : 0] " + std::string(1023 - 7, 'x') + "\n");
}

TEST_F(LogTest, EchoSeesEveryLine) {
  std::vector<std::string> seen;
  gLog.SetEcho([&](const std::string& l) { seen.push_back(l); });
  LogMessage(0, "a");
  EXPECT_TRUE(gLog.Append("b"));
  // The echo holds a reference to the local seen, so it must be removed before the test returns.
  gLog.SetEcho(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"[ : 0] a\n", "b\n"}));
}

// The bytes of the file: every line scrambled, each scrambled 0x0A stored as
// 0x0D 0x0A.
std::string Expected(const std::string& text) {
  std::string out;
  for (char c : text) {
    const char s = static_cast<char>(ScrambleByte(static_cast<uint8_t>(c)));
    // The test is on the scrambled byte: a line end in the text gets a 0x0D only if it scrambles
    // to 0x0A.
    if (s == '\x0A') out += '\x0D';
    out += s;
  }
  return out;
}

TEST_F(LogTest, FileIsScrambledWithTextModeLineEndsAndAppended) {
  TempDir dir;
  const std::string path = dir / "x_20240102.log";
  // The bytes that scramble to 0x0A and 0x0D.
  const char to_lf = static_cast<char>(RestoreByte(0x0A));
  const char to_cr = static_cast<char>(RestoreByte(0x0D));
  gLog.Append(std::string("a") + to_lf + to_cr + "b");
  LogMessage(0, "second");
  gLog.WriteFileAt(path);
  EXPECT_TRUE(gLog.Lines().empty());
  const std::string first_run = std::string("a") + to_lf + to_cr + "b\n" + "[ : 0] second\n";
  const std::string bytes = ReadFileBytes(path);
  EXPECT_EQ(bytes, Expected(first_run));
  // The scrambled 0x0A became 0D 0A, the scrambled 0x0D stayed alone.
  EXPECT_EQ(bytes.substr(1, 3), "\x0D\x0A\x0D");

  LogMessage(0, "next run");
  gLog.WriteFileAt(path);
  EXPECT_EQ(ReadFileBytes(path), Expected(first_run) + Expected("[ : 0] next run\n"));
}

TEST_F(LogTest, AFailedWriteKeepsTheLines) {
  TempDir dir;
  LogMessage(0, "kept");
  gLog.WriteFileAt(dir / "no-such-dir/x.log");
  EXPECT_EQ(gLog.Lines().size(), 1u);
}

// A local date as localtime gives it: years from 1900, months from 0.
std::tm LocalDate(int year, int month, int day) {
  std::tm date{};
  date.tm_year = year - 1900;
  date.tm_mon = month - 1;
  date.tm_mday = day;
  return date;
}

TEST_F(LogTest, FileNameCarriesTheDate) {
  const struct {
    const char* prefix;
    int year, month, day;
    const char* want;
  } cases[] = {
      {"game", 2027, 1, 3, "game_20270103.log"},
      {"game", 2024, 12, 31, "game_20241231.log"},
      {"", 2007, 12, 6, "_20071206.log"},
      {"x", 2000, 1, 1, "x_20000101.log"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LogFileName(c.prefix, LocalDate(c.year, c.month, c.day)), c.want) << c.want;
}

TEST_F(LogTest, FileNameIsOneNameBesideTheExecutable) {

  // Separators in the name cannot lead elsewhere.
  const std::string name = "../adv-log-test-" + std::to_string(getpid()) + "_20240109.log";
  // The slash becomes an underscore, which keeps the file in the executable's directory; the
  // process id keeps test runs side by side from sharing it.
  const std::string expected = GetExeDir() + "/.._adv-log-test-" + std::to_string(getpid()) + "_20240109.log";
  LogMessage(0, "x");
  gLog.WriteFile(name);
  EXPECT_TRUE(std::filesystem::exists(expected));
  EXPECT_EQ(ReadFileBytes(expected), Expected("[ : 0] x\n"));
  std::filesystem::remove(expected);

  for (const char* refused : {"", ".", ".."}) {
    LogMessage(0, "y");
    gLog.WriteFile(refused);
    EXPECT_FALSE(gLog.Lines().empty()) << refused;
    // A refused name leaves the line queued, so it is cleared before the next name is tried.
    gLog.Clear();
  }
}

// The queue keeps the newest whole lines within its bytes; the file
// begins with a line that counts the dropped ones.
TEST(LogRingTest, KeepsTheNewestWholeLinesAndCountsTheDropped) {
  CLogBuffer log(100);
  std::vector<std::string> all;
  for (int i = 0; i < 40; ++i) {
    all.push_back("line " + std::to_string(i) + "\n");  // 7 or 8 bytes
    log.Append(all.back());
  }
  size_t kept = 0;
  for (const std::string& line : log.Lines()) kept += line.size();
  EXPECT_EQ(log.KeptBytes(), kept);
  EXPECT_LE(kept, 100u);
  EXPECT_GT(kept + 8, 100u) << "no more was dropped than needed";
  // Stops the test if the counts are off, since the comparison below steps back from the end of
  // all by the number of kept lines.
  ASSERT_EQ(log.DroppedLines() + log.Lines().size(), all.size());
  EXPECT_TRUE(std::equal(log.Lines().begin(), log.Lines().end(), all.end() - log.Lines().size()))
      << "the newest lines, in order";
  EXPECT_EQ(log.DroppedLinesNote(), "[ : 0] log: " + std::to_string(log.DroppedLines()) +
                                        " earlier lines were dropped; the last 100 bytes of lines are kept\n");

  TempDir dir;
  log.WriteFileAt(dir / "ring.log");
  // 12 lines of 8 bytes fit in 100.
  std::string want = "[ : 0] log: 28 earlier lines were dropped; the last 100 bytes of lines are kept\n";
  for (size_t i = all.size() - 12; i < all.size(); ++i) want += all[i];
  EXPECT_EQ(ReadFileBytes(dir / "ring.log"), Expected(want));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(log.DroppedLines(), 0u) << "the count starts again with the queue";
  EXPECT_EQ(log.DroppedLinesNote(), "");

  // A line longer than the whole ring stays, alone.
  log.Append("short");
  // At 301 bytes with its line end this exceeds the 100 on its own. It pushes out short, the first
  // drop since the write, and is itself pushed out by next, the second.
  log.Append(std::string(300, 'z'));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].size(), 301u);
  EXPECT_EQ(log.DroppedLines(), 1u);
  log.Append("next");
  EXPECT_EQ(log.Lines(), std::deque<std::string>{"next\n"});
  EXPECT_EQ(log.DroppedLines(), 2u);
}

}  // namespace
