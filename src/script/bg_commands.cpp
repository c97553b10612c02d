// The background commands of the script: load a picture into the channel
// that is not shown, change to it (cross-fade, at once, slide or wipe),
// wait for a slide, and the wave of the background (and characters).
//
// A duration of 0 or less finishes its effect at once: the picture
// changes (or the wave stops) and the story does not wait.
#include <vector>

#include "base/log.h"
#include "resources/sjis_text.h"
#include "script/bg_layer.h"
#include "script/gallery_record.h"
#include "script/interpreter.h"
#include "script/layer_pictures.h"
#include "script/scene_history.h"
#include "script/screen_effects.h"
#include "script/script_number.h"

bool SetWaveFromArgument(CScreenEffects& effects, CInterpreter& interpreter, const std::string& command,
                         const std::string& argument) {
  std::vector<std::string> fields;
  CSjisText().Split(argument, fields);
  if (fields.size() < 4) {
    interpreter.LogScriptArgumentError(command, argument);
    return false;
  }
  effects.SetWaveRowStep(static_cast<float>(ScriptDecimal(fields[0])));
  effects.SetWaveTargetAmplitude(static_cast<float>(ScriptDecimal(fields[1])));
  effects.SetEffectTimer(static_cast<float>(ScriptDecimal(fields[2])));
  effects.SetWaveAmplitude(0);
  return true;
}

// The wave of the background (and the characters): a, b, c, d are the
// degrees between rows, the amplitude in pixels, the time in ms and a
// fourth number that changes nothing.
void CBgLayer::StartWave(const std::string& command, const std::string& argument, bool characters) {
  if (!SetWaveFromArgument(effects_, parts_.interpreter, command, argument)) return;
  if (effects_.EffectTimer() <= 0) {
    // A wave without time: whatever wave runs stops now.
    parts_.history.Live().bg_wave = 0;
    parts_.history.Live().chr_wave = 0;
    return;
  }
  parts_.history.Live().bg_wave = 1;
  if (characters) parts_.history.Live().chr_wave = 1;
  state_.StartEffectWait();
}

void CBgLayer::BgLoadCommand(const std::string& command, const std::string& file) {
  // A name the scene record cannot hold whole is refused: a cut name would
  // name another picture when the scene is restored.
  if (file.size() >= kRecordNameBytes) {
    parts_.interpreter.LogScriptArgumentError(command, file);
    return;
  }
  const int channel = bg_channel == 0 ? 1 : 0;
  const std::string channel_text = std::to_string(channel);
  if (parts_.pictures.SubBGLoadFromPNG("BG\\" + file, channel, parts_.host.LayerClock())) {
    const CLayerPictures& pictures = parts_.pictures;
    LogWrite(0,
             "@bg_load. channel" + channel_text + " : " + file + " (DISK " +
                 std::to_string(static_cast<int32_t>(pictures.LoadStamp(1) - pictures.LoadStamp(0))) + "ms/VRAM " +
                 std::to_string(static_cast<int32_t>(pictures.LoadStamp(3) - pictures.LoadStamp(2))) + "ms)",
             parts_.interpreter.Tokens().GetName(), parts_.interpreter.Tokens().line);
    SetRecordName(parts_.history.Live().bg_names[channel], file);
  } else {
    LogWrite(2, "@bg_load failed. channel" + channel_text + " : " + file, parts_.interpreter.Tokens().GetName(),
             parts_.interpreter.Tokens().line);
  }
  // The CG is seen even when its picture could not be shown.
  const int index = parts_.gallery.FindCGListIndex(file.substr(0, file.find('.')));
  if (index >= 0 && index < kCgFlagCount) {
    parts_.gallery.SetCgFlag(index);
    parts_.gallery.SaveGalleryData();
  }
}

void CBgLayer::BgChangeCommand(const std::string& command, const std::string& argument) {
  const int32_t duration = ScriptDecimal(argument);
  if (duration < 2) {
    SwitchBGChannel();
    parts_.pictures.SetBGAlpha(255);
    return;
  }
  bg_fade_running = 1;
  bg_fade_remaining = duration;
  bg_fade_alpha = 0;
  bg_fade_rate = 255.0f / static_cast<float>(duration);
  state_.StartEffectWait();
}

void CBgLayer::BgScrollCommand(const std::string& command, const std::string& argument) {
  CStoryState& state = state_;
  const size_t comma = argument.find(',');
  if (comma == std::string::npos) {
    parts_.interpreter.LogScriptArgumentError(command, argument);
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
    parts_.interpreter.LogScriptArgumentError(command, argument);
    return;
  }
  parts_.pictures.SetBGAlpha(255);
  if (duration <= 0) {
    bg_slide_running = 0;
    state.SetSlidePending(false);
    bg_slide_sync = 0;
    SwitchBGChannel();
    return;
  }
  const float distance = direction < 2 ? CLayerPictures::kBgHeight : CLayerPictures::kBgWidth;
  bg_slide_direction = direction;
  bg_slide_speed = distance / static_cast<float>(duration);
  bg_slide_running = 1;
  bg_slide_moved = 0;
  state.StartEffectWait();
  state.SetSlidePending(true);
  bg_slide_sync = 1;
}

ScriptNext CBgLayer::BgSyncCommand(std::string& token) {
  CStoryState& state = state_;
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

void CBgLayer::BgWipeCommand(const std::string& command, const std::string& argument) {
  const int32_t duration = ScriptDecimal(argument);
  if (duration <= 0) {
    bg_wipe_running = 0;
    SwitchBGChannel();
    parts_.pictures.SetBGAlpha(255);
    return;
  }
  // The grid of the screen's three-band wipe-in: the top and bottom bands
  // go from the right edge to the left, the middle band from the left edge
  // to the right.
  effects_.SetUpEffectGrid(CScreenEffects::kFadeWipeIn, duration);
  bg_wipe_running = 1;
  state_.StartEffectWait();
}

void CBgLayer::BgRasterCommand(const std::string& command, const std::string& argument) {
  StartWave(command, argument, false);
}

void CBgLayer::AllRasterCommand(const std::string& command, const std::string& argument) {
  StartWave(command, argument, true);
}
