/*
 * Draws bitmap resources into dialog controls and passes on the pointer's arrival over buttons and
 * captions. Attaching hands the control callbacks that do the work later; pictures are loaded by
 * id at each paint, not kept. A null control is accepted and simply gets no callbacks.
 */
#include "setup/wizard/static_bitmap.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/ui/controls.h"
#include "platform/ui/paint_surface.h"
#include "platform/ui/window.h"

namespace kpssetup {

void CStaticBitmap::Attach(plat::StaticControl* control) {
  control_ = control;
  if (control_ == nullptr) return;
  // The painter keeps this object's address, so the object must not move or be destroyed while the
  // control can still paint.
  control_->SetPainter([this](plat::PaintSurface& surface) { Paint(surface); });
}

void CStaticBitmap::Paint(plat::PaintSurface& surface) const {
  const plat::Bitmap picture = plat::LoadBitmapResource(bitmapId);
  const plat::Size area = surface.GetSize();
  // A picture larger than the control gets negative offsets and loses both edges alike: width 100
  // in 60 gives left = -20.
  const int left = (area.cx - picture.Width()) / 2, top = (area.cy - picture.Height()) / 2;
  plat::Dc& dc = surface.dc();
  // The surface starts as the dialog behind the control: a key pixel left alone shows it.
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const plat::COLORREF pixel = picture.GetPixel(x, y);
      if (pixel != keyColor) dc.SetPixel(left + x, top + y, pixel);
      else if (replaceKey) dc.SetPixel(left + x, top + y, replacementColor);
    }
}

void ShowLogo(CStaticBitmap& logo, plat::StaticControl* control, bool onFace) {
  logo.bitmapId = 2003;
  logo.keyColor = plat::RgbColor(192, 192, 192);
  logo.replaceKey = onFace;
  // Read once here, so a later change of the system colour shows only after another call.
  logo.replacementColor = plat::GetSysColorFace();
  logo.Attach(control);
}

void CMyBmpButton::Attach(plat::Button* button, unsigned up, unsigned pressed, unsigned focus, unsigned disabled,
                          std::function<void()> pointerOver) {
  button_ = button;
  up_ = up;
  if (button_ == nullptr) return;
  button_->SetOwnerDraw(
      [=](plat::PaintSurface& surface, unsigned state) {
        // Order decides when states combine: a pressed button that also has the focus shows
        // `pressed`, and a disabled one always `disabled`.
        const unsigned id = (state & plat::ODS_DISABLED)   ? disabled
                            : (state & plat::ODS_SELECTED) ? pressed
                            : (state & plat::ODS_FOCUS)    ? focus
                                                           : up;
        const plat::Bitmap picture = plat::LoadBitmapResource(id);
        plat::Dc source = plat::Dc::CreateCompatibleDc(&surface.dc());
        source.SelectObject(picture);
        surface.dc().BitBlt(0, 0, picture.Width(), picture.Height(), &source, 0, 0, plat::SRCCOPY);
      },
      [pointerOver = std::move(pointerOver)](bool over) {
        if (over && pointerOver) pointerOver();
      });
}

void CMyBmpButton::SizeToContent() {
  if (button_ == nullptr) return;
  const plat::Bitmap picture = plat::LoadBitmapResource(up_);
  const plat::Rect r = button_->GetWindowRect();
  // A picture that fails to load leaves the button's size alone instead of collapsing it.
  if (!picture.IsNull()) button_->MoveWindow({r.left, r.top, r.left + picture.Width(), r.top + picture.Height()});
}

void CMyStatic::Attach(plat::StaticControl* control, std::function<void()> pointerOver) {
  if (control == nullptr) return;
  control->SetHover([pointerOver = std::move(pointerOver)](bool over) {
    // The pointer's leaving (`over` false) is dropped, so the receiver must end a highlight by
    // other means.
    if (over && pointerOver) pointerOver();
  });
}

void CStaticBitmap::SetBitmap(unsigned id) {
  bitmapId = id;
  // Paint reads `bitmapId` only when drawing, so the new picture needs a repaint; before Attach
  // the id is just stored.
  if (control_ != nullptr) control_->Invalidate();
}

}  // namespace kpssetup
