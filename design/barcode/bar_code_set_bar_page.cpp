// The settings page of the linear barcodes: width, ratio, check digit, add-on, bearer bar,
// readable text, start code, brackets, margin, bar height, turn and fixed position.

#include <algorithm>

#include "design/barcode/bar_code_sheet.h"
#include "design/barcode/draw_bar_code.h"
#include "design/shell/tavik_app.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

namespace {

bool IsEanUpc(int t) { return t >= kBarEan13 && t <= kBarUpcE; }
bool HasRatio(int t) { return t == kBarCodabar || t == kBarItf || t == kBarCode39 || t == kBarMsi; }
constexpr float kLowestBar = 0.16f, kHighestBar = 39.37f;

}  // namespace

CBarCodeSetBarPage::CBarCodeSetBarPage() : CBarCodePage(IDD) {}

const plat::CommandMap& CBarCodeSetBarPage::GetCommandMap() const {
  static const plat::CommandMap map(&plat::PropertyPage::GetCommandMap(), {
      plat::on::ControlRange(IDC_SS, IDC_LL, plat::BN_CLICKED, &CBarCodeSetBarPage::OnWidth),
      plat::on::Control(IDC_RATIO_2, plat::BN_CLICKED, &CBarCodeSetBarPage::OnRatio2),
      plat::on::Control(IDC_ADD_ON, plat::BN_CLICKED, &CBarCodeSetBarPage::OnAddOn),
      plat::on::Control(IDC_EXCLUDE, plat::BN_CLICKED, &CBarCodeSetBarPage::OnExcludeBrackets),
      plat::on::Control(IDC_BEARER, plat::BN_CLICKED, &CBarCodeSetBarPage::OnBearerBar),
      plat::on::Control(IDC_MARGIN, plat::BN_CLICKED, &CBarCodeSetBarPage::OnAddMargin),
      plat::on::ControlRange(IDC_RATIO_25, IDC_RATIO_3, plat::BN_CLICKED, &CBarCodeSetBarPage::OnOtherControl),
      plat::on::ControlRange(IDC_CHECK_DIGIT, IDC_CHECK_DIGIT, plat::BN_CLICKED, &CBarCodeSetBarPage::OnOtherControl),
      plat::on::ControlRange(IDC_FIX, IDC_FIX, plat::BN_CLICKED, &CBarCodeSetBarPage::OnOtherControl),
      plat::on::ControlRange(IDC_ROT_0, 1326, plat::BN_CLICKED, &CBarCodeSetBarPage::OnOtherControl),
      plat::on::ControlRange(IDC_DISPLAY, IDC_DISPLAY, plat::CBN_SELCHANGE, &CBarCodeSetBarPage::OnOtherControl),
      plat::on::ControlRange(IDC_START, IDC_START, plat::CBN_SELCHANGE, &CBarCodeSetBarPage::OnOtherControl),
      plat::on::Control(IDC_HEIGHT, plat::EN_CHANGE, &CBarCodeSetBarPage::OnChangeHeight),
      plat::on::Notify(IDC_HEIGHT_SPIN, plat::UDN_DELTAPOS, &CBarCodeSetBarPage::OnSpinHeight),
  });
  return map;
}

void CBarCodeSetBarPage::DoDataExchange(plat::DataExchange& dx) {
  dx.Radio(IDC_SS, BarWidthIndex);
  dx.Radio(IDC_RATIO_2, BarRatio);
  dx.Check(IDC_CHECK_DIGIT, CheckDigit);
  dx.Radio(IDC_ROT_0, BarRotation);
  dx.Check(IDC_ADD_ON, AddOn);
  dx.Check(IDC_BEARER, BearerBar);
  dx.ComboIndex(IDC_START, StartCode);
  dx.ComboIndex(IDC_DISPLAY, DisplayCharacters);
  dx.Check(IDC_EXCLUDE, ExcludeBrackets);
  dx.Check(IDC_MARGIN, AddMargin);
  dx.Text(IDC_HEIGHT, BarHeight);
  dx.MinMax(BarHeight, kLowestBar, kHighestBar);
  dx.Check(IDC_FIX, BarFixPosition);
}

bool CBarCodeSetBarPage::OnInitDialog() {
  // The lists' items, in the order their indexes stand for.
  if (auto* display = Item<plat::ComboBox>(IDC_DISPLAY))
    for (const char16_t* item : {u"NO", u"YES", u"YES (0.12\")"}) display->AddString(item);
  if (auto* start = Item<plat::ComboBox>(IDC_START))
    for (const char16_t* item : {u"A", u"B", u"C"}) start->AddString(item);
  plat::PropertyPage::OnInitDialog();
  ShowControlsForType();
  return true;
}

bool CBarCodeSetBarPage::OnSetActive() {
  ShowControlsForType();
  UpdateData(false);
  SetDlgItemText(IDC_HEIGHT, plat::Format(u"%.2f", BarHeight));
  return true;
}

void CBarCodeSetBarPage::ShowControlsForType() {
  const CBarCodePropSheet* sheet = Sheet();
  if (sheet == nullptr || !IsWindow()) return;
  const int t = sheet->m_TypePage.BarCodeType;
  auto show = [this](std::initializer_list<unsigned> ids, bool on) {
    for (unsigned id : ids)
      if (plat::Control* c = GetDlgItem(id)) {
        c->ShowWindow(on ? plat::SW_SHOW : plat::SW_HIDE);
        c->EnableWindow(on);
      }
  };
  SetDlgItemText(IDC_HEIGHT, plat::Format(u"%.2f", BarHeight));
  if (auto* spin = Item<plat::SpinButton>(IDC_HEIGHT_SPIN)) spin->SetRange(4, 1000);
  SetDlgItemText(IDC_STANDARD, BarCodeTypeName(t));
  const bool fixedCheckDigit = IsEanUpc(t) || t == kBarCode128 || t == kBarEan128;
  if (fixedCheckDigit) {
    CheckDigit = 1;
    CheckDlgButton(IDC_CHECK_DIGIT, 1);
  }
  if (plat::Control* c = GetDlgItem(IDC_CHECK_DIGIT)) c->EnableWindow(!fixedCheckDigit);
  if (!IsEanUpc(t)) {
    AddOn = 0;
    CheckDlgButton(IDC_ADD_ON, 0);
  }
  show({IDC_ADD_ON}, IsEanUpc(t));
  if (t != kBarItf) {
    BearerBar = 0;
    CheckDlgButton(IDC_BEARER, 0);
  }
  show({IDC_BEARER}, t == kBarItf);
  const bool bearer = t == kBarItf && BearerBar != 0;
  if (bearer) {
    AddMargin = 1;
    CheckDlgButton(IDC_MARGIN, 1);
  }
  if (plat::Control* c = GetDlgItem(IDC_MARGIN)) c->EnableWindow(!bearer);
  show({IDC_START_LABEL, IDC_START}, t == kBarCode128 || t == kBarEan128);
  show({IDC_RATIO_GROUP, IDC_RATIO_2, IDC_RATIO_25, IDC_RATIO_3}, HasRatio(t));
  show({IDC_EXCLUDE}, t == kBarEan128);
}

void CBarCodeSetBarPage::UpdateApplyButton() {
  const CBarCodePropSheet* sheet = Sheet();
  if (sheet == nullptr) return;
  const bool complete = sheet->IsDataComplete(sheet->m_TypePage.BarCodeType, sheet->m_InputPage.BarCodeData,
                                              IsDlgButtonChecked(IDC_ADD_ON) != 0);
  EnableSheetButton(plat::PSBTN_APPLYNOW, sheet->FieldLinked != 0 || complete);
}

void CBarCodeSetBarPage::Warn() { plat::MessageBoxById(34244, plat::MB_OK, this); }

void CBarCodeSetBarPage::OnWidth(unsigned id) {
  UpdateApplyButton();
  const CBarCodePropSheet* sheet = Sheet();
  if (sheet == nullptr || IsDlgButtonChecked(id) == 0) return;
  const int t = sheet->m_TypePage.BarCodeType;
  const bool ratio2 = IsDlgButtonChecked(IDC_RATIO_2) != 0;
  switch (id) {
    case IDC_SS:
      if (IsEanUpc(t) || (HasRatio(t) && ratio2)) Warn();
      break;
    case IDC_S:
    case IDC_M:
      if (HasRatio(t) && ratio2) Warn();
      break;
    case IDC_LL:
      if (IsEanUpc(t) && CurrentBarCodeDpi() == 203) Warn();
      break;
    default: break;
  }
}

void CBarCodeSetBarPage::OnRatio2() {
  UpdateApplyButton();
  const CBarCodePropSheet* sheet = Sheet();
  if (sheet == nullptr || IsDlgButtonChecked(IDC_RATIO_2) == 0) return;
  const bool narrow = IsDlgButtonChecked(IDC_SS) != 0 || IsDlgButtonChecked(IDC_S) != 0 || IsDlgButtonChecked(IDC_M) != 0;
  if (HasRatio(sheet->m_TypePage.BarCodeType) && narrow) Warn();
}

void CBarCodeSetBarPage::OnAddOn() {
  UpdateApplyButton();
  const CBarCodePropSheet* sheet = Sheet();
  if (sheet == nullptr || sheet->FieldLinked != 0) return;
  const int t = sheet->m_TypePage.BarCodeType;
  if (IsEanUpc(t))
    EnableSheetButton(plat::PSBTN_OK, sheet->IsDataComplete(t, sheet->m_InputPage.BarCodeData, IsDlgButtonChecked(IDC_ADD_ON) != 0));
}

void CBarCodeSetBarPage::OnExcludeBrackets() {
  UpdateApplyButton();
  const CBarCodePropSheet* sheet = Sheet();
  if (sheet == nullptr || sheet->FieldLinked != 0 || sheet->m_TypePage.BarCodeType != kBarEan128) return;
  std::u16string left = sheet->m_InputPage.BarCodeData;
  if (IsDlgButtonChecked(IDC_EXCLUDE) != 0) {
    std::erase(left, u'(');
    std::erase(left, u')');
  }
  EnableSheetButton(plat::PSBTN_OK, !left.empty());
}

void CBarCodeSetBarPage::OnBearerBar() {
  UpdateApplyButton();
  const bool on = IsDlgButtonChecked(IDC_BEARER) != 0;
  if (on) CheckDlgButton(IDC_MARGIN, 1);
  if (plat::Control* c = GetDlgItem(IDC_MARGIN)) c->EnableWindow(!on);
}

void CBarCodeSetBarPage::OnAddMargin() {
  UpdateApplyButton();
  if (IsDlgButtonChecked(IDC_MARGIN) == 0) plat::MessageBoxById(43175, plat::MB_OK, this);
}

void CBarCodeSetBarPage::OnOtherControl(unsigned) { UpdateApplyButton(); }

void CBarCodeSetBarPage::OnChangeHeight() {
  if (IsWindowVisible()) UpdateApplyButton();
}

void CBarCodeSetBarPage::OnSpinHeight(plat::Notification& note) {
  BarHeight = float(plat::ParseDouble(GetDlgItemText(IDC_HEIGHT)));
  BarHeight = std::clamp(BarHeight + float(note.delta) / 100.0f, kLowestBar, kHighestBar);
  const std::u16string text = plat::Format(u"%.2f", BarHeight);
  SetDlgItemText(IDC_HEIGHT, text);
  BarHeight = float(plat::ParseDouble(text));
  note.result = 0;
}

bool CBarCodeSetBarPage::OnKillActive() {
  CBarCodePropSheet* sheet = Sheet();
  if (!UpdateData(true)) return false;
  if (sheet != nullptr) {
    sheet->m_SetQrPage.QrRotation = BarRotation;
    sheet->m_SetQrPage.QrFixPosition = BarFixPosition;
  }
  return true;
}

bool CBarCodeSetBarPage::OnApply() {
  CBarCodePropSheet* sheet = Sheet();
  if (sheet == nullptr || !UpdateData(true)) return false;
  CBarCodePropSheet::Trial trial;
  trial.matrixErrorText = false;
  trial.rotation = BarRotation;
  if (!sheet->ConfirmPage(*this, trial)) return false;
  OnOK();
  return true;
}

void CBarCodeSetBarPage::OnOK() {
  CBarCodePropSheet* sheet = Sheet();
  if (sheet == nullptr) return;
  UpdateData(true);
  sheet->m_SetQrPage.QrRotation = BarRotation;
  RememberChoice(sheet->m_TypePage.BarCodeType);
}
