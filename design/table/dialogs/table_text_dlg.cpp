// "Texts in cell": the fields filled from the cell, the face list, the colour list of the model,
// the character height, the font sample (the chosen face's name in that face), and Apply and OK
// with their checks (a refused field takes the focus with the exclamation beep; nothing is applied).
#include "design/table/dialogs/table_text_dlg.h"

#include <algorithm>

#include "design/document/document_view.h"
#include "design/shell/dialogs/color_combo.h"
#include "design/shell/tavik_app.h"
#include "design/table/draw_table.h"
#include "design/text/dialogs/text_box_dlg.h"
#include "design/text/dialogs/text_dialog_fields.h"
#include "design/text/draw_text.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

namespace {

// The colour list's order; the model leaves some out.
constexpr int kColorOrder[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 38, 39, 40, 0, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                               21, 22, 23, 24, 25, 26};

// Each test can only take a colour away, so the custom-colour and the wide-model exclusions add
// up. Colours 38 to 40 need a custom colour model, and 12 to 26 need a CMYK model: on any other
// model index 12 fails both comparisons of the last line, while an admitted 38 passes the second.
bool Offered(int index, ModelFlags model) {
  if (IsCustomColorModel(model)) {
    if (index == 5 || index == 6 || index == 9) return false;
  } else if (index >= 38 && index <= 40) {
    return false;
  }
  if (IsWide200Model(model)) {
    if (index == 5 || index == 9) return false;
  } else if (IsWide300Model(model) && (index == 6 || index == 9 || index == 10)) {
    return false;
  }
  return IsCmykModel(model) || index < 12 || index > 26;
}

// The names drawn on the swatches: the tape's and the custom colours'; the others have none.
std::u16string ColorName(int index) {
  if (index == 0) return CTavikApp::LoadStringRes(34055);
  if (index >= 38 && index <= 40) return CTavikApp::LoadStringRes(unsigned(43278 + index - 38));
  return {};
}

int TenthMm(const std::u16string& inches) { return CTavikApp::InchToTenthMm(float(plat::ParseDouble(inches))); }

}  // namespace

CTableTextDlg::CTableTextDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}
CTableTextDlg::~CTableTextDlg() = default;

const plat::CommandMap& CTableTextDlg::GetCommandMap() const {
  using D = CTableTextDlg;
  // Built once, on the first call, and chained to the base dialog's map. The lambda is there
  // because the runs of buttons are added in loops, which a plain initialiser list cannot do.
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), [] {
    std::vector<plat::CommandMap::Entry> e = {
        plat::on::Command(IDC_APPLY, &D::OnApply),
        plat::on::Control(IDC_TEXT, plat::EN_CHANGE, &D::OnChange),
        plat::on::Control(IDC_SIZE, plat::EN_CHANGE, &D::OnFontOrSizeChange),
        plat::on::Control(IDC_FONT, plat::CBN_SELCHANGE, &D::OnFontOrSizeChange),
        plat::on::Control(IDC_COLOR, plat::CBN_SELCHANGE, &D::OnChange),
        plat::on::Control(IDC_WIDTH, plat::CBN_EDITCHANGE, &D::OnChange),
        plat::on::Control(IDC_WIDTH, plat::CBN_SELCHANGE, &D::OnChange),
    };
    for (unsigned id : {IDC_PITCH, IDC_LINE_SPACING, IDC_HORZ_MARGIN, IDC_VERT_MARGIN})
      e.push_back(plat::on::Control(id, plat::EN_CHANGE, &D::OnChange));
    // Runs from 2719 to 2726 and so covers both alignment groups. It depends on the vertical
    // group's four ids lying directly before the horizontal group's.
    for (unsigned id = IDC_VALIGN_TOP; id <= IDC_ALIGN_LEFT + 3; ++id)
      e.push_back(plat::on::Control(id, plat::BN_CLICKED, &D::OnChange));
    for (unsigned id : {IDC_HORIZONTAL, IDC_VERTICAL, IDC_ROTATION_0, IDC_ROTATION_0 + 1, IDC_ROTATION_0 + 2,
                        IDC_ROTATION_0 + 3})
      e.push_back(plat::on::Control(id, plat::BN_CLICKED, &D::OnChange));
    // A range of one id is used because OnStyleCheck serves four boxes and needs the id of the one
    // clicked.
    for (unsigned id : {IDC_BOLD, IDC_ITALIC, IDC_UNDERLINE, IDC_REVERSE})
      e.push_back(plat::on::ControlRange(id, id, plat::BN_CLICKED, &D::OnStyleCheck));
    return e;
  }());
  return map;
}

// The face and the colour are not exchanged here: OnInitDialog fills their lists and ApplyValues
// reads the choices back.
void CTableTextDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Text(IDC_TEXT, m_strText);
  dx.MaxChars(m_strText, kMaxText);
  dx.Text(IDC_SIZE, m_strSize);
  dx.Text(IDC_CHAR_HEIGHT, m_strCharHeight);
  dx.Text(IDC_WIDTH, m_strWidth);
  dx.Text(IDC_PITCH, m_strPitch);
  dx.Text(IDC_LINE_SPACING, m_strLineSpacing);
  dx.Text(IDC_HORZ_MARGIN, m_strHorzMargin);
  dx.Text(IDC_VERT_MARGIN, m_strVertMargin);
  dx.Radio(IDC_ALIGN_LEFT, m_nHorzAlign);
  dx.Radio(IDC_VALIGN_TOP, m_nVertAlign);
  dx.Radio(IDC_HORIZONTAL, m_nDirection);
  dx.Radio(IDC_ROTATION_0, m_nRotation);
  dx.Check(IDC_BOLD, m_nBold);
  dx.Check(IDC_ITALIC, m_nItalic);
  dx.Check(IDC_UNDERLINE, m_nUnderline);
  dx.Check(IDC_REVERSE, m_bReverse);
}

bool CTableTextDlg::OnInitDialog() {
  theApp().m_commandLog.Write(IDD_TABLETEXT, u"");
  // Filling the fields can raise the same change notifications as typing. While this flag is set
  // OnChange ignores them, so the dialog opens with Apply disabled.
  exchanging_ = true;
  plat::Dialog::OnInitDialog();
  const bool one = OneSelected();
  text_dialog::FillFaceList(*this, IDC_FONT, m_strFaceName, m_isCharsetAllowed, one);
  text_dialog::FillWidthPercents(*this, IDC_WIDTH);
  // The percent list is filled after the base call has put the values in the fields, so the width
  // text is written once more.
  SetDlgItemText(IDC_WIDTH, m_strWidth);
  for (unsigned id : {IDC_CHAR_HEIGHT_LABEL, IDC_CHAR_HEIGHT, IDC_CHAR_HEIGHT_UNIT})
    if (auto* w = GetDlgItem(id)) w->ShowWindow(m_bShowCharHeight ? plat::SW_SHOWNORMAL : plat::SW_HIDE);
  // The tube printers do not spread lines over the cell.
  if ((m_modelFlags & Flags(ModelBit::VN8A, ModelBit::VN6B)) != 0) CheckDlgButton(IDC_VALIGN_DISTRIBUTE, 0);
  for (std::size_t i = 0; i < std::size(kAlignButtons); ++i)
    if (auto* button = Item<plat::Button>(kAlignButtons[i])) button->SetIcon(kAlignPictures[i]);
  if (auto* box = Item<plat::ComboBox>(IDC_COLOR)) {
    m_colorList = std::make_unique<CColorComboBox>(*box);
    int chosen = 0;
    for (int index : kColorOrder) {
      if (!Offered(index, m_modelFlags)) continue;
      m_colorList->m_colors[std::size_t(index)] = index == 4 ? RGB(255, 255, 255) : theApp().GetColorRgb(index);
      m_colorList->m_names[std::size_t(index)] = ColorName(index);
      // The selection is a list position, not a colour index: where 5 and 6 are left out, colour 7
      // stands at position 4. The count is taken before the colour is added, and a text colour the
      // model does not offer leaves the first entry selected.
      if (index == m_nTextColor) chosen = box->GetCount();
      m_colorList->AddColor(index);
    }
    box->SetCurSel(chosen);
  }
  if (m_nOutputMode == 2)
    for (unsigned id : {IDC_COLOR, IDC_COLOR_LABEL})
      if (auto* w = GetDlgItem(id)) w->ShowWindow(plat::SW_HIDE);
  for (unsigned id : {IDC_DIRECTION_GROUP, IDC_HORIZONTAL, IDC_VERTICAL})
    if (auto* w = GetDlgItem(id)) w->ShowWindow(m_bShowDirection ? plat::SW_SHOWNORMAL : plat::SW_HIDE);
  if (auto* sample = Item<plat::StaticControl>(IDC_FONT_SAMPLE)) {
    CTavikDoc* doc = m_pView != nullptr ? m_pView->GetDocument() : nullptr;
    // The painter runs at each repaint, long after this method has returned, and looks up the
    // current face then. That is why OnFontOrSizeChange only has to invalidate the sample. The
    // document may be null.
    sample->SetPainter([this, doc](plat::PaintSurface& surface) {
      text_dialog::PaintFaceSample(surface, *this, IDC_FONT,
                                   [doc](plat::Dc& dc, const plat::Rect& box, const std::u16string& face) {
                                     DrawFaceSample(dc, box, face, doc);
                                   });
    });
  }
  if (auto* apply = GetDlgItem(IDC_APPLY)) apply->EnableWindow(false);
  exchanging_ = false;
  // This has to follow the reset above, because UpdateCharHeight ends by clearing the flag itself
  // and would lift the guard too early.
  if (m_bShowCharHeight && one) UpdateCharHeight();
  return true;
}

void CTableTextDlg::OnChange() {
  if (exchanging_) return;
  if (auto* apply = GetDlgItem(IDC_APPLY)) apply->EnableWindow(true);
}

void CTableTextDlg::OnFontOrSizeChange() {
  OnChange();
  if (auto* sample = GetDlgItem(IDC_FONT_SAMPLE)) sample->Invalidate();
  if (!exchanging_ && m_bShowCharHeight && OneSelected()) UpdateCharHeight();
}

// No view and an empty selection both count as one object.
bool CTableTextDlg::OneSelected() const { return m_pView == nullptr || m_pView->GetSelection().size() <= 1; }

// A click toggles between ticked and cleared: the mixed state goes at the first click.
void CTableTextDlg::OnStyleCheck(unsigned id) {
  if (exchanging_) return;
  if (IsDlgButtonChecked(id) == 2) CheckDlgButton(id, 0);
  OnChange();
}

// Works from what the fields show now, not from the members, so it follows typing before any
// Apply. A size outside 10 to 32768 (1 mm to 3276.8 mm), the limits ApplyValues also uses, or no
// chosen face empties the field.
void CTableTextDlg::UpdateCharHeight() {
  const int s = TenthMm(GetDlgItemText(IDC_SIZE));
  const auto* fonts = Item<plat::ComboBox>(IDC_FONT);
  const int at = fonts != nullptr ? fonts->GetCurSel() : -1;
  const std::u16string face = at >= 0 ? fonts->GetLBText(at) : u"";
  exchanging_ = true;
  if (s < 10 || s > 32768 || face.empty()) SetDlgItemText(IDC_CHAR_HEIGHT, u"");
  else SetDlgItemText(IDC_CHAR_HEIGHT, plat::Format(u"%.2f", CTavikApp::TenthMmToInch(FaceAscent(face, s))));
  exchanging_ = false;
}

// The order matters: fields are read, the text is split, all checks run, and only then does the
// table receive anything. A refusal therefore leaves the table untouched, though the members
// already hold what was typed.
bool CTableTextDlg::ApplyValues() {
  if (!UpdateData(true)) return false;
  // The item data carries the colour index, since list positions shift with the model. Without a
  // selection the earlier colour stays.
  if (const auto* colors = Item<plat::ComboBox>(IDC_COLOR); colors != nullptr && colors->GetCurSel() >= 0)
    m_nTextColor = int(colors->GetItemData(colors->GetCurSel()));
  m_aLines.clear();
  // Lines end at the line feed and carriage returns are dropped: "A\r\nB" gives two lines, and
  // "A\r\n" gives "A" and an empty line. An empty text gives no lines at all, not one empty line.
  if (!m_strText.empty()) {
    std::u16string line;
    for (char16_t c : m_strText) {
      if (c == u'\n') {
        m_aLines.push_back(line);
        line.clear();
      } else if (c != u'\r') {
        line.push_back(c);
      }
    }
    m_aLines.push_back(line);
  }
  m_nLineCount = int(m_aLines.size());
  auto refuse = [this](unsigned id) {
    GotoDlgCtrl(id);
    plat::MessageBeep(plat::MB_ICONEXCLAMATION);
    return false;
  };
  // The margin applies on both sides, so twice its value may not exceed the cell: a height of 100
  // (10 mm) takes margins up to 50. An empty field passes.
  auto marginFits = [](const std::u16string& value, int extent) {
    if (value.empty()) return true;
    const int m = TenthMm(value);
    return m >= 0 && m <= 32000 && 2LL * m <= extent;
  };
  if (!marginFits(m_strVertMargin, m_nCellHeight)) return refuse(IDC_VERT_MARGIN);
  if (!marginFits(m_strHorzMargin, m_nCellWidth)) return refuse(IDC_HORZ_MARGIN);
  // With an empty face name no choice is demanded and none is read. Otherwise a list without a
  // selection is refused.
  if (!m_strFaceName.empty()) {
    const auto* fonts = Item<plat::ComboBox>(IDC_FONT);
    if (fonts == nullptr || fonts->GetCurSel() < 0) return refuse(IDC_FONT);
    m_strFaceName = fonts->GetLBText(fonts->GetCurSel());
  }
  if (const int s = TenthMm(m_strSize); s < 10 || s > 32768) return refuse(IDC_SIZE);
  if (const long long w = plat::ParseInt(m_strWidth); w < 1 || w > 32000) return refuse(IDC_WIDTH);
  // Both spacings are checked in 0.01 mm, from 0 to 320000 (3200 mm). An empty field is skipped,
  // while the size and the width above must be filled in.
  for (auto [id, value] : {std::pair{IDC_PITCH, &m_strPitch}, std::pair{IDC_LINE_SPACING, &m_strLineSpacing}}) {
    if (value->empty()) continue;
    const int v = CTavikApp::InchToHundredthMm(float(plat::ParseDouble(*value)));
    if (v < 0 || v > 320000) return refuse(id);
  }
  if (m_pTable != nullptr) m_pTable->ApplyCellText(this, m_pView, m_pCell);
  if (auto* apply = GetDlgItem(IDC_APPLY)) apply->EnableWindow(false);
  // Apply has just been disabled and may have held the focus, so the focus moves to a button that
  // still works.
  GotoDlgCtrl(plat::IDOK);
  // The fields are rewritten from the members under the guard, or these writes could enable Apply
  // again.
  exchanging_ = true;
  UpdateData(false);
  exchanging_ = false;
  return true;
}

void CTableTextDlg::OnApply() { ApplyValues(); }

void CTableTextDlg::OnOK() {
  if (ApplyValues()) EndDialog(plat::IDOK);
}
