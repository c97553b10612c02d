// Opening loose game files. Paths are written the way the game writes them
// ("SOUND\BGM\x.ogg", Shift-JIS, "\" separated, any letter case) and are
// resolved below the game directory only.
//
// The stored files the engine writes itself (system.dat, data.dat, text.dat,
// SAVE\%d.dat, ...) are located the same way, with for_create set:
//   std::string path;
//   if (ResolveGamePath(GetWorkDir(), "system.dat", &path, true)) ...
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The game directory: the current directory of the process, absolute,
// without a trailing slash ("" when it is the root directory).
std::string GetWorkDir();

// The directory of the running executable, absolute, without a trailing
// slash. The log file is written there.
std::string GetExeDir();

// Splits a game-relative path into its components. Splits on "\" (and "/")
// without mistaking a Shift-JIS trail byte 0x5C for a separator. Refuses
// (returns false) the empty path, absolute paths, drive letters and any
// ":", empty components, "." and ".." components and control bytes.
bool SplitGamePath(const std::string& relative, std::vector<std::string>* components);

// Resolves a game-relative path to a real path below game_dir.
// Splits as SplitGamePath does and matches every component
// case-insensitively (ASCII letters of single-byte characters) against the
// directory, in its Shift-JIS form and in its UTF-8 form, so a game
// directory copied with either kind of file names works. An exact match
// wins over a case-insensitive one; of several case-insensitive matches the
// first in byte order is taken. With for_create the last component may be
// missing; it is then named as given (in its UTF-8 form when it holds
// Shift-JIS characters). The directories must exist. Returns false when the
// path is refused or does not exist.
bool ResolveGamePath(const std::string& game_dir, const std::string& relative,
                     std::string* real_path, bool for_create = false);

// fopen of a game-relative path below GetWorkDir(); nullptr when refused or
// missing or not a regular file. Modes containing 'w' or 'a' resolve for
// creation.
FILE* OpenGameFile(const std::string& relative, const char* mode);
