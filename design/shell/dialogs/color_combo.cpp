#include "design/shell/dialogs/color_combo.h"

#include "platform/gdi/font.h"
#include "platform/system/resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/paint_surface.h"

CColorComboBox::CColorComboBox(plat::ComboBox& box) : m_box(box) {
  m_colors.fill(RGB(255, 255, 255));
  m_box.SetItemPainter([this](int item, bool selected, plat::PaintSurface& surface) { DrawItem(item, selected, surface); });
}

void CColorComboBox::SetColors(std::span<const int> indices, int select) {
  m_box.ResetContent();
  int selected = -1;
  for (const ColorListItem& item : FilterColorList(theApp(), theApp().m_modelFlags, indices, select, &selected)) {
    m_colors[std::size_t(item.index)] = item.color;
    if (item.nameId) m_names[std::size_t(item.index)] = plat::ProgramResources().String(item.nameId);
    AddColor(item.index);
  }
  m_box.SetCurSel(selected);
}

void CColorComboBox::AddColor(int index) {
  const int at = m_box.AddString(u"");
  if (at >= 0) m_box.SetItemData(at, std::uintptr_t(index));
}

void CColorComboBox::DrawItem(int item, bool selected, plat::PaintSurface& surface) const {
  const std::uintptr_t index = m_box.GetItemData(item);
  if (index > 40) return;
  const plat::Rect r = surface.GetClientRect();
  const COLORREF color = m_colors[index] & 0xFFFFFF;
  surface.FillSolidRect(r, color);
  if (const std::u16string& name = m_names[index]; !name.empty()) {
    plat::Dc& dc = surface.dc();
    plat::SavedDc saved(dc);
    plat::LogFont font;
    font.lfHeight = r.Height() * 2 / 3;
    font.lfCharSet = theApp().IsNonJapaneseUi() ? plat::ANSI_CHARSET : plat::SHIFTJIS_CHARSET;
    font.lfFaceName = plat::ProgramResources().String(34050).substr(0, 31);
    dc.SelectObject(plat::Font::Create(font));
    dc.SetTextColor(ColorItemNameUsesWindowColor(int(index), color) ? RGB(255, 255, 255) : RGB(0, 0, 0));
    dc.SetBkMode(plat::TRANSPARENT);
    plat::Rect box = r;
    dc.DrawText(name, box, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
  }
  // The selection frame in the inverse colour; an item not selected keeps its own colour there.
  const COLORREF frame = selected ? RGB(255 - (color & 0xFF), 255 - (color >> 8 & 0xFF), 255 - (color >> 16 & 0xFF)) : color;
  surface.FrameRect(r, frame);
}

std::vector<ColorListItem> FilterColorList(const CTavikApp& app, ModelFlags model, std::span<const int> indices,
                                           int select, int* selected) {
  std::vector<ColorListItem> items;
  const std::uint32_t low = std::uint32_t(model);
  const bool custom = IsCustomColorModel(model);
  for (int c : indices) {
    ColorListItem item{c, 0, 0};
    if (custom) {
      if (c == 5 || c == 6 || c == 9) continue;
      if (c >= 38 && c <= 40) item.nameId = 43278 + std::uint32_t(c - 38);
    } else if (c >= 38 && c <= 40) {
      continue;
    }
    if ((low & (1u << 16 | 1u << 24)) && (c == 5 || c == 9)) continue;
    if ((low & 1u << 25) && (c == 6 || c == 9 || c == 10)) continue;
    item.color = c == 4 ? RGB(255, 255, 255) : app.GetColorRgb(c);
    if (c == 0) item.nameId = 34055;
    items.push_back(item);
  }
  int position = items.empty() ? -1 : 0;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].index == select) {
      position = int(i);
      break;
    }
  if (selected) *selected = position;
  return items;
}

bool ColorItemNameUsesWindowColor(int index, COLORREF color) {
  if (index == 28 || index == 29 || index == 30 || index == 33 || index == 34 || index == 35) return true;
  if (index >= 38 && index <= 40) {
    const int r = color & 0xFF, g = color >> 8 & 0xFF, b = color >> 16 & 0xFF;
    return !(r >= 128 && g >= 128 && b >= 128);
  }
  return false;
}
