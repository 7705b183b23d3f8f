// Mount points from the mount table, and the user's trash in the freedesktop trash layout
// lays it out.

#include "platform/system/mount_table.h"

#include <mntent.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

namespace plat {
namespace fs = std::filesystem;

// Empty when the table cannot be opened. The entry getmntent returns is overwritten by its next
// call, so the mount point is copied into a path at once. A place mounted over twice is listed
// once, where it first appears.
std::vector<fs::path> MountPoints(const fs::path& table) {
  std::vector<fs::path> points;
  FILE* file = ::setmntent(table.c_str(), "r");
  if (file == nullptr) return points;
  while (const mntent* entry = ::getmntent(file)) {
    fs::path point(entry->mnt_dir);
    if (std::find(points.begin(), points.end(), point) == points.end()) points.push_back(std::move(point));
  }
  ::endmntent(file);
  return points;
}

// Repeated mount points are kept here, unlike in MountPoints, since their device or type may
// differ.
std::vector<MountEntry> MountEntries(const fs::path& table) {
  std::vector<MountEntry> entries;
  FILE* file = ::setmntent(table.c_str(), "r");
  if (file == nullptr) return entries;
  while (const mntent* entry = ::getmntent(file)) entries.push_back({entry->mnt_fsname, entry->mnt_dir, entry->mnt_type});
  ::endmntent(file);
  return entries;
}

namespace {

// The trash's info files percent-encode the original path.
std::string EncodePath(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Works byte by byte, unsigned so that the shift and isalnum get no negative value: a space
  // (0x20) becomes %20, and é in UTF-8 (C3 A9) becomes %C3%A9. Slashes stay as they are.
  for (unsigned char c : path) {
    if (std::isalnum(c) || std::string_view("/-_.~").find(char(c)) != std::string_view::npos) {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

fs::path TrashFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // A relative XDG_DATA_HOME is ignored, as if it were not set.
  if (data != nullptr && *data == '/') return fs::path(data) / "Trash";
  return fs::path(home != nullptr ? home : "/") / ".local" / "share" / "Trash";
}

}  // namespace

bool MoveToTrash(const fs::path& path, std::error_code& error) {
  const fs::path source = fs::absolute(path, error);
  if (error) return false;
  // The link itself is looked at, not its target, so a dangling link can be moved to the trash
  // too.
  if (!fs::exists(fs::symlink_status(source, error))) {
    if (!error) error = std::make_error_code(std::errc::no_such_file_or_directory);
    return false;
  }
  const fs::path trash = TrashFolder();
  fs::create_directories(trash / "files", error);
  if (!error) fs::create_directories(trash / "info", error);
  if (error) return false;

  // A free name: the original name, then name.2, name.3 ...; the info file is made exclusively
  // so that two deletions never take the same one.
  const std::string name = source.filename().string();
  for (int n = 1; n < 10000; ++n) {
    const std::string candidate = n == 1 ? name : name + "." + std::to_string(n);
    const fs::path info = trash / "info" / (candidate + ".trashinfo");
    FILE* file = std::fopen(info.c_str(), "wx");
    if (file == nullptr) continue;
    char when[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", &local);
    std::fprintf(file, "[Trash Info]\nPath=%s\nDeletionDate=%s\n", EncodePath(source.string()).c_str(), when);
    // The text is still buffered until fclose, so a full disk can first show here; the source is
    // moved only after this succeeds.
    const bool written = std::fclose(file) == 0;
    // A rename cannot cross file systems; such a source stays where it is and the error goes to
    // the caller.
    if (written) fs::rename(source, trash / "files" / candidate, error);
    if (!written || error) {
      if (!error) error = std::make_error_code(std::errc::io_error);
      // Without the move, the info file would describe nothing and keep its name taken.
      fs::remove(info);
      return false;
    }
    return true;
  }
  // Reached when none of the 9999 names could be claimed; the source has not been touched.
  error = std::make_error_code(std::errc::file_exists);
  return false;
}

}  // namespace plat
