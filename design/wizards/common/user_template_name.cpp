// The checks and completion of a user template's name.
#include "design/wizards/common/user_template_name.h"

std::uint32_t CheckUserTemplateName(std::u16string_view name) {
  if (name.empty()) return kMsgEnterFileName;
  // Counts UTF-16 units, so a character that needs a surrogate pair uses two of the 64.
  if (name.size() >= 65) return kMsgFileNameTooLong;
  if (name.front() == u'.' || name.find_first_of(u"\\/:,;*?\"<>[]|") != std::u16string_view::npos)
    return kMsgIncorrectFileName;
  return 0;
}

std::u16string CompleteUserTemplateName(std::u16string_view name, std::u16string_view extension) {
  // Strictly longer, so a bare ".lgb" does not count as complete and becomes ".lgb.lgb".
  if (name.size() > extension.size() && name.ends_with(extension)) return std::u16string(name);
  return std::u16string(name) + std::u16string(extension);
}
