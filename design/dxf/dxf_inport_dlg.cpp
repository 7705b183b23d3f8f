// The DXF import's settings and layer dialogs: the settings shown from the import context, every
// entry checked on OK (taken only when all of them hold), and the layer choice.
#include "design/dxf/dxf_inport_dlg.h"

#include <algorithm>
#include <cmath>

#include "design/dxf/dxf_import_context.h"
#include "design/dxf/dxf_values.h"
#include "design/shell/dialogs/font_combo.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/gdi/font.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

namespace {

// Folds ASCII letters and leaves other characters as they are, so two layer or face names that
// differ in the case of an accented letter still count as different.
std::u16string Lower(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out)
    if (c < 128) c = char16_t(std::tolower(int(c)));
  return out;
}

// Blanks inside the text stay; a text made up of blanks gives an empty string, because both ends
// meet at the same index.
std::u16string Trim(std::u16string_view s) {
  const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
  std::size_t a = 0, b = s.size();
  while (a < b && blank(s[a])) ++a;
  while (b > a && blank(s[b - 1])) --b;
  return std::u16string(s.substr(a, b - a));
}

// The names "0" and "WALL" give "0,WALL", which SplitLayerText cuts back into the same two names;
// an empty list gives an empty text.
std::u16string Join(const std::vector<std::u16string>& names) {
  std::u16string out;
  for (std::size_t i = 0; i < names.size(); ++i) out += (i == 0 ? u"" : u",") + names[i];
  return out;
}

}  // namespace

std::vector<std::u16string> SplitLayerText(std::u16string_view text) {
  std::vector<std::u16string> out;
  std::u16string piece;
  for (const char16_t c : text) {
    // A run of separators makes one cut: in "A, B" the comma stores "A", and the blank then finds
    // the piece empty and stores nothing.
    if (c == u',' || c == u' ') {
      if (!piece.empty()) out.push_back(std::move(piece));
      // A string that has been moved from holds an unspecified value, so it is emptied before the
      // next piece is collected.
      piece.clear();
    } else {
      piece.push_back(c);
    }
  }
  if (!piece.empty()) out.push_back(std::move(piece));
  return out;
}

// --- the layers ---

CDxfLayerSelectDlg::CDxfLayerSelectDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

bool CDxfLayerSelectDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  auto* list = Item<plat::ListBox>(IDC_LAYER_LIST);
  if (list == nullptr) return true;
  for (const std::u16string& name : m_allLayers) list->AddString(name);
  if (m_pSelection != nullptr) {
    for (const std::u16string& name : *m_pSelection) {
      // The name is looked up among the list box's own rows, so the row index is right whatever
      // order the list shows them in. The first match is selected; a name the drawing lacks is
      // passed over.
      for (int i = 0; i < list->GetCount(); ++i) {
        if (Lower(list->GetText(i)) == Lower(name)) {
          list->SetSel(i, true);
          break;
        }
      }
    }
  }
  return true;
}

void CDxfLayerSelectDlg::OnOK() {
  auto* list = Item<plat::ListBox>(IDC_LAYER_LIST);
  const std::vector<int> chosen = list != nullptr ? list->GetSelItems() : std::vector<int>{};
  // A missing list box counts as an empty choice. The dialog then stays open and the caller's
  // selection is not touched.
  if (chosen.empty()) {
    plat::MessageBoxById(CDxfInportDlg::IDS_NO_LAYERS, plat::MB_OK, this);
    return;
  }
  if (m_pSelection != nullptr) {
    // The caller's vector is replaced here, after the choice has been accepted; cancelling the
    // dialog leaves it as it came in.
    m_pSelection->clear();
    for (int i : chosen) m_pSelection->push_back(list->GetText(i));
  }
  EndDialog(plat::IDOK);
}

// --- the settings ---

CDxfInportDlg::CDxfInportDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CDxfInportDlg::GetCommandMap() const {
  // Built once, on the first call, and chained to the base dialog's map so that messages not
  // listed here still reach the base handlers.
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_ALL_LAYERS, plat::BN_CLICKED, &CDxfInportDlg::OnAllLayers),
      plat::on::Control(IDC_SELECTED_LAYERS, plat::BN_CLICKED, &CDxfInportDlg::OnSelectedLayers),
  });
  return map;
}

std::vector<std::u16string> CDxfInportDlg::DrawingLayers() const {
  std::vector<std::u16string> names;
  if (m_pContext == nullptr) return names;
  const CDxfTables& t = m_pContext->Document().m_tables;
  // The count and the vector are separate values, so the loop stops at the smaller of the two and
  // cannot index past the records that exist.
  for (std::int32_t i = 0; i < t.m_count[kLayerTable] && std::size_t(i) < t.m_layers.size(); ++i)
    names.push_back(t.m_layers[std::size_t(i)].m_name.value);
  return names;
}

// Sets both buttons together so that they stay opposite, since OnAllLayers and OnSelectedLayers
// read them to learn the current mode. The layer text can be edited in the selected mode only.
void CDxfInportDlg::ShowLayerMode(bool all) {
  CheckDlgButton(IDC_ALL_LAYERS, all ? 1 : 0);
  CheckDlgButton(IDC_SELECTED_LAYERS, all ? 0 : 1);
  if (auto* text = GetDlgItem(IDC_LAYERS)) text->EnableWindow(!all);
}

bool CDxfInportDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  if (m_pContext == nullptr) return true;
  // A reference, not a copy: the face name completed below goes straight into the context, even if
  // the dialog is cancelled later.
  DxfImportSettings& s = m_pContext->m_settings;
  if (auto* fonts = Item<plat::ComboBox>(IDC_FONT)) {
    CEnumFontCombo(*fonts).FillFonts(plat::DEFAULT_CHARSET, 0);
    // The first face that begins with the stored name, letter case aside.
    const std::u16string wanted = Lower(s.FontName);
    fonts->SetCurSel(-1);
    for (int i = 0; i < fonts->GetCount(); ++i) {
      const std::u16string item = fonts->GetLBText(i);
      if (Lower(item).starts_with(wanted)) {
        fonts->SetCurSel(i);
        s.FontName = item;
        break;
      }
    }
  }
  ShowLayerMode(s.AllLayers != 0);
  CheckRadioButton(IDC_AUTO_FILL, IDC_LINE_SEGMENTS, s.PolyFill ? IDC_AUTO_FILL : IDC_LINE_SEGMENTS);
  if (auto* ratios = Item<plat::ComboBox>(IDC_SIZE_RATIO)) {
    // Counting in whole tenths gives the exact texts "0.5" to "1.5", the same range that OnOK
    // accepts.
    for (int i = 5; i <= 15; ++i) ratios->AddString(plat::Format(u"%1.1f", i / 10.0));
    // The stored rate is compared as text with one decimal, so 1.23 selects "1.2". A rate outside
    // the list, such as 2.0, falls back to "1.0".
    int at = ratios->FindStringExact(-1, plat::Format(u"%1.1f", s.FontRate));
    if (at < 0) at = ratios->FindStringExact(-1, u"1.0");
    ratios->SetCurSel(at);
  }
  SetDlgItemText(IDC_TEXT_WIDTH, plat::Format(u"%d", int(s.FontWidth)));
  m_layers = DrawingLayers();
  if (!m_layers.empty()) SetDlgItemText(IDC_LAYERS, Join(m_layers));
  // The boxes say "leave out" while the settings say "import", so these three are inverted here
  // and inverted back in OnOK.
  CheckDlgButton(IDC_NO_DIMENSIONS, s.GetDim ? 0 : 1);
  CheckDlgButton(IDC_NO_LEADERS, s.GetLeader ? 0 : 1);
  CheckDlgButton(IDC_NO_AUX_LINES, s.GetAddLine ? 0 : 1);
  for (std::size_t i = 0; i < kLineTypeBoxes.size(); ++i) {
    CheckDlgButton(kLineTypeBoxes[i], s.lineTypes[i].imported ? 1 : 0);
    // Millimetres become whole hundredths before the change to inches: 0.2 mm gives 20.
    const int hundredths = int(std::trunc(s.lineTypes[i].width * 100));
    SetDlgItemText(kLineTypeWidths[i], plat::Format(u"%.2f", CTavikApp::HundredthMmToInch(hundredths)));
  }
  // Starts clear at each opening, whatever the stored setting holds; OnOK then takes the box as
  // the user left it.
  CheckDlgButton(IDC_FILL_BLOCK, 0);
  return true;
}

// OnOK returns the result of this void call, so a refusal shows the message, moves the focus and
// leaves before EndDialog and before the settings are stored.
void CDxfInportDlg::Refuse(unsigned message, unsigned control) {
  plat::MessageBoxById(message, plat::MB_OK, this);
  GotoDlgCtrl(control);
}

void CDxfInportDlg::OnOK() {
  if (m_pContext == nullptr) {
    EndDialog(plat::IDOK);
    return;
  }
  // Every entry is checked before any is taken: a refused OK leaves the settings as they were.
  DxfImportSettings s = m_pContext->m_settings;
  s.FontName = GetDlgItemText(IDC_FONT);
  const auto* fonts = Item<plat::ComboBox>(IDC_FONT);
  bool known = false;
  // The whole face name must match a listed one, letter case aside. If the combo box is missing,
  // no face is known and OK is refused.
  for (int i = 0; fonts != nullptr && i < fonts->GetCount() && !known; ++i)
    known = Lower(fonts->GetLBText(i)) == Lower(s.FontName);
  if (!known) return Refuse(IDS_BAD_FONT, IDC_FONT);
  // Text that is not a number falls back to 0.0, which lies outside the range tested next and is
  // refused with the same message.
  s.FontRate = ParseRealValueLowerE(GetDlgItemText(IDC_SIZE_RATIO), 0.0);
  if (s.FontRate < 0.5 || s.FontRate > 1.5) return Refuse(IDS_BAD_SIZE_RATIO, IDC_SIZE_RATIO);
  s.FontWidth = std::uint16_t(std::uint32_t(ParseIntValue(GetDlgItemText(IDC_TEXT_WIDTH), 0)));
  if (s.FontWidth == 0) return Refuse(IDS_BAD_TEXT_WIDTH, IDC_TEXT_WIDTH);
  s.AllLayers = IsDlgButtonChecked(IDC_ALL_LAYERS) == 1;
  s.LayerList.clear();
  if (s.AllLayers) {
    s.LayerList.assign(m_layers.begin(), m_layers.end());
  } else {
    const std::u16string text = Trim(GetDlgItemText(IDC_LAYERS));
    // The trimmed text goes back into the control first, so that the user sees what was checked
    // even when it is refused.
    SetDlgItemText(IDC_LAYERS, text);
    if (text.empty()) return Refuse(IDS_NO_LAYERS, IDC_LAYERS);
    for (std::u16string& piece : SplitLayerText(text)) s.LayerList.push_back(std::move(piece));
  }
  s.PolyFill = IsDlgButtonChecked(IDC_AUTO_FILL) == 1;
  s.GetDim = IsDlgButtonChecked(IDC_NO_DIMENSIONS) != 1;
  s.GetLeader = IsDlgButtonChecked(IDC_NO_LEADERS) != 1;
  s.GetAddLine = IsDlgButtonChecked(IDC_NO_AUX_LINES) != 1;
  for (std::size_t i = 0; i < kLineTypeBoxes.size(); ++i) {
    s.lineTypes[i].imported = IsDlgButtonChecked(kLineTypeBoxes[i]) == 1;
    const float inches = float(ParseRealValueLowerE(GetDlgItemText(kLineTypeWidths[i]), 0.0));
    // The arithmetic and the limits are both in float: one tenth of a millimetre is 1.0f / 10.0f,
    // which equals 0.1f, so the lower limit itself is accepted. Against a double 0.1 the
    // comparison would not be exact.
    const float millimetres = float(CTavikApp::InchToTenthMm(inches)) / 10.0f;
    s.lineTypes[i].width = millimetres;
    // The six messages have consecutive ids in the order of the rows, 43084 for the first to 43089
    // for the last, so a new row needs its message in the same place.
    if (millimetres < 0.1f || millimetres > 10.0f)
      return Refuse(IDS_BAD_CONTINUOUS_WIDTH + unsigned(i), kLineTypeWidths[i]);
  }
  s.FillBlock = IsDlgButtonChecked(IDC_FILL_BLOCK) == 1;
  // The one place where the checked copy replaces the context's settings; a refusal above simply
  // drops the copy.
  m_pContext->m_settings = std::move(s);
  EndDialog(plat::IDOK);
}

void CDxfInportDlg::OnAllLayers() {
  // A click while all layers are already in force changes nothing, so the text is not rebuilt.
  if (IsDlgButtonChecked(IDC_ALL_LAYERS) == 1 && IsDlgButtonChecked(IDC_SELECTED_LAYERS) != 1) return;
  ShowLayerMode(true);
  m_layers = DrawingLayers();
  if (!m_layers.empty()) SetDlgItemText(IDC_LAYERS, Join(m_layers));
}

void CDxfInportDlg::OnSelectedLayers() {
  // Must be read before ShowLayerMode changes the boxes; otherwise the cancel path could not tell
  // which mode to go back to.
  const bool wasAll = IsDlgButtonChecked(IDC_ALL_LAYERS) == 1;
  ShowLayerMode(false);
  CDxfLayerSelectDlg layers(this);
  layers.m_allLayers = DrawingLayers();
  // The names now in the text become the preselection of the layer dialog, which writes its result
  // into m_layers through the pointer while it is modal.
  m_layers = SplitLayerText(Trim(GetDlgItemText(IDC_LAYERS)));
  layers.m_pSelection = &m_layers;
  if (layers.DoModal() == plat::IDOK) {
    SetDlgItemText(IDC_LAYERS, Join(m_layers));
    return;
  }
  // Cancelled: a switch from "all layers" is undone completely, while a dialog already in the
  // selected mode keeps its text.
  if (wasAll) {
    ShowLayerMode(true);
    m_layers = DrawingLayers();
    GotoDlgCtrl(IDC_ALL_LAYERS);
  }
}
