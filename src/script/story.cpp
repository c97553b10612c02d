#include "script/story.h"

CStory::CStory(CADV& adv) : sound_(adv, state_), choices_(adv, state_) {}
CStory::~CStory() = default;
