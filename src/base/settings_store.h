// The settings of the run and their file system.dat in the game directory
// (the record and the file format: base/settings.h). The game object holds
// one store for the whole run; the start-up loads it (or writes the
// defaults) before the devices are made, and the screens read and write the
// record it hands out, each frame through FrameContext::settings.
//
// Byte 0 of the record in memory follows the live window mode between
// writes; the file keeps the byte that was loaded (1 before any load), which
// also decides whether the pointer always counts as on the screen.
#pragma once

#include <cstdint>

#include "base/settings.h"

class CSettingsStore {
 public:
  CSettingsStore() = default;
  CSettingsStore(const CSettingsStore&) = delete;
  CSettingsStore& operator=(const CSettingsStore&) = delete;

  // The settings record.
  SettingsBlock& Record() { return settings_; }
  const SettingsBlock& Record() const { return settings_; }
  // Byte 0 of system.dat as loaded (1 before any load).
  uint8_t LoadedWindowMode() const { return loaded_window_mode_; }

  // Reads system.dat of the game directory (the current directory at the
  // call) into the record and keeps its byte 0 as the loaded window mode.
  // False when it cannot be read (the record unchanged).
  bool LoadSystemData();
  // Writes the record to system.dat (byte 0 set back to the loaded window
  // mode), atomically. False when it cannot be written.
  bool SaveSystemData();
  // The default settings in the record (base/settings.h: byte 0 is left as
  // it is).
  void SetDefaults();

 private:
  SettingsBlock settings_;
  uint8_t loaded_window_mode_ = 1;
};
