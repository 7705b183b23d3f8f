// The control-code palette: tokens into the page's edit box at the caret, and whether the data
// left in it lets the barcode sheet close with OK.

#include "design/shell/dialogs/ctrl_code_dlg.h"

#include <algorithm>

#include "platform/ui/controls.h"

namespace {

// The buttons of the code sets, shown only for the barcode kinds that have them.
constexpr unsigned kCodeSetButtons[] = {1352, 1354, 1356, 1359, 1361, 1363, 1365, 1367, 1369};

void RemoveAll(std::u16string& text, std::u16string_view what) {
  for (auto at = text.find(what); at != std::u16string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

}  // namespace

CCtrlCodeDlg::CCtrlCodeDlg(CCtrlCodeTarget* page) : plat::Dialog(IDD), m_pPage(page) {}

const plat::CommandMap& CCtrlCodeDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::CommandRange(IDC_FIRST_CODE, IDC_LAST_CODE, &CCtrlCodeDlg::OnCodeButton),
  });
  return map;
}

bool CCtrlCodeDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  ShowPalette();
  GotoDlgCtrl(plat::IDOK);
  return false;
}

bool CCtrlCodeDlg::HidesCodeSetButtons(int kind) {
  return kind == 0 || kind == 15 || kind == 16 || kind == 17 || kind == 90 || kind == 91;
}

void CCtrlCodeDlg::ShowPalette() {
  const bool show = !HidesCodeSetButtons(m_barcodeKind);
  for (unsigned id : kCodeSetButtons)
    if (auto* button = GetDlgItem(id)) button->ShowWindow(show ? plat::SW_SHOW : plat::SW_HIDE);
  ShowWindow(plat::SW_SHOW);
}

std::u16string CCtrlCodeDlg::InsertToken(std::u16string_view text, int start, int end, std::u16string_view token, int* caret) {
  const int length = static_cast<int>(text.size());
  const int from = std::clamp(std::min(start, end), 0, length);
  const int to = std::clamp(std::max(start, end), 0, length);
  std::u16string result(text.substr(0, std::size_t(from)));
  result += token;
  result += text.substr(std::size_t(to));
  if (caret) *caret = from + static_cast<int>(token.size());
  return result;
}

bool CCtrlCodeDlg::DataLeftForSheet(std::u16string_view text, const BarcodeDataRules& rules) {
  const int kind = rules.barcodeKind;
  if (kind != 0 && kind != 90 && kind != 17) return true;
  std::u16string left(text);
  if (rules.stripCharacters) {
    const std::pair<bool, char16_t> characters[] = {
        {rules.stripCommas, u','}, {rules.stripSpaces, u' '}, {rules.stripFullStops, u'.'}, {rules.stripHyphens, u'-'}};
    for (const auto& [strip, ch] : characters)
      if (strip) std::erase(left, ch);
    if (rules.stripLineBreaks) {
      RemoveAll(left, u"\r\n");
      RemoveAll(left, u"<CR><LF>");
    }
  }
  return !left.empty();
}

void CCtrlCodeDlg::OnCodeButton(unsigned id) {
  auto* button = GetDlgItem(id);
  plat::Edit* edit = m_pPage ? m_pPage->GetEdit(m_targetSelector == 1 ? m_targetId : CCtrlCodeTarget::IDC_DATA) : nullptr;
  if (button == nullptr || edit == nullptr) return;
  int start = 0, end = 0, caret = 0;
  edit->GetSel(start, end);
  const std::u16string text = InsertToken(edit->GetWindowText(), start, end, u"<" + button->GetWindowText() + u">", &caret);
  edit->SetWindowText(text);
  edit->SetSel(caret, caret);
  m_pPage->EnableSheetOk(DataLeftForSheet(text, m_pPage->GetSheetRules()));
}

void CCtrlCodeDlg::Close() {
  if (m_pPage) m_pPage->SetCheck(CCtrlCodeTarget::IDC_CONTROL_CODES, false);
  EndDialog(plat::IDCANCEL);
  if (m_pPage) m_pPage->OnControlCodesClosed();
}

void CCtrlCodeDlg::OnOK() { Close(); }
void CCtrlCodeDlg::OnCancel() { Close(); }
