// Beginning a story.
#include "app/adv.h"

bool CADV::StartNewStory(const std::string& script_member) {
  GameMode = kModeStory;
  ScriptState = 0;
  const bool loaded = script.Load(script_member);
  ResetNewStory();
  // Here, once they exist: the end of this story returns to no gallery
  // (gallery return mode 6), the system menu offers all four icons and the
  // rollback is enabled.
  return loaded;
}
