#include "codepage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>



namespace plat {
namespace {

std::string IconvName(int codePage) {
  if (codePage == kCodePageUtf8) return "UTF-8";
  return "CP" + std::to_string(codePage);
}

class Converter {
 public:
  Converter(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {
    if (cd_ == iconv_t(-1)) throw std::invalid_argument("unknown code page conversion " + from + " -> " + to);
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as possible; on return `in` points past what was taken and the result says
  // why conversion stopped (0 when all input was taken).
  int Run(const char*& in, std::size_t& inLeft, std::string& out) {
    char buf[4096];
    while (inLeft > 0) {
      char* dst = buf;
      std::size_t dstLeft = sizeof buf;
      char* src = const_cast<char*>(in);
      const std::size_t r = iconv(cd_, &src, &inLeft, &dst, &dstLeft);
      in = src;
      out.append(buf, dst);
      if (r == std::size_t(-1) && errno != E2BIG) {
        const int err = errno;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset shift state after a failure
        return err;
      }
    }
    return 0;
  }

 private:
  iconv_t cd_;
};

}  // namespace

Decoded DecodeCodePage(std::string_view bytes, int codePage) {
  Converter conv("UTF-16LE", IconvName(codePage));
  Decoded result;
  std::string utf16;
  const char* in = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    if (conv.Run(in, left, utf16) == 0) break;
    // An invalid or incomplete byte: mark it and carry on with the next one.
    utf16.append("\xFD\xFF", 2);
    ++result.invalid;
    ++in;
    --left;
  }
  result.text.resize(utf16.size() / 2);
  for (std::size_t i = 0; i < result.text.size(); ++i)
    result.text[i] = char16_t(static_cast<unsigned char>(utf16[2 * i]) | static_cast<unsigned char>(utf16[2 * i + 1]) << 8);
  return result;
}

Encoded EncodeCodePage(std::u16string_view text, int codePage) {
  Converter conv(IconvName(codePage), "UTF-16LE");
  std::string utf16(text.size() * 2, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    utf16[2 * i] = char(text[i] & 0xFF);
    utf16[2 * i + 1] = char(text[i] >> 8);
  }
  Encoded result;
  const char* in = utf16.data();
  std::size_t left = utf16.size();
  while (left > 0) {
    if (conv.Run(in, left, result.bytes) == 0) break;
    // A character the code page lacks: write '?' and skip it (both halves of a surrogate pair).
    result.bytes.push_back('?');
    ++result.unmappable;
    const std::size_t offset = std::size_t(in - utf16.data()) / 2;
    const bool pair = offset + 1 < text.size() && text[offset] >= 0xD800 && text[offset] < 0xDC00 &&
                      text[offset + 1] >= 0xDC00 && text[offset + 1] < 0xE000;
    const std::size_t skip = pair ? 4 : 2;
    in += std::min(skip, left);
    left -= std::min(skip, left);
  }
  return result;
}

}  // namespace plat
