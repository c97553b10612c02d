// The read-text record of the game and its file text.dat in the game
// directory (the format: script/read_text.h).
#include <sys/stat.h>

#include <cerrno>

#include "base/log.h"
#include "platform/game_path.h"
#include "platform/sjis_literal.h"
#include "platform/stored_file.h"
#include "script/read_text.h"

namespace {

const char kTextDatName[] = "text.dat";
constexpr const char* kTextDatFailure = SJIS("text.datのopenに失敗しました。既読データーが失われます。");

}  // namespace

bool CReadText::LoadTextDat() {
  ReadTextMap.clear();
  text_dat_writable = 0;
  std::string path;
  struct stat st;
  const bool resolved = ResolveGamePath(GetWorkDir(), kTextDatName, &path, true);
  if (!resolved || (::stat(path.c_str(), &st) != 0 && errno == ENOENT)) {
    // The first start: the record begins empty and the next save creates
    // the file (a directory that cannot be resolved fails that save too).
    text_dat_writable = 1;
    LogMessage(0, kTextDatFailure);
    return false;
  }
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, &bytes)) {
    // The file is there but cannot be read: saving the empty record over
    // it would lose the player's progress of every earlier run.
    LogMessage(0, kTextDatFailure);
    return false;
  }
  ParseReadText(bytes.data(), bytes.size(), &ReadTextMap);
  text_dat_writable = 1;
  return true;
}

void CReadText::MarkTextRead(const std::string& name, int32_t line) {
  int32_t& reached = ReadTextMap[ReadTextKey(name)];
  if (line > reached) reached = line;
}

bool CReadText::SaveReadTextData() {
  std::string path;
  if (text_dat_writable != 0 && ResolveGamePath(GetWorkDir(), kTextDatName, &path, true)) {
    const std::vector<uint8_t> bytes = SerializeReadText(ReadTextMap);
    if (WriteFileAtomic(path, bytes.data(), bytes.size())) return true;
  }
  LogMessage(0, kTextDatFailure);
  return false;
}

int32_t CReadText::ReadTextLine(const std::string& name) const {
  const auto it = ReadTextMap.find(ReadTextKey(name));
  return it == ReadTextMap.end() ? 0 : it->second;
}
