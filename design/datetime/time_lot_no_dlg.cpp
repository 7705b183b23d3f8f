// The lot-number settings dialog: code and layout filters, layout checks, and taking the tables
// over.

#include "design/datetime/time_lot_no_dlg.h"

#include <algorithm>

#include "design/datetime/lot_number.h"
#include "platform/ui/message_box.h"

namespace {

// Only the plain ASCII ranges pass, so accented letters and full-width digits are refused. An
// empty code has no bad character and passes OnChangeCode; ApplySettings is where it is turned
// down.
bool IsAsciiAlphanumeric(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The scan of both checks: letters each with a count, whether seen and whether in their run; a
// letter that resumes its run after another letter was seen gives its result at once.
struct LayoutScan {
  // Indexed by a letter's position in the letters searched for, so with "hf" the third count stays
  // 0.
  int counts[3] = {};
  int resumed = 0;  // 1-based letter index of the first resumed run, 0 when none
};

// Characters outside `letters` are skipped and do not end a run. In "yymmyy" the fifth character
// finds y counted twice, out of its run and with m seen, so the scan stops with resumed = 1. The
// counts are then partial, which is why callers look at `resumed` before them.
LayoutScan ScanLayout(std::u16string_view layout, std::u16string_view letters) {
  LayoutScan scan;
  bool seen[3] = {}, inRun[3] = {};
  for (char16_t c : layout) {
    const std::size_t k = letters.find(c);
    if (k == std::u16string_view::npos) continue;
    bool otherSeen = false;
    for (std::size_t j = 0; j < letters.size(); ++j)
      if (j != k) otherSeen = otherSeen || seen[j];
    if (!inRun[k] && scan.counts[k] > 0 && otherSeen) {
      scan.resumed = int(k) + 1;
      return scan;
    }
    // Exactly one letter is in its run at a time; meeting one closes the runs of the others.
    for (std::size_t j = 0; j < letters.size(); ++j) inRun[j] = j == k;
    seen[k] = true;
    ++scan.counts[k];
  }
  return scan;
}

}  // namespace

CTimeLotNoDlg::CTimeLotNoDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

// The map is built once and falls back to the base dialog's map. The code range runs from the
// first year edit to the last day edit, with the month edits between them, so one handler serves
// all three tables and tells the edits apart by id.
const plat::CommandMap& CTimeLotNoDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Control(IDC_APPLY, plat::BN_CLICKED, &CTimeLotNoDlg::OnApply),
      plat::on::Control(IDC_DATE_LAYOUT, plat::CBN_EDITCHANGE, &CTimeLotNoDlg::OnEditChangeDateLayout),
      plat::on::Control(IDC_TIME_LAYOUT, plat::CBN_EDITCHANGE, &CTimeLotNoDlg::OnEditChangeTimeLayout),
      plat::on::Control(IDC_DATE_LAYOUT, plat::CBN_KILLFOCUS, &CTimeLotNoDlg::OnKillFocusDateLayout),
      plat::on::Control(IDC_TIME_LAYOUT, plat::CBN_KILLFOCUS, &CTimeLotNoDlg::OnKillFocusTimeLayout),
      plat::on::ControlRange(IDC_YEAR_CODE_FIRST, IDC_DAY_CODE_LAST, plat::EN_CHANGE, &CTimeLotNoDlg::OnChangeCode),
  });
  return map;
}

// Results 1 to 3 mean that y, m or d resumed its run, 4 to 6 that one of them occurs too often, 7
// that the year has one or three digits. LeaveLayout turns the number into a message id by adding,
// so the numbering must stay in step with the strings. "yyymmdd" gives 7; "mmdd" gives 0, since a
// layout may do without a year.
int CTimeLotNoDlg::CheckDateLayout(std::u16string_view layout) {
  if (layout.empty()) return -1;
  const LayoutScan scan = ScanLayout(layout, u"ymd");
  if (scan.resumed != 0) return scan.resumed;
  if (scan.counts[0] >= 5) return 4;
  if (scan.counts[1] >= 3) return 5;
  if (scan.counts[2] >= 3) return 6;
  if (scan.counts[0] == 1 || scan.counts[0] == 3) return 7;
  return 0;
}

// Results 1 and 2 stand for a resumed h or f, 3 and 4 for more than two of them: "hfh" gives 1,
// "hhhff" gives 3.
int CTimeLotNoDlg::CheckTimeLayout(std::u16string_view layout) {
  if (layout.empty()) return -1;
  const LayoutScan scan = ScanLayout(layout, u"hf");
  if (scan.resumed != 0) return scan.resumed;
  if (scan.counts[0] >= 3) return 3;
  if (scan.counts[1] >= 3) return 4;
  return 0;
}

// Each table relies on its controls having consecutive ids, in the order of the array.
void CTimeLotNoDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Text(IDC_DATE_LAYOUT, m_strDateLayout);
  dx.Text(IDC_TIME_LAYOUT, m_strTimeLayout);
  for (unsigned i = 0; i < 12; ++i) dx.Text(IDC_YEAR_FIRST + i, m_nYears[i]);
  for (unsigned i = 0; i < 12; ++i) dx.Text(IDC_YEAR_CODE_FIRST + i, m_strYearCodes[i]);
  for (unsigned i = 0; i < 12; ++i) dx.Text(IDC_MONTH_CODE_FIRST + i, m_strMonthCodes[i]);
  for (unsigned i = 0; i < 31; ++i) dx.Text(IDC_DAY_CODE_FIRST + i, m_strDayCodes[i]);
}

// The dialog edits copies of the program-wide tables, so nothing typed reaches them before
// ApplySettings. The copies and the lists must be in place before UpdateData(false) shows the
// members in the controls.
bool CTimeLotNoDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  m_nYears = g_nLotYears;
  m_strYearCodes = g_strLotYearCodes;
  m_strMonthCodes = g_strLotMonthCodes;
  m_strDayCodes = g_strLotDayCodes;
  for (unsigned i = 0; i < 12; ++i) {
    if (auto* e = Item<plat::Edit>(IDC_YEAR_CODE_FIRST + i)) e->SetLimitText(4);
    if (auto* e = Item<plat::Edit>(IDC_MONTH_CODE_FIRST + i)) e->SetLimitText(2);
  }
  for (unsigned i = 0; i < 31; ++i)
    if (auto* e = Item<plat::Edit>(IDC_DAY_CODE_FIRST + i)) e->SetLimitText(2);
  auto* dates = Item<plat::ComboBox>(IDC_DATE_LAYOUT);
  auto* times = Item<plat::ComboBox>(IDC_TIME_LAYOUT);
  if (dates && times) {
    // The limits equal the longest layouts the checks accept: 4 + 2 + 2 letters for a date, 2 + 2
    // for a time.
    dates->LimitText(8);
    times->LimitText(4);
    dates->ResetContent();
    times->ResetContent();
    // The clamp keeps a count outside the table's size from indexing past its end.
    for (int i = 0; i < std::clamp(g_nDateLayoutCount, 0, kMaxLotLayouts); ++i) dates->AddString(g_strDateLayouts[std::size_t(i)]);
    for (int i = 0; i < std::clamp(g_nTimeLayoutCount, 0, kMaxLotLayouts); ++i) times->AddString(g_strTimeLayouts[std::size_t(i)]);
    dates->SetCurSel(dates->FindStringExact(-1, m_strDateLayout));
    times->SetCurSel(times->FindStringExact(-1, m_strTimeLayout));
  }
  UpdateData(false);
  return true;
}

int CTimeLotNoDlg::Message(unsigned stringId) { return plat::MessageBoxById(stringId, plat::MB_OK, this); }

// Removes the first bad character and puts the caret where it stood: "A-1" becomes "A1" with the
// caret at 1.
void CTimeLotNoDlg::OnChangeCode(unsigned id) {
  auto* edit = Item<plat::Edit>(id);
  if (!edit) return;
  std::u16string text = edit->GetWindowText();
  const auto bad = std::find_if_not(text.begin(), text.end(), IsAsciiAlphanumeric);
  if (bad == text.end()) return;
  const int at = int(bad - text.begin());
  Message(IDS_ALPHANUMERIC_ONLY);
  text.erase(bad);
  // Putting the text back comes here again, so further bad characters go one at a time.
  edit->SetWindowText(text);
  GotoDlgCtrl(id);
  edit->SetSel(at, at);
}

// Drops the first character not in `allowed`, which is case-sensitive: "yy/mm" becomes "yymm" with
// the caret at 2, and a capital Y is refused too.
void CTimeLotNoDlg::FilterLayout(unsigned id, std::u16string_view allowed) {
  auto* box = Item<plat::ComboBox>(id);
  if (!box) return;
  std::u16string text = box->GetWindowText();
  const auto bad = std::find_if(text.begin(), text.end(), [&](char16_t c) { return allowed.find(c) == allowed.npos; });
  if (bad == text.end()) return;
  const int at = int(bad - text.begin());
  // The message box takes the focus from the combo box; without this, LeaveLayout would check the
  // text while it still holds the bad character.
  m_bCheckLayouts = false;
  Message(IDS_INVALID_CHARACTER);
  text.erase(bad);
  box->Type(text);
  box->SetEditSel(at, at);
  m_bCheckLayouts = true;
}

// Runs as a layout box loses the focus. Moving to Cancel skips the check, so a bad layout cannot
// hold the user in the dialog.
void CTimeLotNoDlg::LeaveLayout(unsigned id, int (*check)(std::u16string_view), unsigned firstMessage) {
  if (!m_bCheckLayouts || plat::Window::GetFocus() == GetDlgItem(plat::IDCANCEL)) return;
  auto* box = Item<plat::ComboBox>(id);
  if (!box) return;
  const std::u16string text = box->GetWindowText();
  const int result = check(text);
  if (result != 0) {
    // The message takes the focus away again: no second check while it is shown.
    m_bCheckLayouts = false;
    // Results count from 1 and the messages from firstMessage: date result 7 shows 43112 + 6 =
    // 43118. An empty layout has its own message.
    Message(result < 0 ? IDS_SELECT_FORMAT : firstMessage + unsigned(result - 1));
    GotoDlgCtrl(id);
    m_bCheckLayouts = true;
    return;
  }
  // A valid layout that is not listed yet joins the list, from where ApplySettings takes it into
  // the saved table.
  if (box->FindStringExact(-1, text) < 0) box->AddString(text);
}

// Every check comes before the first assignment to a program-wide table, so a refusal leaves them
// all as they were.
bool CTimeLotNoDlg::ApplySettings() {
  if (!UpdateData(true)) return false;
  for (unsigned i = 0; i < 12; ++i) {
    for (unsigned id : {IDC_YEAR_CODE_FIRST + i, IDC_MONTH_CODE_FIRST + i}) {
      // The id tells which table is meant, as the year edits' ids all lie below the month edits'.
      const auto& code = id < IDC_MONTH_CODE_FIRST ? m_strYearCodes[i] : m_strMonthCodes[i];
      if (code.empty()) {
        Message(IDS_ENTER_DATA);
        GotoDlgCtrl(id);
        return false;
      }
    }
  }
  for (unsigned i = 0; i < 31; ++i)
    if (m_strDayCodes[i].empty()) {
      Message(IDS_ENTER_DATA);
      GotoDlgCtrl(IDC_DAY_CODE_FIRST + i);
      return false;
    }
  // No message here: LeaveLayout reports a bad layout when the focus leaves its box.
  if (CheckDateLayout(m_strDateLayout) != 0 || CheckTimeLayout(m_strTimeLayout) != 0) return false;

  g_nLotYears = m_nYears;
  g_strLotYearCodes = m_strYearCodes;
  g_strLotMonthCodes = m_strMonthCodes;
  g_strLotDayCodes = m_strDayCodes;
  // Packs the non-empty entries from index 0, so the count matches the filled slots; entries
  // beyond kMaxLotLayouts are dropped. A missing or empty box leaves the table unchanged.
  auto takeList = [](plat::ComboBox* box, std::array<std::u16string, kMaxLotLayouts>& layouts, std::int32_t& count) {
    if (!box || box->GetCount() == 0) return;
    layouts.fill({});
    count = 0;
    for (int i = 0; i < box->GetCount() && count < kMaxLotLayouts; ++i)
      if (std::u16string text = box->GetLBText(i); !text.empty()) layouts[std::size_t(count++)] = std::move(text);
  };
  takeList(Item<plat::ComboBox>(IDC_DATE_LAYOUT), g_strDateLayouts, g_nDateLayoutCount);
  takeList(Item<plat::ComboBox>(IDC_TIME_LAYOUT), g_strTimeLayouts, g_nTimeLayoutCount);
  SaveLotNoSettings();
  return true;
}

void CTimeLotNoDlg::OnOK() {
  // Moving the focus first makes a layout box being edited run LeaveLayout, so a new layout is in
  // the list before ApplySettings collects it.
  if (auto* ok = GetDlgItem(plat::IDOK)) ok->SetFocus();
  if (ApplySettings()) EndDialog(plat::IDOK);
}

void CTimeLotNoDlg::OnCancel() {
  // With the focus on Cancel, LeaveLayout skips its check, also when the dialog is closed from the
  // keyboard. Settings already taken over by Apply stay.
  if (auto* cancel = GetDlgItem(plat::IDCANCEL)) cancel->SetFocus();
  EndDialog(plat::IDCANCEL);
}
