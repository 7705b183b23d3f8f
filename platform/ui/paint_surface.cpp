#include "platform/ui/paint_surface.h"

#include <QImage>
#include <QPainter>

namespace plat {
namespace {

QColor ToQColor(COLORREF c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

}  // namespace

PaintSurface::PaintSurface(QImage& image) : image_(image) {}
PaintSurface::~PaintSurface() = default;

Size PaintSurface::GetSize() const { return {image_.width(), image_.height()}; }

void PaintSurface::FillSolidRect(const Rect& rect, COLORREF color) {
  Rect r = rect;
  r.Offset(origin_.x, origin_.y);
  if (r.IsEmpty()) return;
  QPainter p(&image_);
  p.fillRect(QRect(r.left, r.top, r.Width(), r.Height()), ToQColor(color));
}

void PaintSurface::FrameRect(const Rect& rect, COLORREF color) {
  if (rect.IsEmpty()) return;
  FillSolidRect({rect.left, rect.top, rect.right, rect.top + 1}, color);
  FillSolidRect({rect.left, rect.bottom - 1, rect.right, rect.bottom}, color);
  FillSolidRect({rect.left, rect.top, rect.left + 1, rect.bottom}, color);
  FillSolidRect({rect.right - 1, rect.top, rect.right, rect.bottom}, color);
}

void PaintSurface::DrawLine(Point from, Point to, COLORREF color) {
  if (from == to) return;
  // Horizontal and vertical lines stop one pixel short of their end, as the platform's lines do.
  if (from.y == to.y) {
    FillSolidRect({std::min(from.x, to.x + 1), from.y, std::max(from.x + 1, to.x), from.y + 1}, color);
    return;
  }
  if (from.x == to.x) {
    FillSolidRect({from.x, std::min(from.y, to.y + 1), from.x + 1, std::max(from.y + 1, to.y)}, color);
    return;
  }
  QPainter p(&image_);
  p.setPen(QPen(ToQColor(color), 0));
  p.drawLine(from.x + origin_.x, from.y + origin_.y, to.x + origin_.x, to.y + origin_.y);
}

void PaintSurface::DrawText(const Rect& rect, std::u16string_view text, COLORREF color) {
  QPainter p(&image_);
  p.setPen(ToQColor(color));
  Rect r = rect;
  r.Offset(origin_.x, origin_.y);
  p.drawText(QRect(r.left, r.top, r.Width(), r.Height()), Qt::AlignLeft | Qt::AlignVCenter,
             QString::fromUtf16(text.data(), qsizetype(text.size())));
}

COLORREF PaintSurface::GetPixel(Point p) const {
  p.x += origin_.x;
  p.y += origin_.y;
  if (p.x < 0 || p.y < 0 || p.x >= image_.width() || p.y >= image_.height()) return 0xFFFFFFFFu;
  const QColor c = image_.pixelColor(p.x, p.y);
  return RgbColor(c.red(), c.green(), c.blue());
}

}  // namespace plat
