// The script tokenizer: a script or configuration text as the game reads
// it, every token handed out, and label searches over it.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "script/script_tokens.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  CScriptTokens tokens;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (tokens.LoadText("SCP\\fuzz.scp", text)) {
    std::string label;
    for (std::string token = tokens.NextToken(); token != "EOF"; token = tokens.NextToken()) {
      if (token.size() > CScriptTokens::kMaxTokenBytes) FuzzFail("a token is longer than its storage");
      if (label.empty() && token.size() > 1 && token.back() == ':') label = "*" + token.substr(0, token.size() - 1);
    }
    // Searched backward from the end, then forward from the start.
    if (!label.empty() && tokens.FindLabel(label) != 0) FuzzFail("a defined label is not found");
    tokens.SetIndex(0);
    tokens.FindLabel(label.empty() ? "*none" : label);
    tokens.SetIndex(tokens.GetCount() + 5);
    if (tokens.NextToken() != "") FuzzFail("the spare token is missing");
  }
  FuzzEndInput();
  return 0;
}
