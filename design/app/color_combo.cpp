/*
 * Fills a combo box with colour indices and paints each item as a coloured band. SetColors stores
 * colour and name by colour index and puts that index in the item's data; DrawItem later reads it
 * back to find both. List position and colour index are therefore separate numbers.
 */
#include "design/app/color_combo.h"

#include "design/app/bar_rules.h"
#include "platform/gdi/font.h"
#include "platform/system/resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/paint_surface.h"

CColorComboBox::CColorComboBox(plat::ComboBox& box) : m_box(box) {
  m_colors.fill(RGB(255, 255, 255));
  // The painter keeps this object's address, so the object must stay in place while the box can
  // still paint.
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
  // Selecting comes last because the position refers to the refilled list.
  m_box.SetCurSel(selected);
}

void CColorComboBox::AddColor(int index) {
  const int at = m_box.AddString(u"");
  // A negative position means the string was not added, so there is no item to tag.
  if (at >= 0) m_box.SetItemData(at, std::uintptr_t(index));
}

void CColorComboBox::DrawItem(int item, bool selected, plat::PaintSurface& surface) const {
  const std::uintptr_t index = m_box.GetItemData(item);
  // The arrays hold indices 0 to 40. The value is unsigned, so this one test also stops a negative
  // number stored as data.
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
