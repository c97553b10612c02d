// Planted: an include of the folder above, not listed; with screens/menu.h a circle across two folders.
#pragma once
#include "base/log.h"
#include "screens/menu.h"
