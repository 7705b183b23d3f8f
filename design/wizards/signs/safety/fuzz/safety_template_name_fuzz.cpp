// Hostile safety-sign template names (the input as UTF-8; a file name holds no NUL, so they are
// left out): the category and path come from the table, the line count is never negative, and a
// name that parses gives back a name that parses to the same parts.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "design/wizards/signs/safety/safety_template_name.h"
#include "platform/base/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  bytes.erase(std::remove(bytes.begin(), bytes.end(), '\0'), bytes.end());
  const std::u16string fileName = plat::FromUtf8(bytes);
  const int code = CategoryCodeOfName(fileName), path = WizardPathOfName(fileName);
  if (code < 0 || code > kSafetyNoCategory || path != (code <= 4 ? 0 : code <= 8 ? 1 : 2)) std::abort();
  if (code != kSafetyNoCategory && fileName.find(GetCategoryPrefix(code)) == std::u16string::npos) std::abort();
  const std::u16string tagged = ExtractTaggedPart(fileName, kSafetyTypeTag, kSafetyEndTag);
  if (!tagged.empty() && (!tagged.starts_with(kSafetyTypeTag) || !tagged.ends_with(kSafetyEndTag))) std::abort();

  SafetyTemplateName name;
  name.ResetWithFolder(u"folder");
  const bool parsed = name.ParseFileName(fileName);
  if (name.GetTextLineCount() < 0) std::abort();
  if (!parsed) return 0;
  SafetyTemplateName again;
  if (!again.ParseFileName(name.GetFileName()) || again.GetStem() != name.GetStem() ||
      again.GetTypePart() != name.GetTypePart() || again.GetTail() != name.GetTail() ||
      again.GetTextLineCount() != name.GetTextLineCount())
    std::abort();
  return 0;
}
