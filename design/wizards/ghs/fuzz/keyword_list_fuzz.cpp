// Hostile keyword lists: the input up to its first NUL is the keyword, the rest the file's bytes,
// read in the Western or the Japanese code page by the first byte. Every file reads to a count and
// tokens, each token ending in a comma, and the first token of a match lets its own tag through.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "design/wizards/ghs/keyword_list.h"
#include "platform/base/codepage.h"
#include "platform/base/path.h"
#include "platform/system/tests/test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fresh folder for each input, removed with what it holds when the input is done.
  const plat::testing::TempFolder scratch;
  if (size < 1) return 0;
  const int codePage = data[0] % 2 == 0 ? plat::kCodePageWestern : plat::kCodePageJapanese;
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t nul = input.find('\0');
  const std::u16string keyword = plat::DecodeCodePage(input.substr(0, nul), codePage).text;
  const std::string_view file = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);
  FILE* out = std::fopen((scratch.path() / "Keyword.csv").c_str(), "wb");
  if (out == nullptr) std::abort();
  std::fwrite(file.data(), 1, file.size(), out);
  std::fclose(out);

  std::u16string tokens = u"stale";
  const int count = ReadKeywordFile(plat::FromFileSystemPath(scratch.path()), keyword, codePage, &tokens);
  if (keyword.empty() != (count == -2) || count == -1) std::abort();
  if (count == -2) return 0;
  if (!tokens.empty() && tokens.back() != u',') std::abort();
  const std::u16string first = tokens.substr(0, tokens.find(u','));
  if (count > 0 && !first.empty() && !PassesKeywordTokenFilter(u"A_[S]" + first + u"_[END].lgb", tokens, count))
    std::abort();
  // No token lets a name through that holds no tag at all.
  if (PassesKeywordTokenFilter(keyword.find(u"[S]") == std::u16string::npos ? keyword : u"", tokens, count)) std::abort();
  return 0;
}
