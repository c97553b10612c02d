// The rollback screen (GameMode 5) pages back through the backlog over the
// story's layers: the message window shows backlog entry Entry() (0 ..
// count - 2; the newest, count - 1, is the text on screen). Closing puts
// the story back as it was; the restore button returns the story to the
// shown entry (RestoreRollback). The screen has no procedure: its drawing
// step reads the input too.
#pragma once

#include <cstdint>

#include "base/screen.h"

class CFrameInput;
class CGfxDevice;
class CInterfaceKit;
class CMessageWindow;
class CSprite;
class CStory;
class INavigator;
class ISceneRestore;
class IScriptSoundPlayers;

// The players of the running story's music, effects and voices as they
// are at the call (a test may put its own in place).
class IStorySoundSource {
 public:
  virtual ~IStorySoundSource() = default;
  virtual IScriptSoundPlayers& StorySound() = 0;
};

class CRollbackScreen final : public IScreen {
 public:
  // Selections: the restore button, the close button, the up arrow, the
  // down arrow, the scroll bar.
  static constexpr int32_t kRollbackRestoreButton = 1;
  static constexpr int32_t kRollbackCloseButton = 2;
  static constexpr int32_t kRollbackUpArrow = 3;
  static constexpr int32_t kRollbackDownArrow = 4;
  static constexpr int32_t kRollbackScrollBar = 5;

  // story: the layers, the backlog and rollback history and the wait state;
  // window: where the entries are shown; kit: the buttons and the scroll
  // bar's track; icons: the scroll bar's thumb (0) and the arrow (1);
  // sound: the players faded before a return; restore: the return to an
  // entry.
  CRollbackScreen(CStory& story, CMessageWindow& window, CInterfaceKit& kit, CSprite (&icons)[2],
                  IStorySoundSource& sound, ISceneRestore& restore, INavigator& navigator);

  // The entry from the story (the in-game panel, with more than one entry
  // in the backlog): the window's content kept (SaveState), the newest
  // entry but one shown in the rollback colour, the buttons sliding in,
  // the close button selected, GameMode 5. The window is drawn at the
  // frame's ms.
  void Open(uint32_t ms);
  // Mode 5's frame: the layers, the buttons, the input, the window, the
  // arrows and the scroll bar.
  void Flip(FrameContext& frame) override;

  // The shown entry, the selection (kept when the pointer leaves), whether
  // the buttons still slide in and where they are (x 576 and 704 at rest).
  int32_t Entry() const { return rollback_entry; }
  int32_t Selection() const { return rollback_selection; }
  bool Sliding() const { return rollback_slide != 0; }
  float RestoreButtonX() const { return rollback_restore_x; }
  float CloseButtonX() const { return rollback_close_x; }

 private:
  // Puts backlog entry n on the page at once: name plate, speaker, the
  // three lines, every part typed.
  void ShowRollbackEntry(int32_t n);
  // Back to the story as it was: the window's content and colour restored,
  // GameMode the return mode, the window drawn.
  void LeaveRollback(const FrameContext& frame);
  // The shown entry's record has the rollback switch on.
  bool RollbackEntryRestorable() const;
  // The steps of Flip: the slide of the buttons (2); at rest, the arrow
  // keys and the pointer choose, true with the pointer on an item (3); the
  // input with no dialog open, true when the screen was left or the entry
  // restored (6-11): the scroll bar's drag (7), paging by the keys and the
  // wheel, true past the newest (8), one entry back, the restore (9); the
  // window, the scroll bar and the arrows (12).
  void SlideRollbackButtons(uint32_t ms);
  bool ChooseRollbackItem(CFrameInput& input, bool restorable);
  bool ReadRollbackInput(FrameContext& frame, bool restorable, bool over_button, bool& dragged);
  void DragRollbackThumb(CFrameInput& input, int32_t count);
  bool PageRollback(CFrameInput& input, int32_t count);
  void PageRollbackBack();
  void RestoreRollbackEntry();
  void DrawRollbackPage(const FrameContext& frame, bool dragged);

  CStory& story_;
  CMessageWindow& window_;
  CInterfaceKit& kit_;
  CSprite (&icons_)[2];
  IStorySoundSource& sound_;
  ISceneRestore& restore_;
  INavigator& navigator_;

  int32_t rollback_return_mode = 0;                   // the GameMode to go back to
  int32_t rollback_entry = 0;                         // the shown entry
  int32_t rollback_slide = 0;                         // 1 while the buttons slide in
  float rollback_restore_x = 800;                     // 576 at rest
  float rollback_close_x = 1056;                      // 704 at rest
  int32_t rollback_selection = kRollbackCloseButton;  // kept when the pointer leaves
};
