// The time stamp properties dialog: the offered format lists, the enabling rules, and the checks
// and preview that OK and Apply run before the stamps take the values.

#include "design/datetime/time_box_dlg.h"

#include <algorithm>

#include "design/datetime/date_time_format.h"
#include "design/datetime/time_lot_no_dlg.h"
#include "design/datetime/time_stamp.h"
#include "design/shell/tavik_app.h"
#include "design/text/dialogs/text_dialog_fields.h"
#include "platform/base/text.h"
#include "platform/ui/message_box.h"

namespace {

// Century years are leap years only when 400 divides them: 2000 is one, 1900 is not.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already be known to lie in 1 to 12, as it indexes the table directly.
// ApplyChanges checks the month before it calls this.
int DaysInMonth(int year, int month) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// While the dialog exchanges data with its controls, their notifications are not acted on.
class ExchangeGuard {
 public:
  // The former value is kept and restored, not simply cleared, so a guard inside another one does
  // not end the outer one early. The class holds a reference, so the flag has to outlive it.
  explicit ExchangeGuard(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~ExchangeGuard() { flag_ = was_; }

 private:
  bool& flag_;
  bool was_;
};

}  // namespace

// The offered lists are built once from the current model and stay fixed for the dialog's
// lifetime. Combo box positions are indexes into them, and the setters fall back on their first
// entries, so neither list may be empty.
CTimeBoxDlg::CTimeBoxDlg(plat::Window* parent)
    : plat::Dialog(IDD, parent),
      m_arrDateFormats(OfferedDateFormats(theApp().m_modelInfo.GetMD13())),
      m_arrTimeFormats(OfferedTimeFormats(theApp().m_modelInfo.GetMD14())) {}

bool CTimeBoxDlg::IsDateFormatOffered(int format) const {
  return std::find(m_arrDateFormats.begin(), m_arrDateFormats.end(), format) != m_arrDateFormats.end();
}
bool CTimeBoxDlg::IsTimeFormatOffered(int format) const {
  return std::find(m_arrTimeFormats.begin(), m_arrTimeFormats.end(), format) != m_arrTimeFormats.end();
}
// A stamp may carry a format that this model does not offer; it then takes the first offered one,
// so the member always names an entry of the list.
void CTimeBoxDlg::SetDateFormat(int format) { m_nDateFormat = IsDateFormatOffered(format) ? format : m_arrDateFormats[0]; }
void CTimeBoxDlg::SetTimeFormat(int format) { m_nTimeFormat = IsTimeFormatOffered(format) ? format : m_arrTimeFormats[0]; }

const plat::CommandMap& CTimeBoxDlg::GetCommandMap() const {
  using D = CTimeBoxDlg;
  namespace on = plat::on;
  // Built on the first call and shared by all instances, with the base dialog's map behind it. The
  // ranges go by numeric id, so renumbering a control can move it to a different handler without
  // any compile error.
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      on::ControlRange(IDC_DATE_FORMAT, IDC_TIME_FORMAT, plat::CBN_SELCHANGE, &D::OnSelectFormat),
      on::Control(IDC_SOURCE_PRINTING, plat::BN_CLICKED, &D::OnDateSource),
      on::Control(IDC_SOURCE_SELECTED, plat::BN_CLICKED, &D::OnDateSource),
      on::Control(IDC_SOURCE_FUTURE, plat::BN_CLICKED, &D::OnDateSource),
      on::Control(IDC_BORDER_SIZE, plat::CBN_SELCHANGE, &D::OnDateSource),
      on::Control(IDC_EASY_PRINT, plat::BN_CLICKED, &D::OnEasyPrint),
      on::Control(IDC_BOLD, plat::BN_CLICKED, &D::OnBoldOrUnderline),
      on::Control(IDC_UNDERLINE, plat::BN_CLICKED, &D::OnBoldOrUnderline),
      on::ControlRange(IDC_SIZE, IDC_SIZE, plat::EN_CHANGE, &D::OnChangeSizeOrVertical),
      on::ControlRange(IDC_VERTICAL, IDC_VERTICAL, plat::EN_CHANGE, &D::OnChangeSizeOrVertical),
      on::Control(IDC_SETTINGS, plat::BN_CLICKED, &D::OnSettings),
      on::Control(IDC_APPLY, plat::BN_CLICKED, &D::OnApply),
      // Everything else only enables Apply.
      on::ControlRange(IDC_YEAR, IDC_OFFSET_TIME, plat::EN_CHANGE, &D::OnOtherChange),
      on::ControlRange(IDC_OFFSET_UNIT, IDC_FONT, plat::CBN_SELCHANGE, &D::OnOtherChange),
      on::ControlRange(IDC_SPACING, IDC_SPACING, plat::EN_CHANGE, &D::OnOtherChange),
      on::ControlRange(IDC_WIDTH_PERCENT, IDC_WIDTH_PERCENT, plat::CBN_SELCHANGE, &D::OnOtherChange),
      on::ControlRange(IDC_WIDTH_PERCENT, IDC_WIDTH_PERCENT, plat::CBN_EDITCHANGE, &D::OnOtherChange),
      on::ControlRange(IDC_HORIZONTAL, IDC_HORIZONTAL, plat::EN_CHANGE, &D::OnOtherChange),
      on::ControlRange(IDC_ROTATION, IDC_ROTATION, plat::EN_CHANGE, &D::OnOtherChange),
      on::ControlRange(IDC_EASY_PRINT_NAME, IDC_EASY_PRINT_NAME, plat::EN_CHANGE, &D::OnOtherChange),
      on::ControlRange(IDC_ITALIC, IDC_FIX_POSITION, plat::BN_CLICKED, &D::OnOtherChange),
      on::ControlRange(IDC_ALIGN_LEFT, IDC_ALIGN_BORDER, plat::BN_CLICKED, &D::OnOtherChange),
      on::ControlRange(IDC_INSERT_SPACE, IDC_INSERT_SPACE, plat::BN_CLICKED, &D::OnOtherChange),
      on::ControlRange(IDC_CMYK_PRINT, IDC_CMYK_PRINT, plat::BN_CLICKED, &D::OnOtherChange),
  });
  return map;
}

// Runs in both directions: controls to members when saving, members to controls otherwise. Writing
// to a control sends the same change notifications as typing does, and the guard keeps the
// handlers from taking those for edits and enabling Apply.
void CTimeBoxDlg::DoDataExchange(plat::DataExchange& dx) {
  ExchangeGuard guard(m_bExchanging);
  dx.Text(IDC_HORIZONTAL, m_strHorizontal);
  dx.Text(IDC_VERTICAL, m_strVertical);
  dx.Text(IDC_SPACING, m_strSpacing);
  dx.Text(IDC_SIZE, m_strSize);
  dx.Text(IDC_ROTATION, m_strRotation);
  dx.MaxChars(m_strRotation, 4);
  dx.Text(IDC_WIDTH_PERCENT, m_strWidthPercent);
  dx.Check(IDC_ITALIC, m_bItalic);
  dx.Check(IDC_BOLD, m_bBold);
  dx.Check(IDC_UNDERLINE, m_bUnderline);
  dx.ComboIndex(IDC_BORDER_SIZE, m_nBorderSize);
  dx.Radio(IDC_ALIGN_LEFT, m_nAlign);
  // The radio group is stored as an index: 0 is the moment of printing, 1 the chosen moment and 2
  // a future one. ApplyChanges and UpdateControls rely on this numbering.
  dx.Radio(IDC_SOURCE_PRINTING, m_nDateSource);
  dx.Check(IDC_EASY_PRINT, m_bEasyPrint);
  dx.Text(IDC_EASY_PRINT_NAME, m_strEasyPrintName);
  dx.ComboIndex(IDC_OFFSET_UNIT, m_nOffsetUnit);
  dx.ComboIndex(IDC_OFFSET_TIME_UNIT, m_nOffsetTimeUnit);
  dx.Text(IDC_OFFSET, m_nOffset);
  dx.Text(IDC_OFFSET_TIME, m_nOffsetTime);
  dx.Text(IDC_YEAR, m_nYear);
  dx.Text(IDC_MONTH, m_nMonth);
  dx.Text(IDC_DAY, m_nDay);
  dx.Text(IDC_HOUR, m_nHour);
  dx.Text(IDC_MINUTE, m_nMinute);
  dx.Check(IDC_FIX_POSITION, m_bFixPosition);
  dx.Check(IDC_INSERT_SPACE, m_bInsertSpace);
  dx.Check(IDC_CMYK_PRINT, m_bCmykPrint);
  // The format lists show positions in the offered lists.
  auto formats = [&](unsigned id, const std::vector<int>& offered, int& format) {
    auto* box = Item<plat::ComboBox>(id);
    if (!box) return;
    if (dx.saving()) {
      // With offered formats 0, 3 and 41, for example, position 2 is saved as format 41. If
      // nothing is selected, the member keeps its value.
      const int at = box->GetCurSel();
      if (at >= 0 && std::size_t(at) < offered.size()) format = offered[std::size_t(at)];
    } else {
      const auto it = std::find(offered.begin(), offered.end(), format);
      // A format missing from the list shows the first entry.
      box->SetCurSel(it == offered.end() ? 0 : int(it - offered.begin()));
    }
  };
  formats(IDC_DATE_FORMAT, m_arrDateFormats, m_nDateFormat);
  formats(IDC_TIME_FORMAT, m_arrTimeFormats, m_nTimeFormat);
  UpdateControls();
}

bool CTimeBoxDlg::OnInitDialog() {
  // The fixed lists come first, so that the exchange finds their entries.
  text_dialog::FillWidthPercents(*this, IDC_WIDTH_PERCENT);
  if (auto* box = Item<plat::ComboBox>(IDC_BORDER_SIZE))
    for (const char16_t* s : {u"Auto length", u" Fixed"}) box->AddString(s);
  if (auto* box = Item<plat::ComboBox>(IDC_OFFSET_UNIT))
    for (const char16_t* s : {u"Year", u"Month", u"Day"}) box->AddString(s);
  if (auto* box = Item<plat::ComboBox>(IDC_OFFSET_TIME_UNIT))
    for (const char16_t* s : {u"Hour", u"Minute"}) box->AddString(s);

  {
    ExchangeGuard guard(m_bExchanging);
    // One moment serves all the samples, so the entries of both lists agree even if the minute
    // changes while they are being filled.
    const Moment now = CurrentMoment();
    if (auto* box = Item<plat::ComboBox>(IDC_DATE_FORMAT)) {
      box->ResetContent();
      // Entries must go in the same order as m_arrDateFormats, because a selection is turned back
      // into a format by position alone.
      for (int f : m_arrDateFormats)
        box->AddString(f == 0                      ? CTavikApp::LoadStringRes(IDS_NOT_DISPLAYED)
                       : f == kDateLotLayoutFormat ? CTavikApp::LoadStringRes(IDS_LOT_NUMBER)
                                                   : u" " + FormatDate(now, f, m_strDateLayout, true));
    }
    if (auto* box = Item<plat::ComboBox>(IDC_TIME_FORMAT)) {
      box->ResetContent();
      for (int f : m_arrTimeFormats)
        box->AddString(f == 0                      ? CTavikApp::LoadStringRes(IDS_NOT_DISPLAYED)
                       : f == kTimeLotLayoutFormat ? CTavikApp::LoadStringRes(IDS_LOT_NUMBER)
                                                   : u" " + FormatTime(now, f, m_strTimeLayout, true));
    }
  }
  plat::Dialog::OnInitDialog();

  {
    // The guard of the exchange has ended by now, so filling the font list needs one of its own.
    ExchangeGuard guard(m_bExchanging);
    const CModelInfo& model = theApp().m_modelInfo;
    text_dialog::FillFaceList(*this, IDC_FONT, m_strFontName,
                              [&model](std::uint8_t charSet) { return model.IsCharsetAllowed(charSet); }, true);
  }
  // The limits count characters. Four for the year make 9999 the latest year that can be typed,
  // which is where ApplyChanges has its special case.
  for (auto [id, limit] : {std::pair{IDC_YEAR, 4}, {IDC_MONTH, 2}, {IDC_DAY, 2}, {IDC_HOUR, 2}, {IDC_MINUTE, 2},
                           {IDC_OFFSET, 3}, {IDC_OFFSET_TIME, 3}})
    if (auto* e = Item<plat::Edit>(id)) e->SetLimitText(limit);
  text_dialog::ShowCmykPrint(*this, IDC_CMYK_PRINT, theApp().m_modelFlags, m_outputMode);
  UpdateControls();
  return true;
}

// An id without a control is ignored, so callers need not check for it.
void CTimeBoxDlg::Enable(unsigned id, bool on) {
  if (auto* c = GetDlgItem(id)) c->EnableWindow(on);
}

// Works from what the controls show, not from the members, so it is right straight after a click,
// before any exchange has saved the new state. Each run sets every dependent control again, so the
// order of earlier clicks does not matter.
void CTimeBoxDlg::UpdateControls() {
  // Printing is the fallback: it applies when neither of the other two buttons is checked.
  const int source = IsDlgButtonChecked(IDC_SOURCE_FUTURE) == 1     ? 2
                     : IsDlgButtonChecked(IDC_SOURCE_SELECTED) == 1 ? 1
                                                                    : 0;
  for (unsigned id : {IDC_YEAR, IDC_MONTH, IDC_DAY, IDC_HOUR, IDC_MINUTE}) Enable(id, source == 1);
  for (unsigned id : {IDC_OFFSET, IDC_OFFSET_TIME, IDC_OFFSET_UNIT, IDC_OFFSET_TIME_UNIT, IDC_EASY_PRINT})
    Enable(id, source == 2);
  Enable(IDC_EASY_PRINT_NAME, source == 2 && IsDlgButtonChecked(IDC_EASY_PRINT) == 1);
  // Alignment can be chosen only for the fixed length, the second entry of the border list.
  const bool fixed = [&] {
    auto* box = Item<plat::ComboBox>(IDC_BORDER_SIZE);
    return box && box->GetCurSel() == 1;
  }();
  for (unsigned id : {IDC_ALIGN_LEFT, IDC_ALIGN_CENTER, IDC_ALIGN_RIGHT, IDC_ALIGN_BORDER}) Enable(id, fixed);
  // No selection counts as format 0, not displayed, which disables both the lot settings button
  // and the blank option.
  auto selected = [&](unsigned id, const std::vector<int>& offered) {
    auto* box = Item<plat::ComboBox>(id);
    const int at = box ? box->GetCurSel() : -1;
    return at >= 0 && std::size_t(at) < offered.size() ? offered[std::size_t(at)] : 0;
  };
  const int date = selected(IDC_DATE_FORMAT, m_arrDateFormats), time = selected(IDC_TIME_FORMAT, m_arrTimeFormats);
  Enable(IDC_SETTINGS, date == kDateLotLayoutFormat || time == kTimeLotLayoutFormat);
  // A blank separates date and time, so it can be chosen only when both are shown.
  Enable(IDC_INSERT_SPACE, date != 0 && time != 0);
}

void CTimeBoxDlg::OnOtherChange(unsigned) {
  if (!m_bExchanging) EnableApply();
}

void CTimeBoxDlg::OnSelectFormat(unsigned id) {
  if (m_bExchanging) return;
  const bool date = id == IDC_DATE_FORMAT;
  const std::vector<int>& offered = date ? m_arrDateFormats : m_arrTimeFormats;
  // The selection is tested first because -1, cast to an unsigned index, would read far outside
  // the list. The chosen format goes straight into the member, without waiting for an exchange.
  if (auto* box = Item<plat::ComboBox>(id); box && box->GetCurSel() >= 0)
    (date ? m_nDateFormat : m_nTimeFormat) = offered[std::size_t(box->GetCurSel())];
  UpdateControls();
  EnableApply();
}

// The border length list is mapped here as well, because changing it also has to switch controls,
// the alignment buttons.
void CTimeBoxDlg::OnDateSource() {
  if (m_bExchanging) return;
  // A moment of printing or a chosen one is never changed by easy printing.
  if (IsDlgButtonChecked(IDC_SOURCE_FUTURE) != 1) CheckDlgButton(IDC_EASY_PRINT, 0);
  UpdateControls();
  EnableApply();
}

void CTimeBoxDlg::OnEasyPrint() {
  if (m_bExchanging) return;
  UpdateControls();
  EnableApply();
}

void CTimeBoxDlg::OnBoldOrUnderline() {
  if (m_bExchanging) return;
  // A state above 1 is the undetermined one. A click on either box turns it into unchecked in
  // both, so the members read below hold only 0 or 1.
  for (unsigned id : {IDC_BOLD, IDC_UNDERLINE})
    if (IsDlgButtonChecked(id) > 1) CheckDlgButton(id, 0);
  m_bBold = IsDlgButtonChecked(IDC_BOLD);
  m_bUnderline = IsDlgButtonChecked(IDC_UNDERLINE);
  EnableApply();
}

// Size and Vertical are the same length: typing into one copies it into the other.
void CTimeBoxDlg::OnChangeSizeOrVertical(unsigned id) {
  // Two flags are at work: one for texts written by the exchange, the other for the copy made
  // below.
  if (m_bExchanging || m_bCopyingSize) return;
  // Setting the other field sends its own change notification, which comes back to this handler.
  // Without the flag the two fields would go on copying into each other.
  ExchangeGuard guard(m_bCopyingSize);
  SetDlgItemText(id == IDC_SIZE ? IDC_VERTICAL : IDC_SIZE, GetDlgItemText(id));
  EnableApply();
}

void CTimeBoxDlg::OnSettings() {
  CTimeLotNoDlg lot(this);
  lot.m_strDateLayout = m_strDateLayout;
  lot.m_strTimeLayout = m_strTimeLayout;
  // The lot dialog works on its own copies of the layouts, and they come back only with OK. Apply
  // is enabled whichever way it closes.
  if (lot.DoModal() == plat::IDOK) {
    m_strDateLayout = lot.m_strDateLayout;
    m_strTimeLayout = lot.m_strTimeLayout;
  }
  EnableApply();
}

// Puts the focus on the field at fault and beeps. Its false becomes the 0 that ApplyChanges
// returns for a refusal, so one return statement does both.
bool CTimeBoxDlg::Refuse(unsigned id) {
  GotoDlgCtrl(id);
  plat::MessageBeep(plat::MB_ICONEXCLAMATION);
  return false;
}

// Returns 1 when the stamps have taken the values and 0 when something was refused. Every check on
// the dialog's own values comes before the first call to a target, so a refused field leaves the
// stamps untouched, although the members already hold what was typed.
int CTimeBoxDlg::ApplyChanges() {
  if (!UpdateData(true)) return 0;
  // The date fields are checked for every source, so whoever opens the dialog has to give them a
  // real date even for a stamp that takes the moment of printing.
  if (m_nYear < 1868) return Refuse(IDC_YEAR);
  if (m_nMonth < 1 || m_nMonth > 12) return Refuse(IDC_MONTH);
  // The month is known to be valid here, which DaysInMonth needs. For February, 29 passes in 2024
  // and is refused in 2023.
  if (m_nDay < 1 || m_nDay > DaysInMonth(m_nYear, m_nMonth)) return Refuse(IDC_DAY);
  if (m_nHour >= 24) return Refuse(IDC_HOUR);
  if (m_nMinute >= 60) return Refuse(IDC_MINUTE);

  Moment moment;
  if (m_nDateSource == 1) {
    // The last moment accepted is 31 December 9999 at 00:00; any later hour or minute of that day
    // is refused with a message.
    if (m_nYear == 9999 && m_nMonth == 12 && m_nDay == 31 && (m_nHour != 0 || m_nMinute != 0)) {
      plat::MessageBoxById(IDS_DATE_TOO_LATE, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
      GotoDlgCtrl(IDC_YEAR);
      return 0;
    }
    moment = Moment::FromParts(m_nYear, m_nMonth, m_nDay, m_nHour, m_nMinute, 0);
  } else if (m_nDateSource == 2) {
    moment = CalcOffsetDate(m_nOffset, m_nOffsetUnit, m_nOffsetTime, m_nOffsetTimeUnit == 1);
  } else {
    // A printing stamp has no moment yet, so the preview uses the current one.
    moment = CurrentMoment();
  }
  m_strPreviewText = JoinStampText(FormatDate(moment, m_nDateFormat, m_strDateLayout, false),
                                   FormatTime(moment, m_nTimeFormat, m_strTimeLayout, false), m_bInsertSpace == 1);
  // The preview is empty when neither date nor time is displayed. Such a stamp would have nothing
  // to show, so it is refused at the date format.
  if (m_strPreviewText.empty()) return Refuse(IDC_DATE_FORMAT);

  auto tenthMm = [](const std::u16string& inches) { return CTavikApp::InchToTenthMm(float(plat::ParseDouble(inches))); };
  auto hundredthMm = [](const std::u16string& inches) {
    return CTavikApp::InchToHundredthMm(float(plat::ParseDouble(inches)));
  };
  const int horizontal = tenthMm(m_strHorizontal), vertical = tenthMm(m_strVertical);
  // The fields hold inches, but the limits are in tenths of a millimetre: 10 is 1 mm and 32000 is
  // 3.2 m.
  if (horizontal < 10 || horizontal > 32000) return Refuse(IDC_HORIZONTAL);
  if (vertical < 10 || vertical > 32000) return Refuse(IDC_VERTICAL);
  auto* fonts = Item<plat::ComboBox>(IDC_FONT);
  const int font = fonts ? fonts->GetCurSel() : -1;
  // A missing font list gives an index of -1, so the first test ends the condition before the
  // pointer is used.
  if (font < 0 || fonts->GetLBText(font).empty()) return Refuse(IDC_FONT);
  m_strFontName = text_dialog::ChosenFace(*fonts, font, m_strFontName);
  if (!theApp().m_modelInfo.GetMD5()) {
    const int size = hundredthMm(m_strSize);
    if (size < 10 || size > 32000) return Refuse(IDC_SIZE);
  }
  const int width = plat::ParseInt(m_strWidthPercent);
  if (width < 1 || width > 32000) return Refuse(IDC_WIDTH_PERCENT);
  const int spacing = hundredthMm(m_strSpacing);
  // Unlike the sizes, spacing may be zero. Its upper limit of 320000 hundredths equals the 3.2 m
  // allowed for width and height.
  if (spacing < 0 || spacing > 320000) return Refuse(IDC_SPACING);
  // The remainder of a negative number is negative in C++, so 360 is added before the second
  // remainder. This brings any angle into 0 to 359: -90 becomes 270, 450 becomes 90 and 360
  // becomes 0.
  m_strRotation = plat::Format(u"%d", ((plat::ParseInt(m_strRotation) % 360) + 360) % 360);

  // All targets are asked with true before any is called with false. If the second of three
  // refuses, none gets the second call, so the selection is never half changed.
  for (TimeBoxDialogTarget* target : m_selection)
    if (!target->ApplyDialog(*this, true)) {
      plat::MessageBoxById(IDS_CANNOT_DISPLAY_SIZE, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
      return 0;
    }
  for (TimeBoxDialogTarget* target : m_selection) target->ApplyDialog(*this, false);

  // Apply is disabled now that nothing is pending, and the focus moves to OK so that it does not
  // stay on a disabled button.
  Enable(IDC_APPLY, false);
  if (auto* ok = GetDlgItem(plat::IDOK)) ok->SetFocus();
  // Shows the values as they were adjusted, such as a rotation of 270 for a typed -90. The
  // exchange guard keeps this from enabling Apply again.
  UpdateData(false);
  return 1;
}

void CTimeBoxDlg::OnOK() {
  // After a refusal the dialog stays open, with the focus where ApplyChanges put it.
  if (ApplyChanges() == 1) EndDialog(plat::IDOK);
}
