#pragma once
// Regions that filled paths cover, kept by the path's shape. Text fills the same glyphs again and
// again, each time the same points at another whole-pixel place: a glyph's region is built once
// per face, size, angle and sub-pixel phase (the points, relative to their first whole pixel,
// are the key) and moved to where the glyph is filled next. What a fill covers never depends on
// whether its region came from here.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/gdi/path.h"
#include "platform/gdi/region.h"

namespace plat {

class FillRegionCache {
 public:
  // The kind of covering besides the fill modes: the pixels of a solid cosmetic outline.
  static constexpr int kCosmeticOutline = -1;

  // One for the process: bands of a page are drawn on several threads, so it locks.
  static FillRegionCache& Shared();

  // What `path` covers as `kind` (a fill mode or kCosmeticOutline) within `limit`: `region`
  // moved by (dx, dy). `build()` makes the region at the path's own place when it is not kept.
  struct Fill {
    std::shared_ptr<const Region> region;
    int dx = 0;
    int dy = 0;
  };
  template <class Build>
  Fill Covered(const DevicePath& path, int kind, const Rect& limit, Build build) {
    Key key;
    if (!KeyOf(path, kind, limit, key)) return {std::make_shared<const Region>(build())};
    if (Fill kept = Find(key, path, kind); kept.region) return kept;
    return Keep(key, path, kind, build());
  }

  // Fills answered from the cache so far (for tests and benchmarks).
  std::uint64_t Hits() const;

 private:
  struct Key {
    std::uint64_t hash = 0;
    int dx = 0, dy = 0;  // the shape's first whole pixel
  };
  struct Entry {
    std::vector<FixPoint> points;  // relative to the shape's first whole pixel
    std::vector<std::uint8_t> types;
    int kind = 0;
    std::shared_ptr<const Region> region;  // at that pixel's place
    std::size_t bytes = 0;
  };

  // False for shapes that are not kept.
  static bool KeyOf(const DevicePath& path, int kind, const Rect& limit, Key& key);
  static bool Matches(const Entry& entry, const Key& key, const DevicePath& path, int kind);
  Fill Find(const Key& key, const DevicePath& path, int kind);
  Fill Keep(const Key& key, const DevicePath& path, int kind, Region region);

  mutable std::mutex mutex_;
  std::unordered_map<std::uint64_t, Entry> entries_;
  std::size_t bytes_ = 0;
  std::uint64_t hits_ = 0;
};

}  // namespace plat
