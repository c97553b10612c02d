// Allowed: its own folder, and a folder below through it.
#include "sound/sound.h"
