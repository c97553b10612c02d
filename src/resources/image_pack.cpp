// The picture loaders' archive side: the member is read whole into memory
// and handed to the decoder, unless the set-up's prefetch has decoded it
// already.
#include <memory>

#include "resources/image.h"
#include "resources/pack_file.h"
#include "resources/picture_prefetch.h"

int CPixelPicture::DecodePngMember(const std::string& name, const CPackFile& pack,
                                   size_t bytes_per_pixel) {
  if (CPicturePrefetch* prefetch = CPicturePrefetch::Active()) {
    int result = 0;
    const bool taken = bytes_per_pixel == 4 ? prefetch->Take(name, pack, static_cast<CImage32*>(this), &result)
                                            : prefetch->Take(name, pack, static_cast<CImage16*>(this), &result);
    if (taken) return result;
  }
  std::unique_ptr<uint8_t[]> bytes;
  const int member_size = pack.ReadMember(name, &bytes);
  if (member_size < 0) return member_size;
  return DecodePng(bytes.get(), static_cast<size_t>(member_size), bytes_per_pixel);
}
