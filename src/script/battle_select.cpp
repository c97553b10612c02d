// @battle_select: up to four choices on a panel with a running time gauge;
// when the time runs out the time-out target is taken. A choice is shown
// only while its threshold is not below the local variable $[99].
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/frame_context.h"
#include "base/frame_input.h"
#include "base/log.h"
#include "resources/interface_kit.h"
#include "resources/sjis_text.h"
#include "script/choices.h"
#include "script/script_number.h"
#include "script/story.h"
#include "script/story_state.h"

namespace {

constexpr int kPanelLeft = 48;
constexpr int kPanelTop = 172;
constexpr int kRowTop = 220;  // label of row i at 220 + 32 i
constexpr int kRowPitch = 32;
constexpr int kBandLeft = 64;
constexpr int kBandRight = 734;
constexpr int kLabelCentre = 384;
constexpr uint32_t kHighlightFill = 0xFFB060;
constexpr uint32_t kHighlightOutline = 0xFF6060;
constexpr int kGaugeLeft = 186;
constexpr int kGaugePitch = 10;
constexpr int kGaugeTop = 191;
constexpr int kTimeOut = CChoices::kChoiceMax;  // the selection of the time-out target

// The interface sounds of the timed choice.
constexpr int kTickingSound = 4;
constexpr int kBeepSound = 5;
constexpr int kTimeOutSound = 6;

// Segments 21 and later beep as they run out.
constexpr int kFirstBeepingSegment = 21;

uint32_t SegmentColour(int segment) {
  if (segment < 15) return 0x55CC66;
  if (segment < kFirstBeepingSegment) return 0xCCCC55;
  return 0xCC3300;
}

// Seconds x 1000, held inside 32 bits.
int32_t SecondsToMs(const std::string& seconds) {
  const int64_t ms = static_cast<int64_t>(ScriptDecimal(seconds)) * 1000;
  if (ms > INT32_MAX) return INT32_MAX;
  if (ms < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(ms);
}

// The rows of the stored choices that are shown (bit 1 << row): those
// whose threshold is not below the local variable $[99].
uint32_t ShownRows(CStory& story, int32_t choice_count, const CChoices::BattleSelectChoices& data) {
  const int32_t count = choice_count < CChoices::kChoiceMax ? choice_count : CChoices::kChoiceMax;
  const int32_t* variable = story.Interpreter().ScriptVariable(ScriptVarKind::kLocal, 99);
  const int32_t value = variable != nullptr ? *variable : 0;
  uint32_t rows = 0;
  for (int32_t i = 0; i < count; ++i)
    if (data.thresholds[i] >= value) rows |= 1u << i;
  return rows;
}

bool IsShownRow(uint32_t rows, int32_t row) {
  return row >= 0 && row < CChoices::kChoiceMax && (rows >> row & 1u) != 0;
}

}  // namespace

ScriptNext CChoices::ScriptBattleSelectCommand(std::string& token) {
  const std::string command = token;
  if (!story_.Interpreter().SeekScriptLabel("{")) {
    LogMessage(2, "not found { in @battle_select");
    return ScriptNext::kReturn;
  }
  const CSjisText sjis;
  std::vector<std::string> fields;
  int32_t count = 0;
  for (;;) {
    token = story_.Interpreter().Tokens().NextToken();
    if (token == "EOF") {
      LogMessage(2, "not found } in @battle_select");
      return ScriptNext::kReturn;
    }
    if (token.find("},") != std::string::npos) break;
    if (token == "\n") continue;
    sjis.Split(token, fields);
    if (fields.size() < 3) {
      story_.Interpreter().LogScriptArgumentError(command, token);
      continue;
    }
    // A fifth and later choice line is passed over.
    if (count >= kChoiceMax) continue;
    battle_select_data_.texts[count] = fields[0];
    battle_select_data_.targets[count] = fields[1];
    battle_select_data_.thresholds[count] = ScriptDecimal(fields[2]);
    ++count;
  }

  // The closing "},seconds,target": a part left out reads as 0 seconds or
  // no target.
  sjis.Split(token.substr(2), fields);
  battle_select_data_.time_limit = SecondsToMs(fields[0]);
  battle_select_data_.targets[kTimeOut] = fields.size() > 1 ? fields[1] : std::string();

  if (count == 0) {
    // Nothing could be chosen: the story goes on after the block.
    story_.Interpreter().LogScriptLine("@battle_select: the block holds no choice; the story goes on", 2);
    return ScriptNext::kReturn;
  }
  battle_pulse_phase_ = 0;
  battle_elapsed_ = 0;
  battle_last_beep_ = 0;
  parts_.pieces.Sound().Stop(kTickingSound);
  parts_.pieces.Sound().Play(kTickingSound, true);
  OpenChoice(command, battle_select_data_.texts, count, 50);
  // The selection starts on the first shown row, so that a decision at
  // once never takes a hidden choice.
  const uint32_t shown = ShownRows(story_, choice_count_, battle_select_data_);
  for (int32_t i = 0; i < count; ++i) {
    if (IsShownRow(shown, i)) {
      choice_selection_ = i;
      break;
    }
  }
  return ScriptNext::kReturn;
}

void CChoices::BATTLESELECT_Proc(FrameContext& frame) {
  if (parts_.host.MenuOpen()) return;

  const int32_t count = choice_count_ < kChoiceMax ? choice_count_ : kChoiceMax;
  const uint32_t shown = ShownRows(story_, choice_count_, battle_select_data_);
  auto available = [&](int32_t i) { return IsShownRow(shown, i); };

  bool over_choice = false;
  if (!frame.input.DialogOpen() && kBandLeft < frame.input.PointerX() && frame.input.PointerX() < kBandRight) {
    for (int32_t i = 0; i < count; ++i) {
      const int32_t top = kRowTop + kRowPitch * i;
      if (available(i) && top < frame.input.PointerY() && frame.input.PointerY() < top + kRowPitch) {
        choice_selection_ = i;
        over_choice = true;
      }
    }
  }

  for (int c = 0; c < CInterfaceKit::kBattlePanelCols; ++c) {
    for (int r = 0; r < CInterfaceKit::kBattlePanelRows; ++r)
      parts_.kit.BattlePanelTile(c, r).Draw(frame.device, static_cast<float>(kPanelLeft + 16 * c),
                                            static_cast<float>(kPanelTop + 16 * r), 16, 16);
  }

  // The highlight pulses between alpha 64 and 192, a turn every 1.2 s.
  battle_pulse_phase_ += 0.3f * static_cast<float>(frame.ms);
  if (battle_pulse_phase_ > 360.0f) battle_pulse_phase_ = std::fmod(battle_pulse_phase_, 360.0f);
  const int s = static_cast<int>(std::sin(battle_pulse_phase_ * 0.017453289f) * -64.0f);
  const int alpha = 128 - s;
  // Only a shown row is highlighted (with no row shown, none is).
  if (available(choice_selection_)) {
    const float top = static_cast<float>(kRowTop - 2 + kRowPitch * choice_selection_);
    parts_.kit.FillRectColor(frame.device, kBandLeft, top, kBandRight - kBandLeft, 30, kHighlightFill, alpha / 2);
    const LinePoint outline[5] = {
        {static_cast<float>(kBandLeft), top},
        {static_cast<float>(kBandRight), top},
        {static_cast<float>(kBandRight), top + 30},
        {static_cast<float>(kBandLeft), top + 30},
        {static_cast<float>(kBandLeft), top},
    };
    parts_.kit.Line().Draw(frame.device, outline, 5, static_cast<uint32_t>(alpha) << 24 | kHighlightOutline,
                           static_cast<int>(frame.ms));
  }

  for (int32_t i = 0; i < count; ++i) {
    if (!available(i)) continue;
    CGlyphText& label = parts_.pieces.Label(i);
    label.SetPosition(kLabelCentre - label.GetWidth() / 2, kRowTop + kRowPitch * i);
    label.SetAlpha(255);
    label.SetColor(0xFFFFFF);
    label.Draw(frame.device);
  }

  bool beeped = false;
  for (int i = 0; i < kBattleSegments; ++i) {
    const uint32_t colour = SegmentColour(i);
    parts_.pieces.GaugeCell(0).SetColor(colour);
    parts_.pieces.GaugeCell(1).SetColor(colour);
    const float x = static_cast<float>(kGaugeLeft + kGaugePitch * i);
    if (static_cast<int64_t>(battle_select_data_.time_limit) * i / kBattleSegments < battle_elapsed_) {
      parts_.pieces.GaugeCell(0).Draw(frame.device, x, kGaugeTop, 16, 16);
      if (i >= kFirstBeepingSegment && i > battle_last_beep_ && !beeped) {
        battle_last_beep_ = i;
        beeped = true;
        parts_.pieces.Sound().Stop(kBeepSound);
        parts_.pieces.Sound().Play(kBeepSound, false);
      }
    } else {
      parts_.pieces.GaugeCell(1).SetAlpha(128);
      parts_.pieces.GaugeCell(1).Draw(frame.device, x, kGaugeTop, 16, 16);
    }
  }
  battle_elapsed_ += static_cast<int32_t>(frame.ms);

  // The keys pass over hidden rows; a hidden row is never decided, so
  // with no row shown only the time-out decides.
  MoveChoiceSelection(frame.input, shown);
  bool decided = frame.input.PointerOrKeyDecided(over_choice) && available(choice_selection_);
  const bool timed_out = battle_elapsed_ > battle_select_data_.time_limit;
  if (timed_out) {
    choice_selection_ = kTimeOut;
    decided = true;
  }
  if (!decided || choice_selection_ < 0 || choice_selection_ > kTimeOut) return;

  parts_.pieces.Sound().Stop(kTickingSound);
  if (timed_out) parts_.pieces.Sound().Play(kTimeOutSound, false);
  FollowChoiceTarget(battle_select_data_.targets[choice_selection_]);
  // A movie behind the panel ends with the choice: its picture and its
  // sound stop together.
  parts_.host.EndChoiceMovie();
}
