// @select: up to four choices in rounded boxes over the scene, each
// leading to a label of the running script or to another script; and the
// steps the timed choice shares with it (opening, keys, target).
#include <string>

#include "app/adv.h"
#include "base/input_devices.h"
#include "base/log.h"
#include "platform/sjis_literal.h"

namespace {

// The rows' offsets from the box's top by the number of choices.
constexpr int kRowOffsets[CADV::kChoiceMax][CADV::kChoiceMax] = {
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
  const char* const kPlaceholders[kChoiceMax] = {SJIS("選択肢①"), SJIS("選択肢②"), SJIS("選択肢③"), SJIS("選択肢④")};
  for (int i = 0; i < kChoiceMax; ++i) {
    choice_labels[i].SetText(kPlaceholders[i]);
    choice_labels[i].Render();
  }
  choice_box_x = 144;
  choice_box_y = 172;
  choice_count = kChoiceMax;

  CutSprite(&gauge_cells[0], 16, 16, &Kit().InterfaceTexture(), 224, 208, 16, 16);
  CutSprite(&gauge_cells[1], 16, 16, &Kit().InterfaceTexture(), 240, 208, 16, 16);
  gauge_cells[1].SetBlendMode(2);
}

ScriptNext CADV::ScriptSelectCommand(std::string& token) {
  const std::string command = token;
  if (!Story().Interpreter().SeekScriptLabel("{")) {
    LogMessage(2, "not found { in @select");
    return ScriptNext::kReturn;
  }
  int32_t count = 0;
  for (;;) {
    token = Story().Interpreter().Tokens().NextToken();
    if (token == "EOF") {
      LogMessage(2, "not found } in @select");
      return ScriptNext::kReturn;
    }
    if (token == "}") break;
    const size_t comma = token.find(',');
    if (token == "\n" || comma == std::string::npos) continue;
    // A fifth and later choice line is passed over.
    if (count >= kChoiceMax) continue;
    SelectData.texts[count] = token.substr(0, comma);
    SelectData.targets[count] = token.substr(comma + 1);
    ++count;
  }
  if (count == 0) {
    // Nothing could be chosen: the story goes on after the block.
    Story().Interpreter().LogScriptLine("@select: the block holds no choice; the story goes on", 2);
    return ScriptNext::kReturn;
  }
  OpenChoice(command, SelectData.texts, count, 5);
  return ScriptNext::kReturn;
}

void CADV::OpenChoice(const std::string& command, const std::string* texts, int32_t count, int32_t state) {
  choice_count = count;
  for (int32_t i = 0; i < count; ++i) {
    CGlyphText& label = choice_labels[i];
    // The message window may have loaded its glyph table since the set-up.
    label.SetCustomGlyphTable(MessageWindow().Box().GetGlyphTable());
    // A text of 64 characters or more is refused: the row shows nothing,
    // and the script's author learns why.
    if (label.SetText(texts[i]) != 0) Story().Interpreter().LogScriptArgumentError(command, texts[i]);
    label.SetGlyphColor(kLabelGlyphColour);
    label.Render();
  }
  Story().State().SetScript(state);
  choice_selection = 0;
  if (Settings().Record().auto_at_choice == 0) Story().State().SetAutoMode(false);
  if (Settings().Record().skip_at_choice == 0) Story().State().SetSkipMode(false);
  ReadText().MarkTextRead(Story().Interpreter().Tokens().GetName(), Story().Interpreter().Tokens().line);
}

void CADV::SELECT_Proc() {
  if (system_menu_open != 0) return;

  const int32_t count = choice_count < kChoiceMax ? choice_count : kChoiceMax;
  bool over_choice = false;
  const int32_t pointer_x = frame_input.PointerX();
  if (!frame_input.DialogOpen() && choice_box_x < pointer_x && pointer_x < choice_box_x + kChoiceRowWidth) {
    for (int32_t i = 0; i < count; ++i) {
      const int32_t top = choice_box_y + RowOffset(count, i);
      if (top < frame_input.PointerY() && frame_input.PointerY() < top + kChoiceRowHeight) {
        choice_selection = i;
        over_choice = true;
      }
    }
  }

  for (int32_t i = 0; i < count; ++i) {
    const bool selected = i == choice_selection;
    const int32_t y = choice_box_y + RowOffset(count, i);
    Kit().DrawFrameBoxBordered(device, static_cast<float>(choice_box_x), static_cast<float>(y), kChoiceRowWidth,
                         kChoiceRowHeight, selected ? kSelectedFill : kRowFill,
                         selected ? kSelectedBorder : kRowBorder);
    CGlyphText& label = choice_labels[i];
    label.SetPosition(choice_box_x + (kChoiceRowWidth - label.GetWidth()) / 2, y);
    label.SetAlpha(selected ? kSelectedLabelAlpha : kRowLabelAlpha);
    label.SetColor(0xFFFFFF);
    label.Draw();
  }

  if (frame_input.DialogOpen()) return;
  MoveChoiceSelection();
  if (frame_input.PointerOrKeyDecided(over_choice) && choice_selection >= 0 && choice_selection < count)
    FollowChoiceTarget(SelectData.targets[choice_selection]);
}

void CADV::MoveChoiceSelection(uint32_t shown_rows) {
  const int32_t count = choice_count < kChoiceMax ? choice_count : kChoiceMax;
  if (count <= 0) return;
  auto step = [&](bool up) {
    int32_t row = choice_selection;
    for (int32_t n = 0; n < count; ++n) {
      if (up) {
        row = row <= 0 ? count - 1 : row - 1;
      } else {
        row = row >= count - 1 ? 0 : row + 1;
      }
      if ((shown_rows >> row & 1u) != 0) {
        choice_selection = row;
        return;
      }
    }
  };
  if (gInput.IsKeyPressed(kDikUp)) step(true);
  if (gInput.IsKeyPressed(kDikDown)) step(false);
}

void CADV::FollowChoiceTarget(const std::string& target) {
  Story().State().SetScript(CStoryState::kScriptRun);
  if (target.empty()) {
    // "SCP\.scp" names no script: the story goes on after the block.
    LogMessage(2, "ERROR : the choice has no target; the story goes on");
    return;
  }
  if (target[0] == '*') {
    if (Story().Interpreter().Tokens().FindLabel(target) == 0) {
      LogMessage(0, SJIS("JUMP : ラベル ") + target + " ");
    } else {
      LogMessage(2, SJIS("ERROR : ラベル ") + target + SJIS(" はスクリプトファイル ") +
                        Story().Interpreter().Tokens().GetName() + SJIS(" にありません。"));
    }
    return;
  }
  if (Story().Interpreter().LoadStoryScript("SCP\\" + target + ".scp")) {
    LogMessage(1, "Load Script [" + target + "]");
    // The new script starts on its first line.
    Story().Interpreter().Tokens().line = 1;
  } else {
    LogMessage(2, "ERROR: Load fail [" + target + "]");
  }
}
