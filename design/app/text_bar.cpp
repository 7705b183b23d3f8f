// The text bar's widgets over the text tool bar's logic.
#include "design/app/text_bar.h"

#include "design/shell/tavik_app.h"
#include "design/view/text_style.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"

namespace {

// Builds a tool bar whose font button gives way to a combo box, and keeps its controls in step
// with the commands behind them. Create sets m_bFontBox once the combo box is in place, and the
// later handlers touch the box only while that flag is set. A pick goes out through m_logic; the
// idle update brings states back.
constexpr unsigned kStyleButtons[] = {ID_TEXT_BOLD, ID_TEXT_ITALIC, ID_TEXT_UNDERLINE, ID_TEXT_REVERSE};

// The tool tip after the line break of the command's string.
std::u16string ToolTip(unsigned id) {
  const std::u16string s = plat::ProgramResources().String(id);
  const std::size_t nl = s.find(u'\n');
  // "Make bold\nBold" gives "Bold"; a string without a break is used whole.
  return nl == std::u16string::npos ? s : s.substr(nl + 1);
}

}  // namespace

bool CTextBar::Create(plat::Window* frame) {
  const auto buttons = plat::ToolBar::LoadButtons(CTextToolBar::IDR);
  if (!buttons) return false;
  if (!plat::ToolBar::Create(frame, kBarId, *buttons, ToolTip, plat::DockSide::Top, false)) return false;
  // Must come before the combo box is made, which takes its faces and selection from m_logic.
  m_logic.Create([](std::uint8_t charSet) { return theApp().m_modelInfo.IsCharsetAllowed(charSet); },
                 theApp().m_defaultFont);
  m_bFontBox =
      ReplaceWithCombo(CTextToolBar::kFontBox, CTextToolBar::kFontBoxId, CTextToolBar::kFontBoxWidth, m_logic.m_faces);
  if (!m_bFontBox) return false;
  SetComboSel(CTextToolBar::kFontBoxId, m_logic.m_nSelected);
  EnableCombo(CTextToolBar::kFontBoxId, m_logic.m_bFontBoxEnabled);
  for (unsigned id : kStyleButtons) SetCheckable(id);
  return true;
}

void CTextBar::OnFontSelected(CDocumentView* activeView) {
  if (m_bFontBox) m_logic.OnFontSelected(GetComboSel(CTextToolBar::kFontBoxId), activeView);
}

void CTextBar::OnIdleUpdateCmdUI() {
  for (unsigned id : kStyleButtons) {
    // Stays 0, so the button shows unpressed, unless the query sets it.
    int checked = 0;
    QueryEnabled(id, &checked);
    CheckButton(id, checked != 0);
  }
  plat::ToolBar::OnIdleUpdateCmdUI();
  if (m_bFontBox && IsWindowVisible()) {
    m_logic.m_bFontBoxEnabled = QueryEnabled(CTextToolBar::kFontBoxId);
    EnableCombo(CTextToolBar::kFontBoxId, m_logic.m_bFontBoxEnabled);
  }
}
