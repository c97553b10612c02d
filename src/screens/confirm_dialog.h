// The confirm dialog: the one yes/no question of the game, drawn over
// whatever screen is current, asking whether to end the program (from the
// title) or to return to the title (from the system menu). Whether it is
// open is the frame input's DialogOpen(); while it is open the game runs
// its step (Flip) after the screen's own steps.
#pragma once

#include <cstdint>

#include "base/screen.h"
#include "screens/question_box.h"

class CFrameInput;
class CInterfaceKit;
class CReadText;
class INavigator;

class CConfirmDialog final : public IScreen {
 public:
  static constexpr int32_t kDialogQuit = 0;
  static constexpr int32_t kDialogReturnToTitle = 1;

  // navigator: the yes to returning goes back to the title through it;
  // kit: the question box's pictures and font; read_text: written by the
  // yes to quitting.
  CConfirmDialog(INavigator& navigator, CInterfaceKit& kit, CReadText& read_text);

  // Opens the yes/no dialog with "no" chosen; its kind stays as set. Does
  // nothing while it is open.
  void Open(CFrameInput& input);
  // Opens it for a kind (kDialogQuit, kDialogReturnToTitle); nothing while
  // it is open.
  void Ask(CFrameInput& input, int32_t kind);
  // Closed, back at the quit question (every way to the title).
  void Close(CFrameInput& input);

  // The start of the frame's dialog step: the yes to quitting of a frame
  // before is forgotten.
  void BeginFrame() { quit_confirmed_ = 0; }

  // One frame of the open dialog (after the screen's own steps): pointer
  // and arrow keys choose, Esc or the held right button close it, and a
  // decide acts on the choice: no closes it; yes ends the program (kind 0)
  // or returns to the title (any other kind).
  void Flip(FrameContext& frame) override;

  // kDialogQuit or kDialogReturnToTitle.
  int32_t Kind() const { return kind_; }
  // 0 yes, 1 no; any other value chooses nothing.
  int32_t Choice() const { return choice_; }
  // The dialog's yes to quitting in this frame: the game raises the quit
  // request.
  bool QuitConfirmed() const { return quit_confirmed_ != 0; }
  // Chooses as the pointer and the arrow keys do; a value other than 0
  // and 1 chooses neither button (no input of the game leaves it so).
  void Choose(int32_t choice) { choice_ = choice; }

  // The question box, shared with the save/load screen.
  const CQuestionBox& QuestionBox() const { return question_box_; }

 private:
  INavigator& navigator_;
  CReadText& read_text_;
  CQuestionBox question_box_;

  int32_t kind_ = kDialogQuit;
  int32_t choice_ = 0;
  uint8_t quit_confirmed_ = 0;
};
