// The driver's dialog helpers: fixed-point text, unit conversions, trackbars and keyed pictures.

#include "driver/ui/dialog_toolkit.h"

#include <cstring>

#include "platform/system/resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/paint_surface.h"
#include "platform/ui/window.h"

std::u16string FormatFixedPoint(std::uint32_t value, int decimals) {
  std::u16string digits;
  for (std::uint32_t v = value;; v /= 10) {
    digits.insert(digits.begin(), char16_t(u'0' + v % 10));
    if (v < 10) break;
  }
  if (decimals <= 0) return digits;
  const std::size_t n = std::size_t(decimals);
  if (n < digits.size()) {
    digits.insert(digits.size() - n, 1, u'.');
    return digits;
  }
  return u"0." + std::u16string(n - digits.size(), u'0') + digits;
}

long ParseFixedPoint(std::u16string& text, int decimals) {
  if (text.empty()) return 0;
  const std::size_t n = decimals > 0 ? std::size_t(decimals) : 0;
  const std::size_t point = text.find(u'.');
  if (point == std::u16string::npos) {
    text.append(n, u'0');
  } else {
    text.erase(point, 1);
    const std::size_t fraction = text.size() - point;
    if (fraction < n) text.append(n - fraction, u'0');
    else text.resize(point + n);
  }
  // Blanks, one sign, digits up to the first other character.
  std::size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  long value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    if (value > (0x7FFFFFFFL - 9) / 10) break;  // a longer number than any field holds stops here
    value = value * 10 + (text[i] - u'0');
  }
  return negative ? -value : value;
}

void MoveWideChars(const char16_t* source, char16_t* destination, std::size_t count) {
  std::memmove(destination, source, count * sizeof(char16_t));
}

int CountDecimalDigits(long value) {
  int digits = 1;
  for (long v = value / 10; v != 0; v /= 10) ++digits;
  return digits;
}

std::uint32_t ScaleByTen(std::uint32_t value, int mode) {
  if (mode == 0) return value * 10;
  if (mode == 1) return value / 10;
  return value;
}

std::uint32_t HundredthInchToTenthMm(std::uint32_t value) {
  if (value == 40) return 100;
  return std::uint32_t((std::uint64_t(value) * 254 + 50) / 100);
}

std::uint32_t TenthMmToHundredthInch(std::uint32_t value) {
  if (value == 100) return 40;
  return std::uint32_t((std::uint64_t(value) * 100 + 127) / 254);
}

plat::Slider* ReplaceWithTrackbar(plat::Dialog& dialog, unsigned newId, unsigned placeholderId, int maximum,
                                  int minimum, int step, int position) {
  const plat::DialogTemplate* t = dialog.dialogTemplate();
  const plat::ControlTemplate* placeholder = t ? t->Find(int(placeholderId)) : nullptr;
  if (!placeholder || !dialog.GetDlgItem(placeholderId)) return nullptr;
  plat::ControlTemplate slider;
  slider.kind = plat::ControlKind::Slider;
  slider.id = int(newId);
  slider.rect = placeholder->rect;
  slider.styles = {"TABSTOP", "AUTOTICKS"};
  dialog.DestroyControl(placeholderId);
  auto* trackbar = dynamic_cast<plat::Slider*>(dialog.AddControl(slider));
  if (!trackbar) return nullptr;
  trackbar->SetRange(minimum, maximum);
  trackbar->SetLineSize(step);
  trackbar->SetPageSize(step);
  trackbar->SetTicFreq(step);
  trackbar->SetPos(position);
  return trackbar;
}

plat::SpinButton* AttachUpDown(plat::Dialog& dialog, int position) {
  auto* edit = dialog.Item<plat::Edit>(IDC_OFFSET_DIGIT);
  const plat::DialogTemplate* t = dialog.dialogTemplate();
  const plat::ControlTemplate* place = t ? t->Find(int(IDC_OFFSET_DIGIT)) : nullptr;
  if (!edit || !place) return nullptr;
  edit->SetLimitText(1);
  plat::ControlTemplate updown;
  updown.kind = plat::ControlKind::UpDown;
  updown.id = int(IDC_OFFSET_SPIN);
  // Aligned to the right of its buddy, as tall as it.
  updown.rect = {place->rect.right, place->rect.top, place->rect.right + 11, place->rect.bottom};
  updown.styles = {"SETBUDDYINT", "ARROWKEYS", "NOTHOUSANDS"};
  auto* spin = dynamic_cast<plat::SpinButton*>(dialog.AddControl(updown));
  if (!spin) return nullptr;
  spin->SetBuddy(edit);
  spin->SetRange(0, 8);
  spin->SetPos(position);
  return spin;
}

std::optional<plat::Dib> LoadKeyedPicture(const plat::Resources& resources, unsigned bitmapId, plat::COLORREF key,
                                          plat::COLORREF face) {
  auto bytes = resources.LoadFile("BITMAP", bitmapId);
  constexpr std::size_t kFileHeader = 14;  // "BM", file size, reserved, bits offset
  if (!bytes || bytes->size() <= kFileHeader || (*bytes)[0] != 'B' || (*bytes)[1] != 'M') return std::nullopt;
  auto dib = plat::Dib::FromPacked(std::span(*bytes).subspan(kFileHeader));
  if (!dib) return std::nullopt;
  plat::Dib out = plat::Dib::Create(dib->width, -dib->AbsHeight(), 24);
  for (int y = 0; y < dib->AbsHeight(); ++y)
    for (int x = 0; x < dib->width; ++x) {
      const plat::COLORREF c = dib->PixelAt(x, y);
      const plat::COLORREF shown = c == key ? face : c;
      // 24-bit DIB values are 0x00RRGGBB.
      out.SetIndexAt(x, y, std::uint32_t(plat::RedOf(shown)) << 16 | std::uint32_t(plat::GreenOf(shown)) << 8 |
                               std::uint32_t(plat::BlueOf(shown)));
    }
  return out;
}

bool DrawTransparentBitmap(plat::Dialog& dialog, unsigned controlId, unsigned bitmapId, plat::COLORREF key) {
  auto* control = dialog.Item<plat::StaticControl>(controlId);
  if (!control) return false;
  auto picture = LoadKeyedPicture(plat::ProgramResources(), bitmapId, key, plat::GetSysColorFace());
  if (!picture) return false;
  control->SetPainter([dib = std::move(*picture)](plat::PaintSurface& surface) {
    surface.dc().SetDIBitsToDevice(0, 0, dib.width, dib.AbsHeight(), 0, 0, 0, dib.AbsHeight(), dib);
  });
  control->Invalidate();
  return true;
}

std::u16string FilterNumericText(std::u16string_view text, std::size_t limit) {
  if (text.size() > limit) return std::u16string(text.substr(0, limit));
  std::u16string out;
  bool point = false;
  for (char16_t ch : text) {
    if (ch >= u'0' && ch <= u'9') out += ch;
    else if (ch == u'.' && !point) {
      out += ch;
      point = true;
    }
  }
  return out;
}

int RoundDensityPosition(int position) {
  const int last = position % 10;
  return last >= 6 ? position - last + 10 : position - last;
}

bool StepTrackbar(plat::Slider& slider, int code, int position, int& remembered, int top, int bottom) {
  constexpr int kStep = 10;
  switch (code) {
    case plat::SB_LINEUP:
    case plat::SB_LINEDOWN:
      // Up raises and Down lowers, whichever way the trackbar itself steps.
      if (plat::GetKeyState(plat::VK_UP) < 0) slider.SetPos(remembered + kStep);
      if (plat::GetKeyState(plat::VK_DOWN) < 0) slider.SetPos(remembered - kStep);
      break;
    case plat::SB_PAGEUP:
    case plat::SB_PAGEDOWN:
      slider.SetPos(remembered);
      break;
    case plat::SB_THUMBPOSITION:
    case plat::SB_THUMBTRACK:
      slider.SetPos(RoundDensityPosition(position));
      break;
    case plat::SB_TOP:
      slider.SetPos(top);
      break;
    case plat::SB_BOTTOM:
      slider.SetPos(bottom);
      break;
    default:
      return false;
  }
  remembered = slider.GetPos();
  return true;
}

int ClickSlice(int x, int width, int slices) {
  for (int k = 1; k <= slices; ++k)
    if (x < k * width / slices) return k;
  return 0;
}
