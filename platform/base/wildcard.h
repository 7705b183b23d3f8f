#pragma once
// File-name wildcards as the stored patterns were written for: '*' stands for any run of
// characters, '?' for exactly one, every other character (brackets included) for itself, and
// letter case does not count. POSIX glob and fnmatch read brackets as classes and count case, so
// they would miss names such as "A[GHS]x_[P]2_[END].lgb".

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

bool MatchWildcard(std::u16string_view pattern, std::u16string_view name);

// The names (without folder) of the files of `folder` that match `pattern`, directories left
// out, in name order ignoring case (exact order breaks ties): a Linux folder lists its entries in
// no useful order, and callers that take "the first match" must get the same one on every run.
// Nullopt when the folder cannot be read.
std::optional<std::vector<std::u16string>> FindMatchingFiles(const std::filesystem::path& folder,
                                                             std::u16string_view pattern);

}  // namespace plat
