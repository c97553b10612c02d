// The interpreter of the running story: the script's tokens and where it
// stands in them, the variables, the if( branches entered, and the flow
// commands. RunScript runs statements until one returns to the frame; the
// commands are the rows of kScriptCommands (script_commands.cpp,
// script/script_command.h), run on the areas handed to RunScript.
//
// It is given the story's wait state, screen effects and scene history
// (the live scene record with $FAV and the local variables), the screens
// to return to, the settings ($SYS, the skip setting and the writing of
// system.dat) and the game's read-text and gallery records.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "base/settings.h"
#include "platform/sjis_literal.h"
#include "script/script_command.h"
#include "script/script_tokens.h"

class CGalleryRecord;
class CPackFile;
class CReadText;
class CSceneHistory;
class CScreenEffects;
class CSettingsStore;
class CStoryState;
class INavigator;

// What the interpreter is given.
struct InterpreterParts {
  CStoryState& state;
  const CScreenEffects& effects;
  CSceneHistory& history;
  INavigator& navigator;
  CSettingsStore& settings;
  CReadText& read_text;
  CGalleryRecord& gallery;
  const CPackFile& scripts;  // the system archive, where the scripts are
};

class CInterpreter {
 public:
  explicit CInterpreter(const InterpreterParts& parts);
  CInterpreter(const CInterpreter&) = delete;
  CInterpreter& operator=(const CInterpreter&) = delete;

  // The running script's tokens: the commands read their arguments from
  // it; loading a script, a restore and the choices move it.
  CScriptTokens& Tokens() { return script_; }
  const CScriptTokens& Tokens() const { return script_; }
  // Reads the member of the system archive into the tokens (see
  // CScriptTokens::Load); LoadStoryScript also turns away a name a save
  // cannot hold.
  bool LoadScript(const std::string& member) { return script_.Load(member, scripts_); }

  // Runs statements of the script until one returns to the frame
  // (interpreter.cpp); the commands of the table run on the areas given.
  void RunScript(const ScriptCommandAreas& areas);
  // A condition: 0 when it holds, 1 when it fails, -1 on error; a bare
  // operand (op and right empty) gives its own value. Operators "==", "<"
  // and ">" on 32-bit signed values.
  int32_t EvalCondition(const std::string& left, const std::string& op, const std::string& right);
  // One operand of a condition: a variable ($SYS[n], $FAV[n], $[n]) or
  // decimal digits (empty is 0). False, with its log line, when it cannot
  // be read.
  bool GetScriptValue(const std::string& text, int32_t* value);

  // Log lines of the script: with the script's name and the source line of
  // the last token read, or the stream position of the next token.
  void LogScriptLine(const std::string& message, int level = 0);
  void LogScriptPosition(const std::string& message, int level = 0);
  // The error line of a command with a bad argument:
  // "(%s.SCP)%d行目 : error : '%s %s' :　コマンド引数に問題があります。"
  // with the script name, the source line, the command and the argument;
  // what, when given, takes the place of the closing text.
  void LogScriptArgumentError(const std::string& command, const std::string& argument,
                              const char* what = SJIS("コマンド引数に問題があります。"));

  // Script variables (interpreter_vars.cpp). The variable of a kind and
  // index, or nullptr outside 0..kSysVarMax / kFavVarMax / kLocalVarMax.
  // Every reader and writer goes through it: $SYS is settings.sys; $FAV and
  // the local variables of the running story live in the live scene record
  // (Story().History().Live().fav, .local_vars).
  int32_t* ScriptVariable(ScriptVarKind kind, int32_t index);
  // A statement beginning with "$" (the token given): ++, -- or "= value".
  ScriptNext ScriptVariableStatement(const std::string& token);

  // The skip-mode test of the story frame: the running script's current
  // source line lies below its recorded line, or the setting to skip also
  // unread text is on.
  bool IsTextRead() const;

  // Flow (interpreter_flow.cpp). Reads tokens until one equals target and
  // leaves the stream after it: true. False when the script ends first
  // ("EOF", or as many tokens read as the script holds) and on an empty
  // stream. The block commands find their "{" with it.
  bool SeekScriptLabel(const std::string& target);
  // Replaces the running script by a member of system.pkd (@load and the
  // choices). A name too long for the 64-byte field of a save fails as a
  // missing script does (logged; the stream is left empty). False when the
  // script is not loaded. The caller logs the load and sets the line.
  bool LoadStoryScript(const std::string& member);
  // The flow commands (rows of the command table).
  ScriptNext ScriptLoadCommand(std::string& token);         // @load
  ScriptNext ScriptJumpCommand(std::string& token);         // @jump
  ScriptNext ScriptQuitToTitleCommand(std::string& token);  // @QUIT_TO_OP
  ScriptNext ScriptEndifCommand(std::string& token);        // #endif
  ScriptNext ScriptMemoryFlagCommand(std::string& token);   // @OMOIDE_FLAG_SET
  ScriptNext ScriptSetCommentCommand(std::string& token);   // @SET_COMMENT
  ScriptNext ScriptIfUnlockedCommand(std::string& token);   // #if
  ScriptNext ScriptCgQuitCommand(std::string& token);       // #cg_quit

  // The GameMode a story started from a gallery goes back to at the end of
  // its script: kModeCgGallery, kModeMemories, otherwise no return.
  int32_t GalleryReturnMode() const { return gallery_return_mode_; }
  void SetGalleryReturnMode(int32_t mode) { gallery_return_mode_ = mode; }

  // The if( branches entered, the last one at the back: 1 its first
  // branch runs, 0 its "}else{" branch runs.
  const std::deque<uint8_t>& IfBranches() const { return IfStack; }
  // Those of the story before, which a new story goes on with.
  void SetIfBranches(const std::deque<uint8_t>& branches) { IfStack = branches; }

  // Statements one call of RunScript runs at most before it goes back to
  // the frame (a script that loops without a wait must not hang the game).
  static constexpr int kMaxStatementsPerCall = 5000;

 private:
  // Interpreter steps (interpreter.cpp).
  ScriptNext ScriptIfStatement();
  // "}else{" reached while IfStack is not empty: false when the script
  // ended first (the interpreter returns); otherwise *token is what goes on
  // through the rest of the statement tests.
  bool ScriptElseStatement(std::string* token);
  void ScriptEndOfFile();
  // Reads and drops the tokens of a skipped branch up to the "}" (or, when
  // else_ends, the "}else{") that ends it; blocks of commands inside ("{"
  // up to its "}" or "},...") are passed whole. The ending token, or "EOF".
  std::string SkipScriptBranch(bool else_ends);

  CStoryState& state_;
  const CScreenEffects& effects_;
  CSceneHistory& history_;
  INavigator& navigator_;
  CSettingsStore& settings_store_;
  SettingsBlock& settings_;
  CReadText& read_text_;
  CGalleryRecord& gallery_;
  const CPackFile& scripts_;
  CScriptTokens script_;  // the running script's tokens
  // One entry per if( branch entered: 1 its first branch runs, 0 its
  // "}else{" branch runs. Only the last entry is read; never cleared.
  std::deque<uint8_t> IfStack;
  int32_t gallery_return_mode_ = 0;
};
