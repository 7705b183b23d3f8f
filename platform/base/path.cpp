/*
 * Cuts, builds and joins stored UTF-16 paths as plain text, and converts between them and
 * file-system paths through UTF-8. Splitting and joining never touch the disk, whereas
 * ToFileSystemPath searches folders for names that differ only in case.
 */
#include "path.h"

#include <system_error>

#include "text.h"

namespace plat {
namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

}  // namespace

PathParts SplitPath(std::u16string_view path) {
  PathParts parts;
  if (path.size() >= 2 && path[1] == u':') {
    parts.drive = path.substr(0, 2);
    path.remove_prefix(2);
  }
  const auto lastSep = path.find_last_of(u"\\/");
  if (lastSep != std::u16string_view::npos) {
    parts.folder = path.substr(0, lastSep + 1);
    path.remove_prefix(lastSep + 1);
  }
  // The folder is already cut off, so a dot in a folder name starts no extension. A name such as
  // ".lpb" is all extension and leaves the name empty.
  const auto dot = path.rfind(u'.');
  if (dot != std::u16string_view::npos) {
    parts.extension = path.substr(dot);
    path = path.substr(0, dot);
  }
  parts.name = path;
  return parts;
}

std::u16string MakePath(std::u16string_view drive, std::u16string_view folder, std::u16string_view name,
                        std::u16string_view extension) {
  std::u16string out(drive);
  // Without a folder no separator is added, so "C:" and "a" give "C:a".
  if (!folder.empty()) {
    out.append(folder);
    if (!IsSeparator(folder.back())) out.push_back(u'\\');
  }
  out.append(name);
  if (!extension.empty()) {
    if (extension.front() != u'.') out.push_back(u'.');
    out.append(extension);
  }
  return out;
}

std::u16string JoinPath(std::u16string_view folder, std::u16string_view name) {
  while (!name.empty() && IsSeparator(name.front())) name.remove_prefix(1);
  std::u16string out(folder);
  // An empty folder gets no backslash, which would turn a relative name into a rooted one.
  if (!out.empty() && !IsSeparator(out.back())) out.push_back(u'\\');
  out.append(name);
  return out;
}

std::u16string FromFileSystemPath(const std::filesystem::path& path) { return FromUtf8(path.native()); }

std::filesystem::path ToFileSystemPath(std::u16string_view stored, const std::filesystem::path& base) {
  bool absolute = false;
  if (stored.size() >= 2 && stored[1] == u':') {
    stored.remove_prefix(2);
    // A drive makes the path absolute even without a separator after it: "C:a.lpb" becomes
    // "/a.lpb".
    absolute = true;
  }
  std::string utf8 = ToUtf8(stored);
  for (char& c : utf8)
    if (c == '\\') c = '/';
  if (!utf8.empty() && utf8.front() == '/') absolute = true;
  std::filesystem::path written = absolute ? std::filesystem::path("/") / std::filesystem::path(utf8).relative_path()
                                           : (base.empty() ? std::filesystem::path(utf8) : base / utf8);
  // Resolves "." and inner ".." as text, so that the walk below meets mostly real names.
  written = written.lexically_normal();
  std::error_code ec;
  if (std::filesystem::exists(written, ec)) return written;

  // Walk the components, taking the entry whose name matches ignoring case where the exact one is
  // missing; stop matching at the first component that is found in neither form.
  std::filesystem::path resolved = written.root_path();
  bool matching = true;
  for (const auto& component : written.relative_path()) {
    std::filesystem::path candidate = resolved / component;
    // After a component has no match, the rest is appended as written, so the result may name a
    // path that does not exist.
    if (matching && !std::filesystem::exists(candidate, ec)) {
      matching = false;
      const std::u16string wanted = FromUtf8(component.native());
      // With the error code, a folder that cannot be opened yields no entries. If several names
      // match, the first one listed wins.
      for (const auto& entry : std::filesystem::directory_iterator(resolved.empty() ? "." : resolved, ec)) {
        if (EqualsNoCase(FromUtf8(entry.path().filename().native()), wanted)) {
          candidate = resolved / entry.path().filename();
          matching = true;
          break;
        }
      }
    }
    resolved = candidate;
  }
  return resolved;
}

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Falls back to the current directory when the link cannot be read.
  return ec ? std::filesystem::current_path() : exe.parent_path();
}

}  // namespace plat
