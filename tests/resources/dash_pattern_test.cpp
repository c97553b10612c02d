#include "resources/dash_pattern.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(DashPattern, PhaseCycleAndIndex) {
  struct Case {
    int phase, step;
    int next, index;
  } cases[] = {
      {300, 60, 10, 0},   // 360 becomes 10
      {300, 50, 350, 7},  // exactly 350 stays, and uses the last entry
      {350, 1, 1, 0},
      {0, 0, 0, 0},
      {99, 1, 100, 2},
      {0, 349, 349, 6},
      {0, 1000, 300, 6},  // 1000 mod 350
      {10, -20, 340, 6},  // a negative step wraps round
      {0, -1, 349, 6},
      {0, -350, 0, 0},
      {20, -1080, 340, 6},
      {0, 2147483647, 2147483647 % 350, (2147483647 % 350) / 50},
  };
  for (const auto& c : cases) {
    const int next = AdvanceDashPhase(c.phase, c.step);
    EXPECT_EQ(next, c.next) << c.phase << " + " << c.step;
    EXPECT_EQ(DashPatternIndex(next), c.index) << c.phase << " + " << c.step;
    EXPECT_EQ(DashPatternForPhase(next), kDashPatterns[c.index]);
  }
  // Any phase gives an entry of the table.
  for (int phase : {-1000, -1, 351, 400, 100000}) {
    EXPECT_GE(DashPatternIndex(phase), 0);
    EXPECT_LT(DashPatternIndex(phase), kDashPatternCount);
  }
  EXPECT_EQ(kDashPatterns[0], kDashPatterns[7]);
}

namespace {

struct Stretch {
  float x0, y0, x1, y1;
};

void ExpectSpans(const std::vector<DashSpan>& spans, const std::vector<Stretch>& want, const char* what) {
  ASSERT_EQ(spans.size(), want.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(spans[i].from.x, want[i].x0, 1e-4) << what << " " << i;
    EXPECT_NEAR(spans[i].from.y, want[i].y0, 1e-4) << what << " " << i;
    EXPECT_NEAR(spans[i].to.x, want[i].x1, 1e-4) << what << " " << i;
    EXPECT_NEAR(spans[i].to.y, want[i].y1, 1e-4) << what << " " << i;
  }
}

}  // namespace

TEST(DashPattern, BitsCoverHalfPixelsLeastSignificantFirst) {
  const LinePoint line[] = {{0, 0}, {40, 0}};
  struct Case {
    uint32_t pattern;
    std::vector<Stretch> spans;
  } cases[] = {
      // Bits 0-15 on: the first 8 pixels of every 16.
      {0x0000FFFF, {{0, 0, 8, 0}, {16, 0, 24, 0}, {32, 0, 40, 0}}},
      // Bits 12-27 on: pixels 6 to 14.
      {0x0FFFF000, {{6, 0, 14, 0}, {22, 0, 30, 0}, {38, 0, 40, 0}}},
      // Bits 0-3 and 20-31: a dash running over the end of one period
      // into the next is one stretch.
      {0xFFF0000F, {{0, 0, 2, 0}, {10, 0, 18, 0}, {26, 0, 34, 0}}},
      // A single bit is half a pixel.
      {0x00000002, {{0.5f, 0, 1, 0}, {16.5f, 0, 17, 0}, {32.5f, 0, 33, 0}}},
      {0xFFFFFFFF, {{0, 0, 40, 0}}},
      {0, {}},
  };
  for (const auto& c : cases) ExpectSpans(DashPolyline(line, 2, c.pattern), c.spans, "line");
}

TEST(DashPattern, PatternRunsOnAroundCorners) {
  // 5 pixels right, then 11 down: one period of 16 pixels.
  const LinePoint path[] = {{0, 0}, {5, 0}, {5, 11}};
  // Pixels 6-14 on: all on the second segment, 1 to 9 down it.
  ExpectSpans(DashPolyline(path, 3, 0x0FFFF000), {{5, 1, 5, 9}}, "late dash");
  // Pixels 2-10 on: the dash is cut at the corner into two stretches.
  const auto spans = DashPolyline(path, 3, 0x000FFFF0);
  ExpectSpans(spans, {{2, 0, 5, 0}, {5, 0, 5, 5}}, "corner dash");
  EXPECT_FALSE(spans[0].from_vertex);
  EXPECT_TRUE(spans[0].to_vertex);
  EXPECT_TRUE(spans[1].from_vertex);
  EXPECT_FALSE(spans[1].to_vertex);
  // A segment of no length changes nothing.
  const LinePoint repeated[] = {{0, 0}, {5, 0}, {5, 0}, {5, 11}};
  ExpectSpans(DashPolyline(repeated, 4, 0x000FFFF0), {{2, 0, 5, 0}, {5, 0, 5, 5}}, "repeated point");
  // Fewer than two points draw nothing.
  EXPECT_TRUE(DashPolyline(path, 1, 0xFFFFFFFF).empty());
  EXPECT_TRUE(DashPolyline(nullptr, 3, 0xFFFFFFFF).empty());
}

TEST(DashPattern, ClosedRectangleOutline) {
  // A 32x16 rectangle, closed by repeating its first point: every pattern
  // of the table has 16 bits set, so half of the 96-pixel outline is drawn.
  const LinePoint rect[] = {{10, 10}, {42, 10}, {42, 26}, {10, 26}, {10, 10}};
  for (int i = 0; i < kDashPatternCount; ++i) {
    double on = 0;
    for (const DashSpan& s : DashPolyline(rect, 5, kDashPatterns[i]))
      on += std::hypot(s.to.x - s.from.x, s.to.y - s.from.y);
    EXPECT_NEAR(on, 48, 1e-3) << i;
  }
  // All ones draws the four sides whole, each from corner to corner.
  const auto sides = DashPolyline(rect, 5, 0xFFFFFFFF);
  ASSERT_EQ(sides.size(), 4u);
  for (const auto& s : sides) {
    EXPECT_TRUE(s.from_vertex);
    EXPECT_TRUE(s.to_vertex);
  }
}

TEST(DashPattern, SpanQuads) {
  struct Case {
    DashSpan span;
    float width, extend_from, extend_to;
    LinePoint corners[4];
  } cases[] = {
      {{{0, 0}, {10, 0}}, 3, 0, 0, {{0, -1.5f}, {10, -1.5f}, {0, 1.5f}, {10, 1.5f}}},
      {{{0, 0}, {10, 0}}, 3, 1.5f, 1.5f, {{-1.5f, -1.5f}, {11.5f, -1.5f}, {-1.5f, 1.5f}, {11.5f, 1.5f}}},
      {{{5, 0}, {5, 8}}, 3, 0, 1.5f, {{6.5f, 0}, {6.5f, 9.5f}, {3.5f, 0}, {3.5f, 9.5f}}},
  };
  for (const auto& c : cases) {
    const LineQuad q = DashSpanQuad(c.span, c.width, c.extend_from, c.extend_to);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(q.corner[i].x, c.corners[i].x, 1e-5) << i;
      EXPECT_NEAR(q.corner[i].y, c.corners[i].y, 1e-5) << i;
    }
  }
}
