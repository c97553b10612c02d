// The settings file system.dat, loaded as at start-up: whatever it holds,
// the fields that index tables end up in their ranges, and the record
// writes back byte for byte.
#include <cstdint>
#include <cstring>

#include "base/settings.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  const std::string path = FuzzWriteFile("system.dat", data, size);
  SettingsBlock settings;
  SetDefaultSettings(&settings);
  uint8_t window_byte = 1;
  if (LoadSettingsFile(path, &settings, &window_byte)) {
    if (!ClampSettings(&settings)) FuzzFail("a loaded record still has fields out of range");
    uint8_t bytes[kSettingsSize];
    settings.Serialize(bytes);
    SettingsBlock again;
    again.Deserialize(bytes);
    uint8_t twice[kSettingsSize];
    again.Serialize(twice);
    if (std::memcmp(bytes, twice, sizeof bytes) != 0) FuzzFail("system.dat does not read back as written");
  }
  FuzzEndInput();
  return 0;
}
