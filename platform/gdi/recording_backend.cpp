#include "platform/gdi/recording_backend.h"

#include "platform/gdi/text_metrics.h"

#include <algorithm>
#include <cstdlib>

namespace plat {

RecordingBackend::RecordingBackend(const DeviceCaps& caps) : caps_(caps) {}

DeviceCaps RecordingBackend::DefaultCaps() {
  DeviceCaps caps = DeviceCaps::ForPixels(4960, 7016, 600, 600);
  caps.technology = DT_RASPRINTER;
  return caps;
}

int RecordingBackend::LineTo(Point from, Point to, int styleOffset, const DrawAttributes& attrs) {
  DisplayItem item;
  item.kind = DisplayItem::Kind::LineTo;
  item.attrs = attrs;
  item.from = from;
  item.to = to;
  item.styleOffset = styleOffset;
  items_.push_back(std::move(item));
  return styleOffset + std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
}

void RecordingBackend::StrokePath(const DevicePath& path, const DrawAttributes& attrs) {
  DisplayItem item;
  item.kind = DisplayItem::Kind::StrokePath;
  item.attrs = attrs;
  item.path = path;
  items_.push_back(std::move(item));
}

void RecordingBackend::FillPath(const DevicePath& path, const DrawAttributes& attrs) {
  DisplayItem item;
  item.kind = DisplayItem::Kind::FillPath;
  item.attrs = attrs;
  item.path = path;
  items_.push_back(std::move(item));
}

void RecordingBackend::StrokeAndFillPath(const DevicePath& path, const DrawAttributes& attrs) {
  DisplayItem item;
  item.kind = DisplayItem::Kind::StrokeAndFillPath;
  item.attrs = attrs;
  item.path = path;
  items_.push_back(std::move(item));
}

void RecordingBackend::PatBlt(const Rect& rect, std::uint32_t rop, const Brush& brush, const DrawAttributes& attrs) {
  DisplayItem item;
  item.kind = DisplayItem::Kind::PatBlt;
  item.attrs = attrs;
  item.rect = rect;
  item.rop = rop;
  item.brush = brush;
  items_.push_back(std::move(item));
}

void RecordingBackend::FillRegion(const Region& region, std::uint32_t rop, const Brush& brush,
                                  const DrawAttributes& attrs) {
  DisplayItem item;
  item.kind = DisplayItem::Kind::FillRegion;
  item.attrs = attrs;
  item.region = region;
  item.rop = rop;
  item.brush = brush;
  items_.push_back(std::move(item));
}

void RecordingBackend::StretchBlt(const BltRect& dest, const Bitmap& source, const BltRect& src, std::uint32_t rop,
                                  ColorRef srcBkColor, const DrawAttributes& attrs) {
  DisplayItem item;
  item.kind = DisplayItem::Kind::StretchBlt;
  item.attrs = attrs;
  item.dest = dest;
  // Later drawing on the source must not change the page, so the page keeps a copy; a picture
  // that only this call holds (as StretchDIBits makes one), or whose pixels are frozen, can change
  // no more and is kept as it is, sparing a copy of what may be a whole page of pixels.
  item.source = source.HasOtherHandles() && !source.IsFrozen() ? source.Clone() : source;
  item.src = src;
  item.rop = rop;
  item.srcBkColor = srcBkColor;
  items_.push_back(std::move(item));
}

bool RecordingBackend::TextOut(Point origin, const std::u16string& text, const std::vector<int>& dx,
                               const DrawAttributes& attrs) {
  DisplayItem item;
  item.kind = DisplayItem::Kind::TextOut;
  item.attrs = attrs;
  item.from = origin;
  item.text = text;
  item.dx = dx;
  // What the run can touch, so that a player can leave it out of bands it does not reach.
  if (const std::optional<Rect> bounds = DeviceRunBounds(origin, text, dx, attrs)) item.rect = *bounds;
  items_.push_back(std::move(item));
  return true;
}

void RecordingBackend::Play(const std::vector<DisplayItem>& items, DeviceBackend& target) {
  for (const DisplayItem& item : items) {
    switch (item.kind) {
      case DisplayItem::Kind::LineTo: target.LineTo(item.from, item.to, item.styleOffset, item.attrs); break;
      case DisplayItem::Kind::StrokePath: target.StrokePath(item.path, item.attrs); break;
      case DisplayItem::Kind::FillPath: target.FillPath(item.path, item.attrs); break;
      case DisplayItem::Kind::StrokeAndFillPath: target.StrokeAndFillPath(item.path, item.attrs); break;
      case DisplayItem::Kind::PatBlt: target.PatBlt(item.rect, item.rop, item.brush, item.attrs); break;
      case DisplayItem::Kind::FillRegion: target.FillRegion(item.region, item.rop, item.brush, item.attrs); break;
      case DisplayItem::Kind::StretchBlt:
        target.StretchBlt(item.dest, item.source, item.src, item.rop, item.srcBkColor, item.attrs);
        break;
      case DisplayItem::Kind::TextOut:
        // A target that cannot draw text gets the run's glyph outlines.
        if (!target.TextOut(item.from, item.text, item.dx, item.attrs))
          FillRecordedRun(target, item.from, item.text, item.dx, item.attrs);
        break;
    }
  }
}

}  // namespace plat
