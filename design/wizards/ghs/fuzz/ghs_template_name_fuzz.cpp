// Hostile GHS template names (the input as UTF-8; a file name holds no NUL, so they are left out):
// a name that parses splits at its first end tag and first extension, and the name it gives back
// parses to the same parts.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "design/wizards/ghs/ghs_template_name.h"
#include "platform/base/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  bytes.erase(std::remove(bytes.begin(), bytes.end(), '\0'), bytes.end());
  const std::u16string fileName = plat::FromUtf8(bytes);
  GhsTemplateName name;
  name.ResetWithFolder(u"folder");
  if (name.SetFromFileName(fileName, u"templates") != 1) {
    // Refused only for want of the end tag or the extension.
    if (fileName.find(u"[END]") != std::u16string::npos && fileName.find(u".lgb") != std::u16string::npos) std::abort();
    return 0;
  }
  if (!name.GetHead().ends_with(u"[END]") || name.GetHead().find(u"[END]") + 5 != name.GetHead().size()) std::abort();
  if (name.GetTemplateFolder() != u"templates" || name.GetPath() != u"templates\\" + name.GetFileName()) std::abort();
  GhsTemplateName again;
  if (!again.ParseFileName(name.GetFileName()) || again.GetHead() != name.GetHead() || again.GetTail() != name.GetTail())
    std::abort();
  return 0;
}
