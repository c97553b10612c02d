/*
 * Checks both outlets of ShowMessageBox, a registered sink and, in headless mode, stderr; each
 * test puts its setting back before its checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/sjis_literal.h"

namespace {

TEST(MessageBoxTest, SinkReceivesShiftJisTextsAndConsoleFormIsUtf8) {
  struct Box {
    std::string caption, text;
    MessageBoxIcon icon;
  };
  std::vector<Box> boxes;
  // The lambda holds a reference to the local boxes, so it must be unregistered before this test
  // returns.
  SetMessageBoxSink([&](const std::string& c, const std::string& t, MessageBoxIcon i) { boxes.push_back({c, t, i}); });
  // Literals are Shift-JIS in this build.
  ShowMessageBox("", "system.pkd not found. Initialize failed.");
  ShowMessageBox(SJIS("テスト"), SJIS("メモリ不足"), MessageBoxIcon::kStop);
  SetMessageBoxSink(nullptr);
  // A failed ASSERT returns here, which keeps boxes[1] from being read out of range.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "");
  // The first call passed no icon, so this pins the default.
  EXPECT_EQ(boxes[0].icon, MessageBoxIcon::kNone);
  EXPECT_EQ(boxes[1].caption, SJIS("テスト"));
  EXPECT_EQ(boxes[1].icon, MessageBoxIcon::kStop);

  // An empty caption drops the ": " separator as well.
  EXPECT_EQ(MessageBoxConsoleText("", "abc"), "abc\n");
  // "テスト: メモリ不足" in UTF-8.
  EXPECT_EQ(MessageBoxConsoleText(boxes[1].caption, boxes[1].text),
            "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88: \xE3\x83\xA1\xE3\x83\xA2\xE3\x83\xAA\xE4\xB8\x8D\xE8\xB6\xB3\n");
}

TEST(MessageBoxTest, HeadlessBoxesGoToStderr) {
  SetMessageBoxHeadless(true);
  // Capture has to start before the box is shown, or its text would miss the buffer.
  testing::internal::CaptureStderr();
  ShowMessageBox("cap", "text");
  std::string err = testing::internal::GetCapturedStderr();
  SetMessageBoxHeadless(false);
  EXPECT_EQ(err, "cap: text\n");
}

}  // namespace
