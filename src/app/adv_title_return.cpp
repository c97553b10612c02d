// The return to the title from a running story.
#include "app/adv.h"
#include "sound/sound_device.h"

void CADV::ReturnToTitle() {
  story_seams_.Leave();
  gBgm.FadeOut(0);
  for (int i = 0; i < CTitleScreen::kTitleChannels; ++i) {
    if (gSe[i].IsPlaying()) gSe[i].FadeOut(0);
  }
  for (int i = 0; i < kVoicePlayChannels; ++i) gVoice[i].FadeOut(2);
  ReadText().SaveReadTextData();

  // The set-up stops the music and the effects at once (only the voices
  // keep fading) and loads the title's background.
  Title().Init();
  ShowMode(kModeTitle);
  Title().EnterAtMusicStep();
  confirm_dialog_.Close(frame_input);
  // Not playing any more, so this closes its file; sub-state 20 then starts
  // the title music.
  gBgm.Stop();
}
