// A save slot's data file: SAVE\0.dat read as the save/load screen and a
// restore read it, its texts taken as the slot's label shows them.
#include <cstdint>
#include <ctime>

#include "fuzz_support.h"
#include "screens/save_slot.h"
#include "script/scene_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  FuzzWriteFile("SAVE/0.dat", data, size);
  SaveRecord record;
  if (ReadSaveSlot(0, &record) == SlotReadResult::kOk) {
    std::tm t{};
    const std::string label = SaveSlotLabel(t, RecordText(record.comment));
    if (label.size() > 255) FuzzFail("a slot label is longer than 255 bytes");
    uint8_t bytes[kSaveRecordSize];
    record.Serialize(bytes);
    SaveRecord again;
    if (!again.Deserialize(bytes)) FuzzFail("a record read from a slot does not read back");
  }
  FuzzEndInput();
  return 0;
}
