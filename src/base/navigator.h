// How the screens and the story move between screens without knowing each
// other, and what they may ask of the program around the game. Each
// takes effect at the call: GameMode and the entered screen's state change
// before it returns, as within the frame that asked.
#pragma once

#include <cstdint>

class IPlatformWindow;

// The kinds of the confirm dialog (INavigator::AskConfirm).
constexpr int32_t kDialogQuit = 0;
constexpr int32_t kDialogReturnToTitle = 1;

// Where a return to the title comes from.
enum class TitleReturn : uint8_t {
  kDialog,  // the confirm dialog's yes to returning
  kScript,  // @QUIT_TO_OP
  kEnding,  // the end of the ending
};

class INavigator {
 public:
  virtual ~INavigator() = default;
  // GameMode, read live (it changes within a frame).
  virtual int32_t Mode() const = 0;
  // Shows the screen of a mode as it was left: the way back to a return
  // mode (save/load, options, rollback) and the opening's end (the title).
  virtual void ShowMode(int32_t mode) = 0;
  // The save (save true) or load screen, coming back to return_mode; the
  // slots are read again.
  virtual void EnterSaveLoad(bool save, int32_t return_mode) = 0;
  // The option screen, coming back to return_mode.
  virtual void EnterOptions(int32_t return_mode) = 0;
  // The rollback screen over the story (nothing with fewer than two
  // history entries).
  virtual void EnterRollback() = 0;
  // A gallery (kModeCgGallery, kModeMemories, kModeMovieGallery,
  // kModeSoundGallery) entered afresh and shown.
  virtual void EnterGallery(int32_t gallery_mode) = 0;
  // A replayed story goes back to its gallery (kModeCgGallery or
  // kModeMemories): the story is left, the gallery entered afresh and
  // shown. With title_music_step (the end of the script) the story's
  // gallery return is cleared and the title starts again at its music;
  // without (#cg_quit) both stay as they are.
  virtual void ReturnToGallery(int32_t gallery_mode, bool title_music_step) = 0;
  // A gallery's way back: the title at its music step, with the cancel
  // sound and the title background; stop_music also stops the music.
  virtual void LeaveGalleryForTitle(bool stop_music) = 0;
  // Ends the running story and shows the title at its music step: the
  // music and the effects fade out and stop, the voices fade out slowly,
  // the read text is written. From the dialog, its fast fade of the music
  // and the voices, the background at rest and the record's comment
  // cleared come first.
  virtual void ReturnToTitle(TitleReturn from) = 0;
  // Opens the confirm dialog of a kind (kDialogQuit,
  // kDialogReturnToTitle) with "no" chosen; nothing while it is open.
  virtual void AskConfirm(int32_t dialog_kind) = 0;
};

// What the game asks of the program that runs it: the frame loop.
class IProgramRequests {
 public:
  virtual ~IProgramRequests() = default;
  // The program ends after this frame.
  virtual void RequestQuit() = 0;
  // The window mode switches at the end of this frame (the option
  // screen's window buttons).
  virtual void RequestWindowSwitch() = 0;
  // The live window mode: a window (true) or full screen.
  virtual bool Windowed() const = 0;
  // The window the game is shown in (null: none).
  virtual IPlatformWindow* Window() const = 0;
};
