#pragma once
// The engine's side of the objects drivers see through handles and object records: surfaces,
// devices, palettes and the holders that back path, clip and brush objects while a recorded call
// is played. Used by the engine and its player only; drivers never include this.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ddi/ddi_types.h"
#include "platform/gdi/bitmap.h"

namespace plat {

struct EngPalette {
  std::uint32_t mode = 0;
  std::vector<std::uint32_t> colors;
};

struct EngDevice {
  Dhpdev dhpdev = nullptr;
  Hpalette palette = nullptr;  // the driver's default palette (DEVINFO)
};

struct EngSurface {
  SurfObj obj;
  std::vector<std::uint8_t> storage;  // the bits when the engine owns them
  std::uint32_t hooks = 0;
  bool banding = false;
  // 24- and 32-bit pixels in red, green, blue byte order (an RGB palette) rather than blue first.
  bool rgbOrder = false;
  int locks = 0;
  // The pixels while the engine draws on the surface (32 bits per pixel), kept between calls.
  Bitmap shadow;
  // A recorded bitmap standing as a blit source: drawn from directly.
  Bitmap source;
};

// Whether a handle names a live surface, and the surface behind a surface object.
bool IsLiveSurface(const EngSurface* surface);
EngSurface* SurfaceOf(const SurfObj* pso);

// A source surface for a recorded bitmap: 32 bits per pixel (blue, green, red, unused) or 1 bit
// per pixel, top-down. Deleted with EngDeleteSurface.
Hsurf CreateSourceSurface(const Bitmap& bitmap);

// The colour index a colour reference has on a surface with this byte order, and back.
std::uint32_t ColorToIndex(ColorRef color, bool rgbOrder);
ColorRef IndexToColor(std::uint32_t index, bool rgbOrder);

struct PathObjState {
  struct Record {
    std::uint32_t flags = 0;
    std::size_t first = 0;
    std::size_t count = 0;
  };
  DevicePath path;
  std::vector<FixPoint> points;  // the records' points, one after the other
  std::vector<Record> records;
  std::size_t next = 0;
};

// A path object over a device path, its records prepared for enumeration.
class PathObjHolder {
 public:
  explicit PathObjHolder(DevicePath path);
  PathObjHolder(const PathObjHolder&) = delete;
  PathObjHolder& operator=(const PathObjHolder&) = delete;
  PathObj* get() { return &obj_; }

 private:
  PathObjState state_;
  PathObj obj_;
};

// A clip object over a region (or the trivial clip when none is given).
class ClipObjHolder {
 public:
  explicit ClipObjHolder(std::optional<Region> region);
  ClipObjHolder(const ClipObjHolder&) = delete;
  ClipObjHolder& operator=(const ClipObjHolder&) = delete;
  ClipObj* get() { return &obj_; }
  bool IsEmpty() const { return empty_; }

 private:
  std::optional<Region> region_;
  ClipObj obj_;
  bool empty_ = false;
};

// The rop3 index that draws a binary raster operation of pen (pattern) and destination.
std::uint8_t Rop2ToRop3Index(int rop2);

}  // namespace plat
