// Beginning a story.
#include "app/adv.h"

bool CADV::StartNewStory(const std::string& script_member) {
  GameMode = kModeStory;
  ScriptState = 0;
  const bool loaded = script.Load(script_member);
  ResetNewStory();
  // The end of this story returns to no gallery; the rollback is on.
  gallery_return_mode = kModeTitle;
  rollback_enabled = 1;
  // The system menu offers all four icons.
  system_menu_layout = 1;
  return loaded;
}
