// The picture loaders' archive side: the member is read whole into memory
// and handed to the decoder.
#include <memory>
#include <new>

#include "resources/image.h"
#include "resources/pack_file.h"

int CPixelPicture::DecodePngMember(const std::string& name, const CPackFile& pack,
                                   size_t bytes_per_pixel) {
  const int member_size = pack.GetSize(name);
  if (member_size < 0) return -1;
  // One spare byte past the member, as for every member buffer.
  std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[static_cast<size_t>(member_size) + 1]);
  if (!bytes) return -2;
  if (pack.Read(name, bytes.get()) != member_size) return -1;  // unreadable counts as damaged
  return DecodePng(bytes.get(), static_cast<size_t>(member_size), bytes_per_pixel);
}
