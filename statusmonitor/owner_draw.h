#pragma once
// The status monitor's owner-drawn controls: the push button with a picture (CKelButtonEx), the
// framed value field (CKelStaticEx) and the drawing of a bitmap with one colour left out.

#include <string>
#include <string_view>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/ui_types.h"

namespace smon {

// The colour the pictures leave undrawn.
inline constexpr plat::COLORREF kTransparentColour = 0xFF00FF;
// The desktop's 3-D edge colours (light, dark shadow, highlight, shadow) and button text.
inline constexpr plat::COLORREF k3dLight = 0xE3E3E3, k3dDarkShadow = 0x696969, kButtonHighlight = 0xFFFFFF,
                                kButtonShadow = 0xA0A0A0, kButtonText = 0x000000;

// Draws `bitmap` with its top-left corner at `at`; its pixels of the transparent colour leave
// the target as it was (a mask combined with SRCAND, the masked copy with SRCINVERT).
void DrawTransparentBitmap(plat::Dc& dc, plat::Point at, const plat::Bitmap& bitmap,
                           plat::COLORREF transparent = kTransparentColour);

// The small logo the status window and its dialogs show.
inline constexpr unsigned kSmallLogoBitmap = 10212;

// The frame `frameId` of `dialog` painted in the button-face colour with `picture` at its top-left
// corner, the transparent colour left out; `picture` must outlive the dialog's painting.
void PaintPicture(plat::Dialog& dialog, unsigned frameId, const plat::Bitmap& picture);

// A push button that draws itself: its face colour, a raised or pushed 3-D edge, a picture at
// the left (placed by a second picture's size) and its caption in its text colour. A disabled
// one is a flat field of the disabled colour.
class CKelButtonEx {
 public:
  // Takes over the drawing of `button`.
  void Attach(plat::Button& button);
  // Caption, colours, enabled state and the two BITMAP resources (0: no picture) in one step.
  void SetStatus(std::u16string_view text, plat::COLORREF textColour, plat::COLORREF faceColour, bool enabled,
                 unsigned bitmapId, unsigned secondBitmapId);
  void Draw(plat::PaintSurface& surface, unsigned itemState) const;

  unsigned pictureNumber() const { return pictureId_; }
  plat::COLORREF textColour() const { return textColour_; }

 private:
  plat::Button* button_ = nullptr;
  plat::Bitmap picture_, second_;
  plat::COLORREF textColour_ = kButtonText;
  plat::COLORREF faceColour_ = 0xFFFFFF;
  plat::COLORREF transparentColour_ = kTransparentColour;
  plat::COLORREF disabledColour_ = plat::GetSysColorFace();
  unsigned pictureId_ = 0, secondPictureId_ = 0;
};

// A static text field drawn on its background colour inside a border of its own width and
// colour, in its text colour and font height (0: the dialog's font). The control is a FRAME of
// the template; SS_CENTER, SS_RIGHT and SS_CENTERIMAGE (as the styles CENTER, RIGHT,
// CENTERIMAGE) align the text.
class CKelStaticEx {
 public:
  void Attach(plat::StaticControl& control);
  void SetColours(plat::COLORREF text, plat::COLORREF background, plat::COLORREF border, int borderWidth);
  void SetFontHeight(int height);
  // Sets the text only when it differs from the one shown; true when it changed.
  bool SetTextIfChanged(std::u16string_view text);
  void Draw(plat::PaintSurface& surface);

 private:
  plat::StaticControl* control_ = nullptr;
  plat::COLORREF textColour_ = kButtonText;
  plat::COLORREF background_ = plat::GetSysColorFace();
  plat::COLORREF borderColour_ = plat::GetSysColorFace();
  int borderWidth_ = 0;
  int fontHeight_ = 0;
  std::u16string text_;
};

}  // namespace smon
