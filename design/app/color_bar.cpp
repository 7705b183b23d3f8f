/*
 * Builds the strip of swatches, paints them and turns clicks into commands. CColorBar::Create
 * makes every control once, and later changes only show or hide them by id. Swatches and blanks
 * share places, so a caller has to switch both controls of a pair, using SwatchId and BlankId to
 * find them. A click does not change the bar itself: the swatch posts its id to the frame as a
 * command. The bar owns the swatches, and GetSwatch lends out plain pointers to them.
 */
#include "design/app/color_bar.h"

#include "design/app/main_frame.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/gdi/font.h"
#include "platform/ui/paint_surface.h"

namespace {

// Dialog units of the bar's layout to pixels.
int Dlu(int units) { return units * 7 / 4; }

// One row of the fixed layout. The x is in dialog units, and colorIndex picks the colour the
// swatch is created with.
struct Control {
  unsigned id;
  int x;
  int colorIndex;  // -1: none
  CColorSwatch::Look look;
  bool visible;
};

using Look = CColorSwatch::Look;

// The bar's controls from the left; blanks share their swatch's place.
constexpr Control kControls[] = {
    {32840, 4, 1, Look::Fill, true},      {32841, 20, 2, Look::Fill, true},    {32842, 36, 3, Look::Fill, true},
    {32844, 52, 4, Look::Fill, true},     {33000, 52, -1, Look::Blank, false}, {32845, 68, 5, Look::Fill, true},
    {33001, 68, -1, Look::Blank, false},  {32843, 84, 6, Look::Fill, true},    {33008, 84, -1, Look::Blank, false},
    {32853, 100, 7, Look::Fill, true},    {33002, 100, -1, Look::Blank, false}, {32854, 116, 8, Look::Fill, true},
    {32855, 132, 9, Look::Fill, true},    {33003, 132, -1, Look::Blank, false}, {32879, 148, 10, Look::Fill, true},
    {33009, 148, -1, Look::Blank, false}, {33023, 164, 38, Look::Fill, true},   {33020, 164, -1, Look::Blank, false},
    {33024, 180, 39, Look::Fill, true},   {33021, 180, -1, Look::Blank, false}, {33025, 196, 40, Look::Fill, true},
    {33022, 196, -1, Look::Blank, false}, {32856, 212, 11, Look::ProcessButton, true},
    {32857, 212, -1, Look::ProcessOff, false}, {32846, 228, 0, Look::Fill, true},
};

}  // namespace

// Blank and CloseButton return early, so the common frame and the current-colour mark are drawn
// just for Fill and the two process looks.
void CColorSwatch::OnPaint(plat::PaintSurface& surface) {
  const plat::Rect r = surface.GetClientRect();
  const COLORREF frame = RGB(96, 96, 96);
  switch (m_look) {
    case Look::Blank:
      surface.FillSolidRect(r, plat::GetSysColorFace());
      surface.FrameRect(r, RGB(192, 192, 192));
      return;
    case Look::ProcessButton:
    case Look::ProcessOff: {
      // Four process inks, washed out when process colours cannot be chosen.
      const bool on = m_look == Look::ProcessButton;
      // The halves round down; the right and lower quarters run to the client edge, so an odd
      // width or height leaves no gap.
      const int w = r.Width() / 2, h = r.Height() / 2;
      surface.FillSolidRect({0, 0, w, h}, on ? RGB(0, 255, 255) : RGB(200, 235, 235));
      surface.FillSolidRect({w, 0, r.right, h}, on ? RGB(255, 0, 255) : RGB(235, 200, 235));
      surface.FillSolidRect({0, h, w, r.bottom}, on ? RGB(255, 255, 0) : RGB(235, 235, 200));
      surface.FillSolidRect({w, h, r.right, r.bottom}, on ? RGB(0, 0, 0) : RGB(200, 200, 200));
      break;
    }
    case Look::CloseButton:
      surface.FillSolidRect(r, plat::GetSysColorFace());
      surface.DrawText({4, 0, r.right, r.bottom}, m_text, RGB(0, 0, 0));
      surface.FrameRect(r, frame);
      return;
    case Look::Fill:
      surface.FillSolidRect(r, m_color & 0xFFFFFF);
      if (!m_text.empty()) {
        // The swatch font: half the swatch's height, the resources' face.
        plat::Dc& dc = surface.dc();
        plat::SavedDc saved(dc);
        plat::LogFont font;
        font.lfCharSet = theApp().IsNonJapaneseUi() ? plat::ANSI_CHARSET : plat::SHIFTJIS_CHARSET;
        // The name is cut to 31 characters, the most a LOGFONT face name holds beside its
        // terminator.
        font.lfFaceName = plat::ProgramResources().String(34050).substr(0, 31);
        // Half the swatch's height, smaller when the text would not fit across it.
        for (font.lfHeight = r.Height() / 2; font.lfHeight > 6; --font.lfHeight) {
          // Each height must be selected before measuring, since the extent depends on the current
          // font. A swatch 24 pixels high starts at 12 and goes down one pixel at a time.
          dc.SelectObject(plat::Font::Create(font));
          if (dc.GetTextExtent(m_text).cx <= r.Width() - 2) break;
        }
        // Needed when the loop runs out at height 6: that size has not been selected yet. It is
        // used without measuring, so a very long text may still be too wide.
        dc.SelectObject(plat::Font::Create(font));
        dc.SetTextColor(m_textColor);
        dc.SetBkMode(plat::TRANSPARENT);
        plat::Rect box = r;
        dc.DrawText(m_text, box, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
      }
      break;
  }
  surface.FrameRect(r, frame);
  if (m_marked) {
    // The current-colour mark in the bottom-right corner.
    const int s = std::min(13, r.Width() / 2);
    // On a swatch 24 pixels wide the mark is 12 pixels square, with a black core of 6 inside a
    // white ring and a black frame.
    const plat::Rect mark{r.right - s, r.bottom - s, r.right, r.bottom};
    surface.FillSolidRect(mark, RGB(255, 255, 255));
    surface.FrameRect(mark, RGB(0, 0, 0));
    surface.FillSolidRect({mark.left + 3, mark.top + 3, mark.right - 3, mark.bottom - 3}, RGB(0, 0, 0));
  }
}

// The swatch's parent is the bar and the bar's parent is the frame, hence the two steps up.
// Posting lets this handler return before the command runs.
void CColorSwatch::OnLButtonDown(unsigned, plat::Point) {
  if (m_look == Look::Blank || m_look == Look::ProcessOff) return;
  if (plat::Window* bar = GetParent())
    if (plat::Window* frame = bar->GetParent()) frame->PostMessage(plat::WM_COMMAND, GetDlgCtrlID(), 0);
}

// Must agree with the ids and colour indices that Create uses. Indices 27 to 37 have no control
// and give 0.
unsigned CColorBar::SwatchId(int index) {
  static constexpr unsigned kIds[11] = {32846, 32840, 32841, 32842, 32844, 32845, 32843, 32853, 32854, 32855, 32879};
  if (index >= 0 && index <= 10) return kIds[index];
  if (index == 11) return 32856;
  // Index 12 gives 1771 and index 26 gives 1785; 1786, the next id, is the Close button.
  if (index >= 12 && index <= 26) return 1771 + unsigned(index - 12);
  if (index >= 38 && index <= 40) return 33023 + unsigned(index - 38);
  return 0;
}

// An index whose place has no blank, such as 0 to 3 or 8, gives 0.
unsigned CColorBar::BlankId(int index) {
  switch (index) {
    case 4: return 33000;
    case 5: return 33001;
    case 6: return 33008;
    case 7: return 33002;
    case 9: return 33003;
    case 10: return 33009;
    case 11: return 32857;
    case 38: return 33020;
    case 39: return 33021;
    case 40: return 33022;
    default: return 0;
  }
}

// Stops at the first control that cannot be created and returns false; those made before it stay
// in m_controls.
bool CColorBar::Create(plat::Window* frame) {
  if (!CreateBar(frame, plat::DockSide::Bottom, 59400, true)) return false;
  SetBarSize(Dlu(515), Dlu(21));
  auto add = [this](unsigned id, int x, int width, Look look, bool visible, int colorIndex) {
    auto swatch = std::make_unique<CColorSwatch>();
    swatch->m_look = look;
    // A control with index -1 keeps the default white.
    if (colorIndex >= 0) swatch->m_color = theApp().GetColorRgb(colorIndex);
    // Position and height go through Dlu here, but width arrives already in pixels.
    if (!swatch->Create(this, {Dlu(x), Dlu(3), Dlu(x) + width, Dlu(3) + Dlu(14)}, plat::WS_CHILD | (visible ? plat::WS_VISIBLE : 0), id))
      return false;
    // The tool tip is the text after the line break of the string with the control's id.
    const std::u16string text = plat::ProgramResources().String(id);
    const std::size_t nl = text.find(u'\n');
    if (nl != std::u16string::npos) swatch->SetToolTip(std::u16string_view(text).substr(nl + 1));
    m_controls.push_back(std::move(swatch));
    return true;
  };
  for (const Control& c : kControls)
    if (!add(c.id, c.x, Dlu(14), c.look, c.visible, c.colorIndex)) return false;
  // These swatches start hidden and carry colour indices 12 to 26, in the order SwatchId expects.
  // The last begins at 246 + 16 * 14 = 470, which leaves room for Close at 485.
  for (int i = 0; i < 15; ++i)
    if (!add(1771 + unsigned(i), 246 + 16 * i, Dlu(14), Look::Fill, false, 12 + i)) return false;
  if (!add(1786, 485, Dlu(27), Look::CloseButton, false, -1)) return false;
  GetSwatch(1786)->m_text = u"Close";
  return true;
}

// A linear search that returns null for an unknown id, including the 0 that SwatchId and BlankId
// give. The pointer stays owned by m_controls.
CColorSwatch* CColorBar::GetSwatch(unsigned id) {
  for (auto& c : m_controls)
    if (c->GetDlgCtrlID() == id) return c.get();
  return nullptr;
}

// Changes this one control and ignores an unknown id.
void CColorBar::ShowControl(unsigned id, bool show) {
  if (CColorSwatch* s = GetSwatch(id)) s->ShowWindow(show ? plat::SW_SHOW : plat::SW_HIDE);
}

// Reads the control's own shown flag; an unknown id counts as not shown.
bool CColorBar::IsControlShown(unsigned id) {
  CColorSwatch* s = GetSwatch(id);
  return s && s->IsShownFlag();
}

void CColorBar::ShowColorButtons() {
  m_bColorButtonsShown = true;
  // The range takes in the fifteen extra swatches and the Close button, 1786.
  for (unsigned id = 1771; id <= 1786; ++id) ShowControl(id, true);
  RefreshColorBar();
}

void CColorBar::HideColorButtons() {
  m_bColorButtonsShown = false;
  for (unsigned id = 1771; id <= 1786; ++id) ShowControl(id, false);
  RefreshColorBar();
}

// Has the frame update its tool pane with the colour of index 0. Does nothing unless the parent is
// a CMainFrame whose active view is a layout view.
void CColorBar::RefreshColorBar() {
  auto* frame = dynamic_cast<CMainFrame*>(GetParent());
  if (!frame) return;
  if (CDocumentView* view = frame->GetActiveView(); view && view->IsLayoutView())
    frame->UpdateToolPane(theApp().GetColorRgb(0), nullptr, view);
}
