#include "script/story.h"

CStory::CStory() = default;
CStory::~CStory() = default;
