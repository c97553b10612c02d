// Allowed by itself: an include of a folder below (but see script/story.h).
#pragma once
#include "script/story.h"
