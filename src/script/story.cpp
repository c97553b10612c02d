#include "script/story.h"

CStory::CStory(CADV& adv, CReadText& read_text) : interpreter_(adv, read_text) {}
CStory::~CStory() = default;
