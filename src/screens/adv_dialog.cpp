// The confirm dialog: the one yes/no question of the game, drawn over
// whatever screen is current, asking whether to end the program (from the
// title) or to return to the title (from the system menu). Its set-up also
// makes the shared interface texture and the sprites other screens cut
// from it; its question box serves the save/load screen's overwrite
// question too.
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

void CADV::DIALOG_Init() {
  // A texture the device cannot make has shown its message; the sprites
  // cut from it then draw nothing.
  interface_texture.Create(device, 256, 256, GfxFormat::A8R8G8B8);
  if (work_picture.LoadPngFromPack("SYSTEM\\dialog_base1.png", gSystemPack) == 0) {
    interface_texture.Upload(work_picture);
  } else {
    LogMessage(0, "SYSTEM\\dialog_base1.png: the picture cannot be loaded; the interface texture stays empty");
  }

  SetupWindowFrameTiles(&interface_texture);
  CutSprite(&back_button[0], 64, 64, &interface_texture, 192, 64, 64, 64);
  CutSprite(&back_button[1], 64, 64, &interface_texture, 192, 128, 64, 64);
  for (int k = 0; k < 6; ++k) CutSprite(&option_tab_pieces[k], 32, 96, &interface_texture, 96, 32.0f * k, 32, 32);
  CutSprite(&movie_gallery_piece, 32, 32, &interface_texture, 224, 224, 32, 32);
}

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
  DrawFrameBox(240, 236, 320, 128, colour);
  if (choice == 0 || choice == 1) {
    wide_buttons_first[choice == 0 ? 1 : 0].Draw(device, static_cast<float>(kYesBox.left),
                                                 static_cast<float>(kYesBox.top), kButtonW, kButtonH);
    wide_buttons_second[choice == 1 ? 1 : 0].Draw(device, static_cast<float>(kNoBox.left),
                                                  static_cast<float>(kNoBox.top), kButtonW, kButtonH);
  }
  fonts[kFontStandard].DrawText(question, TextRect{240, 268, 560, 300}, 0xFFFFFFFF, DT_CENTER);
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
