// The animation commands: a table of 32 frames, each a pattern (the
// picture of slot B or C, buffer 0 or 1) and a wait, played over slot A's
// picture (the story's frame animation, frame_animation.h).
#include <cstdio>
#include <string>

#include "base/log.h"
#include "platform/sjis_literal.h"
#include "script/effect_commands.h"
#include "script/scene_record.h"
#include "script/script_command.h"
#include "script/script_number.h"
#include "script/story.h"

namespace {

// Patterns and @anime_load numbers name the four pictures of the
// animation: 0 and 1 slot B's buffers, 2 and 3 slot C's.
constexpr int32_t kAnimePictures = 4;

bool IsAnimePicture(int32_t number) { return number >= 0 && number < kAnimePictures; }
int AnimeSlot(int32_t number) { return number / 2 + 1; }
int AnimeBuffer(int32_t number) { return number % 2; }

}  // namespace

ScriptNext CEffectCommands::AnimeInitCommand(std::string&) {
  story_.Chr().Hide(1);
  story_.Chr().Hide(2);
  for (int32_t picture = 0; picture < kAnimePictures; ++picture)
    pictures_.SetChrBufferAlpha(AnimeSlot(picture), AnimeBuffer(picture), 0);
  return ScriptNext::kReturn;
}

ScriptNext CEffectCommands::AnimeSetCommand(std::string& token) {
  const std::string argument = story_.Interpreter().Tokens().NextToken();
  const size_t comma = argument.find(',');
  if (comma == std::string::npos) {
    story_.Interpreter().LogScriptLine(SJIS("@anim_set failed : [引数エラー] : ") + token + " " + argument + " ", 2);
    return ScriptNext::kContinue;
  }
  const int32_t number = ScriptDecimal(argument.substr(0, comma));
  const std::string rest = argument.substr(comma + 1);
  const size_t second = rest.find(',');
  // Without a second comma the pattern and the wait are both read from
  // the whole rest.
  const int32_t pattern = ScriptDecimal(second == std::string::npos ? rest : rest.substr(0, second));
  const int32_t wait = ScriptDecimal(second == std::string::npos ? rest : rest.substr(second + 1));
  // A pattern past the four pictures would name a slot the layer does not
  // have; a negative one ends the sequence.
  if (number < 0 || number >= CFrameAnimation::kFrames || pattern >= kAnimePictures) {
    story_.Interpreter().LogScriptArgumentError(token, argument);
    return ScriptNext::kContinue;
  }
  story_.Animation().SetFrame(number, pattern, wait);
  char line[128];
  std::snprintf(line, sizeof line, "@anime_set : No[%d]Pat[%d]Wait[%d]", static_cast<int>(number),
                static_cast<int>(pattern), static_cast<int>(wait));
  story_.Interpreter().LogScriptLine(line, 0);
  return ScriptNext::kContinue;
}

ScriptNext CEffectCommands::AnimeStartCommand(std::string&, uint32_t now_ms) {
  story_.Animation().Start(now_ms);
  story_.Chr().CopyPlace(2, 1);
  return ScriptNext::kReturn;
}

ScriptNext CEffectCommands::AnimePauseCommand(std::string&) {
  story_.Animation().Pause();
  return ScriptNext::kReturn;
}

ScriptNext CEffectCommands::AnimePlayCommand(std::string&, uint32_t now_ms) {
  story_.Animation().Play(now_ms);
  return ScriptNext::kReturn;
}

ScriptNext CEffectCommands::AnimeStopCommand(std::string&) {
  story_.Animation().Stop();
  story_.Chr().Hide(1);
  story_.Chr().Hide(2);
  return ScriptNext::kReturn;
}

ScriptNext CEffectCommands::AnimeLoadCommand(std::string& token) {
  const std::string argument = story_.Interpreter().Tokens().NextToken();
  const size_t comma = argument.find(',');
  const int32_t number = comma == std::string::npos ? -1 : ScriptDecimal(argument.substr(0, comma));
  const std::string file = comma == std::string::npos ? std::string() : argument.substr(comma + 1);
  // Only the four pictures can be loaded, and only under a name the scene
  // record can hold whole (63 bytes), so that a restored scene finds it.
  if (!IsAnimePicture(number) || file.size() >= kRecordNameBytes) {
    story_.Interpreter().LogScriptArgumentError(token, argument);
    return ScriptNext::kReturn;
  }
  const int slot = AnimeSlot(number);
  const int buffer = AnimeBuffer(number);
  char line[512];
  if (pictures_.LoadChrPicture(slot, buffer, "CHR\\" + file)) {
    std::snprintf(line, sizeof line, "@anime_load. ANIME_NO(%d) [CHR(%d) BUFFER(%d)] : %s", static_cast<int>(number),
                  slot, buffer, file.c_str());
    story_.Interpreter().LogScriptLine(line, 0);
    SetRecordName(story_.History().Live().chr_names[2 * slot + buffer], file);
  } else {
    std::snprintf(line, sizeof line, "@anime_load failed. ANIME_NO(%d) [CHR(%d) BUFFER(%d)] : %s",
                  static_cast<int>(number), slot, buffer, file.c_str());
    story_.Interpreter().LogScriptLine(line, 2);
  }
  return ScriptNext::kReturn;
}
