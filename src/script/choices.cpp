// @select: up to four choices in rounded boxes over the scene, each
// leading to a label of the running script or to another script; and the
// steps the timed choice shares with it (opening, keys, target).
#include <string>

#include "app/adv.h"
#include "base/input_devices.h"
#include "base/log.h"
#include "platform/sjis_literal.h"
#include "script/choices.h"

namespace {

// The rows' offsets from the box's top by the number of choices.
constexpr int kRowOffsets[CChoices::kChoiceMax][CChoices::kChoiceMax] = {
    {90, 0, 0, 0},
    {60, 120, 0, 0},
    {30, 90, 150, 0},
    {0, 60, 120, 180},
};

constexpr uint32_t kSelectedFill = 0x0040A0;
constexpr uint32_t kSelectedBorder = 0xFFFFFF;
constexpr uint32_t kRowFill = 0x000000;
constexpr uint32_t kRowBorder = 0x0040A0;
constexpr int kSelectedLabelAlpha = 255;
constexpr int kRowLabelAlpha = 160;
constexpr uint16_t kLabelGlyphColour = 0x0FFF;

int RowOffset(int count, int row) { return kRowOffsets[count - 1][row]; }

}  // namespace

void CADV::SELECT_Init() {
  for (CGlyphText& label : choice_labels) {
    label.Init();
    label.SetCustomGlyphTable(MessageWindow().Box().GetGlyphTable());
  }
  const char* const kPlaceholders[CChoices::kChoiceMax] = {SJIS("選択肢①"), SJIS("選択肢②"), SJIS("選択肢③"),
                                                           SJIS("選択肢④")};
  for (int i = 0; i < CChoices::kChoiceMax; ++i) {
    choice_labels[i].SetText(kPlaceholders[i]);
    choice_labels[i].Render();
  }

  CutSprite(&gauge_cells[0], 16, 16, &Kit().InterfaceTexture(), 224, 208, 16, 16);
  CutSprite(&gauge_cells[1], 16, 16, &Kit().InterfaceTexture(), 240, 208, 16, 16);
  gauge_cells[1].SetBlendMode(2);
}

CChoices::CChoices(CADV& adv, CStoryState& state) : adv_(adv), state_(state) {}

ScriptNext CChoices::ScriptSelectCommand(std::string& token) {
  const std::string command = token;
  if (!adv_.Story().Interpreter().SeekScriptLabel("{")) {
    LogMessage(2, "not found { in @select");
    return ScriptNext::kReturn;
  }
  int32_t count = 0;
  for (;;) {
    token = adv_.Story().Interpreter().Tokens().NextToken();
    if (token == "EOF") {
      LogMessage(2, "not found } in @select");
      return ScriptNext::kReturn;
    }
    if (token == "}") break;
    const size_t comma = token.find(',');
    if (token == "\n" || comma == std::string::npos) continue;
    // A fifth and later choice line is passed over.
    if (count >= kChoiceMax) continue;
    select_data_.texts[count] = token.substr(0, comma);
    select_data_.targets[count] = token.substr(comma + 1);
    ++count;
  }
  if (count == 0) {
    // Nothing could be chosen: the story goes on after the block.
    adv_.Story().Interpreter().LogScriptLine("@select: the block holds no choice; the story goes on", 2);
    return ScriptNext::kReturn;
  }
  OpenChoice(command, select_data_.texts, count, 5);
  return ScriptNext::kReturn;
}

void CChoices::OpenChoice(const std::string& command, const std::string* texts, int32_t count, int32_t state) {
  choice_count_ = count;
  for (int32_t i = 0; i < count; ++i) {
    CGlyphText& label = adv_.choice_labels[i];
    // The message window may have loaded its glyph table since the set-up.
    label.SetCustomGlyphTable(adv_.MessageWindow().Box().GetGlyphTable());
    // A text of 64 characters or more is refused: the row shows nothing,
    // and the script's author learns why.
    if (label.SetText(texts[i]) != 0) adv_.Story().Interpreter().LogScriptArgumentError(command, texts[i]);
    label.SetGlyphColor(kLabelGlyphColour);
    label.Render();
  }
  state_.SetScript(state);
  choice_selection_ = 0;
  if (adv_.Settings().Record().auto_at_choice == 0) state_.SetAutoMode(false);
  if (adv_.Settings().Record().skip_at_choice == 0) state_.SetSkipMode(false);
  adv_.ReadText().MarkTextRead(adv_.Story().Interpreter().Tokens().GetName(), adv_.Story().Interpreter().Tokens().line);
}

void CChoices::SELECT_Proc() {
  if (adv_.SystemMenu().MenuOpen()) return;

  const int32_t count = choice_count_ < kChoiceMax ? choice_count_ : kChoiceMax;
  bool over_choice = false;
  const int32_t pointer_x = adv_.frame_input.PointerX();
  if (!adv_.frame_input.DialogOpen() && choice_box_x_ < pointer_x && pointer_x < choice_box_x_ + kChoiceRowWidth) {
    for (int32_t i = 0; i < count; ++i) {
      const int32_t top = choice_box_y_ + RowOffset(count, i);
      if (top < adv_.frame_input.PointerY() && adv_.frame_input.PointerY() < top + kChoiceRowHeight) {
        choice_selection_ = i;
        over_choice = true;
      }
    }
  }

  for (int32_t i = 0; i < count; ++i) {
    const bool selected = i == choice_selection_;
    const int32_t y = choice_box_y_ + RowOffset(count, i);
    adv_.Kit().DrawFrameBoxBordered(adv_.device, static_cast<float>(choice_box_x_), static_cast<float>(y),
                                    kChoiceRowWidth, kChoiceRowHeight, selected ? kSelectedFill : kRowFill,
                                    selected ? kSelectedBorder : kRowBorder);
    CGlyphText& label = adv_.choice_labels[i];
    label.SetPosition(choice_box_x_ + (kChoiceRowWidth - label.GetWidth()) / 2, y);
    label.SetAlpha(selected ? kSelectedLabelAlpha : kRowLabelAlpha);
    label.SetColor(0xFFFFFF);
    label.Draw();
  }

  if (adv_.frame_input.DialogOpen()) return;
  MoveChoiceSelection();
  if (adv_.frame_input.PointerOrKeyDecided(over_choice) && choice_selection_ >= 0 && choice_selection_ < count)
    FollowChoiceTarget(select_data_.targets[choice_selection_]);
}

void CChoices::MoveChoiceSelection(uint32_t shown_rows) {
  const int32_t count = choice_count_ < kChoiceMax ? choice_count_ : kChoiceMax;
  if (count <= 0) return;
  auto step = [&](bool up) {
    int32_t row = choice_selection_;
    for (int32_t n = 0; n < count; ++n) {
      if (up) {
        row = row <= 0 ? count - 1 : row - 1;
      } else {
        row = row >= count - 1 ? 0 : row + 1;
      }
      if ((shown_rows >> row & 1u) != 0) {
        choice_selection_ = row;
        return;
      }
    }
  };
  if (adv_.frame_input.Devices().IsKeyPressed(kDikUp)) step(true);
  if (adv_.frame_input.Devices().IsKeyPressed(kDikDown)) step(false);
}

void CChoices::FollowChoiceTarget(const std::string& target) {
  state_.SetScript(CStoryState::kScriptRun);
  if (target.empty()) {
    // "SCP\.scp" names no script: the story goes on after the block.
    LogMessage(2, "ERROR : the choice has no target; the story goes on");
    return;
  }
  if (target[0] == '*') {
    if (adv_.Story().Interpreter().Tokens().FindLabel(target) == 0) {
      LogMessage(0, SJIS("JUMP : ラベル ") + target + " ");
    } else {
      LogMessage(2, SJIS("ERROR : ラベル ") + target + SJIS(" はスクリプトファイル ") +
                        adv_.Story().Interpreter().Tokens().GetName() + SJIS(" にありません。"));
    }
    return;
  }
  if (adv_.Story().Interpreter().LoadStoryScript("SCP\\" + target + ".scp")) {
    LogMessage(1, "Load Script [" + target + "]");
    // The new script starts on its first line.
    adv_.Story().Interpreter().Tokens().line = 1;
  } else {
    LogMessage(2, "ERROR: Load fail [" + target + "]");
  }
}
