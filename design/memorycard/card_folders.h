#pragma once
// The memory card's folder rules: the card's root folder named by the model, second-tier folders
// holding the saved job files (".bxr"), names of 1 to 8 characters that are all double-byte
// (code 256 or more); and the removable volumes of the mount table that can hold a card.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "design/shell/model_flags.h"

namespace card {

inline constexpr std::u16string_view kExtension = u".bxr";

// The first-tier folder of the model's card ("TAVIK" unless a model bit names another).
std::u16string RootFolderName(ModelFlags model);
// 1 to 8 characters, none with a code below 256.
bool IsCardName(std::u16string_view name);

// A folder as the dialog keeps it: always with a trailing '/'.
std::u16string WithSlash(std::u16string path);

// The volume of the card whose folder `path` lies on (its mount point with a trailing '/'):
// the longest of `volumes` that begins `path`; empty when none.
std::u16string VolumeOf(std::u16string_view path, const std::vector<std::u16string>& volumes);
// The depth of a folder below its volume: the volume 0, its root folder 1, a folder in that 2;
// -1 when the path is not on the volume. `firstTier` takes the name of the first-tier folder.
int CountFolderDepth(std::u16string_view folder, std::u16string_view volume, std::u16string* firstTier = nullptr);

// Which of the folder buttons and Save a folder of that depth allows.
struct FolderButtons {
  bool create = false, save = false, remove = false, rename = false;
};
FolderButtons ButtonsForDepth(int depth, bool firstIsRoot, bool selectedIsCardName);

// "1,234,567" and "2024/03/07 09:05" (local time).
std::u16string FormatThousands(std::uint32_t value);
std::u16string FormatFileTime(std::time_t time);

// The mounted volumes that can hold a card: a FAT or exFAT file system, or a volume the desktop
// mounted under /media or /run/media. Each with a trailing '/'.
std::vector<std::u16string> RemovableVolumes();

// Tests give their own mount table for the life of the object.
class ScopedCardMountTable {
 public:
  explicit ScopedCardMountTable(std::filesystem::path table);
  ~ScopedCardMountTable();
  ScopedCardMountTable(const ScopedCardMountTable&) = delete;
  ScopedCardMountTable& operator=(const ScopedCardMountTable&) = delete;

 private:
  std::filesystem::path previous_;
};

// The job file of a card output: the driver writes the job beside the chosen file under a
// temporary name, and only a whole job replaces the file, so that a failed or stopped job leaves
// the card's earlier file as it was.
class CardJobFile {
 public:
  explicit CardJobFile(std::u16string target);
  ~CardJobFile();  // a job file not committed is removed
  CardJobFile(const CardJobFile&) = delete;
  CardJobFile& operator=(const CardJobFile&) = delete;

  const std::u16string& target() const { return target_; }
  // Where the driver writes; no file there yet.
  const std::u16string& writing() const { return writing_; }
  // The written job replaces the target at once; false (the target untouched) when there is no
  // job file or it cannot be moved.
  bool Commit();

 private:
  std::u16string target_, writing_;
  bool done_ = false;
};

}  // namespace card
