// The archive reader: the index of a .pkd file and every member it names.
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "resources/pack_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  CPackFile pack;
  pack.SetSleepForTest([](uint32_t) {});
  if (pack.Open(FuzzWriteFile("fuzz.pkd", data, size))) {
    for (const auto& [name, entry] : pack.GetIndex()) {
      const int member_size = pack.GetSize(name);
      // The sum is made in 64 bits so that it cannot wrap: offset 0xFFFFFFF0 plus size 0x20 would
      // be 0x10 in 32 bits and pass. The sign is tested first, before the cast hides it.
      if (member_size < 0 || static_cast<uint64_t>(entry.offset) + static_cast<uint32_t>(member_size) > size)
        FuzzFail("the index names a member outside the file");
      // The extra byte keeps the buffer non-empty, so a member of size 0 still gets a real
      // pointer.
      std::vector<uint8_t> buffer(static_cast<size_t>(member_size) + 1);
      if (pack.Read(name, buffer.data()) != member_size) FuzzFail("an indexed member cannot be read");
    }
    if (pack.GetSize("SCP\\STARTUP.SCP") != pack.GetSize("scp\\startup.scp")) FuzzFail("names are not case-blind");
  }
  FuzzEndInput();
  return 0;
}
