// The font list dialog of the ribbon's font box button.
#include "design/view/tavik_font_dialog.h"

#include "platform/base/text.h"

// Fills a sorted list box with font faces and lets the user pick one. OnInitDialog chooses the
// entry that matches m_strFont; OnOK, which a double click reaches too, writes the selection back
// there before it hands on to the base class.
CTavikFontDialog::CTavikFontDialog(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CTavikFontDialog::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_FONT_LIST, plat::LBN_DBLCLK, &CTavikFontDialog::OnListDoubleClick),
  });
  return map;
}

int FindStringPrefix(const std::vector<std::u16string>& entries, int start, const std::u16string& prefix) {
  const int count = int(entries.size());
  if (prefix.empty() || count == 0) return -1;
  const std::u16string wanted = plat::ToLower(prefix);
  for (int step = 1; step <= count; ++step) {
    // Adding count before the last remainder keeps the index from going negative when start is
    // below zero. With 3 entries and start 0 the order is 1, 2, 0.
    const int at = ((start + step) % count + count) % count;
    if (plat::ToLower(entries[std::size_t(at)]).starts_with(wanted)) return at;
  }
  return -1;
}

bool CTavikFontDialog::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  if (auto* list = Item<plat::ListBox>(IDC_FONT_LIST)) {
    for (const std::u16string& face : m_fontNames) list->AddString(face);
    std::vector<std::u16string> shown;
    // Read back from the control, since its sorting can make the indexes differ from those in
    // m_fontNames.
    for (int i = 0; i < list->GetCount(); ++i) shown.push_back(list->GetText(i));
    // The search starts after the first entry, as the list's own prefix search does.
    list->SetCurSel(FindStringPrefix(shown, 0, m_strFont));
  }
  if (!m_rcFontBoxButton.IsEmpty()) {
    const plat::Rect r = GetWindowRect();
    const int x = m_rcMainWindow.left + m_rcFontBoxButton.left - r.Width() / 2;
    const int y = m_rcMainWindow.top + m_rcFontBoxButton.bottom + 70;
    MoveWindow({x, y, x + r.Width(), y + r.Height()});
  }
  return true;
}

void CTavikFontDialog::OnOK() {
  const auto* list = Item<plat::ListBox>(IDC_FONT_LIST);
  // A missing list counts as nothing chosen.
  const int at = list != nullptr ? list->GetCurSel() : -1;
  m_strFont = at >= 0 ? list->GetText(at) : std::u16string();
  plat::Dialog::OnOK();
}

void CTavikFontDialog::OnListDoubleClick() { OnOK(); }
