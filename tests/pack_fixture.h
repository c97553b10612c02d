// Archive fixtures: writes members into a .pkd file and opens it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pack_writer.h"
#include "resources/pack_file.h"

using PackMembers = std::vector<std::pair<std::string, std::string>>;

inline ::testing::AssertionResult WritePack(const std::string& path, const PackMembers& members) {
  PackWriter writer;
  std::string error;
  for (const auto& [name, data] : members)
    if (!writer.Add(name, data, &error)) return ::testing::AssertionFailure() << error;
  if (!writer.Write(path, &error)) return ::testing::AssertionFailure() << error;
  return ::testing::AssertionSuccess();
}

// Writes the archive to path and opens it with pack.
inline ::testing::AssertionResult OpenPack(const std::string& path, const PackMembers& members, CPackFile* pack) {
  ::testing::AssertionResult written = WritePack(path, members);
  if (!written) return written;
  if (!pack->Open(path)) return ::testing::AssertionFailure() << "cannot open " << path;
  return ::testing::AssertionSuccess();
}
