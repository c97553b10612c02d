/*
 * Cuts a script or configuration text into one flat list of tokens at loading, then serves that
 * list through a single index. Load and LoadText both end the text with CR LF and pass it to
 * Tokenize, which swaps in the finished list and rewinds the index; NextToken, FindLabel and
 * SetIndex then move it. count_ is the index of the spare empty token, one less than the list's
 * size, and -1 while nothing is loaded.
 */
#include "script/script_tokens.h"

#include "base/log.h"
#include "resources/pack_file.h"

namespace {

const std::string kEof = "EOF";
const std::string kLineEnd = "\n";
const std::string kLineMark = "@LINE";

bool IsBlank(uint8_t c) { return c == ' ' || c == '\t'; }

// The value of the leading decimal digits (0 without any).
int LeadingNumber(const std::string& s) {
  // Summed in 64 bits and capped at 0x7FFFFFFF, so a long run of digits cannot overflow the int.
  // "12ab" gives 12, "-5" gives 0.
  long long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
    if (v > 0x7FFFFFFF) return 0x7FFFFFFF;
  }
  return static_cast<int>(v);
}

}  // namespace

CScriptTokens::~CScriptTokens() { Clear(); }

void CScriptTokens::Clear() {
  tokens_.clear();
  // With -1 no index is in range, so At and NextToken answer "EOF" until a load succeeds.
  count_ = -1;
  index_ = 0;
}

bool CScriptTokens::Load(const std::string& member_name, const CPackFile& pack) {
  Clear();
  name_ = member_name;
  if (member_name.empty()) return false;
  const int size = pack.GetSize(member_name);
  if (size < 1) return false;
  // The member, an added CR LF (so a last line without its own line end is
  // ended like any other) and a NUL.
  std::vector<uint8_t> buffer(static_cast<size_t>(size) + 3);
  if (pack.Read(member_name, buffer.data()) != size) return false;
  buffer[size] = '\r';
  buffer[size + 1] = '\n';
  buffer[size + 2] = 0;
  Tokenize(buffer.data(), static_cast<size_t>(size) + 2);
  return true;
}

bool CScriptTokens::LoadText(const std::string& name, const std::string& text) {
  Clear();
  name_ = name;
  if (name.empty() || text.empty()) return false;
  std::vector<uint8_t> buffer(text.begin(), text.end());
  buffer.push_back('\r');
  buffer.push_back('\n');
  Tokenize(buffer.data(), buffer.size());
  return true;
}

void CScriptTokens::Tokenize(const uint8_t* text, size_t size) {
  std::vector<std::string> out;
  std::string token;
  bool in_quotes = false;
  bool in_comment = false;
  bool after_space = false;
  bool token_cut = false;
  int line_no = 1;
  int quote_line = 0;

  auto emit = [&](const std::string& t) { out.push_back(t); };
  auto emit_token = [&]() {
    emit(token);
    token.clear();
    token_cut = false;
  };

  size_t p = 0;
  while (p < size) {
    const uint8_t c = text[p];
    const uint8_t n = p + 1 < size ? text[p + 1] : 0;
    // The quote mark itself goes on to be added to the token. Within quotes, runs of spaces and
    // "//" are ordinary text; within a comment a quote mark has no effect.
    if (!in_comment && c == '"') {
      in_quotes = !in_quotes;
      if (in_quotes) quote_line = line_no;
    } else if (!in_comment && !in_quotes) {
      if (IsBlank(c) && IsBlank(n)) {  // a run of blanks acts as its last one
        ++p;
        continue;
      }
      if (c == '/' && n == '/') {
        in_comment = true;
        p += 2;
        continue;
      }
    }
    if (c == '\r' && n == '\n') {
      ++line_no;
      p += 2;
      if (in_quotes) continue;  // the quoted token goes on over the line end
      // A space before the line end counts as output: "a " gives "a", then an empty token, then
      // the stamp.
      if (!token.empty() || after_space) {
        emit_token();
        emit(kLineEnd);
        emit(kLineMark);
        emit(kLineEnd);
        emit(std::to_string(line_no));
        emit(kLineEnd);
      }
      in_comment = false;
      continue;
    }
    ++p;
    if (in_comment) continue;
    // A tab is never part of a token: outside quotes it ends one, inside quotes it is dropped.
    if (c == '\t') {
      if (!in_quotes && !token.empty()) emit_token();
      continue;
    }
    if (c == ' ' && !in_quotes) {
      if (!token.empty()) emit_token();
      after_space = true;
      continue;
    }
    if (token.size() < kMaxTokenBytes) {
      token += static_cast<char>(c);
    } else if (!token_cut) {
      token_cut = true;
      LogWrite(0, "token longer than " + std::to_string(kMaxTokenBytes) + " bytes cut", name_, line_no);
    }
    after_space = false;
  }
  if (in_quotes) {
    // The text from the opening quote on is dropped, as it is never closed.
    LogWrite(0, "unclosed quote; the text after it is dropped", name_, quote_line);
  }
  out.emplace_back();  // the spare empty token
  tokens_ = std::move(out);
  count_ = static_cast<int>(tokens_.size()) - 1;
  index_ = 0;
}

const std::string& CScriptTokens::At(int i) const {
  if (i < 0 || i > count_) return kEof;
  return tokens_[static_cast<size_t>(i)];
}

std::string CScriptTokens::NextToken() {
  if (index_ < 0 || index_ > count_) return kEof;
  const std::string& token = At(index_++);
  // For "a", line end, "b" the calls return "a", "\n", "\n" (the stamp, which sets line to 2) and
  // "b".
  if (token != kLineMark) return token;
  while (At(index_) == kLineEnd) ++index_;
  if (index_ > count_) return kEof;
  line = LeadingNumber(At(index_++));
  if (index_ > count_) return kEof;
  return At(index_++);
}

int CScriptTokens::FindLabel(const std::string& label) {
  if (label.empty() || count_ < 0) return -1;
  // The first character is dropped whatever it is: "*start" looks for "start:". The check for an
  // empty label above matters, as substr(1) would throw on one.
  const std::string key = label.substr(1) + ":";
  for (int i = index_ < 0 ? 0 : index_; i < count_; ++i) {
    if (tokens_[static_cast<size_t>(i)] == key) {
      index_ = i + 1;
      return 0;
    }
  }
  // The index is count_ + 1 once the spare token has been read, hence the cut. Among duplicate
  // labels the nearest one ahead wins, else the nearest one behind.
  for (int i = (index_ > count_ ? count_ : index_) - 1; i >= 0; --i) {
    if (tokens_[static_cast<size_t>(i)] == key) {
      index_ = i + 1;
      return 0;
    }
  }
  return -1;
}

// A negative index is kept as it is, and NextToken then answers "EOF" without moving.
void CScriptTokens::SetIndex(int index) { index_ = index > count_ ? count_ : index; }
