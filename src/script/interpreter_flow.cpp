// The flow commands of the interpreter: moving between scripts and labels,
// leaving the story, the unlock test, the slot comment, and the forward
// search of the block commands.
#include "base/game_mode.h"
#include "base/log.h"
#include "base/navigator.h"
#include "platform/sjis_literal.h"
#include "resources/sjis_text.h"
#include "script/gallery_record.h"
#include "script/interpreter.h"
#include "script/read_text.h"
#include "script/scene_history.h"
#include "script/scene_record.h"
#include "script/script_number.h"
#include "script/story_state.h"

bool CInterpreter::LoadStoryScript(const std::string& member) {
  if (member.size() >= kRecordNameBytes) {
    // A save names its script in a field of 64 bytes; a cut name would
    // name another script, so the load fails as a missing script does.
    LogScriptLine("the script name " + member + " is longer than a save can hold");
    script_.LoadText(member, std::string());
    return false;
  }
  return LoadScript(member);
}

bool CInterpreter::IsTextRead() const {
  return settings_.skip_unread != 0 || script_.line < read_text_.ReadTextLine(script_.GetName());
}

bool CInterpreter::SeekScriptLabel(const std::string& target) {
  // Every read moves on by at least one token, so this many reads always
  // reach the end of the script_.
  const int count = script_.GetCount();
  for (int read = 0; read < count; ++read) {
    const std::string token = script_.NextToken();
    if (token == "EOF") return false;
    if (!token.empty() && token == target) return true;
  }
  return false;
}

ScriptNext CInterpreter::ScriptLoadCommand(std::string& token) {
  // The script being left counts as read up to here.
  read_text_.MarkTextRead(script_.GetName(), script_.line);
  token = script_.NextToken();
  std::string name = token;
  if (name.find(".scp") == std::string::npos) name += ".scp";
  if (LoadStoryScript("SCP\\" + name)) {
    state_.SetScript(CStoryState::kScriptRun);
    LogScriptLine("Load Script [" + name + "]");
    // The new script's first tokens stand on its first line; the stream
    // keeps the last line of the old one until its first line stamp.
    script_.line = 1;
  } else {
    LogScriptLine("ERROR: Load fail [" + name + "]");
  }
  return ScriptNext::kReturn;
}

ScriptNext CInterpreter::ScriptJumpCommand(std::string& token) {
  token = script_.NextToken();
  if (script_.FindLabel(token) == 0) {
    LogScriptLine(SJIS("JUMP : ラベル ") + token + " ");
  } else {
    LogScriptLine(SJIS("ERROR : ラベル ") + token + SJIS(" はスクリプトファイル ") + script_.GetName() +
                  SJIS(" にありません。"));
  }
  return ScriptNext::kContinue;
}

ScriptNext CInterpreter::ScriptQuitToTitleCommand(std::string&) {
  read_text_.MarkTextRead(script_.GetName(), script_.line);
  // It writes text.dat too.
  navigator_.ReturnToTitle(TitleReturn::kScript);
  return ScriptNext::kReturn;
}

ScriptNext CInterpreter::ScriptEndifCommand(std::string&) { return ScriptNext::kContinue; }

ScriptNext CInterpreter::ScriptCgQuitCommand(std::string&) {
  // Back to the CG gallery; the gallery return mode and the title's
  // sub-state stay as they are.
  navigator_.ReturnToGallery(kModeCgGallery, false);
  return ScriptNext::kReturn;
}

ScriptNext CInterpreter::ScriptMemoryFlagCommand(std::string& token) {
  token = script_.NextToken();
  const int32_t n = ScriptDecimal(token);
  if (n < 1 || n > 20) {
    LogScriptLine(SJIS("@OMOIDE_FLAG_SET に指定できる数値(1-20)ではありません。 -> ") + std::to_string(n));
    return ScriptNext::kContinue;
  }
  gallery_.SetMemory(n - 1);
  LogScriptLine(SJIS("思い出フラグ[") + std::to_string(n) + SJIS("]を設定しました。"));
  gallery_.SaveGalleryData();
  return ScriptNext::kContinue;
}

ScriptNext CInterpreter::ScriptSetCommentCommand(std::string& token) {
  token = script_.NextToken();
  // At most 62 bytes, cut back to a whole character; a "\" (never the
  // second byte of a double-byte character) becomes a line break.
  std::string comment = token.substr(0, SjisCutLength(token, kCommentBytes - 1));
  for (size_t i = 0; i < comment.size(); ++i) {
    if (CSjisText::IsLeadByte(static_cast<unsigned char>(comment[i]))) {
      ++i;
    } else if (comment[i] == '\\') {
      comment[i] = '\n';
    }
  }
  SetDisplayText(history_.Live().comment, comment);
  return ScriptNext::kReturn;
}

ScriptNext CInterpreter::ScriptIfUnlockedCommand(std::string& token) {
  token = script_.NextToken();
  const int index = gallery_.FindCGListIndex(token);
  if (index < 0) {
    LogScriptPosition(SJIS("フラグのないファイル名です。 : ") + token);
    return ScriptNext::kContinue;
  }
  if (index < kCgFlagCount && gallery_.Flags().cg[index] != 0) return ScriptNext::kContinue;
  // Locked: everything up to the first "#endif" is passed over (the
  // blocks do not nest).
  for (;;) {
    token = script_.NextToken();
    if (token == "#endif") return ScriptNext::kContinue;
    if (token == "EOF") {
      LogScriptPosition(SJIS("#ifに対応する#endifがありません。"));
      return ScriptNext::kReturn;
    }
  }
}
