// The game object's settings record and its file system.dat in the game
// directory (the record and the file format: base/settings.h).
#include "app/adv.h"
#include "platform/game_path.h"
#include "platform/stored_file.h"

namespace {

// system.dat of the game directory; false when the directory is not usable.
bool SystemDataPath(std::string* path) { return ResolveGamePath(GetWorkDir(), "system.dat", path, true); }

}  // namespace

bool CADV::LoadSystemData() {
  std::string path;
  if (!SystemDataPath(&path)) return false;
  return LoadSettingsFile(path, &settings, &loaded_window_mode);
}

bool CADV::SaveSystemData() {
  std::string path;
  if (!SystemDataPath(&path)) return false;
  return SaveSettingsFile(path, &settings, loaded_window_mode);
}

void CADV::SetDefaultSettings() {
  ::SetDefaultSettings(&settings);
  GalleryRecord().Clear();
}

void CADV::RemoveStoredFileLeftovers() {
  std::vector<std::string> names = {"system.dat", "data.dat", "text.dat"};
  for (int slot = 0; slot < kSaveSlotCount; ++slot) {
    names.push_back(SaveSlotMember(slot, "dat"));
    names.push_back(SaveSlotMember(slot, "bmp"));
  }
  const std::string game_dir = GetWorkDir();
  for (const std::string& name : names) {
    std::string path;
    if (ResolveGamePath(game_dir, name, &path, true)) RemoveLeftoverTemporaries(path);
  }
}
