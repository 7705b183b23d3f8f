// The user template store's first use.
#include "design/wizards/ghs/ghs_user_template_store.h"

#include <system_error>

#include "platform/base/path.h"

namespace fs = std::filesystem;

bool PrepareUserTemplateStore(const fs::path& root, std::u16string_view firstGroup) {
  std::error_code ec;
  fs::create_directories(root, ec);
  if (!fs::is_directory(root, ec)) return false;
  for (const auto& entry : fs::directory_iterator(root, ec))
    if (entry.is_directory(ec)) return true;
  return fs::create_directory(root / plat::ToFileSystemPath(firstGroup), ec) || !ec;
}
