/*
 * Builds archive images in memory and reads their index back. PackWriter collects members through
 * Add, which enforces the name rules; Build then lays out a plain header, one scrambled record per
 * member and the scrambled data, and Write stores that image. The Append functions produce the
 * single pieces and check nothing themselves, which lets fixtures compose unusual archives.
 * ReadPackListing reverses the index part only.
 */
#include "pack_writer.h"

#include <algorithm>
#include <cstring>

#include "platform/stored_file.h"
#include "platform/text_convert.h"
#include "resources/pack_file.h"
#include "base/scramble.h"

namespace {

// Totals stay below this, so the casts of sizes and offsets to 32 bits in Build lose nothing.
constexpr uint64_t kLimit = 0x80000000u;

void PutU32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t GetU32(const uint8_t* p) {
  // The top byte is widened first: promoted to a signed int, a value of 0x80 or more shifted by 24
  // would reach the sign bit.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

// A refusal stores nothing and sets *error, so error must not be null; success leaves it
// untouched.
bool PackWriter::Add(const std::string& name, std::vector<uint8_t> data, std::string* error) {
  if (name.empty()) {
    *error = "empty member name";
    return false;
  }
  if (name.find('\0') != std::string::npos) {
    *error = "member name holds a NUL byte";
    return false;
  }
  // A name of 127 bytes passes and 128 is refused; AppendPackRecord would otherwise cut it
  // silently.
  if (name.size() >= kPackNameSize) {
    *error = "member name of " + std::to_string(name.size()) + " bytes (at most " +
             std::to_string(kPackNameSize - 1) + "): " + SjisToUtf8(name);
    return false;
  }
  if (Has(name)) {
    *error = "member name collides with another once upper-cased: " + SjisToUtf8(name);
    return false;
  }
  // Both containers change together, after all checks, so Has always agrees with the members.
  upper_names_.insert(CPackFile::UpperName(name));
  members_.push_back(Member{name, std::move(data)});
  return true;
}

bool PackWriter::Add(const std::string& name, const std::string& data, std::string* error) {
  return Add(name, std::vector<uint8_t>(data.begin(), data.end()), error);
}

bool PackWriter::Has(const std::string& name) const {
  return upper_names_.count(CPackFile::UpperName(name)) != 0;
}

bool PackWriter::Build(std::vector<uint8_t>* out, std::string* error) const {
  out->clear();
  // Data starts right behind the index: for two members at 8 + 2 * 136 = 280.
  uint64_t offset = kPackHeaderSize + kPackRecordSize * members_.size();
  uint64_t total = offset;
  for (const Member& m : members_) total += m.data.size();
  if (total >= kLimit) {
    *error = "the archive would be 2 GiB or larger";
    return false;
  }
  out->reserve(total);
  AppendPackHeader(out, static_cast<int32_t>(members_.size()));
  // Both loops must walk the members in the same order, or the offsets would point at other data.
  // With sizes 3 and 0 the offsets are 280 and 283; an empty member does not advance the offset.
  for (const Member& m : members_) {
    AppendPackRecord(out, m.name, static_cast<uint32_t>(m.data.size()), static_cast<uint32_t>(offset));
    offset += m.data.size();
  }
  for (const Member& m : members_) AppendScrambled(out, m.data.data(), m.data.size());
  return true;
}

bool PackWriter::Write(const std::string& path, std::string* error) const {
  std::vector<uint8_t> image;
  // The image is complete before the file is touched, so a failed Build leaves an existing archive
  // alone.
  if (!Build(&image, error)) return false;
  if (!WriteFileAtomic(path, image.data(), image.size())) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

void AppendPackHeader(std::vector<uint8_t>* out, int32_t count, const char* magic) {
  // Exactly four bytes are copied, so magic must hold at least that many.
  out->insert(out->end(), magic, magic + 4);
  PutU32(out, static_cast<uint32_t>(count));
}

void AppendPackRecord(std::vector<uint8_t>* out, const std::string& name, uint32_t size, uint32_t offset) {
  // The zero fill pads the name, and copying at most 127 bytes leaves its last byte as the NUL.
  std::vector<uint8_t> record(kPackNameSize, 0);
  std::memcpy(record.data(), name.data(), std::min(name.size(), kPackNameSize - 1));
  PutU32(&record, size);
  PutU32(&record, offset);
  AppendScrambled(out, record.data(), record.size());
}

void AppendScrambled(std::vector<uint8_t>* out, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  // Each byte is scrambled without regard to its position, so pieces can be appended, or restored,
  // separately.
  for (size_t i = 0; i < size; ++i) out->push_back(ScrambleByte(p[i]));
}

bool ReadPackListing(const std::string& path, std::vector<PackRecord>* records, std::string* error) {
  records->clear();
  std::vector<uint8_t> file;
  if (!ReadWholeFile(path, &file)) {
    *error = "cannot read " + path;
    return false;
  }
  if (file.size() < kPackHeaderSize || std::memcmp(file.data(), "PACK", 4) != 0) {
    *error = path + " is not an archive";
    return false;
  }
  const auto count = static_cast<int32_t>(GetU32(file.data() + 4));
  // An empty archive is valid and gives no records. A stored count of 0x80000000 or more reads as
  // negative and ends here too, before the conversion to unsigned below.
  if (count <= 0) return true;
  // Worked out in 64 bits so that a huge count cannot wrap; a count of 5 needs 8 + 5 * 136 = 688
  // bytes.
  if (kPackHeaderSize + static_cast<uint64_t>(count) * kPackRecordSize > file.size()) {
    *error = path + ": the index does not fit in the file";
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    uint8_t r[kPackRecordSize];
    std::memcpy(r, file.data() + kPackHeaderSize + static_cast<size_t>(i) * kPackRecordSize, sizeof r);
    RestoreBytes(r, sizeof r);
    PackRecord rec;
    // The bounded length copes with a name field that has no NUL in its 128 bytes.
    rec.name.assign(reinterpret_cast<const char*>(r), strnlen(reinterpret_cast<const char*>(r), kPackNameSize));
    rec.size = GetU32(r + kPackNameSize);
    rec.offset = GetU32(r + kPackNameSize + 4);
    records->push_back(rec);
  }
  return true;
}

// On failure *name may already hold the components before the refused one, so use it only after
// true.
bool MemberNameFromPath(const std::filesystem::path& relative, std::string* name, std::string* error) {
  name->clear();
  for (const auto& part : relative) {
    const std::string utf8 = part.string();
    const std::string sjis = Utf8ToSjis(utf8);
    // Converting back and comparing detects characters that Shift-JIS cannot hold.
    if (SjisToUtf8(sjis) != utf8) {
      *error = "no Shift-JIS form for the file name " + relative.string();
      return false;
    }
    if (!name->empty()) *name += '\\';
    *name += sjis;
  }
  return true;
}
