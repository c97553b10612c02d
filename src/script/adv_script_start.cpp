// The seams between stories: how a story begins clean, how a loaded slot
// goes on as a story of its own, and what leaving a story clears. Every
// path into and out of a story comes through here, so that nothing of one
// story reaches the next.
#include <algorithm>
#include <iterator>

#include "app/adv.h"

bool CADV::BeginStory(const std::string& script_member, StoryStart start) {
  LeaveStory();
  ShowMode(kModeStory);
  Story().State().SetScript(CStoryState::kScriptRun);
  Kit().FadeQuad().SetAlpha(255);
  const bool loaded = Story().Interpreter().Tokens().Load(script_member);
  ResetNewStory(start != StoryStart::kCgReplay);
  ForgetStoryScene();
  // Every story begins with its pages restorable, whatever switch the
  // story before left.
  Story().History().SetRollbackEnabled(true);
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

void CADV::ForgetStoryScene() {
  SaveRecord& r = Story().History().Live();
  for (auto& name : r.chr_names) name[0] = '\0';
  for (auto& name : r.bg_names) name[0] = '\0';
  r.bgm_name[0] = '\0';
  r.bgm_playing = 0;
  r.bgm_looping = 0;
  for (auto& name : r.se_names) name[0] = '\0';
  std::fill(std::begin(r.se_playing), std::end(r.se_playing), 0);
  std::fill(std::begin(r.se_looping), std::end(r.se_looping), 0);
  // Its saves carry no comment until it sets its own.
  std::fill(std::begin(r.comment), std::end(r.comment), '\0');

  // The text command copies the sound state into the record: it goes too.
  Story().Sound().Forget();

  Story().History().EmptyBacklog();
}

void CADV::EnterLoadedStory() {
  system_menu_.Close();
  Story().State().EndAutoAndSkip();
  MessageWindow().Box().PutText(-1);
  ShowMode(kModeStory);
  Story().Interpreter().SetGalleryReturnMode(kModeTitle);
  system_menu_.SetLayout(1);
}
