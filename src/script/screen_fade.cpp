// The screen fade's step of the story frame (the fade and the grid effects
// themselves are the story's screen effects, screen_effects.cpp): an out
// wipe or page turn that has ended leaves a blank scene under its
// black-out.
#include "resources/interface_kit.h"
#include "script/effect_commands.h"
#include "script/message_window.h"
#include "script/story.h"
#include "script/story_frame.h"

void CEffectCommands::UpdateScreenFade(CGfxDevice* device) {
  // Fades keep the plain rate during the ending; effect speed 1 doubles it.
  const float step = static_cast<float>(pictures_.EffectStep());
  if (!story_.Effects().UpdateScreenFade(device, kit_.WhiteQuad(), kit_.FadeQuad(), step)) return;
  // The scene under the black: a blank background, every character
  // slot's shown buffer empty, the message window hidden by the script.
  pictures_.LoadBgPicture("SYSTEM\\blank.png", story_.Bg().Channel());
  for (int slot = 0; slot < CChrLayer::kChrSlots; ++slot) pictures_.BlankChrBuffer(slot, story_.Chr().Shown(slot));
  kit_.FadeQuad().SetAlpha(255);
  story_frame_.WindowBlackedOut();
  window_.HideUnderBlackOut();
}
