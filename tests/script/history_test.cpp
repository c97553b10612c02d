// The rollback history and the backlog, on a game object without a device.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/adv.h"
#include "platform/sjis_literal.h"

namespace {

// What the text command does with the history for text number k: the
// record, the speaker, the lines, then the count.
void AddText(CADV& adv, int k, int lines) {
  adv.live_record.token_position = k;
  adv.PushRollback();
  adv.AddBacklogText(-1, "name" + std::to_string(k));
  for (int i = 0; i < lines; ++i) adv.AddBacklogText(i, "text" + std::to_string(k) + "-" + std::to_string(i));
  adv.history_count += 1;
}

TEST(History, HistoryAndBacklogKeepTheLastFiftyTexts) {
  auto adv = std::make_unique<CADV>();
  adv->ClearBacklog();
  for (int k = 1; k <= 50; ++k) AddText(*adv, k, 3);
  EXPECT_EQ(adv->history_count, 50);
  for (int e = 0; e < 50; ++e) {
    EXPECT_EQ(adv->rollback_history[e].token_position, e + 1);
    EXPECT_STREQ(adv->backlog[e].name, ("name" + std::to_string(e + 1)).c_str());
  }

  // The 51st drops the first of both; its one line leaves the slot it
  // reuses without the older second and third lines.
  AddText(*adv, 51, 1);
  EXPECT_EQ(adv->history_count, 50);
  for (int e = 0; e < 50; ++e) {
    SCOPED_TRACE(e);
    EXPECT_EQ(adv->rollback_history[e].token_position, e + 2);
    EXPECT_STREQ(adv->backlog[e].name, ("name" + std::to_string(e + 2)).c_str());
    EXPECT_STREQ(adv->backlog[e].lines[0], ("text" + std::to_string(e + 2) + "-0").c_str());
  }
  EXPECT_STREQ(adv->backlog[48].lines[2], "text50-2");
  EXPECT_STREQ(adv->backlog[49].lines[1], "");
  EXPECT_STREQ(adv->backlog[49].lines[2], "");

  AddText(*adv, 52, 0);
  EXPECT_EQ(adv->rollback_history[49].token_position, 52);
  EXPECT_EQ(adv->rollback_history[0].token_position, 3);
  EXPECT_STREQ(adv->backlog[49].lines[0], "");
}

TEST(History, PushRollbackCopiesTheWholeRecordWithoutCounting) {
  auto adv = std::make_unique<CADV>();
  adv->ClearBacklog();
  adv->live_record.fav[0] = 9;
  adv->live_record.local_vars[100] = -4;
  SetRecordName(adv->live_record.script_name, "SCP\\a.scp");
  adv->history_count = 7;
  adv->PushRollback();
  EXPECT_EQ(adv->history_count, 7);
  std::vector<uint8_t> live(kSaveRecordSize);
  std::vector<uint8_t> pushed(kSaveRecordSize);
  adv->live_record.Serialize(live.data());
  adv->rollback_history[7].Serialize(pushed.data());
  EXPECT_EQ(pushed, live);
}

TEST(History, BacklogLines) {
  struct Case {
    const char* what;
    int line;
    std::string text;
    std::string stored;  // in the line, or for -1 in the name
  } cases[] = {
      {"60 bytes are kept", 0, std::string(60, 'a'), std::string(60, 'a')},
      {"61 bytes are replaced", 1, std::string(61, 'a'), SJIS("◆文字数制限オーバー◆")},
      {"thirty double-byte characters are kept", 2, SJIS("あいうえおかきくけこあいうえおかきくけこあいうえおかきくけこ"),
       SJIS("あいうえおかきくけこあいうえおかきくけこあいうえおかきくけこ")},
      {"a name is cut after its last whole character in 15 bytes", -1, SJIS("あいうえおかきくけこ"), SJIS("あいうえおかき")},
      {"a short name", -1, SJIS("案内役"), SJIS("案内役")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto adv = std::make_unique<CADV>();
    adv->ClearBacklog();
    adv->history_count = 3;
    adv->AddBacklogText(c.line, c.text);
    const BacklogEntry& e = adv->backlog[3];
    EXPECT_EQ(RecordText(c.line < 0 ? e.name : e.lines[c.line], c.line < 0 ? kBacklogNameBytes : kBacklogLineBytes),
              c.stored);
  }

  // A line above 2 goes nowhere.
  auto adv = std::make_unique<CADV>();
  adv->ClearBacklog();
  adv->AddBacklogText(3, "x");
  for (const char* l : adv->backlog[0].lines) EXPECT_STREQ(l, "");
}

TEST(History, ClearBacklogEmptiesEveryEntry) {
  auto adv = std::make_unique<CADV>();
  adv->ClearBacklog();
  for (int k = 1; k <= 60; ++k) AddText(*adv, k, 3);
  adv->ClearBacklog();
  EXPECT_EQ(adv->history_count, 0);
  for (const BacklogEntry& e : adv->backlog) {
    EXPECT_STREQ(e.name, "");
    for (const char* l : e.lines) EXPECT_STREQ(l, "");
    EXPECT_EQ(e.name_plate, 0);
  }
}

}  // namespace
