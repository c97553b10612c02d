// The character commands of the interpreter: load a picture into a slot's
// hidden buffer, bring it on screen by a cross-fade, a fade or a slide,
// move a slot between the five positions, show, hide and swap at once,
// bend the layer with a wave, and the silhouette switch.
//
// Each reads the one token after the command as its argument ("," between
// the values). A bad argument logs the script's error line and changes no
// layer state. The effect commands end with ScriptState 4 and the
// effect-busy flag set; the layer's update releases them.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/log.h"
#include "platform/platform_clock.h"
#include "platform/sjis_literal.h"
#include "resources/sprite.h"
#include "script/bg_layer.h"
#include "script/chr_layer.h"
#include "script/frame_animation.h"
#include "script/interpreter.h"
#include "script/layer_pictures.h"
#include "script/scene_history.h"
#include "script/scene_record.h"
#include "script/script_command.h"
#include "script/script_number.h"

namespace {

// "A", "B" or "C" (upper case only) as 0, 1, 2; -1 for anything else.
int ParseSlot(const std::string& text) {
  if (text == "A") return 0;
  if (text == "B") return 1;
  if (text == "C") return 2;
  return -1;
}

// A slot list as bits 1 << slot: "A", "B", "C", "AB", "AC", "BC" or
// "ABC"; 0 for anything else.
int ParseSlotList(const std::string& text) {
  static const char* const kLists[] = {"A", "B", "C", "AB", "AC", "BC", "ABC"};
  static const int kBits[] = {1, 2, 4, 3, 5, 6, 7};
  for (int i = 0; i < 7; ++i)
    if (text == kLists[i]) return kBits[i];
  return 0;
}

// The text before the first "," and the rest; false without a ",".
bool SplitFirst(const std::string& text, std::string* first, std::string* rest) {
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  *first = text.substr(0, comma);
  *rest = text.substr(comma + 1);
  return true;
}

// The duration of a move or slide: speed pixels per 10 ms, the quotient
// dropping its remainder. A speed of 0 or below gives 0 (the move ends at
// the next update).
uint32_t MoveDuration(int32_t distance, int32_t speed) {
  if (speed <= 0) return 0;
  const int64_t d = distance < 0 ? -static_cast<int64_t>(distance) : distance;
  return static_cast<uint32_t>(10 * (d / speed));
}

// The point off the screen where a slide of the picture at x begins (in)
// or ends (out), and the distance to it: "top" and "bottom" name the
// direction of travel ("top": rising, from below or out at the top), "left"
// and "right" the side. Sliding out at the bottom takes the whole 608-row
// grid off the screen. False for any other word.
bool SlideEdge(const std::string& direction, int32_t x, bool out, int32_t* edge_x, int32_t* edge_y,
               int32_t* distance) {
  *edge_x = x;
  *edge_y = 0;
  if (direction == "top") {
    *edge_y = out ? -600 : 600;
    *distance = 600;
  } else if (direction == "bottom") {
    *edge_y = out ? 608 : -600;
    *distance = out ? 608 : 600;
  } else if (direction == "left") {
    *edge_x = -512;
    *distance = x + 512;
  } else if (direction == "right") {
    *edge_x = 800;
    *distance = 800 - x;
  } else {
    return false;
  }
  return true;
}

}  // namespace

void CChrLayer::StartChrEffectWait() { state_.StartEffectWait(); }

void CChrLayer::StartChrMove(int slot, int32_t from_x, int32_t from_y, int32_t to_x, int32_t to_y, uint32_t duration,
                        uint32_t start) {
  chr_move_from[slot][0] = from_x;
  chr_move_from[slot][1] = from_y;
  chr_move_to[slot][0] = to_x;
  chr_move_to[slot][1] = to_y;
  chr_move_duration[slot] = duration;
  chr_move_start[slot] = start;
  chr_move_running = 1;
  chr_visible[slot] = 1;
  parts_.pictures.SetChrAlpha(slot, chr_shown[slot], 255);
  StartChrEffectWait();
}

int CChrLayer::ReadChrSlotListArgument(const std::string& command, std::string* argument, int32_t* time) {
  *argument = parts_.interpreter.Tokens().NextToken();
  std::string list_text, time_text;
  const int slots = SplitFirst(*argument, &list_text, &time_text) ? ParseSlotList(list_text) : 0;
  if (slots == 0) parts_.interpreter.LogScriptArgumentError(command, *argument);
  *time = ScriptDecimal(time_text);
  return slots;
}

ScriptNext CChrLayer::ChrLoadCommand(std::string& token) {
  const std::string argument = parts_.interpreter.Tokens().NextToken();
  std::string slot_text, file;
  const int slot = SplitFirst(argument, &slot_text, &file) ? ParseSlot(slot_text) : -1;
  // The record keeps 63 bytes of a name: a longer one cannot be recorded
  // and so is not loaded either.
  if (slot < 0 || file.size() >= kRecordNameBytes) {
    parts_.interpreter.LogScriptArgumentError(token, argument);
    return ScriptNext::kReturn;
  }
  const int buffer = 1 - chr_shown[slot];
  char line[512];
  if (parts_.pictures.SubChrLoadFromPNG(slot, buffer, "CHR\\" + file, parts_.host.LayerClock())) {
    const CLayerPictures& pictures = parts_.pictures;
    std::snprintf(line, sizeof line, "@chr_load. no(%d) channel(%d) : %s (DISK %dms/VRAM %dms)", slot, buffer,
                  file.c_str(), static_cast<int>(pictures.LoadStamp(1) - pictures.LoadStamp(0)),
                  static_cast<int>(pictures.LoadStamp(3) - pictures.LoadStamp(2)));
    parts_.interpreter.LogScriptLine(line, 0);
    SetRecordName(parts_.history.Live().chr_names[2 * slot + buffer], file);
  } else {
    std::snprintf(line, sizeof line, "@chr_load failed. no(%d) channel(%d) : %s", slot, buffer, file.c_str());
    parts_.interpreter.LogScriptLine(line, 2);
  }
  return ScriptNext::kReturn;
}

ScriptNext CChrLayer::ChrChangeCommand(std::string& token) {
  std::string argument;
  int32_t t = 0;
  const int slots = ReadChrSlotListArgument(token, &argument, &t);
  if (slots != 0) {
    if (t < 0) {
      parts_.interpreter.LogScriptArgumentError(token, argument, SJIS("数値が異常です"));
      t = 0;
    }
    const int32_t half = t / 2;
    for (int s = 0; s < kChrSlots; ++s) {
      if ((slots & (1 << s)) == 0) continue;
      // A time of 0 (or 1, which has no second phase) must still take part
      // and swap at the next update: its steps are 255 a millisecond.
      chr_crossfade_remaining[s] = t;
      chr_crossfade_step[s] = t > 0 ? 255.0f / static_cast<float>(t) : 255.0f;
      chr_in_alpha[s] = 0;
      chr_visible[s] = 1;
      chr_second_remaining[s] = half;
      chr_out_alpha[s] = 255;
      chr_second_step[s] = half > 0 ? 255.0f / static_cast<float>(half) : 255.0f;
      parts_.pictures.SetChrAlpha(s, 1 - chr_shown[s], 0);
    }
  }
  // Also after an error: the next update finds nothing to do and ends it.
  chr_crossfade_running = 1;
  StartChrEffectWait();
  return ScriptNext::kReturn;
}

ScriptNext CChrLayer::ChrFadeCommand(std::string& token, bool fade_in) {
  std::string argument;
  int32_t t = 0;
  const int slots = ReadChrSlotListArgument(token, &argument, &t);
  if (slots != 0) {
    // A time of 0 or below ends the fade at the next update with its end
    // state: its step is that of 1 ms.
    const float step = 255.0f / static_cast<float>(t > 0 ? t : 1);
    for (int s = 0; s < kChrSlots; ++s) {
      if ((slots & (1 << s)) == 0) continue;
      if (fade_in) chr_shown[s] = 1 - chr_shown[s];
      chr_fade_clock[s] = 0;
      chr_fade_remaining[s] = t > 0 ? t : 0;
      chr_fade_step[s] = fade_in ? step : -step;
      chr_fade_alpha[s] = 0;
      chr_visible[s] = 1;
      parts_.pictures.SetChrAlpha(s, chr_shown[s], fade_in ? 0 : 255);
    }
    // Slot B stands for the animation's pictures, which live in B and C;
    // the layer draws the pattern at slot B's and at slot C's fade alpha,
    // so C fades along with B.
    if (slots == 2 && parts_.animation.Running()) {
      for (int q = 0; q < 4; ++q) parts_.pictures.SetChrAlpha(q / 2 + 1, q % 2, 0);
      chr_visible[1] = 1;
      chr_visible[2] = 1;
      chr_fade_clock[2] = chr_fade_clock[1];
      chr_fade_remaining[2] = chr_fade_remaining[1];
      chr_fade_step[2] = chr_fade_step[1];
      chr_fade_alpha[2] = chr_fade_alpha[1];
    }
  }
  chr_fade_running = 1;
  StartChrEffectWait();
  return ScriptNext::kReturn;
}

ScriptNext CChrLayer::ChrFadeInCommand(std::string& token) { return ChrFadeCommand(token, true); }

ScriptNext CChrLayer::ChrFadeOutCommand(std::string& token) { return ChrFadeCommand(token, false); }

ScriptNext CChrLayer::ChrMoveCommand(std::string& token) {
  const std::string argument = parts_.interpreter.Tokens().NextToken();
  std::string slot_text, rest, code_text, speed_text;
  int slot = -1;
  int32_t code = -1;
  if (SplitFirst(argument, &slot_text, &rest) && SplitFirst(rest, &code_text, &speed_text)) {
    slot = ParseSlot(slot_text);
    code = ScriptDecimal(code_text);
  }
  if (slot < 0 || !IsChrPositionCode(code)) {
    parts_.interpreter.LogScriptArgumentError(token, argument);
    return ScriptNext::kReturn;
  }
  const int32_t from = ChrPositionX(chr_position[slot]), to = ChrPositionX(code);
  chr_position[slot] = code;
  // The stamp of the previous frame: the interpreter runs before this
  // frame's stamp is taken.
  StartChrMove(slot, from, 0, to, 0, MoveDuration(to - from, ScriptDecimal(speed_text)), parts_.host.LayerFrameStamp());
  return ScriptNext::kReturn;
}

ScriptNext CChrLayer::ChrSlideInCommand(std::string& token, uint32_t now_ms) {
  const std::string argument = parts_.interpreter.Tokens().NextToken();
  std::string slot_text, rest, direction, rest2, code_text, speed_text;
  int slot = -1;
  int32_t code = -1;
  if (SplitFirst(argument, &slot_text, &rest) && SplitFirst(rest, &direction, &rest2) &&
      SplitFirst(rest2, &code_text, &speed_text)) {
    slot = ParseSlot(slot_text);
    code = ScriptDecimal(code_text);
  }
  int32_t from_x = 0, from_y = 0, distance = 0;
  const int32_t x = IsChrPositionCode(code) ? ChrPositionX(code) : 0;
  // A direction other than the four words is a bad argument too.
  if (slot < 0 || !IsChrPositionCode(code) || !SlideEdge(direction, x, false, &from_x, &from_y, &distance)) {
    parts_.interpreter.LogScriptArgumentError(token, argument);
    return ScriptNext::kReturn;
  }
  chr_position[slot] = code;
  chr_empty_at_end[slot] = 0;
  chr_shown[slot] = 1 - chr_shown[slot];
  StartChrMove(slot, from_x, from_y, x, 0, MoveDuration(distance, ScriptDecimal(speed_text)), now_ms);
  return ScriptNext::kReturn;
}

ScriptNext CChrLayer::ChrSlideOutCommand(std::string& token, uint32_t now_ms) {
  const std::string argument = parts_.interpreter.Tokens().NextToken();
  std::string slot_text, rest, direction, speed_text;
  int slot = -1;
  if (SplitFirst(argument, &slot_text, &rest) && SplitFirst(rest, &direction, &speed_text))
    slot = ParseSlot(slot_text);
  int32_t to_x = 0, to_y = 0, distance = 0;
  const int32_t x = slot >= 0 ? ChrPositionX(chr_position[slot]) : 0;
  if (slot < 0 || !SlideEdge(direction, x, true, &to_x, &to_y, &distance)) {
    parts_.interpreter.LogScriptArgumentError(token, argument);
    return ScriptNext::kReturn;
  }
  // The buffers are not swapped: at the end the layer empties the hidden
  // buffer and shows it.
  chr_empty_at_end[slot] = 1;
  StartChrMove(slot, x, 0, to_x, to_y, MoveDuration(distance, ScriptDecimal(speed_text)), now_ms);
  return ScriptNext::kReturn;
}

ScriptNext CChrLayer::ChrTurnCommand(std::string& token) {
  std::string argument;
  int32_t t = 0;
  const int slots = ReadChrSlotListArgument(token, &argument, &t);
  if (slots != 0) {
    for (int s = 0; s < kChrSlots; ++s) {
      if ((slots & (1 << s)) == 0) continue;
      const int g = 2 * s + 1 - chr_shown[s];
      for (int c = 0; c < kChrColumns; ++c)
        for (int r = 0; r < kChrRows; ++r) parts_.pictures.ChrCell(g, c, r).SetAlpha(255);
      chr_turning[s] = 1;
      chr_turn_timer[s] = 0;
      chr_turn_duration[s] = static_cast<float>(t);
      chr_turn_rate[s] = t > 0 ? 1000.0f / static_cast<float>(t) : 0.0f;
    }
  }
  // Also after an error: the next update finds no slot turning and ends it.
  chr_turn_pending = 1;
  StartChrEffectWait();
  return ScriptNext::kReturn;
}

ScriptNext CChrLayer::ChrRasterCommand(std::string& token) {
  // The fourth number, the rate, is required but changes nothing.
  if (!SetWaveFromArgument(parts_.effects, parts_.interpreter, token, parts_.interpreter.Tokens().NextToken()))
    return ScriptNext::kContinue;
  parts_.history.Live().chr_wave = 1;
  StartChrEffectWait();
  return ScriptNext::kReturn;
}

ScriptNext CChrLayer::ChrSetPosCommand(std::string& token) {
  const std::string argument = parts_.interpreter.Tokens().NextToken();
  std::string slot_text, code_text;
  const int slot = SplitFirst(argument, &slot_text, &code_text) ? ParseSlot(slot_text) : -1;
  const int32_t code = slot >= 0 ? ScriptDecimal(code_text) : -1;
  if (slot < 0 || !IsChrPositionCode(code)) {
    parts_.interpreter.LogScriptArgumentError(token, argument);
    return ScriptNext::kContinue;
  }
  chr_position[slot] = code;
  return ScriptNext::kContinue;
}

int CChrLayer::ReadChrSlotArgument(const std::string& command, std::string* argument) {
  *argument = parts_.interpreter.Tokens().NextToken();
  const int slot = ParseSlot(*argument);
  if (slot < 0) parts_.interpreter.LogScriptArgumentError(command, *argument);
  return slot;
}

ScriptNext CChrLayer::ChrShowCommand(std::string& token) {
  std::string argument;
  const int slot = ReadChrSlotArgument(token, &argument);
  if (slot >= 0) chr_visible[slot] = 1;
  return ScriptNext::kContinue;
}

ScriptNext CChrLayer::ChrHideCommand(std::string& token) {
  std::string argument;
  const int slot = ReadChrSlotArgument(token, &argument);
  if (slot >= 0) chr_visible[slot] = 0;
  return ScriptNext::kContinue;
}

ScriptNext CChrLayer::ChrSwapScreenCommand(std::string& token) {
  std::string argument;
  const int slot = ReadChrSlotArgument(token, &argument);
  if (slot < 0) {
    parts_.interpreter.LogScriptArgumentError(token, argument, SJIS("引数に指定できる数値は、(0-2)の間です。"));
  } else {
    chr_shown[slot] = 1 - chr_shown[slot];
  }
  return ScriptNext::kContinue;
}

ScriptNext CChrLayer::ChrShadowCommand(std::string& token) {
  const std::string argument = parts_.interpreter.Tokens().NextToken();
  std::string slot_text, word;
  if (!SplitFirst(argument, &slot_text, &word)) {
    parts_.interpreter.LogScriptArgumentError(token, argument);
    return ScriptNext::kReturn;
  }
  const int slot = ParseSlot(slot_text);
  if (slot < 0) {
    parts_.interpreter.LogScriptArgumentError(token, argument);
  } else if (word == "on") {
    chr_silhouette[slot] = 1;
  } else if (word == "off") {
    chr_silhouette[slot] = 0;
  }
  return ScriptNext::kContinue;
}

ScriptNext CChrLayer::ShadowCommand(std::string& token) {
  parts_.interpreter.Tokens().NextToken();
  return ScriptNext::kContinue;
}
