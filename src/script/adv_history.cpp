// The live scene record, the rollback history and the backlog.
#include <algorithm>
#include <cstring>

#include "app/adv.h"
#include "platform/sjis_literal.h"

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
  SaveRecord& r = live_record;

  // The layers' display state: the current background channel; each
  // character slot's position code, shown buffer and visible flag, each
  // character buffer's alpha (that of its first cell), and the character
  // animation flag.
  r.bg_channel = Story().Bg().Channel();
  Story().Chr().CopyInto(r);
  for (int grid = 0; grid < kChrGrids; ++grid) r.chr_alpha[grid] = chr_cells[grid][0][0].GetAlpha(0);
  r.chr_anime_running = Story().Animation().RecordFlag();

  // The scripts' names fit (@load refuses longer ones); one that does not
  // is left out rather than cut into another name.
  if (!SetRecordName(r.script_name, Story().Interpreter().Tokens().GetName())) r.script_name[0] = '\0';
  std::copy(std::begin(char_names), std::end(char_names), std::begin(r.char_names));
  r.name_plate_shown = MessageWindow().Box().IsNameWindowShown();
  r.token_position = Story().Interpreter().Tokens().GetIndex() - 1;

  r.click = click_regions;

  // The music as @bgm_play named it (the player keeps only the part after
  // the last "\", which would reopen another file) and the effects as
  // their players report them; a name too long for its field leaves the
  // field empty rather than naming another file.
  if (!SetRecordName(r.bgm_name, bgm_file)) r.bgm_name[0] = '\0';
  r.bgm_playing = bgm_playing;
  r.bgm_looping = bgm_looping;
  for (int i = 0; i < kSeRecordChannels; ++i) {
    if (!SetRecordName(r.se_names[i], script_sound->EffectFileName(i))) r.se_names[i][0] = '\0';
    r.se_playing[i] = se_playing[i];
    r.se_looping[i] = se_looping[i];
  }

  r.rollback_enabled = rollback_enabled;
}

void CADV::PushRollback() {
  int32_t index = history_count;
  if (index >= kHistoryDepth) {
    DropOldest(rollback_history);
    index = kHistoryDepth - 1;
  }
  if (index < 0) index = 0;
  rollback_history[index] = live_record;
}

void CADV::AddBacklogText(int32_t line, const std::string& text) {
  if (line == -1) {
    if (history_count >= kHistoryDepth) {
      DropOldest(backlog);
      BacklogEntry& last = backlog[kHistoryDepth - 1];
      for (char* l : {last.lines[0], last.lines[1], last.lines[2]}) l[0] = '\0';
      history_count = kHistoryDepth - 1;
    }
    if (history_count < 0) history_count = 0;
    BacklogEntry& entry = backlog[history_count];
    entry.name_plate = MessageWindow().Box().IsNameWindowShown();
    SetDisplayText(entry.name, text);
    return;
  }
  if (line < 0 || line > 2 || history_count < 0 || history_count >= kHistoryDepth) return;
  char* field = backlog[history_count].lines[line];
  if (text.size() > kBacklogLineMax) {
    SetDisplayText(field, kBacklogLineBytes, kBacklogOverflow);
  } else {
    SetDisplayText(field, kBacklogLineBytes, text);
  }
}

void CADV::EmptyBacklog() {
  history_count = 0;
  for (BacklogEntry& entry : backlog) {
    for (char* l : {entry.lines[0], entry.lines[1], entry.lines[2], entry.name}) l[0] = '\0';
    entry.name_plate = 0;
  }
}

void CADV::ClearBacklog() {
  EmptyBacklog();
  CutSprite(&rollback_icons[0], 16, 16, &Kit().SystemTexture(0), 240, 192, 16, 16);
  CutSprite(&rollback_icons[1], 16, 16, &Kit().SystemTexture(0), 224, 192, 16, 16);
}
