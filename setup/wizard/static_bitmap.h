#pragma once
// The setup wizard's picture statics: a bitmap resource centred in the control, its key colour
// left transparent (the dialog shows through) or painted in a replacement colour.

#include "platform/ui/ui_types.h"

namespace plat {
class StaticControl;
}

namespace kpssetup {

class CStaticBitmap {
 public:
  // Paints `control` from now on; the control keeps its place and size.
  void Attach(plat::StaticControl* control);
  // Shows another bitmap with the same key handling.
  void SetBitmap(unsigned bitmapId);

  unsigned bitmapId = 0;
  plat::COLORREF keyColor = plat::RgbColor(255, 0, 255);
  plat::COLORREF replacementColor = 0;
  bool replaceKey = false;  // false: the key colour is transparent

 private:
  plat::StaticControl* control_ = nullptr;
};

// The maker's logo (bitmap 2003) as every setup window shows it: its light grey key transparent,
// or painted in the button face colour when `onFace`.
void ShowLogo(CStaticBitmap& logo, plat::StaticControl* control, bool onFace);

}  // namespace kpssetup
