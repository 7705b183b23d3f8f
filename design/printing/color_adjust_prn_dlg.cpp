// The colour print dialog of the adjustment mode and its dialog step.

#include "design/printing/color_adjust_prn_dlg.h"

#include <algorithm>
#include <cmath>

#include "design/document/tavik_doc.h"
#include "design/printing/print_dialog_run.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/message_box.h"

namespace {

constexpr unsigned kAdjustModeCaption = 43126, kSaveAdjustedValues = 43127, kAdjustOutOfRange = 43128;
// The order Print checks the values in: CMYK Print, Black, Red, Blue, White, Dark Blue, Dark
// Green, Green, Yellow, Gray, Orange, then the custom inks.
constexpr int kCheckOrder[] = {0, 1, 2, 3, 7, 8, 4, 9, 5, 10, 6, 11, 12, 13};

std::u16string Res(unsigned id) { return plat::ProgramResources().String(id); }

// Three decimals make the text step in whole thousandths: 0.0394 becomes 0.039.
// RunColorPrintDialog and OnDeltaposAdjust parse this text back, so a member holds exactly what
// its edit shows.
std::u16string Thousandths(float inches) { return plat::Format(u"%.3f", double(inches)); }

}  // namespace

// The row number indexes m_fAdjust and m_spinAdjust and is what kCheckOrder lists, while
// documentWord is the place in the document's array. The two differ: Orange is row 6 but word 9,
// White is row 7 but word 3. Moving a row means changing kCheckOrder as well.
const std::array<CTavikColorAdjustPrnDlg::AdjustGroup, CTavikColorAdjustPrnDlg::kAdjustCount>
    CTavikColorAdjustPrnDlg::kGroups = {{
        {1812, 1813, 1826, 1833, 10, 0},  // CMYK Print
        {1814, 1815, 1827, 1834, 0, 1},   // Black
        {1816, 1817, 1828, 1835, 1, 2},   // Red
        {1818, 1819, 1829, 1836, 2, 3},   // Blue
        {1820, 1821, 1830, 1837, 5, 6},   // Dark Green
        {1822, 1823, 1831, 1838, 7, 8},   // Yellow
        {1824, 1825, 1832, 1839, 9, 10},  // Orange
        {1841, 1842, 1840, 1843, 3, 4},   // White
        {1845, 1846, 1844, 1847, 4, 5},   // Dark Blue
        {1849, 1850, 1848, 1851, 6, 7},   // Green
        {1853, 1854, 1852, 1855, 8, 9},   // Gray
        {2241, 2242, 2243, 2244, 11, 11},  // Custom 1
        {2245, 2246, 2247, 2248, 12, 12},  // Custom 2
        {2249, 2250, 2251, 2252, 13, 13},  // Custom 3
    }};

CTavikColorAdjustPrnDlg::CTavikColorAdjustPrnDlg(CTavikDoc& doc, CTavikApp& app, plat::Window* parent)
    : CTavikNewPrnDlg(IDD, doc, app, parent) {}

const plat::CommandMap& CTavikColorAdjustPrnDlg::GetCommandMap() const {
  static const plat::CommandMap map(&CTavikNewPrnDlg::GetCommandMap(), [] {
    std::vector<plat::CommandMap::Entry> entries = {
        plat::on::Control(IDC_CONTENT, plat::CBN_SELCHANGE, &CTavikColorAdjustPrnDlg::OnSelchangeContent),
        plat::on::Control(IDC_CF_CARD, plat::BN_CLICKED, &CTavikColorAdjustPrnDlg::OnCfCard),
        plat::on::Control(IDC_SELECT_PRINTER, plat::BN_CLICKED, &CTavikColorAdjustPrnDlg::OnSelectPrinter),
    };
    // One row per spin, each capturing its own edit id by value, so a single handler serves all
    // the groups. The cast relies on the map's target being this dialog class.
    for (const AdjustGroup& g : kGroups) {
      const unsigned edit = g.edit;
      entries.push_back({plat::CommandMap::EntryKind::Notify, g.spin, g.spin, plat::UDN_DELTAPOS,
                         [edit](plat::CommandTarget& t, const plat::Route* r, std::uintptr_t, std::intptr_t,
                                std::intptr_t*) { static_cast<CTavikColorAdjustPrnDlg&>(t).OnDeltaposAdjust(edit, *r->note); }});
    }
    return entries;
  }());
  return map;
}

void CTavikColorAdjustPrnDlg::DoDataExchange(plat::DataExchange& dx) {
  CTavikNewPrnDlg::DoDataExchange(dx);
  for (int i = 0; i < kAdjustCount; ++i) dx.Text(kGroups[std::size_t(i)].edit, m_fAdjust[std::size_t(i)]);
}

// Writes from m_fAdjust, not from the edits, so text typed but not yet exchanged is replaced by
// the member's value.
void CTavikColorAdjustPrnDlg::FormatAdjustments() {
  for (int i = 0; i < kAdjustCount; ++i)
    SetDlgItemText(kGroups[std::size_t(i)].edit, Thousandths(m_fAdjust[std::size_t(i)]));
}

bool CTavikColorAdjustPrnDlg::OnInitDialog() {
  CTavikNewPrnDlg::OnInitDialog();
  // Only mode 2 changes the caption and greys out groups; in other modes the controls keep the
  // state the base dialog gave them. Slot 0 has no entry of its own among the used inks, so the
  // CMYK row follows m_processColor instead.
  if (m_app.m_printMode == 2) SetWindowText(Res(kAdjustModeCaption));
  for (int i = 0; i < kAdjustCount; ++i) {
    const AdjustGroup& g = kGroups[std::size_t(i)];
    m_spinAdjust[std::size_t(i)] = Item<plat::SpinButton>(g.spin);
    // The range goes one thousandth past the 0.078 limit, so it is OnDeltaposAdjust that holds the
    // value within the limit, not the spin.
    if (m_spinAdjust[std::size_t(i)] != nullptr) m_spinAdjust[std::size_t(i)]->SetRange(-79, 79);
    if (m_app.m_printMode != 2) continue;
    const bool used = g.inkSlot == 0 ? m_app.m_processColor != 0 : m_app.m_usedColor[std::size_t(g.inkSlot)] != 0;
    for (unsigned id : {g.name, g.edit, g.spin, g.unit})
      if (auto* item = GetDlgItem(id)) item->EnableWindow(used);
  }
  FormatAdjustments();
  return true;
}

// Starts from the edit's text, so a typed value counts even before an exchange. With 0.077 in the
// edit and a delta of 3 the sum is 0.080, which is clamped to 0.078, formatted and parsed back. A
// result of 0 lets the spin make its own move. An id outside kGroups changes nothing.
void CTavikColorAdjustPrnDlg::OnDeltaposAdjust(unsigned editId, plat::Notification& note) {
  note.result = 0;
  const auto group = std::find_if(kGroups.begin(), kGroups.end(), [&](const AdjustGroup& g) { return g.edit == editId; });
  if (group == kGroups.end()) return;
  float& value = m_fAdjust[std::size_t(group - kGroups.begin())];
  value = float(plat::ParseDouble(GetDlgItemText(editId))) + float(note.delta) / 1000.0f;
  value = std::clamp(value, -kAdjustLimit, kAdjustLimit);
  const std::u16string text = Thousandths(value);
  value = float(plat::ParseDouble(text));
  SetDlgItemText(editId, text);
}

void CTavikColorAdjustPrnDlg::OnOK() {
  if (!UpdateData(true)) return;
  // The first value out of range in this order gets the focus and the message, and the dialog
  // stays open; the later ones are not looked at until the next try.
  for (int i : kCheckOrder) {
    const float v = m_fAdjust[std::size_t(i)];
    if (v >= -kAdjustLimit && v <= kAdjustLimit) continue;
    GotoDlgCtrl(kGroups[std::size_t(i)].edit);
    plat::MessageBox(this, Res(kAdjustOutOfRange));
    return;
  }
  CTavikNewPrnDlg::OnOK();
}

void CTavikColorAdjustPrnDlg::OnSelchangeContent() {
  CTavikNewPrnDlg::OnSelchangeContent();
  FormatAdjustments();
}

void CTavikColorAdjustPrnDlg::OnCfCard() {
  // The edits are rewritten only when ApplyCfCard reports success; otherwise what the user typed
  // stays.
  if (ApplyCfCard()) FormatAdjustments();
}

void CTavikColorAdjustPrnDlg::OnSelectPrinter() {
  CTavikNewPrnDlg::OnSelectPrinter();
  FormatAdjustments();
}

std::int32_t RunColorPrintDialog(CTavikDoc& doc, const PrintDialogView& view, plat::Window* parent) {
  CTavikColorAdjustPrnDlg dlg(doc, theApp(), parent);
  const float limit = CTavikColorAdjustPrnDlg::kAdjustLimit;
  // A stored 100 is 1.00 mm, or 0.0394 inch, and is shown as 0.039. Clamping here keeps OnOK from
  // refusing a value the user never touched.
  for (int i = 0; i < CTavikColorAdjustPrnDlg::kAdjustCount; ++i) {
    const int word = CTavikColorAdjustPrnDlg::kGroups[std::size_t(i)].documentWord;
    const float inches = CTavikApp::HundredthMmToInch(doc.m_colorAdjust[std::size_t(word)]);
    dlg.m_fAdjust[std::size_t(i)] = std::clamp(float(plat::ParseDouble(Thousandths(inches))), -limit, limit);
  }
  const std::int32_t result = RunPrintDialog(doc, dlg, view, parent);
  // A negative result leaves the document's adjustments and its modified flag as they were.
  if (result < 0) return result;
  bool changed = false;
  for (int i = 0; i < CTavikColorAdjustPrnDlg::kAdjustCount; ++i) {
    const int word = CTavikColorAdjustPrnDlg::kGroups[std::size_t(i)].documentWord;
    // The limit of 0.078 inch is about 198 hundredths of a millimetre, far inside the 16-bit word.
    const auto value = std::int16_t(CTavikApp::InchToHundredthMm(dlg.m_fAdjust[std::size_t(i)]));
    changed |= value != doc.m_colorAdjust[std::size_t(word)];
    doc.m_colorAdjust[std::size_t(word)] = value;
  }
  if (changed || doc.IsModified()) {
    plat::MessageBox(parent, Res(kSaveAdjustedValues), {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    doc.SetModifiedFlag(true);
  }
  return result;
}
