// Planted: a header of no known folder; beside itself is fine.
#include "tools/helper.h"
#include "movie_parts.h"
