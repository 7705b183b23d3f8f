#include "platform/gdi/fill_cache.h"

#include <algorithm>
#include <limits>

namespace plat {
namespace {

// Glyphs have a few hundred points and span a few hundred pixels; larger shapes are built each
// time, as they seldom come again and would crowd the glyphs out.
constexpr std::size_t kMaxPoints = 4096;
constexpr int kMaxSide = 2048;
// Past this the cache starts over: a page of text in a few faces and sizes stays well inside it.
constexpr std::size_t kMaxBytes = 32u << 20;

std::size_t RegionBytes(const Region& region) {
  std::size_t bytes = sizeof(Region);
  for (const Region::Band& band : region.Bands()) bytes += sizeof band + band.spans.size() * sizeof(Region::Span);
  return bytes;
}

}  // namespace

FillRegionCache& FillRegionCache::Shared() {
  static FillRegionCache cache;
  return cache;
}

std::uint64_t FillRegionCache::Hits() const {
  std::lock_guard lock(mutex_);
  return hits_;
}

bool FillRegionCache::KeyOf(const DevicePath& path, int kind, const Rect& limit, Key& key) {
  if (path.points.empty() || path.points.size() > kMaxPoints || path.types.size() != path.points.size()) return false;
  std::int32_t minX = std::numeric_limits<std::int32_t>::max(), minY = minX;
  std::int32_t maxX = std::numeric_limits<std::int32_t>::min(), maxY = maxX;
  for (const FixPoint& p : path.points) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  // Only shapes at non-negative places, wholly inside the rows and columns scanned, and not too
  // large: there a shape moved by whole pixels rounds its flattened points the same way (halves
  // go away from zero, so a shape crossing 0 would round otherwise than its kept copy) and covers
  // the same pixels moved.
  const Rect box{minX >> 4, minY >> 4, ((maxX + 15) >> 4) + 1, ((maxY + 15) >> 4) + 1};
  if (minX < 0 || minY < 0 || box.Width() > kMaxSide || box.Height() > kMaxSide || box.left < limit.left ||
      box.top < limit.top || box.right > limit.right || box.bottom > limit.bottom)
    return false;
  key.dx = box.left;
  key.dy = box.top;
  const std::int32_t sx = key.dx * 16, sy = key.dy * 16;
  std::uint64_t hash = 14695981039346656037ull ^ static_cast<std::uint32_t>(kind);
  auto mix = [&hash](std::uint64_t v) { hash = (hash ^ v) * 1099511628211ull; };
  for (std::size_t i = 0; i < path.points.size(); ++i) {
    mix((std::uint64_t(std::uint32_t(path.points[i].x - sx)) << 32) | std::uint32_t(path.points[i].y - sy));
    mix(path.types[i]);
  }
  key.hash = hash;
  return true;
}

bool FillRegionCache::Matches(const Entry& entry, const Key& key, const DevicePath& path, int kind) {
  if (entry.kind != kind || entry.points.size() != path.points.size() || entry.types != path.types) return false;
  const std::int32_t sx = key.dx * 16, sy = key.dy * 16;
  for (std::size_t i = 0; i < entry.points.size(); ++i)
    if (entry.points[i].x != path.points[i].x - sx || entry.points[i].y != path.points[i].y - sy) return false;
  return true;
}

FillRegionCache::Fill FillRegionCache::Find(const Key& key, const DevicePath& path, int kind) {
  std::lock_guard lock(mutex_);
  const auto it = entries_.find(key.hash);
  if (it == entries_.end() || !Matches(it->second, key, path, kind)) return {};
  ++hits_;
  return {it->second.region, key.dx, key.dy};
}

FillRegionCache::Fill FillRegionCache::Keep(const Key& key, const DevicePath& path, int kind, Region region) {
  Entry entry;
  entry.points.reserve(path.points.size());
  for (const FixPoint& p : path.points) entry.points.push_back({p.x - key.dx * 16, p.y - key.dy * 16});
  entry.types = path.types;
  entry.kind = kind;
  region.Offset(-key.dx, -key.dy);
  entry.bytes = entry.points.size() * (sizeof(FixPoint) + 1) + RegionBytes(region);
  entry.region = std::make_shared<const Region>(std::move(region));
  const Fill fill{entry.region, key.dx, key.dy};
  std::lock_guard lock(mutex_);
  if (bytes_ + entry.bytes > kMaxBytes) {
    entries_.clear();
    bytes_ = 0;
  }
  auto [it, added] = entries_.try_emplace(key.hash);
  if (!added) bytes_ -= it->second.bytes;
  bytes_ += entry.bytes;
  it->second = std::move(entry);
  return fill;
}

}  // namespace plat
