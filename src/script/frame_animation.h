// The story's frame animation: a table of 32 entries, each a pattern (the
// picture of slot B or C, buffer 0 or 1) and a wait, played over slot A's
// picture. The animation commands fill the table and start, pause, resume
// and stop it (anime_commands.cpp); the story frame's procedure steps
// it on the frame stamp, the character layer draws the current pattern.
//
// Entry k shows its pattern for its wait in ms, then the next entry; an
// entry whose successor has a negative pattern, and entry 31, go back to
// entry 0. The table outlives a stopped animation (a script sets it before
// it starts one).
#pragma once

#include <cstdint>

class CFrameAnimation {
 public:
  static constexpr int kFrames = 32;
  struct Frame {
    int32_t pattern = 0;  // 0..3: B0, B1, C0, C1; negative ends the sequence
    int32_t wait = 0;     // ms
  };

  // @anime_set: entry `number` (0..31) shows `pattern` for `wait` ms.
  void SetFrame(int32_t number, int32_t pattern, int32_t wait);
  // @anime_start at now_ms: running from entry 0, unpaused.
  void Start(uint32_t now_ms);
  // @anime_pause: the entry stays.
  void Pause() { paused_ = 1; }
  // @anime_play at now_ms: the entry shown when it was paused gets its
  // whole wait again.
  void Play(uint32_t now_ms);
  // @anime_stop: not running, back at entry 0.
  void Stop();
  // Neither running nor paused, at entry 0 (a new story, a restored scene);
  // the table stays.
  void Clear();
  // One step (the story frame's procedure, every frame): the next entry
  // once the current one has waited its time since the last step. The
  // difference on the clock, so that its wrap after 49 days does not stop
  // the animation; a negative wait steps every frame.
  void StepAnimation(uint32_t stamp);

  bool Running() const { return running_ != 0; }
  // The current entry's pattern; -1 with the entry outside the table.
  int32_t Pattern() const;
  // The scene record's animation flag, and the restore of it (only the
  // flag: the entry and the table stay as they are).
  uint8_t RecordFlag() const { return running_; }
  void RestoreRunning(uint8_t flag) { running_ = flag; }

  // What the animation stands at, for the tests of its timing.
  struct View {
    bool paused;
    int32_t entry;
    uint32_t last_step;  // the stamp of the last step (or of the start)
  };
  View Look() const { return View{paused_ != 0, entry_, last_step_}; }
  const Frame& FrameAt(int number) const { return frames_[number]; }

 private:
  uint8_t running_ = 0;
  Frame frames_[kFrames];
  int32_t entry_ = 0;
  uint32_t last_step_ = 0;  // clock ms of the last step (compared with the frame stamp)
  uint8_t paused_ = 0;
};
