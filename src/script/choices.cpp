// @select: up to four choices in rounded boxes over the scene, each
// leading to a label of the running script or to another script; and the
// steps the timed choice shares with it (opening, keys, target).
#include "script/choices.h"

#include <string>

#include "base/frame_context.h"
#include "base/frame_input.h"
#include "base/input_devices.h"
#include "base/log.h"
#include "base/settings.h"
#include "platform/sjis_literal.h"
#include "resources/interface_kit.h"
#include "script/message_window.h"
#include "script/read_text.h"
#include "script/story.h"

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
// The same value as kSelectedFill: a row that becomes selected is filled with the colour its
// border had.
constexpr uint32_t kRowBorder = 0x0040A0;
constexpr int kSelectedLabelAlpha = 255;
constexpr int kRowLabelAlpha = 160;
constexpr uint16_t kLabelGlyphColour = 0x0FFF;

// The count must be 1 to 4 and the row below it, since a count of 0 would index before the table;
// the callers stay within this by looping over rows below the count. With three choices, row 1
// lies 90 pixels below the box's top.
int RowOffset(int count, int row) { return kRowOffsets[count - 1][row]; }

}  // namespace

// The interface texture must exist before this runs, as the gauge cells are cut from it. The
// placeholder texts stay in a label until OpenChoice renders a choice's text over them.
void CChoicePieces::Init(CGfxDevice* device, CInterfaceKit& kit, const uint8_t* glyph_table) {
  for (CGlyphText& label : choice_labels) {
    label.Init(device);
    label.SetCustomGlyphTable(glyph_table);
  }
  const char* const kPlaceholders[CChoices::kChoiceMax] = {SJIS("選択肢①"), SJIS("選択肢②"), SJIS("選択肢③"),
                                                           SJIS("選択肢④")};
  for (int i = 0; i < CChoices::kChoiceMax; ++i) {
    choice_labels[i].SetText(kPlaceholders[i]);
    choice_labels[i].Render();
  }

  CutSprite(&gauge_cells[0], 16, 16, &kit.InterfaceTexture(), 224, 208, 16, 16);
  CutSprite(&gauge_cells[1], 16, 16, &kit.InterfaceTexture(), 240, 208, 16, 16);
  gauge_cells[1].SetBlendMode(2);
}

CChoices::CChoices(CStory& story, CStoryState& state, SettingsBlock& settings, CReadText& read_text, const Parts& parts)
    : story_(story), state_(state), settings_(settings), read_text_(read_text), parts_(parts) {}

ScriptNext CChoices::ScriptSelectCommand(std::string& token) {
  // The loop below overwrites token, so the command's name is kept here for the argument error
  // line.
  const std::string command = token;
  if (!story_.Interpreter().SeekScriptLabel("{")) {
    LogMessage(2, "not found { in @select");
    return ScriptNext::kReturn;
  }
  int32_t count = 0;
  for (;;) {
    token = story_.Interpreter().Tokens().NextToken();
    if (token == "EOF") {
      LogMessage(2, "not found } in @select");
      // No choice opens and the script state stays as it was, although the lines read so far are
      // already in select_data_.
      return ScriptNext::kReturn;
    }
    if (token == "}") break;
    const size_t comma = token.find(',');
    if (token == "\n" || comma == std::string::npos) continue;
    // A fifth and later choice line is passed over.
    if (count >= kChoiceMax) continue;
    // The split is at the first comma: "Go home,*home" gives the text "Go home" and the target
    // "*home", and a further comma would stay in the target. Entries from count upwards keep what
    // an earlier block left there, so they must be read only below the count.
    select_data_.texts[count] = token.substr(0, comma);
    select_data_.targets[count] = token.substr(comma + 1);
    ++count;
  }
  if (count == 0) {
    // Nothing could be chosen: the story goes on after the block.
    story_.Interpreter().LogScriptLine("@select: the block holds no choice; the story goes on", 2);
    return ScriptNext::kReturn;
  }
  OpenChoice(command, select_data_.texts, count, 5);
  return ScriptNext::kReturn;
}

// texts must hold at least count entries, and count must not exceed the number of labels. Labels
// past the count keep their old text and are not drawn.
void CChoices::OpenChoice(const std::string& command, const std::string* texts, int32_t count, int32_t state) {
  choice_count_ = count;
  for (int32_t i = 0; i < count; ++i) {
    CGlyphText& label = parts_.pieces.Label(i);
    // The message window may have loaded its glyph table since the set-up.
    label.SetCustomGlyphTable(parts_.message_window.Box().GetGlyphTable());
    // A text of 64 characters or more is refused: the row shows nothing,
    // and the script's author learns why.
    if (label.SetText(texts[i]) != 0) story_.Interpreter().LogScriptArgumentError(command, texts[i]);
    label.SetGlyphColor(kLabelGlyphColour);
    label.Render();
  }
  state_.SetScript(state);
  choice_selection_ = 0;
  if (settings_.auto_at_choice == 0) state_.SetAutoMode(false);
  if (settings_.skip_at_choice == 0) state_.SetSkipMode(false);
  read_text_.MarkTextRead(story_.Interpreter().Tokens().GetName(), story_.Interpreter().Tokens().line);
}

void CChoices::SELECT_Proc(FrameContext& frame) {
  if (parts_.host.MenuOpen()) return;

  // Bounds the row table, the labels and the targets used below.
  const int32_t count = choice_count_ < kChoiceMax ? choice_count_ : kChoiceMax;
  bool over_choice = false;
  const int32_t pointer_x = frame.input.PointerX();
  if (!frame.input.DialogOpen() && choice_box_x_ < pointer_x && pointer_x < choice_box_x_ + kChoiceRowWidth) {
    for (int32_t i = 0; i < count; ++i) {
      const int32_t top = choice_box_y_ + RowOffset(count, i);
      // The edges do not count as inside. With two choices and the box at y 172, row 0 has its top
      // at 232 and takes the pointer from 233 to 259. Rows lie 60 pixels apart and are 28 high, so
      // at most one matches.
      if (top < frame.input.PointerY() && frame.input.PointerY() < top + kChoiceRowHeight) {
        choice_selection_ = i;
        over_choice = true;
      }
    }
  }

  for (int32_t i = 0; i < count; ++i) {
    const bool selected = i == choice_selection_;
    const int32_t y = choice_box_y_ + RowOffset(count, i);
    parts_.kit.DrawFrameBoxBordered(frame.device, static_cast<float>(choice_box_x_), static_cast<float>(y),
                                    kChoiceRowWidth, kChoiceRowHeight, selected ? kSelectedFill : kRowFill,
                                    selected ? kSelectedBorder : kRowBorder);
    CGlyphText& label = parts_.pieces.Label(i);
    // Centres the text: a label 200 pixels wide in a box at x 144 starts at 144 + (512 - 200) / 2
    // = 300.
    label.SetPosition(choice_box_x_ + (kChoiceRowWidth - label.GetWidth()) / 2, y);
    label.SetAlpha(selected ? kSelectedLabelAlpha : kRowLabelAlpha);
    label.SetColor(0xFFFFFF);
    label.Draw(frame.device);
  }

  // Under an open dialog the rows are still drawn, but neither the keys nor a decision reach them.
  if (frame.input.DialogOpen()) return;
  // Runs before the decision, so a key step and a decision in one frame follow the newly selected
  // row; the drawing above shows that step only in the next frame.
  MoveChoiceSelection(frame.input);
  if (frame.input.PointerOrKeyDecided(over_choice) && choice_selection_ >= 0 && choice_selection_ < count)
    FollowChoiceTarget(select_data_.targets[choice_selection_]);
}

void CChoices::MoveChoiceSelection(CFrameInput& input, uint32_t shown_rows) {
  const int32_t count = choice_count_ < kChoiceMax ? choice_count_ : kChoiceMax;
  if (count <= 0) return;
  // Tries at most count rows, the last being the one it began on. With four rows, shown_rows 1011
  // in binary and row 1 selected, Down passes over row 2 and takes row 3.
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
  if (input.Devices().IsKeyPressed(kDikUp)) step(true);
  if (input.Devices().IsKeyPressed(kDikDown)) step(false);
}

void CChoices::FollowChoiceTarget(const std::string& target) {
  // Set before the target is looked at, so a failed jump or load also ends the wait for a choice.
  state_.SetScript(CStoryState::kScriptRun);
  if (target.empty()) {
    // "SCP\.scp" names no script: the story goes on after the block.
    LogMessage(2, "ERROR : the choice has no target; the story goes on");
    return;
  }
  if (target[0] == '*') {
    // FindLabel reports success as 0.
    if (story_.Interpreter().Tokens().FindLabel(target) == 0) {
      LogMessage(0, SJIS("JUMP : ラベル ") + target + " ");
    } else {
      LogMessage(2, SJIS("ERROR : ラベル ") + target + SJIS(" はスクリプトファイル ") +
                        story_.Interpreter().Tokens().GetName() + SJIS(" にありません。"));
    }
    return;
  }
  if (story_.Interpreter().LoadStoryScript("SCP\\" + target + ".scp")) {
    LogMessage(1, "Load Script [" + target + "]");
    // The new script starts on its first line.
    story_.Interpreter().Tokens().line = 1;
  } else {
    LogMessage(2, "ERROR: Load fail [" + target + "]");
  }
}
