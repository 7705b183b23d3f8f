#pragma once
// The recording backend: keeps every call as a display list in device units, each item with the
// device context state it was made in. Tests read the list; the printer device context records
// pages with it and the driver engine plays them, band by band, into a driver's hooks.

#include <vector>

#include "platform/gdi/backend.h"

namespace plat {

struct DisplayItem {
  enum class Kind { LineTo, StrokePath, FillPath, StrokeAndFillPath, PatBlt, FillRegion, StretchBlt, TextOut };
  Kind kind = Kind::LineTo;
  DrawAttributes attrs;
  Point from, to;        // LineTo
  int styleOffset = 0;   // LineTo
  DevicePath path;       // the path kinds
  Rect rect;             // PatBlt; TextOut: the pixels the run can touch
  Region region;         // FillRegion
  std::uint32_t rop = 0; // PatBlt, FillRegion, StretchBlt
  Brush brush;           // PatBlt, FillRegion
  BltRect dest, src;     // StretchBlt
  Bitmap source;         // StretchBlt: a copy of the source pixels at the time of the call
  ColorRef srcBkColor = 0;
  std::u16string text;   // TextOut
  std::vector<int> dx;
};

class RecordingBackend final : public DeviceBackend {
 public:
  explicit RecordingBackend(const DeviceCaps& caps = DefaultCaps());
  // An A4 page at 600 dots per inch on a raster printer.
  static DeviceCaps DefaultCaps();

  DeviceCaps Caps() const override { return caps_; }
  void SetCaps(const DeviceCaps& caps) override { caps_ = caps; }

  int LineTo(Point from, Point to, int styleOffset, const DrawAttributes& attrs) override;
  void StrokePath(const DevicePath& path, const DrawAttributes& attrs) override;
  void FillPath(const DevicePath& path, const DrawAttributes& attrs) override;
  void StrokeAndFillPath(const DevicePath& path, const DrawAttributes& attrs) override;
  void PatBlt(const Rect& rect, std::uint32_t rop, const Brush& brush, const DrawAttributes& attrs) override;
  void FillRegion(const Region& region, std::uint32_t rop, const Brush& brush, const DrawAttributes& attrs) override;
  void StretchBlt(const BltRect& dest, const Bitmap& source, const BltRect& src, std::uint32_t rop,
                  ColorRef srcBkColor, const DrawAttributes& attrs) override;
  bool TextOut(Point origin, const std::u16string& text, const std::vector<int>& dx,
               const DrawAttributes& attrs) override;

  const std::vector<DisplayItem>& Items() const { return items_; }
  std::vector<DisplayItem> TakeItems() { return std::move(items_); }
  void Clear() { items_.clear(); }

  // Plays the recorded calls, in order, into another backend.
  static void Play(const std::vector<DisplayItem>& items, DeviceBackend& target);

 private:
  DeviceCaps caps_;
  std::vector<DisplayItem> items_;
};

}  // namespace plat
