#pragma once
// The setup wizard's drawing controls: picture statics (a bitmap resource centred in the control,
// its key colour left transparent, the dialog showing through, or painted in a replacement
// colour), and the mode dialog's bitmap buttons and captions that tell it where the pointer is.

#include <functional>

#include "platform/ui/ui_types.h"

namespace plat {
class Button;
class PaintSurface;
class StaticControl;
}

namespace kpssetup {

class CStaticBitmap {
 public:
  // Paints `control` from now on; the control keeps its place and size.
  void Attach(plat::StaticControl* control);
  // Shows another bitmap with the same key handling.
  void SetBitmap(unsigned bitmapId);
  // Draws the bitmap centred on `surface`, which starts as what lies behind it.
  void Paint(plat::PaintSurface& surface) const;

  unsigned bitmapId = 0;
  plat::COLORREF keyColor = plat::RgbColor(255, 0, 255);
  plat::COLORREF replacementColor = 0;
  bool replaceKey = false;  // false: the key colour is transparent

 private:
  plat::StaticControl* control_ = nullptr;
};

// A bitmap button: its up, pressed, focus and greyed pictures drawn at its top-left corner, the
// pointer's coming over it told to `pointerOver` (its focus reaches the dialog as BN_SETFOCUS).
class CMyBmpButton {
 public:
  void Attach(plat::Button* button, unsigned up, unsigned pressed, unsigned focus, unsigned disabled,
              std::function<void()> pointerOver);
  // The button takes the size of its up picture, its top-left corner staying.
  void SizeToContent();

 private:
  plat::Button* button_ = nullptr;
  unsigned up_ = 0;
};

// A caption that tells `pointerOver` when the pointer comes over it.
class CMyStatic {
 public:
  void Attach(plat::StaticControl* control, std::function<void()> pointerOver);
};

// The maker's logo (bitmap 2003) as every setup window shows it: its light grey key transparent,
// or painted in the button face colour when `onFace`.
void ShowLogo(CStaticBitmap& logo, plat::StaticControl* control, bool onFace);

}  // namespace kpssetup
