// Beginning a story.
#include "app/adv.h"

bool CADV::StartNewStory(const std::string& script_member) {
  // The title screen's new-story reset (layers, window, gallery return
  // mode, rollback) joins this once the title screen exists.
  ResetChrForNewStory();
  GameMode = kModeStory;
  ScriptState = 0;
  return script.Load(script_member);
}
