/*
 * Cuts one line of a resource script into tokens, moving a single index from left to right past
 * whatever each branch has read. The first character of a token picks the branch, and a character
 * that fits no branch ends the scan with an error. Nothing carries over between lines, so a quoted
 * text has to close on the line where it opens.
 */
#include "platform/ui/script_tokens.h"

#include <cctype>

#include "platform/base/text.h"

namespace plat::script {

std::optional<std::vector<Token>> TokenizeLine(std::string_view line, std::string* error) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  // Stores the cause only when the caller passed somewhere to put it. The tokens read before the
  // error are dropped.
  auto fail = [&](const std::string& cause) -> std::optional<std::vector<Token>> {
    if (error) *error = cause;
    return std::nullopt;
  };
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
    // A comment ends the line but keeps the tokens before it. This is tested between tokens only,
    // so a "#" inside quotes stays part of the text, and a single "/" ends up as an unexpected
    // character.
    if (c == '#' || (c == '/' && i + 1 < line.size() && line[i + 1] == '/')) break;
    if (c == '"') {
      std::string raw;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char d = line[i++];
        // A backslash that ends the line has nothing to escape: it is added as it stands, and the
        // text then fails as not closed.
        if (d == '\\' && i < line.size()) {
          const char e = line[i++];
          switch (e) {
            case 'n': raw += '\n'; break;
            case 't': raw += '\t'; break;
            case '\\': raw += '\\'; break;
            case '"': raw += '"'; break;
            default: return fail(std::string("unknown escape \\") + e);
          }
        } else if (d == '"') {
          closed = true;
          break;
        } else {
          raw += d;
        }
      }
      if (!closed) return fail("a text is not closed with \"");
      // Converted once the text is whole, so characters of several UTF-8 bytes are not split.
      tokens.push_back({Token::Kind::Text, FromUtf8(raw)});
      continue;
    }
    // A minus belongs to a number only with a digit right behind it, so "- 5" is refused at the
    // minus.
    if (std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1])))) {
      std::size_t j = i + (c == '-' ? 1 : 0);
      int base = 10;
      // The sign and the prefix are kept out of the digits: "-0x1F" parses "1F" in base 16 and is
      // negated afterwards to -31. A bare "0x" leaves no digits and is refused, while "12ab" gives
      // the number 12 followed by the word "ab".
      if (j + 1 < line.size() && line[j] == '0' && (line[j + 1] == 'x' || line[j + 1] == 'X')) base = 16;
      std::size_t k = j + (base == 16 ? 2 : 0);
      while (k < line.size() && std::isxdigit(static_cast<unsigned char>(line[k])) && (base == 16 || std::isdigit(static_cast<unsigned char>(line[k])))) ++k;
      const std::u16string digits = FromAscii(line.substr(j, k - j));
      std::size_t used = 0;
      long long v = ParseInteger(digits, base, &used);
      if (used != digits.size() || digits.empty()) return fail("a number is not written right");
      if (c == '-') v = -v;
      tokens.push_back({Token::Kind::Number, {}, v});
      i = k;
      continue;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      std::size_t k = i;
      while (k < line.size() && (std::isalnum(static_cast<unsigned char>(line[k])) || line[k] == '_')) ++k;
      tokens.push_back({Token::Kind::Word, FromAscii(line.substr(i, k - i))});
      i = k;
      continue;
    }
    if (c == ',' || c == '|' || c == '{' || c == '}') {
      tokens.push_back({Token::Kind::Punct, std::u16string(1, char16_t(c))});
      ++i;
      continue;
    }
    return fail(std::string("unexpected character '") + c + "'");
  }
  return tokens;
}

}  // namespace plat::script
