// The story's seams at the title: the title's background, the reset before
// a story starts from a menu and the return to the title from a running
// story.
#include "app/adv.h"

namespace {

constexpr const char* kTitlePicture = "SYSTEM\\TITLE\\title.png";
constexpr const char* kBlankPicture = "SYSTEM\\blank.png";

}  // namespace

void CADV::ShowTitleBackground() {
  SubBGLoadFromPNG(kBlankPicture, 1);
  SubBGLoadFromPNG(kTitlePicture, 0);
  Kit().FadeQuad().SetAlpha(255);
  Kit().FadeQuad().SetBlendMode(0);
  Story().Bg().ShowChannel(0);
}

void CADV::ResetNewStory(bool characters) {
  MessageWindow().ResetForNewStory();
  system_menu_.Close();
  // Every layer texture is blanked.
  for (int channel = 0; channel < kBgChannelCount; ++channel) BlankBGChannel(channel);
  if (characters) {
    for (int grid = 0; grid < kChrGrids; ++grid) UploadChrImage(grid / kChrBuffers, grid % kChrBuffers);
  }
  // The character slots reset, their load cache emptied and no effect of
  // the story before left running (the silhouettes keep blend mode 1 from
  // the set-up); or only hidden.
  if (characters) {
    Story().Chr().ResetChrForNewStory();
  } else {
    Story().Chr().HideSlots();
  }
  // No fade, wipe, quake, animation or effect wait of the story before.
  ClearScreenEffects();
  Story().Bg().ResetBGFade();
  Kit().FadeQuad().SetAlpha(255);
  Story().State().EndAutoAndSkip();
  Kit().FadeQuad().Draw(device, 0, 0, kScreenWidth, kScreenHeight);
}

void CADV::ReturnToTitle() {
  LeaveStory();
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
  CloseConfirmDialog();
  // Not playing any more, so this closes its file; sub-state 20 then starts
  // the title music.
  players.MusicStop();
}
