// Writing .pkd archives: the pkd tool, the sample builder and the test
// fixtures. Members are added as name + bytes; names are refused when they
// are empty, hold a NUL, are 128 bytes or longer (the stored name ends with
// its NUL inside 128 bytes) or collide with an earlier name once upper-cased.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

struct PackRecord {
  std::string name;  // as stored, letter case kept
  uint32_t size = 0;
  uint32_t offset = 0;
};

class PackWriter {
 public:
  bool Add(const std::string& name, std::vector<uint8_t> data, std::string* error);
  bool Add(const std::string& name, const std::string& data, std::string* error);
  // True when a member of that name (in any letter case) was added.
  bool Has(const std::string& name) const;
  size_t Count() const { return members_.size(); }

  // The archive image: header, index, then the members in the order they
  // were added. False when it would reach 2 GiB.
  bool Build(std::vector<uint8_t>* out, std::string* error) const;
  // Builds and writes the archive atomically.
  bool Write(const std::string& path, std::string* error) const;

 private:
  struct Member {
    std::string name;
    std::vector<uint8_t> data;
  };
  std::vector<Member> members_;
  std::set<std::string> upper_names_;
};

// The building blocks of the format, for fixtures that need a hand-made index.
void AppendPackHeader(std::vector<uint8_t>* out, int32_t count, const char* magic = "PACK");
// One scrambled index record; the name is cut to 127 bytes.
void AppendPackRecord(std::vector<uint8_t>* out, const std::string& name, uint32_t size, uint32_t offset);
void AppendScrambled(std::vector<uint8_t>* out, const void* data, size_t size);

// Reads an archive's index as stored (file order, names as written).
bool ReadPackListing(const std::string& path, std::vector<PackRecord>* records, std::string* error);

// The member name of a file below a packed directory: its relative path
// with "\" separators, each component turned from UTF-8 into Shift-JIS.
// False when a component has no Shift-JIS form.
bool MemberNameFromPath(const std::filesystem::path& relative, std::string* name, std::string* error);
