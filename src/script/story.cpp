#include "script/story.h"

CStory::CStory(CADV& adv, CReadText& read_text, CGalleryRecord& gallery) : interpreter_(adv, read_text, gallery) {}
CStory::~CStory() = default;
