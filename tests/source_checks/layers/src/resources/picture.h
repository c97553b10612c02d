// Planted: an SDL header outside platform/.
#pragma once
#include <SDL.h>
#include <vector>
