#pragma once
// Internal to the user-interface layer: the tokens of the resource scripts inside DIALOG and
// MENU blocks (quoted texts with the string-table escapes, numbers, words, punctuation).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::script {

struct Token {
  enum class Kind { Text, Number, Word, Punct };
  Kind kind;
  std::u16string text;  // Text: the unescaped text; Word, Punct: as written
  long long number = 0;
};

// The tokens of one line; nullopt with a cause when a text is not closed or a character is not
// understood.
std::optional<std::vector<Token>> TokenizeLine(std::string_view line, std::string* error);

// Takes the next line off the front of a block and returns its tokens, counting lines in
// `lineNo`; nullopt with a cause as TokenizeLine.
inline std::optional<std::vector<Token>> TakeLineTokens(std::string_view& block, int& lineNo, std::string* error) {
  ++lineNo;
  const std::size_t eol = block.find('\n');
  const std::string_view line = block.substr(0, eol);
  block.remove_prefix(eol == std::string_view::npos ? block.size() : eol + 1);
  return TokenizeLine(line, error);
}

}  // namespace plat::script
