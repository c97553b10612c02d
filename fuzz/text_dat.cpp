// The read-text record's file text.dat, parsed, written back and parsed
// again: the second reading must give the same record.
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "script/read_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  ReadTextLines lines;
  ParseReadText(data, size, &lines);
  const std::vector<uint8_t> bytes = SerializeReadText(lines);
  ReadTextLines again;
  ParseReadText(bytes.data(), bytes.size(), &again);
  if (again != lines) FuzzFail("text.dat does not read back as written");
  FuzzEndInput();
  return 0;
}
