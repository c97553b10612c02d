// The return to the title from a running story.
#include "app/adv.h"

void CADV::ReturnToTitle() {
  story_seams_.Leave();
  IScriptSoundPlayers& players = sound_.ScriptPlayers();
  players.MusicFadeOut(0);
  for (int i = 0; i < CTitleScreen::kTitleChannels; ++i) {
    if (players.EffectIsPlaying(i)) players.EffectFadeOut(i, 0);
  }
  for (int i = 0; i < kVoicePlayChannels; ++i) players.VoiceFadeOut(i, 2);
  ReadText().SaveReadTextData();

  // The set-up stops the music and the effects at once (only the voices
  // keep fading) and loads the title's background.
  Title().Init();
  ShowMode(kModeTitle);
  Title().EnterAtMusicStep();
  confirm_dialog_.Close(frame_input);
  // Not playing any more, so this closes its file; sub-state 20 then starts
  // the title music.
  players.MusicStop();
}
