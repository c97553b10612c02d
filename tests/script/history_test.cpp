// The rollback history and the backlog of the scene history.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/sjis_literal.h"
#include "script/scene_history.h"

namespace {

// What the text command does with the history for text number k: the
// record, the speaker, the lines, then the count.
void AddText(CSceneHistory& history, int k, int lines) {
  history.Live().token_position = k;
  history.PushRollback();
  history.AddBacklogText(-1, "name" + std::to_string(k), k % 2 == 1);
  for (int i = 0; i < lines; ++i) history.AddBacklogText(i, "text" + std::to_string(k) + "-" + std::to_string(i));
  history.CountText();
}

TEST(History, HistoryAndBacklogKeepTheLastFiftyTexts) {
  auto history = std::make_unique<CSceneHistory>();
  for (int k = 1; k <= 50; ++k) AddText(*history, k, 3);
  EXPECT_EQ(history->Count(), 50);
  for (int e = 0; e < 50; ++e) {
    EXPECT_EQ(history->Entry(e).token_position, e + 1);
    EXPECT_STREQ(history->Backlog(e).name, ("name" + std::to_string(e + 1)).c_str());
    EXPECT_EQ(history->Backlog(e).name_plate, e % 2 == 0 ? 1 : 0) << "the plate as shown with its text";
  }

  // The 51st drops the first of both; its one line leaves the slot it
  // reuses without the older second and third lines.
  AddText(*history, 51, 1);
  EXPECT_EQ(history->Count(), 50);
  for (int e = 0; e < 50; ++e) {
    SCOPED_TRACE(e);
    EXPECT_EQ(history->Entry(e).token_position, e + 2);
    EXPECT_STREQ(history->Backlog(e).name, ("name" + std::to_string(e + 2)).c_str());
    EXPECT_STREQ(history->Backlog(e).lines[0], ("text" + std::to_string(e + 2) + "-0").c_str());
  }
  EXPECT_STREQ(history->Backlog(48).lines[2], "text50-2");
  EXPECT_STREQ(history->Backlog(49).lines[1], "");
  EXPECT_STREQ(history->Backlog(49).lines[2], "");

  AddText(*history, 52, 0);
  EXPECT_EQ(history->Entry(49).token_position, 52);
  EXPECT_EQ(history->Entry(0).token_position, 3);
  EXPECT_STREQ(history->Backlog(49).lines[0], "");
}

TEST(History, PushRollbackCopiesTheWholeRecordWithoutCounting) {
  auto history = std::make_unique<CSceneHistory>();
  history->Live().fav[0] = 9;
  history->Live().local_vars[100] = -4;
  SetRecordName(history->Live().script_name, "SCP\\a.scp");
  for (int k = 0; k < 7; ++k) history->CountText();
  history->PushRollback();
  EXPECT_EQ(history->Count(), 7);
  std::vector<uint8_t> live(kSaveRecordSize);
  std::vector<uint8_t> pushed(kSaveRecordSize);
  history->Live().Serialize(live.data());
  history->Entry(7).Serialize(pushed.data());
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
    auto history = std::make_unique<CSceneHistory>();
    for (int k = 0; k < 3; ++k) history->CountText();
    history->AddBacklogText(c.line, c.text);
    const BacklogEntry& e = history->Backlog(3);
    EXPECT_EQ(RecordText(c.line < 0 ? e.name : e.lines[c.line], c.line < 0 ? kBacklogNameBytes : kBacklogLineBytes),
              c.stored);
  }

  // A line above 2 goes nowhere.
  auto history = std::make_unique<CSceneHistory>();
  history->AddBacklogText(3, "x");
  for (const char* l : history->Backlog(0).lines) EXPECT_STREQ(l, "");
}

TEST(History, EmptyBacklogEmptiesEveryEntry) {
  auto history = std::make_unique<CSceneHistory>();
  for (int k = 1; k <= 60; ++k) AddText(*history, k, 3);
  history->EmptyBacklog();
  EXPECT_EQ(history->Count(), 0);
  for (int i = 0; i < CSceneHistory::kHistoryDepth; ++i) {
    const BacklogEntry& e = history->Backlog(i);
    EXPECT_STREQ(e.name, "");
    for (const char* l : e.lines) EXPECT_STREQ(l, "");
    EXPECT_EQ(e.name_plate, 0);
  }
}

// What a restored scene takes from its record, as the next text's record
// carries it on: the clickable regions only with their scope flag, the
// speakers always, the rollback switch only from a loaded slot.
TEST(History, ARestoredSceneTakesItsPartsOfTheRecord) {
  struct Case {
    const char* what;
    uint8_t scope;
    RestoreVariant variant;
    int32_t region;    // carried on
    uint8_t rollback;  // carried on
  } cases[] = {
      {"a loaded slot with the scope flag", 1, RestoreVariant::kLoad, 5, 0},
      {"a loaded slot without it", 0, RestoreVariant::kLoad, 0, 0},
      {"a rollback entry with the scope flag", 1, RestoreVariant::kRollback, 5, 1},
      {"a rollback entry without it", 0, RestoreVariant::kRollback, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto history = std::make_unique<CSceneHistory>();
    AddText(*history, 1, 2);
    SaveRecord record;
    record.click.scope = c.scope;
    record.click.region = 5;
    record.char_names[3].color = 0x0F0F;
    record.rollback_enabled = 0;

    history->RestoreClickRegions(record.click);
    history->RestoreFrom(record, c.variant);
    EXPECT_EQ(history->Count(), 0) << "the backlog starts anew";
    EXPECT_STREQ(history->Backlog(0).name, "");

    SaveRecord next;
    history->CopyInto(next);
    EXPECT_EQ(next.click.scope, c.scope);
    EXPECT_EQ(next.click.region, c.region);
    EXPECT_EQ(next.char_names[3].color, 0x0F0F);
    EXPECT_EQ(next.rollback_enabled, c.rollback);
  }
}

}  // namespace
