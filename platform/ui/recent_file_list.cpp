// The recent-file list: kept newest first in the settings, shortened to fit the menu.

#include "platform/ui/recent_file_list.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/base/text.h"
#include "platform/system/settings_store.h"

namespace plat {

namespace {

// Value names count from 1 while list positions count from 0, so index 0 is stored as "File1".
std::u16string EntryName(int index) { return u"File" + FromUtf8(std::to_string(index + 1)); }

}  // namespace

RecentFileList::RecentFileList(std::u16string keyPath, int size, int maxDisplayLength)
    : keyPath_(std::move(keyPath)), size_(size), maxDisplayLength_(maxDisplayLength) {}

// Rebuilds the list from the settings, and leaves it empty when the key cannot be opened. Missing,
// empty and repeated values are skipped and later ones close up: "File1" = a, "File2" empty,
// "File3" = a, "File4" = b gives the list a, b.
void RecentFileList::ReadList() {
  files_.clear();
  RegKey key;
  if (RegKey::Open(Hive::CurrentUser, keyPath_, KeyAccess::Read, key) != RegStatus::Success) return;
  for (int i = 0; i < size_; ++i) {
    std::u16string path;
    if (key.QueryString(EntryName(i), path) == RegStatus::Success && !path.empty() &&
        std::find(files_.begin(), files_.end(), path) == files_.end())
      files_.push_back(std::move(path));
  }
}

void RecentFileList::WriteList() const {
  RegKey key;
  if (RegKey::Create(Hive::CurrentUser, keyPath_, key) != RegStatus::Success) return;
  // The whole list in one change: one write of the settings, and one wait at most for their lock.
  std::vector<std::pair<std::u16string, std::optional<std::u16string>>> entries;
  // Goes through all size_ slots and not just the filled ones. With a size of 4 and two files,
  // "File3" and "File4" are passed as nullopt, so the change also covers slots that an earlier,
  // longer list filled.
  for (int i = 0; i < size_; ++i)
    entries.emplace_back(EntryName(i), i < GetSize() ? std::optional(files_[std::size_t(i)]) : std::nullopt);
  key.SetStrings(entries);
}

void RecentFileList::Add(std::u16string_view path) {
  if (path.empty()) return;
  std::erase(files_, path);
  files_.insert(files_.begin(), std::u16string(path));
  if (GetSize() > size_) files_.resize(std::size_t(size_));
  WriteList();
}

void RecentFileList::Remove(int index) {
  if (index < 0 || index >= GetSize()) return;
  files_.erase(files_.begin() + index);
  WriteList();
}

// An index outside the list throws std::out_of_range, from the at() in operator[]. The path is
// shortened before its ampersands are doubled, so the doubling does not count against
// maxDisplayLength_: "a&b.txt" at index 0 becomes "&1 a&&b.txt".
std::u16string RecentFileList::GetDisplayName(int index) const {
  std::u16string name;
  for (char16_t c : AbbreviateName((*this)[index], maxDisplayLength_)) {
    if (c == u'&') name += u'&';
    name += c;
  }
  return u"&" + FromUtf8(std::to_string(index + 1)) + u" " + name;
}

std::u16string RecentFileList::AbbreviateName(std::u16string_view path, int maxLength) {
  const std::size_t limit = std::size_t(std::max(maxLength, 0));
  if (path.size() <= limit) return std::u16string(path);
  // Without a slash, find_last_of returns npos and adding 1 wraps to 0, so nameAt == 0 means the
  // path is a bare file name.
  const std::size_t nameAt = path.find_last_of(u'/') + 1;
  const std::u16string_view name = path.substr(nameAt);
  // The root ("/" or nothing for a relative path), then "...", then the longest tail of folders.
  const std::u16string root = path.starts_with(u'/') ? u"/" : u"";
  const std::u16string dots = root + u"...";
  if (nameAt == 0 || dots.size() + 1 + name.size() > limit) return std::u16string(name);
  std::size_t tailAt = nameAt - 1;  // the separator before the name
  // Takes in one more folder per turn while the result still fits. "/home/user/docs/plan.txt" (24
  // characters) with a limit of 20: adding "/docs" makes 4 + 14 = 18, adding "/user" would make
  // 23, so the result is "/.../docs/plan.txt".
  while (tailAt > root.size()) {
    const std::size_t previous = path.find_last_of(u'/', tailAt - 1);
    if (previous == std::u16string_view::npos || dots.size() + (path.size() - previous) > limit) break;
    tailAt = previous;
  }
  return dots + std::u16string(path.substr(tailAt));
}

}  // namespace plat
