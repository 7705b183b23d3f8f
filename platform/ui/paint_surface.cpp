#include "platform/ui/paint_surface.h"

#include <QImage>
#include <QPainter>

namespace plat {

PaintSurface::PaintSurface(Size size, COLORREF background)
    : bitmap_(Bitmap::Create(std::max(size.cx, 1), std::max(size.cy, 1), 32)), dc_(Dc::CreateOnBitmap(bitmap_)) {
  dc_.FillSolidRect(GetClientRect(), background);
}

PaintSurface::~PaintSurface() = default;

void PaintSurface::DrawLine(Point from, Point to, COLORREF color) {
  const Pen old = dc_.SelectObject(Pen::Create(PS_SOLID, 0, color));
  dc_.MoveTo(from);
  dc_.LineTo(to);
  dc_.SelectObject(old);
}

void PaintSurface::DrawText(const Rect& rect, std::u16string_view text, COLORREF color) {
  // Until the text layer draws through the device context, text goes straight onto the pixels.
  QImage image(reinterpret_cast<uchar*>(bitmap_.Pixels()), bitmap_.Width(), bitmap_.Height(), bitmap_.Width() * 4,
               QImage::Format_RGB32);
  QPainter p(&image);
  p.setPen(QColor(RedOf(color), GreenOf(color), BlueOf(color)));
  Rect r = dc_.LPtoDP(rect);
  r.Normalize();
  p.drawText(QRect(r.left, r.top, r.Width(), r.Height()), Qt::AlignLeft | Qt::AlignVCenter,
             QString::fromUtf16(text.data(), qsizetype(text.size())));
}

}  // namespace plat
