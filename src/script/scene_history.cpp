// The live scene record, the rollback history and the backlog.
#include <algorithm>
#include <cstring>

#include "app/adv.h"
#include "platform/sjis_literal.h"
#include "script/scene_history.h"

namespace {

// What a backlog line too long for its field shows instead.
constexpr const char* kBacklogOverflow = SJIS("◆文字数制限オーバー◆");
static_assert(std::char_traits<char>::length(kBacklogOverflow) < kBacklogLineBytes,
              "the replacement fits a backlog line");

// Drops entry 0 of a full list: entries 1..n-1 move down to 0..n-2.
template <typename Entry, size_t N>
void DropOldest(Entry (&entries)[N]) {
  std::move(entries + 1, entries + N, entries);
}

}  // namespace

void CADV::SnapshotScene() {
  CSceneHistory& history = Story().History();
  SaveRecord& r = history.Live();

  // The layers' display state: the current background channel; each
  // character slot's position code, shown buffer and visible flag, each
  // character buffer's alpha (that of its first cell), and the character
  // animation flag.
  r.bg_channel = Story().Bg().Channel();
  Story().Chr().CopyInto(r);
  for (int grid = 0; grid < kChrGrids; ++grid) r.chr_alpha[grid] = LayerPictures().ChrCell(grid, 0, 0).GetAlpha(0);
  r.chr_anime_running = Story().Animation().RecordFlag();

  // The scripts' names fit (@load refuses longer ones); one that does not
  // is left out rather than cut into another name.
  if (!SetRecordName(r.script_name, Story().Interpreter().Tokens().GetName())) r.script_name[0] = '\0';
  r.name_plate_shown = MessageWindow().Box().IsNameWindowShown();
  r.token_position = Story().Interpreter().Tokens().GetIndex() - 1;

  // The music and the effect channels.
  Story().Sound().CopyInto(r);

  // The speakers, the clickable regions and the rollback switch.
  history.CopyInto(r);
}

void CSceneHistory::CopyInto(SaveRecord& r) const {
  std::copy(std::begin(char_names_), std::end(char_names_), std::begin(r.char_names));
  r.click = click_regions_;
  r.rollback_enabled = rollback_enabled_;
}

void CSceneHistory::PushRollback() {
  int32_t index = history_count_;
  if (index >= kHistoryDepth) {
    DropOldest(rollback_history_);
    index = kHistoryDepth - 1;
  }
  if (index < 0) index = 0;
  rollback_history_[index] = live_record_;
}

void CSceneHistory::AddBacklogText(int32_t line, const std::string& text, bool name_plate) {
  if (line == -1) {
    if (history_count_ >= kHistoryDepth) {
      DropOldest(backlog_);
      BacklogEntry& last = backlog_[kHistoryDepth - 1];
      for (char* l : {last.lines[0], last.lines[1], last.lines[2]}) l[0] = '\0';
      history_count_ = kHistoryDepth - 1;
    }
    if (history_count_ < 0) history_count_ = 0;
    BacklogEntry& entry = backlog_[history_count_];
    entry.name_plate = name_plate ? 1 : 0;
    SetDisplayText(entry.name, text);
    return;
  }
  if (line < 0 || line > 2 || history_count_ < 0 || history_count_ >= kHistoryDepth) return;
  char* field = backlog_[history_count_].lines[line];
  if (text.size() > kBacklogLineMax) {
    SetDisplayText(field, kBacklogLineBytes, kBacklogOverflow);
  } else {
    SetDisplayText(field, kBacklogLineBytes, text);
  }
}

void CSceneHistory::EmptyBacklog() {
  history_count_ = 0;
  for (BacklogEntry& entry : backlog_) {
    for (char* l : {entry.lines[0], entry.lines[1], entry.lines[2], entry.name}) l[0] = '\0';
    entry.name_plate = 0;
  }
}

void CADV::ClearBacklog() {
  Story().History().EmptyBacklog();
  CutSprite(&rollback_icons[0], 16, 16, &Kit().SystemTexture(0), 240, 192, 16, 16);
  CutSprite(&rollback_icons[1], 16, 16, &Kit().SystemTexture(0), 224, 192, 16, 16);
}

ScriptNext CSceneHistory::ScriptRollbackOffCommand(std::string&) {
  rollback_enabled_ = 0;
  live_record_.rollback_enabled = 0;
  return ScriptNext::kContinue;
}

ScriptNext CSceneHistory::ScriptRollbackOnCommand(std::string&) {
  rollback_enabled_ = 1;
  live_record_.rollback_enabled = 1;
  return ScriptNext::kContinue;
}

void CSceneHistory::RestoreClickRegions(const ClickRegionState& click) {
  click_regions_.scope = click.scope;
  if (click.scope != 0) click_regions_ = click;
}

void CSceneHistory::RestoreFrom(const SaveRecord& r, RestoreVariant variant) {
  // 10. The speakers of the record.
  std::copy(std::begin(r.char_names), std::end(r.char_names), std::begin(char_names_));

  // 11. The backlog starts anew, and with its count the rollback history.
  EmptyBacklog();

  // 12. A loaded scene takes its rollback switch from the record.
  if (variant == RestoreVariant::kLoad) rollback_enabled_ = r.rollback_enabled;
}
