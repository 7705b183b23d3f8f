#pragma once
// The name rules of user templates: group (folder) names, template file names and the
// extension a saved template takes.

#include <cstdint>
#include <string>
#include <string_view>

namespace template_names {

// 0 when the group name may be used, else the message that says why not.
std::uint32_t CheckGroupName(std::u16string_view name);
// 0 when the template file name may be used, else the message that says why not.
std::uint32_t CheckFileName(std::u16string_view name);
// The name the template is saved under: ".lpb" kept, ".lcb" replaced, otherwise ".lpb" added.
std::u16string WithTemplateExtension(std::u16string name);

}  // namespace template_names
