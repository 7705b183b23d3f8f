#include "statusmonitor/owner_draw.h"

#include <algorithm>

#include "platform/gdi/font.h"
#include "platform/gdi/text_metrics.h"
#include "platform/ui/paint_surface.h"

namespace smon {

namespace {

// Destination AND NOT source: clears the masked (transparent) pixels of the copy to black.
constexpr std::uint32_t kClearMasked = 0x220326;

// Top and left edge in one colour, bottom and right in the other, just inside `r`.
void Edge(plat::Dc& dc, const plat::Rect& r, plat::COLORREF topLeft, plat::COLORREF bottomRight) {
  dc.FillSolidRect({r.left, r.top, r.right, r.top + 1}, topLeft);
  dc.FillSolidRect({r.left, r.top, r.left + 1, r.bottom}, topLeft);
  dc.FillSolidRect({r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
  dc.FillSolidRect({r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

// The keyboard focus: a dotted frame of inverted pixels.
void FocusFrame(plat::Dc& dc, const plat::Rect& r) {
  auto invert = [&](int x, int y) { dc.SetPixel(x, y, 0xFFFFFF ^ plat::DrawnRgb(dc.GetPixel(x, y))); };
  for (int x = r.left; x < r.right; x += 2) {
    invert(x, r.top);
    invert(x, r.bottom - 1);
  }
  for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
    invert(r.left, y);
    invert(r.right - 1, y);
  }
}

}  // namespace

void DrawTransparentBitmap(plat::Dc& dc, plat::Point at, const plat::Bitmap& bitmap, plat::COLORREF transparent) {
  if (bitmap.IsNull()) return;
  const int width = bitmap.Width(), height = bitmap.Height();
  plat::Dc picture = plat::Dc::CreateCompatibleDc(&dc);
  const plat::Bitmap copy = bitmap.Clone();
  picture.SelectObject(copy);
  // Copying colour to one bit sets the pixels of the background colour: the mask.
  plat::Dc mask = plat::Dc::CreateCompatibleDc(&dc);
  mask.SelectObject(plat::Bitmap::Create(width, height, 1));
  picture.SetBkColor(transparent);
  mask.BitBlt(0, 0, width, height, &picture, 0, 0, plat::SRCCOPY);
  picture.BitBlt(0, 0, width, height, &mask, 0, 0, kClearMasked);
  dc.BitBlt(at.x, at.y, width, height, &mask, 0, 0, plat::SRCAND);
  dc.BitBlt(at.x, at.y, width, height, &picture, 0, 0, plat::SRCINVERT);
}

void PaintPicture(plat::Dialog& dialog, unsigned frameId, const plat::Bitmap& picture) {
  if (auto* frame = dialog.Item<plat::StaticControl>(frameId))
    frame->SetPainter([&picture](plat::PaintSurface& surface) {
      surface.FillSolidRect(surface.GetClientRect(), plat::GetSysColorFace());
      DrawTransparentBitmap(surface.dc(), {0, 0}, picture);
    });
}

// --- CKelButtonEx ---

void CKelButtonEx::Attach(plat::Button& button) {
  button_ = &button;
  button.SetOwnerDraw([this](plat::PaintSurface& surface, unsigned state) { Draw(surface, state); });
}

void CKelButtonEx::SetStatus(std::u16string_view text, plat::COLORREF textColour, plat::COLORREF faceColour,
                             bool enabled, unsigned bitmapId, unsigned secondBitmapId) {
  textColour_ = textColour;
  faceColour_ = faceColour;
  if (bitmapId != pictureId_) picture_ = bitmapId ? plat::LoadBitmapResource(bitmapId) : plat::Bitmap();
  if (secondBitmapId != secondPictureId_) second_ = secondBitmapId ? plat::LoadBitmapResource(secondBitmapId) : plat::Bitmap();
  pictureId_ = bitmapId;
  secondPictureId_ = secondBitmapId;
  if (!button_) return;
  button_->SetWindowText(text);
  button_->EnableWindow(enabled);
  button_->Invalidate();
}

void CKelButtonEx::Draw(plat::PaintSurface& surface, unsigned itemState) const {
  plat::Dc& dc = surface.dc();
  plat::Rect r = surface.GetClientRect();
  if (itemState & plat::ODS_DISABLED) {
    dc.FillSolidRect(r, disabledColour_);
    return;
  }
  dc.FillSolidRect(r, faceColour_);
  if (itemState & plat::ODS_FOCUS) {
    plat::Rect focus = r;
    focus.Deflate(4, 4);
    FocusFrame(dc, focus);
  }
  plat::Rect text = r;
  text.Deflate(1, 1);
  int offset = 0;
  plat::Rect inner = r;
  inner.Deflate(1, 1);
  if (itemState & plat::ODS_SELECTED) {
    dc.FrameRect(r, plat::Brush::Solid(0x000000));
    dc.FrameRect(inner, plat::Brush::Solid(0xFFFFFF));
    offset = 2;
    text.left += offset;
    text.top += offset;
  } else {
    Edge(dc, r, 0xFFFFFF, 0x000000);
    Edge(dc, inner, 0xFFFFFF, 0x000000);
  }
  if (!picture_.IsNull()) {
    const int secondHeight = second_.IsNull() ? picture_.Height() : second_.Height();
    const int secondWidth = second_.IsNull() ? picture_.Width() : second_.Width();
    const int y = offset + std::max(1, (text.Height() - secondHeight) / 2) + 1;
    DrawTransparentBitmap(dc, {y, y}, picture_, transparentColour_);
    text.Offset((secondWidth + y) / 2, 0);
  }
  plat::SavedDc saved(dc);
  dc.SelectObject(plat::Font::Stock(plat::DEFAULT_GUI_FONT));
  dc.SetTextColor(textColour_);
  dc.SetBkMode(plat::TRANSPARENT);
  const std::u16string caption = button_ ? button_->GetWindowText() : std::u16string();
  dc.DrawText(caption, text, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
}

// --- CKelStaticEx ---

void CKelStaticEx::Attach(plat::StaticControl& control) {
  control_ = &control;
  control.SetPainter([this](plat::PaintSurface& surface) { Draw(surface); });
}

void CKelStaticEx::SetColours(plat::COLORREF text, plat::COLORREF background, plat::COLORREF border, int borderWidth) {
  textColour_ = text;
  background_ = background;
  borderColour_ = border;
  borderWidth_ = borderWidth;
  if (control_) control_->Invalidate();
}

void CKelStaticEx::SetFontHeight(int height) {
  fontHeight_ = height;
  if (control_) control_->Invalidate();
}

bool CKelStaticEx::SetTextIfChanged(std::u16string_view text) {
  if (text == text_) return false;
  text_ = text;
  if (control_) {
    control_->SetWindowText(text);
    control_->Invalidate();
  }
  return true;
}

void CKelStaticEx::Draw(plat::PaintSurface& surface) {
  if (text_.empty() && control_) text_ = control_->GetWindowText();
  plat::Dc& dc = surface.dc();
  const plat::Rect client = surface.GetClientRect();
  dc.FillSolidRect(client, background_);
  plat::SavedDc saved(dc);
  auto font = plat::Font::Stock(plat::DEFAULT_GUI_FONT);
  if (fontHeight_ != 0) {
    plat::LogFont description = font->GetLogFont();
    description.lfHeight = fontHeight_;
    font = plat::Font::Create(description);
  }
  dc.SelectObject(font);
  dc.SetTextColor(textColour_);
  dc.SetBkMode(plat::TRANSPARENT);
  unsigned format = plat::DT_SINGLELINE | plat::DT_NOPREFIX;
  const auto& styles = control_ ? control_->styles() : std::set<std::string>{};
  if (styles.count("CENTER")) format |= plat::DT_CENTER;
  else if (styles.count("RIGHT")) format |= plat::DT_RIGHT;
  if (styles.count("CENTERIMAGE")) format |= plat::DT_VCENTER;
  plat::Rect text = client;
  text.Deflate(1, 0);
  text.Offset(borderWidth_, borderWidth_ + 1);
  text.Deflate(borderWidth_ / 2, borderWidth_ / 2);
  dc.DrawText(text_, text, format);
  plat::Rect border = client;
  for (int i = 0; i < borderWidth_; ++i) {
    dc.FrameRect(border, plat::Brush::Solid(borderColour_));
    border.Deflate(1, 1);
  }
}

}  // namespace smon
