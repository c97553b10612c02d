#include "script/story.h"

CStory::CStory(CADV& adv) : interpreter_(adv) {}
CStory::~CStory() = default;
