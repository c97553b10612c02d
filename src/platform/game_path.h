// Opening loose game files. Paths are written the way the game writes them
// ("SOUND\BGM\x.ogg", Shift-JIS, "\" separated, any letter case) and are
// resolved below the game directory only.
#pragma once

#include <cstdio>
#include <string>

// The game directory: the current directory of the process, absolute,
// without a trailing slash.
std::string GetWorkDir();

// Resolves a game-relative path to a real path below game_dir.
// Splits on "\" (and "/") without mistaking a Shift-JIS trail byte 0x5C for
// a separator, matches every component case-insensitively against the
// directory, and refuses empty names, absolute paths, drive letters, ".."
// and "." components and control bytes. With for_create the last component
// may be missing (its name is then used as given); the directories must
// exist. Returns false when the path is refused or does not exist.
bool ResolveGamePath(const std::string& game_dir, const std::string& relative,
                     std::string* real_path, bool for_create = false);

// fopen of a game-relative path below GetWorkDir(); nullptr when refused or
// missing. Modes containing 'w' or 'a' resolve for creation.
FILE* OpenGameFile(const std::string& relative, const char* mode);
