#include "script/story.h"

CStory::CStory(CADV& adv, INavigator& navigator, SettingsBlock& settings, CReadText& read_text, CGalleryRecord& gallery,
               const CChoices::Parts& choice_parts)
    : interpreter_(adv, {state_, effects_, navigator, settings, read_text, gallery}),
      sound_(adv, state_, history_),
      choices_(*this, state_, settings, read_text, choice_parts),
      bg_(adv, state_, effects_),
      chr_(adv, state_, effects_) {}
CStory::~CStory() = default;
