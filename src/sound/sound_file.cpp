#include "sound/sound_file.h"

#include "platform/game_path.h"
#include "resources/sjis_text.h"

std::string SoundRelativePath(const std::string& path, const std::string& work_dir) {
  if (path.size() > work_dir.size() && path.compare(0, work_dir.size(), work_dir) == 0) {
    const char separator = path[work_dir.size()];
    if (separator == '\\' || separator == '/') return path.substr(work_dir.size() + 1);
  }
  return path;
}

FILE* OpenSoundFile(const std::string& path) {
  return OpenGameFile(SoundRelativePath(path, GetWorkDir()), "rb");
}

std::string SoundFileNameOf(const std::string& path) {
  // The trail byte of a double-byte character may be 0x5C: step over whole
  // characters so it is never taken for a separator.
  size_t start = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(path[i]);
    if (CSjisText::IsLeadByte(b) && i + 1 < path.size()) {
      ++i;
    } else if (b == '\\') {
      start = i + 1;
    }
  }
  return path.substr(start);
}

void SoundDebugOutput(const char* text) { std::fputs(text, stderr); }
