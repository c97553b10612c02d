// Whole-file reads and atomic whole-file writes of the stored files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads the whole file. False when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out);

// Writes data to a temporary file beside path, checks every write and the
// close, then renames it over path. On failure the old file is untouched,
// the temporary file is removed and false is returned.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size);
