// How the screens move between each other (base/navigator.h): each entry
// as its callers ran it in their own place.
#include <cstring>

#include "app/adv.h"

// The dialog's kinds are the ones the navigator's callers ask for.
static_assert(CConfirmDialog::kDialogQuit == kDialogQuit && CConfirmDialog::kDialogReturnToTitle == kDialogReturnToTitle);

void CADV::EnterSaveLoad(bool save, int32_t return_mode) { saveload_screen_.Enter(device, save ? 1 : 0, return_mode); }

void CADV::EnterOptions(int32_t return_mode) { option_screen_.Enter(return_mode); }

void CADV::EnterRollback() { rollback_screen_.Open(frame_ms); }

void CADV::EnterGallery(int32_t gallery_mode) {
  switch (gallery_mode) {
    case kModeCgGallery:
      cg_gallery_.Enter(device);
      break;
    case kModeMemories:
      memories_gallery_.Init(device);
      break;
    case kModeMovieGallery:
      movie_gallery_.Open();
      break;
    case kModeSoundGallery:
      sound_gallery_.Open(device);
      break;
    default:
      return;
  }
  ShowMode(gallery_mode);
}

void CADV::ReturnToGallery(int32_t gallery_mode, bool title_music_step) {
  story_seams_.Leave();
  if (gallery_mode == kModeMemories) {
    memories_gallery_.Init(device);
  } else {
    cg_gallery_.Enter(device);
  }
  ShowMode(gallery_mode);
  if (title_music_step) {
    Story().Interpreter().SetGalleryReturnMode(kModeTitle);
    Title().EnterAtMusicStep();
  }
}

void CADV::LeaveGalleryForTitle(bool stop_music) {
  ShowMode(kModeTitle);
  // The title starts again at its music step.
  Title().EnterAtMusicStep();
  sound_.SystemPlayers().Play(1, false);
  links_.ShowTitleBackground();
  if (stop_music) sound_.ScriptPlayers().MusicStop();
}

void CADV::ReturnToTitle(TitleReturn from) {
  if (from == TitleReturn::kDialog) {
    // A fast fade of the music and the voices; a voice that fades already
    // keeps its pace, and the return's own slower voice fade does not
    // replace this one.
    IScriptSoundPlayers& players = sound_.ScriptPlayers();
    players.MusicFadeOut(0);
    for (int i = 0; i < kVoicePlayChannels; ++i) players.VoiceFadeOut(i, 0);
    layer_pictures_.SetBGAlpha(255);
    Story().Bg().StopCrossFade();
    Story().State().SetSlidePending(false);
    // A game started afterwards saves without the old comment.
    std::memset(Story().History().Live().comment, 0, sizeof Story().History().Live().comment);
  }
  ReturnToTitle();
}

void CADV::AskConfirm(int32_t kind) {
  confirm_dialog_.Ask(frame_input, kind);
}
