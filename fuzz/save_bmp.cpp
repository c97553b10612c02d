// A save slot's thumbnail file: SAVE\0.bmp read as the save/load screen's
// scan reads it, and its top-left 160x120 pixels copied as the scan copies
// them.
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "resources/dib.h"
#include "screens/save_slot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  const std::string path = FuzzWriteFile("SAVE/0.bmp", data, size);
  CDIB canvas;
  if (canvas.LoadBMP(path)) {
    if (canvas.GetPixels() == nullptr || canvas.GetWidth() <= 0 || canvas.GetHeight() <= 0)
      FuzzFail("a loaded thumbnail has no pixels");
    if (canvas.GetWidth() >= kThumbnailWidth && canvas.GetHeight() >= kThumbnailHeight) {
      static uint8_t picture[256 * 256 * 4];
      const size_t pitch = static_cast<size_t>(canvas.GetWidth()) * 4;
      for (int y = 0; y < kThumbnailHeight; ++y)
        std::memcpy(picture + y * 256 * 4, canvas.GetPixels() + y * pitch, kThumbnailWidth * 4);
    }
    // The last pixel is there too.
    const size_t last = (static_cast<size_t>(canvas.GetWidth()) * static_cast<size_t>(canvas.GetHeight()) - 1) * 4;
    volatile uint8_t byte = canvas.GetPixels()[last + 3];
    (void)byte;
  }
  FuzzEndInput();
  return 0;
}
