// Script variables and conditions: $SYS[n] (kept in the settings record
// and system.dat), $FAV[n] and the local variables $[n] of the story; the
// variable statements ++, -- and "= value"; the operands and operators of
// if( conditions.
#include <cstdint>
#include <string>

#include "base/log.h"
#include "base/settings_store.h"
#include "platform/sjis_literal.h"
#include "script/interpreter.h"
#include "script/scene_history.h"
#include "script/script_command.h"

namespace {

// Decimal digits only (an empty text counts as digits).
bool AllDigits(const std::string& text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Digits to a 32-bit signed number, wrapping around like the stored
// integers do (no overflow check).
int32_t DigitsToInt(const std::string& digits) {
  uint32_t value = 0;
  for (char c : digits) value = value * 10u + static_cast<uint32_t>(c - '0');
  return static_cast<int32_t>(value);
}

enum class VarParse { kOk, kNoOpen, kNoClose, kNotDigits, kNegative, kTooLarge };

struct VarKindInfo {
  int32_t max;
  const char* too_large;  // with the maximum for %d
  const char* change;     // with the index, old and new value
};

const VarKindInfo& InfoOf(ScriptVarKind kind) {
  static const VarKindInfo kSys = {kSysVarMax,
                                   SJIS("システム変数番号に指定できる最大値(%d)を超えた数字が使用されています。"),
                                   SJIS("システム変数 : $SYS[%d] (%d) -> (%d)")};
  static const VarKindInfo kFav = {kFavVarMax,
                                   SJIS("好感度変数番号に指定できる最大値(%d)を超えた数字が使用されています。"),
                                   SJIS("好感度変数 : $FAV[%d] (%d) -> (%d)")};
  static const VarKindInfo kLocal = {kLocalVarMax,
                                     SJIS("スクリプト変数番号に指定できる最大値(%d)を超えた数字が使用されています。"),
                                     SJIS("ローカル変数 : $[%d] (%d) -> (%d)")};
  switch (kind) {
    case ScriptVarKind::kSys:
      return kSys;
    case ScriptVarKind::kFav:
      return kFav;
    case ScriptVarKind::kLocal:
      break;
  }
  return kLocal;
}

// The kind and index of a variable token: $FAV... and $SYS... by their
// start, anything else the local variables; the index between the first
// "[" after the first character and the first "]" after it (empty is 0);
// what follows the "]" is not looked at.
VarParse ParseVariable(const std::string& token, ScriptVarKind* kind, int32_t* index) {
  if (token.starts_with("$FAV")) {
    *kind = ScriptVarKind::kFav;
  } else if (token.starts_with("$SYS")) {
    *kind = ScriptVarKind::kSys;
  } else {
    *kind = ScriptVarKind::kLocal;
  }
  const size_t open = token.find('[', 1);
  if (open == std::string::npos) return VarParse::kNoOpen;
  const size_t close = token.find(']', open + 1);
  if (close == std::string::npos) return VarParse::kNoClose;
  const std::string digits = token.substr(open + 1, close - open - 1);
  if (!AllDigits(digits)) return VarParse::kNotDigits;
  *index = DigitsToInt(digits);
  if (*index < 0) return VarParse::kNegative;
  if (*index > InfoOf(*kind).max) return VarParse::kTooLarge;
  return VarParse::kOk;
}

std::string Format(const char* format, int32_t a, int32_t b = 0, int32_t c = 0) {
  char text[256];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

}  // namespace

int32_t* CInterpreter::ScriptVariable(ScriptVarKind kind, int32_t index) {
  if (index < 0 || index > InfoOf(kind).max) return nullptr;
  switch (kind) {
    case ScriptVarKind::kSys:
      return &settings_.sys[index];
    case ScriptVarKind::kFav:
      return &history_.Live().fav[index];
    case ScriptVarKind::kLocal:
      break;
  }
  return &history_.Live().local_vars[index];
}

namespace {

// The log lines of a variable that cannot be used (none for an index that
// is not digits).
void LogVariableError(CInterpreter& interpreter, VarParse parse, ScriptVarKind kind) {
  switch (parse) {
    case VarParse::kNoOpen:
      interpreter.LogScriptLine(SJIS("スクリプト変数に[がありません。"));
      interpreter.LogScriptLine(SJIS("スクリプト変数に]がありません。"));
      break;
    case VarParse::kNoClose:
      interpreter.LogScriptLine(SJIS("スクリプト変数に]がありません。"));
      break;
    case VarParse::kNegative:
      interpreter.LogScriptLine(SJIS("スクリプト変数番号にマイナスの値は指定できません。"));
      break;
    case VarParse::kTooLarge:
      interpreter.LogScriptLine(Format(InfoOf(kind).too_large, InfoOf(kind).max));
      break;
    case VarParse::kOk:
    case VarParse::kNotDigits:
      break;
  }
}

}  // namespace

ScriptNext CInterpreter::ScriptVariableStatement(const std::string& token) {
  const bool increment = token.find("++") != std::string::npos;
  const bool decrement = !increment && token.find("--") != std::string::npos;

  ScriptVarKind kind = ScriptVarKind::kLocal;
  int32_t index = 0;
  const VarParse parse = ParseVariable(token, &kind, &index);
  // An index that is not a number: back to the frame, nothing read.
  if (parse == VarParse::kNotDigits) return ScriptNext::kReturn;

  int32_t* variable = parse == VarParse::kOk ? ScriptVariable(kind, index) : nullptr;
  LogVariableError(*this, parse, kind);

  auto store = [&](int32_t value) {
    LogScriptLine(Format(InfoOf(kind).change, index, *variable, value));
    *variable = value;
    // A failed write is retried by the next one; the value stays changed.
    if (kind == ScriptVarKind::kSys) settings_store_.SaveSystemData();
  };

  if (increment || decrement) {
    if (variable != nullptr) {
      const uint32_t old = static_cast<uint32_t>(*variable);
      store(static_cast<int32_t>(increment ? old + 1u : old - 1u));
    }
    return ScriptNext::kContinue;
  }

  // Assignment: "=" and a value of decimal digits; anything else changes
  // nothing.
  if (script_.NextToken() != "=") return ScriptNext::kReturn;
  const std::string value = script_.NextToken();
  if (variable == nullptr || !AllDigits(value)) return ScriptNext::kReturn;
  store(DigitsToInt(value));
  return ScriptNext::kReturn;
}

bool CInterpreter::GetScriptValue(const std::string& text, int32_t* value) {
  if (text.find('$') != std::string::npos) {
    ScriptVarKind kind = ScriptVarKind::kLocal;
    int32_t index = 0;
    const VarParse parse = ParseVariable(text, &kind, &index);
    if (parse != VarParse::kOk) {
      LogVariableError(*this, parse, kind);
      return false;
    }
    *value = *ScriptVariable(kind, index);
    return true;
  }
  if (!AllDigits(text)) {
    LogScriptLine(SJIS("数字以外の文字は使用できません。"));
    *value = 0;
    return false;
  }
  *value = DigitsToInt(text);
  return true;
}

int32_t CInterpreter::EvalCondition(const std::string& left, const std::string& op, const std::string& right) {
  if (op == "==" || op == "<" || op == ">") {
    int32_t a = 0;
    int32_t b = 0;
    const bool left_read = GetScriptValue(left, &a);
    const bool right_read = GetScriptValue(right, &b);
    if (!left_read || !right_read) return -1;
    const bool holds = op == "==" ? a == b : op == "<" ? a < b : a > b;
    return holds ? 0 : 1;
  }
  if (op.empty() && right.empty()) {
    int32_t a = 0;
    if (!GetScriptValue(left, &a)) return -1;
    return a;
  }
  return -1;
}
