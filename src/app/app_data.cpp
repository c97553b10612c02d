/*
 * Fills the fixed-size texts of an AppData from the keyword and value tokens of a script in the
 * pack.
 */
#include "app/app_data.h"

#include <cstring>
#include <string>

#include "base/log.h"
#include "platform/sjis_literal.h"
#include "resources/pack_file.h"
#include "resources/sjis_text.h"
#include "script/script_tokens.h"

void CopyAppText(char (&dst)[kAppTextSize], const char* text) {
  size_t len = 0;
  for (;;) {
    const auto c = static_cast<unsigned char>(text[len]);
    if (c == 0) break;
    // A lead byte at the very end counts as one byte, so the scan cannot step over the terminator.
    const size_t n = CSjisText::IsLeadByte(c) && text[len + 1] != 0 ? 2 : 1;
    // A two-byte character with only one byte of room left is dropped whole, not cut in half.
    if (len + n > kAppTextSize - 1) break;
    len += n;
  }
  std::memcpy(dst, text, len);
  // len is at most kAppTextSize - 1, so at least one zero ends the text.
  std::memset(dst + len, 0, kAppTextSize - len);
}

bool LoadAppData(const CPackFile& pack, AppData* data) {
  CScriptTokens tokens;
  if (!tokens.Load("CONFIG\\APPDATA.TXT", pack)) {
    LogMessage(0, SJIS("コンフィグファイル CONFIG\\APPDATA.TXT の読み込みに失敗しました"));
    return false;
  }
  // A key that is absent leaves its field as the caller set it; of repeated keys the last wins.
  for (;;) {
    const std::string token = tokens.NextToken();
    if (token == "EOF") break;
    if (token == "APP_TITLE") {
      const std::string value = tokens.NextToken();
      CopyAppText(data->title, value.c_str());
      CopyAppText(data->window_class, value.c_str());
    } else if (token == "LOG_PREFIX") {
      const std::string value = tokens.NextToken();
      CopyAppText(data->log_prefix, value.c_str());
    }
  }
  return true;
}
