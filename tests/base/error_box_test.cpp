/*
 * Captures the boxes ErrorBox raises through a message box sink, then checks their formatted text,
 * empty caption and stop icon.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error_box.h"
#include "platform/message_box.h"

namespace {

TEST(ErrorBoxTest, FormatsIntoAStopBoxWithoutCaptionCutTo1023Bytes) {
  struct Box {
    std::string caption, text;
    MessageBoxIcon icon;
  };
  std::vector<Box> boxes;
  SetMessageBoxSink([&](const std::string& c, const std::string& t, MessageBoxIcon i) { boxes.push_back({c, t, i}); });
  const std::string long_text(2000, 'a');
  ErrorBox("Could not connect pins!  hr=0x%x", 0x8004025du);
  ErrorBox("%s", long_text.c_str());
  // The formatted text would be 1026 bytes: 1020 letters, the bar and five digits. The cut at 1023
  // leaves three after the letters, so the number ends as 12.
  ErrorBox("%s|%d", std::string(1020, 'b').c_str(), 12345);
  ErrorBox("no arguments");
  SetMessageBoxSink(nullptr);
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].text, "Could not connect pins!  hr=0x8004025d");
  EXPECT_EQ(boxes[1].text, std::string(1023, 'a'));
  EXPECT_EQ(boxes[2].text, std::string(1020, 'b') + "|12");
  EXPECT_EQ(boxes[3].text, "no arguments");
  for (const Box& box : boxes) {
    EXPECT_EQ(box.caption, "");
    EXPECT_EQ(box.icon, MessageBoxIcon::kStop);
  }
}

}  // namespace
