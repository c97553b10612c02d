// The interpreter's statement loop: the end of a script, if( with its
// branches, variable statements, the command table and tokens that are no
// command.
#include "script/interpreter.h"

#include <cstdio>
#include <deque>
#include <string>

#include "base/game_mode.h"
#include "base/log.h"
#include "base/navigator.h"
#include "base/settings_store.h"
#include "platform/sjis_literal.h"
#include "script/screen_effects.h"
#include "script/script_command.h"

namespace {

// Line ends and the empty tokens of blank line ends run nothing.
bool IsBlankToken(const std::string& token) { return token.empty() || token == "\n" || token == "\r"; }

// The token that closes a block of commands: "}" alone, or "}," with what
// follows ("},nowait" after a text, the timed choice's "},seconds,target").
bool ClosesBlock(const std::string& token) { return token == "}" || token.starts_with("},"); }

}  // namespace

CInterpreter::CInterpreter(const InterpreterParts& parts)
    : state_(parts.state),
      effects_(parts.effects),
      history_(parts.history),
      navigator_(parts.navigator),
      settings_store_(parts.settings),
      settings_(parts.settings.Record()),
      read_text_(parts.read_text),
      gallery_(parts.gallery),
      scripts_(parts.scripts) {}

void CInterpreter::LogScriptLine(const std::string& message, int level) {
  LogWrite(level, message, script_.GetName(), script_.line);
}

void CInterpreter::LogScriptPosition(const std::string& message, int level) {
  LogWrite(level, message, script_.GetName(), script_.GetIndex());
}

void CInterpreter::LogScriptArgumentError(const std::string& command, const std::string& argument, const char* what) {
  const std::string message = "(" + script_.GetName() + ".SCP)" + std::to_string(script_.line) +
                              SJIS("行目 : error : '") + command + " " + argument + SJIS("' :　") + what;
  LogWrite(2, message, script_.GetName(), script_.line);
}

void CInterpreter::RunScript(const ScriptCommandAreas& areas) {
  // Fading in, the story waits for the picture to appear.
  const CScreenEffects& effects = effects_;
  const int32_t fade_kind = effects.FadeKind();
  if (effects.FadeOn() && (fade_kind == CScreenEffects::kFadeWhiteIn || fade_kind == CScreenEffects::kFadeBlackIn ||
                           fade_kind == CScreenEffects::kFadeWipeIn))
    return;

  int statements = 0;
  for (;;) {
    std::string token = script_.NextToken();

    if (token == "EOF") {
      ScriptEndOfFile();
      return;
    }
    if (!IfStack.empty() && token == "}else{" && !ScriptElseStatement(&token)) return;

    ScriptNext next = ScriptNext::kContinue;
    if (token.starts_with("if(")) {
      next = ScriptIfStatement();
    } else if (token.starts_with("$")) {
      next = ScriptVariableStatement(token);
    } else if (const ScriptCommandRow* row = FindScriptCommand(token)) {
      next = row->flow != nullptr ? (this->*row->flow)(token) : row->handler(areas, token);
    } else if (IsBlankToken(token)) {
      continue;
    } else {
      LogMessage(0, SJIS("そのような命令はありません。(") + token + ")");
    }
    if (next == ScriptNext::kReturn) return;

    if (++statements >= kMaxStatementsPerCall) {
      LogScriptLine(std::to_string(statements) +
                        " statements ran without a wait; the script goes on in the next frame",
                    2);
      return;
    }
  }
}

void CInterpreter::ScriptEndOfFile() {
  // A story started from a gallery goes back to it; any other stands still
  // on its last picture and text.
  if (gallery_return_mode_ != kModeMemories && gallery_return_mode_ != kModeCgGallery) return;
  const int32_t gallery = gallery_return_mode_;
  LogScriptPosition(SJIS("スクリプトのEOFを検知しました。強制的に復帰します。"));
  navigator_.ReturnToGallery(gallery, true);
}

bool CInterpreter::ScriptElseStatement(std::string* token) {
  if (IfStack.back() == 1) {
    // The first branch ran: the second is passed over.
    std::string end = SkipScriptBranch(false);
    if (end == "EOF") {
      LogScriptPosition(SJIS("{に対応する}がありません。"));
      return false;
    }
    *token = end;
  }
  IfStack.pop_back();
  return true;
}

std::string CInterpreter::SkipScriptBranch(bool else_ends) {
  int blocks = 0;
  for (;;) {
    std::string token = script_.NextToken();
    if (token == "EOF") return token;
    if (token == "{") {
      ++blocks;
    } else if (blocks > 0) {
      if (ClosesBlock(token)) --blocks;
    } else if (token == "}" || (else_ends && token == "}else{")) {
      return token;
    }
  }
}

ScriptNext CInterpreter::ScriptIfStatement() {
  LogScriptPosition(SJIS("if条件分岐"));
  const int start = script_.GetIndex();
  auto log_at_start = [&](const std::string& message) { LogWrite(0, message, script_.GetName(), start); };

  // The condition: every token up to "){", parentheses only counted.
  std::deque<std::string> expression;
  int depth = 0;
  for (;;) {
    std::string token = script_.NextToken();
    if (token == ")") {
      if (--depth < 0) LogScriptPosition(SJIS(")が多すぎます。"));
    } else if (token == "EOF") {
      log_at_start(SJIS("if( に対応する ){ が見つかりません。"));
      return ScriptNext::kReturn;
    } else if (token == "(") {
      ++depth;
    } else if (token == "){") {
      break;
    } else {
      expression.push_back(std::move(token));
    }
  }

  // Left to right, three tokens at a time; each result goes back in front.
  for (;;) {
    std::string part[3];
    for (std::string& p : part) {
      if (expression.empty()) break;
      p = std::move(expression.front());
      expression.pop_front();
    }
    const int32_t result = EvalCondition(part[0], part[1], part[2]);
    if (result == -1) return ScriptNext::kReturn;
    if (result == 0) expression.push_front("0");
    if (result == 1) expression.push_front("1");
    if (expression.empty() || (expression.size() == 1 && expression.front() != "0" && expression.front() != "1")) {
      log_at_start(SJIS("式の評価に失敗しました。"));
      return ScriptNext::kReturn;
    }
    if (expression.size() == 1) break;
  }

  if (expression.front() == "0") {
    IfStack.push_back(1);
    LogScriptPosition(SJIS("式の結果(true)"));
    return ScriptNext::kReturn;
  }
  LogScriptPosition(SJIS("式の結果(false)"));
  const std::string end = SkipScriptBranch(true);
  if (end == "}else{") {
    IfStack.push_back(0);
  } else if (end == "EOF") {
    log_at_start(SJIS("{に対応する}がありません。"));
  }
  return ScriptNext::kReturn;
}
