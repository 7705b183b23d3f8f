#pragma once
// The framework's list of recently used files: newest first, kept in a settings key as the
// values "File1", "File2" ..., and shown in a menu as "&1 name" with long paths shortened.

#include <string>
#include <string_view>
#include <vector>

namespace plat {

class RecentFileList {
 public:
  // `keyPath`: the user's settings key that holds the list; `size`: how many files it keeps;
  // `maxDisplayLength`: the longest name a menu shows.
  RecentFileList(std::u16string keyPath, int size, int maxDisplayLength);

  void ReadList();
  // Puts `path` first (moving it up when listed) and stores the list.
  void Add(std::u16string_view path);
  // Removes entry `index` and stores the list.
  void Remove(int index);
  int GetSize() const { return int(files_.size()); }
  const std::u16string& operator[](int index) const { return files_.at(std::size_t(index)); }
  // The menu text of entry `index`: its number as the mnemonic, then the shortened path (with
  // its ampersands doubled).
  std::u16string GetDisplayName(int index) const;

  // A path shortened to `maxLength` characters: the root, "...", and as many trailing folders as
  // fit before the file name; the file name alone when even that is too long.
  static std::u16string AbbreviateName(std::u16string_view path, int maxLength);

 private:
  void WriteList() const;
  std::u16string keyPath_;
  int size_;
  int maxDisplayLength_;
  std::vector<std::u16string> files_;
};

}  // namespace plat
