// Beginning a story.
#include "app/adv.h"

bool CADV::StartNewStory(const std::string& script_member) {
  GameMode = kModeStory;
  ScriptState = 0;
  const bool loaded = script.Load(script_member);
  ResetNewStory();
  // The end of this story returns to no gallery.
  gallery_return_mode = kModeTitle;
  // Here, once they exist: the system menu offers all four icons and the
  // rollback is enabled.
  return loaded;
}
