// The sample game's choice scenes run by the built program without a
// display, with scripted input: every way through the choice and the timed
// choice, by the pointer, by the keys and by letting the time run out.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/adv_process.h"
#include "platform/sjis_literal.h"
#include "platform/text_convert.h"
#include "sample_game.h"
#include "temp_dir.h"

namespace {

// At 100 ms a frame the first choice is open from about frame 7 and the
// timed choice (10 s) from about frame 25 of either way; the input comes
// well after.
TEST(ChoiceHeadlessTest, EveryWayThroughTheSampleChoicesIsTaken) {
  TempDir temp;
  const std::string game = temp / "game";
  ASSERT_TRUE(BuildFreshSampleGame(game));

  struct Case {
    const char* name;
    const char* input;
    std::vector<std::string> log;  // in this order
    const char* never;             // must not be logged
  } cases[] = {
      {"the first rows by the pointer: two labels",
       "15 move 400 246\n16 click left\n40 move 400 236\n41 click left\n",
       {SJIS("JUMP : ラベル *forest "), "Load Script [choice_timed.scp]", SJIS("JUMP : ラベル *bridge "),
        "Load Script [bg_scene.scp]"},
       "choice_river"},
      {"the second rows by the pointer: two scripts",
       "15 move 400 306\n16 click left\n40 move 400 268\n41 click left\n",
       {"Load Script [choice_river]", "Load Script [choice_timed.scp]", "Load Script [choice_back]",
        "Load Script [bg_scene.scp]"},
       "JUMP"},
      {"the keys, then the time runs out",
       "15 key Down\n17 key Enter\n",
       {"Load Script [choice_river]", "Load Script [choice_timed.scp]", SJIS("JUMP : ラベル *late "),
        "Load Script [bg_scene.scp]"},
       "choice_back"},
      {"the keys pass over the hidden way",
       "15 key Enter\n40 key Up\n42 key Enter\n",
       {SJIS("JUMP : ラベル *forest "), "Load Script [choice_back]", "Load Script [bg_scene.scp]"},
       "*hidden"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string input = temp / ("input" + std::to_string(++n) + ".txt");
    std::ofstream(input) << c.input;
    const AdvRun run = RunSampleGame(game, {"--headless", "--start", "choices", "--frames", "170", "--step-ms",
                                            "100", "--input", input, "--log-stderr"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(InOrder(run.output, c.log)) << run.output;
    EXPECT_EQ(run.output.find(SjisToUtf8(c.never)), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("not found"), std::string::npos) << run.output;
  }
}

}  // namespace
