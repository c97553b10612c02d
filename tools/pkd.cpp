// pkd pack OUT.pkd DIR: stores every file below DIR as a member named by its
// relative path with "\" separators (file names turned into Shift-JIS).
// pkd list IN.pkd: prints one member a line: name (UTF-8), size, offset.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program_info.h"
#include "pack_writer.h"
#include "platform/stored_file.h"
#include "platform/text_convert.h"

namespace fs = std::filesystem;

namespace {

constexpr char kUsage[] =
    "usage: pkd pack OUT.pkd DIR   pack every file below DIR\n"
    "       pkd list IN.pkd        list the members: name, size, offset\n"
    "       pkd --help | --version\n";

// Returns 2 for a wrong command line, so a calling script can tell it from the 1 that Pack and
// List return when the work itself fails.
int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// Works in two passes: it first collects and sorts the paths, then reads each file and hands it to
// the writer. Write comes last, so a bad name or an unreadable file ends the run before it is
// called.
int Pack(const std::string& out, const std::string& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    std::fprintf(stderr, "pkd: %s is not a directory\n", dir.c_str());
    return 1;
  }
  // An archive written into the packed directory does not pack itself.
  std::error_code out_ec;
  // Unlike canonical, this accepts an archive that does not exist yet; the comparison below then
  // matches no file.
  const fs::path out_real = fs::weakly_canonical(out, out_ec);
  std::vector<fs::path> files;
  // A failed step sets ec and ends the loop; the check after it keeps a partial listing from being
  // packed.
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code same_ec;
    // The comparison has its own error code, so its failure does not stop the walk.
    if (it->is_regular_file() && !fs::equivalent(it->path(), out_real, same_ec)) files.push_back(it->path());
  }
  if (ec) {
    std::fprintf(stderr, "pkd: cannot list %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  // Directory iteration has no specified order; sorting adds the members in the same order for the
  // same tree.
  std::sort(files.begin(), files.end());
  PackWriter writer;
  std::string error;
  for (const fs::path& file : files) {
    std::string name;
    std::vector<uint8_t> data;
    // Purely textual: with DIR "data", "data/a/b.png" becomes "a/b.png".
    if (!MemberNameFromPath(file.lexically_relative(dir), &name, &error)) {
      std::fprintf(stderr, "pkd: %s\n", error.c_str());
      return 1;
    }
    if (!ReadWholeFile(file.string(), &data)) {
      std::fprintf(stderr, "pkd: cannot read %s\n", file.c_str());
      return 1;
    }
    if (!writer.Add(name, std::move(data), &error)) {
      std::fprintf(stderr, "pkd: %s: %s\n", file.c_str(), error.c_str());
      return 1;
    }
  }
  if (!writer.Write(out, &error)) {
    std::fprintf(stderr, "pkd: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s: %zu members\n", out.c_str(), writer.Count());
  return 0;
}

int List(const std::string& in) {
  std::vector<PackRecord> records;
  std::string error;
  if (!ReadPackListing(in, &records, &error)) {
    std::fprintf(stderr, "pkd: %s\n", error.c_str());
    return 1;
  }
  for (const PackRecord& r : records)
    std::printf("%s\t%u\t%u\n", SjisToUtf8(r.name).c_str(), r.size, r.offset);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const ProgramInfoRequest info = FindProgramInfoRequest(argc, argv); info != ProgramInfoRequest::kNone)
    return PrintProgramInfo(info, "pkd", kUsage);
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The count includes the command word, so a missing or extra argument falls through to Usage.
  if (args.size() == 3 && args[0] == "pack") return Pack(args[1], args[2]);
  if (args.size() == 2 && args[0] == "list") return List(args[1]);
  return Usage();
}
