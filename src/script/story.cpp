#include "script/story.h"

CStory::CStory(CADV& adv) : chr_(adv, state_, effects_) {}
CStory::~CStory() = default;
