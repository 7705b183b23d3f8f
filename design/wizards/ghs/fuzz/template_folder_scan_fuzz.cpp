// Hostile template folders: the input's NUL-separated fields (a file name holds no NUL) are a
// wildcard pattern and the names of the folder's entries, each read as UTF-8; a field beginning
// with "/" is made a folder. The wildcard matcher agrees with a plain table matcher on every name,
// and the scan lists exactly the files that match, without folders, in name order ignoring case;
// the sub-template search finds the first of them.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "design/wizards/ghs/ghs_template_catalogue.h"
#include "design/wizards/ghs/ghs_template_name.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/base/wildcard.h"
#include "platform/system/tests/test_support.h"

namespace fs = std::filesystem;

namespace {

std::u32string Characters(std::u16string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    out.push_back(c);
  }
  return out;
}

// Whether the pattern's first i characters match the name's first j, filled in as a table.
bool TableMatch(std::u16string_view pattern, std::u16string_view name) {
  const std::u32string p = Characters(plat::ToLower(pattern)), n = Characters(plat::ToLower(name));
  std::vector<std::vector<char>> m(p.size() + 1, std::vector<char>(n.size() + 1, 0));
  m[0][0] = 1;
  for (std::size_t i = 1; i <= p.size(); ++i)
    for (std::size_t j = 0; j <= n.size(); ++j) {
      if (p[i - 1] == U'*') m[i][j] = m[i - 1][j] || (j > 0 && m[i][j - 1]);
      else if (j > 0) m[i][j] = m[i - 1][j - 1] && (p[i - 1] == U'?' || p[i - 1] == n[j - 1]);
    }
  return m[p.size()][n.size()] != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fresh folder for each input, removed with what it holds when the input is done.
  const plat::testing::TempFolder scratch;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t at = input.find('\0');
  const std::u16string pattern = plat::FromUtf8(input.substr(0, std::min<std::size_t>(at, 300)));
  const fs::path folder = scratch.path() / "templates";
  std::error_code ec;
  fs::create_directory(folder);
  std::vector<std::u16string> expected;
  for (int made = 0; at != std::string_view::npos && made < 32; ++made) {
    const std::size_t next = input.find('\0', at + 1);
    std::string_view field = input.substr(at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1);
    at = next;
    const bool isFolder = field.starts_with('/');
    if (isFolder) field.remove_prefix(1);
    std::string name = plat::ToUtf8(plat::FromUtf8(field));
    std::replace(name.begin(), name.end(), '/', '_');
    if (name.empty() || name == "." || name == ".." || name.size() > 255 || fs::exists(folder / name, ec)) continue;
    const std::u16string text = plat::FromUtf8(name);
    if (plat::MatchWildcard(pattern, text) != TableMatch(pattern, text)) std::abort();
    if (isFolder) {
      fs::create_directory(folder / name);
      continue;
    }
    if (FILE* file = std::fopen((folder / name).c_str(), "wb")) std::fclose(file);
    if (TableMatch(pattern, text)) expected.push_back(text);
  }
  std::sort(expected.begin(), expected.end(), [](const std::u16string& a, const std::u16string& b) {
    const int folded = plat::CompareNoCase(a, b);
    return folded != 0 ? folded < 0 : a < b;
  });
  std::vector<GhsTemplateRow> rows;
  const std::u16string dir = plat::FromFileSystemPath(folder);
  if (ScanTemplateFolder(dir, pattern, u"", -2, &rows) != int(expected.size()) || rows.size() != expected.size())
    std::abort();
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].m_file != expected[i] || rows[i].m_number != plat::FromUtf8(std::to_string(i))) std::abort();
  if (FindSubTemplateIn(dir, pattern) != (expected.empty() ? u"" : expected.front())) std::abort();
  return 0;
}
