#pragma once
#include "app/game.h"
#include "screens/menu.h"
