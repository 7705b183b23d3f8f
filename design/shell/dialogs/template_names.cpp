// User template names: which group and file names are refused, and the saved name's extension.

#include "design/shell/dialogs/template_names.h"

namespace template_names {
namespace {

// Both checks return 0 for a usable name or a message id for the first rule it breaks, in the
// order empty, too long, forbidden character, while the extension helper checks nothing.
constexpr std::size_t kMaxNameLength = 64;
constexpr std::u16string_view kForbidden = u"\"\\/:,;*?<>|";

}  // namespace

std::uint32_t CheckGroupName(std::u16string_view name) {
  if (name.empty()) return 34075;
  if (name.size() > kMaxNameLength) return 34083;
  // A dot is refused anywhere in a group name but just at the front of a file name, so "a.b"
  // passes as a file name and fails here.
  if (name.find_first_of(kForbidden) != std::u16string_view::npos || name.find(u'.') != std::u16string_view::npos)
    return 43143;
  return 0;
}

std::uint32_t CheckFileName(std::u16string_view name) {
  if (name.empty()) return 34024;
  if (name.size() > kMaxNameLength) return 34083;
  if (name.front() == u'.' || name.find_first_of(kForbidden) != std::u16string_view::npos) return 34031;
  return 0;
}

std::u16string WithTemplateExtension(std::u16string name) {
  // The match is case-sensitive and needs a character before the extension: "a.lcb" becomes
  // "a.lpb", but a bare ".lcb" becomes ".lcb.lpb".
  if (name.size() >= 5 && name.ends_with(u".lpb")) return name;
  if (name.size() >= 5 && name.ends_with(u".lcb")) name.resize(name.size() - 4);
  return name + u".lpb";
}

}  // namespace template_names
