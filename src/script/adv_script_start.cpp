// The seams between stories: how a story begins clean, how a loaded slot
// goes on as a story of its own, and what leaving a story clears. Every
// path into and out of a story comes through here, so that nothing of one
// story reaches the next.
#include "app/adv.h"

bool CADV::BeginStory(const std::string& script_member, StoryStart start) {
  // The story is made anew with what passes on from the one before; a CG
  // replay keeps the character slots with their pictures.
  StoryCarry carry = Story().Carry();
  carry.keep_character_slots = start == StoryStart::kCgReplay;
  Story().Begin(carry);
  ShowMode(kModeStory);
  Kit().FadeQuad().SetAlpha(255);
  const bool loaded = Story().Interpreter().Tokens().Load(script_member);
  ResetNewStory(start != StoryStart::kCgReplay);
  // The effect channels forget the files of the story before, so that its
  // records do not name them at the next text.
  Story().Sound().Forget();
  switch (start) {
    case StoryStart::kNewGame:
      // Its end returns to no gallery; the system menu offers all four
      // icons.
      Story().Interpreter().SetGalleryReturnMode(kModeTitle);
      system_menu_.SetLayout(1);
      break;
    case StoryStart::kCgReplay:
    case StoryStart::kMemoriesReplay:
      // Its end comes back to the gallery; the system menu offers only the
      // options and the title.
      Story().Interpreter().SetGalleryReturnMode(start == StoryStart::kCgReplay ? kModeCgGallery : kModeMemories);
      system_menu_.SetLayout(0);
      break;
  }
  return loaded;
}

void CADV::LeaveStory() {
  Story().State().ClearEnding();
  // A wave ends with its story: the title (or the next scene) is drawn
  // straight.
  Story().History().Live().bg_wave = 0;
  Story().History().Live().chr_wave = 0;
}

void CADV::EnterLoadedStory() {
  system_menu_.Close();
  Story().State().EndAutoAndSkip();
  MessageWindow().Box().PutText(-1);
  ShowMode(kModeStory);
  Story().Interpreter().SetGalleryReturnMode(kModeTitle);
  system_menu_.SetLayout(1);
}
