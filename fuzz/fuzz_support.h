// What the fuzz targets share. Each target is one source file defining
//   int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
// and is built twice: as a libFuzzer program (make fuzz, clang) and as a
// replay program that feeds it every file of the directories it is given
// (its seed corpus and the inputs that once crashed it; ctest runs it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CADV;
class CPackFile;
struct GameArchives;

// Once per process: a private temporary game directory becomes the
// current directory (removed again at exit), so that files the readers
// look for, and files a script makes the game write, stay inside it.
void FuzzSetUp();

// Writes the bytes to a file below the game directory, making its
// folders; the full path.
std::string FuzzWriteFile(const std::string& relative, const uint8_t* data, size_t size);

// Writes an archive of the members to name in the game directory and
// opens it with pack. False when the members make no archive (a name the
// format cannot hold).
bool FuzzOpenPack(CPackFile* pack, const std::string& name,
                  const std::vector<std::pair<std::string, std::string>>& members);

// The archives of the run, which the game objects of FuzzFreshGame read;
// an input opens what it needs in them.
GameArchives& FuzzArchives();

// A new game object for this input (the one of the input before is
// destroyed first). No drawing device is set up.
CADV& FuzzFreshGame();

// Ends an input: drops the log lines it left, so that a long run keeps no
// growing state.
void FuzzEndInput();

// Stops the run as a crash: an input broke a property every input must keep.
[[noreturn]] void FuzzFail(const char* what);
