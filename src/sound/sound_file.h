// Opening the loose sound files. Callers name them as the game does:
// relative to the game directory ("SOUND\SE\x.wav") or as the game
// directory followed by "\" and the relative name (voices, the title
// music). Both go through the game-path resolver, so nothing outside the
// game directory opens.
#pragma once

#include <cstdio>
#include <string>

// The relative part of a sound path: the path itself, or what follows the
// game directory and its separator.
std::string SoundRelativePath(const std::string& path, const std::string& work_dir);

// fopen(..., "rb") of the sound file; nullptr when refused or missing.
FILE* OpenSoundFile(const std::string& path);

// The last part of a path after its last backslash (the whole path when
// it has none); a Shift-JIS trail byte 0x5C is no backslash.
std::string SoundFileNameOf(const std::string& path);

// A low-level failure line for the developer ("Stop failed.\n"), written
// to standard error.
void SoundDebugOutput(const char* text);
