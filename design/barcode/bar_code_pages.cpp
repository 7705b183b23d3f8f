// The data page and the symbology page of the barcode properties sheet.

#include <algorithm>
#include <array>

#include "design/barcode/bar_code_sheet.h"
#include "design/barcode/draw_bar_code.h"
#include "design/shell/tavik_app.h"
#include "platform/gdi/font.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"

namespace {

struct Symbology {
  int code;
  std::uint32_t name, comment;
};
// In the order the symbology list shows them.
constexpr std::array<Symbology, 16> kSymbologies{{
    {kBarQr, 34210, 34221}, {kBarEan13, 34211, 34222}, {kBarEan8, 34212, 34223}, {kBarUpcA, 34213, 34224},
    {kBarUpcE, 34214, 34225}, {kBarCodabar, 34215, 34226}, {kBarItf, 34216, 34227}, {kBarCode39, 34217, 34228},
    {kBarCode128, 34218, 34229}, {kBarEan128, 34219, 34230}, {kBarMsi, 61604, 61610}, {kBarMaxiCode, 61605, 61611},
    {kBarMicroQr, 61606, 61612}, {kBarPdf417, 61607, 61613}, {kBarMicroPdf417, 61608, 61614},
    {kBarDataMatrix, 61609, 61615},
}};

const Symbology* FindSymbology(int code) {
  for (const Symbology& s : kSymbologies)
    if (s.code == code) return &s;
  return nullptr;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }

// The characters the data field keeps while typing, by symbology.
bool KeepDataCharacter(char16_t c, int type) {
  switch (type) {
    case kBarCodabar: return IsDigit(c) || (c >= u'A' && c <= u'D') || std::u16string_view(u"$+-./:").find(c) != std::u16string_view::npos;
    case kBarCode39: return IsDigit(c) || IsUpper(c) || std::u16string_view(u" $%+-./").find(c) != std::u16string_view::npos;
    case kBarCode128: case kBarEan128: return c <= 0x7F;
    default: return IsDigit(c);
  }
}
bool KeepDigit(char16_t c, int) { return IsDigit(c); }
bool KeepPostalCharacter(char16_t c, int maxiMode) { return IsDigit(c) || (maxiMode == 1 && IsUpper(c)); }

// The data field's length limit; 0 for none.
int DataLimit(int type, bool addOn) {
  switch (type) {
    case kBarEan13: return addOn ? 17 : 12;
    case kBarEan8: return addOn ? 12 : 7;
    case kBarUpcA: return addOn ? 16 : 11;
    case kBarUpcE: return addOn ? 11 : 6;
    case kBarCodabar: case kBarItf: case kBarCode39: case kBarMsi: return 120;
    default: return 0;
  }
}

bool OffersControlCodes(int type) { return IsMatrixSymbology(type) || type == kBarCode128 || type == kBarEan128; }

// The cell height in pixels of the bold data font of the one-line field from `top` to `bottom`;
// the sunken edge of a field is two pixels high on each side.
int OneLineFontHeight(int top, int bottom) {
  constexpr int kEdgeHeight = 2;
  return (bottom - top) - 2 * kEdgeHeight - 2;
}

}  // namespace

std::u16string BarCodeTypeName(int type) {
  const Symbology* s = FindSymbology(type);
  return s != nullptr ? CTavikApp::LoadStringRes(s->name) : std::u16string();
}

// --- the data page ---

CBarCodeInputPage::CBarCodeInputPage() : CBarCodePage(IDD) {}

CBarCodeInputPage::~CBarCodeInputPage() {
  if (m_pCtrlCodeDlg) m_pCtrlCodeDlg->DestroyWindow();
}

const plat::CommandMap& CBarCodeInputPage::GetCommandMap() const {
  static const plat::CommandMap map(&plat::PropertyPage::GetCommandMap(), {
      plat::on::Control(IDC_DATA, plat::EN_CHANGE, &CBarCodeInputPage::OnChangeData),
      plat::on::Control(IDC_CONTROL_CODES, plat::BN_CLICKED, &CBarCodeInputPage::OnControlCode),
      plat::on::Control(IDC_POSTAL, plat::EN_CHANGE, &CBarCodeInputPage::OnChangePostalCode),
      plat::on::Control(IDC_COUNTRY, plat::EN_CHANGE, &CBarCodeInputPage::OnChangeCountryCode),
      plat::on::Control(IDC_SERVICE, plat::EN_CHANGE, &CBarCodeInputPage::OnChangeServiceCode),
  });
  return map;
}

void CBarCodeInputPage::DoDataExchange(plat::DataExchange& dx) {
  dx.Text(IDC_DATA, BarCodeData);
  dx.Text(IDC_FIELD_NAME, LinkFieldName);
  dx.Text(IDC_POSTAL, PostalCode);
  dx.Text(IDC_COUNTRY, CountryCode);
  dx.Text(IDC_SERVICE, ServiceCode);
}

bool CBarCodeInputPage::IsLinked() const { return Sheet() != nullptr && Sheet()->FieldLinked != 0; }

void CBarCodeInputPage::ShowTypeName() {
  if (const CBarCodePropSheet* sheet = Sheet()) SetDlgItemText(IDC_TYPE_NAME, BarCodeTypeName(sheet->m_TypePage.BarCodeType));
}

void CBarCodeInputPage::HidePalette() {
  if (m_pCtrlCodeDlg && m_pCtrlCodeDlg->IsWindow()) m_pCtrlCodeDlg->ShowWindow(plat::SW_HIDE);
  CheckDlgButton(IDC_CONTROL_CODES, 0);
  const CBarCodePropSheet* sheet = Sheet();
  if (plat::Control* toggle = GetDlgItem(IDC_CONTROL_CODES))
    toggle->EnableWindow(!IsLinked() && sheet != nullptr && OffersControlCodes(sheet->m_TypePage.BarCodeType));
}

bool CBarCodeInputPage::OnInitDialog() {
  filtering_ = true;
  plat::PropertyPage::OnInitDialog();
  filtering_ = false;
  const bool linked = IsLinked();
  for (unsigned id : {IDC_FIELD_LABEL, IDC_FIELD_NAME})
    if (plat::Control* c = GetDlgItem(id)) c->ShowWindow(linked ? plat::SW_SHOW : plat::SW_HIDE);
  LayoutDataEdit();
  HidePalette();
  ShowTypeName();
  return true;
}

void CBarCodeInputPage::LayoutDataEdit() {
  const CBarCodePropSheet* sheet = Sheet();
  if (sheet == nullptr || !IsWindow()) return;
  const int type = sheet->m_TypePage.BarCodeType;
  const bool matrix = IsMatrixSymbology(type);
  plat::Control* top = GetDlgItem(IDC_MARK_TOP);
  plat::Control* bottom = GetDlgItem(matrix ? IDC_MARK_LINES : IDC_MARK_LINE);
  if (top == nullptr || bottom == nullptr) return;
  // The field is made again in the style of the symbology: several lines for the 2-D codes.
  const std::u16string text = GetDlgItemText(IDC_DATA);
  plat::ControlTemplate t;
  if (const plat::DialogTemplate* dt = dialogTemplate())
    if (const plat::ControlTemplate* original = dt->Find(int(IDC_DATA))) t = *original;
  t.styles = {"TABSTOP", "GROUP", "AUTOHSCROLL"};
  if (matrix) t.styles.insert({"MULTILINE", "VSCROLL", "WANTRETURN"});
  filtering_ = true;
  DestroyControl(IDC_DATA);
  auto* edit = dynamic_cast<plat::Edit*>(AddControl(t));
  if (edit != nullptr) {
    const plat::Rect a = top->GetWindowRect(), b = bottom->GetWindowRect();
    edit->MoveWindow(plat::Rect{a.left, a.top, a.right, b.bottom});
    edit->SetWindowText(text);
    edit->SetLimitText(DataLimit(type, sheet->m_SetBarPage.AddOn != 0));
    edit->SetReadOnly(IsLinked());
    // A new field takes the dialog's font, the 2-D data font; the one-line field of a barcode
    // that is typed into gets the bold copy whose cell fills it inside its sunken edge.
    if (!matrix && !IsLinked()) {
      const plat::DialogTemplate* dt = dialogTemplate();
      edit->SetFont(dt != nullptr ? dt->fontFace : std::u16string(u"Arial"), OneLineFontHeight(a.top, b.bottom),
                    plat::FW_BOLD);
    }
  }
  filtering_ = false;
}

bool CBarCodeInputPage::OnSetActive() {
  CBarCodePropSheet* sheet = Sheet();
  if (sheet == nullptr) return true;
  LayoutDataEdit();
  HidePalette();
  ShowTypeName();
  const int type = sheet->m_TypePage.BarCodeType;
  const int mode = sheet->m_SetQrPage.MaxiCodeMode;
  const bool primary = type == kBarMaxiCode && (mode == 0 || mode == 1);
  if (primary) {
    if (mode == 1 && PostalCode.size() >= 7) PostalCode.clear();
    if (mode == 0 && std::any_of(PostalCode.begin(), PostalCode.end(), IsUpper)) PostalCode.clear();
  }
  for (unsigned id = 2344; id <= 2349; ++id)
    if (plat::Control* c = GetDlgItem(id)) c->ShowWindow(primary ? plat::SW_SHOW : plat::SW_HIDE);
  filtering_ = true;
  UpdateData(false);
  filtering_ = false;
  return true;
}

bool CBarCodeInputPage::OnKillActive() {
  HidePalette();
  return UpdateData(true);
}

void CBarCodeInputPage::FilterField(unsigned id, bool (*keep)(char16_t, int), int arg) {
  auto* edit = Item<plat::Edit>(id);
  if (edit == nullptr) return;
  const std::u16string before = edit->GetWindowText();
  std::u16string after = before;
  for (char16_t c : before) {
    const std::size_t at = after.find(c);
    if (at == std::u16string::npos) continue;
    // A character beyond U+00FF goes with the one after it, as the two bytes of a double-byte
    // character would.
    if (c > 0xFF) after.erase(at, 2);
    else if (!keep(c, arg)) after.erase(at, 1);
  }
  if (after == before) return;
  std::size_t shared = 0;
  while (shared < after.size() && after[after.size() - 1 - shared] == before[before.size() - 1 - shared]) ++shared;
  filtering_ = true;
  edit->SetWindowText(after);
  const int caret = int(after.size() - shared);
  edit->SetSel(caret, caret);
  filtering_ = false;
}

void CBarCodeInputPage::OnChangeData() {
  if (filtering_) return;
  CBarCodePropSheet* sheet = Sheet();
  if (sheet == nullptr) return;
  const int type = sheet->m_TypePage.BarCodeType;
  if (!IsMatrixSymbology(type)) FilterField(IDC_DATA, KeepDataCharacter, type);
  if (!IsLinked()) {
    const std::u16string text = GetDlgItemText(IDC_DATA);
    EnableSheetButton(plat::PSBTN_OK, sheet->IsDataComplete(type, text, sheet->m_SetBarPage.AddOn != 0));
  }
  UpdateApplyButton();
}

void CBarCodeInputPage::OnChangePostalCode() {
  const CBarCodePropSheet* sheet = Sheet();
  const int mode = sheet != nullptr ? sheet->m_SetQrPage.MaxiCodeMode : 0;
  if (auto* e = Item<plat::Edit>(IDC_POSTAL)) e->SetLimitText(mode == 1 ? 6 : 9);
  if (!filtering_) FilterField(IDC_POSTAL, KeepPostalCharacter, mode);
}

void CBarCodeInputPage::OnChangeCountryCode() {
  if (auto* e = Item<plat::Edit>(IDC_COUNTRY)) e->SetLimitText(3);
  if (!filtering_) FilterField(IDC_COUNTRY, KeepDigit, 0);
}

void CBarCodeInputPage::OnChangeServiceCode() {
  if (auto* e = Item<plat::Edit>(IDC_SERVICE)) e->SetLimitText(3);
  if (!filtering_) FilterField(IDC_SERVICE, KeepDigit, 0);
}

void CBarCodeInputPage::UpdateApplyButton() {
  CBarCodePropSheet* sheet = Sheet();
  if (sheet == nullptr) return;
  BarCodeData = GetDlgItemText(IDC_DATA);
  EnableSheetButton(plat::PSBTN_APPLYNOW,
                    IsLinked() || sheet->IsDataComplete(sheet->m_TypePage.BarCodeType, BarCodeData, sheet->m_SetBarPage.AddOn != 0));
}

void CBarCodeInputPage::OnControlCode() {
  CBarCodePropSheet* sheet = Sheet();
  if (sheet == nullptr) return;
  if (IsDlgButtonChecked(IDC_CONTROL_CODES) != 0) {
    if (!m_pCtrlCodeDlg || !m_pCtrlCodeDlg->IsWindow()) {
      m_pCtrlCodeDlg = std::make_unique<CCtrlCodeDlg>(this);
      m_pCtrlCodeDlg->Create(sheet);
    }
    const bool matrix = IsMatrixSymbology(sheet->m_TypePage.BarCodeType);
    if (plat::Control* mark = GetDlgItem(matrix ? IDC_MARK_LINES : IDC_MARK_LINE)) {
      const plat::Rect r = mark->GetWindowRect();
      const plat::Point at = ClientToScreen(plat::Point{r.left, r.top});
      const plat::Rect own = m_pCtrlCodeDlg->GetWindowRect();
      m_pCtrlCodeDlg->MoveWindow(plat::Rect{at.x, at.y, at.x + own.Width(), at.y + own.Height()});
    }
    m_pCtrlCodeDlg->m_barcodeKind = sheet->m_TypePage.BarCodeType;
    m_pCtrlCodeDlg->ShowPalette();
  } else if (m_pCtrlCodeDlg && m_pCtrlCodeDlg->IsWindow()) {
    m_pCtrlCodeDlg->ShowWindow(plat::SW_HIDE);
  }
  UpdateApplyButton();
}

bool CBarCodeInputPage::OnApply() {
  CBarCodePropSheet* sheet = Sheet();
  if (sheet == nullptr || !UpdateData(true)) return false;
  const int type = sheet->m_TypePage.BarCodeType;
  CBarCodePropSheet::Trial trial;
  trial.rotation = IsMatrixSymbology(type) ? sheet->m_SetQrPage.QrRotation : sheet->m_SetBarPage.BarRotation;
  if (!sheet->ConfirmPage(*this, trial)) return false;
  OnOK();
  return true;
}

void CBarCodeInputPage::OnOK() {
  if (const CBarCodePropSheet* sheet = Sheet()) RememberChoice(sheet->m_TypePage.BarCodeType);
}

plat::Edit* CBarCodeInputPage::GetEdit(unsigned id) { return Item<plat::Edit>(id); }

void CBarCodeInputPage::SetCheck(unsigned id, bool checked) { CheckDlgButton(id, checked ? 1 : 0); }

BarcodeDataRules CBarCodeInputPage::GetSheetRules() const {
  BarcodeDataRules rules;
  if (const CBarCodePropSheet* sheet = Sheet()) {
    const CBarCodeSetQrPage& q = sheet->m_SetQrPage;
    rules.barcodeKind = sheet->m_TypePage.BarCodeType;
    rules.stripCharacters = q.DeleteCharacters != 0;
    rules.stripCommas = q.DeleteComma != 0;
    rules.stripSpaces = q.DeleteSpace != 0;
    rules.stripFullStops = q.DeletePeriod != 0;
    rules.stripHyphens = q.DeleteHyphen != 0;
    rules.stripLineBreaks = q.DeleteReturn != 0;
  }
  return rules;
}

void CBarCodeInputPage::EnableSheetOk(bool enable) {
  EnableSheetButton(plat::PSBTN_OK, enable);
  EnableSheetButton(plat::PSBTN_APPLYNOW, enable);
}

// --- the symbology page ---

CBarCodeTypePage::CBarCodeTypePage() : CBarCodePage(IDD) {}

const plat::CommandMap& CBarCodeTypePage::GetCommandMap() const {
  static const plat::CommandMap map(&plat::PropertyPage::GetCommandMap(), {
      plat::on::Control(IDC_LIST, plat::LBN_SELCHANGE, &CBarCodeTypePage::OnSelChangeList),
      plat::on::Control(IDC_OPTION, plat::BN_CLICKED, &CBarCodeTypePage::OnOption),
  });
  return map;
}

void CBarCodeTypePage::DoDataExchange(plat::DataExchange& dx) { dx.Text(IDC_COMMENT, TypeComment); }

void CBarCodeTypePage::ShowOptionButton() {
  const bool keys = plat::GetKeyState(plat::VK_SHIFT) < 0 && plat::GetKeyState('O') < 0 && plat::GetKeyState('P') < 0;
  if (plat::Control* button = GetDlgItem(IDC_OPTION)) button->ShowWindow(keys ? plat::SW_SHOW : plat::SW_HIDE);
}

int CBarCodeTypePage::SelectedType() const {
  const auto* list = Item<plat::ListBox>(IDC_LIST);
  const int row = list != nullptr ? list->GetCurSel() : -1;
  return row >= 0 ? int(list->GetItemData(row)) : BarCodeType;
}

void CBarCodeTypePage::SelectType(int type) {
  auto* list = Item<plat::ListBox>(IDC_LIST);
  if (list == nullptr) return;
  list->SetCurSel(-1);
  for (int row = 0; row < list->GetCount(); ++row)
    if (int(list->GetItemData(row)) == type) list->SetCurSel(row);
}

bool CBarCodeTypePage::DataComplete(int type) const {
  const CBarCodePropSheet* sheet = Sheet();
  return sheet != nullptr && sheet->IsDataComplete(type, sheet->m_InputPage.BarCodeData, sheet->m_SetBarPage.AddOn != 0);
}

bool CBarCodeTypePage::OnInitDialog() {
  plat::PropertyPage::OnInitDialog();
  ShowOptionButton();
  if (auto* list = Item<plat::ListBox>(IDC_LIST))
    for (const Symbology& s : kSymbologies) list->SetItemData(list->AddString(CTavikApp::LoadStringRes(s.name)), std::uintptr_t(s.code));
  SelectType(BarCodeType);
  const Symbology* s = FindSymbology(BarCodeType);
  TypeComment = s != nullptr ? CTavikApp::LoadStringRes(s->comment) : std::u16string();
  UpdateData(false);
  return true;
}

bool CBarCodeTypePage::OnSetActive() {
  ShowOptionButton();
  UpdateData(false);
  return true;
}

void CBarCodeTypePage::OnSelChangeList() {
  CBarCodePropSheet* sheet = Sheet();
  if (sheet == nullptr) return;
  const int code = SelectedType();
  const Symbology* s = FindSymbology(code);
  TypeComment = s != nullptr ? CTavikApp::LoadStringRes(s->comment) : std::u16string();
  UpdateData(false);
  if (sheet->FieldLinked != 0) {
    EnableSheetButton(plat::PSBTN_APPLYNOW, true);
    return;
  }
  if (code == BarCodeType) {
    EnableSheetButton(plat::PSBTN_OK, DataComplete(code));
    UpdateApplyButton();
  } else {
    EnableSheetButton(plat::PSBTN_OK, false);
    EnableSheetButton(plat::PSBTN_APPLYNOW, false);
  }
}

void CBarCodeTypePage::UpdateApplyButton() {
  const CBarCodePropSheet* sheet = Sheet();
  if (sheet == nullptr) return;
  EnableSheetButton(plat::PSBTN_APPLYNOW, sheet->FieldLinked != 0 || DataComplete(BarCodeType));
}

bool CBarCodeTypePage::OnKillActive() {
  CBarCodePropSheet* sheet = Sheet();
  if (sheet == nullptr || !UpdateData(true)) return false;
  const int old = BarCodeType;
  BarCodeType = SelectedType();
  CBarCodeInputPage& input = sheet->m_InputPage;
  if (BarCodeType != old && !input.BarCodeData.empty() && sheet->FieldLinked == 0) {
    if (plat::MessageBoxById(34241, plat::MB_OKCANCEL | plat::MB_ICONINFORMATION, this) != plat::IDOK) {
      SelectType(old);
      BarCodeType = old;
      const Symbology* s = FindSymbology(old);
      TypeComment = s != nullptr ? CTavikApp::LoadStringRes(s->comment) : std::u16string();
      UpdateData(false);
      EnableSheetButton(plat::PSBTN_OK, DataComplete(old));
      UpdateApplyButton();
      return false;
    }
    input.BarCodeData.clear();
    input.PostalCode.clear();
    input.CountryCode.clear();
    input.ServiceCode.clear();
    EnableSheetButton(plat::PSBTN_OK, false);
    UpdateApplyButton();
  }
  sheet->SwapSettingsPage();
  return true;
}

bool CBarCodeTypePage::OnApply() {
  CBarCodePropSheet* sheet = Sheet();
  if (sheet == nullptr || !UpdateData(true)) return false;
  BarCodeType = SelectedType();
  CBarCodePropSheet::Trial trial;
  const bool matrix = IsMatrixSymbology(BarCodeType);
  trial.matrixErrorText = BarCodeType == kBarQr;
  trial.checkData = !matrix;
  trial.rotation = matrix ? sheet->m_SetQrPage.QrRotation : sheet->m_SetBarPage.BarRotation;
  if (!sheet->ConfirmPage(*this, trial)) return false;
  OnOK();
  return true;
}

void CBarCodeTypePage::OnOK() { RememberChoice(SelectedType()); }

void CBarCodeTypePage::OnOption() {
  CBarCodeOptDlg dlg;
  dlg.FillFromApp();
  if (dlg.DoModal() == plat::IDOK) dlg.StoreToApp();
}
