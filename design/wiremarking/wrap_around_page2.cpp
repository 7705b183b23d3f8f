// The wrap-around text page.
#include "design/wiremarking/wrap_around_page2.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cwchar>

#include "design/shell/tavik_app.h"
#include "design/text/dialogs/text_dialog_fields.h"
#include "design/wiremarking/wrap_around.h"
#include "design/wiremarking/wrap_around_dlg.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

namespace {

// Carries a label's text settings from the label into the page's members and controls, and back
// into a label on request. OnInitDialog copies the label's values into members; after that the
// handlers here turn each control event into new member values and call NotifyPreview. ApplyTo
// works from those members alone and reads no control, so a handler has to update them before it
// notifies. TextTooSmall and ShowFitNote then judge the sizes found in the label's text box, which
// makes sense only once the page has been applied to that label.
constexpr WireTextPageIds kIds{CWrapAroundPage2::IDC_FONT,        CWrapAroundPage2::IDC_SIZE,
                               CWrapAroundPage2::IDC_CHAR_HEIGHT, CWrapAroundPage2::IDC_CHAR_HEIGHT_LABEL,
                               CWrapAroundPage2::IDC_CHAR_HEIGHT_UNIT, CWrapAroundPage2::IDC_WIDTH,
                               CWrapAroundPage2::IDC_TEXT_COLOR,  CWrapAroundPage2::IDC_BOLD,
                               CWrapAroundPage2::IDC_ITALIC,      CWrapAroundPage2::IDC_UNDERLINE};

}  // namespace

CWrapAroundPage2::CWrapAroundPage2(CWrapAroundDlg* owner) : WireTextPage(IDD, kIds, owner), wizard(owner) {}

// The map is built on the first call and shared by every instance, so it holds member pointers and
// no page state. It chains to plat::Dialog's map, and the font, size, width, style and colour
// handlers are listed here as well. Both ControlRange entries need their ids to stay consecutive,
// 2123 to 2125 and 2127 to 2130.
const plat::CommandMap& CWrapAroundPage2::GetCommandMap() const {
  using P = CWrapAroundPage2;
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_FONT, plat::CBN_SELCHANGE, &P::OnCbnSelchangeFont),
      plat::on::Control(IDC_TEXT, plat::EN_CHANGE, &P::OnEnChangeText),
      plat::on::Control(IDC_SIZE, plat::EN_CHANGE, &P::OnEnChangeSize),
      plat::on::Control(IDC_WIDTH, plat::CBN_SELCHANGE, &P::OnCbnSelchangeWidth),
      plat::on::Control(IDC_WIDTH, plat::CBN_EDITCHANGE, &P::OnCbnEditchangeWidth),
      plat::on::ControlRange(IDC_ALIGN_LEFT, IDC_ALIGN_RIGHT, plat::BN_CLICKED, &P::OnAlign),
      plat::on::Control(IDC_BOLD, plat::BN_CLICKED, &P::OnStyleClicked),
      plat::on::Control(IDC_ITALIC, plat::BN_CLICKED, &P::OnStyleClicked),
      plat::on::Control(IDC_UNDERLINE, plat::BN_CLICKED, &P::OnStyleClicked),
      plat::on::Control(IDC_TEXT_COLOR, plat::CBN_SELCHANGE, &P::OnCbnSelchangeTextColor),
      plat::on::Control(IDC_REPEAT_COUNT, plat::EN_CHANGE, &P::OnEnChangeRepeatCount),
      plat::on::ControlRange(IDC_SINGLE_SIDE, IDC_AUTO_FIXED_SIZE, plat::BN_CLICKED, &P::OnFormat),
      plat::on::Notify(IDC_REPEAT_SPIN, plat::UDN_DELTAPOS, &P::OnDeltaposSpinRepeat),
  });
  return map;
}

void CWrapAroundPage2::DoDataExchange(plat::DataExchange& dx) {
  dx.Text(IDC_TEXT, text);
  // The same limit as SetLimitText in OnInitDialog; change the two together.
  dx.MaxChars(text, 1000);
  dx.Text(IDC_SIZE, textSizeText);
  dx.Text(IDC_WIDTH, textWidthPercentText);
  dx.Radio(IDC_ALIGN_LEFT, textAlignment);
  dx.Check(IDC_BOLD, bold);
  dx.Check(IDC_ITALIC, italic);
  dx.Check(IDC_UNDERLINE, underline);
  if (auto* width = Item<plat::ComboBox>(IDC_WIDTH)) width->SetWindowText(textWidthPercentText);
  dx.Radio(IDC_SINGLE_SIDE, formatChoice);
  dx.Text(IDC_REPEAT_COUNT, repeatCount);
  // OnEnChangeRepeatCount lets 0 and negative counts through, so this range is what catches them.
  // It is checked whichever format is chosen, so repeatCount must hold a value from 1 to 100 even
  // when it is not in use.
  dx.MinMax(repeatCount, 1, 100);
  if (theApp().m_modelInfo.GetMD5()) dx.Text(IDC_CHAR_HEIGHT, charHeightText);
}

bool CWrapAroundPage2::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  // Stays 0 until the members hold the label's values, because filling the controls below can
  // raise the same change events as typing.
  ready = 0;
  SetAlignmentTips({{IDC_ALIGN_LEFT, IDS_LEFT}, {IDC_ALIGN_CENTER, IDS_CENTER}, {IDC_ALIGN_RIGHT, IDS_RIGHT}});
  // Without a wizard there is no label: the members keep their defaults and the format opens as
  // code 1, single side.
  const CWrapAround* label = wizard ? wizard->label : nullptr;
  if (label) {
    const CDrawText& box = *label->textBox;
    text = box.m_strText;
    lineCount = box.m_nLineCount;
    lines = box.m_aLines;
    fontName = label->fontName;
    textSizeText = InchText(label->textSize);
  }
  if (auto* edit = Item<plat::Edit>(IDC_TEXT)) {
    edit->SetLimitText(1000);
    edit->SetWindowText(text);
  }
  FillFontList();
  text_dialog::FillWidthPercents(*this, IDC_WIDTH);
  if (label) textWidthPercentText = plat::Format(u"%d", label->textWidthPercent);
  ShowCharHeight();
  if (label) textColor = label->textColor;
  FillColorList();
  if (label) textAlignment = label->textAlignment;
  SetAlignmentBitmaps(IDC_ALIGN_LEFT, IDC_ALIGN_CENTER, IDC_ALIGN_RIGHT, textAlignment >= 0);
  if (label) {
    bold = label->bold;
    italic = label->italic;
    underline = label->underline;
  }
  if (auto* spin = Item<plat::SpinButton>(IDC_REPEAT_SPIN)) spin->SetRange(1, 100);
  // The format from the label's code; a code past 100 or below 0 opens as four repeats.
  const int code = label ? label->repeatCode : 1;
  // The count shown if the user later switches to repeat. Code 2 opens as both sides with 4
  // waiting in the disabled field; code 7 opens as repeat with 7; code 150 as repeat with 4.
  repeatCount = 4;
  switch (code) {
    case 0: formatChoice = 3; repeatCode = 0; break;
    case 1: formatChoice = 0; repeatCode = 1; break;
    case 2: formatChoice = 1; repeatCode = 2; break;
    default:
      formatChoice = 2;
      repeatCode = code >= 3 && code <= 100 ? code : 4;
      repeatCount = repeatCode;
      break;
  }
  EnableRepeatCount(formatChoice == 2);
  ready = 1;
  // The preview can run before UpdateData fills the remaining controls, since ApplyTo needs only
  // the members.
  NotifyPreview();
  UpdateData(false);
  return true;
}

void CWrapAroundPage2::EnableRepeatCount(bool enable) {
  for (unsigned id : {IDC_REPEAT_COUNT, IDC_REPEAT_SPIN})
    if (plat::Control* c = GetDlgItem(id)) c->EnableWindow(enable);
}

void CWrapAroundPage2::OnEnChangeText() {
  auto* edit = Item<plat::Edit>(IDC_TEXT);
  if (!edit) return;
  text = edit->GetWindowText();
  // The edit's own lines: it scrolls sideways, so a line ends only where the user broke it.
  lines = EditLines(text);
  // text, lines and lineCount change together, as ApplyTo hands both the text and its lines to the
  // box.
  lineCount = static_cast<int>(lines.size());
  NotifyPreview();
}

void CWrapAroundPage2::OnAlign(unsigned id) {
  if (!Checked(id)) return;
  // The offset from the first radio button is the stored value: centre is 2124 - 2123 = 1.
  textAlignment = static_cast<int>(id - IDC_ALIGN_LEFT);
  NotifyPreview();
}

void CWrapAroundPage2::OnFormat(unsigned id) {
  if (!Checked(id)) return;
  formatChoice = static_cast<int>(id - IDC_SINGLE_SIDE);
  // Indexed by formatChoice. The -1 is never read, because choice 2 takes repeatCount instead; the
  // auto button gives 2130 - 2127 = 3 and so code 0.
  static constexpr int kCodes[4] = {1, 2, -1, 0};
  repeatCode = formatChoice == 2 ? repeatCount : kCodes[formatChoice];
  EnableRepeatCount(formatChoice == 2);
  NotifyPreview();
}

void CWrapAroundPage2::OnEnChangeRepeatCount() {
  const std::u16string s = GetDlgItemText(IDC_REPEAT_COUNT);
  // An emptied field is a normal step in typing a new number, so the last count stands and no
  // message appears.
  if (s.empty()) return;
  const std::wstring w(s.begin(), s.end());
  wchar_t* end = nullptr;
  errno = 0;
  const long long v = std::wcstoll(w.c_str(), &end, 10);
  // The whole field must be a number: "12a" stops at the "a" and goes to the message, which puts
  // the last count back.
  const bool whole = end != w.c_str() && *end == 0;
  if (whole && errno != ERANGE && v > INT_MIN && v < INT_MAX) {
    // No lower bound here: 0 or a negative count is kept and refused by OK.
    repeatCount = repeatCode = static_cast<int>(v);
  } else {
    plat::MessageBoxById(IDS_REPEAT_RANGE, plat::MB_OK, this);
    if (repeatCount < 1) repeatCount = repeatCode = 1;
    SetDlgItemText(IDC_REPEAT_COUNT, plat::Format(u"%d", repeatCount));
  }
  // Reached by numbers that parsed, such as 150, which becomes 100 after the message.
  if (repeatCount > 100) {
    plat::MessageBoxById(IDS_REPEAT_RANGE, plat::MB_OK, this);
    repeatCount = repeatCode = 100;
    SetDlgItemText(IDC_REPEAT_COUNT, u"100");
  }
  NotifyPreview();
}

void CWrapAroundPage2::OnDeltaposSpinRepeat(plat::Notification& note) {
  // Steps from the number in the field, not from the spin's own position, and stops at the ends:
  // 100 plus 1 stays 100. repeatCode is not set here; ApplyTo uses repeatCount for the repeat
  // format.
  const int n = std::clamp<long>(LeadingInteger(GetDlgItemText(IDC_REPEAT_COUNT)) + note.delta, 1, 100);
  repeatCount = n;
  SetDlgItemText(IDC_REPEAT_COUNT, plat::Format(u"%i", n));
  NotifyPreview();
  note.result = 0;
}

// Most values go to both the label and its text box in one chained assignment, so the two can't
// drift apart. With the repeat format and a count outside 1 to 100, the label keeps the repeat
// code it had.
void CWrapAroundPage2::ApplyTo(CWrapAround& label) const {
  CDrawText& box = *label.textBox;
  ClearTextFitting(box);
  label.textAlignment = label.textAlignmentCopy = box.m_nAlign = textAlignment;
  label.fontName = box.m_strFaceName = fontName;
  // The page holds the size as text in inches, the label in tenths of a millimetre: 0.5 inch is
  // 127.
  label.textSize = box.m_nCharHeight = CTavikApp::InchToTenthMm(static_cast<float>(LeadingDecimal(textSizeText)));
  label.textWidthPercent = box.m_nWidthRatio = static_cast<int>(LeadingInteger(textWidthPercentText));
  label.textColor = box.m_nColorIndex = textColor;
  label.bold = box.m_bBold = bold;
  label.italic = box.m_bItalic = italic;
  label.underline = box.m_bUnderline = underline;
  // This and the fix position come from the label, not from this page, so they must be set there
  // before this call.
  box.m_bCmykPrint = label.cmykPrint;
  box.m_nFixPosition = label.m_nFixPosition;
  SetBoxText(box, text, lines);
  // "Repeat" takes a count of 1 to 100 only; the others their own code.
  if (formatChoice != 2) label.repeatCode = repeatCode;
  else if (repeatCount >= 1 && repeatCount <= 100) label.repeatCode = repeatCount;
}

bool CWrapAroundPage2::TextTooSmall(const CWrapAround& label) const {
  const CDrawText& t = *label.textBox;
  // Both ends are inclusive: a height of 10, one millimetre, passes and 9 does not. Values above
  // 32000 count too, despite the name, while an empty text never does.
  return !text.empty() && (t.m_nCharHeight < 10 || t.m_nCharHeight > 32000 || t.m_nWidthRatio < 1 ||
                           t.m_nWidthRatio > 32000);
}

void CWrapAroundPage2::ShowFitNote(const CWrapAround& label) {
  plat::Control* note = GetDlgItem(IDC_FIT_NOTE);
  if (note == nullptr) return;
  const bool show = TextTooSmall(label);
  if (show) note->SetWindowText(CTavikApp::LoadStringRes(WireWizardDlg::IDS_TEXT_TOO_SMALL));
  // Runs on each call, so the note disappears again once the text fits the limits.
  note->ShowWindow(show ? plat::SW_SHOW : plat::SW_HIDE);
}
