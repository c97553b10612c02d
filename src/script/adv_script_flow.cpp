// The flow commands of the interpreter: moving between scripts and labels,
// leaving the story, the unlock test, the slot comment, and the forward
// search of the block commands.
#include "app/adv.h"
#include "app/log.h"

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

ScriptNext CADV::ScriptLoadCommand(std::string& token) {
  // The script being left counts as read up to here.
  MarkTextRead(script.GetName(), script.line);
  token = script.NextToken();
  std::string name = token;
  if (name.find(".scp") == std::string::npos) name += ".scp";
  if (script.Load("SCP\\" + name)) {
    ScriptState = 0;
    LogScriptLine("Load Script [" + name + "]");
    // The new script's first tokens stand on its first line; the stream
    // keeps the last line of the old one until its first line stamp.
    script.line = 1;
  } else {
    LogScriptLine("ERROR: Load fail [" + name + "]");
  }
  return ScriptNext::kReturn;
}

ScriptNext CADV::ScriptJumpCommand(std::string& token) {
  token = script.NextToken();
  if (script.FindLabel(token) == 0) {
    LogScriptLine("JUMP : ラベル " + token + " ");
  } else {
    LogScriptLine("ERROR : ラベル " + token + " はスクリプトファイル " + script.GetName() + " にありません。");
  }
  return ScriptNext::kContinue;
}

ScriptNext CADV::ScriptQuitToTitleCommand(std::string&) {
  MarkTextRead(script.GetName(), script.line);
  // What the return to the title does first; the title screen itself is
  // not there to show, so the story stays where it is.
  SaveReadTextData();
  LogScriptLine("@QUIT_TO_OP: the title screen is not built yet; the story goes on");
  return ScriptNext::kReturn;
}

ScriptNext CADV::ScriptEndifCommand(std::string&) { return ScriptNext::kContinue; }

ScriptNext CADV::ScriptCgQuitCommand(std::string&) {
  LogScriptLine("#cg_quit: the CG gallery is not built yet; the story goes on");
  return ScriptNext::kReturn;
}
