// The text and window commands of the interpreter: the text command with
// its speaker, voices and lines, the character-name table, the glyph table,
// showing and hiding the window and the name plate, clearing the page, the
// waits and the small flags.
#include <cstdlib>
#include <string>

#include "app/adv.h"
#include "base/input_devices.h"
#include "base/log.h"
#include "platform/sjis_literal.h"
#include "script/script_number.h"
#include "script/story_timing.h"

namespace {

// A colour of the name table: hexadecimal, "0x" allowed, its low 16 bits.
uint16_t HexColour(const std::string& text) {
  // The text is read as base 16 with or without the prefix, and higher bits are cut off: "0x1F800"
  // gives 0xF800. Text that does not start with a hexadecimal number gives 0.
  return static_cast<uint16_t>(std::strtoull(text.c_str(), nullptr, 16) & 0xFFFF);
}

// The range 0-127 is fixed in the message, while both callers test against kCharNameCount, so the
// two have to change together.
std::string RangeMessage(const char* command, const std::string& script_name, int line) {
  return std::string(command) + ": errror " + script_name + "(" + std::to_string(line) +
         SJIS("行): キャラ名番号が(0-127)の範囲にありません");
}

}  // namespace

ScriptNext CADV::ScriptRollbackOffCommand(std::string& token) {
  rollback_enabled = 0;
  // The member and its copy in the live record are set as a pair, here and in the "on" command, so
  // that they stay equal.
  live_record.rollback_enabled = 0;
  return ScriptNext::kContinue;
}

ScriptNext CADV::ScriptRollbackOnCommand(std::string& token) {
  rollback_enabled = 1;
  live_record.rollback_enabled = 1;
  return ScriptNext::kContinue;
}

ScriptNext CADV::ScriptEndingStartCommand(std::string& token) {
  Story().State().StartEnding();
  return ScriptNext::kReturn;
}

ScriptNext CADV::ScriptExitCommand(std::string& token) {
  LogMessage(0, "Starting QUIZ MODE");
  return ScriptNext::kReturn;
}

// Sets no script state, unlike the fading and cell-effect commands below: the change is made here
// in one step. An argument other than "show" or "hide" is consumed and changes nothing.
ScriptNext CADV::ScriptTextWindowFastCommand(std::string& token) {
  const std::string argument = Story().Interpreter().Tokens().NextToken();
  if (argument == "show") {
    MessageWindow().ShowAtOnce();
    gInput.ClearWheel();
  } else if (argument == "hide") {
    MessageWindow().Box().SetAlpha(0);
    MessageWindow().HideByScript();
  }
  return ScriptNext::kReturn;
}

// The window's cell effects: show_kind makes it appear, hide_kind vanish;
// the hiding of @textwindow_fx1 also ends the player's own hiding, that of
// @textwindow_fx2 leaves it.
ScriptNext CADV::ScriptWindowEffectCommand(int show_kind, int hide_kind, bool hide_clears_player) {
  CStoryState& state = Story().State();
  const std::string argument = Story().Interpreter().Tokens().NextToken();
  if (argument == "show") {
    MessageWindow().ShowByScript();
    MessageWindow().Box().StartWindowEffect(show_kind);
    state.SetScript(CStoryState::kScriptWindowFxShow);
    gInput.ClearWheel();
  } else if (argument == "hide") {
    if (hide_clears_player) MessageWindow().ShowByPlayer();
    // HideByScript is not called on this path; the hiding is carried by the script state and the
    // effect started next.
    state.SetScript(CStoryState::kScriptWindowFxHide);
    MessageWindow().Box().StartWindowEffect(hide_kind);
  }
  return ScriptNext::kReturn;
}

ScriptNext CADV::ScriptTextWindowFx1Command(std::string& token) { return ScriptWindowEffectCommand(1, 0, true); }

ScriptNext CADV::ScriptTextWindowFx2Command(std::string& token) { return ScriptWindowEffectCommand(3, 2, false); }

ScriptNext CADV::ScriptTextWindowCommand(std::string& token) {
  CStoryState& state = Story().State();
  const std::string argument = Story().Interpreter().Tokens().NextToken();
  if (argument == "show") {
    MessageWindow().ShowByScript();
    state.SetScript(CStoryState::kScriptWindowFadeIn);
    StoryFrame().StartWindowFade(true);
  } else if (argument == "hide") {
    state.SetScript(CStoryState::kScriptWindowFadeOut);
    StoryFrame().StartWindowFade(false);
  }
  // Runs for "show", for "hide" and for an unknown word alike.
  StoryFrame().ForgetReturnState();
  return ScriptNext::kReturn;
}

ScriptNext CADV::ScriptTextClsCommand(std::string& token) {
  MessageWindow().Box().PutText(-1);
  // The name plate goes too, which ScriptTextClearCommand leaves alone; that command overwrites
  // the lines with empty text instead.
  MessageWindow().Box().ShowNameWindow(0);
  return ScriptNext::kReturn;
}

ScriptNext CADV::ScriptTextClearCommand(std::string& token) {
  MessageWindow().Box().PutText(-1);
  // The three rows match the limit of three lines in ScriptTextCommand; a larger page needs both
  // changed.
  for (int i = 0; i < 3; ++i) MessageWindow().Box().SetLine(i, "");
  MessageWindow().Box().PutText(1);
  return ScriptNext::kReturn;
}

ScriptNext CADV::ScriptCharNameWindowCommand(std::string& token) {
  const std::string argument = Story().Interpreter().Tokens().NextToken();
  if (argument == "show") MessageWindow().Box().ShowNameWindow(1);
  if (argument == "hide") MessageWindow().Box().ShowNameWindow(0);
  return ScriptNext::kReturn;
}

ScriptNext CADV::ScriptKeyWaitCommand(std::string& token) {
  // Cancels a no-wait left behind by a text block that was closed with "},nowait".
  text_nowait = 0;
  StoryFrame().PageTyped();
  Story().State().SetScript(CStoryState::kScriptPageDone);
  MessageWindow().Box().ShowWaitIcon(1);
  return ScriptNext::kReturn;
}

ScriptNext CADV::ScriptWaitCommand(std::string& token) {
  const std::string argument = Story().Interpreter().Tokens().NextToken();
  Story().State().StartTimedWait(ScriptDecimal(argument));
  return ScriptNext::kReturn;
}

ScriptNext CADV::ScriptFontLoadCommand(std::string& token) {
  const std::string file = Story().Interpreter().Tokens().NextToken();
  if (MessageWindow().Box().LoadGlyphTable("textbox\\" + file)) {
    LogMessage(0, "@font_load. : " + file);
  } else {
    // A failed load is only logged, at level 2 instead of 0; the command returns the same value
    // either way.
    LogMessage(2, "@font_load. failed. : " + file);
  }
  return ScriptNext::kReturn;
}

ScriptNext CADV::ScriptDefTextCommand(std::string& token) {
  // The whole table is emptied first, so a block replaces the names instead of adding to them: a
  // number it does not list ends up empty.
  for (CharNameEntry& entry : char_names) entry = CharNameEntry::Empty();
  if (!Story().Interpreter().SeekScriptLabel("{")) {
    LogMessage(2, "not found { in @def_text");
    return ScriptNext::kReturn;
  }
  // Each turn takes four tokens: the tokens 5, Name, 0xF800 and on fill entry 5 with that name and
  // colour and turn its plate on.
  for (;;) {
    const std::string number = Story().Interpreter().Tokens().NextToken();
    // A blank at a line's end reads as an empty token: no entry.
    if (number == "\n" || number.empty()) continue;
    if (number == "}") break;
    if (number == "EOF") {
      LogMessage(2, "not found } in @def_text");
      // Leaves the loop but not the function, so the entries read so far are still copied to the
      // live record.
      break;
    }
    // The rest of the entry stands on the same line.
    const std::string name = Story().Interpreter().Tokens().NextToken();
    const std::string colour = Story().Interpreter().Tokens().NextToken();
    const std::string flag = Story().Interpreter().Tokens().NextToken();
    int32_t index = ScriptDecimal(number);
    if (index < 0 || index >= kCharNameCount) {
      LogMessage(
          2, RangeMessage("@def_text", Story().Interpreter().Tokens().GetName(), Story().Interpreter().Tokens().line));
      // An entry with a bad number is not dropped: it is written to entry 0 and replaces what
      // stood there.
      index = 0;
    }
    CharNameEntry& entry = char_names[index];
    SetDisplayText(entry.name, name);
    entry.color = HexColour(colour);
    // These three spellings turn the plate on; anything else, such as "oN" or "1", turns it off.
    entry.name_plate = (flag == "on" || flag == "ON" || flag == "On") ? 1 : 0;
  }
  std::copy(std::begin(char_names), std::end(char_names), std::begin(live_record.char_names));
  return ScriptNext::kContinue;
}

ScriptNext CADV::ScriptTextCommand(std::string& token) {
  // Both calls come before the voices, the speaker and the lines are touched, so they work on the
  // scene as it stood before this page.
  SnapshotScene();
  PushRollback();

  // FillVoices runs only when the command has a second comma, so the reset keeps a page without
  // voices from inheriting those of the page before.
  voice_queue.Reset();
  MessageWindow().Box().PutText(-1);

  // "@text,<number>" or "@text,<number>,<voice>,<voice>...".
  std::string number;
  // For "@text,5,a,b" the commas are at 5 and 7: the number is the one character between them,
  // "5", and the voices are "a,b". With one comma the number is the whole rest; with none it stays
  // empty.
  const size_t first = token.find(',');
  const size_t second = first == std::string::npos ? std::string::npos : token.find(',', first + 1);
  if (first != std::string::npos) number = token.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  if (second != std::string::npos) voice_queue.FillVoices(token.substr(second + 1));

  int32_t index = ScriptDecimal(number);
  if (index < 0 || index >= kCharNameCount) {
    LogMessage(2, RangeMessage("@text", Story().Interpreter().Tokens().GetName(), Story().Interpreter().Tokens().line));
    // The page is still shown, with entry 0 as its speaker.
    index = 0;
  }
  const CharNameEntry& speaker = char_names[index];
  const std::string speaker_name = RecordText(speaker.name);
  MessageWindow().Box().PutText(-1);
  MessageWindow().Box().SetTextColor(speaker.color);
  MessageWindow().Box().SetName(speaker_name);
  MessageWindow().Box().ShowNameWindow(speaker.name_plate);
  // Row -1 holds the speaker's name; the page's lines follow as rows 0 to 2.
  AddBacklogText(-1, speaker_name);

  if (!Story().Interpreter().SeekScriptLabel("{")) {
    LogMessage(2, "not found { in @text");
    return ScriptNext::kReturn;
  }
  // The token after "{" is the line end of the "{" line, dropped unread:
  // text written on that line after the brace goes with it.
  Story().Interpreter().Tokens().NextToken();

  int line = 0;
  CScriptTokens& script = Story().Interpreter().Tokens();
  for (std::string line_token = script.NextToken();; line_token = script.NextToken()) {
    // Line ends are skipped before counting, so an empty line does not use up one of the three
    // rows.
    if (line_token == "\n") continue;
    if (line_token == "EOF") {
      LogMessage(2, "nor found } in @text");
      // Without the closing brace the typing state is not entered, and neither the history count
      // nor the read mark changes.
      return ScriptNext::kReturn;
    }
    // The closing token must match exactly; any other spelling is taken as a line of text.
    if (line_token == "}" || line_token == "},nowait") {
      text_nowait = line_token == "}" ? 0 : 1;
      break;
    }
    if (line < 3) {
      MessageWindow().Box().SetLine(line, line_token);
      AddBacklogText(line, line_token);
    } else {
      Story().Interpreter().LogScriptLine(SJIS("テキストが3行以上設定されています。"), 2);
    }
    // Counts the refused lines as well, so the fourth and each later line is logged and left out
    // of the box and the backlog.
    ++line;
  }

  history_count += 1;
  Story().State().SetScript(CStoryState::kScriptTyping);
  StoryFrame().StartTyping(TextSpeedMs(Settings().Record().text_speed));
  // The page is marked as read when its typing starts, not when it is finished, under the script
  // position reached after the whole block was consumed.
  ReadText().MarkTextRead(Story().Interpreter().Tokens().GetName(), Story().Interpreter().Tokens().line);
  return ScriptNext::kReturn;
}
