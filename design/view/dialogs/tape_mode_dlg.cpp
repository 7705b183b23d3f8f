// The tape-mode dialog: its checks, its buttons and the preview it builds.

#include "design/view/dialogs/tape_mode_dlg.h"

#include <algorithm>
#include <vector>

#include "design/shell/tavik_app.h"
#include "design/view/dialogs/tape_mode_preview.h"
#include "design/view/tavik_view.h"
#include "platform/base/text.h"
#include "platform/gdi/font_database.h"
#include "platform/system/resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

namespace {

// Collects the settings of a tape label, checks them and shows a preview. OnOK, OnEditLayout and
// OnPreview all go through CheckSettings, which pulls the controls into the fields, works out the
// printable area and tries every filled line in it. TapeSettings copies those fields for the text
// boxes, so it is current only after that pass. OnPreview has the view build the label, flows the
// objects onto a tape and, if the preview ends with OK, finishes through OnOK.
constexpr unsigned kDefaultTapeWidth = 43152, kCannotFindFont = 34005, kMarginTooLarge = 43055,
                   kExceedsDisplayLimits = 43056, kFinishTapeMode = 43057, kLeaveTapeMode = 43058,
                   kLengthExceeds = 34268;
// An item's text is also its value: WidthOfItem turns "0.47inch" into 0.47, so a new item needs a
// number followed by nothing but those letters.
constexpr const char16_t* kTapeWidths[] = {u"0.16inch", u"0.24inch", u"0.35inch", u"0.47inch", u"0.71inch", u"0.94inch",
                                           u"1.26inch", u"1.42inch", u"1.65inch", u"1.89inch", u"1.97inch", u"2.36inch",
                                           u"2.76inch", u"3.15inch", u"3.54inch", u"3.94inch"};
constexpr int kMostSpacing = 320000;  // 0.01 mm

std::u16string Res(unsigned id) { return plat::ProgramResources().String(id); }

// The width item's text without the letters of "inch".
double WidthOfItem(std::u16string text) {
  std::erase_if(text, [](char16_t c) { return c == u'i' || c == u'n' || c == u'c' || c == u'h'; });
  return plat::ParseDouble(text);
}

}  // namespace

// The starting print area follows from the default fields and a 0.47 inch tape, with each margin
// converted before it is doubled, as CheckSettings does when it replaces both values.
CTapeModeDlg::CTapeModeDlg(plat::Window* parent)
    : plat::Dialog(IDD, parent),
      m_nPrintLength(CTavikApp::InchToTenthMm(1.18f) - 2 * CTavikApp::InchToTenthMm(0.08f)),
      m_nPrintWidth(CTavikApp::InchToTenthMm(0.47f) - 2 * CTavikApp::InchToTenthMm(0.04f)) {}

const plat::CommandMap& CTapeModeDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_AUTO_LENGTH, plat::BN_CLICKED, &CTapeModeDlg::OnAutoLength),
      plat::on::Control(IDC_ROUND_CORNER, plat::BN_CLICKED, &CTapeModeDlg::OnRoundCorner),
      plat::on::Notify(IDC_RADIUS_SPIN, plat::UDN_DELTAPOS, &CTapeModeDlg::OnSpinRadius),
      plat::on::Control(IDC_PREVIEW, plat::BN_CLICKED, &CTapeModeDlg::OnPreview),
      plat::on::Control(IDC_EDIT_LAYOUT, plat::BN_CLICKED, &CTapeModeDlg::OnEditLayout),
  });
  return map;
}

void CTapeModeDlg::DoDataExchange(plat::DataExchange& dx) {
  for (int i = 0; i < kLines; ++i) {
    dx.Text(IDC_TEXT1 + unsigned(i), m_strText[std::size_t(i)]);
    dx.MaxChars(m_strText[std::size_t(i)], 255);
  }
  dx.Check(IDC_AUTO_LENGTH, m_bAutoLength);
  // Length and radius are range-checked even while their edits are disabled, so those edits must
  // still hold a valid number; the checkbox handlers put one there.
  dx.Text(IDC_LENGTH, m_fLength);
  dx.MinMax(m_fLength, 0.2f, 39.37f);
  dx.Text(IDC_MARGIN_LR, m_fMarginLR);
  dx.MinMax(m_fMarginLR, 0.0f, 1.96f);
  dx.Text(IDC_MARGIN_TB, m_fMarginTB);
  dx.MinMax(m_fMarginTB, 0.0f, 1.96f);
  dx.Text(IDC_WIDTH_PERCENT, m_nWidthPercent);
  dx.Text(IDC_PITCH, m_strPitch);
  dx.Radio(IDC_PORTRAIT, m_nDirection);
  dx.Check(IDC_ROUND_CORNER, m_bRoundCorner);
  dx.Text(IDC_RADIUS, m_fCornerRadius);
  dx.MinMax(m_fCornerRadius, 0.01f, 1.96f);
  dx.Text(IDC_COPIES, m_nCopies);
  dx.MinMax(m_nCopies, 1, 9);
}

bool CTapeModeDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  if (auto* widths = Item<plat::ComboBox>(IDC_TAPE_WIDTH)) {
    for (const char16_t* w : kTapeWidths) widths->AddString(w);
    // The default text must match an item exactly; otherwise nothing is selected and CheckSettings
    // refuses the width.
    widths->SetCurSel(widths->FindStringExact(-1, Res(kDefaultTapeWidth)));
  }
  if (auto* percent = Item<plat::ComboBox>(IDC_WIDTH_PERCENT)) {
    for (int p = 50; p <= 200; p += 5) percent->AddString(plat::Format(u"%d", p));
    percent->SetWindowText(plat::Format(u"%d", m_nWidthPercent));
  }
  CTavikApp& app = theApp();
  if (auto* fonts = Item<plat::ComboBox>(IDC_FONT)) {
    fonts->ResetContent();
    // With no font name the list gets a blank entry, so it cannot be empty. Every string starts
    // with an empty name, so the search below stops at index 0 and no warning appears.
    if (m_strFontName.empty()) fonts->AddString(u"");
    for (const std::u16string& face : plat::FontDatabase::Instance().OfferedFaceNames(
             [&app](std::uint8_t charSet) { return app.m_modelInfo.IsCharsetAllowed(charSet); }))
      if (fonts->FindStringExact(-1, face) < 0) fonts->AddString(face);
    int found = -1;
    for (int i = 0; i < fonts->GetCount() && found < 0; ++i)
      if (fonts->GetLBText(i).starts_with(m_strFontName)) found = i;
    fonts->SetCurSel(found);
    if (found < 0) plat::MessageBoxById(kCannotFindFont, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
  }
  SetDlgItemText(IDC_RADIUS, plat::Format(u"%.2f", double(m_fCornerRadius)));
  if (auto* radius = GetDlgItem(IDC_RADIUS)) radius->EnableWindow(m_bRoundCorner);
  if (auto* length = GetDlgItem(IDC_LENGTH)) length->EnableWindow(!m_bAutoLength);
  if (auto* spin = Item<plat::SpinButton>(IDC_RADIUS_SPIN)) spin->SetRange(0, 50);
  if (auto* spin = Item<plat::SpinButton>(IDC_COPIES_SPIN)) spin->SetRange(1, 9);
  // The direction items are hidden, not reset: m_nDirection still goes through the exchange and
  // into TapeSettings.
  if (app.m_modelInfo.GetMD3() == 0)
    for (unsigned id : {IDC_DIRECTION_LABEL, IDC_PORTRAIT, IDC_LANDSCAPE})
      if (auto* item = GetDlgItem(id)) item->ShowWindow(plat::SW_HIDE);
  return true;
}

void CTapeModeDlg::OnAutoLength() {
  const bool automatic = IsDlgButtonChecked(IDC_AUTO_LENGTH) != 0;
  // Puts back a length inside 0.2 .. 39.37, so an invalid number cannot stay behind in a disabled
  // edit and fail the exchange.
  if (automatic) SetDlgItemText(IDC_LENGTH, u"1.18");
  if (auto* length = GetDlgItem(IDC_LENGTH)) length->EnableWindow(!automatic);
}

void CTapeModeDlg::OnRoundCorner() {
  const bool rounded = IsDlgButtonChecked(IDC_ROUND_CORNER) != 0;
  if (!rounded) SetDlgItemText(IDC_RADIUS, u"1.0");
  if (auto* radius = GetDlgItem(IDC_RADIUS)) radius->EnableWindow(rounded);
}

void CTapeModeDlg::OnSpinRadius(plat::Notification& note) {
  // The edit alone changes here; m_fCornerRadius follows at the next exchange. The limits equal
  // those in DoDataExchange, so stepping down from 0.01 stays at 0.01.
  const double v = std::clamp(plat::ParseDouble(GetDlgItemText(IDC_RADIUS)) + note.delta / 100.0, 0.01, 1.96);
  SetDlgItemText(IDC_RADIUS, plat::Format(u"%.2f", v));
  note.result = 1;  // the arrows move the edit, not their own position
}

// Gives false for CheckSettings to pass on as 0. A messageId of 0 means no message box, leaving
// just focus and beep.
bool CTapeModeDlg::Refuse(unsigned focusId, unsigned messageId) {
  if (messageId != 0) plat::MessageBox(this, Res(messageId), {}, plat::MB_OK | plat::MB_ICONEXCLAMATION);
  GotoDlgCtrl(focusId);
  plat::MessageBeep(plat::MB_ICONEXCLAMATION);
  return false;
}

int CTapeModeDlg::CheckSettings() {
  if (!UpdateData(true)) return 0;
  const auto* fonts = Item<plat::ComboBox>(IDC_FONT);
  if (fonts == nullptr || fonts->GetCurSel() < 0) return Refuse(IDC_FONT);
  m_strFontName = fonts->GetLBText(fonts->GetCurSel());
  if (m_nWidthPercent < 50 || m_nWidthPercent > 200) return Refuse(IDC_WIDTH_PERCENT);
  const int spacing = CTavikApp::InchToHundredthMm(float(plat::ParseDouble(m_strPitch)));
  if (spacing < 0 || spacing > kMostSpacing) return Refuse(IDC_PITCH);
  const auto* widths = Item<plat::ComboBox>(IDC_TAPE_WIDTH);
  if (widths == nullptr || widths->GetCurSel() < 0) return Refuse(IDC_TAPE_WIDTH);
  const float width = float(WidthOfItem(widths->GetLBText(widths->GetCurSel())));
  m_nPrintLength = CTavikApp::InchToTenthMm(m_fLength) - 2 * CTavikApp::InchToTenthMm(m_fMarginLR);
  m_nPrintWidth = CTavikApp::InchToTenthMm(width) - 2 * CTavikApp::InchToTenthMm(m_fMarginTB);
  // At least 1 mm must remain between the margins: a length of 1.18 inch, about 300, less twice
  // 0.6 inch, about 305, is refused. With automatic length this test is skipped.
  if (!m_bAutoLength && m_nPrintLength < 10) return Refuse(IDC_MARGIN_LR, kMarginTooLarge);
  if (m_nPrintWidth < 10) return Refuse(IDC_MARGIN_TB, kMarginTooLarge);
  if (std::all_of(m_strText.begin(), m_strText.end(), [](const std::u16string& t) { return t.empty(); }))
    return Refuse(IDC_TEXT1);
  // Taken after the font name and print area are stored, because it copies them.
  const CDrawText::TapeSettings tape = TapeSettings();
  for (int i = 0; i < kLines; ++i) {
    if (m_strText[std::size_t(i)].empty()) continue;
    // Every filled line gets a fresh box of the full print area and is tried alone; the probe is
    // dropped afterwards.
    CDrawText probe(plat::Rect{0, 0, m_nPrintLength, m_nPrintWidth});
    if (!probe.BuildFromTapeSettings(tape, m_strText[std::size_t(i)], true))
      return Refuse(IDC_TEXT1 + unsigned(i), kExceedsDisplayLimits);
  }
  return 1;
}

CDrawText::TapeSettings CTapeModeDlg::TapeSettings() const {
  CDrawText::TapeSettings tape;
  tape.autoLength = m_bAutoLength;
  tape.direction = m_nDirection;
  tape.fontName = m_strFontName;
  tape.pitch = m_strPitch;
  tape.widthPercent = m_nWidthPercent;
  tape.printLength = m_nPrintLength;
  tape.printWidth = m_nPrintWidth;
  tape.marginLR = m_fMarginLR;
  tape.marginTB = m_fMarginTB;
  return tape;
}

void CTapeModeDlg::OnOK() {
  if (CheckSettings()) EndDialog(plat::IDOK);
}

// m_bPrintAfter is cleared after the confirmation, so a declined question leaves it alone and the
// caller can tell this way out from a plain OK. OnOK runs the checks again before closing.
void CTapeModeDlg::OnEditLayout() {
  if (!CheckSettings()) return;
  const int answer = plat::MessageBox(this, Res(kLeaveTapeMode), {},
                                      plat::MB_OKCANCEL | plat::MB_ICONINFORMATION | plat::MB_DEFBUTTON2);
  if (answer != plat::IDOK) return;
  m_bPrintAfter = 0;
  OnOK();
}

void CTapeModeDlg::OnCancel() {
  bool typed = false;
  // Reads the edits themselves, since m_strText is as old as the last exchange. With all five
  // empty the dialog closes without asking.
  for (int i = 0; i < kLines; ++i) typed |= !GetDlgItemText(IDC_TEXT1 + unsigned(i)).empty();
  if (typed && plat::MessageBox(this, Res(kFinishTapeMode), {},
                                plat::MB_YESNO | plat::MB_ICONINFORMATION | plat::MB_DEFBUTTON2) != plat::IDYES)
    return;
  EndDialog(plat::IDCANCEL);
}

void CTapeModeDlg::OnPreview() {
  if (!CheckSettings() || m_pView == nullptr) return;
  const ModelFlags model = theApp().m_modelFlags;
  CTavikDoc::ObjectList built;
  const int across = m_pView->BuildTapeModeLayout(*this, built);
  const bool wide200 = IsWide200Model(model);
  const int sheetMm = wide200 ? 200 : 100;
  // Orientation 2 is chosen when the label is wider than the sheet, compared in 0.1 mm: 1200
  // across exceeds the 1000 of a 100 mm sheet.
  const int orientation = across > (wide200 ? 2000 : 1000) ? 2 : 1;
  CTapeModePreview preview(this);
  const int stopped = CTavikView::FlowObjectsOnTape(built, preview.m_lstObjects, sheetMm, orientation, 10, 10);
  built.clear();  // what did not fit goes
  std::vector<CFrame*> shown;
  for (const auto& obj : preview.m_lstObjects) shown.push_back(obj.get());
  const plat::Point extent = CTavikDoc::GetObjectsExtent(shown);
  // Tenths of a millimetre are rounded up to whole ones and 2 mm are added: 1234 gives 124, then
  // 126.
  int lengthMm = ((orientation == 2 ? extent.x : extent.y) + 9) / 10 + 2;
  lengthMm = std::max(lengthMm, IsWideFormatModel(model) ? 30 : 10);
  const int limit = IsMaxLength2000Model(model) ? 2000 : (model & (ModelFlags{1} << 6)) ? 1000 : 3000;
  const bool cut = lengthMm > limit;
  lengthMm = std::min(lengthMm, limit);
  // Either sign of overflow raises one message, with the limit in inches (1000 mm is 39.37); the
  // shortened preview still opens.
  if (stopped || cut) {
    const double inches = limit / 25.4;
    plat::MessageBox(this, plat::Format(Res(kLengthExceeds), inches, inches), {}, plat::MB_OK | plat::MB_ICONINFORMATION);
  }
  preview.m_nLength = lengthMm;
  preview.m_nWidth = sheetMm;
  preview.m_nOrientation = orientation;
  preview.m_bMultiStrip = 0;
  preview.m_nStrips = 2;
  if (preview.DoModal() == plat::IDOK) OnOK();
}
