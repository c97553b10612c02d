// Scripted input (--input FILE), for headless runs and windows alike: it
// replaces the keyboard and the mouse, and in a window its moves also
// place the system pointer. One event a line,
//   FRAME ACTION ARGS
// FRAME is the frame the event comes before (1 is the first frame; 0 also
// means before the first). Actions:
//   move X Y                  the pointer to (X, Y) in screen coordinates
//   down left|right|middle    a button goes down
//   up left|right|middle      a button goes up
//   click left|right|middle   down in that frame, up in the next
//   wheel N                   N notches (120 units each) forward, -N back
//   keydown KEY, keyup KEY
//   key KEY                   down in that frame, up in the next
// KEY is a key name as platform/platform_input.h's DikFromKeyName knows it
// (Esc, Enter, KPEnter, Space, Backspace, Tab, Ctrl, Alt, Shift, Up, Down,
// Left, Right, PgUp, PgDn, KP9, KP3, S, W, 1 to 4, ...), in any letter case.
// "#" starts a comment; blank lines are ignored. Events of one frame apply
// in the order of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CVirtualInputSource;

struct ScriptedInputEvent {
  enum class Action { kMove, kButtonDown, kButtonUp, kWheel, kKeyDown, kKeyUp };
  uint64_t frame = 0;
  Action action = Action::kMove;
  int x = 0;       // kMove
  int y = 0;
  int button = 0;  // kButtonDown, kButtonUp: 0 left, 1 right, 2 middle
  int wheel = 0;   // kWheel: units (120 a notch)
  uint8_t key = 0; // kKeyDown, kKeyUp
};

// Parses a whole script into events ordered by frame (the order of the
// file kept within a frame; click and key give two events). False with
// "line N: reason" in error at the first bad line.
bool ParseScriptedInput(const std::string& text, std::vector<ScriptedInputEvent>* events, std::string* error);

// Feeds parsed events to the virtual input source frame by frame.
class CScriptedInput {
 public:
  explicit CScriptedInput(std::vector<ScriptedInputEvent> events = {});
  // Applies every event not applied yet whose frame is at most frame.
  void Apply(uint64_t frame, CVirtualInputSource* source);
  bool Done() const { return next_ >= events_.size(); }

 private:
  std::vector<ScriptedInputEvent> events_;
  size_t next_ = 0;
};
