#pragma once
// Paths as the system stores them ("C:\Labels\a.lpb", "Template\b.lpb") and as the file system
// holds them.

#include <filesystem>
#include <string>
#include <string_view>

namespace plat {

// A path cut into drive ("C:"), folder (up to and including the last separator), name and
// extension (from the last dot of the name, dot included). Either separator is accepted.
struct PathParts {
  std::u16string drive;
  std::u16string folder;
  std::u16string name;
  std::u16string extension;
};
PathParts SplitPath(std::u16string_view path);

// The reverse of SplitPath: a backslash is added after a folder that lacks a separator and a dot
// before an extension that lacks one.
std::u16string MakePath(std::u16string_view drive, std::u16string_view folder, std::u16string_view name,
                        std::u16string_view extension);

// Joins two stored paths with one backslash between them.
std::u16string JoinPath(std::u16string_view folder, std::u16string_view name);

// A stored path on the file system: backslashes become slashes and a drive letter is dropped
// ("C:\Labels\a.lpb" -> "/Labels/a.lpb"). A relative path is taken relative to `base`. When the
// path does not exist as written, each component is matched ignoring case, as the stored paths
// were written for a file system that ignores case.
std::filesystem::path ToFileSystemPath(std::u16string_view stored, const std::filesystem::path& base = {});

// A file-system path as UTF-16 text (file names on disk are UTF-8).
std::u16string FromFileSystemPath(const std::filesystem::path& path);

// The folder of the running executable.
std::filesystem::path ProgramFolder();

}  // namespace plat
