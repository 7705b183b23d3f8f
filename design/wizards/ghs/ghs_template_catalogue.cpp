#include "design/wizards/ghs/ghs_template_catalogue.h"

#include "design/wizards/ghs/ghs_text_table.h"
#include "design/wizards/ghs/keyword_list.h"
#include "platform/base/text.h"
#include "platform/base/path.h"
#include "platform/base/wildcard.h"

namespace {

constexpr int kNoKeyword = -2;

std::u16string_view TagPiece(int choice, std::u16string_view all, std::u16string_view yes, std::u16string_view none) {
  switch (choice) {
    case kGhsTagAll: return all;
    case kGhsTagYes: return yes;
    case kGhsTagNone: return none;
    default: return {};
  }
}

}  // namespace

void BuildSearchPatterns(int countChoice, int signalWord, int supplier, int identifier,
                         std::vector<std::u16string>* patterns) {
  const std::u16string tags = std::u16string(TagPiece(signalWord, u"[W]*_", u"[W]1_", u"[W]0_")) +
                              std::u16string(TagPiece(supplier, u"[S]*_", u"[S]1_", u"[S]0_")) +
                              std::u16string(TagPiece(identifier, u"[R]*_", u"[R]1_", u"[R]0_"));
  const auto pattern = [&](std::u16string_view count) {
    return u"*[GHS]*_" + std::u16string(count) + tags + u"*" + std::u16string(kGhsTemplateExtension);
  };
  if (countChoice < 0 || countChoice > 9) {
    patterns->push_back(pattern({}));
    return;
  }
  for (int count = countChoice; count <= 9; ++count) {
    patterns->push_back(pattern(u"[P]" + std::u16string(1, char16_t(u'0' + count)) + u"_"));
  }
}

int ScanTemplateFolder(std::u16string_view folder, std::u16string_view pattern, std::u16string_view tokens,
                       int tokenCount, std::vector<GhsTemplateRow>* rows) {
  const std::filesystem::path dir = plat::ToFileSystemPath(folder);
  const auto found = plat::FindMatchingFiles(dir, pattern);
  if (!found || tokenCount == 0) return 0;
  const std::u16string dirText = plat::FromFileSystemPath(dir);
  int added = 0;
  for (const std::u16string& name : *found) {
    if (tokenCount != kNoKeyword && !PassesKeywordTokenFilter(name, tokens, tokenCount)) continue;
    rows->push_back({plat::Format(u"%d", int(rows->size())), name, dirText});
    ++added;
  }
  return added;
}
