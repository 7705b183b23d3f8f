#pragma once
// The user template folder on disk: one level of group folders, each holding template (.lcb) and
// label (.lpb) files.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace template_folders {

bool IsReadableFolder(const std::filesystem::path& folder);
// The group folders, in name order.
std::vector<std::u16string> ListGroups(const std::filesystem::path& folder);
// The files of a group ending in `extension` (".pcf"), in name order.
std::vector<std::u16string> ListFilesWithExtension(const std::filesystem::path& group, std::string_view extension);
// The template files, then the label files of a group, each in name order.
std::vector<std::u16string> ListFiles(const std::filesystem::path& group);
// Where `name` stands among `groups` (exactly); the first group when it is not there.
int GroupIndexOr0(const std::vector<std::u16string>& groups, std::u16string_view name);
// "MyFolder" in the program folder: where the templates go when the chosen folder is unusable.
std::filesystem::path FallbackFolder();

}  // namespace template_folders
