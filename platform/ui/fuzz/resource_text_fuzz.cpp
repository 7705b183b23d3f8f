// Hostile resource text: the resource file reader, and the dialog and menu readers that take its
// blocks. Whatever is refused must say why; whatever reads must read the same way again.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/system/resources.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/menu.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  plat::ResourceSet set;
  std::string error;
  if (!set.Parse(text, "/nonexistent-resource-folder", &error) && error.empty()) abort();

  error.clear();
  const auto dialog = plat::DialogTemplate::Parse(text, &error);
  if (!dialog && error.empty()) abort();
  if (dialog && !plat::DialogTemplate::Parse(text)) abort();

  error.clear();
  const auto menu = plat::Menu::Parse(text, &error);
  if (!menu && error.empty()) abort();
  return 0;
}
