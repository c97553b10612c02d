// The calls between the areas that go through the game (app/game_links.h).
#include "app/game_links.h"

#include "base/frame_context.h"
#include "base/frame_input.h"
#include "base/screen_rect.h"
#include "base/settings_store.h"
#include "movie/movie_screen.h"
#include "platform/platform_clock.h"
#include "resources/interface_kit.h"
#include "screens/confirm_dialog.h"
#include "screens/system_menu.h"
#include "script/layer_pictures.h"
#include "script/message_window.h"
#include "script/story.h"
#include "script/text_commands.h"

namespace {

constexpr const char* kTitlePicture = "SYSTEM\\TITLE\\title.png";
constexpr const char* kBlankPicture = "SYSTEM\\blank.png";

}  // namespace

void CGameLinks::ResetNewStory(bool characters) {
  CStory& story = p_.story;
  p_.window.ResetForNewStory();
  // An open menu would make LayerEffectsPaused hold back the new story's effects as well.
  p_.menu.Close();
  // Every layer texture is blanked.
  for (int channel = 0; channel < kBgChannelCount; ++channel) BlankBgChannel(channel);
  if (characters) {
    // One running index covers all slot and buffer pairs: the quotient is the slot, the remainder
    // the buffer. With two buffers a slot, grid 5 would be slot 2, buffer 1.
    for (int grid = 0; grid < CChrLayer::kChrGrids; ++grid)
      BlankChrBuffer(grid / CChrLayer::kChrBuffers, grid % CChrLayer::kChrBuffers);
  }
  // The character slots reset, their load cache emptied and no effect of
  // the story before left running (the silhouettes keep blend mode 1 from
  // the set-up); or only hidden.
  if (characters) {
    story.Chr().ResetChrForNewStory();
  } else {
    story.Chr().HideSlots();
  }
  // No fade, wipe, quake, animation or effect wait of the story before.
  p_.effects.ClearScreenEffects();
  story.Bg().ResetBGFade();
  // The quad is shared with the title background and keeps its last alpha, so it is made opaque
  // before it covers the whole screen.
  p_.kit.FadeQuad().SetAlpha(255);
  story.State().EndAutoAndSkip();
  p_.kit.FadeQuad().Draw(p_.device, 0, 0, kScreenWidth, kScreenHeight);
}

// A movie that is still playing but already marked finished no longer holds the story;
// LayerMoviePlaying ignores that mark.
bool CGameLinks::MovieHoldsStory() const { return p_.movie.Playing() && !p_.movie.Finished(); }

void CGameLinks::ClearMovieFinished() { p_.movie.ClearFinished(); }

void CGameLinks::DrawMovieFrame(FrameContext& frame) { p_.movie.Flip(frame); }

void CGameLinks::DrawScreenFade(CGfxDevice* device) { p_.effects.UpdateScreenFade(device); }

void CGameLinks::DrawLayerWave() { p_.story.Bg().UpdateWave(); }

// The values go in by position, so their order must match ScriptCommandAreas. Input devices and
// start time come from the frame passed in, not from p_.
ScriptCommandAreas CGameLinks::ScriptAreas(const FrameContext& frame) {
  return {p_.story, p_.text, p_.effects, frame.input.Devices(), frame.start_ms};
}

void CGameLinks::EmptyPictureCaches() { p_.pictures.ClearCaches(); }

void CGameLinks::SetBgAlpha(int alpha) { p_.pictures.SetBGAlpha(alpha); }

void CGameLinks::BlankBgChannel(int channel) { p_.pictures.BlankBGChannel(channel); }

void CGameLinks::SetChrBufferAlpha(int slot, int buffer, int alpha) { p_.pictures.SetChrAlpha(slot, buffer, alpha); }

// Goes to the story's character layer, while alpha and loading for the same buffers go to
// p_.pictures.
void CGameLinks::BlankChrBuffer(int slot, int buffer) { p_.story.Chr().EmptyBuffer(slot, buffer); }

// One cell, (grid, 0, 0), answers for the whole grid, so a different alpha in another cell would
// not show here.
int CGameLinks::CharacterAlpha(int grid) const { return p_.pictures.ChrCell(grid, 0, 0).GetAlpha(0); }

// Both channels are filled before channel 0 is shown: the blank picture replaces whatever channel
// 1 held, and the title goes into channel 0.
void CGameLinks::ShowTitleBackground() {
  LoadBgPicture(kBlankPicture, 1);
  LoadBgPicture(kTitlePicture, 0);
  p_.kit.FadeQuad().SetAlpha(255);
  p_.kit.FadeQuad().SetBlendMode(0);
  p_.story.Bg().ShowChannel(0);
}

void CGameLinks::StartTitleStory(const std::string& script_member) {
  p_.seams.Begin(script_member, StoryStart::kNewGame);
}

// Open receives the same input object whose DialogOpen is read by LayerEffectsPaused.
void CGameLinks::OpenTitleConfirm() { p_.dialog.Open(p_.input); }

bool CGameLinks::MenuOpen() const { return p_.menu.MenuOpen(); }

void CGameLinks::EndChoiceMovie() {
  p_.movie.DeletePlayer();
  p_.movie.StopShowing();
}

IClock& CGameLinks::LayerClock() const { return p_.clock; }

bool CGameLinks::LayerMoviePlaying() const { return p_.movie.Playing(); }

// Nothing is stored: the answer turns false by itself once the last of the three conditions ends.
bool CGameLinks::LayerEffectsPaused() const {
  return p_.menu.MenuOpen() || p_.window.HiddenByPlayer() || p_.input.DialogOpen();
}

bool CGameLinks::LoadBgPicture(const std::string& member, int channel) {
  return p_.pictures.SubBGLoadFromPNG(member, channel, p_.clock);
}

bool CGameLinks::LoadChrPicture(int slot, int buffer, const std::string& member) {
  return p_.pictures.SubChrLoadFromPNG(slot, buffer, member, p_.clock);
}

// frame_ms refers to the game object's own value, so the step follows the current frame without
// being handed in.
uint32_t CGameLinks::EffectStep() const {
  return ::LayerEffectStep(p_.story.State(), p_.settings.Record(), p_.frame_ms);
}
