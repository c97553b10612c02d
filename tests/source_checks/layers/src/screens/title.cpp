// Allowed: its upward include is listed.
#include "app/game.h"
