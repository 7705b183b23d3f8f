// The memory-card search over the system's mount table.

#include "symbolfile/memory_card.h"

#include <utility>
#include <cstdio>
#include <cstring>

#include "platform/base/path.h"
#include "platform/system/mount_table.h"

namespace tvsymbolrw {
namespace fs = std::filesystem;
namespace {

// Walks the mount points listed in a table file and takes the first volume whose root passes the
// marker test. The table's path sits in one function-local static that ScopedMountTable swaps in
// and restores on destruction, so nested replacements must end in reverse order.
fs::path& MountTable() {
  static fs::path table = "/proc/self/mounts";
  return table;
}

}  // namespace

bool HasCardMarker(const fs::path& root) {
  const fs::path marker = root / kCardMarkerName;
  std::error_code ec;
  // The size must be exactly 3 bytes, so a longer file that merely starts with the marker value is
  // refused. A failed size query ends here too.
  if (!fs::is_regular_file(marker, ec) || fs::file_size(marker, ec) != sizeof kCardMarker || ec) return false;
  FILE* file = std::fopen(marker.c_str(), "rb");
  if (file == nullptr) return false;
  unsigned char bytes[sizeof kCardMarker];
  const bool same = std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes &&
                    std::memcmp(bytes, kCardMarker, sizeof bytes) == 0;
  std::fclose(file);
  return same;
}

CardSearch FindCardRoot(const std::vector<fs::path>& volumes) {
  CardSearch search;
  for (const fs::path& volume : volumes) {
    // The system's own root plays the part of the first drive, which never holds a card.
    if (volume == "/") continue;
    search.anyVolume = true;
    if (HasCardMarker(volume)) {
      search.found = true;
      // Joining with an empty part appends the separator: /media/card becomes /media/card/.
      search.root = plat::FromFileSystemPath(volume / "");
      return search;
    }
  }
  return search;
}

CardSearch FindCardRoot() { return FindCardRoot(plat::MountPoints(MountTable())); }

ScopedMountTable::ScopedMountTable(fs::path table) : previous_(std::exchange(MountTable(), std::move(table))) {}
ScopedMountTable::~ScopedMountTable() { MountTable() = previous_; }

}  // namespace tvsymbolrw
