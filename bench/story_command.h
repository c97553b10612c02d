// Runs one command line ("@chr_setpos A,2") through its row of the
// interpreter's command table, as a script does, for benchmarks that set
// up the story's layers.
#pragma once

#include <string>

#include "app/adv.h"
#include "script/script_command.h"

namespace bench {

inline void StoryCommand(CADV& adv, const std::string& line) {
  adv.Story().Interpreter().Tokens().LoadText("SCP\\bench.scp", line);
  std::string token = adv.Story().Interpreter().Tokens().NextToken();
  if (const ScriptCommandRow* row = FindScriptCommand(token)) (adv.*row->handler)(token);
}

// The letter of a character slot, as the commands name it.
inline std::string ChrSlot(int slot) { return std::string(1, static_cast<char>('A' + slot)); }

}  // namespace bench
