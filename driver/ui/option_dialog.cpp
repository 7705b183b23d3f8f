// The Option dialog: the engineering settings of the working record (file output, plotter
// dialect, debug switches, copy buffer, cut-path shaping, resolution, dither, compression,
// brightness and the test-mode switch).

#include "driver/ui/dialog_toolkit.h"
#include "driver/ui/output_settings_logic.h"
#include "driver/ui/service_dialogs.h"
#include "driver/ui/sheet_context.h"
#include "driver/ui/system_helpers.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/controls.h"

using F = ExtField;

namespace {

// Radio pairs: the first is checked when the field holds `onValue` (any non-zero value when
// `anyNonZero`).
struct RadioPair {
  unsigned on, off;
  F field;
  int onValue;
  bool anyNonZero = false;
  // OnOK writes back onValue or its 0/1 opposite, so a stored extUnitChange of 5 shows as on here
  // and returns to the record as 1.
  bool IsOn(std::int64_t value) const { return anyNonZero ? value != 0 : value == onValue; }
};
// A pair with onValue 0 sits on a field that stores the off state: button 1057 checked means
// extPuOptimizeOff is 0, button 1058 means 1. OnInitDialog and OnOK both walk this table, so a new
// row needs no code in either.
constexpr RadioPair kExtPairs[] = {
    {1138, 1139, F::extUnitChange, 1, true}, {1057, 1058, F::extPuOptimizeOff, 0}, {1008, 1009, F::extImageCorrect, 1},
    {1127, 1255, F::extTestModeOff, 0},
};

constexpr unsigned IDC_DEBUG_MESSAGES_ON = 1075, IDC_DEBUG_MESSAGES_OFF = 1076;
constexpr unsigned IDC_DEBUG_LOG_ON = 1077, IDC_DEBUG_LOG_OFF = 1078;
constexpr unsigned IDC_STORE_DATA_ON = 1121, IDC_STORE_DATA_OFF = 1122;
constexpr unsigned IDC_PARALLEL_ON = 1116, IDC_PARALLEL_OFF = 1117;
constexpr unsigned IDC_SCALING = 1074;
constexpr unsigned IDC_OPTION_DEFAULT = 1066;
constexpr unsigned IDC_CLOCK_90 = 1084, IDC_CLOCK_270 = 1006;
constexpr unsigned IDC_DITHER = 1114;
constexpr unsigned IDC_BRIGHTNESS_PLACEHOLDER = 1135;
// The index in this array is the stored value of extCompression, so the order must not change.
constexpr unsigned kCompression[] = {1036, 1035, 1118, 1119};
constexpr unsigned kBrightnessGroup[] = {1128, 1131, 1130, 1134, 1132, 1133};
// Same order as the array StructSizes returns; the two are matched by index.
constexpr unsigned kStructSizes[] = {1263, 1248, 1236, 1178, 1176, 1180};

constexpr const char16_t* kDecisions[] = {u"OR Decision", u"AND Decision"};
constexpr const char16_t* kCorrections[] = {u"Removal Correct", u"MidPoint Correct", u"Multiple Correct", u"Auto"};
constexpr int kAutoCorrection = 3;
constexpr unsigned kDitherNames[] = {316, 317, 318, 319};
// For a cutting job list row 0 stands for table row 2, so the list row plus 2 is the index stored
// in extResolutionIndex.
constexpr int kFirstCutResolutionRow = 2;
constexpr int kCutResolutionRows = 7;

constexpr std::uint32_t kCopyBufferMin = 0x1024;
// The span is the distance from the smallest to the largest size: 0x1024 + 0xC7FEFDC is 0xC800000,
// exactly 200 MB, which is still accepted.
constexpr std::uint32_t kCopyBufferSpan = 0xC7FEFDC;
constexpr std::uint32_t kCopyBufferFallback = 0x200000;
constexpr std::int32_t kHpCutMargin = 50;

// The colour groups: their control ids by build (0: the build has no such control).
struct ColourIds {
  unsigned standard, bitmap, bmpColor, method, intent, profile, kFormula, ucrOn, ucrOff, sMode, gMode, allSheets;
};
// The same number can mean different controls in different builds: 1284 is the kFormula list here
// and the bitmap button in kColourW4, 1278 the method list here and the gMode button there. Reach
// these controls through ColourControls, not by a literal id.
constexpr ColourIds kColourK9 = {1053, 1306, 1282, 1278, 1279, 1280, 1284, 1286, 1287, 1289, 1290, 1352};
constexpr ColourIds kColourW4 = {1294, 1284, 1273, 1290, 1291, 1292, 0, 0, 0, 1277, 1278, 0};
// A7 gets nullptr, on which the callers skip the whole colour part and leave its fields as they
// are.
const ColourIds* ColourControls(ModelId m) {
  if (m == ModelId::K9 || m == ModelId::A9) return &kColourK9;
  if (m == ModelId::W4) return &kColourW4;
  return nullptr;
}

constexpr const char16_t* kColourPlanes[] = {u"YELLOW_P", u"MAGENTA", u"CYAN", u"BLACK_P", u"SPOT", u"COLOR"};
constexpr const char16_t* kKFormulas[] = {u"General", u"Correction", u"Approximate"};
struct ValueRow {
  int value;
  unsigned stringId;
};
constexpr ValueRow kIcmMethods[] = {{1, 433}, {2, 434}, {3, 435}};
// The field holds the value, not the row, and here the two differ: a stored extIcmIntent of 2 is
// row 0, while 1 is row 1.
constexpr ValueRow kIcmIntents[] = {{2, 436}, {1, 437}, {3, 438}, {4, 439}};
constexpr int kSpotPlane = 4;
constexpr int kApproximateFormula = 2;

template <std::size_t N>
int RowOfValue(const ValueRow (&rows)[N], std::int64_t value) {
  for (std::size_t i = 0; i < N; ++i)
    if (rows[i].value == value) return int(i);
  // -1 stands for a value the list does not have. It is handed to SetCurSel as it is, and OnOK
  // writes these fields only for a row of 0 or more, so an unlisted value stays in the record as
  // long as nothing is selected.
  return -1;
}
template <std::size_t N>
void FillValueRows(plat::ComboBox* list, const ValueRow (&rows)[N]) {
  if (!list) return;
  for (std::size_t i = 0; i < N; ++i) list->InsertString(int(i), plat::ProgramResources().String(rows[i].stringId));
}

// The layout byte counts of the Struct Size group: DOC, CMN, KEY, EXT, SUM, DEV.
std::array<int, 6> StructSizes(ModelId m) {
  // SUM is the total of the first four counts, without DEV: for W4 248 + 220 + 4 + 500 = 972. A
  // change to one of them has to be carried into it by hand. A model outside the switch gets six
  // zeros.
  switch (m) {
    case ModelId::K9:
    case ModelId::A9: return {284, 220, 4, 500, 1008, 192};
    case ModelId::W4: return {248, 220, 4, 500, 972, 192};
    case ModelId::A7: return {220, 220, 4, 468, 912, 192};
  }
  return {};
}

void Enable(plat::Dialog& d, unsigned id, bool enable) {
  if (plat::Control* c = d.GetDlgItem(id)) c->EnableWindow(enable);
}
// The cut resolution the sheet length calls for, shown and fixed in the resolution list.
void SelectAutoCutResolution(plat::ComboBox& list, const SheetContext& c) {
  // The rate is matched on the horizontal value. Without a matching row the selection stays as it
  // was, but the list is locked all the same.
  const int dpi = GetAutoCutResolution(c.working);
  const auto rows = c.model->resolutions;
  for (int row = kFirstCutResolutionRow; row < int(rows.size()); ++row)
    if (rows[row].x == dpi) list.SetCurSel(row - kFirstCutResolutionRow);
  list.EnableWindow(false);
}

void CheckCompression(plat::Dialog& d, int row) {
  for (int i = 0; i < 4; ++i) d.CheckDlgButton(kCompression[i], i == row ? 1 : 0);
}

// The two buttons of a pair, set one by one: their ids are not always neighbours, and a range
// would reach the buttons of other groups.
void CheckPair(plat::Dialog& d, unsigned on, unsigned off, bool first) {
  d.CheckDlgButton(on, first ? 1 : 0);
  d.CheckDlgButton(off, first ? 0 : 1);
}

}  // namespace

// Turns the typed number into bytes and keeps the unit with it. The product is 32 bits wide and
// would wrap from 4096 MB on; the three characters the edit accepts keep it at 999 MB at most.
CopyBuffer CopyBufferOf(std::uint32_t number, bool inMB) {
  const std::uint32_t bytes = number * (inMB ? 1048576u : 1024u);
  // One unsigned comparison refuses both too small and too large sizes.
  if (bytes - kCopyBufferMin > kCopyBufferSpan) return {kCopyBufferFallback, 1};
  return {bytes, inMB ? 1 : 0};
}

// Maps -128..128 to seventeen stops from 0 to 160, sixteen brightness steps to a stop: -128 gives
// 0, 0 gives 80, 127 gives 150.
int BrightnessTrackbarPosition(int brightness) { return ((brightness + 128) >> 4) * 10; }
// Gives the lowest brightness of a stop: 80 is 0 and 150 is 112. A stored 127, shown at 150, is
// therefore saved as 112 by an OK even if the slider was not moved.
int BrightnessOfTrackbarPosition(int position) { return (position / 10 - 8) * 16; }

void OptionDialog::MarkSheetChanged() {
  // The change is reported through the last page in the context, as the dialog has no Apply state
  // of its own to set here. With no pages, or a last page of another type, the cast gives null and
  // nothing is marked.
  if (auto* page = dynamic_cast<plat::PropertyPage*>(context_.pages.empty() ? nullptr : context_.pages.back().page.get()))
    page->SetModified();
}

bool OptionDialog::Cutting() const {
  // Wider than a test for kMethodCutting, as cut-frame jobs count too. OnInitDialog ties image
  // correction and the automatic resolution to kMethodCutting alone, so the two tests are not
  // interchangeable.
  return context_.outputMethod == kMethodCutting || context_.outputMethod == kMethodCutFrame;
}

// The resolution list follows the automatic cut resolution while the correction is "Auto".
void OptionDialog::FollowCorrection() {
  auto* resolution = Item<plat::ComboBox>(IDC_OPTION_RESOLUTION);
  auto* correction = Item<plat::ComboBox>(IDC_OPTION_CORRECTION);
  if (!resolution || !correction) return;
  // Decides by the live selection of the correction list, not by the record, so that list must be
  // filled and selected before the call. Leaving "Auto" unlocks the resolution list and keeps the
  // row it shows.
  if (correction->GetCurSel() == kAutoCorrection) {
    SelectAutoCutResolution(*resolution, context_);
  } else {
    resolution->EnableWindow(true);
  }
}

bool OptionDialog::OnInitDialog() {
  const DevmodeRecord& r = context_.working;
  const PrivateDevMode pdm = r.pdm();
  const bool cutting = Cutting();
  const int method = context_.outputMethod;

  CheckDlgButton(IDC_OPTION_FILE_OUT, r.Get(F::extFileOut) == 1 ? 1 : 0);
  CheckPair(*this, IDC_OPTION_KEL, IDC_OPTION_HP, pdm.pdmMakerMachine == 1);
  for (const RadioPair& p : kExtPairs) CheckPair(*this, p.on, p.off, p.IsOn(r.Get(p.field)));
  CheckPair(*this, IDC_DEBUG_MESSAGES_ON, IDC_DEBUG_MESSAGES_OFF, pdm.pdmDebugMessages == 1);
  CheckPair(*this, IDC_DEBUG_LOG_ON, IDC_DEBUG_LOG_OFF, pdm.pdmDebugLog == 1);
  CheckPair(*this, IDC_STORE_DATA_ON, IDC_STORE_DATA_OFF, pdm.pdmStoreData == 1);
  CheckPair(*this, IDC_PARALLEL_ON, IDC_PARALLEL_OFF, pdm.pdmParallel == 1);
  CheckDlgButton(IDC_SCALING, r.Get(F::extScalingChangeable) == 1 ? 1 : 0);

  // Copy buffer in its unit; it, its unit, PU Optimize and Scaling only matter for cutting.
  const bool inMB = r.Get(F::extCopyBufferInMB) != 0;
  if (auto* e = Item<plat::Edit>(IDC_OPTION_COPY_BUFFER)) e->SetLimitText(3);
  // The field holds bytes in either unit: 0x200000 is shown as 2 with MB and as 2048 with KB. The
  // cast to 32 unsigned bits comes before the shift so that no sign bits are drawn in.
  SetDlgItemText(IDC_OPTION_COPY_BUFFER,
                 plat::Format(u"%ld", long(std::uint32_t(r.Get(F::extCopyBufferSize)) >> (inMB ? 20 : 10))));
  CheckPair(*this, IDC_OPTION_MBYTE, IDC_OPTION_KBYTE, inMB);
  for (unsigned id : {IDC_OPTION_COPY_BUFFER, IDC_OPTION_KBYTE, IDC_OPTION_MBYTE, 1057u, 1058u, IDC_SCALING})
    Enable(*this, id, cutting);

  const bool landscape = r.Get(F::extOrientation) == 2;
  // Portrait shows the 90 button whatever extRotate90 holds, with both buttons locked. OnOK reads
  // the button, so an OK in portrait stores 1.
  CheckPair(*this, IDC_CLOCK_90, IDC_CLOCK_270, !landscape || r.Get(F::extRotate90) == 1);
  Enable(*this, IDC_CLOCK_90, landscape);
  Enable(*this, IDC_CLOCK_270, landscape);

  Enable(*this, IDC_OPTION_CORRECT_ON, method == kMethodCutting);
  Enable(*this, IDC_OPTION_CORRECT_OFF, method == kMethodCutting);
  // Both lists need the correction switched on and a cutting job. They are filled in any case,
  // because OnOK reads their selections back even while they are disabled.
  const bool listsOn = r.Get(F::extImageCorrect) == 1 && method == kMethodCutting;
  if (auto* list = Item<plat::ComboBox>(IDC_OPTION_DECISION)) {
    for (int i = 0; i < int(std::size(kDecisions)); ++i) list->InsertString(i, kDecisions[i]);
    list->SetCurSel(int(r.Get(F::extImageCorrectA)));
    list->EnableWindow(listsOn);
  }
  if (auto* list = Item<plat::ComboBox>(IDC_OPTION_CORRECTION)) {
    for (int i = 0; i < int(std::size(kCorrections)); ++i) list->InsertString(i, kCorrections[i]);
    list->SetCurSel(int(r.Get(F::extImageCorrectB)));
    list->EnableWindow(listsOn);
  }

  if (auto* list = Item<plat::ComboBox>(IDC_OPTION_RESOLUTION)) {
    const auto rows = context_.model->resolutions;
    const int first = cutting ? kFirstCutResolutionRow : 0;
    const int count = cutting ? kCutResolutionRows : 2;
    for (int i = 0; i < count && first + i < int(rows.size()); ++i)
      list->InsertString(i, std::u16string(rows[first + i].name));
    const int stored = int(r.Get(F::extResolutionIndex));
    // This relies on the correction list having been filled and selected further up, since
    // FollowCorrection reads its selection.
    if (method == kMethodCutting && r.Get(F::extImageCorrectB) == kAutoCorrection) {
      FollowCorrection();
    } else if (method == kMethodCutting) {
      // Reverse of the offset OnOK adds: stored row 5 becomes list row 3. A stored 0 or 1 is a
      // printing row and selects the first cut row.
      list->SetCurSel(stored < kFirstCutResolutionRow ? 0 : stored - kFirstCutResolutionRow);
    } else {
      list->SetCurSel(stored == 0 || stored == 1 ? stored : 0);
    }
  }

  if (auto* list = Item<plat::ComboBox>(IDC_DITHER)) {
    for (int i = 0; i < int(std::size(kDitherNames)); ++i)
      list->InsertString(i, plat::ProgramResources().String(kDitherNames[i]));
    list->SetCurSel(int(r.Get(F::extDitherPattern)));
  }
  const int compression = int(r.Get(F::extCompression));
  // A stored value outside 0..3 shows as the first button, and an OK then stores 0.
  CheckCompression(*this, compression >= 0 && compression < 4 ? compression : 0);

  const int position = BrightnessTrackbarPosition(int(r.Get(F::extBrightness)));
  // The trackbar takes the place of a placeholder control and has to exist before the enable loop
  // below, which looks it up by id. brightnessPosition then starts from the same stop for
  // StepTrackbar.
  ReplaceWithTrackbar(*this, IDC_OPTION_BRIGHTNESS, IDC_BRIGHTNESS_PLACEHOLDER, 160, 0, 10, position);
  PlaceAfter(IDC_OPTION_BRIGHTNESS, kBrightnessGroup[0]);
  context_.brightnessPosition = position;

  for (unsigned id : {IDC_DITHER, kCompression[0], kCompression[1], kCompression[2], kCompression[3], IDC_PARALLEL_ON,
                      IDC_PARALLEL_OFF, IDC_OPTION_BRIGHTNESS})
    Enable(*this, id, !cutting);
  for (unsigned id : kBrightnessGroup) Enable(*this, id, !cutting);
  // This pair is locked for every method, yet OnOK still reads it, so the state set above is what
  // goes back to pdmStoreData.
  Enable(*this, IDC_STORE_DATA_ON, false);
  Enable(*this, IDC_STORE_DATA_OFF, false);

  if (const ColourIds* ids = ColourControls(context_.model->id)) {
    CheckPair(*this, ids->standard, ids->bitmap, r.Get(F::extBitmapOut) == 0);
    if (auto* list = Item<plat::ComboBox>(ids->bmpColor)) {
      for (int i = 0; i < int(std::size(kColourPlanes)); ++i) list->InsertString(i, kColourPlanes[i]);
      list->SetCurSel(int(r.Get(F::extBmpOutColor)));
      list->EnableWindow(!cutting);
    }
    // Inside this block the name method is the ICM method list and hides the output method
    // declared at the top; use cutting or context_.outputMethod here.
    auto* method = Item<plat::ComboBox>(ids->method);
    FillValueRows(method, kIcmMethods);
    if (method) method->SetCurSel(RowOfValue(kIcmMethods, r.Get(F::extIcmMethod)));
    auto* intent = Item<plat::ComboBox>(ids->intent);
    FillValueRows(intent, kIcmIntents);
    if (intent) intent->SetCurSel(RowOfValue(kIcmIntents, r.Get(F::extIcmIntent)));
    if (auto* list = Item<plat::ComboBox>(ids->profile)) {
      int row = 0;
      for (std::u16string_view name : context_.model->profiles) list->InsertString(row++, std::u16string(name));
      list->SetCurSel(int(r.Get(F::extIcmProfile)));
    }
    if (auto* list = ids->kFormula ? Item<plat::ComboBox>(ids->kFormula) : nullptr) {
      for (int i = 0; i < int(std::size(kKFormulas)); ++i) list->InsertString(i, kKFormulas[i]);
      list->SetCurSel(int(r.Get(F::extKFormula)));
    }
    if (ids->ucrOn) CheckPair(*this, ids->ucrOn, ids->ucrOff, r.Get(F::extUcrOff) == 0);
    CheckPair(*this, ids->sMode, ids->gMode, r.Get(F::extColorModeG) == 0);
    if (ids->allSheets) CheckDlgButton(ids->allSheets, 0);
  }

  const auto sizes = StructSizes(context_.model->id);
  for (std::size_t i = 0; i < sizes.size(); ++i) SetDlgItemText(kStructSizes[i], plat::Format(u"%ld", long(sizes[i])));
  return true;
}

void OptionDialog::OnOK() {
  DevmodeRecord& r = context_.working;
  // A local copy: changes to pdm reach the record only through SetPdm below.
  PrivateDevMode pdm = r.pdm();
  r.Set(F::extFileOut, IsDlgButtonChecked(IDC_OPTION_FILE_OUT) == 1 ? 1 : 0);
  if (IsDlgButtonChecked(IDC_OPTION_KEL) == 1) {
    pdm.pdmMakerMachine = 1;
  } else {
    pdm.pdmMakerMachine = 0;
    for (F f : {F::extCutMarginLeft, F::extCutMarginFront, F::extCutMarginRight, F::extCutMarginRear})
      r.Set(f, kHpCutMargin);
  }
  for (const RadioPair& p : kExtPairs) {
    const bool on = IsDlgButtonChecked(p.on) == 1;
    // The off button stores the opposite of onValue: 1 for the pairs with onValue 0, otherwise 0.
    r.Set(p.field, on ? p.onValue : (p.onValue == 0 ? 1 : 0));
  }
  pdm.pdmDebugMessages = IsDlgButtonChecked(IDC_DEBUG_MESSAGES_ON) == 1 ? 1 : 0;
  pdm.pdmDebugLog = IsDlgButtonChecked(IDC_DEBUG_LOG_ON) == 1 ? 1 : 0;
  pdm.pdmStoreData = IsDlgButtonChecked(IDC_STORE_DATA_ON) == 1 ? 1 : 0;
  pdm.pdmParallel = IsDlgButtonChecked(IDC_PARALLEL_ON) == 1 ? 1 : 0;
  r.SetPdm(pdm);

  const CopyBuffer buffer = CopyBufferOf(std::uint32_t(ParseSignedDecimal(GetDlgItemText(IDC_OPTION_COPY_BUFFER).c_str())),
                                         IsDlgButtonChecked(IDC_OPTION_MBYTE) == 1);
  r.Set(F::extCopyBufferSize, buffer.bytes);
  r.Set(F::extCopyBufferInMB, buffer.inMB);
  r.Set(F::extScalingChangeable, IsDlgButtonChecked(IDC_SCALING) == 1 ? 1 : 0);
  r.Set(F::extRotate90, IsDlgButtonChecked(IDC_CLOCK_90) == 1 ? 1 : 0);
  if (auto* list = Item<plat::ComboBox>(IDC_OPTION_DECISION)) r.Set(F::extImageCorrectA, list->GetCurSel());
  if (auto* list = Item<plat::ComboBox>(IDC_OPTION_CORRECTION)) r.Set(F::extImageCorrectB, list->GetCurSel());
  if (auto* list = Item<plat::ComboBox>(IDC_OPTION_RESOLUTION))
    r.Set(F::extResolutionIndex, list->GetCurSel() + (context_.outputMethod == kMethodCutting ? kFirstCutResolutionRow : 0));
  if (auto* list = Item<plat::ComboBox>(IDC_DITHER)) r.Set(F::extDitherPattern, list->GetCurSel());
  for (int i = 0; i < 4; ++i)
    if (IsDlgButtonChecked(kCompression[i]) == 1) r.Set(F::extCompression, i);
  if (auto* slider = Item<plat::Slider>(IDC_OPTION_BRIGHTNESS))
    r.Set(F::extBrightness, BrightnessOfTrackbarPosition(slider->GetPos()));
  if (const ColourIds* ids = ColourControls(context_.model->id)) {
    r.Set(F::extBitmapOut, IsDlgButtonChecked(ids->bitmap) == 1 ? 1 : 0);
    if (auto* list = Item<plat::ComboBox>(ids->bmpColor)) r.Set(F::extBmpOutColor, list->GetCurSel());
    // The row indexes kIcmMethods, so a selection of -1 has to be kept out; the field then stays
    // unchanged.
    if (auto* list = Item<plat::ComboBox>(ids->method); list && list->GetCurSel() >= 0)
      r.Set(F::extIcmMethod, kIcmMethods[list->GetCurSel()].value);
    if (auto* list = Item<plat::ComboBox>(ids->intent); list && list->GetCurSel() >= 0)
      r.Set(F::extIcmIntent, kIcmIntents[list->GetCurSel()].value);
    if (auto* list = Item<plat::ComboBox>(ids->profile)) r.Set(F::extIcmProfile, std::max(0, list->GetCurSel()));
    if (ids->kFormula)
      if (auto* list = Item<plat::ComboBox>(ids->kFormula)) r.Set(F::extKFormula, list->GetCurSel());
    if (ids->ucrOn) r.Set(F::extUcrOff, IsDlgButtonChecked(ids->ucrOn) == 1 ? 0 : 1);
    r.Set(F::extColorModeG, IsDlgButtonChecked(ids->gMode) == 1 ? 1 : 0);
    if (ids->allSheets) r.Set(F::extAllSheets, IsDlgButtonChecked(ids->allSheets) == 1 ? 1 : 0);
  }
  EndDialog(plat::IDOK);
}

// Puts defaults into the controls only; the record changes when OnOK reads them back, so without
// an OK nothing is stored. The Default button gets here through ResetDialogDefaults.
void ResetOptionDefaults(plat::Dialog& d, SheetContext& c) {
  const ModelId model = c.model->id;
  const bool cutting = c.outputMethod == kMethodCutting || c.outputMethod == kMethodCutFrame;
  d.CheckDlgButton(IDC_OPTION_FILE_OUT, 0);
  CheckPair(d, IDC_OPTION_KEL, IDC_OPTION_HP, true);
  CheckPair(d, 1138, 1139, true);
  CheckPair(d, IDC_DEBUG_MESSAGES_ON, IDC_DEBUG_MESSAGES_OFF, false);
  CheckPair(d, IDC_DEBUG_LOG_ON, IDC_DEBUG_LOG_OFF, false);
  CheckPair(d, IDC_CLOCK_90, IDC_CLOCK_270, true);
  // The colour groups: QLP-W4 resets them for every method, QLP-K9 and QLP-A9 for printing ones.
  const ColourIds* ids = ColourControls(model);
  if (ids && (model == ModelId::W4 || !cutting)) {
    CheckPair(d, ids->standard, ids->bitmap, true);
    if (auto* list = d.Item<plat::ComboBox>(ids->bmpColor)) list->SetCurSel(kSpotPlane);
    // Looked up by value, not by row: A9 gets value 1, which is row 0, the others value 3, which
    // is row 2.
    if (auto* list = d.Item<plat::ComboBox>(ids->method)) list->SetCurSel(RowOfValue(kIcmMethods, model == ModelId::A9 ? 1 : 3));
    if (auto* list = d.Item<plat::ComboBox>(ids->intent)) list->SetCurSel(RowOfValue(kIcmIntents, 2));
    if (auto* list = d.Item<plat::ComboBox>(ids->profile)) list->SetCurSel(0);
    if (ids->kFormula)
      if (auto* list = d.Item<plat::ComboBox>(ids->kFormula)) list->SetCurSel(kApproximateFormula);
    if (ids->ucrOn) CheckPair(d, ids->ucrOn, ids->ucrOff, false);
    CheckPair(d, ids->sMode, ids->gMode, false);
    if (ids->allSheets) d.CheckDlgButton(ids->allSheets, 0);
  }
  auto* resolution = d.Item<plat::ComboBox>(IDC_OPTION_RESOLUTION);
  if (cutting) {
    d.SetDlgItemText(IDC_OPTION_COPY_BUFFER, u"2");
    CheckPair(d, IDC_OPTION_MBYTE, IDC_OPTION_KBYTE, true);
    CheckPair(d, 1057, 1058, true);
    d.CheckDlgButton(IDC_SCALING, 0);
    CheckPair(d, IDC_OPTION_CORRECT_ON, IDC_OPTION_CORRECT_OFF, true);
    Enable(d, IDC_OPTION_DECISION, true);
    Enable(d, IDC_OPTION_CORRECTION, true);
    if (auto* list = d.Item<plat::ComboBox>(IDC_OPTION_DECISION)) list->SetCurSel(1);
    if (auto* list = d.Item<plat::ComboBox>(IDC_OPTION_CORRECTION)) list->SetCurSel(kAutoCorrection);
    // "Auto" has just been selected, so the resolution is set and locked as FollowCorrection would
    // do it. The return keeps the printing defaults below away from a cutting job.
    if (resolution) SelectAutoCutResolution(*resolution, c);
    return;
  }
  if (resolution) resolution->SetCurSel(0);
  if (auto* list = d.Item<plat::ComboBox>(IDC_DITHER)) list->SetCurSel(model == ModelId::A7 ? 1 : 2);
  // W4 takes button 1 at any resolution; on the other models 203 dpi gives button 0 and other
  // values button 3.
  const int compression = model == ModelId::W4 ? 1 : c.working.pdm().pdmDpi == 203 ? 0 : 3;
  CheckCompression(d, compression);
  CheckPair(d, IDC_STORE_DATA_ON, IDC_STORE_DATA_OFF, false);
  CheckPair(d, IDC_PARALLEL_ON, IDC_PARALLEL_OFF, true);
  if (auto* slider = d.Item<plat::Slider>(IDC_OPTION_BRIGHTNESS)) slider->SetPos(80);
  if (model == ModelId::K9 || model == ModelId::A9) CheckPair(d, IDC_OPTION_TEST_ON, IDC_OPTION_TEST_OFF, false);
}

bool OptionDialog::OnChildNotify(unsigned id, int code, plat::Notification* note) {
  if (id == IDC_OPTION_DEFAULT && code == plat::BN_CLICKED) {
    ResetDialogDefaults(*this, context_, kResetOptionDialog);
    return true;
  }
  if ((id == IDC_OPTION_CORRECT_ON || id == IDC_OPTION_CORRECT_OFF) && code == plat::BN_CLICKED) {
    const bool on = IsDlgButtonChecked(IDC_OPTION_CORRECT_ON) == 1;
    Enable(*this, IDC_OPTION_DECISION, on);
    Enable(*this, IDC_OPTION_CORRECTION, on);
    // Looks at the correction list alone: while it stands on "Auto" the resolution stays locked,
    // whichever button was clicked.
    FollowCorrection();
    return true;
  }
  if (id == IDC_OPTION_CORRECTION && code == plat::CBN_SELCHANGE) {
    FollowCorrection();
    return true;
  }
  if (id == IDC_OPTION_BRIGHTNESS && code == plat::TB_NOTIFY_SCROLL && note) {
    auto* slider = Item<plat::Slider>(IDC_OPTION_BRIGHTNESS);
    if (slider && StepTrackbar(*slider, note->scrollCode, note->pos, context_.brightnessPosition, 160, 0))
      MarkSheetChanged();
    return true;
  }
  // A click jumps to the seventeenth under it (not for Cutting); the page step that follows is
  // refused and keeps it.
  if (id == IDC_OPTION_BRIGHTNESS && code == plat::NM_CLICK && note && context_.outputMethod != kMethodCutting) {
    // ClickSlice counts from 1, and 0 means no slice: slice 9 puts the slider at 80, which is
    // brightness 0, and slice 17 at 160. Storing the same number in brightnessPosition keeps it in
    // step with the slider.
    if (const int slice = ClickSlice(note->pos, note->delta, 17)) {
      if (auto* slider = Item<plat::Slider>(IDC_OPTION_BRIGHTNESS)) slider->SetPos((slice - 1) * 10);
      context_.brightnessPosition = (slice - 1) * 10;
      MarkSheetChanged();
    }
    return true;
  }
  return plat::Dialog::OnChildNotify(id, code, note);
}
