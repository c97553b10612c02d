// The read-text record: text.dat's bytes, loading and saving through the
// game object, the key of long names, and the skip test's query.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "adv_test_host.h"
#include "interpreter_fixture.h"
#include "app/adv.h"
#include "base/log.h"
#include "lone_game.h"
#include "platform/sjis_literal.h"
#include "base/scramble.h"
#include "script/read_text.h"
#include "temp_dir.h"
#include "test_game.h"

namespace {

constexpr const char* kFailure = SJIS("text.datのopenに失敗しました。既読データーが失われます。");

bool LogHas(const std::string& part) {
  for (const std::string& line : gLog.Lines())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// One restored record: the name zero-filled to 32 bytes, then the line.
std::string Record(const std::string& name, int32_t line) {
  std::string r(kReadTextRecordSize, '\0');
  r.replace(0, name.size(), name);
  const uint32_t v = static_cast<uint32_t>(line);
  for (int i = 0; i < 4; ++i) r[kReadTextNameSize + i] = static_cast<char>(v >> (8 * i));
  return r;
}

std::string Scrambled(std::string bytes) {
  for (char& c : bytes) c = static_cast<char>(ScrambleByte(static_cast<uint8_t>(c)));
  return bytes;
}

// A game object alone, in a temporary game directory.
class ReadTextFileTest : public InterpreterTest {
 protected:
  std::string TextDat() const { return dir() / "text.dat"; }
};

TEST_F(ReadTextFileTest, SavedBytesAreScrambledRecordsInNameOrder) {
  ASSERT_FALSE(adv().ReadText().LoadTextDat());  // no file yet
  adv().ReadText().MarkTextRead("SCP\\startup.scp", 40);
  adv().ReadText().MarkTextRead("SCP\\ch01.scp", 7);
  adv().ReadText().MarkTextRead("SCP\\Z.scp", -3);  // upper case sorts before lower case
  ASSERT_TRUE(adv().ReadText().SaveReadTextData());
  const std::string expected =
      Record("SCP\\Z.scp", 0) + Record("SCP\\ch01.scp", 7) + Record("SCP\\startup.scp", 40);
  EXPECT_EQ(ReadFileBytes(TextDat()), Scrambled(expected));
  // An entry starts at 0 and is only ever raised, so Z stays at 0.
  EXPECT_EQ(adv().ReadText().ReadTextLine("SCP\\Z.scp"), 0);
}

TEST_F(ReadTextFileTest, LoadTakesWholeRecordsAndTheLaterOfTwoNames) {
  const std::string name32(32, 'n');  // fills the field, no terminator
  const std::string bytes = Record("SCP\\a.scp", 12) + Record("SCP\\b.scp", 30) + Record("SCP\\a.scp", 5) +
                            name32 + std::string("\x09\x00\x00\x00", 4) +
                            Record("SCP\\c.scp", 99).substr(0, 8);  // a partial record
  dir().Write("text.dat", Scrambled(bytes));
  ASSERT_TRUE(adv().ReadText().LoadTextDat());
  const ReadTextLines want = {{"SCP\\a.scp", 5}, {"SCP\\b.scp", 30}, {name32.substr(0, 31), 9}};
  EXPECT_EQ(adv().ReadText().Lines(), want);

  // Bytes after a name's terminator are ignored.
  std::string with_tail = Record("SCP\\d.scp", 0x01020304);
  with_tail[20] = 'x';
  dir().Write("text.dat", Scrambled(with_tail));
  ASSERT_TRUE(adv().ReadText().LoadTextDat());
  EXPECT_EQ(adv().ReadText().Lines(), (ReadTextLines{{"SCP\\d.scp", 0x01020304}}));
}

TEST_F(ReadTextFileTest, MissingFileStartsEmptyAndIsCreated) {
  EXPECT_FALSE(adv().ReadText().LoadTextDat());
  EXPECT_TRUE(LogHas(kFailure));
  EXPECT_TRUE(adv().ReadText().Lines().empty());
  adv().ReadText().MarkTextRead("SCP\\a.scp", 3);
  ASSERT_TRUE(adv().ReadText().SaveReadTextData());
  EXPECT_EQ(ReadFileBytes(TextDat()), Scrambled(Record("SCP\\a.scp", 3)));
}

TEST_F(ReadTextFileTest, UnreadableFileIsNeverSavedOver) {
  struct Case {
    const char* what;
    bool as_directory;  // else a file without read permission
  };
  for (const Case& c : {Case{"directory", true}, Case{"no permission", false}}) {
    SCOPED_TRACE(c.what);
    if (!c.as_directory && geteuid() == 0) continue;  // root reads anything
    std::filesystem::remove_all(TextDat());
    const std::string stored = Scrambled(Record("SCP\\a.scp", 50));
    if (c.as_directory) {
      std::filesystem::create_directory(TextDat());
    } else {
      dir().Write("text.dat", stored);
      chmod(TextDat().c_str(), 0200);
    }
    gLog.Clear();
    EXPECT_FALSE(adv().ReadText().LoadTextDat());
    EXPECT_TRUE(LogHas(kFailure));
    EXPECT_TRUE(adv().ReadText().Lines().empty());

    adv().ReadText().MarkTextRead("SCP\\a.scp", 2);
    gLog.Clear();
    EXPECT_FALSE(adv().ReadText().SaveReadTextData());
    EXPECT_TRUE(LogHas(kFailure));
    EXPECT_EQ(adv().ReadText().ReadTextLine("SCP\\a.scp"), 2) << "the progress stays in memory";
    if (c.as_directory) {
      EXPECT_TRUE(std::filesystem::is_directory(TextDat()));
    } else {
      chmod(TextDat().c_str(), 0600);
      EXPECT_EQ(ReadFileBytes(TextDat()), stored);
    }
  }
}

TEST_F(ReadTextFileTest, NothingIsSavedBeforeTheRecordWasLoaded) {
  const std::string stored = Scrambled(Record("SCP\\a.scp", 50));
  dir().Write("text.dat", stored);
  adv().ReadText().MarkTextRead("SCP\\b.scp", 1);
  EXPECT_FALSE(adv().ReadText().SaveReadTextData());
  EXPECT_EQ(ReadFileBytes(TextDat()), stored);
}

TEST_F(ReadTextFileTest, MarkRaisesOnlyAndSurvivesARun) {
  ASSERT_FALSE(adv().ReadText().LoadTextDat());
  // script, line; what the entry holds after it.
  struct Step {
    const char* name;
    int32_t line;
    int32_t want;
  };
  const Step steps[] = {
      {"SCP\\a.scp", 0, 0}, {"SCP\\a.scp", 40, 40}, {"SCP\\a.scp", 20, 40}, {"SCP\\a.scp", 41, 41},
      {"SCP\\b.scp", -5, 0},
  };
  for (const Step& s : steps) {
    adv().ReadText().MarkTextRead(s.name, s.line);
    EXPECT_EQ(adv().ReadText().ReadTextLine(s.name), s.want) << s.name << " " << s.line;
  }
  const ReadTextLines before = adv().ReadText().Lines();
  ASSERT_TRUE(adv().ReadText().SaveReadTextData());
  // The game object is larger than a thread's stack: on the heap, as the
  // program holds it in a static object.
  auto next_run = std::make_unique<CTestGame>(archives());
  ASSERT_TRUE(next_run->ReadText().LoadTextDat());
  EXPECT_EQ(next_run->ReadText().Lines(), before);
}

TEST(ReadTextKey, LongNamesAreCutToWholeCharacters) {
  const std::string kana = "\x82\xa0";  // one double-byte character
  struct Case {
    std::string name;
    std::string key;
  };
  const Case cases[] = {
      {"SCP\\startup.scp", "SCP\\startup.scp"},
      {std::string(31, 'a'), std::string(31, 'a')},
      {std::string(32, 'a'), std::string(31, 'a')},
      {std::string(70, 'a'), std::string(31, 'a')},
      // A double-byte character over bytes 30 and 31 does not fit.
      {std::string(30, 'a') + kana + "b", std::string(30, 'a')},
      {std::string(29, 'a') + kana + "b", std::string(29, 'a') + kana},
      {std::string("ab\0cd", 5), "ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadTextKey(c.name), c.key) << c.name;
}

TEST_F(ReadTextFileTest, LongScriptNamesKeepTheirProgressAcrossRuns) {
  const std::string long_name = "SCP\\" + std::string(40, 'x') + ".scp";
  ASSERT_FALSE(adv().ReadText().LoadTextDat());
  adv().ReadText().MarkTextRead(long_name, 17);
  ASSERT_TRUE(adv().ReadText().SaveReadTextData());
  EXPECT_EQ(ReadFileBytes(TextDat()).size(), kReadTextRecordSize);
  // The game object is larger than a thread's stack: on the heap, as the
  // program holds it in a static object.
  auto next_run = std::make_unique<CTestGame>(archives());
  ASSERT_TRUE(next_run->ReadText().LoadTextDat());
  EXPECT_EQ(next_run->ReadText().ReadTextLine(long_name), 17);
}

TEST_F(ReadTextFileTest, TextCountsAsReadBelowTheRecordedLine) {
  adv().Story().Interpreter().Tokens().LoadText("SCP\\a.scp", "x\r\ny\r\nz\r\n");
  adv().ReadText().MarkTextRead("SCP\\a.scp", 3);
  struct Case {
    int line;
    bool skip_unread;
    bool read;
  };
  const Case cases[] = {{2, false, true}, {3, false, false}, {9, false, false}, {9, true, true}};
  for (const Case& c : cases) {
    adv().Story().Interpreter().Tokens().line = c.line;
    adv().Settings().Record().skip_unread = c.skip_unread ? 1 : 0;
    EXPECT_EQ(adv().Story().Interpreter().IsTextRead(), c.read) << "line " << c.line;
  }
  adv().Settings().Record().skip_unread = 0;
  adv().Story().Interpreter().Tokens().LoadText("SCP\\new.scp", "x\r\n");
  adv().Story().Interpreter().Tokens().line = 0;
  EXPECT_FALSE(adv().Story().Interpreter().IsTextRead()) << "a script without an entry reads as line 0";
}

// The game object reads text.dat in its set-up and saves it when the
// window is closed and when the player quits from the confirm dialog.
TEST(ReadTextGame, InitLoadsAndBothWaysOutSave) {
  struct Case {
    const char* what;
    void (*leave)(AdvTestHost& host);
  };
  const Case cases[] = {
      {"closing the window",
       [](AdvTestHost& host) {
         WindowMessage close;
         close.type = WindowMessageType::kClose;
         WndProc(host.loop(), host.adv(), close);
       }},
      {"the dialog's yes to quitting",
       [](AdvTestHost& host) {
         host.adv().AskConfirm(CConfirmDialog::kDialogQuit);
         host.input().SetKey(kDikLeft, true);  // "yes", decided in the same frame
         host.input().SetKey(kDikReturn, true);
         host.Frame();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ScopedChdir cd(dir.path());
    dir.Write("text.dat", Scrambled(Record("SCP\\a.scp", 8)));
    AdvTestHost host;
    ASSERT_TRUE(host.Start());
    EXPECT_EQ(host.adv().ReadText().ReadTextLine("SCP\\a.scp"), 8);
    host.adv().ReadText().MarkTextRead("SCP\\b.scp", 4);
    c.leave(host);
    EXPECT_TRUE(host.PumpMessages()) << "the program ends";
    EXPECT_EQ(ReadFileBytes(dir / "text.dat"), Scrambled(Record("SCP\\a.scp", 8) + Record("SCP\\b.scp", 4)));
  }
}

}  // namespace
