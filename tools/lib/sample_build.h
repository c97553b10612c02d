// The sample game builder (build/mksample SRC OUT).
//
// Layout of the source directory (see sample/README.md):
//   system/**, bg/**, chr/**, thumb/**  members of system.pkd, bg.pkd, chr.pkd,
//                                       thumb.pkd, named by the relative path
//                                       with "\" separators
//   loose/**                            loose files of the game directory
// Texts (.txt, .scp) are UTF-8 with LF line ends and are stored as
// Shift-JIS with CR LF; every other file is copied unchanged.
//
// Generated assets come from generators that register themselves: a file
// tools/lib/sample_<what>.cpp defines
//   static bool GenerateTones(SampleGame& game, std::string* error) { ... }
//   ADV_SAMPLE_GENERATOR(tones, GenerateTones);
// and is picked up by the build (tools/lib is an object library, so the
// registration is never dropped by the linker). Generators run after the
// sources, in the order of their names; a member or loose file that is
// already there is an error.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "pack_writer.h"

class SampleGame {
 public:
  explicit SampleGame(std::string dir);

  // archive: "system", "bg", "chr" or "thumb". name: the member name as the
  // game asks for it (Shift-JIS, "\" separated).
  bool AddMember(const std::string& archive, const std::string& name, std::vector<uint8_t> data,
                 std::string* error);
  // A text member given in UTF-8 with LF line ends, stored like the source
  // texts (Shift-JIS, CR LF).
  bool AddText(const std::string& archive, const std::string& name, const std::string& utf8,
               std::string* error);
  // A loose file of the game directory; relative is a game path
  // ("SOUND\BGM\x.ogg", Shift-JIS, "\" separated). Folders are made as
  // needed; names are stored in their UTF-8 form.
  bool WriteLoose(const std::string& relative, const std::vector<uint8_t>& data, std::string* error);

  // The directory being built (not yet the final one).
  const std::string& Dir() const { return dir_; }
  bool HasMember(const std::string& archive, const std::string& name) const;

  // Writes the four archives into the directory.
  bool WriteArchives(std::string* error) const;

 private:
  std::string dir_;
  std::map<std::string, PackWriter> packs_;
};

using SampleGenerator = std::function<bool(SampleGame& game, std::string* error)>;

struct SampleGeneratorRegistration {
  SampleGeneratorRegistration(const char* name, SampleGenerator generator);
};

#define ADV_SAMPLE_GENERATOR(name, function) \
  static const SampleGeneratorRegistration sample_generator_registration_##name(#name, function)

// Every registered generator, by name.
const std::vector<std::pair<std::string, SampleGenerator>>& SampleGenerators();

struct SampleBuildOptions {
  // Keep the player's files of an earlier build (system.dat, data.dat,
  // text.dat, SAVE\).
  bool keep_player_files = true;
  // Run the registered generators (tests turn them off).
  bool run_registered = true;
  // Further generators, run after the registered ones.
  std::vector<std::pair<std::string, SampleGenerator>> extra;
};

// Builds the game directory out_dir from source_dir. The directory is built
// beside out_dir and replaces it only when everything succeeded; an
// existing out_dir must be empty or an earlier build (it holds the marker
// file kSampleMarker), so no other directory is ever deleted.
bool BuildSampleGame(const std::string& source_dir, const std::string& out_dir, const SampleBuildOptions& options,
                     std::string* error);

extern const char kSampleMarker[];

// UTF-8 with LF (or CR LF) line ends -> Shift-JIS with CR LF. False when a
// character has no Shift-JIS form.
bool ConvertSampleText(const std::string& utf8, std::string* sjis, std::string* error);
