// The flow commands of the interpreter: moving between scripts and labels,
// the unlock test, the slot comment, and the forward search of the block
// commands.
#include "app/adv.h"

bool CADV::SeekScriptLabel(const std::string& target) {
  // Every read moves on by at least one token, so this many reads always
  // reach the end of the script.
  const int count = script.GetCount();
  for (int read = 0; read < count; ++read) {
    const std::string token = script.NextToken();
    if (token == "EOF") return false;
    if (!token.empty() && token == target) return true;
  }
  return false;
}
