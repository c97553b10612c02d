// The text and window commands of the interpreter: the text command with
// its speaker, voices and lines, the character-name table, the glyph table,
// showing and hiding the window and the name plate, clearing the page, the
// waits and the small flags.
#include "script/text_commands.h"

#include <cstdlib>
#include <string>

#include "base/input_devices.h"
#include "base/log.h"
#include "base/settings_store.h"
#include "platform/sjis_literal.h"
#include "script/message_window.h"
#include "script/read_text.h"
#include "script/script_number.h"
#include "script/story.h"
#include "script/story_frame.h"
#include "script/story_timing.h"

namespace {

// A colour of the name table: hexadecimal, "0x" allowed, its low 16 bits.
uint16_t HexColour(const std::string& text) {
  // Reading stops at the first character that is no hex digit, and text without any gives 0. Only
  // the low half of a longer number is kept: "0x12345" becomes 0x2345.
  return static_cast<uint16_t>(std::strtoull(text.c_str(), nullptr, 16) & 0xFFFF);
}

// Shared by @def_text and @text. It only builds the message; both callers log it and then carry on
// with entry 0.
std::string RangeMessage(const char* command, const std::string& script_name, int line) {
  return std::string(command) + ": errror " + script_name + "(" + std::to_string(line) +
         SJIS("行): キャラ名番号が(0-127)の範囲にありません");
}

}  // namespace

CTextCommands::CTextCommands(CStory& story, CMessageWindow& window, CStoryFrame& story_frame,
                             const CSettingsStore& settings, CReadText& read_text, ISceneSnapshot& snapshot)
    : story_(story),
      window_(window),
      story_frame_(story_frame),
      settings_(settings),
      read_text_(read_text),
      snapshot_(snapshot) {}

// From here on the skip key no longer cuts a timed wait short, because CountTimedWait checks this
// flag.
ScriptNext CTextCommands::ScriptEndingStartCommand(std::string& token) {
  story_.State().StartEnding();
  return ScriptNext::kReturn;
}

ScriptNext CTextCommands::ScriptExitCommand(std::string& token) {
  LogMessage(0, "Starting QUIZ MODE");
  return ScriptNext::kReturn;
}

// Unlike the fading and cell-effect commands this one leaves ScriptState alone, so the story has
// no window effect to wait for. Any other argument is consumed and changes nothing.
ScriptNext CTextCommands::ScriptTextWindowFastCommand(std::string& token, CInputDevices& input) {
  const std::string argument = story_.Interpreter().Tokens().NextToken();
  if (argument == "show") {
    window_.ShowAtOnce();
    input.ClearWheel();
  } else if (argument == "hide") {
    window_.Box().SetAlpha(0);
    window_.HideByScript();
  }
  return ScriptNext::kReturn;
}

// The window's cell effects: show_kind makes it appear, hide_kind vanish;
// the hiding of @textwindow_fx1 also ends the player's own hiding, that of
// @textwindow_fx2 leaves it.
ScriptNext CTextCommands::ScriptWindowEffectCommand(int show_kind, int hide_kind, bool hide_clears_player,
                                                    CInputDevices& input) {
  // Both directions put the story in a ScriptState other than kScriptRun, which holds the
  // interpreter while the effect runs. An argument that is neither word leaves the state
  // untouched, so the script is not held.
  CStoryState& state = story_.State();
  const std::string argument = story_.Interpreter().Tokens().NextToken();
  if (argument == "show") {
    window_.ShowByScript();
    window_.Box().StartWindowEffect(show_kind);
    state.SetScript(CStoryState::kScriptWindowFxShow);
    input.ClearWheel();
  } else if (argument == "hide") {
    if (hide_clears_player) window_.ShowByPlayer();
    state.SetScript(CStoryState::kScriptWindowFxHide);
    window_.Box().StartWindowEffect(hide_kind);
  }
  return ScriptNext::kReturn;
}

ScriptNext CTextCommands::ScriptTextWindowFx1Command(std::string& token, CInputDevices& input) {
  return ScriptWindowEffectCommand(1, 0, true, input);
}

ScriptNext CTextCommands::ScriptTextWindowFx2Command(std::string& token, CInputDevices& input) {
  return ScriptWindowEffectCommand(3, 2, false, input);
}

// Showing marks the window shown at once and lets the fade start from alpha 0. Hiding only starts
// the fade from 255: the window is not marked hidden here, as @textwindow_fast does.
ScriptNext CTextCommands::ScriptTextWindowCommand(std::string& token) {
  CStoryState& state = story_.State();
  const std::string argument = story_.Interpreter().Tokens().NextToken();
  if (argument == "show") {
    window_.ShowByScript();
    state.SetScript(CStoryState::kScriptWindowFadeIn);
    story_frame_.StartWindowFade(true);
  } else if (argument == "hide") {
    state.SetScript(CStoryState::kScriptWindowFadeOut);
    story_frame_.StartWindowFade(false);
  }
  // Runs whatever the argument was, so even an unknown word drops the state kept from the player's
  // hiding.
  story_frame_.ForgetReturnState();
  return ScriptNext::kReturn;
}

ScriptNext CTextCommands::ScriptTextClsCommand(std::string& token) {
  window_.Box().PutText(-1);
  window_.Box().ShowNameWindow(0);
  return ScriptNext::kReturn;
}

// Empties the three text lines but leaves the name window and ScriptState as they are, whereas
// @text_cls hides the name window and sets no line.
ScriptNext CTextCommands::ScriptTextClearCommand(std::string& token) {
  window_.Box().PutText(-1);
  for (int i = 0; i < 3; ++i) window_.Box().SetLine(i, "");
  window_.Box().PutText(1);
  return ScriptNext::kReturn;
}

ScriptNext CTextCommands::ScriptCharNameWindowCommand(std::string& token) {
  const std::string argument = story_.Interpreter().Tokens().NextToken();
  if (argument == "show") window_.Box().ShowNameWindow(1);
  if (argument == "hide") window_.Box().ShowNameWindow(0);
  return ScriptNext::kReturn;
}

// Puts the story in the same state as a fully typed page, so the wait ends the way a page's does.
// The typing result is set along with ScriptState to keep the two in agreement, and the nowait
// mark that a page closed with "},nowait" may have left is cleared.
ScriptNext CTextCommands::ScriptKeyWaitCommand(std::string& token) {
  story_.History().SetTextNowait(0);
  story_frame_.PageTyped();
  story_.State().SetScript(CStoryState::kScriptPageDone);
  window_.Box().ShowWaitIcon(1);
  return ScriptNext::kReturn;
}

// ScriptState stays as it is; the active wait alone holds the interpreter. The frame's time is
// added before the comparison, so 100 ms at 16 ms a frame ends on the seventh count (112), and a
// length of 0 ends on the first. A new wait replaces one still running.
ScriptNext CTextCommands::ScriptWaitCommand(std::string& token) {
  const std::string argument = story_.Interpreter().Tokens().NextToken();
  story_.State().StartTimedWait(ScriptDecimal(argument));
  return ScriptNext::kReturn;
}

ScriptNext CTextCommands::ScriptFontLoadCommand(std::string& token) {
  const std::string file = story_.Interpreter().Tokens().NextToken();
  if (window_.Box().LoadGlyphTable("textbox\\" + file)) {
    LogMessage(0, "@font_load. : " + file);
  } else {
    LogMessage(2, "@font_load. failed. : " + file);
  }
  return ScriptNext::kReturn;
}

// The table is replaced, not merged: entries are emptied first, so a number the block does not
// list ends up empty. Each entry is four tokens: number, name, colour and name plate flag.
ScriptNext CTextCommands::ScriptDefTextCommand(std::string& token) {
  for (CharNameEntry& entry : story_.History().CharNames()) entry = CharNameEntry::Empty();
  if (!story_.Interpreter().SeekScriptLabel("{")) {
    LogMessage(2, "not found { in @def_text");
    return ScriptNext::kReturn;
  }
  for (;;) {
    const std::string number = story_.Interpreter().Tokens().NextToken();
    // A blank at a line's end reads as an empty token: no entry.
    if (number == "\n" || number.empty()) continue;
    if (number == "}") break;
    // A missing closing brace only ends the loop: the entries read so far stay and are still
    // copied to the live record below.
    if (number == "EOF") {
      LogMessage(2, "not found } in @def_text");
      break;
    }
    // The rest of the entry stands on the same line.
    const std::string name = story_.Interpreter().Tokens().NextToken();
    const std::string colour = story_.Interpreter().Tokens().NextToken();
    const std::string flag = story_.Interpreter().Tokens().NextToken();
    int32_t index = ScriptDecimal(number);
    if (index < 0 || index >= kCharNameCount) {
      LogMessage(
          2, RangeMessage("@def_text", story_.Interpreter().Tokens().GetName(), story_.Interpreter().Tokens().line));
      index = 0;
    }
    CharNameEntry& entry = story_.History().CharNames()[index];
    SetDisplayText(entry.name, name);
    entry.color = HexColour(colour);
    // Just these three spellings switch the plate on; anything else gives 0. @text hands the value
    // to ShowNameWindow.
    entry.name_plate = (flag == "on" || flag == "ON" || flag == "On") ? 1 : 0;
  }
  // The live record holds its own table, so it has to be brought up to date once the new one is
  // complete.
  std::copy(std::begin(story_.History().CharNames()), std::end(story_.History().CharNames()),
            std::begin(story_.History().Live().char_names));
  return ScriptNext::kContinue;
}

// Puts up a new page and hands it to the story frame to type. The snapshot and the rollback entry
// come first, while the voices, the speaker and the lines are still those from before this page.
ScriptNext CTextCommands::ScriptTextCommand(std::string& token) {
  snapshot_.SnapshotScene();
  story_.History().PushRollback();

  story_.Sound().ResetVoices();
  window_.Box().PutText(-1);

  // "@text,<number>" or "@text,<number>,<voice>,<voice>...".
  std::string number;
  // For "@text,5,12,13" the commas are found at 5 and 7, so the number is "5" and the voice list
  // "12,13". Without a second comma the number runs to the token's end; without any it stays
  // empty.
  const size_t first = token.find(',');
  const size_t second = first == std::string::npos ? std::string::npos : token.find(',', first + 1);
  if (first != std::string::npos) number = token.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  if (second != std::string::npos) story_.Sound().Voices().FillVoices(token.substr(second + 1));

  int32_t index = ScriptDecimal(number);
  if (index < 0 || index >= kCharNameCount) {
    LogMessage(2, RangeMessage("@text", story_.Interpreter().Tokens().GetName(), story_.Interpreter().Tokens().line));
    index = 0;
  }
  const CharNameEntry& speaker = story_.History().CharNames()[index];
  const std::string speaker_name = RecordText(speaker.name);
  window_.Box().PutText(-1);
  window_.Box().SetTextColor(speaker.color);
  window_.Box().SetName(speaker_name);
  window_.Box().ShowNameWindow(speaker.name_plate);
  // Must follow ShowNameWindow, since the backlog records whether the plate is shown for this
  // speaker. Index -1 stands for the name; the text lines use 0 to 2.
  story_.History().AddBacklogText(-1, speaker_name, window_.Box().IsNameWindowShown());

  if (!story_.Interpreter().SeekScriptLabel("{")) {
    LogMessage(2, "not found { in @text");
    return ScriptNext::kReturn;
  }
  // The token after "{" is the line end of the "{" line, dropped unread:
  // text written on that line after the brace goes with it.
  story_.Interpreter().Tokens().NextToken();

  int line = 0;
  CScriptTokens& script = story_.Interpreter().Tokens();
  for (std::string line_token = script.NextToken();; line_token = script.NextToken()) {
    if (line_token == "\n") continue;
    if (line_token == "EOF") {
      LogMessage(2, "nor found } in @text");
      return ScriptNext::kReturn;
    }
    if (line_token == "}" || line_token == "},nowait") {
      // The nowait form is recognised only when it arrives as one token, with no blank after the
      // brace.
      story_.History().SetTextNowait(line_token == "}" ? 0 : 1);
      break;
    }
    // The box and the backlog receive the same three lines; a fourth or later one is logged and
    // goes to neither.
    if (line < 3) {
      window_.Box().SetLine(line, line_token);
      story_.History().AddBacklogText(line, line_token);
    } else {
      story_.Interpreter().LogScriptLine(SJIS("テキストが3行以上設定されています。"), 2);
    }
    ++line;
  }

  story_.History().CountText();
  // Reached only when the closing brace was found. Leaving kScriptRun stops the interpreter, and
  // the story frame types the page from here.
  story_.State().SetScript(CStoryState::kScriptTyping);
  // The first character waits a full step too: 66 ms at speed 3, none at speed 7.
  story_frame_.StartTyping(TextSpeedMs(settings_.Record().text_speed));
  // The page counts as read as soon as it is put up, before a character is typed. The line passed
  // is where the tokens stand after the closing brace, so this call has to stay behind the loop.
  read_text_.MarkTextRead(story_.Interpreter().Tokens().GetName(), story_.Interpreter().Tokens().line);
  return ScriptNext::kReturn;
}
