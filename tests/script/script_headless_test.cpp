// The sample game's first script run by the built program without a
// display: its variables, conditions and their log lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/adv_process.h"
#include "app/settings.h"
#include "platform/text_convert.h"
#include "sample_game.h"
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
  const std::vector<std::string> args = {"--headless", "--start", "startup", "--frames", "60", "--step-ms", "16",
                                         "--log-stderr"};

  // The first story: $SYS[0] becomes 1 and the variables are set; then
  // the story waits for the message window to fade in, which is the story
  // frame's to run (the branches that follow are run in-process by the
  // sample story test).
  const AdvRun first = RunSampleGame(game, args);
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_TRUE(InOrder(first.output, {"システム変数 : $SYS[0] (0) -> (1)", "好感度変数 : $FAV[0] (0) -> (3)",
                                     "ローカル変数 : $[0] (0) -> (1)", "ローカル変数 : $[0] (1) -> (2)"}));
  EXPECT_EQ(first.output.find(SjisToUtf8("not built yet")), std::string::npos) << first.output;
  std::string stored = ReadFileBytes(game + "/system.dat");
  ASSERT_EQ(stored.size(), kSettingsSize);
  EXPECT_EQ(SysVariable(stored, 0), 1);

  // The second: $SYS[0] was kept.
  const AdvRun second = RunSampleGame(game, args);
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_TRUE(InOrder(second.output, {"システム変数 : $SYS[0] (1) -> (2)"}));
  stored = ReadFileBytes(game + "/system.dat");
  ASSERT_EQ(stored.size(), kSettingsSize);
  EXPECT_EQ(SysVariable(stored, 0), 2);
}

}  // namespace
