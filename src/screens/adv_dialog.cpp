// The confirm dialog: the one yes/no question of the game, drawn over
// whatever screen is current, asking whether to end the program (from the
// title) or to return to the title (from the system menu). Its question
// box serves the save/load screen's overwrite question too.
#include "app/adv.h"
#include "base/input_devices.h"
#include "base/log.h"
#include "platform/sjis_literal.h"
#include "resources/pack_file.h"

namespace {

constexpr ScreenRect kYesBox = {256, 332, 384, 364};
constexpr ScreenRect kNoBox = {416, 332, 544, 364};
constexpr float kButtonW = 128;
constexpr float kButtonH = 32;

}  // namespace

void CADV::OpenConfirmDialog() {
  if (frame_input.DialogOpen()) return;
  frame_input.SetDialogOpen(true);
  dialog_choice = 1;  // "no" chosen
}

bool CADV::HitQuestionButtons(int32_t* choice) {
  const ScreenRect pointer = PointerBox(frame_input.PointerX(), frame_input.PointerY());
  bool over_button = false;
  if (RectOverlap(&pointer, &kYesBox)) {
    *choice = 0;
    over_button = true;
  }
  if (RectOverlap(&pointer, &kNoBox)) {
    *choice = 1;
    over_button = true;
  }
  return over_button;
}

void CADV::DrawQuestionBox(const char* question, uint32_t colour, int32_t choice) {
  Kit().DrawFrameBox(device, 240, 236, 320, 128, colour);
  if (choice == 0 || choice == 1) {
    Kit().WideButtonFirst(choice == 0 ? 1 : 0).Draw(device, static_cast<float>(kYesBox.left),
                                                 static_cast<float>(kYesBox.top), kButtonW, kButtonH);
    Kit().WideButtonSecond(choice == 1 ? 1 : 0).Draw(device, static_cast<float>(kNoBox.left),
                                                  static_cast<float>(kNoBox.top), kButtonW, kButtonH);
  }
  Kit().Font(kFontStandard).DrawText(question, TextRect{240, 268, 560, 300}, 0xFFFFFFFF, DT_CENTER);
}

void CADV::DIALOG_Proc() {
  // The pointer chooses the button it overlaps; an arrow key pressed in
  // this frame wins for this frame.
  const bool over_button = HitQuestionButtons(&dialog_choice);
  if (gInput.IsKeyPressed(kDikLeft)) dialog_choice = 0;
  if (gInput.IsKeyPressed(kDikRight)) dialog_choice = 1;

  // Esc or the right button held closes the dialog at once, silently.
  if (gInput.IsKeyPressed(kDikEscape) || gInput.IsMouseButtonDown(1)) {
    frame_input.SetDialogOpen(false);
    dialog_kind = kDialogQuit;
    return;
  }

  DrawQuestionBox(dialog_kind != kDialogQuit ? SJIS("タイトルに戻りますか？") : SJIS("本当に終了しますか？"), 0x666666,
                  dialog_choice);

  // Alt+Enter switches the window mode and never also decides.
  if (!frame_input.WindowActive()) return;
  if ((gInput.IsKeyDown(kDikLMenu) || gInput.IsKeyDown(kDikRMenu)) && gInput.IsKeyDown(kDikReturn)) return;
  const bool decided = (over_button && frame_input.PointerInside() && frame_input.LeftClick()) ||
                       gInput.IsKeyPressed(kDikSpace) || gInput.IsKeyPressed(kDikReturn) ||
                       gInput.IsKeyPressed(kDikNumpadEnter);
  if (!decided) return;

  if (dialog_choice == 1) {
    frame_input.SetDialogOpen(false);
    dialog_kind = kDialogQuit;
  } else if (dialog_choice == 0 && dialog_kind == kDialogQuit) {
    // The program ends at the end of this frame; the dialog stays up.
    quit_confirmed = 1;
    ReadText().SaveReadTextData();
  } else if (dialog_choice == 0) {
    frame_input.SetDialogOpen(false);
    dialog_kind = kDialogQuit;
    ReturnToTitle(TitleReturn::kDialog);
  }
}
