// The memory card's folder rules and volumes.

#include "design/memorycard/card_folders.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/mount_table.h"
#include "platform/system/shared_memory.h"

namespace card {
namespace fs = std::filesystem;

namespace {

// Holds the card's naming and depth rules, finds the volumes a card may be on, and keeps a job
// under a temporary name until it replaces the chosen file. Folder paths get a trailing slash
// before they are compared, so a prefix match ends at a whole folder name. RemovableVolumes reads
// the table named by the static path here, which ScopedCardMountTable swaps and puts back. A
// CardJobFile needs a successful Commit before it is destroyed, or the written job is removed.
fs::path& MountTable() {
  static fs::path table = "/proc/self/mounts";
  return table;
}

}  // namespace

std::u16string RootFolderName(ModelFlags model) {
  static constexpr std::array<std::pair<int, std::u16string_view>, 8> kNames = {{
      {10, u"ZK3A_2"}, {9, u"ZK2A_2"}, {11, u"QLPA1_3"}, {12, u"QLPB1_3"},
      {13, u"QLPC1"}, {19, u"VN1AJ"}, {18, u"QLPB1_4"}, {17, u"QLPC1_2"},
  }};
  const std::uint32_t low = std::uint32_t(model);
  // The first entry whose bit is set wins, so the order of the table matters: with bits 9 and 10
  // both set the name is "ZK3A_2".
  for (const auto& [bit, name] : kNames)
    if (low & (std::uint32_t{1} << bit)) return std::u16string(name);
  return u"TAVIK";
}

bool IsCardName(std::u16string_view name) {
  return !name.empty() && name.size() <= 8 && std::all_of(name.begin(), name.end(), [](char16_t c) { return c >= 256; });
}

std::u16string WithSlash(std::u16string path) {
  if (path.empty() || path.back() != u'/') path += u'/';
  return path;
}

std::u16string VolumeOf(std::u16string_view path, const std::vector<std::u16string>& volumes) {
  const std::u16string folder = WithSlash(std::u16string(path));
  std::u16string best;
  // With a slash on both sides, "/media/ab/" does not match a volume "/media/a"; of nested volumes
  // the longest wins.
  for (const std::u16string& v : volumes)
    if (folder.starts_with(WithSlash(v)) && v.size() > best.size()) best = WithSlash(v);
  return best;
}

int CountFolderDepth(std::u16string_view folder, std::u16string_view volume, std::u16string* firstTier) {
  const std::u16string path = WithSlash(std::u16string(folder));
  const std::u16string root = WithSlash(std::u16string(volume));
  if (!path.starts_with(root)) return -1;
  const std::u16string_view below = std::u16string_view(path).substr(root.size());
  // One slash per folder: "/media/c/TAVIK/AB/" on "/media/c/" leaves "TAVIK/AB/", which gives
  // depth 2 and the first tier "TAVIK".
  const int depth = int(std::count(below.begin(), below.end(), u'/'));
  if (firstTier) *firstTier = depth > 0 ? std::u16string(below.substr(0, below.find(u'/'))) : std::u16string();
  return depth;
}

FolderButtons ButtonsForDepth(int depth, bool firstIsRoot, bool selectedIsCardName) {
  FolderButtons b;
  // The values stand in the order create, save, remove, rename. Depths 0 and -1 match no case and
  // leave all four off.
  if (depth == 1) b = {firstIsRoot, false, true, true};
  else if (depth == 2) b = {false, firstIsRoot && selectedIsCardName, true, true};
  else if (depth >= 3) b = {false, false, true, false};
  return b;
}

std::u16string FormatThousands(std::uint32_t value) {
  std::string digits = std::to_string(value), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where a multiple of three digits remains: "1234567" gets one before the 2
    // and one before the 5. The test of i keeps "123456" from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return plat::FromUtf8(out);
}

std::u16string FormatFileTime(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  char text[64];  // room for the widest value of every field, far-off years included
  std::snprintf(text, sizeof text, "%d/%02d/%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min);
  return plat::FromUtf8(text);
}

std::vector<std::u16string> RemovableVolumes() {
  std::vector<std::u16string> volumes;
  for (const plat::MountEntry& e : plat::MountEntries(MountTable())) {
    const std::string point = e.point.string();
    const bool fat = e.type == "vfat" || e.type == "msdos" || e.type == "exfat" || e.type == "fat";
    const bool desktop = point.starts_with("/media/") || point.starts_with("/run/media/");
    // The root file system is left out even when its type is FAT.
    if (point == "/" || !(fat || desktop)) continue;
    const std::u16string volume = WithSlash(plat::FromFileSystemPath(e.point));
    if (std::find(volumes.begin(), volumes.end(), volume) == volumes.end()) volumes.push_back(volume);
  }
  return volumes;
}

ScopedCardMountTable::ScopedCardMountTable(fs::path table) : previous_(std::exchange(MountTable(), std::move(table))) {}
ScopedCardMountTable::~ScopedCardMountTable() { MountTable() = previous_; }

CardJobFile::CardJobFile(std::u16string target) : target_(std::move(target)) {
  const fs::path file = plat::ToFileSystemPath(target_);
  // A hidden name in the same folder: the rename that replaces the target stays on the card.
  const fs::path part = file.parent_path() /
                        ("." + file.filename().string() + ".part" + std::to_string(plat::ProcessIdentity::Current().pid));
  writing_ = plat::FromFileSystemPath(part);
  std::error_code ec;
  // A file left under this name by an earlier process with the same id goes first, so that Commit
  // cannot take it for the new job.
  fs::remove(part, ec);
}

CardJobFile::~CardJobFile() {
  if (done_) return;
  std::error_code ec;
  fs::remove(plat::ToFileSystemPath(writing_), ec);
}

bool CardJobFile::Commit() {
  std::error_code ec;
  const fs::path part = plat::ToFileSystemPath(writing_);
  if (!fs::is_regular_file(part, ec) || fs::file_size(part, ec) == 0 || ec) return false;
  fs::rename(part, plat::ToFileSystemPath(target_), ec);
  if (ec) return false;
  // Set only after the rename has worked; after a failed Commit the destructor still removes the
  // temporary file.
  done_ = true;
  return true;
}

}  // namespace card
