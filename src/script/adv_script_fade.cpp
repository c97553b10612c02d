// The screen fade's step of the story frame (the fade and the grid effects
// themselves are the story's screen effects, screen_effects.cpp): an out
// wipe or page turn that has ended leaves a blank scene under its
// black-out.
#include "app/adv.h"

void CADV::UpdateScreenFade() {
  // Fades keep the plain rate during the ending; effect speed 1 doubles it.
  const float step = static_cast<float>(LayerEffectStep());
  if (!Story().Effects().UpdateScreenFade(device, Kit().WhiteQuad(), Kit().FadeQuad(), step)) return;
  // The scene under the black: a blank background, every character
  // slot's shown buffer empty, the message window hidden by the script.
  SubBGLoadFromPNG("SYSTEM\\blank.png", Story().Bg().Channel());
  for (int slot = 0; slot < kChrSlots; ++slot) UploadChrImage(slot, Story().Chr().Shown(slot));
  Kit().FadeQuad().SetAlpha(255);
  StoryFrame().WindowBlackedOut();
  MessageWindow().HideUnderBlackOut();
}
