// The user template stores: their parameter sets, first use and listing.
#include "design/wizards/common/user_templates.h"

#include <system_error>

#include "design/document/dialogs/template_folders.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "platform/base/path.h"
#include "platform/base/text.h"

namespace fs = std::filesystem;

namespace {
// Creates a store's folders at first use and lists a group's templates, splitting each file name
// at this tag.
constexpr std::u16string_view kEndTag = u"[END]";
}  // namespace

// The folder's address comes from a function, so theApp() is called on use and not while this
// constant is initialised.
const UserTemplateStoreKind kGhsUserTemplates{
    562, 563, u".lgb", kSetGhsWizardTemplate, [] { return &theApp().m_ghsTemplateFolder; },
    u"RazEzuruzo\\MyFolder", u"GHS Labels", 6803, 6805, 6804, 6806, 6500};
const UserTemplateStoreKind kSafetySignUserTemplates{
    463, 464, u".lsb", kSetSafetySignTemplate, [] { return &theApp().m_safetySignTemplateFolder; },
    u"RirezIvad\\MyFolder", u"Safety Signs", 2557, 2559, 2558, 2560, 2561};

bool PrepareUserTemplateStore(const fs::path& root, std::u16string_view firstGroup) {
  std::error_code ec;
  fs::create_directories(root, ec);
  // This check decides, since create_directories also returns false for a folder that already
  // exists.
  if (!fs::is_directory(root, ec)) return false;
  for (const auto& entry : fs::directory_iterator(root, ec))
    if (entry.is_directory(ec)) return true;
  return fs::create_directory(root / plat::ToFileSystemPath(std::u16string(firstGroup)), ec) || !ec;
}

std::vector<UserTemplateFile> ListUserTemplates(const fs::path& group, std::u16string_view extension) {
  std::vector<UserTemplateFile> files;
  for (std::u16string& name : template_folders::ListFilesWithExtension(group, plat::ToUtf8(std::u16string(extension)))) {
    const std::size_t end = name.find(kEndTag);
    // Four is the extension's length: "A[END].lgb" leaves 4 characters and is skipped,
    // "A[END]x.lgb" leaves 5 and is listed.
    if (end == std::u16string::npos || name.size() - end - kEndTag.size() <= 4) continue;
    // The user's part is copied out before `name` is moved from; braces evaluate left to right.
    files.push_back({name.substr(end + kEndTag.size()), std::move(name)});
  }
  return files;
}
