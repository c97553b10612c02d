// The sample game's message-window members as archive fixtures, drawn once
// per test program.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "pack_fixture.h"
#include "sample_textbox.h"

inline const PackMembers& SampleTextboxMembers() {
  static const PackMembers members = [] {
    PackMembers out;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> built;
    if (!BuildSampleTextboxMembers(&built)) return out;
    for (auto& [name, data] : built) out.emplace_back(name, std::string(data.begin(), data.end()));
    return out;
  }();
  return members;
}
