#include "design/shell/dialogs/font_combo.h"

#include "design/shell/tavik_app.h"
#include "platform/gdi/font_database.h"
#include "platform/ui/controls.h"

void CEnumFontCombo::FillFonts(std::uint8_t charSet, int clear) {
  if (clear)
    while (m_box.GetCount() > 0) m_box.DeleteString(0);
  for (const plat::FontFamilyEntry& e : plat::FontDatabase::Instance().Enumerate(charSet)) {
    if (!e.trueType || !theApp().m_modelInfo.IsCharsetAllowed(std::uint8_t(e.charSet))) continue;
    if (!e.faceName.empty() && e.faceName.front() == u'@') continue;
    AddFontName(e.faceName);
  }
}

int CEnumFontCombo::AddFontName(std::u16string_view faceName) {
  if (m_box.FindStringExact(-1, faceName) >= 0) return 1;
  return m_box.AddString(faceName) >= 0 ? 1 : 0;
}
