// Whole-file reads and atomic whole-file writes of the stored files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads the whole file. False when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out);

// Writes data to a temporary file beside path (path + ".tmp-" and six
// letters or digits), checks every write and the close, then renames it
// over path. On failure the old file is untouched, the temporary file is
// removed and false is returned. The temporary is locked while it is
// written; a write first removes what earlier writes of path that were cut
// short left behind (RemoveLeftoverTemporaries).
bool WriteFileAtomic(const std::string& path, const void* data, size_t size);

// Removes the temporaries of path that interrupted writes left beside it:
// regular files named exactly path + ".tmp-" and six letters or digits
// that no running write holds. Nothing else is touched.
void RemoveLeftoverTemporaries(const std::string& path);
