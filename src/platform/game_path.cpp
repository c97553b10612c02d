/*
 * Turns the game's Shift-JIS paths into real file names and opens them. SplitGamePath cuts a path
 * into components, then ResolveGamePath looks each one up with FindEntry inside the directory
 * found so far, building the path from the names actually on disk. OpenGameFile runs this from the
 * working directory and passes the result to fopen. Nothing is cached, so each call searches the
 * file system again.
 */
#include "platform/game_path.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/text_convert.h"

namespace fs = std::filesystem;

namespace {

bool IsSjisLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || b >= 0xE0; }

bool IsAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// Lower-cases the ASCII letters of single-byte characters; the two bytes of
// a Shift-JIS character are kept as they are.
std::string FoldSjis(const std::string& s) {
  std::string out = s;
  for (size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    // Skips the trail byte, which can have the value of an ASCII letter: in 0x83 0x41 the 0x41 is
    // not an "A", and folding it would name another character.
    if (IsSjisLead(c)) {
      ++i;
    } else if (c >= 'A' && c <= 'Z') {
      out[i] = static_cast<char>(c + 32);
    }
  }
  return out;
}

// Lower-cases ASCII letters; in UTF-8 no byte of a longer character is ASCII.
std::string FoldAscii(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

// The UTF-8 form of a Shift-JIS name, or "" when it has none (ASCII names
// are their own UTF-8 form; invalid Shift-JIS has none).
std::string Utf8Form(const std::string& sjis) {
  if (IsAscii(sjis)) return sjis;
  std::string utf8 = SjisToUtf8(sjis);
  // These bytes are U+FFFD, the replacement character, taken here as the sign of a failed
  // conversion.
  if (utf8.find("\xEF\xBF\xBD") != std::string::npos) return std::string();
  return utf8;
}

bool EntryFits(const fs::path& p, bool want_dir) {
  std::error_code ec;
  const fs::file_status st = fs::status(p, ec);
  if (ec || !fs::exists(st)) return false;
  // Asking for a directory keeps a plain file of the same name from being chosen for a middle
  // component.
  return !want_dir || fs::is_directory(st);
}

// Finds the directory entry that component names; its real name into found.
bool FindEntry(const std::string& dir, const std::string& component, bool want_dir, std::string* found) {
  // GetWorkDir gives "" for the root directory, so an empty dir is searched as "/".
  const fs::path base(dir.empty() ? std::string("/") : dir);
  const std::string utf8 = Utf8Form(component);
  if (EntryFits(base / component, want_dir)) {
    *found = component;
    return true;
  }
  if (!utf8.empty() && utf8 != component && EntryFits(base / utf8, want_dir)) {
    *found = utf8;
    return true;
  }
  const std::string fold_sjis = FoldSjis(component);
  const std::string fold_utf8 = utf8.empty() ? std::string() : FoldAscii(utf8);
  std::vector<std::string> matches;
  std::error_code ec;
  // Reached only when neither exact spelling exists. The scan gathers all matches because
  // directory order is unspecified; taking the smallest name makes the choice repeatable.
  for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (FoldSjis(name) == fold_sjis || (!fold_utf8.empty() && FoldAscii(name) == fold_utf8)) {
      if (EntryFits(it->path(), want_dir)) matches.push_back(name);
    }
  }
  if (matches.empty()) return false;
  *found = *std::min_element(matches.begin(), matches.end());
  return true;
}

}  // namespace

std::string GetWorkDir() {
  std::error_code ec;
  std::string dir = fs::current_path(ec).string();
  if (ec) return std::string();
  while (!dir.empty() && dir.back() == '/') dir.pop_back();
  return dir;
}

std::string GetExeDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return GetWorkDir();
  std::string dir = exe.parent_path().string();
  while (!dir.empty() && dir.back() == '/') dir.pop_back();
  return dir;
}

bool SplitGamePath(const std::string& relative, std::vector<std::string>* components) {
  components->clear();
  if (relative.empty()) return false;
  std::string current;
  auto finish = [&]() {
    // An empty component comes from a leading, doubled or trailing separator, so "SOUND\" is
    // refused as well.
    if (current.empty() || current == "." || current == "..") return false;
    components->push_back(current);
    current.clear();
    return true;
  };
  for (size_t i = 0; i < relative.size(); ++i) {
    const auto c = static_cast<unsigned char>(relative[i]);
    // Takes both bytes together, so the 0x5C in 0x83 0x5C does not split the name. A lead byte at
    // the very end has no partner and is handled as a single byte.
    if (IsSjisLead(c) && i + 1 < relative.size()) {
      current += relative.substr(i, 2);
      ++i;
    } else if (c == '\\' || c == '/') {
      if (!finish()) return false;
    } else if (c < 0x20 || c == 0x7F || c == ':') {
      return false;
    } else {
      current += static_cast<char>(c);
    }
  }
  return finish();
}

bool ResolveGamePath(const std::string& game_dir, const std::string& relative, std::string* real_path,
                     bool for_create) {
  std::vector<std::string> parts;
  if (!SplitGamePath(relative, &parts)) return false;
  std::string path = game_dir;
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    std::string found;
    if (!FindEntry(path, parts[i], !last, &found)) {
      // Only a missing last component may be created. An existing match is used even then: with
      // "system.dat" on disk, "SYSTEM.DAT" resolves to that file instead of a second one.
      if (!last || !for_create) return false;
      found = Utf8Form(parts[i]);
      if (found.empty()) found = parts[i];
    }
    path += "/";
    path += found;
  }
  *real_path = path;
  return true;
}

FILE* OpenGameFile(const std::string& relative, const char* mode) {
  // "r+" also writes but needs an existing file, so it does not resolve for creation.
  const bool create = std::strchr(mode, 'w') != nullptr || std::strchr(mode, 'a') != nullptr;
  std::string path;
  if (!ResolveGamePath(GetWorkDir(), relative, &path, create)) return nullptr;
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  // Opening a directory for reading can succeed in fopen on Linux, so other kinds of entry are
  // turned away first. A missing file passes, as creation needs.
  if (!ec && fs::exists(st) && !fs::is_regular_file(st)) return nullptr;
  return std::fopen(path.c_str(), mode);
}
