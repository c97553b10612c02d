// The sample game's first script run by the built program without a
// display: its variables, conditions and their log lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "app/adv_process.h"
#include "base/settings.h"
#include "platform/sjis_literal.h"
#include "platform/text_convert.h"
#include "sample_game.h"
#include "script/read_text.h"
#include "temp_dir.h"

namespace {

int32_t SysVariable(const std::string& system_dat, int index) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(system_dat[0x78 + index * 4 + i]);
  return static_cast<int32_t>(v);
}

TEST(ScriptHeadlessTest, TheSampleStartupScriptUsesItsVariablesAndConditions) {
  TempDir temp;
  const std::string game = temp / "game";
  ASSERT_TRUE(BuildFreshSampleGame(game));
  // Ctrl held from the first frame passes the pages without a click.
  const std::string input = temp / "ctrl.txt";
  std::ofstream(input) << "0 keydown Ctrl\n";
  const std::vector<std::string> args = {"--headless", "--start", "startup", "--frames", "60",        "--step-ms",
                                         "16",         "--input", input,     "--log-stderr"};

  // The first story: $SYS[0] becomes 1, the welcome branch runs, and the
  // local counter raises the affection.
  const AdvRun first = RunSampleGame(game, args);
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_TRUE(InOrder(first.output, {SJIS("システム変数 : $SYS[0] (0) -> (1)"), SJIS("好感度変数 : $FAV[0] (0) -> (3)"),
                                     SJIS("ローカル変数 : $[0] (0) -> (1)"), SJIS("ローカル変数 : $[0] (1) -> (2)"),
                                     SJIS("if条件分岐"), SJIS("式の結果(true)"), SJIS("if条件分岐"), SJIS("式の結果(true)"),
                                     SJIS("好感度変数 : $FAV[0] (3) -> (4)"), SJIS("if条件分岐"), SJIS("式の結果(true)")}));
  EXPECT_EQ(first.output.find(SjisToUtf8(SJIS("式の結果(false)"))), std::string::npos) << first.output;
  std::string stored = ReadFileBytes(game + "/system.dat");
  ASSERT_EQ(stored.size(), kSettingsSize);
  EXPECT_EQ(SysVariable(stored, 0), 1);

  // The second: $SYS[0] was kept; the other branch runs.
  const AdvRun second = RunSampleGame(game, args);
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_TRUE(InOrder(second.output, {SJIS("システム変数 : $SYS[0] (1) -> (2)"), SJIS("if条件分岐"), SJIS("式の結果(false)"),
                                      SJIS("if条件分岐"), SJIS("式の結果(true)")}));
  stored = ReadFileBytes(game + "/system.dat");
  ASSERT_EQ(stored.size(), kSettingsSize);
  EXPECT_EQ(SysVariable(stored, 0), 2);
}

// The sample story goes through its scripts with their loads and jumps;
// what it read stays in text.dat for the next run.
TEST(ScriptHeadlessTest, TheSampleStoryCrossesItsScriptsAndKeepsItsReadText) {
  TempDir temp;
  const std::string game = temp / "game";
  ASSERT_TRUE(BuildFreshSampleGame(game));
  // Ctrl held from the first frame passes every page and wait without a
  // click; the sound scene's movie holds the story for its three seconds.
  // Enter, pressed every few frames, takes the first way of each choice.
  const std::string input = temp / "keys.txt";
  {
    std::ofstream keys(input);
    keys << "0 keydown Ctrl\n";
    for (int frame = 100; frame < 400; frame += 4) keys << frame << " key Enter\n";
  }
  const std::vector<std::string> args = {"--headless", "--start", "startup", "--frames", "400", "--step-ms", "16",
                                         "--input", input, "--log-stderr"};
  auto read_text = [&game]() {
    const std::string bytes = ReadFileBytes(game + "/text.dat");
    ReadTextLines lines;
    ParseReadText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &lines);
    return lines;
  };
  const std::string no_text_dat = SJIS("text.datのopenに失敗しました。既読データーが失われます。");

  const AdvRun first = RunSampleGame(game, args);
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_TRUE(InOrder(first.output, {no_text_dat, "Load Script [sound_scene.scp]", "BGM loaded.. [bgm01.ogg]",
                                     SJIS("f1add.mpg[0] のムービーをオープンしました。"), "BGM loaded.. [bgm03.ogg]",
                                     "Load Script [ch01.scp]", SJIS("JUMP : ラベル *middle "),
                                     SJIS("JUMP : ラベル *end "), SJIS("思い出フラグ[1]を設定しました。"),
                                     "Load Script [ch02.scp]", "Load Script [choices.scp]",
                                     SJIS("JUMP : ラベル *forest "), "Load Script [choice_timed.scp]",
                                     SJIS("JUMP : ラベル *bridge "), "Load Script [bg_scene.scp]"}));
  const ReadTextLines after_first = read_text();
  for (const char* name : {"SCP\\startup.scp", "SCP\\ch01.scp", "SCP\\ch02.scp"}) {
    ASSERT_EQ(after_first.count(name), 1u) << name;
    EXPECT_GT(after_first.at(name), 1) << name;
  }
  const std::string data = ReadFileBytes(game + "/data.dat");
  ASSERT_EQ(data.size(), 316u);
  EXPECT_EQ(data[256], 1) << "memories flag 0";
  EXPECT_EQ(data[286], 1) << "movie flag 0";

  const AdvRun second = RunSampleGame(game, args);
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(second.output.find(SjisToUtf8(no_text_dat)), std::string::npos) << second.output;
  EXPECT_EQ(read_text(), after_first);
}

}  // namespace
