#include "script/story.h"

CStory::CStory(CADV& adv, INavigator& navigator, CSettingsStore& settings, CReadText& read_text,
               CGalleryRecord& gallery)
    : interpreter_({state_, effects_, history_, navigator, settings, read_text, gallery}),
      sound_(adv, state_, history_),
      choices_(adv, state_),
      bg_(adv, state_, effects_),
      chr_(adv, state_, effects_) {}
CStory::~CStory() = default;
