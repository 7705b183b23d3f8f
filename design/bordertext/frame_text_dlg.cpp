// The text box with border dialog: opening with the model's choices, the font and colour lists,
// the rules that enable controls, the live links between fields, the character height read-out,
// the preview, the checks of every value and the trial and apply passes.
#include "design/bordertext/frame_text_dlg.h"

#include <algorithm>

#include "design/shell/tavik_app.h"
#include "design/text/dialogs/text_box_dlg.h"
#include "design/text/dialogs/text_dialog_fields.h"
#include "platform/base/text.h"
#include "platform/gdi/dc.h"
#include "platform/system/resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/paint_surface.h"

namespace {

// Lengths in the controls are inch texts, and the checks below compare them in metric units. One
// inch is 25.4 mm, so "0.50" is 127 tenths of a millimetre, or 1270 in the hundredths that the
// helper below returns.
int TenthMm(const std::u16string& inches) { return CTavikApp::InchToTenthMm(float(plat::ParseDouble(inches))); }
int HundredthMm(const std::u16string& inches) {
  return CTavikApp::InchToHundredthMm(float(plat::ParseDouble(inches)));
}
// Both ends belong to the allowed range: Outside(10, 10, 32000) is false and Outside(9, 10, 32000)
// is true. The wide parameters take int and long long values without narrowing.
bool Outside(long long v, long long low, long long high) { return v < low || v > high; }

// The colour lists offer these indexes in this order (11 is never offered).
constexpr int kColorOrder[] = {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 38, 39, 40, 12, 13, 14, 15,
                               16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};

// The bit numbers used in this dialog go up to 33, so ModelFlags has to be wider than 32 bits; a
// shift by the full width of a type or more is undefined.
bool HasBit(ModelFlags flags, int bit) { return (flags >> bit) & 1; }

}  // namespace

CFrameTextBoxDlg::CFrameTextBoxDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

// The map is a function-local static, built on the first call and shared by every instance, so it
// must hold nothing that belongs to one dialog. It is chained to the base dialog's map.
const plat::CommandMap& CFrameTextBoxDlg::GetCommandMap() const {
  using plat::on::Control;
  using Self = CFrameTextBoxDlg;
  // A range of one control is used because a range handler receives the control's id. That lets
  // OnStyle, OnAlign, OnJustify and OnThreeState each serve several buttons and still tell which
  // was clicked.
  auto Click = [](unsigned id, void (Self::*f)(unsigned)) { return plat::on::ControlRange(id, id, plat::BN_CLICKED, f); };
  static const plat::CommandMap map(
      &plat::Dialog::GetCommandMap(),
      {
          Control(IDC_APPLY, plat::BN_CLICKED, &Self::OnApply),
          Control(IDC_TEXT, plat::EN_CHANGE, &Self::OnTextChange),
          Control(IDC_VERTICAL, plat::EN_CHANGE, &Self::OnVerticalChange),
          Control(IDC_SIZE, plat::EN_CHANGE, &Self::OnSizeChange),
          Control(IDC_BORDER_SIZE, plat::CBN_SELCHANGE, &Self::OnBorderSizeChange),
          Control(IDC_FONT, plat::CBN_SELCHANGE, &Self::OnFontChange),
          plat::on::ControlRange(IDC_BORDER_COLOR, IDC_BORDER_COLOR, plat::CBN_SELCHANGE, &Self::OnColorChange),
          plat::on::ControlRange(IDC_TEXT_COLOR, IDC_TEXT_COLOR, plat::CBN_SELCHANGE, &Self::OnColorChange),
          Click(IDC_STYLE_NONE, &Self::OnStyle), Click(IDC_STYLE_BORDER, &Self::OnStyle),
          Click(IDC_STYLE_INVERSE, &Self::OnStyle), Click(IDC_JUSTIFY_HORZ, &Self::OnJustify),
          Click(IDC_JUSTIFY_VERT, &Self::OnJustify), Click(IDC_ALIGN_LEFT, &Self::OnAlign),
          Click(IDC_ALIGN_CENTER, &Self::OnAlign), Click(IDC_ALIGN_RIGHT, &Self::OnAlign),
          Click(IDC_ALIGN_TOP, &Self::OnAlign), Click(IDC_ALIGN_MIDDLE, &Self::OnAlign),
          Click(IDC_ALIGN_BOTTOM, &Self::OnAlign), Click(IDC_AUTO_LINE_BREAK, &Self::OnThreeState),
          Click(IDC_SQUARE_CUT, &Self::OnThreeState), Click(IDC_BOLD, &Self::OnThreeState),
          Click(IDC_UNDERLINE, &Self::OnThreeState), Click(IDC_ITALIC, &Self::OnThreeState),
          Click(IDC_FIX_POSITION, &Self::OnThreeState), Click(IDC_REVERSE, &Self::OnThreeState),
          Click(IDC_CMYK_PRINT, &Self::OnThreeState),
          Control(IDC_SPACING_WIDTH, plat::EN_CHANGE, &Self::OnSpacingChange),
          Control(IDC_SPACING_HEIGHT, plat::EN_CHANGE, &Self::OnSpacingChange),
          Control(IDC_HORIZONTAL, plat::EN_CHANGE, &Self::Changed),
          Control(IDC_ROTATION, plat::EN_CHANGE, &Self::Changed),
          Control(IDC_TEXT_SPACING, plat::EN_CHANGE, &Self::Changed),
          Control(IDC_LINE_SPACING, plat::EN_CHANGE, &Self::Changed),
          Control(IDC_VERT_MARGIN, plat::EN_CHANGE, &Self::Changed),
          Control(IDC_HORZ_MARGIN, plat::EN_CHANGE, &Self::Changed),
          Control(IDC_LINE_WIDTH, plat::EN_CHANGE, &Self::Changed),
          Control(IDC_WIDTH, plat::CBN_EDITCHANGE, &Self::Changed),
          Control(IDC_WIDTH, plat::CBN_SELCHANGE, &Self::Changed),
          Control(IDC_LINE_BREAK_MODE, plat::CBN_SELCHANGE, &Self::Changed),
          Control(IDC_DIRECTION_HORIZONTAL, plat::BN_CLICKED, &Self::Changed),
          Control(IDC_DIRECTION_VERTICAL, plat::BN_CLICKED, &Self::Changed),
      });
  return map;
}

// Moves values in both directions: into the members when dx.saving() is true, into the controls
// otherwise. The two colours, the face and m_strMeasureSize are not exchanged here, so other
// methods have to keep them current.
void CFrameTextBoxDlg::DoDataExchange(plat::DataExchange& dx) {
  // Writing to a control can raise the same change notifications as typing does. The flag makes
  // the handlers return early, and the former value is put back at the end because an exchange may
  // run while the flag is already set, as in ApplySettings.
  const bool was = std::exchange(exchanging_, true);
  dx.Text(IDC_HORIZONTAL, m_strHorizontal);
  dx.Text(IDC_VERTICAL, m_strVertical);
  dx.Text(IDC_TEXT_SPACING, m_strTextSpacing);
  dx.Text(IDC_SIZE, m_strSize);
  dx.Text(IDC_ASCENT, m_strAscent);
  dx.Radio(IDC_DIRECTION_HORIZONTAL, m_nLetterDirection);
  dx.Text(IDC_ROTATION, m_strRotation);
  // Four characters leave room for a sign and three digits, such as "-270". ApplySettings later
  // brings the value into 0 to 359.
  dx.MaxChars(m_strRotation, 4);
  dx.Text(IDC_TEXT, m_strText);
  dx.MaxChars(m_strText, kMaxText);
  dx.Text(IDC_WIDTH, m_strWidthPercent);
  dx.Check(IDC_JUSTIFY_HORZ, m_nJustifyHorz);
  dx.Check(IDC_JUSTIFY_VERT, m_nJustifyVert);
  // The border-size list: entry 0 "Fixed", entry 1 "Automatic resize".
  int sizeEntry = m_nFixedSize == 1 ? 0 : 1;
  // List position and flag run opposite ways: m_nFixedSize 1 is entry 0, and 0 is entry 1. When
  // saving with nothing selected the entry is negative, and m_nFixedSize keeps its value.
  dx.ComboIndex(IDC_BORDER_SIZE, sizeEntry);
  if (dx.saving() && sizeEntry >= 0) m_nFixedSize = sizeEntry == 0 ? 1 : 0;
  dx.Check(IDC_ITALIC, m_nItalic);
  dx.Check(IDC_REVERSE, m_nReverseOrder);
  dx.Radio(IDC_ALIGN_LEFT, m_nAlignHorz);
  dx.Radio(IDC_ALIGN_TOP, m_nAlignVert);
  dx.Text(IDC_LINE_SPACING, m_strLineSpacing);
  dx.Check(IDC_SQUARE_CUT, m_nSquareCut);
  dx.Text(IDC_SPACING_WIDTH, m_strSpacingWidth);
  dx.Text(IDC_SPACING_HEIGHT, m_strSpacingHeight);
  dx.Check(IDC_FIX_POSITION, m_nFixPosition);
  dx.Check(IDC_CMYK_PRINT, m_nCmykPrint);
  dx.Check(IDC_BOLD, m_nBold);
  dx.Check(IDC_UNDERLINE, m_nUnderline);
  dx.Text(IDC_VERT_MARGIN, m_strVertMargin);
  dx.Text(IDC_HORZ_MARGIN, m_strHorzMargin);
  dx.Radio(IDC_STYLE_NONE, m_nStyle);
  dx.Text(IDC_LINE_WIDTH, m_strLineWidth);
  dx.Check(IDC_AUTO_LINE_BREAK, m_nAutoLineBreak);
  dx.ComboIndex(IDC_LINE_BREAK_MODE, m_nLineBreakMode);
  if (!dx.saving()) SetDlgItemText(IDC_WIDTH, m_strWidthPercent);
  exchanging_ = was;
}

// Starts from the fixed order and drops what the model flags rule out; the rules add up. For a
// model that is not custom and has only bit 25 set, 1, 0, 2, 3, 4, 5, 7 and 8 remain. No rule
// removes 1 or 0, so they stay at positions 0 and 1, and OnStyle depends on that.
std::vector<std::pair<int, std::u16string>> CFrameTextBoxDlg::OfferedColors(ModelFlags flags) {
  const bool custom = IsCustomColorModel(flags);
  static constexpr int kNoFullColorBits[] = {9, 10, 11, 12, 13, 17, 18, 19, 22, 25, 26, 30, 31, 33};
  // One of the listed bits is enough to take the whole run from 12 to 26 out of the list.
  const bool noFullColor =
      std::any_of(std::begin(kNoFullColorBits), std::end(kNoFullColorBits), [&](int bit) { return HasBit(flags, bit); });
  std::vector<std::pair<int, std::u16string>> colors;
  for (int c : kColorOrder) {
    if (custom && (c == 5 || c == 6 || c == 9)) continue;
    if (!custom && c >= 38) continue;
    if ((HasBit(flags, 16) || HasBit(flags, 24)) && (c == 5 || c == 9)) continue;
    if (HasBit(flags, 25) && (c == 6 || c == 9 || c == 10)) continue;
    if (noFullColor && c >= 12 && c <= 26) continue;
    std::u16string name;
    if (c == 0) name = plat::ProgramResources().String(IDS_TAPE);
    // The three custom names have consecutive string ids: 38 takes IDS_CUSTOM_1, 39 the next and
    // 40 the one after. Colours without a name are painted as a plain swatch.
    if (c >= 38) name = plat::ProgramResources().String(IDS_CUSTOM_1 + unsigned(c - 38));
    colors.emplace_back(c, std::move(name));
  }
  return colors;
}

// A list position is not a colour index, since the order is special and entries may be missing.
// The index therefore travels as item data, which the painter and SelectedColor read back.
void CFrameTextBoxDlg::FillColorList(unsigned id, int select) {
  auto* box = Item<plat::ComboBox>(id);
  if (box == nullptr) return;
  box->ResetContent();
  for (const auto& [index, name] : OfferedColors(m_modelFlags)) {
    const int at = box->AddString(name);
    if (at >= 0) box->SetItemData(at, std::uintptr_t(index));
  }
  box->SetItemPainter([box](int item, bool selected, plat::PaintSurface& surface) {
    const int index = int(box->GetItemData(item));
    const plat::Rect r = surface.GetClientRect();
    // White shows as white; every other index in its ink colour.
    const COLORREF color = index == 4 ? RGB(255, 255, 255) : theApp().GetColorRgb(index);
    surface.FillSolidRect(r, color);
    if (const std::u16string name = box->GetLBText(item); !name.empty()) {
      plat::Dc& dc = surface.dc();
      plat::Rect text = r;
      dc.SetBkMode(plat::TRANSPARENT);
      dc.DrawText(name, text, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
    }
    if (selected) surface.FrameRect(r, RGB(0, 0, 0));
  });
  // The first entry, colour 1, is the fallback. It stays selected when the wanted index is not
  // offered by the model, or is -1 because several boxes differ.
  box->SetCurSel(0);
  for (int i = 0; i < box->GetCount(); ++i)
    if (int(box->GetItemData(i)) == select) box->SetCurSel(i);
}

// The order matters here. Lists are filled before the values are shown, the alignment rule runs
// again once the text is in its edit, and the disabling for several boxes comes after the general
// rules so that it has the last word.
bool CFrameTextBoxDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  exchanging_ = true;
  const int n = m_nSelected;
  text_dialog::FillFaceList(*this, IDC_FONT, m_strFontName, m_isCharsetAllowed, n == 1);
  text_dialog::FillWidthPercents(*this, IDC_WIDTH);
  SetDlgItemText(IDC_WIDTH, m_strWidthPercent);
  if (auto* sizes = Item<plat::ComboBox>(IDC_BORDER_SIZE)) {
    // The list's own entries, in this order.
    sizes->ResetContent();
    sizes->AddString(u"Fixed");
    sizes->AddString(u"Automatic resize");
    sizes->SetCurSel(m_nFixedSize == 1 ? 0 : 1);
  }
  // The edit's text is not consulted yet, so the line count is given as 0: in automatic mode this
  // leaves all eight buttons off. The call after UpdateData(false) repeats the rule with the real
  // count.
  ApplyAlignmentRule(0);
  EnableStyleControls(m_nStyle);
  if (auto* modes = Item<plat::ComboBox>(IDC_LINE_BREAK_MODE)) {
    modes->ResetContent();
    modes->AddString(plat::ProgramResources().String(IDS_WORD_BREAK));
    modes->AddString(plat::ProgramResources().String(IDS_SPACE_DELIMITER));
  }
  EnableLineBreakControls();
  exchanging_ = false;
  if (n == 1) {
    UpdateData(true);
    UpdateCharHeight();
  } else {
    // With several boxes there is no single face and size to measure, so the read-out stays blank.
    m_strAscent.clear();
  }
  UpdateData(false);
  exchanging_ = true;
  // The two arrays run in parallel: a button and its picture share the same position, so they must
  // be reordered together.
  for (int i = 0; i < 8; ++i)
    if (auto* b = Item<plat::Button>(kAlignButtons[i])) b->SetIcon(kAlignBitmaps[i]);
  ApplyAlignmentRule(int(EditLines().size()));
  // With several boxes the text, style, colours and alignment cannot be edited. ApplyAlignmentRule
  // returns at once in this case, so its buttons have to be switched off here.
  if (n > 1) {
    for (unsigned id : {IDC_TEXT, IDC_BORDER_SIZE, IDC_STYLE_NONE, IDC_STYLE_BORDER, IDC_STYLE_INVERSE, IDC_BORDER_COLOR,
                        IDC_LINE_WIDTH, IDC_REVERSE, IDC_TEXT_COLOR, IDC_AUTO_LINE_BREAK, IDC_LINE_BREAK_MODE})
      if (auto* w = GetDlgItem(id)) w->EnableWindow(false);
    for (unsigned id : kAlignButtons)
      if (auto* w = GetDlgItem(id)) w->EnableWindow(false);
    if (auto* sizes = Item<plat::ComboBox>(IDC_BORDER_SIZE)) sizes->SetCurSel(m_bFixedBorder ? 0 : 1);
    // Boxes that share a fixed border keep the border sizes and margins editable; otherwise the
    // text size, width and spacings stay editable. ApplySettings checks the matching group of
    // fields in its two branches for several boxes.
    const std::vector<unsigned> off = m_bFixedBorder
                                          ? std::vector<unsigned>{IDC_SIZE, IDC_WIDTH, IDC_TEXT_SPACING, IDC_LINE_SPACING}
                                          : std::vector<unsigned>{IDC_HORIZONTAL, IDC_VERTICAL, IDC_VERT_MARGIN,
                                                                  IDC_HORZ_MARGIN};
    for (unsigned id : off)
      if (auto* w = GetDlgItem(id)) w->EnableWindow(false);
  }
  FillColorList(IDC_BORDER_COLOR, m_nBorderColor);
  FillColorList(IDC_TEXT_COLOR, m_nTextColor);
  // Models whose cutter cannot cut a square frame clear the flag of every edited box.
  if (HasBit(m_modelFlags, 14) || HasBit(m_modelFlags, 15)) {
    // Member and check box are cleared together; with the tick left in the control, the next
    // saving exchange would read it back into the member.
    m_nSquareCut = 0;
    CheckDlgButton(IDC_SQUARE_CUT, 0);
  }
  text_dialog::ShowCmykPrint(*this, IDC_CMYK_PRINT, m_modelFlags, m_nOutputMode);
  const bool cutOnly = m_nOutputMode == 2;
  auto hide = [this](unsigned id) {
    if (auto* w = GetDlgItem(id)) w->ShowWindow(plat::SW_HIDE);
  };
  // Models with bit 9 or 10 lose the colour choice unless they are CMYK models working in an
  // output mode other than 2. Output mode 2 hides the same controls for any model further down.
  if ((!IsCmykModel(m_modelFlags) || cutOnly) && (HasBit(m_modelFlags, 9) || HasBit(m_modelFlags, 10)))
    for (unsigned id : {IDC_BORDER_COLOR_LABEL, IDC_BORDER_COLOR, IDC_TEXT_COLOR_LABEL, IDC_TEXT_COLOR}) hide(id);
  if (!m_bShowDirection)
    for (unsigned id : {IDC_DIRECTION_GROUP, IDC_DIRECTION_HORIZONTAL, IDC_DIRECTION_VERTICAL}) hide(id);
  if (cutOnly) {
    SetDlgItemText(IDC_STYLE_INVERSE, plat::ProgramResources().String(IDS_NO_INNER_BORDER));
    for (unsigned id : {IDC_BORDER_COLOR_LABEL, IDC_BORDER_COLOR, IDC_TEXT_COLOR_LABEL, IDC_TEXT_COLOR}) hide(id);
  }
  // The square cut and its spacings are carried through unseen.
  for (unsigned id : {IDC_SQUARE_CUT, IDC_SPACING_WIDTH, IDC_SPACING_HEIGHT}) hide(id);
  for (unsigned id : kSquareCutLabels) hide(id);
  if (auto* preview = Item<plat::StaticControl>(IDC_PREVIEW))
    preview->SetPainter([this](plat::PaintSurface& surface) { PaintPreview(surface); });
  // From here on, notifications count as the user's edits and can enable Apply.
  exchanging_ = false;
  return true;
}

// --- the rules ---

void CFrameTextBoxDlg::ApplyAlignmentRule(int lineCount) {
  // The first four entries of kAlignButtons are horizontal, the last four vertical. A fixed border
  // enables all eight. In automatic mode three lines of text enable the horizontal four, one line
  // enables none, and the vertical four stay off.
  if (m_nSelected > 1) return;
  const bool fixed = m_nFixedSize == 1;
  for (int i = 0; i < 8; ++i) {
    const bool horizontal = i < 4;
    const bool on = fixed || (horizontal && lineCount > 1);
    if (auto* w = GetDlgItem(kAlignButtons[i])) w->EnableWindow(on);
  }
}

// Style 0 is none, 1 border and 2 inverse. Both 1 and 2 use the border colour, but the line width
// belongs to 1 alone, which is also the one style for which ApplySettings checks it.
void CFrameTextBoxDlg::EnableStyleControls(int style) {
  for (unsigned id : {IDC_BORDER_COLOR_LABEL, IDC_BORDER_COLOR})
    if (auto* w = GetDlgItem(id)) w->EnableWindow(style != 0);
  for (unsigned id : {IDC_LINE_WIDTH_LABEL, IDC_LINE_WIDTH, IDC_LINE_WIDTH_UNIT})
    if (auto* w = GetDlgItem(id)) w->EnableWindow(style == 1);
}

// The tick is read from the control but the size mode from m_nFixedSize, so that member has to be
// current before the call. The third state, 2, does not count as ticked.
void CFrameTextBoxDlg::EnableLineBreakControls() {
  const bool fixed = m_nFixedSize == 1;
  if (auto* w = GetDlgItem(IDC_AUTO_LINE_BREAK)) w->EnableWindow(fixed);
  if (auto* w = GetDlgItem(IDC_LINE_BREAK_MODE)) w->EnableWindow(fixed && IsDlgButtonChecked(IDC_AUTO_LINE_BREAK) == 1);
}

// Reads the buttons themselves, so it does not depend on m_nStyle being current. When neither none
// nor inverse is ticked, the answer is 1, even if no button is ticked at all.
int CFrameTextBoxDlg::GetStyleRadio() const {
  if (IsDlgButtonChecked(IDC_STYLE_NONE) == 1) return 0;
  if (IsDlgButtonChecked(IDC_STYLE_INVERSE) == 1) return 2;
  return 1;
}

// Gives the colour index, not the list position; -1 means that the control is missing or nothing
// is selected.
int CFrameTextBoxDlg::SelectedColor(unsigned id) const {
  const auto* box = Item<plat::ComboBox>(id);
  const int at = box != nullptr ? box->GetCurSel() : -1;
  return at >= 0 ? int(box->GetItemData(at)) : -1;
}

// Splits at line feeds and drops carriage returns. The result has at least one entry: an empty
// edit gives one empty line, and "A\r\nB\r\n" gives "A", "B" and a last empty line, so a closing
// line break counts as a line.
std::vector<std::u16string> CFrameTextBoxDlg::EditLines() const {
  std::vector<std::u16string> lines;
  const std::u16string text = GetDlgItemText(IDC_TEXT);
  std::u16string line;
  for (char16_t c : text) {
    if (c == u'\n') {
      lines.push_back(std::move(line));
      // A moved-from string has an unspecified value, so it is cleared before the next line is
      // collected.
      line.clear();
    } else if (c != u'\r') {
      line.push_back(c);
    }
  }
  lines.push_back(std::move(line));
  return lines;
}

// Measures m_strMeasureSize, not m_strSize, so callers copy the size over first. The result goes
// into m_strAscent and appears with the next exchange. Sizes outside 1 mm to 3200 mm, or a missing
// face, blank the read-out.
void CFrameTextBoxDlg::UpdateCharHeight() {
  if (m_nSelected != 1) return;
  const int s = TenthMm(m_strMeasureSize);
  const std::u16string face = text_dialog::SelectedFace(*this, IDC_FONT);
  if (s < 10 || s > 32000 || face.empty()) {
    m_strAscent.clear();
    return;
  }
  // A Windows LOGFONT holds a face name of at most 31 characters plus its terminator, hence the
  // cut. The ascent is shown in inches: 127 tenths of a millimetre reads "0.50".
  m_strAscent = plat::Format(u"%.2f", CTavikApp::TenthMmToInch(FaceAscent(face.substr(0, 31), s)));
}

// --- changes while open ---

void CFrameTextBoxDlg::Changed() {
  if (exchanging_) return;
  if (auto* w = GetDlgItem(IDC_APPLY)) w->EnableWindow(true);
}

void CFrameTextBoxDlg::OnTextChange() {
  if (exchanging_) return;
  Changed();
  m_nLineCount = int(EditLines().size());
  // The line count matters in automatic mode alone; a fixed border has all alignment buttons on
  // whatever the text.
  if (m_nFixedSize == 0) ApplyAlignmentRule(m_nLineCount);
}

void CFrameTextBoxDlg::OnVerticalChange() {
  // Height and text size update each other, so the guard is what keeps a value written by an
  // exchange from starting the opposite calculation.
  if (exchanging_) return;
  Changed();
  text_dialog::Exchange(*this, [this] {
    m_nLineCount = int(EditLines().size());
    if (m_nFixedSize != 0 || m_nLineCount > 1) return;
    // In automatic mode with one line, the height is the text size plus margin and border line on
    // both sides. Height 1.00, margin 0.10 and line width 0.05 give 1.00 - 0.20 - 0.10 = "0.70";
    // without the border style the result is "0.80".
    double size = plat::ParseDouble(m_strVertical) - 2 * plat::ParseDouble(m_strVertMargin);
    if (GetStyleRadio() == 1) size -= 2 * plat::ParseDouble(m_strLineWidth);
    m_strSize = plat::Format(u"%.2f", size);
    if (!text_dialog::SelectedFace(*this, IDC_FONT).empty()) {
      m_strMeasureSize = m_strSize;
      UpdateCharHeight();
    }
  });
}

void CFrameTextBoxDlg::OnSizeChange() {
  if (exchanging_) return;
  Changed();
  text_dialog::Exchange(*this, [this] {
    m_nLineCount = int(EditLines().size());
    if (m_nFixedSize == 0 && m_nLineCount <= 1) {
      // The reverse of the sum in OnVerticalChange: size 0.70, margin 0.10 and line width 0.05
      // give a height of "1.00". With a fixed border or several lines the height is left alone,
      // but the character height is still refreshed.
      double vertical = plat::ParseDouble(m_strSize) + 2 * plat::ParseDouble(m_strVertMargin);
      if (GetStyleRadio() == 1) vertical += 2 * plat::ParseDouble(m_strLineWidth);
      m_strVertical = plat::Format(u"%.2f", vertical);
    }
    if (!text_dialog::SelectedFace(*this, IDC_FONT).empty()) {
      m_strMeasureSize = m_strSize;
      UpdateCharHeight();
    }
  });
}

void CFrameTextBoxDlg::OnBorderSizeChange() {
  if (exchanging_) return;
  Changed();
  text_dialog::Exchange(*this, [this] {
    // Both rules look at m_nFixedSize, so they run inside the exchange rather than before it.
    ApplyAlignmentRule(int(EditLines().size()));
    EnableLineBreakControls();
  });
}

void CFrameTextBoxDlg::OnFontChange() {
  if (exchanging_) return;
  Changed();
  if (auto* w = GetDlgItem(IDC_PREVIEW)) w->Invalidate();
  text_dialog::Exchange(*this, [this] { UpdateCharHeight(); });
}

void CFrameTextBoxDlg::OnColorChange(unsigned id) {
  if (exchanging_) return;
  Changed();
  text_dialog::Exchange(*this, [this, id] {
    (id == IDC_BORDER_COLOR ? m_nBorderColor : m_nTextColor) = SelectedColor(id);
  });
  if (auto* w = GetDlgItem(IDC_PREVIEW)) w->Invalidate();
}

void CFrameTextBoxDlg::OnStyle(unsigned id) {
  if (exchanging_) return;
  Changed();
  const int style = id == IDC_STYLE_NONE ? 0 : id == IDC_STYLE_INVERSE ? 2 : 1;
  // The flags are raised only by a real change of style. Clicking the current style again leaves a
  // text colour the user has picked since then untouched.
  if (style != m_nStyle) {
    if (style == 0) m_bStyleChangedToNone = true;
    if (style == 1) m_bStyleChangedToBorder = true;
    if (style == 2) m_bStyleChangedToInverse = true;
  }
  m_nStyle = style;
  EnableStyleControls(style);
  // The text colour follows a style change: white-on-colour text becomes "Tape", and back.
  auto* texts = Item<plat::ComboBox>(IDC_TEXT_COLOR);
  if (style == 2 && m_bStyleChangedToInverse) {
    // Position 1 is colour 0 and position 0 is colour 1, because OfferedColors never drops either.
    // The list and m_nTextColor are set together so that they agree.
    if (texts != nullptr && texts->GetCount() > 1) texts->SetCurSel(1);
    m_nTextColor = 0;
    m_bStyleChangedToInverse = false;
  } else if ((style == 0 && m_bStyleChangedToNone) || (style == 1 && m_bStyleChangedToBorder)) {
    // Only "Tape" is turned back into colour 1. If the user chose colour 4 while the style was
    // inverse, it survives the change to border or none.
    if (m_nTextColor == 0) {
      if (texts != nullptr) texts->SetCurSel(0);
      m_nTextColor = 1;
    }
    m_bStyleChangedToNone = m_bStyleChangedToBorder = false;
  }
  if (auto* w = GetDlgItem(IDC_PREVIEW)) w->Invalidate();
}

void CFrameTextBoxDlg::OnJustify(unsigned id) {
  if (exchanging_) return;
  Changed();
  text_dialog::Exchange(*this, [this, id] {
    // Justifying replaces the button choice on its axis, so the radio value becomes -1. Clearing
    // the tick returns to 0, the first button: left or top. OnAlign does the opposite and clears
    // the tick of its own axis.
    if (id == IDC_JUSTIFY_HORZ) m_nAlignHorz = m_nJustifyHorz == 1 ? -1 : 0;
    else m_nAlignVert = m_nJustifyVert == 1 ? -1 : 0;
  });
}

void CFrameTextBoxDlg::OnAlign(unsigned id) {
  if (exchanging_) return;
  Changed();
  text_dialog::Exchange(*this, [this, id] {
    if (id == IDC_ALIGN_LEFT || id == IDC_ALIGN_CENTER || id == IDC_ALIGN_RIGHT) m_nJustifyHorz = 0;
    else m_nJustifyVert = 0;
  });
}

void CFrameTextBoxDlg::OnThreeState(unsigned id) {
  if (exchanging_) return;
  Changed();
  // Once clicked, a three-state box only toggles between cleared and ticked.
  text_dialog::Exchange(*this, [this] {
    for (int* flag : {&m_nAutoLineBreak, &m_nSquareCut, &m_nBold, &m_nUnderline, &m_nItalic, &m_nFixPosition,
                      &m_nReverseOrder, &m_nCmykPrint})
      if (*flag > 1) *flag = 0;
  });
  if (id == IDC_AUTO_LINE_BREAK) EnableLineBreakControls();
  if (id == IDC_SQUARE_CUT)
    for (unsigned edit : {IDC_SPACING_WIDTH, IDC_SPACING_HEIGHT})
      if (auto* w = GetDlgItem(edit)) w->EnableWindow(m_nSquareCut == 1);
}

void CFrameTextBoxDlg::OnSpacingChange() {
  if (exchanging_) return;
  Changed();
  text_dialog::Exchange(*this, [this] {
    for (std::u16string* s : {&m_strSpacingWidth, &m_strSpacingHeight}) {
      const double v = plat::ParseDouble(*s);
      // Limits the spacing to 0 to 1.97 inches, about 50 mm: "2.5" becomes "1.97" and "-1" becomes
      // "0.0". A text within the range is kept as typed, not reformatted.
      if (v < 0) *s = u"0.0";
      else if (v > 1.97) *s = u"1.97";
    }
  });
}

void CFrameTextBoxDlg::PaintPreview(plat::PaintSurface& surface) {
  plat::Rect r = surface.GetClientRect();
  surface.FillSolidRect(r, RGB(255, 255, 255));
  const std::u16string face = text_dialog::SelectedFace(*this, IDC_FONT);
  // With one box there is nothing to show without a face. With several boxes an empty
  // m_strFontName means that their fonts differ, and the sample is then still drawn, with an empty
  // face name.
  if (face.empty() && (m_nSelected == 1 || !m_strFontName.empty())) return;
  const int style = GetStyleRadio();
  const long long d = (r.Width() - (long long)r.Height() * face.size()) / 2;
  const int inset = d < 0 ? 5 : int(d);
  r = {r.left + inset, r.top + 5, r.right - inset, r.bottom - 5};
  // Colours and style come from the controls, so the sample follows choices that have not been
  // applied yet.
  if (m_drawPreview) m_drawPreview(surface.dc(), r, face, SelectedColor(IDC_TEXT_COLOR), SelectedColor(IDC_BORDER_COLOR), style);
}

// --- checking and applying ---

void CFrameTextBoxDlg::FocusField(unsigned id) {
  GotoDlgCtrl(id);
  plat::MessageBeep(plat::MB_ICONEXCLAMATION);
}

// Checks the fields in a fixed order and stops at the first bad one, which gets the focus and a
// beep. Until the checks pass no box is touched, though the dialog's own members already hold the
// new values.
bool CFrameTextBoxDlg::ApplySettings() {
  const int n = m_nSelected;
  const bool several = n > 1;
  if (!UpdateData(true)) return false;
  auto refuse = [this](unsigned id) {
    FocusField(id);
    return false;
  };
  if (!several) {
    if (m_strText.empty()) return refuse(IDC_TEXT);
    const int w = TenthMm(m_strHorizontal), h = TenthMm(m_strVertical);
    if (Outside(w, 10, 32000)) return refuse(IDC_HORIZONTAL);
    if (Outside(h, 10, 32000)) return refuse(IDC_VERTICAL);
    const int lw = TenthMm(m_strLineWidth);
    const bool border = GetStyleRadio() == 1;
    if (border) {
      if (Outside(lw, 2, 16000)) return refuse(IDC_LINE_WIDTH);
      // Without a margin, a box too small for its two border lines can only be blamed on the line
      // width. The margin check below would refuse the same box but send the user to the margin
      // field.
      if (plat::ParseDouble(m_strVertMargin) == 0 && h < 2 * lw) return refuse(IDC_LINE_WIDTH);
      if (plat::ParseDouble(m_strHorzMargin) == 0 && w < 2 * lw) return refuse(IDC_LINE_WIDTH);
    }
    const int vm = TenthMm(m_strVertMargin), hm = TenthMm(m_strHorzMargin);
    // Border and margin count twice, once for each side, and an exact fit is accepted. At a height
    // of 254 tenths with a line of 20, a margin of 100 needs 240 and passes, while 110 needs 260
    // and is refused.
    if (Outside(vm, 0, 16000) || h < 2 * ((border ? lw : 0) + vm)) return refuse(IDC_VERT_MARGIN);
    if (Outside(hm, 0, 16000) || w < 2 * ((border ? lw : 0) + hm)) return refuse(IDC_HORZ_MARGIN);
    const int s = TenthMm(m_strSize);
    if (Outside(s, 10, 32000)) return refuse(IDC_SIZE);
    if (Outside(plat::ParseInt(m_strWidthPercent), 1, 32000)) return refuse(IDC_WIDTH);
    if (Outside(HundredthMm(m_strTextSpacing), 0, 320000)) return refuse(IDC_TEXT_SPACING);
    const long long l = HundredthMm(m_strLineSpacing);
    // Line spacing may be negative, down to minus the text size. The spacing is in hundredths and
    // the size in tenths of a millimetre, hence the factor 10: a size of 100 allows -1000, which
    // is 10 mm either way.
    if (l < -10LL * s || l > 320000) return refuse(IDC_LINE_SPACING);
  } else if (!m_bFixedBorder) {
    const int s = TenthMm(m_strSize);
    // An empty text means that the boxes differ in this value, so it is not range-checked.
    if (!m_strSize.empty() && Outside(s, 10, 32000)) return refuse(IDC_SIZE);
    if (!m_strWidthPercent.empty() && Outside(plat::ParseInt(m_strWidthPercent), 1, 32000)) return refuse(IDC_WIDTH);
    if (!m_strTextSpacing.empty() && Outside(HundredthMm(m_strTextSpacing), 0, 320000))
      return refuse(IDC_TEXT_SPACING);
    const long long l = HundredthMm(m_strLineSpacing);
    if (l < -10LL * s || l > 320000) return refuse(IDC_LINE_SPACING);
  } else {
    // Each size goes with its margin; then the sizes, then the margins against their sizes.
    const std::u16string *hs = &m_strHorizontal, *hm = &m_strHorzMargin, *vs = &m_strVertical, *vm = &m_strVertMargin;
    // A size and its margin must be both given or both left empty, because the margin can only be
    // checked against a known size. The checks further down rely on this pairing.
    if (hs->empty() && !hm->empty()) return refuse(IDC_HORIZONTAL);
    if (!hs->empty() && hm->empty()) return refuse(IDC_HORZ_MARGIN);
    if (vs->empty() && !vm->empty()) return refuse(IDC_VERTICAL);
    if (!vs->empty() && vm->empty()) return refuse(IDC_VERT_MARGIN);
    if (!hs->empty() && Outside(TenthMm(*hs), 10, 32000)) return refuse(IDC_HORIZONTAL);
    if (!vs->empty() && Outside(TenthMm(*vs), 10, 32000)) return refuse(IDC_VERTICAL);
    const auto marginFits = [](const std::u16string& margin, const std::u16string& size) {
      const int m = TenthMm(margin);
      // Half the size is an integer division, so a size of 255 allows a margin of 127. The line
      // width plays no part here, since it cannot be edited for several boxes.
      return !Outside(m, 0, 16000) && m <= TenthMm(size) / 2;
    };
    if (!vm->empty() && !marginFits(*vm, *vs)) return refuse(IDC_VERT_MARGIN);
    if (!hm->empty() && !marginFits(*hm, *hs)) return refuse(IDC_HORZ_MARGIN);
  }
  m_nStyle = GetStyleRadio();
  m_arrLines = EditLines();
  m_nLineCount = int(m_arrLines.size());
  const std::u16string face = text_dialog::SelectedFace(*this, IDC_FONT);
  // One box needs a face. Several boxes may go without one if their fonts differed from the start,
  // which an empty m_strFontName marks.
  if (face.empty() && (n <= 1 || !m_strFontName.empty())) return refuse(IDC_FONT);
  if (const auto* fonts = Item<plat::ComboBox>(IDC_FONT); fonts != nullptr && !face.empty())
    m_strFontName = text_dialog::ChosenFace(*fonts, fonts->GetCurSel(), m_strFontName);
  if (n <= 1 || !m_strRotation.empty()) {
    int r = int(plat::ParseInt(m_strRotation) % 360);
    // In C++ the remainder takes the sign of the dividend: -90 % 360 is -90, which becomes 270. An
    // input of 725 becomes 5.
    if (r < 0) r += 360;
    m_strRotation = plat::Format(u"%d", r);
  }
  // The trial runs over every box first, so a value that one box cannot take is reported before
  // any box has changed, and the dialog stays open.
  if (m_apply && !m_apply(true)) {
    plat::MessageBoxById(IDS_EXCEEDS_LIMITS, plat::MB_OK, this);
    return false;
  }
  if (m_apply) m_apply(false);
  if (auto* w = GetDlgItem(IDC_APPLY)) w->EnableWindow(false);
  // Apply has just been disabled and may hold the focus from the click, so the focus moves on to
  // OK.
  GotoDlgCtrl(plat::IDOK);
  // Shows the values as they were applied, such as the normalised rotation. The flag keeps this
  // refresh from enabling Apply again.
  const bool was = std::exchange(exchanging_, true);
  UpdateData(false);
  exchanging_ = was;
  return true;
}

void CFrameTextBoxDlg::OnOK() {
  // OK applies the values even if Apply has just done so. After a refusal the dialog stays open
  // for the user to correct the values.
  if (ApplySettings()) EndDialog(plat::IDOK);
}
