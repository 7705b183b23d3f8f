#pragma once
// 8-bit code pages (932 Japanese Shift-JIS, 1252 Western, and the others iconv knows by number)
// to and from UTF-16. Old label files and 8-bit records carry text in such a code page.

#include <string>
#include <string_view>

namespace plat {

inline constexpr int kCodePageJapanese = 932;
inline constexpr int kCodePageWestern = 1252;
inline constexpr int kCodePageUtf8 = 65001;

struct Decoded {
  std::u16string text;
  std::size_t invalid = 0;  // byte sequences that are not text in the code page (shown as U+FFFD)
};

struct Encoded {
  std::string bytes;
  std::size_t unmappable = 0;  // characters the code page lacks (written as '?')
};

// Throws std::invalid_argument for a code page this system does not know.
Decoded DecodeCodePage(std::string_view bytes, int codePage);
Encoded EncodeCodePage(std::u16string_view text, int codePage);

}  // namespace plat
