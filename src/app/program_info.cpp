/*
 * Finds the first information option on the command line and prints the matching text.
 */
#include "app/program_info.h"

#include <cstdio>
#include <cstring>

ProgramInfoRequest FindProgramInfoRequest(int argc, char** argv) {
  // Starts at 1 because argv[0] is conventionally the program name; "--version -h" gives kVersion,
  // as the earlier argument wins.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return ProgramInfoRequest::kHelp;
    if (std::strcmp(argv[i], "--version") == 0) return ProgramInfoRequest::kVersion;
  }
  return ProgramInfoRequest::kNone;
}

int PrintProgramInfo(ProgramInfoRequest request, const char* name, const char* usage) {
  if (request == ProgramInfoRequest::kVersion) {
    std::printf("%s %s\n", name, kAdvVersionText);
  } else {
    std::fputs(usage, stdout);
  }
  std::fflush(stdout);
  return 0;
}
