// PNG decoding: the input as a picture of both kinds, the 32-bit pictures
// of the backgrounds, characters and interface and the 16-bit tables of
// the message window.
#include <cstdint>

#include "fuzz_support.h"
#include "resources/image.h"

namespace {

void CheckPixels(const CPixelPicture& picture, size_t bytes_per_pixel) {
  if (picture.GetPixels() == nullptr) return;
  const size_t expected =
      static_cast<size_t>(picture.GetWidth()) * static_cast<size_t>(picture.GetHeight()) * bytes_per_pixel;
  if (picture.GetByteSize() != expected) FuzzFail("the pixels do not match the picture's size");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  CImage32 picture;
  if (picture.LoadPngFromMemory(data, size) == 0) CheckPixels(picture, 4);
  CImage16 table;
  if (table.LoadPngFromMemory(data, size) == 0) CheckPixels(table, 2);
  FuzzEndInput();
  return 0;
}
