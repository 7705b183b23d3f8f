/*
 * Splits a template file name into stem, type part, tail and extension, joins the parts again, and
 * reads the category and the line count out of names. ParseFileName fills the stored parts, and
 * the file name, the line count and the variant search are built from them, so a name has to be
 * parsed first. SelectSubTemplateVariant also needs the sub-template folder and replaces the type
 * part alone. The free functions work on plain text and keep no state.
 */
#include "design/wizards/signs/safety/safety_template_name.h"

#include <climits>

#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "design/wizards/ghs/ghs_template_name.h"
#include "platform/base/text.h"
#include "platform/ui/ui_types.h"

namespace {

void ShowExclamation(std::uint32_t id, std::u16string text) {
  CTavikDoc::ShowMessage(id, plat::MB_OK | plat::MB_ICONEXCLAMATION, std::move(text));
}

}  // namespace

// The start tag is looked for only before the first end tag, so "[END]a[TYPE]b[END]" gives
// nothing, while "a[TYPE]b[END]c" gives "[TYPE]b[END]".
std::u16string ExtractTaggedPart(std::u16string_view text, std::u16string_view startTag, std::u16string_view endTag) {
  const std::size_t end = text.find(endTag);
  if (end == std::u16string_view::npos) return {};
  const std::u16string_view head = text.substr(0, end + endTag.size());
  const std::size_t start = head.find(startTag);
  if (start == std::u16string_view::npos) return {};
  return std::u16string(head.substr(start));
}

int CategoryCodeOfName(std::u16string_view text) {
  if (text.empty()) return kSafetyNoCategory;
  for (const SafetyCategory& c : kSafetyCategoryTable)
    if (text.find(c.prefix) != std::u16string_view::npos) return c.code;
  return kSafetyNoCategory;
}

// Codes 0 to 4 give 0, codes 5 to 8 give 1, and kSafetyNoCategory, which is 9, falls through to 2.
int WizardPathOfName(std::u16string_view text) {
  const int code = CategoryCodeOfName(text);
  return code <= 4 ? 0 : code <= 8 ? 1 : 2;
}

std::u16string_view GetCategoryPrefix(int code) {
  for (const SafetyCategory& c : kSafetyCategoryTable)
    if (c.code == code) return c.prefix;
  return u"[*]_";
}

bool SafetyTemplateName::ResetWithFolder(std::u16string_view folder) {
  m_templateFolder.clear();
  SetSubTemplateFolder(folder);
  m_stem.clear();
  m_typePart.clear();
  m_tail.clear();
  m_extension = kSafetyTemplateExtension;
  return true;
}

bool SafetyTemplateName::SetSubTemplateFolder(std::u16string_view folder) {
  m_subTemplateFolder = folder;
  return true;
}

// "S[TYPE]T[END]X.lsb" gives the stem "S", the type part "[TYPE]T[END]" and the tail "X". Parts
// are stored as they are found, so after a false return some may already be new; a caller that
// needs the old name keeps a copy.
bool SafetyTemplateName::ParseFileName(std::u16string_view fileName) {
  const std::size_t type = fileName.find(kSafetyTypeTag);
  if (type == std::u16string_view::npos) return false;
  m_stem = fileName.substr(0, type);
  std::u16string typePart = ExtractTaggedPart(fileName, kSafetyTypeTag, kSafetyEndTag);
  if (typePart.empty()) return false;
  m_typePart = std::move(typePart);
  const std::size_t extension = fileName.find(kSafetyTemplateExtension);
  if (extension == std::u16string_view::npos) return false;
  const std::u16string_view beforeExtension = fileName.substr(0, extension);
  const std::size_t end = beforeExtension.find(kSafetyEndTag);
  if (end == std::u16string_view::npos) return false;
  m_tail = beforeExtension.substr(end + kSafetyEndTag.size());
  return true;
}

int SafetyTemplateName::SetFromFileName(std::u16string_view fileName, std::u16string_view folder) {
  if (!ParseFileName(fileName)) {
    ShowExclamation(kMsgInvalidFileName, CTavikApp::LoadStringRes(kMsgInvalidFileName) + std::u16string(fileName));
    return 0;
  }
  m_templateFolder = folder;
  return 1;
}

bool SafetyTemplateName::IsValid() const {
  return !m_templateFolder.empty() && !m_subTemplateFolder.empty() && !GetFileName().empty() && !m_stem.empty() &&
         !m_typePart.empty();
}

std::u16string SafetyTemplateName::GetFileName() const { return m_stem + m_typePart + m_tail + m_extension; }

std::u16string SafetyTemplateName::GetPath() const { return m_templateFolder + u"\\" + GetFileName(); }

// Reads the digits after "[T]", or after the first two characters when there is no such tag:
// "[T]12_" gives 12 and "ab3_" gives 3. No digits give 0.
int SafetyTemplateName::GetTextLineCount() const {
  const std::size_t tag = m_stem.find(u"[T]");
  std::u16string_view rest = m_stem;
  rest = tag == std::u16string::npos ? rest.substr(std::min<std::size_t>(2, rest.size())) : rest.substr(tag + 3);
  rest = rest.substr(0, rest.find(u'_'));
  // A long run of digits counts no text lines a template has: it stays at the largest count.
  int count = 0;
  for (char16_t c : rest) {
    if (c < u'0' || c > u'9') break;
    const int digit = c - u'0';
    // The limit is tested before the multiplication: 214748364 followed by 8 would overflow, so it
    // becomes INT_MAX, and further digits leave it there.
    count = count > (INT_MAX - digit) / 10 ? INT_MAX : count * 10 + digit;
  }
  return count;
}

std::u16string SafetyTemplateName::FindSubTemplateFile(std::u16string_view pattern) const {
  return FindSubTemplateIn(m_subTemplateFolder, pattern);
}

std::u16string SafetyTemplateName::GetSubTemplatePath() const {
  return m_subTemplateFolder + u"\\" + FindSubTemplateFile(m_stem + m_typePart + u"*" + m_extension);
}

bool SafetyTemplateName::SelectSubTemplateVariant(int mainLines, int subLines) {
  // With 2 and 1 the pattern is the stem followed by "[TYPE]*_[MT]2[ST]1_[END]*.lsb". When nothing
  // matches, the type part stays as it was.
  const std::u16string pattern = m_stem + std::u16string(kSafetyTypeTag) + u"*_" +
                                 plat::Format(u"[MT]%d[ST]%d_", mainLines, subLines) + std::u16string(kSafetyEndTag) +
                                 u"*" + m_extension;
  const std::u16string name = FindSubTemplateFile(pattern);
  if (name.empty()) {
    ShowExclamation(0, std::u16string(kNoVariantText));
    return false;
  }
  std::u16string typePart = ExtractTaggedPart(name, kSafetyTypeTag, kSafetyEndTag);
  if (typePart.empty()) return false;
  m_typePart = std::move(typePart);
  return true;
}
