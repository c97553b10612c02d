// The confirm dialog: the one yes/no question of the game, drawn over
// whatever screen is current, asking whether to end the program (from the
// title) or to return to the title (from the system menu). Its question
// box serves the save/load screen's overwrite question too.
#include "screens/confirm_dialog.h"

#include "base/frame_context.h"
#include "base/frame_input.h"
#include "base/input_devices.h"
#include "base/navigator.h"
#include "platform/sjis_literal.h"
#include "script/read_text.h"

CConfirmDialog::CConfirmDialog(INavigator& navigator, CInterfaceKit& kit, CReadText& read_text)
    : navigator_(navigator), read_text_(read_text), question_box_(kit) {}

void CConfirmDialog::Open(CFrameInput& input) {
  if (input.DialogOpen()) return;
  input.SetDialogOpen(true);
  choice_ = 1;  // "no" chosen
}

void CConfirmDialog::Ask(CFrameInput& input, int32_t kind) {
  if (input.DialogOpen()) return;
  kind_ = kind;
  Open(input);
}

void CConfirmDialog::Close(CFrameInput& input) {
  input.SetDialogOpen(false);
  kind_ = kDialogQuit;
}

void CConfirmDialog::Flip(FrameContext& frame) {
  CInputDevices& keys = frame.input.Devices();
  // The pointer chooses the button it overlaps; an arrow key pressed in
  // this frame wins for this frame.
  const bool over_button = question_box_.HitButtons(frame.input, &choice_);
  if (keys.IsKeyPressed(kDikLeft)) choice_ = 0;
  if (keys.IsKeyPressed(kDikRight)) choice_ = 1;

  // Esc or the right button held closes the dialog at once, silently.
  if (keys.IsKeyPressed(kDikEscape) || keys.IsMouseButtonDown(1)) {
    Close(frame.input);
    return;
  }

  question_box_.Draw(frame.device, kind_ != kDialogQuit ? SJIS("タイトルに戻りますか？") : SJIS("本当に終了しますか？"),
                     0x666666, choice_);

  // Alt+Enter switches the window mode and never also decides.
  if (!frame.input.WindowActive()) return;
  if ((keys.IsKeyDown(kDikLMenu) || keys.IsKeyDown(kDikRMenu)) && keys.IsKeyDown(kDikReturn)) return;
  const bool decided = (over_button && frame.input.PointerInside() && frame.input.LeftClick()) ||
                       keys.IsKeyPressed(kDikSpace) || keys.IsKeyPressed(kDikReturn) ||
                       keys.IsKeyPressed(kDikNumpadEnter);
  if (!decided) return;

  if (choice_ == 1) {
    Close(frame.input);
  } else if (choice_ == 0 && kind_ == kDialogQuit) {
    // The program ends at the end of this frame; the dialog stays up.
    quit_confirmed_ = 1;
    read_text_.SaveReadTextData();
  } else if (choice_ == 0) {
    Close(frame.input);
    navigator_.ReturnToTitle(TitleReturn::kDialog);
  }
}
