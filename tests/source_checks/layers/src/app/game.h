// Allowed: a circle inside one folder.
#pragma once
#include "app/game_parts.h"
