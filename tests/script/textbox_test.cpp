// The message window: typing, lines and names, drawing places and alphas,
// the wait icon, the cell effects, the glyph table and the backup. Drawing
// is checked on a device that records every quad; pixels on the offscreen
// device.
#include "script/textbox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "fake_glyph_source.h"
#include "pack_fixture.h"
#include "platform/sjis_literal.h"
#include "resources/glyph_cell.h"
#include "resources/recording_gfx_device.h"
#include "resources/sprite.h"
#include "sample_textbox.h"
#include "temp_dir.h"
#include "textbox_members.h"

namespace {

// One drawn quad as the recording device saw it.
struct Quad {
  float x, y, w, h;
  int alpha[4];
  // 0, 1, 2 as the sprite modes, where 1 is any quad that only darkens
  // what lies below by its alpha (blend mode 1, or black in mode 0); -1
  // for another pair
  int blend;
  CGfxTexture* texture;
  float u, v;  // of the top-left corner
};

std::vector<Quad> Quads(const CRecordingGfxDevice& device) {
  std::vector<Quad> quads;
  uint32_t src = 0;
  uint32_t dest = 0;
  CGfxTexture* texture = nullptr;
  size_t vertex = 0;
  for (const auto& call : device.calls) {
    if (call.kind == CRecordingGfxDevice::Call::kSetRenderState) {
      if (call.what == static_cast<uint32_t>(GfxState::SrcBlend)) src = call.value;
      if (call.what == static_cast<uint32_t>(GfxState::DestBlend)) dest = call.value;
    } else if (call.kind == CRecordingGfxDevice::Call::kSetTexture) {
      texture = call.texture;
    } else if (call.kind == CRecordingGfxDevice::Call::kDraw) {
      const GfxVertex* q = &device.drawn[vertex];
      vertex += 4;
      Quad quad{q[0].x + 0.5f, q[0].y + 0.5f, q[1].x - q[0].x, q[2].y - q[0].y, {}, -1, texture, q[0].u, q[0].v};
      for (int i = 0; i < 4; ++i) quad.alpha[i] = static_cast<int>(q[i].diffuse >> 24);
      if (src == kBlendSrcAlpha && dest == kBlendInvSrcAlpha) quad.blend = (q[0].diffuse & 0xFFFFFFu) == 0 ? 1 : 0;
      if (src == kBlendZero && dest == kBlendInvSrcAlpha) quad.blend = 1;
      if (src == kBlendSrcAlpha && dest == kBlendOne) quad.blend = 2;
      quads.push_back(quad);
    }
  }
  return quads;
}

// A quad's place, size, alpha (corner 0) and blend mode.
struct Expect {
  float x, y, w, h;
  int alpha;
  int blend;
};

void ExpectQuad(const Quad& q, const Expect& e, const std::string& what) {
  EXPECT_FLOAT_EQ(q.x, e.x) << what;
  EXPECT_FLOAT_EQ(q.y, e.y) << what;
  EXPECT_FLOAT_EQ(q.w, e.w) << what;
  EXPECT_FLOAT_EQ(q.h, e.h) << what;
  EXPECT_EQ(q.alpha[0], e.alpha) << what;
  EXPECT_EQ(q.blend, e.blend) << what;
}

// The sample game's window pictures in the system archive, a fake glyph font, a
// recording device and a random source that always gives 0.
class TextboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PackMembers members = SampleTextboxMembers();
    ASSERT_FALSE(members.empty());
    for (auto& extra : ExtraMembers()) members.push_back(extra);
    ASSERT_TRUE(OpenPack(dir_ / "system.pkd", members, &pack_));
    gLog.Clear();
    box_ = std::make_unique<CTEXTBOX>(pack_);
    auto fake = std::make_unique<CFakeGlyphSource>();
    fake_ = fake.get();
    box_->SetGlyphSource(std::move(fake));
    ASSERT_TRUE(box_->Create(&device_, 0));
    box_->SetRandomSource([this] { return random_value_; });
    box_->SetPosition(0, 444);
    box_->PutText(-1);
  }
  void TearDown() override {
    box_.reset();
  }

  virtual PackMembers ExtraMembers() { return {}; }

  // The quads of one Draw.
  std::vector<Quad> DrawOnce(int elapsed_ms = 16) {
    // Nothing bound: the first textured quad shows its binding.
    device_.SetTexture(nullptr);
    device_.calls.clear();
    device_.drawn.clear();
    box_->Draw(elapsed_ms);
    return Quads(device_);
  }

  void Page(const char* a, const char* b, const char* c) {
    box_->PutText(-1);
    box_->SetLine(0, a);
    box_->SetLine(1, b);
    box_->SetLine(2, c);
  }

  TempDir dir_;
  CRecordingGfxDevice device_;
  CPackFile pack_;  // the system archive the box reads
  std::unique_ptr<CTEXTBOX> box_;
  CFakeGlyphSource* fake_ = nullptr;
  uint32_t random_value_ = 0;
};

constexpr int kWindowQuads = 100;

TEST_F(TextboxTest, PutTextTypesPagesAsTheLinesSay) {
  using Place = CTEXTBOX::GlyphPlace;
  struct Case {
    const char* what;
    const char* lines[3];
    bool table;  // the glyph table is loaded
    std::vector<int> modes;
    std::vector<int> results;
    std::vector<Place> places;
    int pauses;
  } cases[] = {
      {"2, 0 and 3 characters one at a time", {SJIS("あい"), "", SJIS("うえお")}, false,
       {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 1},
       {{0, 0}, {24, 0}, {0, 64}, {24, 64}, {48, 64}}, 1},
      {"the whole page at once", {SJIS("あい"), SJIS("う"), SJIS("えお")}, false,
       {1, 1}, {1, 1},
       {{0, 0}, {24, 0}, {0, 32}, {0, 64}, {24, 64}}, 1},
      {"one-byte characters count but are passed over", {SJIS("aあbいc"), "", ""}, false,
       {0, 0, 0}, {0, 0, 1},
       {{0, 0}, {24, 0}}, 1},
      {"a pause sign stops typing and types as a blank", {SJIS("あい▽うえ"), SJIS("か"), ""}, false,
       {1, 1}, {2, 1},
       {{0, 0}, {24, 0}, {48, 0}, {72, 0}, {96, 0}, {0, 32}}, 2},
      {"a pause sign stops one-glyph typing too", {SJIS("あ▽い"), "", ""}, false,
       {0, 0, 0, 0}, {0, 2, 0, 1},
       {{0, 0}, {24, 0}, {48, 0}}, 2},
      {"an empty page is complete at once", {"", "", ""}, false,
       {0}, {1}, {}, 1},
      {"circled digits without a table come from the font", {SJIS("①"), "", ""}, false,
       {1}, {1}, {{0, 0}}, 1},
      {"circled digits from the glyph table sit 8 higher", {SJIS("①あ②"), "", ""}, true,
       {1}, {1},
       {{0, -8}, {24, 0}, {48, -8}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.table) {
      ASSERT_TRUE(box_->LoadGlyphTable(kSampleGlyphTable));
    }
    Page(c.lines[0], c.lines[1], c.lines[2]);
    std::vector<int> results;
    for (int mode : c.modes) results.push_back(box_->PutText(mode));
    EXPECT_EQ(results, c.results);
    ASSERT_EQ(box_->GetGlyphCount(), static_cast<int>(c.places.size()));
    for (size_t g = 0; g < c.places.size(); ++g) {
      EXPECT_EQ(box_->GetGlyphPlace(static_cast<int>(g)).x, c.places[g].x) << "glyph " << g;
      EXPECT_EQ(box_->GetGlyphPlace(static_cast<int>(g)).y, c.places[g].y) << "glyph " << g;
    }
    EXPECT_EQ(box_->GetCurrentLine(), -1);
    EXPECT_EQ(box_->GetPauseCount(), c.pauses);
  }
  // The one-byte characters still count as characters of the line.
  Page(SJIS("aあbいc"), "", "");
  EXPECT_EQ(box_->GetLineLength(0), 5);
}

TEST_F(TextboxTest, TheWaitIconFollowsTheTyping) {
  struct Case {
    const char* what;
    const char* line0;
    const char* line1;
    int mode;
    int result;
    int x, y;
  } cases[] = {
      {"a fresh page", nullptr, nullptr, -1, 0, 40, 454},
      {"just after the glyph", SJIS("あ"), "", 0, 0, 64, 454},
      {"on the pause sign's own place", SJIS("あい▽う"), "", 1, 2, 88, 454},
      {"on the second line", SJIS("あ"), SJIS("いう"), 1, 1, 88, 486},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    box_->PutText(-1);
    if (c.line0) {
      box_->SetLine(0, c.line0);
      box_->SetLine(1, c.line1);
      EXPECT_EQ(box_->PutText(c.mode), c.result);
    }
    EXPECT_EQ(box_->GetWaitIconPlace().x, c.x);
    EXPECT_EQ(box_->GetWaitIconPlace().y, c.y);
  }
}

TEST_F(TextboxTest, OverLongLinesAndNamesAreReplaced) {
  std::string thirty;
  for (int i = 0; i < 30; ++i) thirty += SJIS("あ");
  const std::string thirty_one = thirty + SJIS("い");
  struct Case {
    int line;
    std::string text;
    int result;
    std::string stored;
    int length;
  } lines[] = {
      {0, thirty, 0, thirty, 30},
      {1, thirty_one, 0, SJIS("◆文字数制限オーバー◆"), 11},
      {2, "abc" + thirty.substr(6), 0, "abc" + thirty.substr(6), 30},
  };
  for (const Case& c : lines) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(box_->SetLine(c.line, c.text), c.result);
    EXPECT_EQ(box_->GetLine(c.line), c.stored);
    EXPECT_EQ(box_->GetLineLength(c.line), c.length);
  }
  // A bad line number changes nothing.
  for (int bad : {-1, 3}) EXPECT_EQ(box_->SetLine(bad, SJIS("あ")), -1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(box_->GetLine(i), lines[i].stored);

  struct Name {
    std::string name;
    std::string stored;
    int length;
  } names[] = {
      {SJIS("七文字の名前だ"), SJIS("七文字の名前だ"), 7},
      {SJIS("八文字の名前です"), SJIS("◆文字数オーバー"), 8},
      {"", "", 0},
  };
  for (const Name& n : names) {
    SCOPED_TRACE(n.name);
    EXPECT_FALSE(box_->SetName(n.name));
    EXPECT_EQ(box_->GetName(), n.stored);
    EXPECT_EQ(box_->GetNameLength(), n.length);
  }

  box_->SetTextColor(0);
  EXPECT_EQ(box_->GetTextColor(), 1);
  box_->SetTextColor(0x0F00);
  EXPECT_EQ(box_->GetTextColor(), 0x0F00);
}

// The first glyph of the third line with the window at y 444: the glyph at
// (28, 520), its copies before it.
TEST_F(TextboxTest, GlyphsAndTheirStyleCopiesAreDrawnAtTheirPlacesAndAlphas) {
  struct Case {
    int style;
    int alpha;
    int window_alpha;
    std::vector<Expect> glyph;
  } cases[] = {
      {0, 255, 204, {{28, 520, 32, 32, 255, 0}}},
      {1, 255, 204, {{30, 522, 32, 32, 153, 1}, {28, 520, 32, 32, 255, 0}}},
      {2, 255, 204,
       {{27, 519, 32, 32, 153, 1}, {29, 519, 32, 32, 153, 1}, {27, 521, 32, 32, 153, 1},
        {29, 521, 32, 32, 153, 1}, {28, 520, 32, 32, 255, 0}}},
      {1, 100, 80, {{30, 522, 32, 32, 60, 1}, {28, 520, 32, 32, 100, 0}}},
      {1, 0, 0, {{30, 522, 32, 32, 0, 1}, {28, 520, 32, 32, 0, 0}}},
      {2, 0, 0,
       {{27, 519, 32, 32, 0, 1}, {29, 519, 32, 32, 0, 1}, {27, 521, 32, 32, 0, 1},
        {29, 521, 32, 32, 0, 1}, {28, 520, 32, 32, 0, 0}}},
  };
  Page("", "", SJIS("あ"));
  ASSERT_EQ(box_->PutText(1), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " alpha " << c.alpha);
    box_->SetTextStyle(c.style);
    box_->SetAlpha(c.alpha);
    const std::vector<Quad> quads = DrawOnce();
    ASSERT_EQ(quads.size(), kWindowQuads + c.glyph.size());
    // Window cell (c, r) at (32 c, 444 + 32 r): cell (24, 3) is the last.
    ExpectQuad(quads[0], {0, 444, 32, 32, c.window_alpha, 0}, "window cell 0, 0");
    ExpectQuad(quads[kWindowQuads - 1], {768, 540, 32, 32, c.window_alpha, 0}, "window cell 24, 3");
    for (size_t i = 0; i < c.glyph.size(); ++i)
      ExpectQuad(quads[kWindowQuads + i], c.glyph[i], "glyph copy " + std::to_string(i));
  }
  EXPECT_EQ(box_->SetTextStyle(1), 2);
}

TEST_F(TextboxTest, WindowCellsShowTheirOwnTexels) {
  // Window cell (c, r) is sprite 4 c + r; texels as the pictures are cut.
  struct Case {
    int c, r;
    int texture;  // 0 or 1
    float u, v;
  } cases[] = {
      {0, 0, 0, 0, 0},        {7, 3, 0, 224 / 256.f, 96 / 256.f}, {8, 0, 0, 0, 128 / 256.f},
      {15, 3, 0, 224 / 256.f, 224 / 256.f}, {16, 1, 1, 0, 32 / 256.f}, {23, 0, 1, 224 / 256.f, 0},
      {24, 0, 1, 0, 128 / 256.f}, {24, 3, 1, 0, 224 / 256.f},
  };
  box_->SetTextStyle(0);
  const std::vector<Quad> quads = DrawOnce();
  ASSERT_GE(quads.size(), static_cast<size_t>(kWindowQuads));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cell " << c.c << ", " << c.r);
    const Quad& q = quads[4 * c.c + c.r];
    EXPECT_EQ(q.texture, box_->WindowTexture(c.texture).GetTexture().get());
    EXPECT_FLOAT_EQ(q.u, c.u);
    EXPECT_FLOAT_EQ(q.v, c.v);
    EXPECT_FLOAT_EQ(q.x, 32.f * c.c);
    EXPECT_FLOAT_EQ(q.y, 444.f + 32.f * c.r);
  }
}

TEST_F(TextboxTest, TheNamePlateCentresNamesOfUpToEightCharacters) {
  struct Case {
    const char* name;
    float first_x;
  } cases[] = {
      {SJIS("春香"), 76},      // ((7 - 2) x 24) div 2 + 16
      {SJIS("あいう"), 64},    // 16 + 48
      {SJIS("七文字の名前だ"), 16},
      {SJIS("八文字の名前です"), 4}, // the 8-character replacement
  };
  box_->SetTextStyle(1);
  box_->ShowNameWindow(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    box_->SetName(c.name);
    const int n = box_->GetNameLength();
    const std::vector<Quad> quads = DrawOnce();
    ASSERT_EQ(quads.size(), static_cast<size_t>(kWindowQuads + 1 + 2 * n));
    ExpectQuad(quads[kWindowQuads], {0, 396, 224, 48, 204, 0}, "plate");
    EXPECT_FLOAT_EQ(quads[kWindowQuads].u, 32 / 256.f);
    EXPECT_FLOAT_EQ(quads[kWindowQuads].v, 128 / 256.f);
    for (int i = 0; i < n; ++i) {
      const float x = c.first_x + 28.f * i;
      ExpectQuad(quads[kWindowQuads + 1 + 2 * i], {x + 2, 409, 32, 32, 153, 1}, "shadow " + std::to_string(i));
      ExpectQuad(quads[kWindowQuads + 2 + 2 * i], {x, 407, 32, 32, 255, 0}, "glyph " + std::to_string(i));
      // Name glyph i shows texels (32 i, 160) of glyph texture 2.
      EXPECT_EQ(quads[kWindowQuads + 2 + 2 * i].texture, box_->GlyphTexture(1).GetTexture().get());
      EXPECT_FLOAT_EQ(quads[kWindowQuads + 2 + 2 * i].u, 32.f * i / 256.f);
      EXPECT_FLOAT_EQ(quads[kWindowQuads + 2 + 2 * i].v, 160 / 256.f);
    }
  }
  box_->ShowNameWindow(0);
  EXPECT_EQ(DrawOnce().size(), static_cast<size_t>(kWindowQuads));
}

TEST_F(TextboxTest, TheWaitIconChangesFrameEveryThirdFrameOf16Ms) {
  box_->SetTextStyle(0);
  Page(SJIS("あい"), "", "");
  box_->PutText(1);
  box_->ShowWaitIcon(1);
  // Shown: frame 0, then it changes on the first frame and every third.
  std::vector<int> shown;
  std::vector<int> after;
  for (int i = 0; i < 8; ++i) {
    const std::vector<Quad> quads = DrawOnce(16);
    ASSERT_EQ(quads.size(), static_cast<size_t>(kWindowQuads + 2 + 1));
    const Quad& icon = quads.back();
    EXPECT_FLOAT_EQ(icon.x, 40 + 24 * 2);
    EXPECT_FLOAT_EQ(icon.y, 454);
    EXPECT_EQ(icon.alpha[0], 255);
    // Frame f is cell 26 + f of glyph texture 2.
    const int cell = static_cast<int>(icon.u * 8 + 0.5f) + 8 * static_cast<int>(icon.v * 8 + 0.5f);
    shown.push_back(cell - CTEXTBOX::kWaitIconFirstCell);
    after.push_back(box_->GetWaitIconFrame());
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 1, 1, 2, 2, 2, 3}));
  EXPECT_EQ(after, (std::vector<int>{1, 1, 1, 2, 2, 2, 3, 3}));
  // After frame 13 comes frame 0.
  while (box_->GetWaitIconFrame() != 13) DrawOnce(33);
  DrawOnce(33);
  EXPECT_EQ(box_->GetWaitIconFrame(), 0);
  // Hiding keeps the frame; showing again restarts the timer only.
  box_->ShowWaitIcon(0);
  EXPECT_EQ(DrawOnce().size(), static_cast<size_t>(kWindowQuads + 2));
  box_->ShowWaitIcon(1);
  EXPECT_EQ(box_->GetWaitIconFrame(), 0);
  DrawOnce(2);
  EXPECT_EQ(box_->GetWaitIconFrame(), 0);
  DrawOnce(1);
  EXPECT_EQ(box_->GetWaitIconFrame(), 1);
}

TEST_F(TextboxTest, CellEffectsRunTheirCourse) {
  // 16 ms frames; the random source gives the same value for every cell.
  struct Case {
    int kind;
    uint32_t random;
    int end_frame;  // the frame in which the running flag clears
    int first_frame_quads;
    int last_frame_quads;
  } cases[] = {
      // Vanishing: the bottom row waits 448 + random ms drawn whole, then
      // falls from 255 in 8 frames; the end frame draws nothing.
      {0, 0, 38, 400, 0},
      {0, 63, 41, 400, 0},
      {2, 63, 41, 400, 0},
      // Appearing: the top row waits 448 + random ms undrawn, rises in 8
      // frames, and the effect ends when every cell is whole.
      {1, 0, 38, 0, 400},
      {3, 63, 41, 0, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " random " << c.random);
    random_value_ = c.random;
    box_->SetAlpha(40);
    box_->StartWindowEffect(c.kind);
    EXPECT_EQ(box_->GetAlpha(), 255);
    EXPECT_TRUE(box_->IsWindowEffectRunning());
    int frame = 0;
    std::vector<Quad> first;
    std::vector<Quad> last;
    while (box_->IsWindowEffectRunning() && frame < 100) {
      last = DrawOnce(16);
      if (++frame == 1) first = last;
      for (const Quad& q : last) ASSERT_NE(q.w, 32) << "the window is not drawn during an effect";
    }
    EXPECT_EQ(frame, c.end_frame);
    EXPECT_EQ(static_cast<int>(first.size()), c.first_frame_quads);
    EXPECT_EQ(static_cast<int>(last.size()), c.last_frame_quads);
    for (const Quad& q : last) ExpectQuad(q, {q.x, q.y, 16, 16, 170, 0}, "whole cell");
    // The window is drawn again after the effect.
    EXPECT_EQ(DrawOnce().size(), static_cast<size_t>(kWindowQuads));
  }

  // The built-in generator, seeded: the last row starts between 448 and
  // 511 ms, so a vanishing effect ends in frame 38 to 41, the same way for
  // the same seed.
  box_->SetRandomSource(nullptr);
  std::vector<int> ends;
  for (uint32_t seed : {1u, 99u, 1u}) {
    box_->SeedRandom(seed);
    box_->StartWindowEffect(0);
    int frame = 0;
    int falling_in_frame_2 = 0;
    while (box_->IsWindowEffectRunning() && frame < 100) {
      const std::vector<Quad> quads = DrawOnce(16);
      if (++frame == 2)
        for (const Quad& q : quads) falling_in_frame_2 += q.blend == 2;
    }
    EXPECT_GE(frame, 38) << seed;
    EXPECT_LE(frame, 41) << seed;
    ends.push_back(frame);
    // The top row's cells start at random moments: some fall, some wait.
    EXPECT_GT(falling_in_frame_2, 0) << seed;
    EXPECT_LT(falling_in_frame_2, 50) << seed;
  }
  EXPECT_EQ(ends[0], ends[2]);
}

TEST_F(TextboxTest, AnimatedCellsMoveAndFadeByTheirKind) {
  // The top-left cell with no delay: whole in frame 1, animated from frame
  // 2 on, its level 255 falling (or 0 rising) by 32 a frame.
  struct Case {
    int kind;
    int frame;
    Expect cell;
    int top_alpha;
  } cases[] = {
      {0, 1, {0, 444, 16, 16, 170, 0}, 170},
      {0, 2, {0, 444, 16, 16, 111, 2}, 111},  // level 223 after the step, d 0
      {0, 3, {1, 440, 14, 24, 95, 2}, 95},    // d = (223 - 255) / 16 = -2
      {2, 3, {4, 446, 12, 12, 95, 2}, 95},
      {2, 5, {12, 450, 4, 4, 63, 2}, 63},     // d = -6 from level 159
      {2, 7, {20, 454, -4, -4, 31, 2}, 31},   // d = -10: past zero size, mirrored
  };
  random_value_ = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " frame " << c.frame);
    box_->StartWindowEffect(c.kind);
    std::vector<Quad> quads;
    for (int f = 0; f < c.frame; ++f) quads = DrawOnce(16);
    ASSERT_FALSE(quads.empty());
    // Cell (0, 0) comes first.
    Expect e = c.cell;
    e.alpha = c.top_alpha;
    ExpectQuad(quads[0], e, "cell 0, 0");
    EXPECT_EQ(quads[0].alpha[1], c.top_alpha);
    EXPECT_EQ(quads[0].alpha[2], 170);
    EXPECT_EQ(quads[0].alpha[3], 170);
  }
  // The appearing kind draws the same cell rising from level 0.
  box_->StartWindowEffect(1);
  DrawOnce(16);  // delay 448 + 0 for the top row: not drawn; bottom row delay 0
  const std::vector<Quad> quads = DrawOnce(16);
  // The bottom-left cell (0, 7): d = (0 - 255) / 16 from level 0.
  ASSERT_FALSE(quads.empty());
  const float d = -255.f / 16.f;
  ExpectQuad(quads[0], {0 - d / 2, 444 + 112 + 2 * d, 16 + d, 16 - 4 * d, 127 - (255 - 32) / 2, 2}, "cell 0, 7");
}

TEST_F(TextboxTest, EffectKindsOutsideTheRangeDoNothing) {
  box_->SetAlpha(80);
  for (int kind : {-1, 4, 7}) {
    box_->StartWindowEffect(kind);
    EXPECT_FALSE(box_->IsWindowEffectRunning()) << kind;
    EXPECT_EQ(box_->GetAlpha(), 80) << kind;
  }
}

// A BMP glyph-table member: the headers, a palette and 128 rows of 64
// bytes; file row i (bottom first) is filled with the byte i.
std::string TableBmp(int32_t height, int bpp = 4, size_t size = kGlyphTableMemberBytes) {
  std::string bmp(size, '\0');
  bmp[0] = 'B';
  bmp[1] = 'M';
  for (int i = 0; i < 4; ++i) bmp[kGlyphTableHeightOffset + i] = static_cast<char>(static_cast<uint32_t>(height) >> (8 * i));
  bmp[kGlyphTableBppOffset] = static_cast<char>(bpp);
  for (size_t at = kGlyphTablePixelOffset; at < size; ++at)
    bmp[at] = static_cast<char>((at - kGlyphTablePixelOffset) / kGlyphTableRowBytes);
  return bmp;
}

class GlyphTableTest : public TextboxTest {
 protected:
  PackMembers ExtraMembers() override {
    return {
        {"textbox\\h128.bmp", TableBmp(128)},    {"textbox\\h300.bmp", TableBmp(300)},
        {"textbox\\h-128.bmp", TableBmp(-128)},  {"textbox\\h100.bmp", TableBmp(100)},
        {"textbox\\h1.bmp", TableBmp(1)},        {"textbox\\bpp8.bmp", TableBmp(128, 8)},
        {"textbox\\short.bmp", TableBmp(128, 4, kGlyphTableMemberBytes - 1)},
        {"textbox\\long.bmp", TableBmp(128, 4, kGlyphTableMemberBytes + 100)},
    };
  }
  // The file row each table row holds.
  std::vector<int> Rows() const {
    std::vector<int> rows;
    for (int r = 0; r < kGlyphTableRows; ++r) rows.push_back(box_->GetGlyphTable()[r * kGlyphTableRowBytes]);
    return rows;
  }
  static std::vector<int> Turned(int swaps) {
    std::vector<int> rows;
    for (int r = 0; r < kGlyphTableRows; ++r) rows.push_back(r);
    for (int i = 0; i < swaps; ++i) std::swap(rows[i], rows[kGlyphTableRows - 1 - i]);
    return rows;
  }
};

TEST_F(GlyphTableTest, RowsAreTurnedTopDownWithinTheTable) {
  struct Case {
    const char* member;
    int swaps;
  } cases[] = {
      {"textbox\\h128.bmp", 64},
      {"textbox\\h300.bmp", 64},  // a taller header still turns only the 128 rows
      {"textbox\\h-128.bmp", 0},  // a negative height: stored top-down
      {"textbox\\h100.bmp", 50},
      {"textbox\\h1.bmp", 0},
      {"textbox\\long.bmp", 64},  // bytes after the table are not read
  };
  EXPECT_EQ(box_->GetGlyphTable(), nullptr);
  const uint8_t* first = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    ASSERT_TRUE(box_->LoadGlyphTable(c.member));
    if (!first) first = box_->GetGlyphTable();
    EXPECT_EQ(box_->GetGlyphTable(), first) << "the table handed out stays where it is";
    EXPECT_EQ(Rows(), Turned(c.swaps));
  }
}

TEST_F(GlyphTableTest, RefusedMembersKeepThePreviousTable) {
  ASSERT_TRUE(box_->LoadGlyphTable("textbox\\h-128.bmp"));
  const uint8_t* table = box_->GetGlyphTable();
  gLog.Clear();
  struct Case {
    const char* member;
    bool logged;
  } cases[] = {
      {"textbox\\missing.bmp", false},
      {"textbox\\bpp8.bmp", false},
      {"textbox\\short.bmp", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    gLog.Clear();
    EXPECT_FALSE(box_->LoadGlyphTable(c.member));
    EXPECT_EQ(box_->GetGlyphTable(), table);
    EXPECT_EQ(Rows(), Turned(0));
    ASSERT_EQ(gLog.Lines().size(), c.logged ? 1u : 0u);
    if (c.logged) {
      EXPECT_NE(gLog.Lines()[0].find("[CTEXTBOX::LoadGlyphTable : 0] textbox\\short.bmp"), std::string::npos)
          << gLog.Lines()[0];
      EXPECT_NE(gLog.Lines()[0].find("8310"), std::string::npos) << gLog.Lines()[0];
    }
  }
  // A box without a table refuses a short member too and still has none.
  CTEXTBOX fresh(pack_);
  EXPECT_FALSE(fresh.LoadGlyphTable("textbox\\short.bmp"));
  EXPECT_EQ(fresh.GetGlyphTable(), nullptr);
}

TEST_F(GlyphTableTest, TheSampleTableGivesTheCircledDigits) {
  ASSERT_TRUE(box_->LoadGlyphTable(kSampleGlyphTable));
  const std::vector<uint8_t> levels = DrawSampleGlyphTableLevels();
  const uint8_t* table = box_->GetGlyphTable();
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const uint8_t b = table[y * 64 + x / 2];
      ASSERT_EQ(x % 2 == 0 ? b >> 4 : b & 0x0F, levels[y * 128 + x]) << x << ", " << y;
    }
  // ⑤ (0x8744) is glyph 4: band 1, column 0; the cell gets its levels.
  uint16_t cell[32 * 32] = {};
  uint8_t from_table = 0;
  box_->RenderGlyph(cell, SJIS("⑤"), 0x0ABC, 0, 0, &from_table);
  EXPECT_EQ(from_table, 1);
  int inked = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const int level = levels[(32 + y) * 128 + x];
      EXPECT_EQ(cell[y * 32 + x], level ? GlyphTexel(level, 0x0ABC) : 0) << x << ", " << y;
      inked += level != 0;
    }
  EXPECT_GT(inked, 50);
  EXPECT_EQ(fake_->Requests(0x8744), 0);
  box_->RenderGlyph(cell, SJIS("あ"), 0x0ABC, 0, 0, &from_table);
  EXPECT_EQ(from_table, 0);
}

TEST_F(TextboxTest, RestoringABackupTypesThePageUpToThePauseReached) {
  struct Case {
    const char* what;
    std::vector<int> typing;  // PutText modes before SaveState
    int pauses;
    int glyphs;  // after RestoreState
    int line;
  } cases[] = {
      {"nothing typed yet", {}, 0, 3, 0},
      {"partly typed", {0, 0}, 0, 3, 0},
      {"stopped at the pause sign", {1}, 1, 3, 0},
      {"typing after the pause sign", {1, 0}, 1, 3, 0},
      {"the page complete", {1, 1}, 2, 6, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    box_->SetTextColor(0x0F00);
    box_->SetName(SJIS("太郎"));
    box_->ShowNameWindow(1);
    box_->ShowWaitIcon(1);
    Page(SJIS("あい▽うえ"), SJIS("お"), "");
    for (int mode : c.typing) box_->PutText(mode);
    box_->SaveState();
    EXPECT_EQ(box_->GetBackup().pause_count, c.pauses);

    // Another page, name and colour in between.
    box_->SetTextColor(0x00F0);
    box_->SetName(SJIS("花子"));
    box_->ShowNameWindow(0);
    box_->ShowWaitIcon(0);
    Page(SJIS("かきく"), "", "");
    box_->PutText(1);

    box_->RestoreState();
    EXPECT_EQ(box_->GetName(), SJIS("太郎"));
    EXPECT_EQ(box_->GetLine(0), SJIS("あい▽うえ"));
    EXPECT_EQ(box_->GetLine(1), SJIS("お"));
    EXPECT_EQ(box_->GetLine(2), "");
    EXPECT_EQ(box_->GetTextColor(), 0x0F00);
    EXPECT_EQ(box_->IsNameWindowShown(), 1);
    EXPECT_EQ(box_->IsWaitIconShown(), 1);
    EXPECT_EQ(box_->GetGlyphCount(), c.glyphs);
    EXPECT_EQ(box_->GetCurrentLine(), c.line);
  }
}

TEST_F(TextboxTest, GlyphsAreRasterisedOnceWhenTyped) {
  Page(SJIS("あいう"), "", "");
  box_->SetName(SJIS("えお"));
  box_->PutText(1);
  const int after_typing = fake_->TotalRequests();
  EXPECT_EQ(after_typing, 5);
  for (int i = 0; i < 10; ++i) DrawOnce();
  EXPECT_EQ(fake_->TotalRequests(), after_typing);
}

TEST(TextboxCreate, MissingPicturesAreLoggedAndTheWindowStillWorks) {
  TempDir dir;
  CPackFile pack;
  ASSERT_TRUE(OpenPack(dir / "system.pkd", {}, &pack));
  gLog.Clear();
  CRecordingGfxDevice device;
  auto box = std::make_unique<CTEXTBOX>(pack);
  box->SetGlyphSource(std::make_unique<CFakeGlyphSource>());
  EXPECT_TRUE(box->Create(&device, 0));
  std::string log;
  for (const std::string& line : gLog.Lines()) log += line;
  EXPECT_EQ(log,
            "[CTEXTBOX::Create : 0] textbox_bg1.png Load failed.\n"
            "[ : 0] textbox_bg2.png Load failed.\n"
            "[ : 0] text_table1.png Load failed.\n");
  EXPECT_EQ(box->GetTextStyle(), 1);
  EXPECT_EQ(box->GetAlpha(), 255);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(box->WindowTexture(i).IsCreated());
    EXPECT_TRUE(box->GlyphTexture(i).IsCreated());
  }
  box->PutText(-1);
  box->SetLine(0, SJIS("あ"));
  EXPECT_EQ(box->PutText(1), 1);
  EXPECT_TRUE(box->Draw(16));
}

}  // namespace
