// The picture buttons: which look a state takes, and how a look is drawn (background, picture,
// text placed by its format, edges).

#include "design/shell/dialogs/custom_button.h"

#include "platform/ui/controls.h"
#include "platform/ui/paint_surface.h"

plat::LogFont ButtonTextStyle::DefaultFont() {
  plat::LogFont font;
  font.lfHeight = 10;
  font.lfCharSet = plat::DEFAULT_CHARSET;
  font.lfOutPrecision = plat::OUT_TT_PRECIS;
  font.lfClipPrecision = 0x10;
  font.lfQuality = plat::ANTIALIASED_QUALITY;
  font.lfPitchAndFamily = 0;
  font.SetFaceName(u"MSゴシック");
  return font;
}

COLORREF ButtonTextStyle::DefaultBackground() { return plat::GetSysColorHighlight(); }

void CCustomButton::Attach(plat::Button* button) {
  m_pButton = button;
  if (button == nullptr) return;
  button->SetOwnerDraw(
      [this](plat::PaintSurface& surface, unsigned state) {
        DrawItemStruct item{&surface.dc(), surface.GetClientRect(), state};
        DrawItem(&item);
      },
      [this](bool over) { over ? OnMouseHover() : OnMouseLeave(); });
}

std::u16string CCustomButton::Text() const { return m_pButton ? m_pButton->GetWindowText() : m_text; }

void CCustomButton::Redraw() {
  if (m_pButton) m_pButton->Invalidate();
}

void CCustomButton::UpdateState(unsigned itemState) {
  m_nState = (itemState & plat::ODS_SELECTED) ? kPressed : kNormal;
  if (m_bHover && Look(m_nState).hover) m_nState = kHover;
  if (itemState & plat::ODS_DISABLED) m_nState = kDisabled;
}

void CCustomButton::DrawItem(const DrawItemStruct* item) {
  if (item == nullptr) return;
  UpdateState(item->itemState);
  DrawWithLook(item, Look(m_nState));
}

void CCustomButton::DrawWithLook(const DrawItemStruct* item, const ButtonTextStyle& look) {
  plat::Dc& dc = *item->dc;
  const plat::Rect rect = item->rcItem;
  FillBackground(dc, rect, look.background);
  DrawBitmap(dc, rect, look.bitmapId, look.background);
  DrawLabel(dc, rect, look.textColor, look.format, look.font, Text());
  if (look.noRaisedEdge == 0) {
    plat::Rect edge = rect;
    dc.DrawEdge(edge, plat::EDGE_RAISED, plat::BF_RECT);
  }
  DrawPressedEdge(dc, rect, item->itemState);
}

void CCustomButton::FillBackground(plat::Dc& dc, const plat::Rect& rect, COLORREF color) {
  dc.FillRect(rect, plat::Brush::Solid(color));
}

void CCustomButton::DrawBitmap(plat::Dc& dc, const plat::Rect& rect, unsigned bitmapId, COLORREF face) {
  const plat::Bitmap picture = plat::LoadBitmapResource(bitmapId & 0xFFFF, face);
  if (picture.Width() == 0 || picture.Height() == 0) return;
  plat::Dc memory = plat::Dc::CreateCompatibleDc(&dc);
  memory.SelectObject(picture);
  dc.StretchBlt(0, 0, rect.Width(), rect.Height(), &memory, 0, 0, picture.Width(), picture.Height(), plat::SRCCOPY);
}

void CCustomButton::DrawLabel(plat::Dc& dc, const plat::Rect& rect, COLORREF textColor, unsigned format,
                              const plat::LogFont& font, std::u16string_view text) {
  const COLORREF previousColor = dc.SetTextColor(textColor);
  const auto previousFont = dc.SelectObject(plat::Font::Create(font));
  const int previousMode = dc.SetBkMode(plat::TRANSPARENT);
  plat::Rect inner = rect;
  inner.Deflate(5, 5);
  const unsigned drawFormat = format & ~unsigned(plat::DT_VCENTER | plat::DT_BOTTOM);
  plat::Rect measured = inner;
  dc.DrawText(text, measured, drawFormat | plat::DT_CALCRECT);
  // The text block is placed by hand: the platform centres only single lines.
  const int offset = (inner.top + inner.bottom) / 2 - (measured.top + measured.bottom) / 2;
  const int down = (format & plat::DT_VCENTER) ? offset : (format & plat::DT_BOTTOM) ? 2 * offset : 0;
  measured.Offset(0, down);
  measured.left = inner.left;
  measured.right = inner.right;
  dc.DrawText(text, measured, drawFormat);
  dc.SetBkMode(previousMode);
  dc.SelectObject(previousFont);
  dc.SetTextColor(previousColor);
}

void CCustomButton::DrawPressedEdge(plat::Dc& dc, const plat::Rect& rect, unsigned itemState) {
  const bool pressed = (itemState & plat::ODS_SELECTED) && (itemState & plat::ODS_FOCUS) && !(itemState & plat::ODS_DISABLED);
  if (!pressed || !Look(m_nState).pressedEdge) return;
  plat::Rect edge = rect;
  dc.DrawEdge(edge, plat::EDGE_SUNKEN, plat::BF_RECT);
}

void CCustomButton::OnMouseHover() {
  m_bHover = true;
  if (Look(m_nState).hover) Redraw();
}

void CCustomButton::OnMouseLeave() {
  m_bHover = false;
  if (Look(m_nState).hover) Redraw();
}

void CCustomCheckButton::Attach(plat::Button* button) {
  m_pButton = button;
  if (button == nullptr) return;
  // No hover tracking; a click turns the check over before the parent hears it.
  button->SetOwnerDraw([this](plat::PaintSurface& surface, unsigned state) {
    DrawItemStruct item{&surface.dc(), surface.GetClientRect(), state};
    DrawItem(&item);
  });
  button->SetReflectedClick([this] { SetChecked(!m_bChecked); });
}

void CCustomCheckButton::UpdateState(unsigned itemState) {
  m_nCheckState = (itemState & plat::ODS_DISABLED) ? kCheckDisabled : m_bChecked ? kChecked : kUnchecked;
}

void CCustomCheckButton::DrawItem(const DrawItemStruct* item) {
  if (item == nullptr) return;
  UpdateState(item->itemState);
  // The pressed edge reads the push-button looks, which a check button leaves at the default.
  DrawWithLook(item, m_checkLooks[m_nCheckState]);
}

void CCustomCheckButton::SetChecked(bool checked) {
  m_bChecked = checked;
  Redraw();
}
