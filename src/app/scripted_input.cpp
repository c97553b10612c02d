/*
 * Parses a text script of timed pointer, button, wheel and key actions and replays it into a
 * virtual input source. Each line becomes one event, or a press and a later release for the click
 * and key shorthands. The list is then sorted by frame, and the player walks it with an index that
 * only moves forward. Playback relies on that order, so events built by hand must be sorted as
 * well.
 */
#include "app/scripted_input.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "platform/platform_input.h"

namespace {

// Accepts a whole decimal word within lo to hi and leaves *value alone otherwise. "12x" fails
// because parsing stops before the terminator; errno is cleared first because strtoll sets it on
// overflow but does not reset it.
bool ParseInt(const std::string& word, long long lo, long long hi, long long* value) {
  if (word.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(word.c_str(), &end, 10);
  if (errno != 0 || end == nullptr || *end != '\0' || v < lo || v > hi) return false;
  *value = v;
  return true;
}

bool ParseButton(const std::string& word, int* button) {
  if (word == "left") *button = 0;
  else if (word == "right") *button = 1;
  else if (word == "middle") *button = 2;
  else return false;
  return true;
}

using Action = ScriptedInputEvent::Action;

// One line's events (none for a blank line). False with the reason.
bool ParseLine(const std::string& line, std::vector<ScriptedInputEvent>* out, std::string* reason) {
  // Without a '#', find gives npos and substr keeps the whole line. A comment may follow an action
  // or fill the line, which then counts as blank.
  std::istringstream in(line.substr(0, line.find('#')));
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  if (words.empty()) return true;
  if (words.size() < 2) {
    *reason = "expected FRAME ACTION ARGS";
    return false;
  }
  long long frame = 0;
  if (!ParseInt(words[0], 0, 1LL << 40, &frame)) {
    *reason = "bad frame number '" + words[0] + "'";
    return false;
  }
  const std::string& action = words[1];
  const size_t args = words.size() - 2;
  // Demands the exact argument count; each branch calls it before it indexes words[2] or words[3].
  auto need = [&](size_t n) {
    if (args == n) return true;
    *reason = "'" + action + "' takes " + std::to_string(n) + (n == 1 ? " argument" : " arguments");
    return false;
  };
  ScriptedInputEvent event;
  event.frame = static_cast<uint64_t>(frame);
  ScriptedInputEvent release;  // the second half of click and key
  bool with_release = false;

  if (action == "move") {
    if (!need(2)) return false;
    long long x = 0, y = 0;
    if (!ParseInt(words[2], -100000, 100000, &x) || !ParseInt(words[3], -100000, 100000, &y)) {
      *reason = "bad position";
      return false;
    }
    event.action = Action::kMove;
    event.x = static_cast<int>(x);
    event.y = static_cast<int>(y);
  } else if (action == "down" || action == "up" || action == "click") {
    if (!need(1)) return false;
    if (!ParseButton(words[2], &event.button)) {
      *reason = "unknown button '" + words[2] + "' (left, right or middle)";
      return false;
    }
    event.action = action == "up" ? Action::kButtonUp : Action::kButtonDown;
    if (action == "click") {
      // The copy carries the same frame and button; the frame is moved on at the end.
      release = event;
      release.action = Action::kButtonUp;
      with_release = true;
    }
  } else if (action == "wheel") {
    if (!need(1)) return false;
    long long notches = 0;
    if (!ParseInt(words[2], -1000, 1000, &notches)) {
      *reason = "bad wheel turn '" + words[2] + "'";
      return false;
    }
    event.action = Action::kWheel;
    // Each notch is 120 units, so -2 gives -240; the limit of 1000 notches keeps the product well
    // inside an int.
    event.wheel = static_cast<int>(notches * 120);
  } else if (action == "keydown" || action == "keyup" || action == "key") {
    if (!need(1)) return false;
    if (!DikFromKeyName(words[2], &event.key)) {
      *reason = "unknown key '" + words[2] + "'";
      return false;
    }
    event.action = action == "keyup" ? Action::kKeyUp : Action::kKeyDown;
    if (action == "key") {
      release = event;
      release.action = Action::kKeyUp;
      with_release = true;
    }
  } else {
    *reason = "unknown action '" + action + "'";
    return false;
  }
  out->push_back(event);
  if (with_release) {
    // The release comes one frame after the press, so that a poll in between can see it: frame 5
    // gives 6. Frame 0 counts as 1 and gives 2, because with frames numbered from 1 both halves
    // would otherwise be applied together in the first one.
    release.frame = std::max<uint64_t>(event.frame, 1) + 1;
    out->push_back(release);
  }
  return true;
}

}  // namespace

bool ParseScriptedInput(const std::string& text, std::vector<ScriptedInputEvent>* events, std::string* error) {
  // Collected apart from *events, so a bad line leaves the caller's list unchanged.
  std::vector<ScriptedInputEvent> parsed;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string reason;
    if (!ParseLine(line, &parsed, &reason)) {
      *error = "line " + std::to_string(number) + ": " + reason;
      return false;
    }
  }
  // Stable, so events of one frame keep their script order. With "5 click left" followed by "6
  // down left", the click's release at frame 6 stays ahead of the new press and the button ends up
  // down.
  std::stable_sort(parsed.begin(), parsed.end(),
                   [](const ScriptedInputEvent& a, const ScriptedInputEvent& b) { return a.frame < b.frame; });
  *events = std::move(parsed);
  return true;
}

CScriptedInput::CScriptedInput(std::vector<ScriptedInputEvent> events) : events_(std::move(events)) {}

void CScriptedInput::Apply(uint64_t frame, CVirtualInputSource* source) {
  // Also catches up on events of frames that were passed over, and next_ makes sure that none is
  // applied twice.
  for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
    const ScriptedInputEvent& e = events_[next_];
    switch (e.action) {
      case Action::kMove:
        source->SetPointer(e.x, e.y);
        break;
      case Action::kButtonDown:
      case Action::kButtonUp:
        source->SetButton(e.button, e.action == Action::kButtonDown);
        break;
      case Action::kWheel:
        source->AddWheel(e.wheel);
        break;
      case Action::kKeyDown:
      case Action::kKeyUp:
        source->SetKey(e.key, e.action == Action::kKeyDown);
        break;
    }
  }
}
