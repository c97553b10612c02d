#include "script/story.h"

CStory::CStory(CADV& adv) : bg_(adv, state_, effects_), chr_(adv, state_, effects_) {}
CStory::~CStory() = default;
