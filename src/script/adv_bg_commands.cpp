// The background commands of the script: load a picture into the channel
// that is not shown, change to it (cross-fade, at once, slide or wipe),
// wait for a slide, and the wave of the background (and characters).
//
// A duration of 0 or less finishes its effect at once: the picture
// changes (or the wave stops) and the story does not wait.
#include <vector>

#include "app/adv.h"
#include "base/log.h"
#include "resources/sjis_text.h"
#include "script/script_number.h"

namespace {

// The wave of the background (and the characters): a, b, c, d are the
// degrees between rows, the amplitude in pixels, the time in ms and a
// fourth number that changes nothing.
void StartWave(CADV& adv, const std::string& command, const std::string& argument, bool characters) {
  if (!adv.SetWaveFromArgument(command, argument)) return;
  if (adv.Story().Effects().EffectTimer() <= 0) {
    // A wave without time: whatever wave runs stops now.
    adv.Story().History().Live().bg_wave = 0;
    adv.Story().History().Live().chr_wave = 0;
    return;
  }
  adv.Story().History().Live().bg_wave = 1;
  if (characters) adv.Story().History().Live().chr_wave = 1;
  adv.Story().State().StartEffectWait();
}

}  // namespace

bool CADV::SetWaveFromArgument(const std::string& command, const std::string& argument) {
  CScreenEffects& effects = Story().Effects();
  std::vector<std::string> fields;
  CSjisText().Split(argument, fields);
  if (fields.size() < 4) {
    Story().Interpreter().LogScriptArgumentError(command, argument);
    return false;
  }
  effects.SetWaveRowStep(static_cast<float>(ScriptDecimal(fields[0])));
  effects.SetWaveTargetAmplitude(static_cast<float>(ScriptDecimal(fields[1])));
  effects.SetEffectTimer(static_cast<float>(ScriptDecimal(fields[2])));
  effects.SetWaveAmplitude(0);
  return true;
}

void CADV::BgLoadCommand(const std::string& command, const std::string& file) {
  // A name the scene record cannot hold whole is refused: a cut name would
  // name another picture when the scene is restored.
  if (file.size() >= kRecordNameBytes) {
    Story().Interpreter().LogScriptArgumentError(command, file);
    return;
  }
  const int channel = bg_channel == 0 ? 1 : 0;
  const std::string channel_text = std::to_string(channel);
  if (SubBGLoadFromPNG("BG\\" + file, channel)) {
    LogWrite(0,
             "@bg_load. channel" + channel_text + " : " + file + " (DISK " +
                 std::to_string(static_cast<int32_t>(load_stamps[1] - load_stamps[0])) + "ms/VRAM " +
                 std::to_string(static_cast<int32_t>(load_stamps[3] - load_stamps[2])) + "ms)",
             Story().Interpreter().Tokens().GetName(), Story().Interpreter().Tokens().line);
    SetRecordName(Story().History().Live().bg_names[channel], file);
  } else {
    LogWrite(2, "@bg_load failed. channel" + channel_text + " : " + file, Story().Interpreter().Tokens().GetName(),
             Story().Interpreter().Tokens().line);
  }
  // The CG is seen even when its picture could not be shown.
  const int index = GalleryRecord().FindCGListIndex(file.substr(0, file.find('.')));
  if (index >= 0 && index < kCgFlagCount) {
    GalleryRecord().SetCgFlag(index);
    GalleryRecord().SaveGalleryData();
  }
}

void CADV::BgChangeCommand(const std::string& command, const std::string& argument) {
  const int32_t duration = ScriptDecimal(argument);
  if (duration < 2) {
    SwitchBGChannel();
    SetBGAlpha(255);
    return;
  }
  bg_fade_running = 1;
  bg_fade_remaining = duration;
  bg_fade_alpha = 0;
  bg_fade_rate = 255.0f / static_cast<float>(duration);
  Story().State().StartEffectWait();
}

void CADV::BgScrollCommand(const std::string& command, const std::string& argument) {
  CStoryState& state = Story().State();
  const size_t comma = argument.find(',');
  if (comma == std::string::npos) {
    Story().Interpreter().LogScriptArgumentError(command, argument);
    return;
  }
  const std::string word = argument.substr(0, comma);
  const int32_t duration = ScriptDecimal(argument.substr(comma + 1));
  int32_t direction = 0;
  if (word == "up") {
    direction = 0;
  } else if (word == "down") {
    direction = 1;
  } else if (word == "left") {
    direction = 2;
  } else if (word == "right") {
    direction = 3;
  } else {
    Story().Interpreter().LogScriptArgumentError(command, argument);
    return;
  }
  SetBGAlpha(255);
  if (duration <= 0) {
    bg_slide_running = 0;
    state.SetSlidePending(false);
    bg_slide_sync = 0;
    SwitchBGChannel();
    return;
  }
  const float distance = direction < 2 ? kBgHeight : kBgWidth;
  bg_slide_direction = direction;
  bg_slide_speed = distance / static_cast<float>(duration);
  bg_slide_running = 1;
  bg_slide_moved = 0;
  state.StartEffectWait();
  state.SetSlidePending(true);
  bg_slide_sync = 1;
}

ScriptNext CADV::BgSyncCommand(std::string& token) {
  CStoryState& state = Story().State();
  if (bg_slide_running != 0) {
    state.SetScript(CStoryState::kScriptEffect);
    bg_slide_sync = 1;
  } else {
    state.SetScript(CStoryState::kScriptRun);
    state.SetSlidePending(true);
    bg_slide_sync = 0;
  }
  return ScriptNext::kReturn;
}

void CADV::BgWipeCommand(const std::string& command, const std::string& argument) {
  const int32_t duration = ScriptDecimal(argument);
  if (duration <= 0) {
    bg_wipe_running = 0;
    SwitchBGChannel();
    SetBGAlpha(255);
    return;
  }
  // The grid of the screen's three-band wipe-in: the top and bottom bands
  // go from the right edge to the left, the middle band from the left edge
  // to the right.
  Story().Effects().SetUpEffectGrid(CScreenEffects::kFadeWipeIn, duration);
  bg_wipe_running = 1;
  Story().State().StartEffectWait();
}

void CADV::BgRasterCommand(const std::string& command, const std::string& argument) {
  StartWave(*this, command, argument, false);
}

void CADV::AllRasterCommand(const std::string& command, const std::string& argument) {
  StartWave(*this, command, argument, true);
}
