// The byte 0 of system.dat a settings store keeps from its last load, given
// to a store the way the start-up gives it: the record as it is, with that
// byte first, written to system.dat of the current directory and loaded;
// the file is removed again. The record's byte 0 follows the file, as
// after any load.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "base/settings_store.h"

inline ::testing::AssertionResult LoadWindowByte(CSettingsStore& store, uint8_t byte) {
  SettingsBlock stored = store.Record();
  stored.window_mode = byte;
  uint8_t bytes[kSettingsSize];
  stored.Serialize(bytes);
  std::ofstream(std::filesystem::path("system.dat"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes), sizeof bytes);
  const bool loaded = store.LoadSystemData();
  std::error_code ec;
  std::filesystem::remove("system.dat", ec);
  if (!loaded) return ::testing::AssertionFailure() << "system.dat was not loaded";
  if (store.LoadedWindowMode() != byte) return ::testing::AssertionFailure() << "byte 0 was not kept";
  return ::testing::AssertionSuccess();
}
