#pragma once
// Finding the printer's memory card among the mounted volumes: the first one whose root holds
// the marker file with the card's 3-byte value.

#include <filesystem>
#include <string>
#include <vector>

namespace tvsymbolrw {

inline constexpr char kCardMarkerName[] = "Tavik_cd.kel";
// The value the card preparation writes into the marker file.
inline constexpr unsigned char kCardMarker[3] = {'K', 'E', 'L'};

struct CardSearch {
  bool found = false;
  std::u16string root;       // the card's mount point with a trailing separator
  bool anyVolume = false;    // a volume other than the system's root was looked at
};

// Every mounted volume but the root file system is looked at, whatever its kind.
CardSearch FindCardRoot();
CardSearch FindCardRoot(const std::vector<std::filesystem::path>& volumes);
bool HasCardMarker(const std::filesystem::path& root);

// Tests give their own mount table file for the life of the object.
class ScopedMountTable {
 public:
  explicit ScopedMountTable(std::filesystem::path table);
  ~ScopedMountTable();
  ScopedMountTable(const ScopedMountTable&) = delete;
  ScopedMountTable& operator=(const ScopedMountTable&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace tvsymbolrw
