/*
 * Gives the fuzz targets a scratch directory, archives built from raw bytes and a game object
 * rebuilt in place. GameDir holds the directory's path and also marks the set-up as done, so
 * FuzzSetUp must run before a file or an archive is written. Archive bytes go from PackWriter
 * through FuzzWriteFile to CPackFile::Open. The archives and the game's memory are static and
 * outlast an input.
 */
#include "fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "app/adv.h"
#include "base/input_devices.h"
#include "base/log.h"
#include "pack_writer.h"
#include "platform/platform_clock.h"
#include "resources/game_archives.h"

namespace {

std::string& GameDir() {
  static std::string dir;
  return dir;
}

void RemoveGameDir() {
  std::error_code ec;
  if (!GameDir().empty()) std::filesystem::remove_all(GameDir(), ec);
}

}  // namespace

void FuzzSetUp() {
  if (!GameDir().empty()) return;
  std::string templ = (std::filesystem::temp_directory_path() / "adv-fuzz-XXXXXX").string();
  if (mkdtemp(templ.data()) == nullptr || chdir(templ.c_str()) != 0) FuzzFail("no temporary game directory");
  GameDir() = templ;
  // GameDir's string was constructed before this registration, so at exit the handler runs before
  // the string is destroyed and can still read the path.
  std::atexit(RemoveGameDir);
}

std::string FuzzWriteFile(const std::string& relative, const uint8_t* data, size_t size) {
  const std::string path = GameDir() + "/" + relative;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // Folders are made only after an open has failed for want of one, so later writes to the same
  // place skip that work.
  if (fd < 0 && errno == ENOENT) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  }
  if (fd < 0) FuzzFail("cannot write an input file");
  // write may take fewer bytes than asked: if 4 of 10 go out, the next turn sends 6 from data + 4.
  // A size of 0 skips the loop and leaves an empty file.
  for (size_t done = 0; done < size;) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) FuzzFail("cannot write an input file");
    done += static_cast<size_t>(n);
  }
  close(fd);
  return path;
}

GameArchives& FuzzArchives() {
  static GameArchives archives;
  return archives;
}

CADV& FuzzFreshGame() {
  // The game object is large: one block of memory serves every input, so
  // that each input does not pay for fresh pages.
  alignas(CADV) static unsigned char storage[sizeof(CADV)];
  static CADV* game = nullptr;
  // Silent (no device), input devices without a source, the real clock;
  // kept from one game to the next.
  static CSoundSystem sound;
  static CInputDevices no_input;
  static CRealClock clock;
  // The old game must be destroyed before the new one is built in the same storage, so references
  // into it end here.
  if (game != nullptr) game->~CADV();
  game = new (storage) CADV(FuzzArchives(), sound, no_input, clock);
  return *game;
}

bool FuzzOpenPack(CPackFile* pack, const std::string& name,
                  const std::vector<std::pair<std::string, std::string>>& members) {
  PackWriter writer;
  std::string error;
  for (const auto& [member, bytes] : members)
    if (!writer.Add(member, bytes, &error)) return false;
  std::vector<uint8_t> image;
  if (!writer.Build(&image, &error)) return false;
  return pack->Open(FuzzWriteFile(name, image.data(), image.size()));
}

void FuzzEndInput() { gLog.Clear(); }

void FuzzFail(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}
