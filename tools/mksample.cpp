// mksample [--fresh] SRC OUT: builds the sample game directory OUT from the
// sources in SRC (see sample/README.md) and the registered generators.
// --fresh also drops the player's files of an earlier build (settings,
// saves, read text); --list names the generators.
#include <cstdio>
#include <string>
#include <vector>

#include "app/program_info.h"
#include "sample_build.h"

namespace {

constexpr char kUsage[] =
    "usage: mksample [--fresh] SRC OUT   build the sample game OUT from the sources in SRC\n"
    "                                    (--fresh: drop the settings, saves and read text)\n"
    "       mksample --list              name the generators\n"
    "       mksample --help | --version\n";

}  // namespace

int main(int argc, char** argv) {
  if (const ProgramInfoRequest info = FindProgramInfoRequest(argc, argv); info != ProgramInfoRequest::kNone)
    return PrintProgramInfo(info, "mksample", kUsage);
  SampleBuildOptions options;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--fresh") {
      options.keep_player_files = false;
    } else if (arg == "--list") {
      for (const auto& g : SampleGenerators()) std::printf("%s\n", g.first.c_str());
      return 0;
    } else {
      paths.push_back(arg);
    }
  }
  if (paths.size() != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string error;
  if (!BuildSampleGame(paths[0], paths[1], options, &error)) {
    std::fprintf(stderr, "mksample: %s\n", error.c_str());
    return 1;
  }
  std::printf("mksample: built %s\n", paths[1].c_str());
  return 0;
}
