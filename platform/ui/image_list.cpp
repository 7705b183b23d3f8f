// Image lists cut from a BITMAP resource, or drawn from the desktop's icons.

#include "platform/ui/image_list.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QStyle>

#include "platform/ui/paint_surface.h"
#include "platform/ui/window_widget.h"

namespace plat {

namespace {

// Where an icon is not opaque the mask colour shows through.
constexpr COLORREF kIconMask = RgbColor(255, 0, 255);
constexpr int kSmallIcon = 16;

// Turns the icon's soft edges into a hard mask: alpha 128 and above keeps the colour in full, 127
// and below becomes the mask colour.
Bitmap PictureOfIcon(const QIcon& icon) {
  const QImage image = icon.pixmap(kSmallIcon, kSmallIcon).toImage().convertToFormat(QImage::Format_ARGB32);
  Bitmap picture = Bitmap::Create(kSmallIcon, kSmallIcon, 32);
  for (int y = 0; y < kSmallIcon; ++y)
    for (int x = 0; x < kSmallIcon; ++x) {
      // Qt may return a picture smaller than asked for; the pixels beyond it count as transparent.
      const QRgb c = x < image.width() && y < image.height() ? image.pixel(x, y) : 0;
      picture.SetPixel(x, y, qAlpha(c) >= 128 ? RgbColor(qRed(c), qGreen(c), qBlue(c)) : kIconMask);
    }
  return picture;
}

}  // namespace

// An index outside the list draws nothing.
void ImageList::Draw(Dc& dc, int index, Point at) const {
  if (index < 0 || index >= GetImageCount()) return;
  const Bitmap& picture = GetImage(index);
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      if (const COLORREF c = picture.GetPixel(x, y); c != mask_) dc.SetPixel(at.x + x, at.y + y, c);
}

ImageList ImageList::SmallPlaceIcons() {
  ImageList list;
  list.mask_ = kIconMask;
  QStyle* style = QApplication::style();
  if (style == nullptr) return list;
  // The order must match kVolumeIcon, kFolderIcon and kOpenFolderIcon, which are indexes into this
  // list.
  for (const QStyle::StandardPixmap icon : {QStyle::SP_DriveHDIcon, QStyle::SP_DirClosedIcon, QStyle::SP_DirOpenIcon})
    list.pictures_.push_back(PictureOfIcon(style->standardIcon(icon)));
  return list;
}

// Gives a null pixmap for no list or a bad index. Pixels of exactly the mask colour become fully
// transparent and the others opaque.
QPixmap PictureOf(const ImageList* images, int index) {
  if (images == nullptr || index < 0 || index >= images->GetImageCount()) return {};
  const Bitmap& picture = images->GetImage(index);
  QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32);
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const COLORREF c = picture.GetPixel(x, y);
      image.setPixel(x, y, c == images->GetMaskColor() ? qRgba(0, 0, 0, 0) : qRgb(RedOf(c), GreenOf(c), BlueOf(c)));
    }
  return QPixmap::fromImage(image);
}

// A missing bitmap or a width of 0 or less gives an empty list that still has its mask colour.
ImageList ImageList::FromResource(unsigned bitmapId, int width, COLORREF mask) {
  ImageList list;
  list.mask_ = mask;
  const Bitmap strip = LoadBitmapResource(bitmapId);
  if (strip.IsNull() || width <= 0) return list;
  // Takes whole pictures only: a strip 50 wide cut at 16 gives pictures at 0, 16 and 32, and the
  // last 2 columns are left out.
  for (int left = 0; left + width <= strip.Width(); left += width) {
    Bitmap picture = Bitmap::Create(width, strip.Height(), 32);
    for (int y = 0; y < strip.Height(); ++y)
      for (int x = 0; x < width; ++x) picture.SetPixel(x, y, strip.GetPixel(left + x, y));
    list.pictures_.push_back(std::move(picture));
  }
  return list;
}

}  // namespace plat
