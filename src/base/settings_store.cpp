// The settings record and its file system.dat in the game directory (the
// record and the file format: base/settings.h).
#include "base/settings_store.h"

#include <string>

#include "platform/game_path.h"

namespace {

// system.dat of the game directory; false when the directory is not usable.
bool SystemDataPath(std::string* path) { return ResolveGamePath(GetWorkDir(), "system.dat", path, true); }

}  // namespace

bool CSettingsStore::LoadSystemData() {
  std::string path;
  if (!SystemDataPath(&path)) return false;
  return LoadSettingsFile(path, &settings_, &loaded_window_mode_);
}

bool CSettingsStore::SaveSystemData() {
  std::string path;
  if (!SystemDataPath(&path)) return false;
  return SaveSettingsFile(path, &settings_, loaded_window_mode_);
}

void CSettingsStore::SetDefaults() { ::SetDefaultSettings(&settings_); }
