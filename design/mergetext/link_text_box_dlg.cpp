// The Linked Text Properties dialog: opening with the database's fields and the model's choices,
// the reactions of its controls, and the checks and the two passes (check, then apply) over the
// selected linked texts.
#include "design/mergetext/link_text_box_dlg.h"

#include "design/shell/tavik_app.h"
#include "design/text/dialogs/text_box_dlg.h"
#include "design/text/dialogs/text_dialog_fields.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

namespace {

// Edits the properties of one or several linked texts, holding them as strings and numbers that
// DoDataExchange moves to and from the controls. Most handlers share one pattern: leave if
// exchanging_ is set, enable Apply, set the flag, Read, adjust members, Write, clear the flag.
// Without the flag, a handler's own writes could set off further handlers. ApplyChanges validates
// the values and then calls m_apply twice, first to check and then to change. Lengths are typed in
// inches and compared in tenths of a millimetre, so 1.5 becomes 381.
int TenthMm(const std::u16string& inches) { return CTavikApp::InchToTenthMm(float(plat::ParseDouble(inches))); }

// The id is captured so that one handler can serve all the style and print checks. The cast relies
// on the entry being used only in this class's own map.
plat::CommandMap::Entry CheckClick(unsigned id) {
  return {plat::CommandMap::EntryKind::Command, id, id, plat::BN_CLICKED,
          [id](plat::CommandTarget& t, const plat::Route*, std::uintptr_t, std::intptr_t, std::intptr_t*) {
            static_cast<CLinkTextBoxDlg&>(t).OnCheckClicked(id);
          }};
}

}  // namespace

CLinkTextBoxDlg::CLinkTextBoxDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CLinkTextBoxDlg::GetCommandMap() const {
  using plat::on::Control;
  // Built on the first call and then shared by every instance, so entries must not depend on the
  // state of one dialog. The width box is listed twice because picking from its list and typing
  // into it notify separately.
  static const plat::CommandMap map(
      &plat::Dialog::GetCommandMap(),
      {
          Control(IDC_APPLY, plat::BN_CLICKED, &CLinkTextBoxDlg::OnApply),
          Control(IDC_FIELD_NAME, plat::CBN_SELCHANGE, &CLinkTextBoxDlg::Changed),
          Control(IDC_FONT, plat::CBN_SELCHANGE, &CLinkTextBoxDlg::OnFontChange),
          Control(IDC_WIDTH, plat::CBN_SELCHANGE, &CLinkTextBoxDlg::Changed),
          Control(IDC_WIDTH, plat::CBN_EDITCHANGE, &CLinkTextBoxDlg::Changed),
          Control(IDC_SHAPE_SIZE, plat::CBN_SELCHANGE, &CLinkTextBoxDlg::OnShapeSizeChange),
          Control(IDC_VERTICAL, plat::EN_CHANGE, &CLinkTextBoxDlg::OnVerticalChange),
          Control(IDC_SIZE, plat::EN_CHANGE, &CLinkTextBoxDlg::OnSizeChange),
          Control(IDC_HORIZONTAL, plat::EN_CHANGE, &CLinkTextBoxDlg::Changed),
          Control(IDC_PITCH, plat::EN_CHANGE, &CLinkTextBoxDlg::Changed),
          Control(IDC_ROTATION, plat::EN_CHANGE, &CLinkTextBoxDlg::Changed),
          Control(IDC_BORDER_X, plat::EN_CHANGE, &CLinkTextBoxDlg::OnBorderXChange),
          Control(IDC_BORDER_Y, plat::EN_CHANGE, &CLinkTextBoxDlg::OnBorderYChange),
          Control(IDC_AUTO_BORDER_CUT, plat::BN_CLICKED, &CLinkTextBoxDlg::OnAutoBorderCut),
          Control(IDC_DIRECTION_HORIZONTAL, plat::BN_CLICKED, &CLinkTextBoxDlg::Changed),
          Control(IDC_DIRECTION_VERTICAL, plat::BN_CLICKED, &CLinkTextBoxDlg::Changed),
          Control(IDC_ALIGN_LEFT, plat::BN_CLICKED, &CLinkTextBoxDlg::Changed),
          Control(IDC_ALIGN_CENTER, plat::BN_CLICKED, &CLinkTextBoxDlg::Changed),
          Control(IDC_ALIGN_RIGHT, plat::BN_CLICKED, &CLinkTextBoxDlg::Changed),
          Control(IDC_ALIGN_BORDER, plat::BN_CLICKED, &CLinkTextBoxDlg::Changed),
          Control(IDC_FIX_POSITION, plat::BN_CLICKED, &CLinkTextBoxDlg::Changed),
          CheckClick(IDC_BOLD), CheckClick(IDC_ITALIC), CheckClick(IDC_UNDERLINE), CheckClick(IDC_REVERSE),
          CheckClick(IDC_CMYK_PRINT), CheckClick(IDC_FIXED_SIZE), CheckClick(IDC_MIRROR),
      });
  return map;
}

void CLinkTextBoxDlg::DoDataExchange(plat::DataExchange& dx) {
  // The earlier state is restored rather than cleared, since handlers call this with the flag
  // already set and still have work to do after it returns.
  const bool wasExchanging = exchanging_;
  exchanging_ = true;
  dx.Text(IDC_VERTICAL, m_strVertical);
  dx.Text(IDC_HORIZONTAL, m_strHorizontal);
  dx.Text(IDC_PITCH, m_strPitch);
  dx.Check(IDC_FIXED_SIZE, m_nFixedSize);
  dx.Text(IDC_SIZE, m_strSize);
  dx.Text(IDC_WIDTH, m_strWidth);
  dx.Radio(IDC_DIRECTION_HORIZONTAL, m_nDirection);
  dx.Check(IDC_ITALIC, m_nItalic);
  dx.Check(IDC_MIRROR, m_nMirror);
  dx.Check(IDC_REVERSE, m_nReverse);
  dx.Text(IDC_ROTATION, m_strRotation);
  // Four characters leave room for a sign and three digits, such as -270.
  dx.MaxChars(m_strRotation, 4);
  dx.Radio(IDC_ALIGN_LEFT, m_nAlign);
  dx.Check(IDC_FIX_POSITION, m_nFixPosition);
  dx.Check(IDC_AUTO_BORDER_CUT, m_nAutoBorderCut);
  dx.Text(IDC_BORDER_X, m_strBorderX);
  dx.Text(IDC_BORDER_Y, m_strBorderY);
  dx.Check(IDC_CMYK_PRINT, m_nCmykPrint);
  dx.Check(IDC_BOLD, m_nBold);
  dx.Check(IDC_UNDERLINE, m_nUnderline);
  // A typed 1 is not completed to the list's "100".
  SetDlgItemText(IDC_WIDTH, m_strWidth);
  exchanging_ = wasExchanging;
}

bool CLinkTextBoxDlg::Read() { return UpdateData(true); }

void CLinkTextBoxDlg::Write() { UpdateData(false); }

bool CLinkTextBoxDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  // Stays set until the controls are filled, so that filling them neither enables Apply nor runs
  // the change handlers.
  exchanging_ = true;
  const bool one = m_nSelected == 1;
  text_dialog::FillFaceList(*this, IDC_FONT, m_strFaceName, m_isCharsetAllowed, one);
  text_dialog::FillWidthPercents(*this, IDC_WIDTH);
  SetDlgItemText(IDC_WIDTH, m_strWidth);
  if (m_strFieldList.empty()) {
    if (auto* fields = Item<plat::ComboBox>(IDC_FIELD_NAME)) {
      fields->ResetContent();
      // The lone entry is selected even though the box is disabled, because ApplyChanges refuses a
      // single object whose field box has no selection.
      fields->SetCurSel(fields->AddString(m_strFieldName));
      fields->EnableWindow(false);
    }
  } else {
    FillFieldList();
  }
  if (auto* shape = Item<plat::ComboBox>(IDC_SHAPE_SIZE)) {
    shape->ResetContent();
    shape->AddString(u"Fixed");
    shape->AddString(u"Auto length");
    // The positions matter: OnShapeSizeChange takes entry 0 as fixed and anything else as auto
    // length.
    shape->SetCurSel(m_nFixedSize ? 0 : 1);
  }
  // Alignment has no use when the frame follows the text. Member and radio button are both set
  // here, because the later Write runs only when the character height is shown.
  if (!m_nFixedSize) {
    m_nAlign = 0;
    CheckRadioButton(IDC_ALIGN_LEFT, IDC_ALIGN_BORDER, IDC_ALIGN_LEFT);
    EnableAlignment(false);
  }
  // Frame size, reverse order and field are editable for a single object only. Clearing the shape
  // selection avoids showing one object's choice as if it were shared.
  if (!one) {
    for (unsigned id : {IDC_VERTICAL, IDC_HORIZONTAL, IDC_REVERSE, IDC_FIELD_NAME})
      if (auto* w = GetDlgItem(id)) w->EnableWindow(false);
    if (auto* shape = Item<plat::ComboBox>(IDC_SHAPE_SIZE)) {
      shape->SetCurSel(-1);
      shape->EnableWindow(false);
    }
    EnableAlignment(false);
  }
  if (m_bShowCharHeight) {
    if (auto* w = GetDlgItem(IDC_SIZE)) w->EnableWindow(false);
    if (one) {
      // Reading first brings the members up to date; the Write below would otherwise put older
      // values back over the controls.
      Read();
      UpdateSizeFromHeight();
    } else {
      m_strSize.clear();
    }
    Write();
  }
  // These models get the automatic border switched off as well as disabled, whereas layout mode 1
  // only disables the check and keeps its value.
  const bool tube = (m_modelFlags & Flags(ModelBit::VN8A, ModelBit::VN6B)) != 0;
  if (tube) {
    m_nAutoBorderCut = 0;
    CheckDlgButton(IDC_AUTO_BORDER_CUT, 0);
  }
  if (auto* w = GetDlgItem(IDC_AUTO_BORDER_CUT)) w->EnableWindow(!tube && m_nLayoutMode != 1);
  // Reads the check box itself, so it has to come after the button may have been cleared above.
  EnableBorderFields();
  text_dialog::ShowCmykPrint(*this, IDC_CMYK_PRINT, m_modelFlags, m_nOutputMode);
  if (!m_bShowDirection)
    for (unsigned id : {IDC_DIRECTION_GROUP, IDC_DIRECTION_HORIZONTAL, IDC_DIRECTION_VERTICAL})
      if (auto* w = GetDlgItem(id)) w->ShowWindow(plat::SW_HIDE);
  exchanging_ = false;
  return true;
}

void CLinkTextBoxDlg::FillFieldList() {
  auto* fields = Item<plat::ComboBox>(IDC_FIELD_NAME);
  if (fields == nullptr) return;
  fields->ResetContent();
  if (!m_strFieldName.empty()) {
    // Placed ahead of the real names so that a text whose link was dropped finds its own entry in
    // the search below.
    fields->AddString(CTavikApp::LoadStringRes(IDS_NO_CONNECTED));
    std::u16string_view rest = m_strFieldList;
    while (!rest.empty()) {
      // Each pass takes the name up to the next tab and skips one already listed:
      // "Name\tPrice\tName\t" adds Name and Price. The final tab leaves an empty rest, which ends
      // the loop without a blank entry.
      const std::size_t tab = rest.find(u'\t');
      const std::u16string_view name = rest.substr(0, tab);
      if (fields->FindStringExact(-1, name) < 0) fields->AddString(name);
      rest = tab == std::u16string_view::npos ? std::u16string_view() : rest.substr(tab + 1);
    }
  }
  int at = -1;
  for (int i = 0; i < fields->GetCount(); ++i)
    if (fields->GetLBText(i) == m_strFieldName) {
      at = i;
      break;
    }
  // With no match the box is left unselected, and a single object cannot be applied until a field
  // is picked.
  fields->SetCurSel(at);
  if (at < 0 && m_nSelected == 1) plat::MessageBoxById(IDS_FIELD_NOT_FOUND, plat::MB_ICONEXCLAMATION, this);
}

// Changes only m_strSize, using the height member and the selected face. Callers must Read before
// and Write after it.
void CLinkTextBoxDlg::UpdateSizeFromHeight() {
  if (m_nSelected != 1) return;
  const int h = TenthMm(m_strVertical);
  const auto* fonts = Item<plat::ComboBox>(IDC_FONT);
  const int at = fonts != nullptr ? fonts->GetCurSel() : -1;
  const std::u16string face = at >= 0 ? fonts->GetLBText(at) : u"";
  // Half-typed heights pass through here, so a value out of range or a missing face blanks the
  // size instead of raising an error.
  if (h < 10 || h > 32000 || face.empty()) {
    m_strSize.clear();
    return;
  }
  m_strSize = plat::Format(u"%.2f", CTavikApp::TenthMmToInch(FaceAscent(face.substr(0, 31), h)));
}

// --- changes while open ---

void CLinkTextBoxDlg::Changed() {
  // Changes made by the dialog itself must not light up Apply.
  if (exchanging_) return;
  if (auto* w = GetDlgItem(IDC_APPLY)) w->EnableWindow(true);
}

void CLinkTextBoxDlg::EnableAlignment(bool on) {
  for (unsigned id : {IDC_ALIGN_LEFT, IDC_ALIGN_CENTER, IDC_ALIGN_RIGHT, IDC_ALIGN_BORDER})
    if (auto* w = GetDlgItem(id)) w->EnableWindow(on);
}

void CLinkTextBoxDlg::EnableBorderFields() {
  const bool on = IsDlgButtonChecked(IDC_AUTO_BORDER_CUT) != 0;
  for (unsigned id : {IDC_BORDER_X, IDC_BORDER_Y})
    if (auto* w = GetDlgItem(id)) w->EnableWindow(on);
}

void CLinkTextBoxDlg::OnFontChange() {
  if (exchanging_) return;
  Changed();
  // The face influences the size only when the size is derived from the font's ascent.
  if (!m_bShowCharHeight) return;
  exchanging_ = true;
  Read();
  UpdateSizeFromHeight();
  Write();
  exchanging_ = false;
}

void CLinkTextBoxDlg::OnShapeSizeChange() {
  if (exchanging_) return;
  Changed();
  exchanging_ = true;
  Read();
  const auto* shape = Item<plat::ComboBox>(IDC_SHAPE_SIZE);
  const bool fixed = shape != nullptr && shape->GetCurSel() == 0;
  // Has to follow Read, which loads m_nFixedSize from its check box and would undo the choice made
  // in the list. Write then brings the check box into line with the list.
  m_nFixedSize = fixed ? 1 : 0;
  if (!fixed) m_nAlign = 0;
  EnableAlignment(fixed);
  Write();
  exchanging_ = false;
}

void CLinkTextBoxDlg::OnVerticalChange() {
  if (exchanging_) return;
  Changed();
  exchanging_ = true;
  Read();
  // Without the derived size, height and size are the same value and each edit copies one to the
  // other; exchanging_ stops the two handlers from calling each other in turn.
  if (!m_bShowCharHeight) {
    m_strSize = m_strVertical;
  } else {
    const auto* fonts = Item<plat::ComboBox>(IDC_FONT);
    if (fonts != nullptr && fonts->GetCurSel() >= 0) UpdateSizeFromHeight();
  }
  Write();
  exchanging_ = false;
}

void CLinkTextBoxDlg::OnSizeChange() {
  if (exchanging_) return;
  Changed();
  exchanging_ = true;
  Read();
  m_strVertical = m_strSize;
  Write();
  exchanging_ = false;
}

void CLinkTextBoxDlg::OnBorderChange(unsigned id) {
  if (exchanging_) return;
  Changed();
  exchanging_ = true;
  Read();
  std::u16string& text = id == IDC_BORDER_X ? m_strBorderX : m_strBorderY;
  const double v = plat::ParseDouble(text);
  // Only values outside 0 to 50 are rewritten, so -3 becomes 0.0 and 75 becomes 50.0. Anything
  // within the range stays as typed, which keeps the text from being reformatted during typing.
  if (v < 0) text = u"0.0";
  else if (v > 50) text = u"50.0";
  Write();
  exchanging_ = false;
}

void CLinkTextBoxDlg::OnAutoBorderCut() {
  if (exchanging_) return;
  Changed();
  exchanging_ = true;
  Read();
  if (m_nAutoBorderCut > 1) m_nAutoBorderCut = 0;
  Write();
  // Must follow Write, because it looks at the button and not at the member.
  EnableBorderFields();
  exchanging_ = false;
}

void CLinkTextBoxDlg::OnCheckClicked(unsigned id) {
  if (exchanging_) return;
  Changed();
  exchanging_ = true;
  Read();
  // Any id not named here falls through to m_nMirror, so a further check registered with
  // CheckClick needs its own branch.
  int* flag = id == IDC_BOLD        ? &m_nBold
              : id == IDC_ITALIC    ? &m_nItalic
              : id == IDC_UNDERLINE ? &m_nUnderline
              : id == IDC_REVERSE   ? &m_nReverse
              : id == IDC_CMYK_PRINT ? &m_nCmykPrint
              : id == IDC_FIXED_SIZE ? &m_nFixedSize
                                    : &m_nMirror;
  if (*flag > 1) *flag = 0;
  Write();
  exchanging_ = false;
}

// --- checking and applying ---

int CLinkTextBoxDlg::FocusInvalidField(unsigned id) {
  GotoDlgCtrl(id);
  plat::MessageBeep(plat::MB_ICONEXCLAMATION);
  return 0;
}

// Checks run in order and stop at the first refusal, returning 0 with the focus on that control.
// Nothing reaches the objects until all of them have passed.
int CLinkTextBoxDlg::ApplyChanges() {
  if (!Read()) return 0;
  const bool one = m_nSelected == 1;
  // The limits are 1 mm and 3200 mm: 0.03 inches is too small and 126 inches, which is 32004, too
  // large.
  auto inRange = [](const std::u16string& text, int low, int high) {
    const int v = TenthMm(text);
    return v >= low && v <= high;
  };
  if (one) {
    const auto* fields = Item<plat::ComboBox>(IDC_FIELD_NAME);
    const int at = fields != nullptr ? fields->GetCurSel() : -1;
    if (at < 0) return FocusInvalidField(IDC_FIELD_NAME);
    // The field and face names are not part of DoDataExchange, so they are taken from their boxes
    // here.
    m_strFieldName = fields->GetLBText(at);
    if (!inRange(m_strHorizontal, 10, 32000)) return FocusInvalidField(IDC_HORIZONTAL);
    if (!inRange(m_strVertical, 10, 32000)) return FocusInvalidField(IDC_VERTICAL);
  }
  const auto* fonts = Item<plat::ComboBox>(IDC_FONT);
  const int face = fonts != nullptr ? fonts->GetCurSel() : -1;
  // No selected face is accepted only for several objects that share none; their faces are then
  // left without a common value.
  if (face < 0 && !(!one && m_strFaceName.empty())) return FocusInvalidField(IDC_FONT);
  if (face >= 0) m_strFaceName = text_dialog::ChosenFace(*fonts, face, m_strFaceName);
  // For several objects a blank field stands for differing values and skips its check. For one
  // object a blank goes through the range check like any other entry.
  auto given = [one](const std::u16string& text) { return one || !text.empty(); };
  if (!m_bShowCharHeight && given(m_strSize) && !inRange(m_strSize, 10, 32000)) return FocusInvalidField(IDC_SIZE);
  if (given(m_strWidth)) {
    const long long width = plat::ParseInt(m_strWidth);
    if (width < 1 || width > 32000) return FocusInvalidField(IDC_WIDTH);
  }
  if (given(m_strPitch)) {
    // Pitch is compared in hundredths of a millimetre, a finer unit than the other lengths, so
    // 320000 is again 3200 mm.
    const int pitch = CTavikApp::InchToHundredthMm(float(plat::ParseDouble(m_strPitch)));
    if (pitch < 0 || pitch > 320000) return FocusInvalidField(IDC_PITCH);
  }
  if (one || !m_strRotation.empty()) {
    // The remainder keeps the sign of the typed number, hence the correction: -90 becomes 270, 725
    // becomes 5 and 360 becomes 0.
    int rotation = int(plat::ParseInt(m_strRotation) % 360);
    if (rotation < 0) rotation += 360;
    m_strRotation = plat::Format(u"%d", rotation);
  }
  if (!m_nFixedSize) m_nAlign = 0;
  // Every object is checked before any is changed, so a refusal does not leave some of them
  // altered.
  if (m_apply && !m_apply(true)) {
    plat::MessageBoxById(IDS_CANNOT_DISPLAY, plat::MB_OK, this);
    return 0;
  }
  if (m_apply) m_apply(false);
  if (auto* w = GetDlgItem(IDC_APPLY)) w->EnableWindow(false);
  // Writing back shows adjusted values such as the normalised rotation, and the flag keeps that
  // from enabling Apply again.
  exchanging_ = true;
  Write();
  exchanging_ = false;
  return 1;
}

void CLinkTextBoxDlg::OnOK() {
  // Refused values leave the dialog open so they can be corrected.
  if (ApplyChanges() == 1) EndDialog(plat::IDOK);
}
