// The picture loaders' archive side: the member is read whole into memory
// and handed to the decoder.
#include <memory>
#include <new>

#include "resources/image.h"
#include "resources/pack_file.h"

namespace {

// Reads the named member into a buffer of its size plus one spare byte.
// 0, -1 missing or unreadable, -2 out of memory.
int ReadMember(const std::string& name, const CPackFile& pack, std::unique_ptr<uint8_t[]>* bytes,
               size_t* size) {
  const int member_size = pack.GetSize(name);
  if (member_size < 0) return -1;
  bytes->reset(new (std::nothrow) uint8_t[static_cast<size_t>(member_size) + 1]);
  if (!*bytes) return -2;
  if (pack.Read(name, bytes->get()) != member_size) return -1;
  *size = static_cast<size_t>(member_size);
  return 0;
}

// Reads the member and decodes it into the picture.
template <class Picture>
int LoadFromPack(Picture* picture, const std::string& name, const CPackFile& pack) {
  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;
  const int read = ReadMember(name, pack, &bytes, &size);
  if (read != 0) return read;
  return picture->LoadPngFromMemory(bytes.get(), size);
}

}  // namespace

int CImage32::LoadPngFromPack(const std::string& name, const CPackFile& pack) {
  return LoadFromPack(this, name, pack);
}

int CImage16::LoadPngFromPack(const std::string& name, const CPackFile& pack) {
  return LoadFromPack(this, name, pack);
}
