// Image lists cut from a BITMAP resource.

#include "platform/ui/image_list.h"

#include "platform/ui/paint_surface.h"

namespace plat {

ImageList ImageList::FromResource(unsigned bitmapId, int width, COLORREF mask) {
  ImageList list;
  list.mask_ = mask;
  const Bitmap strip = LoadBitmapResource(bitmapId);
  if (strip.IsNull() || width <= 0) return list;
  for (int left = 0; left + width <= strip.Width(); left += width) {
    Bitmap picture = Bitmap::Create(width, strip.Height(), 32);
    for (int y = 0; y < strip.Height(); ++y)
      for (int x = 0; x < width; ++x) picture.SetPixel(x, y, strip.GetPixel(left + x, y));
    list.pictures_.push_back(std::move(picture));
  }
  return list;
}

}  // namespace plat
