/*
 * Edits the design grid's settings, the size of a new symbol and the choice of scanner, with the
 * arithmetic of the fields in free functions ahead of the dialog classes. The grid dialog works on
 * members copied from ScanSettings and writes them back there only on OK. The size dialog keeps
 * two sets of values: width, height and unit hold the last accepted size, while shownWidth,
 * shownHeight and m_shownUnit follow what the fields were last filled with.
 */
#include "scan/app/scan_dialogs.h"

#include <cmath>

#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "scan/app/scan_settings.h"

namespace {

constexpr double kMinSpacing = 0.05, kMaxSpacing = 2.0;
constexpr unsigned kMsgInvalidInput = 34210;

double Truncate(double v) { return std::trunc(v); }
double CutTo(double v, double scale) { return Truncate(v * scale) / scale; }
// The cut a unit's values get when they are shown.
double CutForUnit(double v, int unit) {
  if (unit == kUnitMillimetre) return CutTo(v, 10);
  if (unit == kUnitInch) return CutTo(v, 100);
  return v;
}

}  // namespace

// Both directions land on a multiple of 0.05 even from a value between two steps: 0.22 goes up to
// 0.25 and down to 0.20. The tiny offsets make an exact multiple move a whole step despite binary
// fractions, so 0.20 goes to 0.25 or 0.15.
double GridSpinStep(double v, int change) {
  if (change == -1) {
    if (v > 1.95) return kMaxSpacing;
    if (v < kMinSpacing) return kMinSpacing;
    return Truncate((v + 0.05 + 0.00001) / 0.05) * 0.05;
  }
  if (change == 1) {
    if (v > kMaxSpacing) return kMaxSpacing;
    if (v < 0.10) return kMinSpacing;
    return Truncate((v - 0.05 + 0.04999) / 0.05) * 0.05;
  }
  return v;
}

// The lift of 0.026 is just over half a step, so two-decimal input goes to the nearer multiple:
// 0.07 becomes 0.05 and 0.08 becomes 0.10. The ends 0.05 and 2.00 stay as they are.
double GridSpacingOnOk(double v) { return Truncate((v + 0.026) / 0.05) * 0.05; }

// Hundredths of an inch, so 0.20 gives 20. The small addend keeps a product a hair below a whole
// number from being truncated to one less.
std::uint32_t GridCountOf(double spacing) { return std::uint32_t(spacing * 100 + 0.0001); }

// Pixels count 400 to the inch. Going to millimetres adds 0.05 before the cut, which rounds to the
// nearest tenth: 8.27 inches is 210.058 mm and shows as 210.1. The other directions only cut, so
// 210 mm becomes 8.26 inches or 3307 pixels.
double ConvertNewSizeValue(double v, int from, int to) {
  if (from == to) return CutForUnit(v, to);
  switch (to) {
    case kUnitMillimetre:
      return CutTo(from == kUnitInch ? v * 25.4 + 0.05 : v * 25.4 / 400 + 0.05, 10);
    case kUnitInch:
      return CutTo(from == kUnitMillimetre ? v / 25.4 : v / 400, 100);
    default:
      return from == kUnitInch ? Truncate(v * 400) : Truncate(v / 25.4 * 400);
  }
}

// The three ranges describe the same sizes: 1 inch is 25.4 mm or 400 pixels, and 297 mm is about
// 11.69 inches or 4677 pixels.
bool IsNewSizeInRange(double v, int unit) {
  switch (unit) {
    case kUnitInch: return v >= 1 && v <= 11.69;
    case kUnitMillimetre: return v >= 25.4 && v <= 297;
    default: return v >= 400 && v <= 4677;
  }
}

double CutToHundredths(double v) { return Truncate(v * 100 + 0.0001) / 100; }

// --- Grid Setup ---

CGridSelDlg::CGridSelDlg(ScanSettings& settings, plat::Window* parent) : plat::Dialog(IDD, parent), m_settings(settings) {
  TakeSettings();
}

void CGridSelDlg::TakeSettings() {
  snap = m_settings.GridSnap;
  display = m_settings.GridDisp;
  spacing = double(m_settings.GridCnt) / 100;
}

const plat::CommandMap& CGridSelDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_DISP_YES, plat::BN_CLICKED, &CGridSelDlg::OnDisplayYes),
      plat::on::Control(IDC_DISP_NO, plat::BN_CLICKED, &CGridSelDlg::OnDisplayNo),
      plat::on::Control(IDC_SNAP_YES, plat::BN_CLICKED, &CGridSelDlg::OnSnapYes),
      plat::on::Control(IDC_SNAP_NO, plat::BN_CLICKED, &CGridSelDlg::OnSnapNo),
      plat::on::Notify(IDC_SPIN, plat::UDN_DELTAPOS, &CGridSelDlg::OnSpin),
  });
  return map;
}

bool CGridSelDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  // The settings are read again at each opening, because the view keeps one dialog object and
  // opens it repeatedly.
  TakeSettings();
  CheckRadioButton(IDC_DISP_YES, IDC_DISP_NO, display == 1 ? IDC_DISP_YES : IDC_DISP_NO);
  CheckDlgButton(IDC_SNAP_YES, snap == 1 ? 1 : 0);
  CheckDlgButton(IDC_SNAP_NO, snap == 1 ? 0 : 1);
  SetDlgItemText(IDC_SPACING, plat::Format(u"%.2f", spacing));
  // The up-down control's range runs downward, so its up arrow reports a change of -1.
  if (auto* spin = Item<plat::SpinButton>(IDC_SPIN)) spin->SetRange(100, 0);
  for (unsigned id : {IDC_SPACING, IDC_SPIN, IDC_SNAP_YES, IDC_SNAP_NO})
    if (plat::Control* c = GetDlgItem(id)) c->EnableWindow(true);
  return true;
}

void CGridSelDlg::OnSpin(plat::Notification& note) {
  // The step starts from the text in the edit, so a value typed but not yet confirmed counts.
  const double v = plat::ParseDouble(GetDlgItemText(IDC_SPACING));
  GotoDlgCtrl(IDC_SPACING);
  if (note.delta != -1 && note.delta != 1) return;
  spacing = GridSpinStep(v, note.delta);
  SetDlgItemText(IDC_SPACING, plat::Format(u"%.2f", spacing));
  note.result = 0;
}

// A failed range check in DoDataExchange leaves the dialog open with the settings untouched. On
// success only the ScanSettings members change; nothing is written to the store here.
void CGridSelDlg::OnOK() {
  if (!UpdateData(true)) return;
  display = IsDlgButtonChecked(IDC_DISP_YES) == 1 ? 1 : 0;
  snap = IsDlgButtonChecked(IDC_SNAP_YES) == 1 ? 1 : 0;
  spacing = GridSpacingOnOk(m_typed);
  m_settings.GridSnap = snap;
  m_settings.GridDisp = display;
  m_settings.GridCnt = GridCountOf(spacing);
  EndDialog(plat::IDOK);
}

void CGridSelDlg::DoDataExchange(plat::DataExchange& dx) {
  // The edit is shown by hand as "%.2f"; only OK reads it back, within the interval's range.
  if (!dx.saving()) return;
  dx.Text(IDC_SPACING, m_typed);
  dx.MinMax(m_typed, kMinSpacing, kMaxSpacing);
}

// The radio buttons and the spin arrows change the members at once, and the view draws its grid
// from these same members, so cancelling has to put the stored values back.
void CGridSelDlg::OnCancel() {
  TakeSettings();
  EndDialog(plat::IDCANCEL);
}

// --- New Size ---

CNewSheetDlg::CNewSheetDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CNewSheetDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::ControlRange(IDC_INCHES, IDC_PIXELS, plat::BN_CLICKED, &CNewSheetDlg::OnUnit),
  });
  return map;
}

void CNewSheetDlg::ShowValues(double w, double h) {
  SetDlgItemText(IDC_WIDTH, plat::Format(u"%.2f", w));
  SetDlgItemText(IDC_HEIGHT, plat::Format(u"%.2f", h));
  // What is shown is what the next conversion starts from.
  shownWidth = plat::ParseDouble(GetDlgItemText(IDC_WIDTH));
  shownHeight = plat::ParseDouble(GetDlgItemText(IDC_HEIGHT));
}

// Relies on the three radio button ids being consecutive and in the order of NewSizeUnit. With no
// button checked, the last accepted unit stands.
int CNewSheetDlg::CheckedUnit() const {
  for (int u = kUnitInch; u <= kUnitPixel; ++u)
    if (IsDlgButtonChecked(IDC_INCHES + unsigned(u)) == 1) return u;
  return unit;
}

bool CNewSheetDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  CheckRadioButton(IDC_INCHES, IDC_PIXELS, IDC_INCHES + unsigned(unit));
  ShowValues(width, height);
  m_shownUnit = unit;
  return true;
}

void CNewSheetDlg::OnUnit(unsigned id) {
  const int to = int(id - IDC_INCHES);
  // The conversion starts from the values last put into the fields, in the unit they were shown
  // in, and not from text typed since.
  ShowValues(ConvertNewSizeValue(shownWidth, m_shownUnit, to), ConvertNewSizeValue(shownHeight, m_shownUnit, to));
  m_shownUnit = to;
}

// On bad input both fields go back to the values last shown, the focus goes to the first field
// that failed, and the dialog stays open. The accepted unit, width and height change only once
// both values pass.
void CNewSheetDlg::OnOK() {
  const int chosen = CheckedUnit();
  const double w = plat::ParseDouble(GetDlgItemText(IDC_WIDTH)), h = plat::ParseDouble(GetDlgItemText(IDC_HEIGHT));
  const bool widthOk = IsNewSizeInRange(w, chosen);
  if (!widthOk || !IsNewSizeInRange(h, chosen)) {
    plat::MessageBox(this, plat::ProgramResources().String(kMsgInvalidInput), {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    ShowValues(shownWidth, shownHeight);
    GotoDlgCtrl(widthOk ? IDC_HEIGHT : IDC_WIDTH);
    return;
  }
  unit = chosen;
  width = float(CutToHundredths(w));
  height = float(CutToHundredths(h));
  EndDialog(plat::IDOK);
}

CSelectSourceDlg::CSelectSourceDlg(std::vector<std::string> sources, std::string current, plat::Window* parent)
    : plat::Dialog(IDD, parent), chosen(std::move(current)), m_sources(std::move(sources)) {}

bool CSelectSourceDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  auto* list = Item<plat::ListBox>(IDC_SOURCES);
  if (list == nullptr) return true;
  for (const std::string& source : m_sources) {
    const int index = list->AddString(plat::FromUtf8(source));
    if (source == chosen) list->SetCurSel(index);
  }
  return true;
}

void CSelectSourceDlg::OnOK() {
  const auto* list = Item<plat::ListBox>(IDC_SOURCES);
  const int index = list != nullptr ? list->GetCurSel() : -1;
  // The row number indexes m_sources directly, so the list must keep the order in which
  // OnInitDialog added the names. With no row selected the earlier choice stays.
  if (index >= 0 && std::size_t(index) < m_sources.size()) chosen = m_sources[std::size_t(index)];
  EndDialog(plat::IDOK);
}
