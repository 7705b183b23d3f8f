// Hostile user template stores: the input's NUL-separated fields are the names of the store's
// entries, each read as UTF-8; a field beginning with "/" is made a folder (a group), any other
// a file. The groups are listed exactly, in name order; preparing the store keeps what is there
// and leaves it with a group: the first group made only where there was none, and a store whose
// first group's name is taken by a file refused, nothing made.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "design/document/dialogs/template_folders.h"
#include "design/wizards/common/user_templates.h"
#include "platform/base/text.h"
#include "platform/system/tests/test_support.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fresh folder for each input, removed with what it holds when the input is done.
  const plat::testing::TempFolder scratch;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const fs::path root = scratch / "store";
  fs::create_directory(root);
  std::vector<std::u16string> groups;
  std::size_t entries = 0;
  bool firstTaken = false;
  std::error_code ec;
  for (std::size_t at = 0, made = 0; at <= input.size() && made < 32; ++made) {
    std::size_t next = input.find('\0', at);
    if (next == std::string_view::npos) next = input.size();
    std::string_view field = input.substr(at, next - at);
    at = next + 1;
    const bool folder = field.starts_with('/');
    if (folder) field.remove_prefix(1);
    std::string name = plat::ToUtf8(plat::FromUtf8(field));
    std::replace(name.begin(), name.end(), '/', '_');
    if (name.empty() || name == "." || name == ".." || name.size() > 255 || fs::exists(root / name, ec)) continue;
    ++entries;
    if (folder) {
      fs::create_directory(root / name);
      groups.push_back(plat::FromUtf8(name));
    } else if (FILE* file = std::fopen((root / name).c_str(), "wb")) {
      std::fclose(file);
      firstTaken = firstTaken || name == "User";
    }
  }
  std::sort(groups.begin(), groups.end());
  if (template_folders::ListGroups(root) != groups) std::abort();

  const bool prepared = PrepareUserTemplateStore(root, u"User");
  const std::vector<std::u16string> after = template_folders::ListGroups(root);
  std::size_t now = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root, ec)) ++now;
  if (!groups.empty()) {
    if (!prepared || after != groups || now != entries) std::abort();
  } else if (firstTaken) {
    if (prepared || !after.empty() || now != entries) std::abort();
  } else if (!prepared || after != std::vector<std::u16string>{u"User"} || now != entries + 1) {
    std::abort();
  }
  return 0;
}
