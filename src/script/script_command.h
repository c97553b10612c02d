// The interpreter's command table: one row per "@" or "#" command, in the
// order in which a token is tested against them (the first row that
// matches runs). The rows are in src/script/script_commands.cpp.
//
// A command is a function of the table that runs it on its area (the
// story's layers, history, sound and choices, the text commands, the
// effect commands), or, for the flow commands, a method of the
// interpreter:
//   ScriptNext SomeCommand(const ScriptCommandAreas& areas, std::string& token);
//   ScriptNext CInterpreter::SomeCommand(std::string& token);
// It is called with the command token (which it may overwrite with tokens
// it reads itself), reads its own argument token or block from the running
// script's tokens, and answers kContinue (the next statement runs in the
// same call) or kReturn (the interpreter goes back to the frame; the next
// statement runs in a later call). Every row has its method; `args` and
// `after` record the shape of each command's argument and what it answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CEffectCommands;
class CInputDevices;
class CInterpreter;
class CStory;
class CTextCommands;

// What the interpreter does after a statement.
enum class ScriptNext : uint8_t { kContinue, kReturn };

// How a row's word is compared with the token.
enum class ScriptMatch : uint8_t {
  kWord,      // the whole token equals the word (case-sensitive)
  kContains,  // the token contains the word anywhere
};

// What follows the command word in the script.
enum class ScriptArgs : uint8_t {
  kNone,      // nothing
  kOneToken,  // one token (several values separated by "," inside it)
  kBlock,     // tokens up to "{", then up to the "}" (or "},...") that closes it
};

// What the commands of the table run on, handed to each run of the
// interpreter: the running story (asked afresh by every command), the text
// and window commands, the effect and animation commands, the frame's
// input devices and the frame's time on the clock.
struct ScriptCommandAreas {
  CStory& story;
  CTextCommands& text;
  CEffectCommands& effects;
  CInputDevices& input;
  uint32_t now_ms;
};

using ScriptHandler = ScriptNext (*)(const ScriptCommandAreas& areas, std::string& token);
using ScriptFlowHandler = ScriptNext (CInterpreter::*)(std::string& token);

struct ScriptCommandRow {
  const char* word;
  ScriptMatch match;
  ScriptArgs args;
  ScriptNext after;       // what the command does once it has run
  ScriptHandler handler;  // the command of an area, or nullptr for a flow command
  ScriptFlowHandler flow = nullptr;  // the interpreter's method of a flow command
};

extern const ScriptCommandRow kScriptCommands[];
extern const size_t kScriptCommandCount;

// The first row that matches the token, or nullptr.
const ScriptCommandRow* FindScriptCommand(const std::string& token);

// Where a variable of a script lives ($SYS[n], $FAV[n], $[n]).
enum class ScriptVarKind : uint8_t { kSys, kFav, kLocal };

// The highest index of each kind.
constexpr int32_t kSysVarMax = 32;
constexpr int32_t kFavVarMax = 5;
constexpr int32_t kLocalVarMax = 100;
