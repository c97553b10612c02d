// What the movie decoder and encoder share of the media library (only
// sources under src/platform include this).
#pragma once

struct AVIOContext;

// Silences the media library's own messages below fatal ones (once per
// process; safe from any thread).
void QuietMovieLibraryLog();

// Frees an I/O context made with avio_alloc_context, with its buffer, and
// sets the pointer to null.
void FreeMovieIo(AVIOContext** io);
