// Allowed: a folder below.
#pragma once
#include "platform/window.h"
