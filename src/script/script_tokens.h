// The tokenizer and token stream of the scripts and of every configuration
// text of system.pkd.
//
// Tokens end at blanks and line ends; a quoted text (quotes kept) is one
// token, also over blanks and line ends; "//" starts a comment up to the line
// end. After the last token of every line that produced output the five
// tokens "\n", "@LINE", "\n", <number of the next line>, "\n" are inserted;
// NextToken consumes such a line stamp into `line`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CPackFile;

class CScriptTokens {
 public:
  // The longest token kept; longer ones are cut (with a log line).
  static constexpr size_t kMaxTokenBytes = 4095;

  CScriptTokens() = default;
  ~CScriptTokens();

  // Reads the member from the archive and tokenizes it. False (and an
  // empty stream that answers "EOF") when the name is empty or the member
  // is missing, empty or unreadable. `line` is not changed.
  bool Load(const std::string& member_name, const CPackFile& pack);
  // Tokenizes text already in memory, stored under name.
  bool LoadText(const std::string& name, const std::string& text);

  // The next token; "EOF" before the start and past the end (index stays),
  // the spare "" at the end. Line stamps are consumed: line is set and the
  // "\n" that ends the stamp is returned.
  std::string NextToken();
  // Moves behind the definition "name:" of the jump target "*name".
  // 0 when found (forward from the index first, then backward), -1 when
  // not (index unchanged).
  int FindLabel(const std::string& label);
  // Sets the index, cut to the count when greater.
  void SetIndex(int index);
  int GetIndex() const { return index_; }
  int GetCount() const { return count_; }
  std::string GetName() const { return name_; }
  // Every token with the spare "" after them (empty when nothing is loaded).
  const std::vector<std::string>& Tokens() const { return tokens_; }

  // The source line of the last line stamp read.
  int line = 0;

 private:
  void Clear();
  void Tokenize(const uint8_t* text, size_t size);
  // The token at i, or "EOF" outside [0, count].
  const std::string& At(int i) const;

  std::vector<std::string> tokens_;
  int count_ = -1;
  int index_ = 0;
  std::string name_;
};
