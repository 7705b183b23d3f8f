// The Test Mode dialog: the thermal head's duty, strobe, history, PWM, paper-label duty,
// environment test and (QLP-K9, QLP-A9) boost settings of the working record.

#include "driver/ui/dialog_toolkit.h"
#include "driver/ui/service_dialogs.h"
#include "driver/ui/sheet_context.h"
#include "driver/ui/system_helpers.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/controls.h"

using F = ExtField;

namespace {

constexpr unsigned IDS_PERCENT = 322;
constexpr unsigned IDS_MICROSECONDS = 323;
constexpr unsigned IDS_RANGE = 324;

struct Bound {
  F field;
  unsigned id;
};
// Number edits, with the maximum that sets their text limit (0: none).
struct NumberEdit {
  F field;
  unsigned id;
  int maximum;
};
constexpr NumberEdit kEdits[] = {
    {F::extDutyFix, 1231, 100},     {F::extDuty0C, 1175, 100},       {F::extDuty25C, 1239, 100},
    {F::extDuty40C, 1181, 100},     {F::extDuty50C, 1184, 100},      {F::extDuty65C, 1187, 100},
    {F::extHistory1, 1192, 50},     {F::extHistory2, 1195, 50},      {F::extPwmOff, 1201, 100},
    {F::extStbTime, 1206, 0},       {F::extDpmHighRange, 1218, 31},  {F::extDpmLowRange, 1220, 31},
    {F::extHeadRank, 1265, 9},      {F::extOptionalTemp, 1245, 60},  {F::extTableRate, 1242, 200},
    {F::extBoost1, 1293, 0},        {F::extBoost2, 1296, 0},         {F::extBoost3, 1299, 0},
    {F::extBoost4, 1302, 0},
};
constexpr Bound kChecks[] = {
    {F::extUsePrinterStb, IDC_TEST_USE_PRINTER_STB}, {F::extUsePrinterHistory, IDC_TEST_USE_PRINTER_HISTORY},
    {F::extUsePrinterTableRate, 1243}, {F::extUseOptionalTemp, 1244}, {F::extUsePrinterBoost, IDC_TEST_USE_PRINTER_BOOST},
};
constexpr Bound kLists[] = {{F::extTestPattern, 1227}, {F::extEnvTest, 1261}};
constexpr const char16_t* kTestPatterns[] = {u"Non", u"Dist Accuracy(Print)", u"Repeat Accuracy(Print)",
                                             u"Dist Accuracy(Cut)", u"Repeat Accuracy(Cut)"};
constexpr const char16_t* kEnvTests[] = {u"Non", u"Low Temp", u"Normal Temp", u"High Temp"};

constexpr unsigned kFixGroup[] = {1258, 1231, 1171, 1233};
constexpr unsigned kCalcGroup[] = {1173, 1175, 1177, 1179, 1235, 1237, 1239, 1241, 1181, 1182, 1183,
                                   1184, 1185, 1186, 1187, 1188, 1189};
constexpr unsigned kStrobeGroup[] = {1210, 1211, 1212, 1204, 1205, 1206, 1207, 1208};
constexpr unsigned kHistoryGroup[] = {1190, 1191, 1192, 1193, 1194, 1195, 1196, 1197, 1199, 1200, 1201, 1202, 1203};
constexpr unsigned kBoostGroup[] = {1292, 1293, 1294, 1295, 1296, 1297, 1298, 1299, 1300, 1301, 1302, 1303};
constexpr unsigned kHiddenGroups[] = {1213, 1214, 1215, 1250, 1216, 1217, 1218, 1219, 1220, 1221, 1253, 1227, 1264, 1265, 1267};
constexpr unsigned kBoostControls[] = {1350, 1291, 1292, 1293, 1294, 1295, 1296, 1297, 1298, 1299, 1300, 1301, 1302, 1303};

bool K9Family(ModelId m) { return m == ModelId::K9 || m == ModelId::A9; }

void EnableAll(plat::Dialog& d, std::initializer_list<unsigned> ids, bool enable) {
  for (unsigned id : ids)
    if (plat::Control* c = d.GetDlgItem(id)) c->EnableWindow(enable);
}
template <std::size_t N>
void EnableAll(plat::Dialog& d, const unsigned (&ids)[N], bool enable) {
  for (unsigned id : ids)
    if (plat::Control* c = d.GetDlgItem(id)) c->EnableWindow(enable);
}
template <std::size_t N>
void ShowAll(plat::Dialog& d, const unsigned (&ids)[N], bool show) {
  for (unsigned id : ids)
    if (plat::Control* c = d.GetDlgItem(id)) c->ShowWindow(show ? plat::SW_SHOW : plat::SW_HIDE);
}

std::u16string RangeText(int maximum, unsigned unitId) {
  const plat::Resources& strings = plat::ProgramResources();
  return plat::Format(strings.String(IDS_RANGE), 0, maximum, strings.String(unitId));
}

}  // namespace

int StrobeTimeMaximum(ModelId model, int division) {
  const int serial = model == ModelId::K9 ? 1180 : 2360;
  return division == 1 ? serial * 2 : serial;
}

void TestModeDialog::ShowStrobeRange(int division) {
  SetDlgItemText(IDC_TEST_STB_RANGE, RangeText(StrobeTimeMaximum(context_.model->id, division), IDS_MICROSECONDS));
}

void TestModeDialog::ApplyRules() {
  const int method = IsDlgButtonChecked(IDC_TEST_DUTY_FIX) == 1 ? 2 : IsDlgButtonChecked(IDC_TEST_DUTY_CALC) == 1 ? 1 : 0;
  EnableAll(*this, kFixGroup, method == 2);
  EnableAll(*this, kCalcGroup, method == 1);
  EnableAll(*this, kStrobeGroup, IsDlgButtonChecked(IDC_TEST_USE_PRINTER_STB) != 1);
  EnableAll(*this, kHistoryGroup, IsDlgButtonChecked(IDC_TEST_USE_PRINTER_HISTORY) != 1);
  EnableAll(*this, {1242u, 1247u}, IsDlgButtonChecked(1243) != 1);
  const bool optionalTemp = IsDlgButtonChecked(1244) == 1;
  EnableAll(*this, {1245u, 1174u}, optionalTemp);
  EnableAll(*this, {1261u}, !optionalTemp);
  if (K9Family(context_.model->id)) EnableAll(*this, kBoostGroup, IsDlgButtonChecked(IDC_TEST_USE_PRINTER_BOOST) != 1);
}

void TestModeDialog::Load(const std::function<std::int64_t(ExtField)>& value) {
  const bool k9 = K9Family(context_.model->id);
  const std::int64_t method = value(F::extDutyMethod);
  CheckDlgButton(IDC_TEST_DUTY_PRINTER, method == 0 ? 1 : 0);
  CheckDlgButton(IDC_TEST_DUTY_CALC, method == 1 ? 1 : 0);
  CheckDlgButton(IDC_TEST_DUTY_FIX, method > 1 ? 1 : 0);
  for (const NumberEdit& e : kEdits)
    if (k9 || (e.field != F::extBoost1 && e.field != F::extBoost2 && e.field != F::extBoost3 && e.field != F::extBoost4))
      SetDlgItemText(e.id, plat::Format(u"%ld", long(value(e.field))));
  for (const Bound& b : kChecks)
    if (k9 || b.field != F::extUsePrinterBoost) CheckDlgButton(b.id, value(b.field) == 1 ? 1 : 0);
  for (const Bound& b : kLists)
    if (auto* list = Item<plat::ComboBox>(b.id)) list->SetCurSel(int(value(b.field)));
  const int division = value(F::extStbDivMode) == 1 ? 1 : 0;
  CheckRadioButton(IDC_TEST_STB_SERIAL, IDC_TEST_STB_PARALLEL, division ? IDC_TEST_STB_PARALLEL : IDC_TEST_STB_SERIAL);
  ShowStrobeRange(division);
  ApplyRules();
}

bool TestModeDialog::OnInitDialog() {
  const ModelId model = context_.model->id;
  if (plat::Control* c = GetDlgItem(IDC_TEST_DUTY_CALC)) c->ShowWindow(plat::SW_HIDE);
  for (const NumberEdit& e : kEdits)
    if (auto* edit = Item<plat::Edit>(e.id))
      edit->SetLimitText(e.field == F::extStbTime ? CountDecimalDigits(StrobeTimeMaximum(model, 1))
                         : e.maximum           ? CountDecimalDigits(e.maximum)
                                               : 0);
  if (auto* list = Item<plat::ComboBox>(1227))
    for (int i = 0; i < int(std::size(kTestPatterns)); ++i) list->InsertString(i, kTestPatterns[i]);
  if (auto* list = Item<plat::ComboBox>(1261))
    for (int i = 0; i < int(std::size(kEnvTests)); ++i) list->InsertString(i, kEnvTests[i]);
  const std::u16string percent100 = RangeText(100, IDS_PERCENT);
  for (unsigned id : {1233u, 1189u, 1203u}) SetDlgItemText(id, percent100);
  SetDlgItemText(1197, RangeText(50, IDS_PERCENT));
  if (!K9Family(model)) ShowAll(*this, kBoostControls, false);
  Load([this](F f) { return context_.working.Get(f); });
  ShowAll(*this, kHiddenGroups, false);
  return true;
}

void TestModeDialog::OnOK() {
  DevmodeRecord& r = context_.working;
  const bool k9 = K9Family(context_.model->id);
  r.Set(F::extDutyMethod, IsDlgButtonChecked(IDC_TEST_DUTY_FIX) == 1 ? 2 : IsDlgButtonChecked(IDC_TEST_DUTY_CALC) == 1 ? 1 : 0);
  // Values are stored as typed; an empty edit stores 0.
  for (const NumberEdit& e : kEdits)
    if (r.Has(e.field) && (k9 || (e.field != F::extBoost1 && e.field != F::extBoost2 && e.field != F::extBoost3 &&
                                  e.field != F::extBoost4)))
      r.Set(e.field, ParseSignedDecimal(GetDlgItemText(e.id).c_str()));
  for (const Bound& b : kChecks)
    if (r.Has(b.field)) r.Set(b.field, IsDlgButtonChecked(b.id) == 1 ? 1 : 0);
  for (const Bound& b : kLists)
    if (auto* list = Item<plat::ComboBox>(b.id)) r.Set(b.field, list->GetCurSel());
  r.Set(F::extStbDivMode, IsDlgButtonChecked(IDC_TEST_STB_PARALLEL) == 1 ? 1 : 0);
  EndDialog(plat::IDOK);
}

bool TestModeDialog::OnChildNotify(unsigned id, int code, plat::Notification* note) {
  if (code == plat::BN_CLICKED) {
    switch (id) {
      case IDC_TEST_DUTY_PRINTER:
      case IDC_TEST_DUTY_CALC:
      case IDC_TEST_DUTY_FIX:
      case IDC_TEST_USE_PRINTER_STB:
      case IDC_TEST_USE_PRINTER_HISTORY:
      case 1243:
      case 1244:
      case IDC_TEST_USE_PRINTER_BOOST:
        ApplyRules();
        return true;
      case IDC_TEST_STB_SERIAL:
      case IDC_TEST_STB_PARALLEL:
        ShowStrobeRange(id == IDC_TEST_STB_PARALLEL ? 1 : 0);
        return true;
      case IDC_TEST_DEFAULT: {
        // The build's settings defaults.
        const int model = int(context_.model->id);
        Load([model](F f) { return ExtFieldInfo(f).defaults[model]; });
        return true;
      }
      default:
        break;
    }
  }
  return plat::Dialog::OnChildNotify(id, code, note);
}
