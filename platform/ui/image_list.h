#pragma once
// Image lists: equal pictures side by side in one BITMAP resource, cut apart, or the desktop's
// small icons of places on disk; where a list, a combo box or a tree shows one, the mask colour
// shows through.

#include <vector>

#include "platform/base/geometry.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/ui/ui_types.h"

namespace plat {

class ImageList {
 public:
  // Pictures `width` pixels wide, as many as the bitmap holds; none when the resource is missing.
  static ImageList FromResource(unsigned bitmapId, int width, COLORREF mask);
  // The desktop's small icons (16 x 16) of a volume, a folder and an open folder, at these
  // indexes: the system image list of the places a folder tree shows.
  static constexpr int kVolumeIcon = 0, kFolderIcon = 1, kOpenFolderIcon = 2;
  static ImageList SmallPlaceIcons();
  int GetImageCount() const { return static_cast<int>(pictures_.size()); }
  const Bitmap& GetImage(int index) const { return pictures_.at(static_cast<std::size_t>(index)); }
  COLORREF GetMaskColor() const { return mask_; }
  // Picture `index` with its top-left corner at `at`, its mask colour leaving `dc` as it was.
  void Draw(Dc& dc, int index, Point at) const;

 private:
  std::vector<Bitmap> pictures_;
  COLORREF mask_ = 0;
};

}  // namespace plat
