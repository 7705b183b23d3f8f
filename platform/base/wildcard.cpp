#include "platform/base/wildcard.h"

#include <algorithm>
#include <system_error>

#include "platform/base/path.h"
#include "platform/base/text.h"

namespace plat {
namespace {

// Whole characters, so that '?' takes a surrogate pair as the one character it is.
std::u32string Characters(std::u16string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace

bool MatchWildcard(std::u16string_view pattern, std::u16string_view name) {
  const std::u32string p = Characters(ToLower(pattern)), n = Characters(ToLower(name));
  // Greedy walk that returns to the last '*' on a mismatch: linear in practice, never exponential.
  std::size_t pi = 0, ni = 0, starAt = std::u32string::npos, resumeAt = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == U'*') {
      starAt = pi++;
      resumeAt = ni;
    } else if (pi < p.size() && (p[pi] == U'?' || p[pi] == n[ni])) {
      ++pi;
      ++ni;
    } else if (starAt != std::u32string::npos) {
      pi = starAt + 1;
      ni = ++resumeAt;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == U'*') ++pi;
  return pi == p.size();
}

std::optional<std::vector<std::u16string>> FindMatchingFiles(const std::filesystem::path& folder,
                                                             std::u16string_view pattern) {
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error), end;
  if (error) return std::nullopt;
  std::vector<std::u16string> names;
  for (; it != end; it.increment(error)) {
    std::error_code typeError;
    if (it->is_directory(typeError)) continue;
    const std::u16string name = FromFileSystemPath(it->path().filename());
    if (MatchWildcard(pattern, name)) names.push_back(name);
  }
  if (error) return std::nullopt;  // a listing cut short would make a later file "the first"
  std::sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
    const int folded = CompareNoCase(a, b);
    return folded != 0 ? folded < 0 : a < b;
  });
  return names;
}

}  // namespace plat
