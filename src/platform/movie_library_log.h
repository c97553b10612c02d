// The movie decoder and encoder share the media library's log setting.
#pragma once

// Silences the media library's own messages below fatal ones (once per
// process; safe from any thread).
void QuietMovieLibraryLog();
