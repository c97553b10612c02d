// The process's heap.
#pragma once

// Gives the pages of the heap's free blocks back to the system. The heap
// keeps what was freed for later allocations; after a large short-lived
// use (a movie's frames and textures) that memory would stay resident for
// the rest of the run.
void ReturnFreeHeapToSystem();
