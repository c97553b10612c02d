// Allowed: platform/ is where the SDL headers belong.
#pragma once
#include <SDL.h>
