#include "design/wizards/ghs/keyword_list.h"

#include <string>

#include "design/document/tavik_doc.h"
#include "platform/base/codepage.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/atomic_file.h"
#include "platform/ui/ui_types.h"

namespace {

// The line's break (CR LF, LF, or none on a last line) becomes the comma that ends its last token,
// so that every token of a line counts however the file ends its lines.
std::u16string TokensOf(std::u16string_view field) {
  if (field.ends_with(u"\r\n")) field.remove_suffix(2);
  else if (field.ends_with(u'\n')) field.remove_suffix(1);
  std::u16string tokens(field);
  if (!tokens.empty() && tokens.back() != u',') tokens.push_back(u',');
  return tokens;
}

}  // namespace

int ReadKeywordFile(std::u16string_view dataFolder, std::u16string_view keyword, int codePage, std::u16string* tokens) {
  if (!tokens) return -1;
  const std::u16string path = std::u16string(dataFolder) + u"\\" + std::u16string(kKeywordFileName);
  // Only a regular file is read: a folder or a pipe at the name is said like a missing file,
  // never waited on.
  std::string bytes;
  if (plat::ReadRegularFile(plat::ToFileSystemPath(path), bytes)) {
    CTavikDoc::ShowMessage(0, plat::MB_OK | plat::MB_ICONEXCLAMATION, std::u16string(kKeywordFileFailedText) + path);
    return -1;
  }
  if (keyword.empty()) return -2;
  tokens->clear();
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    end = end == std::string::npos ? bytes.size() : end + 1;
    const std::u16string line = plat::DecodeCodePage(std::string_view(bytes).substr(start, end - start), codePage).text;
    start = end;
    const std::size_t first = line.find(u',');
    if (first == std::u16string::npos) continue;  // a blank line or one without fields matches nothing
    if (std::u16string_view(line).substr(0, first).find(keyword) == std::u16string_view::npos) continue;
    const std::size_t second = line.find(u',', first + 1);
    const std::u16string_view count =
        std::u16string_view(line).substr(first + 1, second == std::u16string::npos ? std::u16string::npos : second - first - 1);
    *tokens = second == std::u16string::npos ? std::u16string() : TokensOf(std::u16string_view(line).substr(second + 1));
    // A negative count matches nothing, as no count does: it would read as one of the results
    // that are no count (the file could not be opened, no keyword).
    const int n = plat::ParseInt(count);
    return n < 0 ? 0 : n;
  }
  return 0;
}

bool PassesKeywordTokenFilter(std::u16string_view fileName, std::u16string_view tokens, int count) {
  std::size_t start = 0;
  for (int k = 0; k < count; ++k) {
    const std::size_t comma = tokens.find(u',', start);
    if (comma == std::u16string_view::npos) break;  // fewer tokens than the count says
    const std::u16string_view token = tokens.substr(start, comma - start);
    start = comma + 1;
    if (token.empty()) continue;
    if (fileName.find(u"[S]" + std::u16string(token) + u"_") != std::u16string_view::npos) return true;
  }
  return false;
}
