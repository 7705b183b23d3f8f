// Hostile user template groups: the input's NUL-separated fields (a file name holds no NUL) are a
// typed name and the names of the group's entries, each read as UTF-8; a field beginning with
// "/" is made a folder. The typed name is refused with one of its messages or completed with the
// extension; the listing holds exactly the group's files that end in the extension and have more
// than four characters after their first end tag, in name order.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "design/wizards/common/user_template_name.h"
#include "design/wizards/common/user_templates.h"
#include "platform/base/text.h"
#include "platform/system/tests/test_support.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fresh folder for each input, removed with what it holds when the input is done.
  const plat::testing::TempFolder scratch;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t at = input.find('\0');
  const std::u16string typed = plat::FromUtf8(input.substr(0, at));
  const std::uint32_t refused = CheckUserTemplateName(typed);
  if (refused != 0 && refused != kMsgEnterFileName && refused != kMsgFileNameTooLong && refused != kMsgIncorrectFileName)
    std::abort();
  if (refused == 0 && !CompleteUserTemplateName(typed, u".lgb").ends_with(u".lgb")) std::abort();

  const fs::path group = scratch.path() / "group";
  std::error_code ec;
  fs::create_directory(group);
  std::set<std::u16string> expected;
  for (int made = 0; at != std::string_view::npos && made < 32; ++made) {
    const std::size_t next = input.find('\0', at + 1);
    std::string_view field = input.substr(at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1);
    at = next;
    const bool folder = field.starts_with('/');
    if (folder) field.remove_prefix(1);
    std::string name = plat::ToUtf8(plat::FromUtf8(field));
    std::replace(name.begin(), name.end(), '/', '_');
    if (name.empty() || name == "." || name == ".." || name.size() > 255 || fs::exists(group / name, ec)) continue;
    if (folder) {
      fs::create_directory(group / name);
      continue;
    }
    if (FILE* file = std::fopen((group / name).c_str(), "wb")) std::fclose(file);
    const std::u16string text = plat::FromUtf8(name);
    const std::size_t end = text.find(u"[END]");
    if (text.ends_with(u".lgb") && text.size() > 4 && end != std::u16string::npos && text.size() - end - 5 > 4)
      expected.insert(text);
  }
  const auto listed = ListUserTemplates(group, u".lgb");
  std::set<std::u16string> got;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const UserTemplateFile& f = listed[i];
    if (i > 0 && !(listed[i - 1].fileName < f.fileName)) std::abort();
    if (f.userName != f.fileName.substr(f.fileName.find(u"[END]") + 5)) std::abort();
    got.insert(f.fileName);
  }
  if (got != expected) std::abort();
  return 0;
}
