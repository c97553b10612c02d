#include "script/story.h"

CStory::CStory(CADV& adv) : sound_(adv, state_, history_), choices_(adv, state_) {}
CStory::~CStory() = default;
