/*
 * Asks glibc's malloc_trim to release free heap pages, requesting no padding.
 */
#include "platform/process_memory.h"

#include <malloc.h>

void ReturnFreeHeapToSystem() { malloc_trim(0); }
