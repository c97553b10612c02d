#include "script/story.h"

CStory::CStory(CADV& adv, INavigator& navigator, SettingsBlock& settings, CReadText& read_text, CGalleryRecord& gallery,
               CMovieScreen& movie, IScriptSoundPlayers* const& script_sound)
    : interpreter_(adv, {state_, effects_, navigator, settings, read_text, gallery}),
      sound_({interpreter_, settings, script_sound, movie, gallery}, state_, history_),
      choices_(adv, state_),
      bg_(adv, state_, effects_),
      chr_(adv, state_, effects_) {}
CStory::~CStory() = default;
