// The flag text page.
#include "design/wiremarking/flagp_page2.h"

#include "design/shell/tavik_app.h"
#include "design/text/dialogs/text_dialog_fields.h"
#include "design/wiremarking/flag_type_p.h"
#include "design/wiremarking/flag_type_p_dlg.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"

namespace {

// Fills the text page's controls from the wizard's label when the dialog opens, then keeps the
// page's members in step with the controls as the user edits. The handlers here update a member
// first and then call NotifyPreview, so a preview built from the members sees the new value.
// ApplyTo is the way back: it copies the members, not the controls, into the label and its two
// text boxes. The table below tells the shared base page which control ids play the font, size,
// width, colour and style roles.
constexpr WireTextPageIds kIds{CFlagpPage2::IDC_FONT,        CFlagpPage2::IDC_SIZE,
                               CFlagpPage2::IDC_CHAR_HEIGHT, CFlagpPage2::IDC_CHAR_HEIGHT_LABEL,
                               CFlagpPage2::IDC_CHAR_HEIGHT_UNIT, CFlagpPage2::IDC_WIDTH,
                               CFlagpPage2::IDC_TEXT_COLOR,  CFlagpPage2::IDC_BOLD,
                               CFlagpPage2::IDC_ITALIC,      CFlagpPage2::IDC_UNDERLINE};

}  // namespace

CFlagpPage2::CFlagpPage2(CFlagTypePDlg* owner) : WireTextPage(IDD, kIds, owner), wizard(owner) {
  saturateHugeWidth = true;
}

// The map is built once, on the first call, and falls back to plat::Dialog's map for messages it
// does not list.
const plat::CommandMap& CFlagpPage2::GetCommandMap() const {
  using P = CFlagpPage2;
  // The alignment and direction buttons use ranges of one id each so that their handler receives
  // the id. One range per group would not do: the direction ids run 1952, 1949, 1951, 1954, and
  // the alignment ids have gaps.
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_SAME_AS_TEXT1, plat::BN_CLICKED, &P::OnBnClickedSameAsText1),
      plat::on::Control(IDC_MARKING_LINE, plat::BN_CLICKED, &P::OnStyleClicked),
      plat::on::Control(IDC_TEXT1, plat::EN_CHANGE, &P::OnEnChangeText1),
      plat::on::Control(IDC_TEXT2, plat::EN_CHANGE, &P::OnEnChangeText2),
      plat::on::Control(IDC_FONT, plat::CBN_SELCHANGE, &P::OnCbnSelchangeFont),
      plat::on::Control(IDC_SIZE, plat::EN_CHANGE, &P::OnEnChangeSize),
      plat::on::Control(IDC_WIDTH, plat::CBN_SELCHANGE, &P::OnCbnSelchangeWidth),
      plat::on::Control(IDC_WIDTH, plat::CBN_EDITCHANGE, &P::OnCbnEditchangeWidth),
      plat::on::ControlRange(IDC_TEXT1_LEFT, IDC_TEXT1_LEFT, plat::BN_CLICKED, &P::OnAlign),
      plat::on::ControlRange(IDC_TEXT1_CENTER, IDC_TEXT1_CENTER, plat::BN_CLICKED, &P::OnAlign),
      plat::on::ControlRange(IDC_TEXT1_RIGHT, IDC_TEXT1_RIGHT, plat::BN_CLICKED, &P::OnAlign),
      plat::on::ControlRange(IDC_TEXT2_LEFT, IDC_TEXT2_LEFT, plat::BN_CLICKED, &P::OnAlign),
      plat::on::ControlRange(IDC_TEXT2_CENTER, IDC_TEXT2_CENTER, plat::BN_CLICKED, &P::OnAlign),
      plat::on::ControlRange(IDC_TEXT2_RIGHT, IDC_TEXT2_RIGHT, plat::BN_CLICKED, &P::OnAlign),
      plat::on::Control(IDC_BOLD, plat::BN_CLICKED, &P::OnStyleClicked),
      plat::on::Control(IDC_ITALIC, plat::BN_CLICKED, &P::OnStyleClicked),
      plat::on::Control(IDC_UNDERLINE, plat::BN_CLICKED, &P::OnStyleClicked),
      plat::on::ControlRange(IDC_DIRECTION_0, IDC_DIRECTION_0, plat::BN_CLICKED, &P::OnDirection),
      plat::on::ControlRange(IDC_DIRECTION_90, IDC_DIRECTION_90, plat::BN_CLICKED, &P::OnDirection),
      plat::on::ControlRange(IDC_DIRECTION_180, IDC_DIRECTION_180, plat::BN_CLICKED, &P::OnDirection),
      plat::on::ControlRange(IDC_DIRECTION_270, IDC_DIRECTION_270, plat::BN_CLICKED, &P::OnDirection),
      plat::on::Control(IDC_TEXT_COLOR, plat::CBN_SELCHANGE, &P::OnCbnSelchangeTextColor),
  });
  return map;
}

void CFlagpPage2::DoDataExchange(plat::DataExchange& dx) {
  // Bound to a member that stays 0, so this hidden pair carries no setting to the label.
  dx.Radio(IDC_HIDDEN_TEXT1, hiddenRadio_);
  dx.Text(IDC_TEXT1, text1);
  dx.MaxChars(text1, 1000);
  dx.Text(IDC_TEXT2, text2);
  dx.MaxChars(text2, 1000);
  dx.Text(IDC_SIZE, textSizeText);
  dx.Text(IDC_WIDTH, textWidthPercentText);
  dx.Radio(IDC_TEXT1_LEFT, text1Alignment);
  dx.Radio(IDC_TEXT2_LEFT, text2Alignment);
  dx.Check(IDC_BOLD, bold);
  dx.Check(IDC_ITALIC, italic);
  dx.Check(IDC_UNDERLINE, underline);
  // Runs in both directions of the exchange. On a save the box gets back the text just read from
  // it, so the content does not change.
  if (auto* width = Item<plat::ComboBox>(IDC_WIDTH)) width->SetWindowText(textWidthPercentText);
  dx.Radio(IDC_DIRECTION_0, textDirection);
  dx.Check(IDC_MARKING_LINE, markingLine);
  if (theApp().m_modelInfo.GetMD5()) dx.Text(IDC_CHAR_HEIGHT, charHeightText);
}

// Loads in a fixed order: label values into members, lists and boxes from those members, then one
// preview and a final transfer to the controls. `ready` is 0 meanwhile, so it marks changes that
// come from filling rather than from the user.
bool CFlagpPage2::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  ready = 0;
  SetAlignmentTips({{IDC_TEXT1_LEFT, IDS_LEFT}, {IDC_TEXT2_LEFT, IDS_LEFT}, {IDC_TEXT1_CENTER, IDS_CENTER},
                    {IDC_TEXT2_CENTER, IDS_CENTER}, {IDC_TEXT1_RIGHT, IDS_RIGHT}, {IDC_TEXT2_RIGHT, IDS_RIGHT}});
  hiddenRadio_ = 0;
  // Without a wizard or a label the members keep their defaults, such as sameAsText1 = 1 and
  // alignment 0, and the page still opens.
  const CFlagTypeP* label = wizard ? wizard->label : nullptr;
  if (label) {
    text1 = label->text1Box->m_strText;
    text1LineCount = label->text1Box->m_nLineCount;
    text1Lines = label->text1Box->m_aLines;
    text2 = label->text2Box->m_strText;
    text2LineCount = label->text2Box->m_nLineCount;
    text2Lines = label->text2Box->m_aLines;
    sameAsText1 = label->sameAsText1;
    markingLine = label->markingLine;
    fontName = label->fontName;
    textSizeText = InchText(label->textSize);
  }
  // The limit of 1000 matches the MaxChars checks in DoDataExchange; change them together.
  for (auto [id, value] : {std::pair{IDC_TEXT1, &text1}, std::pair{IDC_TEXT2, &text2}})
    if (auto* edit = Item<plat::Edit>(id)) {
      edit->SetLimitText(1000);
      edit->SetWindowText(*value);
    }
  CheckDlgButton(IDC_SAME_AS_TEXT1, sameAsText1 == 1 ? 1 : 0);
  EnableText2();
  FillFontList();
  text_dialog::FillWidthPercents(*this, IDC_WIDTH);
  if (label) textWidthPercentText = plat::Format(u"%d", label->textWidthPercent);
  ShowCharHeight();
  if (label) textColor = label->textColor;
  FillColorList();
  if (label) {
    text1Alignment = label->text1Alignment;
    text2Alignment = label->text2Alignment;
  }
  SetAlignmentBitmaps(IDC_TEXT1_LEFT, IDC_TEXT1_CENTER, IDC_TEXT1_RIGHT, text1Alignment >= 0);
  SetAlignmentBitmaps(IDC_TEXT2_LEFT, IDC_TEXT2_CENTER, IDC_TEXT2_RIGHT, text2Alignment >= 0);
  if (label) {
    bold = label->bold;
    italic = label->italic;
    underline = label->underline;
    textDirection = label->textDirection;
  }
  ready = 1;
  NotifyPreview();
  // Puts the alignments, direction, styles and marking line loaded above into their controls, so
  // it has to follow those assignments.
  UpdateData(false);
  return true;
}

void CFlagpPage2::EnableText2() {
  if (plat::Control* edit = GetDlgItem(IDC_TEXT2)) edit->EnableWindow(sameAsText1 != 1);
}

// Flips the field with the box, provided both agreed before the click, which OnInitDialog sets up:
// 0 and now checked gives 1, 1 and now unchecked gives 0. text2 is left alone, so unchecking
// brings the user's own second text back into use.
void CFlagpPage2::OnBnClickedSameAsText1() {
  if (IsDlgButtonChecked(IDC_SAME_AS_TEXT1) == 1 && sameAsText1 == 0) sameAsText1 = 1;
  else if (sameAsText1 == 1) sameAsText1 = 0;
  EnableText2();
  NotifyPreview();
}

void CFlagpPage2::OnEnChangeText1() {
  text1 = GetDlgItemText(IDC_TEXT1);
  // The split lines and their count must be renewed with the text, because ApplyTo hands text and
  // lines to the box together.
  text1Lines = EditLines(text1);
  text1LineCount = static_cast<int>(text1Lines.size());
  NotifyPreview();
}

void CFlagpPage2::OnEnChangeText2() {
  text2 = GetDlgItemText(IDC_TEXT2);
  text2Lines = EditLines(text2);
  text2LineCount = static_cast<int>(text2Lines.size());
  NotifyPreview();
}

// The stored values 0, 1 and 2 are also the radio indexes that DoDataExchange exchanges for each
// group, so both must keep the same order.
void CFlagpPage2::OnAlign(unsigned id) {
  if (!Checked(id)) return;
  switch (id) {
    case IDC_TEXT1_LEFT: text1Alignment = 0; break;
    case IDC_TEXT1_CENTER: text1Alignment = 1; break;
    case IDC_TEXT1_RIGHT: text1Alignment = 2; break;
    case IDC_TEXT2_LEFT: text2Alignment = 0; break;
    case IDC_TEXT2_CENTER: text2Alignment = 1; break;
    // Can only be IDC_TEXT2_RIGHT, since the command map routes just the six alignment ids here.
    default: text2Alignment = 2; break;
  }
  NotifyPreview();
}

void CFlagpPage2::OnDirection(unsigned id) {
  if (!Checked(id)) return;
  // Stores quarter turns, so the 180 degree button gives 2; the 0 degree button takes the final
  // branch.
  textDirection = id == IDC_DIRECTION_90 ? 1 : id == IDC_DIRECTION_180 ? 2 : id == IDC_DIRECTION_270 ? 3 : 0;
  NotifyPreview();
}

// Sets the label's own fields first, because the loop below reads the converted size and width
// back from the label.
void CFlagpPage2::ApplyTo(CFlagTypeP& label) const {
  label.text1Alignment = label.text1AlignmentCopy = text1Alignment;
  label.text2Alignment = label.text2AlignmentCopy = text2Alignment;
  label.fontName = fontName;
  // The box holds inches and the label tenths of a millimetre: 0.5 typed becomes 127.
  label.textSize = CTavikApp::InchToTenthMm(static_cast<float>(LeadingDecimal(textSizeText)));
  label.textWidthPercent = static_cast<int>(LeadingInteger(textWidthPercentText));
  label.textColor = textColor;
  label.bold = bold;
  label.italic = italic;
  label.underline = underline;
  label.textDirection = textDirection;
  label.sameAsText1 = sameAsText1;
  label.markingLine = markingLine;
  label.labelBody->markingLine = markingLine;
  // The marking line has no colour of its own on this page; it follows the text colour.
  label.labelBody->markingLineColor = textColor;
  const int alignments[2] = {text1Alignment, text2Alignment};
  CDrawText* boxes[2] = {label.text1Box.get(), label.text2Box.get()};
  for (int i = 0; i < 2; ++i) {
    CDrawText& box = *boxes[i];
    ClearTextFitting(box);
    box.m_strFaceName = fontName;
    box.m_nCharHeight = label.textSize;
    box.m_nWidthRatio = label.textWidthPercent;
    box.m_nColorIndex = textColor;
    box.m_bBold = bold;
    box.m_bItalic = italic;
    box.m_bUnderline = underline;
    // The CMYK flag and the fix position come from the label, not from this page, so they must be
    // up to date there before this call.
    box.m_bCmykPrint = label.cmykPrint;
    box.m_nAlign = alignments[i];
    box.m_nFixPosition = label.m_nFixPosition;
  }
  SetBoxText(*label.text1Box, text1, text1Lines);
  // With the same text on both halves the second box gets text1 but keeps its own alignment, set
  // in the loop above. text2 then stays on the page and is not passed on.
  if (sameAsText1 == 1) SetBoxText(*label.text2Box, text1, text1Lines);
  else SetBoxText(*label.text2Box, text2, text2Lines);
}
