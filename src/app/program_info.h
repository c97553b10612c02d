// What every program of the engine (adv and its tools) answers besides its
// own work: --help or -h prints its usage, --version its version, both on
// stdout, and the program ends with status 0.
#pragma once

// The version the game logs at start-up.
inline constexpr char kAdvVersionText[] = "Version 1.00 BUILD 1 (2007/12/06)";

enum class ProgramInfoRequest { kNone, kHelp, kVersion };

// The first of --help, -h and --version among argv[1..], wherever it
// stands.
ProgramInfoRequest FindProgramInfoRequest(int argc, char** argv);

// Prints the usage text (help) or "NAME Version ..." on stdout; returns
// the exit status 0.
int PrintProgramInfo(ProgramInfoRequest request, const char* name, const char* usage);
