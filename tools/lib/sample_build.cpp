/*
 * Builds a game directory from a source tree and a list of generator callbacks. BuildSampleGame
 * checks the paths, makes a staging directory beside the output and wraps it in a SampleGame,
 * which AddSources and then the generators fill. Loose files go to disk at once, while archive
 * members gather in packs_ until WriteArchives, so that call has to follow the last generator.
 * Renames then put the staging directory in the output's place. Failure travels up as false plus
 * *error, often with the file, archive or generator name put in front on the way.
 */
#include "sample_build.h"

#include <cctype>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/game_path.h"
#include "platform/stored_file.h"
#include "platform/text_convert.h"

namespace fs = std::filesystem;

const char kSampleMarker[] = ".adv-sample";

namespace {

// The SampleGame constructor makes a writer for each of these, and AddSources accepts them as top
// folders beside "loose".
const char* const kArchives[] = {"system", "bg", "chr", "thumb"};
// What a player leaves in the game directory; kept over a rebuild.
const char* const kPlayerFiles[] = {"system.dat", "data.dat", "text.dat", "SAVE"};

// A function-local static is built on first use, so registrations from other files' static
// initialisers find it ready whatever order they run in.
std::vector<std::pair<std::string, SampleGenerator>>& Registry() {
  static std::vector<std::pair<std::string, SampleGenerator>> registry;
  return registry;
}

bool IsText(const fs::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".txt" || ext == ".scp";
}

// Text is converted in place, so *data holds Shift-JIS bytes when a .txt or .scp file succeeds.
bool ReadSource(const fs::path& file, std::vector<uint8_t>* data, std::string* error) {
  if (!ReadWholeFile(file.string(), data)) {
    *error = "cannot read " + file.string();
    return false;
  }
  if (!IsText(file)) return true;
  std::string sjis;
  if (!ConvertSampleText(std::string(data->begin(), data->end()), &sjis, error)) {
    *error = file.string() + ": " + *error;
    return false;
  }
  data->assign(sjis.begin(), sjis.end());
  return true;
}

// Every regular file below dir, sorted.
bool ListFiles(const fs::path& dir, std::vector<fs::path>* files, std::string* error) {
  std::error_code ec;
  // increment(ec) reports trouble through ec instead of throwing; the loop then ends and the check
  // below turns it into an error.
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file()) files->push_back(it->path());
  if (ec) {
    *error = "cannot list " + dir.string() + ": " + ec.message();
    return false;
  }
  // Directory iteration has no fixed order; sorting makes members go into an archive in the same
  // order on each run.
  std::sort(files->begin(), files->end());
  return true;
}

// Tells whether a directory may be replaced. Both calls give false on an error, so a directory
// that cannot be read counts as foreign.
bool IsMarkedOrEmpty(const fs::path& dir) {
  std::error_code ec;
  return fs::exists(dir / kSampleMarker, ec) || fs::is_empty(dir, ec);
}

// Makes room for a fresh directory at path: removes an earlier build there.
bool ClearBuildDir(const fs::path& path, std::string* error) {
  std::error_code ec;
  // symlink_status does not follow links: a dangling link still counts as existing, and a link to
  // a directory is refused below rather than followed.
  if (!fs::exists(fs::symlink_status(path, ec))) return true;
  if (!fs::is_directory(fs::symlink_status(path, ec)) || !IsMarkedOrEmpty(path)) {
    *error = path.string() + " exists and is not a sample game directory; not touching it";
    return false;
  }
  fs::remove_all(path, ec);
  if (ec) {
    *error = "cannot remove " + path.string() + ": " + ec.message();
    return false;
  }
  return true;
}

bool AddSources(const fs::path& source, SampleGame& game, std::string* error) {
  std::error_code ec;
  for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_directory()) continue;  // README and the like
    const std::string top = it->path().filename().string();
    const bool loose = top == "loose";
    if (!loose && std::find(std::begin(kArchives), std::end(kArchives), top) == std::end(kArchives)) {
      *error = "unknown source folder " + it->path().string() + " (expected system, bg, chr, thumb or loose)";
      return false;
    }
    std::vector<fs::path> files;
    if (!ListFiles(it->path(), &files, error)) return false;
    for (const fs::path& file : files) {
      std::string name;
      std::vector<uint8_t> data;
      // The name is relative to the top folder, so bg/BG/bg01.png becomes member "BG\bg01.png" of
      // the bg archive.
      if (!MemberNameFromPath(file.lexically_relative(it->path()), &name, error) ||
          !ReadSource(file, &data, error))
        return false;
      const bool ok = loose ? game.WriteLoose(name, data, error) : game.AddMember(top, name, std::move(data), error);
      if (!ok) {
        *error = file.string() + ": " + *error;
        return false;
      }
    }
  }
  // A failed listing ends the loop like a normal end does; only ec tells the two apart.
  if (ec) {
    *error = "cannot list " + source.string() + ": " + ec.message();
    return false;
  }
  return true;
}

bool RunGenerators(const std::vector<std::pair<std::string, SampleGenerator>>& generators, SampleGame& game,
                   std::string* error) {
  for (const auto& [name, generator] : generators) {
    std::string why;
    if (!generator(game, &why)) {
      *error = "generator " + name + ": " + why;
      return false;
    }
  }
  return true;
}

// Moves the player's files of the old build into the new one.
void CarryPlayerFiles(const fs::path& old_dir, const fs::path& new_dir) {
  std::error_code ec;
  for (const char* name : kPlayerFiles) {
    std::string from;
    // A player file the old build does not have is skipped.
    if (!ResolveGamePath(old_dir.string(), name, &from)) continue;
    const fs::path to = new_dir / fs::path(from).filename();
    // A file the new build has already made under that name wins over the player's.
    if (fs::exists(to, ec)) continue;
    fs::rename(from, to, ec);
  }
}

}  // namespace

SampleGame::SampleGame(std::string dir) : dir_(std::move(dir)) {
  // operator[] creates an empty writer, so an archive without members is still handed to
  // WriteArchives, and AddMember can treat a missing key as an unknown archive.
  for (const char* a : kArchives) packs_[a];
}

bool SampleGame::AddMember(const std::string& archive, const std::string& name, std::vector<uint8_t> data,
                           std::string* error) {
  const auto it = packs_.find(archive);
  if (it == packs_.end()) {
    *error = "no archive named " + archive;
    return false;
  }
  if (!it->second.Add(name, std::move(data), error)) {
    *error = archive + ".pkd: " + *error;
    return false;
  }
  return true;
}

bool SampleGame::AddText(const std::string& archive, const std::string& name, const std::string& utf8,
                         std::string* error) {
  std::string sjis;
  if (!ConvertSampleText(utf8, &sjis, error)) return false;
  return AddMember(archive, name, std::vector<uint8_t>(sjis.begin(), sjis.end()), error);
}

bool SampleGame::HasMember(const std::string& archive, const std::string& name) const {
  const auto it = packs_.find(archive);
  return it != packs_.end() && it->second.Has(name);
}

// Walks the path one part at a time and looks each up on disk first. After "SOUND\BGM\x.ogg", a
// second file in that folder reuses both directories; only an existing last part is an error.
bool SampleGame::WriteLoose(const std::string& relative, const std::vector<uint8_t>& data, std::string* error) {
  std::vector<std::string> parts;
  if (!SplitGamePath(relative, &parts)) {
    *error = "not a game path: " + SjisToUtf8(relative);
    return false;
  }
  std::string path = dir_;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string next;
    if (ResolveGamePath(path, parts[i], &next)) {
      if (i + 1 == parts.size()) {
        *error = "loose file written twice: " + SjisToUtf8(relative);
        return false;
      }
    } else {
      const std::string utf8 = SjisToUtf8(parts[i]);
      // These three bytes are U+FFFD, the replacement character, taken here as the sign that the
      // name did not decode.
      if (utf8.find("\xEF\xBF\xBD") != std::string::npos) {
        *error = "not a Shift-JIS name: " + utf8;
        return false;
      }
      next = path + "/" + utf8;
    }
    if (i + 1 < parts.size()) {
      std::error_code ec;
      fs::create_directory(next, ec);
      // The result of create_directory is not used, since it is also false for a folder that was
      // already there. This test decides, and it catches a plain file standing where a folder is
      // needed.
      if (!fs::is_directory(next, ec)) {
        *error = "cannot make the folder " + next;
        return false;
      }
    }
    path = next;
  }
  if (!WriteFileAtomic(path, data.data(), data.size())) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

bool SampleGame::WriteArchives(std::string* error) const {
  for (const auto& [archive, writer] : packs_) {
    if (!writer.Write(dir_ + "/" + archive + ".pkd", error)) {
      *error = archive + ".pkd: " + *error;
      return false;
    }
  }
  return true;
}

SampleGeneratorRegistration::SampleGeneratorRegistration(const char* name, SampleGenerator generator) {
  auto& registry = Registry();
  // Inserting at the lower bound keeps the list sorted by name, so generators run in the same
  // order however the linker arranged the static initialisers.
  const auto at = std::lower_bound(registry.begin(), registry.end(), std::string(name),
                                   [](const auto& entry, const std::string& n) { return entry.first < n; });
  registry.insert(at, {name, std::move(generator)});
}

const std::vector<std::pair<std::string, SampleGenerator>>& SampleGenerators() { return Registry(); }

bool ConvertSampleText(const std::string& utf8, std::string* sjis, std::string* error) {
  std::string text = utf8;
  // Drops a UTF-8 byte order mark, which would otherwise become part of the text.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  std::string lf;
  // Only a CR directly before an LF is dropped; a lone CR stays in the text.
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lf += text[i];
  const std::string converted = Utf8ToSjis(lf);
  // Converting back and comparing finds any character that was lost or replaced on the way. The
  // comparison needs the LF form, so the CRs are added only afterwards.
  if (SjisToUtf8(converted) != lf) {
    *error = "the text has characters without a Shift-JIS form (or is not UTF-8)";
    return false;
  }
  sjis->clear();
  for (char c : converted) {
    // Testing single bytes is enough, because the second byte of a Shift-JIS character is never
    // 0x0A.
    if (c == '\n') *sjis += '\r';
    *sjis += c;
  }
  return true;
}

bool BuildSampleGame(const std::string& source_dir, const std::string& out_dir, const SampleBuildOptions& options,
                     std::string* error) {
  std::error_code ec;
  if (!fs::is_directory(source_dir, ec)) {
    *error = source_dir + " is not a directory";
    return false;
  }
  fs::path out = fs::path(out_dir).lexically_normal();
  // A trailing slash leaves an empty file name. Without this step "build/game/" would give a
  // staging path inside the directory, "build/game/.new", instead of "build/game.new" beside it.
  if (!out.has_filename()) out = out.parent_path();
  const fs::path staging = out.string() + ".new";
  const fs::path old = out.string() + ".old";
  // Refuse before anything is built or removed.
  for (const fs::path& p : {out, staging, old}) {
    // All three paths are checked before the first removal, so a foreign ".old" directory stops
    // the build while a leftover ".new" is still untouched.
    if (fs::exists(fs::symlink_status(p, ec)) &&
        (!fs::is_directory(fs::symlink_status(p, ec)) || !IsMarkedOrEmpty(p))) {
      *error = p.string() + " exists and is not a sample game directory; not touching it";
      return false;
    }
  }
  if (!ClearBuildDir(staging, error) || !ClearBuildDir(old, error)) return false;
  if (out.has_parent_path()) fs::create_directories(out.parent_path(), ec);
  // The marker goes in first, so a staging directory left by an interrupted run is recognised and
  // cleared by the next one.
  if (!fs::create_directory(staging, ec) || !WriteFileAtomic((staging / kSampleMarker).string(), "", 0)) {
    *error = "cannot make " + staging.string();
    return false;
  }
  SampleGame game(staging.string());
  bool ok = AddSources(source_dir, game, error);
  if (ok && options.run_registered) ok = RunGenerators(SampleGenerators(), game, error);
  if (ok) ok = RunGenerators(options.extra, game, error);
  if (ok) ok = game.WriteArchives(error);
  if (!ok) {
    fs::remove_all(staging, ec);
    return false;
  }
  const bool had_old = fs::exists(out, ec);
  if (had_old) {
    // Has to run before the rename below, as it looks the files up under the output's current
    // path.
    if (options.keep_player_files) CarryPlayerFiles(out, staging);
    fs::rename(out, old, ec);
    if (ec) {
      *error = "cannot move " + out.string() + " aside: " + ec.message();
      return false;
    }
  }
  fs::rename(staging, out, ec);
  if (ec) {
    *error = "cannot move " + staging.string() + " to " + out.string() + ": " + ec.message();
    if (had_old) fs::rename(old, out, ec);
    return false;
  }
  // The previous build is deleted last, once the new one stands under the final name.
  if (had_old) fs::remove_all(old, ec);
  return true;
}
