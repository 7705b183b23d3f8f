// Listing the user template folder: its groups and their files, in a stable order.

#include "design/document/dialogs/template_folders.h"

#include <algorithm>
#include <system_error>

#include "design/shell/tavik_app.h"
#include "platform/base/text.h"

namespace fs = std::filesystem;

namespace template_folders {
namespace {

// The entries of a folder that pass `keep`, in name order (the system's order is no order).
template <class Keep>
std::vector<std::u16string> ListFolder(const fs::path& folder, Keep keep) {
  std::vector<std::u16string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (keep(entry)) names.push_back(plat::FromUtf8(entry.path().filename().string()));
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

bool IsReadableFolder(const fs::path& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  return !ec && fs::is_directory(folder, ec);
}

std::vector<std::u16string> ListGroups(const fs::path& folder) {
  return ListFolder(folder, [](const fs::directory_entry& e) {
    std::error_code ec;
    return e.is_directory(ec);
  });
}

std::vector<std::u16string> ListFilesWithExtension(const fs::path& group, std::string_view extension) {
  return ListFolder(group, [extension](const fs::directory_entry& e) {
    std::error_code ec;
    return e.is_regular_file(ec) && e.path().extension() == extension;
  });
}

std::vector<std::u16string> ListFiles(const fs::path& group) {
  std::vector<std::u16string> files;
  for (const char* extension : {".lcb", ".lpb"}) {
    const auto some = ListFilesWithExtension(group, extension);
    files.insert(files.end(), some.begin(), some.end());
  }
  return files;
}

int GroupIndexOr0(const std::vector<std::u16string>& groups, std::u16string_view name) {
  const auto at = std::find(groups.begin(), groups.end(), name);
  return at == groups.end() ? 0 : static_cast<int>(at - groups.begin());
}

fs::path FallbackFolder() { return fs::path(plat::ToUtf8(CTavikApp::GetModuleFolder())) / "MyFolder"; }

}  // namespace template_folders
