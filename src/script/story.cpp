#include "script/story.h"

CStory::CStory(CADV& adv, INavigator& navigator, SettingsBlock& settings, CReadText& read_text, CGalleryRecord& gallery)
    : interpreter_(adv, {state_, effects_, navigator, settings, read_text, gallery}) {}
CStory::~CStory() = default;
