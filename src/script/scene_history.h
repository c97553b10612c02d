// The scene history of the running story: the live scene record, the
// rollback history and the backlog, and what the text command carries into
// the record beside the layers (the speakers of @def_text, the rollback
// switch, the clickable-region state).
//
// The live record is the story's state as a save slot holds it. The text
// command copies the scene into it (SnapshotScene), pushes a copy into the
// rollback history (PushRollback), starts a backlog entry with the speaker
// (AddBacklogText(-1, name, plate)), adds its lines (AddBacklogText(i,
// line)) and then counts the entry (CountText). History and backlog share
// that count: entry k of one belongs to entry k of the other, 0 the oldest;
// once 50 are held, each new text drops the oldest of both. Commands that
// own a field of the record (pictures, waves, movie, comment, $FAV, $[ ])
// write it into Live() directly.
#pragma once

#include <cstdint>
#include <string>

#include "script/scene_record.h"
#include "script/script_command.h"

class CSceneHistory {
 public:
  static constexpr int kHistoryDepth = 50;
  using CharNameTable = CharNameEntry[kCharNameCount];

  // The live record: version 1000, zero until the story fills it.
  SaveRecord& Live() { return live_record_; }
  const SaveRecord& Live() const { return live_record_; }

  // Copies the live record into the history entry Count(); with 50 entries
  // held the oldest is dropped first and the copy becomes entry 49. The
  // count is not changed.
  void PushRollback();
  // line -1 starts the backlog entry Count() with the speaker name and the
  // name plate as shown (with 50 held the oldest is dropped first and the
  // count becomes 49); lines 0..2 set its text lines (over 60 bytes:
  // "◆文字数制限オーバー◆"), name_plate unused; other lines do nothing.
  void AddBacklogText(int32_t line, const std::string& text, bool name_plate = false);
  // The text command's last step: its entry of both lists is complete.
  void CountText() { history_count_ += 1; }
  // Count 0 and every backlog entry emptied: the backlog and, by the shared
  // count, the rollback history start anew.
  void EmptyBacklog();

  // Texts recorded, 0..50 (49 during a text command).
  int32_t Count() const { return history_count_; }
  // Entry i (0 the oldest) of the rollback history and of the backlog,
  // 0 <= i < kHistoryDepth.
  const SaveRecord& Entry(int i) const { return rollback_history_[i]; }
  const BacklogEntry& Backlog(int i) const { return backlog_[i]; }

  // The speakers of @def_text (zero until the first one); the text command
  // reads them, the record carries them.
  CharNameTable& CharNames() { return char_names_; }
  const CharNameTable& CharNames() const { return char_names_; }

  // The switch of @rollback_on / @rollback_off, into the record at each
  // text. A story begins with it on.
  bool RollbackEnabled() const { return rollback_enabled_ != 0; }
  void SetRollbackEnabled(bool enabled) { rollback_enabled_ = enabled ? 1 : 0; }
  // @rollback_off and @rollback_on (rows of the command table): the switch
  // and the live record's field at once.
  ScriptNext ScriptRollbackOffCommand(std::string& token);
  ScriptNext ScriptRollbackOnCommand(std::string& token);

  // 1 when the last text block ended with "},nowait".
  int32_t TextNowait() const { return text_nowait_; }
  void SetTextNowait(int32_t nowait) { text_nowait_ = nowait; }

  // The clickable-region state, carried into the record; no command sets
  // it.
  const ClickRegionState& ClickRegions() const { return click_regions_; }
  // Those of the story before, which the next story goes on with.
  void SetClickRegions(const ClickRegionState& click) { click_regions_ = click; }

  // The text command's snapshot of this area: the speakers, the
  // clickable-region state and the rollback switch into the record.
  void CopyInto(SaveRecord& r) const;
  // A restored scene's clickable regions: only a record whose scope flag is
  // set brings its other fields.
  void RestoreClickRegions(const ClickRegionState& click);
  // The rest of a restored scene: the record's speakers, the backlog
  // started anew (and with its count the rollback history), and for a
  // loaded slot the record's rollback switch.
  void RestoreFrom(const SaveRecord& r, RestoreVariant variant);

 private:
  SaveRecord live_record_;
  SaveRecord rollback_history_[kHistoryDepth];  // 0 the oldest
  BacklogEntry backlog_[kHistoryDepth];         // 0 the oldest
  int32_t history_count_ = 0;
  CharNameTable char_names_ = {};
  uint8_t rollback_enabled_ = 1;
  int32_t text_nowait_ = 0;
  ClickRegionState click_regions_;
};
