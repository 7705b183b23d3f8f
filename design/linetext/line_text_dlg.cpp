// The line text properties dialog: opening with the model's choices and the matching preset,
// the character size of the face, the presets and the preview, the checks of every value, and
// the check and apply passes.
#include "design/linetext/line_text_dlg.h"

#include "design/shell/tavik_app.h"
#include "design/text/dialogs/text_box_dlg.h"
#include "design/text/dialogs/text_dialog_fields.h"
#include "platform/base/text.h"
#include "platform/gdi/dc.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/paint_surface.h"

namespace {

// Lets the user edit a line text as strings in inches, shows the guide lines in a preview and
// hands checked values on through callbacks. The members mirror the controls, and DoDataExchange
// moves values between the two. While the dialog itself writes to its controls, exchanging_ makes
// the change handlers return at once, so only the user's edits count as changes. ApplyChanges
// checks the values one by one, then calls m_apply first to test and then to apply, and OnOK
// closes the dialog only if that succeeds.
int TenthMm(const std::u16string& inches) { return CTavikApp::InchToTenthMm(float(plat::ParseDouble(inches))); }

}  // namespace

CLineTextDlg::CLineTextDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CLineTextDlg::GetCommandMap() const {
  using plat::on::Control;
  // A range of one id is used so that the handler receives the id, which lets the four presets
  // share one handler and the check boxes another.
  auto Click = [](unsigned id, void (CLineTextDlg::*f)(unsigned)) {
    return plat::on::ControlRange(id, id, plat::BN_CLICKED, f);
  };
  // Built on the first call and shared by all dialogs of this class; it names the base map as its
  // parent.
  static const plat::CommandMap map(
      &plat::Dialog::GetCommandMap(),
      {
          Control(IDC_APPLY, plat::BN_CLICKED, &CLineTextDlg::OnApply),
          Control(IDC_VERTICAL, plat::EN_CHANGE, &CLineTextDlg::OnVerticalChange),
          Control(IDC_SIZE, plat::EN_CHANGE, &CLineTextDlg::OnSizeChange),
          Control(IDC_FONT, plat::CBN_SELCHANGE, &CLineTextDlg::OnFontChange),
          Control(IDC_TEXT, plat::EN_CHANGE, &CLineTextDlg::Changed),
          Control(IDC_HORIZONTAL, plat::EN_CHANGE, &CLineTextDlg::Changed),
          Control(IDC_ROTATION, plat::EN_CHANGE, &CLineTextDlg::Changed),
          Control(IDC_SPACING, plat::EN_CHANGE, &CLineTextDlg::Changed),
          Control(IDC_WIDTH, plat::CBN_EDITCHANGE, &CLineTextDlg::Changed),
          Control(IDC_WIDTH, plat::CBN_SELCHANGE, &CLineTextDlg::Changed),
          Control(IDC_DIRECTION_HORIZONTAL, plat::BN_CLICKED, &CLineTextDlg::Changed),
          Control(IDC_DIRECTION_VERTICAL, plat::BN_CLICKED, &CLineTextDlg::Changed),
          Click(IDC_PRESET_1, &CLineTextDlg::OnPreset), Click(IDC_PRESET_2, &CLineTextDlg::OnPreset),
          Click(IDC_PRESET_3, &CLineTextDlg::OnPreset), Click(IDC_PRESET_4, &CLineTextDlg::OnPreset),
          Click(IDC_SQUARE_TEXT, &CLineTextDlg::OnCheck), Click(IDC_BOLD, &CLineTextDlg::OnCheck),
          Click(IDC_ITALIC, &CLineTextDlg::OnCheck), Click(IDC_ALIGN_BORDER, &CLineTextDlg::OnCheck),
          Click(IDC_MIRROR, &CLineTextDlg::OnCheck), Click(IDC_FIX_POSITION, &CLineTextDlg::OnCheck),
          Click(IDC_REVERSE, &CLineTextDlg::OnCheck), Click(IDC_CMYK_PRINT, &CLineTextDlg::OnCheck),
      });
  return map;
}

void CLineTextDlg::DoDataExchange(plat::DataExchange& dx) {
  // The previous state is kept and restored at the end, so an exchange inside an already guarded
  // section does not lift the guard early.
  const bool was = std::exchange(exchanging_, true);
  dx.Text(IDC_HORIZONTAL, m_strHorizontal);
  dx.Text(IDC_VERTICAL, m_strVertical);
  dx.Text(IDC_SPACING, m_strSpacing);
  dx.Text(IDC_SIZE, m_strSize);
  dx.Radio(IDC_DIRECTION_HORIZONTAL, m_nLetterDirection);
  dx.Text(IDC_ROTATION, m_strRotation);
  // Four characters leave room for a sign and three digits, such as "-359".
  dx.MaxChars(m_strRotation, 4);
  dx.Text(IDC_TEXT, m_strInputText);
  dx.MaxChars(m_strInputText, kMaxText);
  dx.Text(IDC_WIDTH, m_strWidthPercent);
  dx.Check(IDC_ALIGN_BORDER, m_bAlignBorder);
  dx.Check(IDC_ITALIC, m_bItalic);
  dx.Check(IDC_REVERSE, m_bReverse);
  dx.Check(IDC_MIRROR, m_bMirror);
  dx.Check(IDC_SQUARE_TEXT, m_bSquareText);
  dx.Radio(IDC_PRESET_1, m_nPattern);
  dx.Check(IDC_FIX_POSITION, m_bFixPosition);
  dx.Check(IDC_CMYK_PRINT, m_bCmykPrint);
  dx.Check(IDC_BOLD, m_bBold);
  exchanging_ = was;
}

bool CLineTextDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  // Filling the lists and setting the width may raise change notifications, which must not pass
  // for edits by the user.
  exchanging_ = true;
  text_dialog::FillFaceList(*this, IDC_FONT, m_strFontName, m_isCharsetAllowed, true);
  text_dialog::FillWidthPercents(*this, IDC_WIDTH);
  SetDlgItemText(IDC_WIDTH, m_strWidthPercent);
  for (int i = 0; i < 4; ++i)
    if (auto* b = Item<plat::Button>(kPresetIds[i])) b->SetIcon(kPresetIcons[i]);
  // The match is exact and yields -1 for a pattern of the user's own, so no button is checked
  // below. The default guide lines, with y values 25, 0, 75 and 100, give index 1.
  m_nPattern = MatchPresetPattern(m_ptPattern);
  for (int i = 0; i < 4; ++i) CheckDlgButton(kPresetIds[i], i == m_nPattern ? 1 : 0);
  text_dialog::ShowCmykPrint(*this, IDC_CMYK_PRINT, m_modelFlags, m_nOutputMode);
  for (unsigned id : {IDC_DIRECTION_GROUP, IDC_DIRECTION_HORIZONTAL, IDC_DIRECTION_VERTICAL})
    if (auto* w = GetDlgItem(id)) w->ShowWindow(m_bShowDirection ? plat::SW_SHOWNORMAL : plat::SW_HIDE);
  // The painter captures this dialog, so it must not be called once the dialog is gone.
  if (auto* preview = Item<plat::StaticControl>(IDC_PREVIEW))
    preview->SetPainter([this](plat::PaintSurface& surface) { PaintPreview(surface); });
  exchanging_ = false;
  // Comes last because UpdateCharSize reads the face selected in the list filled above.
  text_dialog::Exchange(*this, [this] { UpdateCharSize(); });
  return true;
}

// --- changes while open ---

void CLineTextDlg::Changed() {
  if (exchanging_) return;
  if (auto* w = GetDlgItem(IDC_APPLY)) w->EnableWindow(true);
}

// Derives the size shown from the height: the face's ascent at that height, turned back into
// inches with two decimals. Without a face, or with a height outside 10 to 32000 tenths of a
// millimetre, the size is left blank.
void CLineTextDlg::UpdateCharSize() {
  const int h = TenthMm(m_strVertical);
  const std::u16string face = text_dialog::SelectedFace(*this, IDC_FONT);
  if (h < 10 || h > 32000 || face.empty()) {
    m_strSize.clear();
    return;
  }
  m_strSize = plat::Format(u"%.2f", CTavikApp::TenthMmToInch(FaceAscent(face, h)));
}

void CLineTextDlg::OnPreset(unsigned id) {
  if (exchanging_) return;
  Changed();
  for (std::size_t i = 0; i < 4; ++i) {
    if (kPresetIds[i] != id) continue;
    // Only the y values are replaced; the x values stay as the pattern had them. Index 2, for
    // example, sets 0, 50, 50 and 100.
    for (std::size_t k = 0; k < 4; ++k) m_ptPattern[k].y = kPresetPatterns[i][k];
    m_nPattern = int(i);
  }
  if (auto* w = GetDlgItem(IDC_PREVIEW)) w->Invalidate();
}

void CLineTextDlg::OnCheck(unsigned id) {
  if (exchanging_) return;
  Changed();
  // The third state of a three-state box is not offered: a click on a checked box clears it.
  text_dialog::Exchange(*this, [this] {
    for (int* flag : {&m_bSquareText, &m_bBold, &m_bItalic, &m_bAlignBorder, &m_bMirror, &m_bFixPosition, &m_bReverse,
                      &m_bCmykPrint})
      if (*flag > 1) *flag = 0;
  });
  // Of all the check boxes, only this one is passed to the preview painter, so the others need no
  // redraw.
  if (id == IDC_SQUARE_TEXT)
    if (auto* w = GetDlgItem(IDC_PREVIEW)) w->Invalidate();
}

void CLineTextDlg::OnVerticalChange() {
  if (exchanging_) return;
  Changed();
  text_dialog::Exchange(*this, [this] {
    // UpdateCharSize would blank the size when no face is selected; this test leaves it standing
    // instead.
    if (!text_dialog::SelectedFace(*this, IDC_FONT).empty()) UpdateCharSize();
  });
}

void CLineTextDlg::OnSizeChange() {
  if (exchanging_) return;
  Changed();
  text_dialog::Exchange(*this, [this] { m_strVertical = m_strSize; });
}

void CLineTextDlg::OnFontChange() {
  if (exchanging_) return;
  Changed();
  text_dialog::Exchange(*this, [this] { UpdateCharSize(); });
}

void CLineTextDlg::PaintPreview(plat::PaintSurface& surface) {
  plat::Rect r = surface.GetClientRect();
  surface.FillSolidRect(r, RGB(255, 255, 255));
  r.Inflate(-5, -5);
  // The pattern is the dialog's own copy, so a preset shows here before it is applied. Without a
  // callback the area stays white.
  if (m_drawPreview) m_drawPreview(surface.dc(), r, m_ptPattern, m_bSquareText == 1);
}

// --- checking and applying ---

int CLineTextDlg::Refuse(unsigned id) {
  // Puts the user in the field at fault. The result is 0, the failure value of ApplyChanges, so a
  // check can return this call directly and stop at the first bad field.
  GotoDlgCtrl(id);
  plat::MessageBeep(plat::MB_ICONEXCLAMATION);
  return 0;
}

// Returns 1 once the values are applied and 0 when something was refused, in which case the dialog
// stays open.
int CLineTextDlg::ApplyChanges() {
  if (!UpdateData(true)) return 0;
  if (m_strInputText.empty()) return Refuse(IDC_TEXT);
  auto inRange = [](const std::u16string& inches) {
    const int v = TenthMm(inches);
    // The limits apply after conversion to tenths of a millimetre, so they mean 1 mm to 3.2 m. An
    // entry of 0.5 inch becomes 127 and passes; 0.03 inch is below 10 and is refused.
    return v >= 10 && v <= 32000;
  };
  if (!inRange(m_strHorizontal)) return Refuse(IDC_HORIZONTAL);
  if (!inRange(m_strVertical)) return Refuse(IDC_VERTICAL);
  const std::u16string face = text_dialog::SelectedFace(*this, IDC_FONT);
  if (face.empty()) return Refuse(IDC_FONT);
  const auto* fonts = Item<plat::ComboBox>(IDC_FONT);
  m_strFontName = text_dialog::ChosenFace(*fonts, fonts->GetCurSel(), m_strFontName);
  std::size_t used = 0;
  const long long width = plat::ParseInteger(m_strWidthPercent, 10, &used);
  // The whole text must be a number: "80x" uses two of its three characters and is refused,
  // although 80 itself is in range.
  if (m_strWidthPercent.empty() || used != m_strWidthPercent.size() || width < 1 || width > 32000)
    return Refuse(IDC_WIDTH);
  const int spacing = CTavikApp::InchToHundredthMm(float(plat::ParseDouble(m_strSpacing)));
  // Spacing is in hundredths of a millimetre, so 320000 is again 3.2 m; unlike the sizes, it may
  // be 0.
  if (spacing < 0 || spacing > 320000) return Refuse(IDC_SPACING);
  int rotation = int(plat::ParseInt(m_strRotation) % 360);
  // The remainder keeps the sign in C++, so -90 needs the added turn to become 270, while 450 is
  // already 90. The result lies between 0 and 359.
  if (rotation < 0) rotation += 360;
  m_strRotation = plat::Format(u"%d", rotation);
  // The first call only asks whether the new geometry can be shown, so a refusal here leaves the
  // object unchanged.
  if (m_apply && !m_apply(true)) {
    plat::MessageBoxById(IDS_CANNOT_DISPLAY, plat::MB_ICONEXCLAMATION, this);
    return 0;
  }
  if (m_apply) m_apply(false);
  if (auto* w = GetDlgItem(IDC_APPLY)) w->EnableWindow(false);
  GotoDlgCtrl(plat::IDOK);
  // The refresh writes normalised values such as the rotation back into the boxes; the guard keeps
  // that from enabling the Apply button again.
  const bool was = std::exchange(exchanging_, true);
  UpdateData(false);
  exchanging_ = was;
  return 1;
}

void CLineTextDlg::OnOK() {
  // OK applies the values even if nothing changed since the last time.
  if (ApplyChanges() == 1) EndDialog(plat::IDOK);
}
