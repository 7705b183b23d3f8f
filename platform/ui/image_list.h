#pragma once
// Image lists: equal pictures side by side in one BITMAP resource, cut apart; where a list or a
// combo box shows one, the mask colour shows through.

#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/ui/ui_types.h"

namespace plat {

class ImageList {
 public:
  // Pictures `width` pixels wide, as many as the bitmap holds; none when the resource is missing.
  static ImageList FromResource(unsigned bitmapId, int width, COLORREF mask);
  int GetImageCount() const { return static_cast<int>(pictures_.size()); }
  const Bitmap& GetImage(int index) const { return pictures_.at(static_cast<std::size_t>(index)); }
  COLORREF GetMaskColor() const { return mask_; }

 private:
  std::vector<Bitmap> pictures_;
  COLORREF mask_ = 0;
};

}  // namespace plat
