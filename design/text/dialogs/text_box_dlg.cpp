// The text box properties dialog: opening with the model's choices, keeping Size and Vertical
// together for one line, the character height of the face, the checks of every value, and the
// check and apply passes over the boxes.
#include "design/text/dialogs/text_box_dlg.h"

#include "design/text/dialogs/text_dialog_fields.h"

#include <algorithm>

#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/text_metrics.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/paint_surface.h"

namespace {

// A length typed in inches, in 0.1 mm; the caller tests the range.
int TenthMm(const std::u16string& inches) { return CTavikApp::InchToTenthMm(float(plat::ParseDouble(inches))); }

// The parser has to use up the whole text: "7x" stops after one of two characters and is no
// number. Empty text is refused first.
bool IsNumber(const std::u16string& text) {
  if (text.empty()) return false;
  std::size_t used = 0;
  plat::ParseDouble(text, &used);
  return used == text.size();
}

// A click on one of the checks.
plat::CommandMap::Entry CheckClick(unsigned id) {
  // A command entry of its own for each check, because the handler needs to know which one was
  // clicked. The cast relies on these entries being used just in this dialog's map.
  return {plat::CommandMap::EntryKind::Command, id, id, plat::BN_CLICKED,
          [id](plat::CommandTarget& t, const plat::Route*, std::uintptr_t, std::intptr_t, std::intptr_t*) {
            static_cast<CTextBoxDlg&>(t).OnCheck(id);
          }};
}

}  // namespace

CTextBoxDlg::CTextBoxDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CTextBoxDlg::GetCommandMap() const {
  using plat::on::Control;
  // Built once, on the first call, and chained to the base dialog's map. Fields without side
  // effects go straight to Changed. The width ratio needs two entries, since typing in a combo box
  // and picking from its list send different notifications.
  static const plat::CommandMap map(
      &plat::Dialog::GetCommandMap(),
      {
          Control(IDC_APPLY, plat::BN_CLICKED, &CTextBoxDlg::OnApply),
          Control(IDC_TEXT, plat::EN_CHANGE, &CTextBoxDlg::OnTextChange),
          Control(IDC_HEIGHT, plat::EN_CHANGE, &CTextBoxDlg::OnHeightChange),
          Control(IDC_SIZE, plat::EN_CHANGE, &CTextBoxDlg::OnSizeChange),
          Control(IDC_LINE_SPACING, plat::EN_CHANGE, &CTextBoxDlg::OnSlackChange),
          Control(IDC_CUT_MARGIN_X, plat::EN_CHANGE, &CTextBoxDlg::OnCutMarginXChange),
          Control(IDC_CUT_MARGIN_Y, plat::EN_CHANGE, &CTextBoxDlg::OnCutMarginYChange),
          Control(IDC_FONT, plat::CBN_SELCHANGE, &CTextBoxDlg::OnFontChange),
          Control(IDC_WIDTH, plat::EN_CHANGE, &CTextBoxDlg::Changed),
          Control(IDC_ROTATION, plat::EN_CHANGE, &CTextBoxDlg::Changed),
          Control(IDC_PITCH, plat::EN_CHANGE, &CTextBoxDlg::Changed),
          Control(IDC_WIDTH_RATIO, plat::CBN_EDITCHANGE, &CTextBoxDlg::Changed),
          Control(IDC_WIDTH_RATIO, plat::CBN_SELCHANGE, &CTextBoxDlg::Changed),
          Control(IDC_ALIGN_LEFT, plat::BN_CLICKED, &CTextBoxDlg::Changed),
          Control(IDC_ALIGN_CENTER, plat::BN_CLICKED, &CTextBoxDlg::Changed),
          Control(IDC_ALIGN_RIGHT, plat::BN_CLICKED, &CTextBoxDlg::Changed),
          Control(IDC_HORIZONTAL, plat::BN_CLICKED, &CTextBoxDlg::Changed),
          Control(IDC_VERTICAL, plat::BN_CLICKED, &CTextBoxDlg::Changed),
          CheckClick(IDC_ALIGN_BORDER), CheckClick(IDC_BOLD), CheckClick(IDC_ITALIC), CheckClick(IDC_UNDERLINE),
          CheckClick(IDC_REVERSE), CheckClick(IDC_MIRROR), CheckClick(IDC_FIX_POSITION), CheckClick(IDC_CMYK_PRINT),
          CheckClick(IDC_SQUARE_CUT),
      });
  return map;
}

// Moves values between controls and members in both directions. Writing a control sends the same
// notification as typing, so the flag is raised throughout; without it the handlers would copy
// Size over Vertical, clear the slack and enable Apply.
void CTextBoxDlg::DoDataExchange(plat::DataExchange& dx) {
  exchanging_ = true;
  dx.Text(IDC_TEXT, m_strText);
  dx.MaxChars(m_strText, kMaxText);
  dx.Radio(IDC_ALIGN_LEFT, m_nAlign);
  dx.Text(IDC_WIDTH, m_strWidth);
  dx.Text(IDC_HEIGHT, m_strHeight);
  dx.Text(IDC_ROTATION, m_strRotation);
  // Four characters are enough for a sign and three digits, such as -359.
  dx.MaxChars(m_strRotation, 4);
  dx.Radio(IDC_HORIZONTAL, m_nDirection);
  dx.Text(IDC_SIZE, m_strSize);
  dx.Text(IDC_WIDTH_RATIO, m_strWidthRatio);
  dx.Text(IDC_PITCH, m_strPitch);
  dx.Text(IDC_LINE_SPACING, m_strLineSpacing);
  dx.Check(IDC_ALIGN_BORDER, m_nAlignBorder);
  dx.Check(IDC_BOLD, m_nBold);
  dx.Check(IDC_ITALIC, m_nItalic);
  dx.Check(IDC_UNDERLINE, m_nUnderline);
  dx.Check(IDC_REVERSE, m_nReverse);
  dx.Check(IDC_MIRROR, m_nMirror);
  dx.Check(IDC_FIX_POSITION, m_nFixPosition);
  dx.Check(IDC_CMYK_PRINT, m_nCmykPrint);
  dx.Check(IDC_SQUARE_CUT, m_nSquareCut);
  dx.Text(IDC_CUT_MARGIN_X, m_strCutMarginX);
  dx.Text(IDC_CUT_MARGIN_Y, m_strCutMarginY);
  exchanging_ = false;
  // Works from the state of the check itself, so it has to come after the exchange has set it.
  UpdateSquareCutFields();
}

bool CTextBoxDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  // The exchange leaves the flag down, so it is raised again while the lists and checks are set
  // up; otherwise Apply could be enabled before the user has changed anything.
  exchanging_ = true;
  // The faces; an empty entry first when the boxes do not share one.
  text_dialog::FillFaceList(*this, IDC_FONT, m_strFaceName, m_isCharsetAllowed, m_nBoxes == 1);
  text_dialog::FillWidthPercents(*this, IDC_WIDTH_RATIO);
  // Put in again after the list is filled, so the field shows the boxes' own ratio even when the
  // list has no such entry.
  SetDlgItemText(IDC_WIDTH_RATIO, m_strWidthRatio);
  if (m_nBoxes > 1) {
    // These values belong to a single box. CheckAndApply relies on this: with several boxes it
    // does not check text, width or height.
    for (unsigned id : {IDC_TEXT, IDC_HEIGHT, IDC_WIDTH, IDC_ALIGN_BORDER, IDC_REVERSE})
      if (auto* w = GetDlgItem(id)) w->EnableWindow(false);
    if (m_nAlign < 0) EnableAlignment(false);
  }
  for (unsigned id : {IDC_CHAR_HEIGHT_LABEL, IDC_CHAR_HEIGHT, IDC_CHAR_HEIGHT_UNIT})
    if (auto* w = GetDlgItem(id)) w->ShowWindow(m_bShowCharHeight ? plat::SW_SHOWNORMAL : plat::SW_HIDE);
  // Alignment has no effect on a single line. The count is taken from the control, so the text
  // must already be in it.
  if (!m_bMultiLine && TextLines() <= 1) EnableAlignment(false);
  const bool tube = (m_modelFlags & Flags(ModelBit::VN8A, ModelBit::VN6B)) != 0;
  if (tube) {
    // Both the member and the control are cleared: the control has been filled already, and a
    // later exchange would bring the member's value back.
    m_nSquareCut = 0;
    CheckDlgButton(IDC_SQUARE_CUT, 0);
  }
  if (auto* w = GetDlgItem(IDC_SQUARE_CUT)) w->EnableWindow(!tube && !m_bMultiStrip && m_bSquareCutAllowed);
  // Called again because the check may just have been cleared; the spacing fields follow its final
  // state.
  UpdateSquareCutFields();
  text_dialog::ShowCmykPrint(*this, IDC_CMYK_PRINT, m_modelFlags, m_nOutputMode);
  for (unsigned id : {IDC_DIRECTION_GROUP, IDC_HORIZONTAL, IDC_VERTICAL})
    if (auto* w = GetDlgItem(id)) w->ShowWindow(m_bShowDirection ? plat::SW_SHOWNORMAL : plat::SW_HIDE);
  if (auto* preview = Item<plat::StaticControl>(IDC_PREVIEW))
    preview->SetPainter([this](plat::PaintSurface& surface) { PaintPreview(surface); });
  // Lowered before UpdateCharHeight, which raises and lowers the flag itself.
  exchanging_ = false;
  if (m_bShowCharHeight && m_nBoxes == 1) UpdateCharHeight();
  return true;
}

// --- changes while open ---

void CTextBoxDlg::Changed() {
  // Shared by the change handlers: a change the dialog makes itself under the flag does not count
  // as the user's.
  if (exchanging_) return;
  if (auto* w = GetDlgItem(IDC_APPLY)) w->EnableWindow(true);
}

// Counts line breaks plus one: empty text is one line, "Two\nlines" is two, and a trailing break
// starts another line.
int CTextBoxDlg::TextLines() const {
  const std::u16string text = GetDlgItemText(IDC_TEXT);
  return int(std::count(text.begin(), text.end(), u'\n')) + 1;
}

void CTextBoxDlg::EnableAlignment(bool on) {
  for (unsigned id : {IDC_ALIGN_LEFT, IDC_ALIGN_CENTER, IDC_ALIGN_RIGHT})
    if (auto* w = GetDlgItem(id)) w->EnableWindow(on);
}

void CTextBoxDlg::OnTextChange() {
  if (exchanging_) return;
  Changed();
  // Asked again at each change, so alignment comes and goes as the text passes between one line
  // and several.
  EnableAlignment(m_bMultiLine || TextLines() > 1);
}

void CTextBoxDlg::OnHeightChange() { CopySizeField(IDC_HEIGHT, IDC_SIZE); }
void CTextBoxDlg::OnSizeChange() { CopySizeField(IDC_SIZE, IDC_HEIGHT); }

// The write to the other field raises that field's own change, which would copy straight back; the
// flag stops the echo. With several lines the two fields stay independent.
void CTextBoxDlg::CopySizeField(unsigned from, unsigned to) {
  if (exchanging_) return;
  Changed();
  // One line: the character is as tall as the box.
  if (TextLines() <= 1 && !m_bMultiLine) {
    exchanging_ = true;
    SetDlgItemText(to, GetDlgItemText(from));
    exchanging_ = false;
  }
  if (m_bShowCharHeight) UpdateCharHeight();
  // The slack belongs to the size the box had before, so a change of Size, Vertical or line
  // spacing drops it.
  m_nVerticalSlack = 0;
}

void CTextBoxDlg::OnSlackChange() {
  if (exchanging_) return;
  Changed();
  m_nVerticalSlack = 0;
}

// Holds the value between 0 and 1.97 inches while it is typed: 2.5 becomes 1.97 and -1 becomes
// 0.0. Empty text is left alone so the field can be cleared and retyped, and a value in range is
// not rewritten, which would disturb the typing.
void CTextBoxDlg::OnCutMarginChange(unsigned id) {
  if (exchanging_) return;
  Changed();
  const std::u16string text = GetDlgItemText(id);
  if (text.empty()) return;
  const double v = plat::ParseDouble(text);
  exchanging_ = true;
  if (v < 0) SetDlgItemText(id, u"0.0");
  else if (v > 1.97) SetDlgItemText(id, u"1.97");
  exchanging_ = false;
}

// After a click the check is on or off, never mixed, since mixed stands for keeping each box's own
// value. The spacing fields are updated last, from the corrected state.
void CTextBoxDlg::OnCheck(unsigned id) {
  if (exchanging_) return;
  Changed();
  // A mixed check is cleared by the first click.
  if (IsDlgButtonChecked(id) == 2) CheckDlgButton(id, 0);
  if (id == IDC_SQUARE_CUT) UpdateSquareCutFields();
}

void CTextBoxDlg::UpdateSquareCutFields() {
  // A mixed check counts as off here, so the spacings can be edited only when the square cut is
  // plainly on.
  const bool on = IsDlgButtonChecked(IDC_SQUARE_CUT) == 1;
  for (unsigned id : {IDC_CUT_MARGIN_X, IDC_CUT_MARGIN_Y})
    if (auto* w = GetDlgItem(id)) w->EnableWindow(on);
}

void CTextBoxDlg::OnFontChange() {
  if (exchanging_) return;
  Changed();
  if (auto* w = GetDlgItem(IDC_PREVIEW)) w->Invalidate();
  if (m_bShowCharHeight) UpdateCharHeight();
}

// --- character height and preview ---

int FaceAscent(const std::u16string& face, int height) {
  // Measures the face at height h in a memory context of its own. Without outline metrics it
  // returns -1; where the outline ascent is zero it takes the cell's ascent less its internal
  // leading.
  auto ascent = [&face](int h) {
    plat::Dc dc = plat::Dc::CreateCompatibleDc(nullptr);
    dc.SelectObject(plat::Font::Create(h, 0, 0, 0, 0, false, false, false, plat::DEFAULT_CHARSET, plat::OUT_TT_PRECIS,
                                       plat::CLIP_LH_ANGLES, plat::PROOF_QUALITY, 0, face));
    plat::OutlineTextMetrics otm;
    if (dc.GetOutlineTextMetrics(&otm) == 0) return -1;
    return otm.otmAscent != 0 ? otm.otmAscent : otm.otmTextMetrics.tmAscent - otm.otmTextMetrics.tmInternalLeading;
  };
  const int direct = ascent(height);
  // When the asked height gives no metrics, the face is measured at 500 and scaled: an ascent of
  // 430 there gives 430 x 200 / 500 = 172 for a height of 200. Multiplying first keeps the
  // precision of whole numbers. If that fails too, the result is 0.
  return direct >= 0 ? direct : std::max(ascent(500), 0) * height / 500;
}

// Works from what the controls show now, not from the members, which are refreshed only by an
// exchange.
void CTextBoxDlg::UpdateCharHeight() {
  if (m_nBoxes != 1) return;
  const int size = TenthMm(GetDlgItemText(IDC_SIZE));
  const auto* fonts = Item<plat::ComboBox>(IDC_FONT);
  const int at = fonts != nullptr ? fonts->GetCurSel() : -1;
  const std::u16string face = at >= 0 ? fonts->GetLBText(at) : u"";
  exchanging_ = true;
  // The same limits as the check on OK. The flag is raised before this test, so both ways out have
  // to lower it.
  if (size < 10 || size > 32000 || face.empty()) {
    SetDlgItemText(IDC_CHAR_HEIGHT, u"");
    exchanging_ = false;
    return;
  }
  const int height = FaceAscent(face, size);
  SetDlgItemText(IDC_CHAR_HEIGHT, plat::Format(u"%.2f", CTavikApp::TenthMmToInch(height)));
  exchanging_ = false;
}

void CTextBoxDlg::PaintPreview(plat::PaintSurface& surface) {
  text_dialog::PaintFaceSample(surface, *this, IDC_FONT, m_drawPreview);
}

// --- checking and applying ---

bool CTextBoxDlg::Refuse(unsigned id) {
  // The false it returns becomes 0 in CheckAndApply, and that keeps the dialog open.
  GotoDlgCtrl(id);
  plat::MessageBeep(plat::MB_ICONEXCLAMATION);
  return false;
}

// Reads the controls, checks them in turn and stops at the first bad one, then runs the two apply
// passes. Returns 1 once the values are applied and 0 otherwise; nothing reaches the boxes before
// all checks have passed.
int CTextBoxDlg::CheckAndApply() {
  if (!UpdateData(true)) return 0;
  const bool one = m_nBoxes == 1;
  auto inRange = [](const std::u16string& text, int low, int high) {
    if (!IsNumber(text)) return false;
    const int v = TenthMm(text);
    return v >= low && v <= high;
  };
  if (one) {
    if (m_strText.empty()) return Refuse(IDC_TEXT);
    if (!inRange(m_strWidth, 10, 32000)) return Refuse(IDC_WIDTH);
    if (!inRange(m_strHeight, 10, 32000)) return Refuse(IDC_HEIGHT);
  }
  // Splits the text at line breaks and drops carriage returns, so "a\r\nb" gives "a" and "b". The
  // last piece is added even when empty, so there is at least one line.
  m_aLines.clear();
  std::u16string line;
  for (char16_t c : m_strText) {
    if (c == u'\n') {
      m_aLines.push_back(std::move(line));
      // A moved-from string has no guaranteed content, so it is emptied before the next line is
      // collected.
      line.clear();
    } else if (c != u'\r') {
      line.push_back(c);
    }
  }
  m_aLines.push_back(std::move(line));
  const auto* fonts = Item<plat::ComboBox>(IDC_FONT);
  const int at = fonts != nullptr ? fonts->GetCurSel() : -1;
  // No selection is accepted only for several boxes with an empty face name, where each box keeps
  // its own face.
  if (at < 0 && !(m_nBoxes > 1 && m_strFaceName.empty())) return Refuse(IDC_FONT);
  if (at >= 0) m_strFaceName = text_dialog::ChosenFace(*fonts, at, m_strFaceName);
  // Several boxes: an empty field keeps each box's own value.
  auto checked = [&](const std::u16string& text) { return one || !text.empty(); };
  if (checked(m_strSize) && !inRange(m_strSize, 10, 32000)) return Refuse(IDC_SIZE);
  if (checked(m_strWidthRatio)) {
    std::size_t used = 0;
    const long long ratio = plat::ParseInteger(m_strWidthRatio, 10, &used);
    if (m_strWidthRatio.empty() || used != m_strWidthRatio.size() || ratio < 1 || ratio > 32000)
      return Refuse(IDC_WIDTH_RATIO);
  }
  if (checked(m_strPitch)) {
    // Text that is no number becomes -1 and is refused along with negative values; zero is
    // allowed.
    const int pitch = IsNumber(m_strPitch) ? CTavikApp::InchToHundredthMm(float(plat::ParseDouble(m_strPitch))) : -1;
    if (pitch < 0 || pitch > 320000) return Refuse(IDC_PITCH);
  }
  if (checked(m_strRotation)) {
    // Rotation is brought into 0 to 359 rather than refused: 450 becomes 90. The remainder keeps
    // the sign in C++, so -90 stays -90 and needs the 360 added to become 270.
    int rotation = int(plat::ParseInt(m_strRotation)) % 360;
    if (rotation < 0) rotation += 360;
    m_strRotation = plat::Format(u"%d", rotation);
    SetDlgItemText(IDC_ROTATION, m_strRotation);
  }
  // The first pass only tests the values and the second one writes them, so a value that does not
  // suit one box leaves all of them unchanged.
  if (m_apply && !m_apply(true)) {
    plat::MessageBoxById(IDS_CANNOT_DISPLAY, plat::MB_ICONEXCLAMATION, this);
    return 0;
  }
  if (m_apply) m_apply(false);
  // Comes after the rotation field is rewritten, because that write counts as a change and enables
  // Apply.
  if (auto* w = GetDlgItem(IDC_APPLY)) w->EnableWindow(false);
  GotoDlgCtrl(plat::IDOK);
  // Shows the members as they stand after the apply pass; the exchange flag keeps this from
  // enabling Apply again.
  UpdateData(false);
  return 1;
}

// The result is not needed: a refusal has already moved the focus or shown its message, and the
// dialog stays open either way.
void CTextBoxDlg::OnApply() { CheckAndApply(); }

void CTextBoxDlg::OnOK() {
  // Closes only after a successful apply, and reads the controls once more so the members match
  // them when the caller looks.
  if (CheckAndApply() == 1 && UpdateData(true)) EndDialog(plat::IDOK);
}
