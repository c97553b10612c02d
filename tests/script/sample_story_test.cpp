// The sample game's first script in the whole game object, in-process
// without a window: the test plays the story frame's part (types each page
// at once, passes each pause and page end as a click would, ends the
// window fade and the timed wait) and follows the pages, the log and the
// scene record the script leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/log.h"
#include "layer_fixture.h"
#include "platform/sjis_literal.h"
#include "sample_game_fixture.h"

namespace {

struct Page {
  std::string name;
  std::vector<std::string> lines;
  uint8_t plate;
  bool operator==(const Page&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Page& p) {
  out << "{" << p.name << " plate " << int(p.plate) << ":";
  for (const std::string& l : p.lines) out << " [" << l << "]";
  return out << "}";
}

// What the story frame does with the waits of the text commands, in the
// simplest way: every page types at once and every pause and page end is
// clicked through in the next frame.
struct PagingStoryFrame {
  static inline std::vector<Page>* pages = nullptr;
  // The window's alpha while it fades in; @textwindow show starts it
  // transparent.
  static inline float window_alpha = 0.0f;

  static void Proc(CADV& a) {
    CStoryState& state = a.Story().State();
    switch (state.Script()) {
      case 0:
        if (!state.TimedWaitActive() && !state.EffectBusy()) RunStoryScript(a);
        break;
      case 1: {
        if (a.Story().Sound().Voices().IsPending()) a.Story().Sound().PlayQueuedVoice();
        const int result = a.MessageWindow().Box().PutText(1);
        if (result == 1) {
          const CTEXTBOX& box = a.MessageWindow().Box();
          pages->push_back({box.GetName(), {box.GetLine(0), box.GetLine(1), box.GetLine(2)}, box.IsNameWindowShown()});
        }
        if (a.Story().History().TextNowait() == 0 || result == 2) a.MessageWindow().Box().ShowWaitIcon(1);
        state.SetScript(result == 2 ? 2 : 3);
        break;
      }
      case 2:  // a click after the pause sign: typing goes on, the next voice is due
      case 3:  // a click after the page: the story goes on
        a.MessageWindow().Box().ShowWaitIcon(0);
        a.Story().Sound().Voices().SetPending();
        state.SetScript(state.Script() == 2 ? 1 : 0);
        break;
      case 15:  // the window fades in at one alpha unit per millisecond
        window_alpha += static_cast<float>(a.FrameMs());
        a.MessageWindow().Box().SetAlpha(static_cast<int>(window_alpha));
        if (window_alpha > 256.0f) {
          window_alpha = 0.0f;  // for the next fade-in
          a.MessageWindow().ShowByPlayer();
          state.SetScript(0);
        }
        break;
      default:
        break;
    }
  }

  static void Flip(CADV& a) {
    a.Story().State().CountTimedWait(a.FrameMs());
    StoryLayersFlip(a);
    if (!a.MessageWindow().HiddenByScript()) a.MessageWindow().Box().Draw(static_cast<int>(a.FrameMs()));
  }
};

class SampleStory : public SampleGameTest {
 protected:
  void SetUp() override {
    SampleGameTest::SetUp();
    if (HasFatalFailure()) return;
    screens_.Set(kModeStory, &PagingStoryFrame::Proc, &PagingStoryFrame::Flip);
    screens_.Install(host_.adv());
    PagingStoryFrame::pages = &pages_;
    PagingStoryFrame::window_alpha = 0.0f;
    gLog.Clear();
  }
  void TearDown() override {
    SampleGameTest::TearDown();
    PagingStoryFrame::pages = nullptr;
    gLog.Clear();
  }

  // Runs the start script as a new story until it moves on to the next
  // script; the log of the run.
  std::string PlayStartup() {
    pages_.clear();
    gLog.Clear();
    EXPECT_TRUE(host_.adv().Seams().Begin(kStartup, StoryStart::kNewGame));
    for (int frame = 0; frame < 2000 && host_.adv().Story().Interpreter().Tokens().GetName() == kStartup; ++frame)
      host_.Frame();
    EXPECT_NE(host_.adv().Story().Interpreter().Tokens().GetName(), kStartup) << "the script did not reach its end";
    std::string log;
    for (const std::string& line : gLog.Lines()) log += line;
    return log;
  }

  static ::testing::AssertionResult InOrder(const std::string& log, const std::vector<std::string>& texts) {
    size_t at = 0;
    for (const std::string& text : texts) {
      const size_t found = log.find(text, at);
      if (found == std::string::npos) return ::testing::AssertionFailure() << "missing after " << at << ": " << text;
      at = found + text.size();
    }
    return ::testing::AssertionSuccess();
  }

  static constexpr const char* kStartup = "SCP\\startup.scp";

  CTestScreens screens_;
  std::vector<Page> pages_;
};

const Page kMina = {SJIS("ミナ"), {SJIS("はじめまして、ミナです。▽"), SJIS("今日はわたしも案内しますね。"), ""}, 1};
const Page kAffection = {SJIS("案内役"), {SJIS("案内役の好感度が上がりました。"), "", ""}, 1};
const Page kDigits = {SJIS("ナレーション"), {SJIS("丸数字も表示できます。①②③"), "", ""}, 0};
const Page kLast = {"", {SJIS("これで最初のスクリプトはおしまいです。"), "", ""}, 0};

void Put32(std::vector<uint8_t>& b, size_t off, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[off + i] = static_cast<uint8_t>(v >> (8 * i));
}
void PutText(std::vector<uint8_t>& b, size_t off, const std::string& text) {
  std::memcpy(b.data() + off, text.data(), text.size());
}

TEST_F(SampleStory, TheStartScriptShowsItsSpeakersPagesAndLeavesItsRecord) {
  const std::string log = PlayStartup();
  CADV& a = host_.adv();
  EXPECT_TRUE(InOrder(log, {SJIS("システム変数 : $SYS[0] (0) -> (1)"), SJIS("好感度変数 : $FAV[0] (0) -> (3)"),
                            SJIS("ローカル変数 : $[0] (0) -> (1)"), SJIS("ローカル変数 : $[0] (1) -> (2)"),
                            "@font_load. : circled_digits.bmp", SJIS("if条件分岐"), SJIS("式の結果(true)"),
                            SJIS("if条件分岐"), SJIS("式の結果(true)"), SJIS("好感度変数 : $FAV[0] (3) -> (4)"),
                            SJIS("if条件分岐"), SJIS("式の結果(true)")}))
      << log;
  EXPECT_EQ(log.find(SJIS("式の結果(false)")), std::string::npos) << log;
  EXPECT_EQ(log.find(SJIS("キャラ名番号")), std::string::npos) << log;
  EXPECT_EQ(log.find("not found"), std::string::npos) << log;

  const Page welcome = {SJIS("案内役"), {SJIS("サンプルゲームへようこそ。"), SJIS("クリックで先へ進みます。"), ""}, 1};
  EXPECT_EQ(pages_, (std::vector<Page>{welcome, kMina, kAffection, kDigits, kLast}));

  // The backlog and the history hold the five texts.
  ASSERT_EQ(a.Story().History().Count(), 5);
  EXPECT_STREQ(a.Story().History().Backlog(1).name, SJIS("ミナ"));
  EXPECT_STREQ(a.Story().History().Backlog(1).lines[1], SJIS("今日はわたしも案内しますね。"));
  EXPECT_EQ(a.Story().History().Backlog(3).name_plate, 0);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(a.Story().History().Entry(k).version, kSaveRecordVersion);

  // The live record after the last text, byte for byte at its offsets.
  CScriptTokens startup;
  ASSERT_TRUE(startup.Load(kStartup, host_.archives().system));
  const std::vector<std::string>& tokens = startup.Tokens();
  const int last_text = static_cast<int>(std::find(tokens.rbegin(), tokens.rend(), "@text,0") - tokens.rbegin());
  std::vector<uint8_t> expected(kSaveRecordSize, 0);
  Put32(expected, 0x0000, 1000);
  PutText(expected, 0x0004, kStartup);
  Put32(expected, 0x0044, static_cast<uint32_t>(static_cast<int>(tokens.size()) - 1 - last_text));
  for (size_t i = 0; i < 6; ++i) Put32(expected, 0x01D4 + 4 * i, 255);  // no character shown: buffers at rest
  for (size_t i = 0; i < 128; ++i) {
    expected[0x0CA8 + 22 * i + 18] = 0xFF;  // every entry not defined: colour 0xFFFF
    expected[0x0CA8 + 22 * i + 19] = 0xFF;
  }
  const struct {
    size_t index;
    std::string name;
    uint16_t color;
    uint8_t plate;
  } speakers[] = {{1, SJIS("案内役"), 0xFFFF, 1}, {2, SJIS("ミナ"), 0x0FCE, 1}, {3, SJIS("ナレーション"), 0x0CCC, 0}};
  for (const auto& s : speakers) {
    const size_t off = 0x0CA8 + 22 * s.index;
    PutText(expected, off, s.name);
    expected[off + 18] = static_cast<uint8_t>(s.color);
    expected[off + 19] = static_cast<uint8_t>(s.color >> 8);
    expected[off + 20] = s.plate;
  }
  // Each character buffer's alpha as the layer holds it (no character is
  // shown in the start script).
  for (int grid = 0; grid < CChrLayer::kChrGrids; ++grid)
    Put32(expected, 0x01D4 + 4 * grid, static_cast<uint32_t>(a.LayerPictures().ChrCell(grid, 0, 0).GetAlpha(0)));
  PutText(expected, 0x01FD + 64, "bg01.png");  // the background, loaded into channel 1
  Put32(expected, 0x02C0, 1);                  // and shown there
  expected[0x17A8] = 0;  // the narrator's page before the last had no name plate
  expected[0x17F8] = 1;  // rollback enabled
  PutText(expected, 0x17F9, SJIS("序章\n案内役と"));  // the slot comment set after the last text
  Put32(expected, 0x1838, 4);  // $FAV[0]
  Put32(expected, 0x185C, 2);  // $[0]
  std::vector<uint8_t> bytes(kSaveRecordSize);
  a.Story().History().Live().Serialize(bytes.data());
  for (size_t i = 0; i < kSaveRecordSize; ++i) EXPECT_EQ(bytes[i], expected[i]) << "offset 0x" << std::hex << i;
}

TEST_F(SampleStory, TheSecondStoryTakesTheOtherBranch) {
  PlayStartup();
  const std::string log = PlayStartup();
  EXPECT_TRUE(InOrder(log, {SJIS("システム変数 : $SYS[0] (1) -> (2)"), SJIS("if条件分岐"), SJIS("式の結果(false)"), SJIS("if条件分岐"),
                            SJIS("式の結果(true)")}))
      << log;
  const Page back = {SJIS("案内役"), {SJIS("おかえりなさい。"), SJIS("また遊びに来てくれましたね。"), ""}, 1};
  EXPECT_EQ(pages_, (std::vector<Page>{back, kMina, kAffection, kDigits, kLast}));
}

}  // namespace
