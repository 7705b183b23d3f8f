/*
 * Keeps a 32-bit bitmap with a device context on it, so that what is drawn through the context can
 * be read back as pixels. The drawing helpers change the context's state for one call and then
 * restore it, which leaves a caller's own selections intact. Image resources are decoded by Qt and
 * copied into the same kind of bitmap.
 */
#include "platform/ui/paint_surface.h"

#include <QImage>
#include <QPainter>

#include "platform/gdi/font.h"
#include "platform/system/resources.h"
#include "platform/gdi/text_metrics.h"

namespace plat {

// A side of zero or less becomes 1, so a 0 x 40 window still gets a 1 x 40 bitmap. The context is
// created on bitmap_, which therefore has to stay declared before dc_.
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
  // Through the device context like every other drawing, so screen text matches what prints.
  SavedDc saved(dc_);
  dc_.SelectObject(Font::Stock(DEFAULT_GUI_FONT));
  dc_.SetTextColor(color);
  dc_.SetBkMode(TRANSPARENT);
  Rect r = rect;
  dc_.DrawText(text, r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

Bitmap LoadBitmapResource(unsigned id, std::optional<COLORREF> background) {
  const auto bytes = ProgramResources().LoadFile("BITMAP", id);
  if (!bytes) return {};
  QImage image;
  if (!image.loadFromData(bytes->data(), int(bytes->size()))) return {};
  if (background && image.hasAlphaChannel()) {
    // Flattened by hand because the RGB32 format used below carries no alpha.
    QImage under(image.size(), QImage::Format_RGB32);
    under.fill(QColor(GetRValue(*background), GetGValue(*background), GetBValue(*background)));
    QPainter painter(&under);
    painter.drawImage(0, 0, image);
    painter.end();
    image = under;
  }
  image = image.convertToFormat(QImage::Format_RGB32);
  Bitmap bitmap = Bitmap::Create(image.width(), image.height(), 32);
  for (int y = 0; y < image.height(); ++y) {
    // The cast holds because a Format_RGB32 row is an array of 32-bit QRgb values.
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) bitmap.SetPixel(x, y, RgbColor(qRed(row[x]), qGreen(row[x]), qBlue(row[x])));
  }
  return bitmap;
}

}  // namespace plat
