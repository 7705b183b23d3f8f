// The Output Destination, Cutter-offset and Laminate Film Offset dialogs over the working record,
// and the runner the pages open them with (the Details, Option and Test Mode dialogs have files of their own).

#include "driver/ui/service_dialogs.h"

#include "driver/ui/dialog_toolkit.h"
#include "driver/ui/sheet_context.h"
#include "driver/ui/system_helpers.h"
#include "platform/system/resources.h"
#include "platform/ui/controls.h"

using F = ExtField;

namespace {

// The service letters; with Shift any two of them make the chord.
constexpr int kChordKeys[] = {'D', 'R', 'K'};

constexpr unsigned IDS_CUTTER_TEXT = 366;
constexpr unsigned IDB_CUTTER = 119;
constexpr int kDestinationEditLimit = 8;

// Cutter offset rows: 0.600 mm down to 0.150 mm in steps of 0.025 mm.
constexpr int kCutterOffsetMax = 600;
constexpr int kCutterOffsetStep = 25;
// 600 - 25 x 18 = 150, so rows 0 to 18 cover the range with both ends included.
constexpr int kCutterOffsetRows = 19;
constexpr int kCutVolumeDefault = 2;

// The row number is what gets stored, not the text, so reordering or inserting entries would
// change the meaning of saved settings. The 21 rows are symmetric about 0inch at row 10.
constexpr const char16_t* kLaminateOffsets[] = {
    u"-0.039inch", u"-0.035inch", u"-0.031inch", u"-0.028inch", u"-0.024inch", u"-0.020inch", u"-0.016inch",
    u"-0.012inch", u"-0.008inch", u"-0.004inch", u"0inch",      u"0.004inch",  u"0.008inch",  u"0.012inch",
    u"0.016inch",  u"0.020inch",  u"0.024inch",  u"0.028inch",  u"0.031inch",  u"0.035inch",  u"0.039inch"};
constexpr int kLaminateNoOffsetRow = 10;

}  // namespace

// The selection is the inverse of CutterOffsetOfRow: an offset of 450 selects (600 - 450) / 25 =
// row 6. A value between two rows goes to the larger offset, so 590 selects row 0.
void FillCutterOffsetList(plat::ComboBox* list, int offset) {
  if (!list) return;
  list->ResetContent();
  for (int row = 0; row < kCutterOffsetRows; ++row)
    list->InsertString(row, FormatFixedPoint(std::uint32_t(CutterOffsetOfRow(row)), 3));
  list->SetCurSel((kCutterOffsetMax - offset) / kCutterOffsetStep);
}

int CutterOffsetOfRow(int row) { return kCutterOffsetMax - kCutterOffsetStep * row; }

bool ServiceChordHeld() {
  // GetKeyState gives a negative value while a key is down. Shift is required and the count covers
  // the letters alone, so Shift with D and K counts 2 and passes, while Shift with D does not.
  if (plat::GetKeyState(plat::VK_SHIFT) >= 0) return false;
  int held = 0;
  for (int key : kChordKeys) held += plat::GetKeyState(key) < 0 ? 1 : 0;
  return held >= 2;
}

// --- Output Destination ---

void OutputDestinationDialog::EnableFileControls(bool enable) {
  // Labels and inputs change together; a control that the dialog does not have is skipped.
  for (unsigned id : {IDC_DEST_DRIVE_LABEL, IDC_DEST_DRIVE, IDC_DEST_FOLDER_LABEL, IDC_DEST_FOLDER,
                      IDC_DEST_NAME_LABEL, IDC_DEST_NAME})
    if (plat::Control* c = GetDlgItem(id)) c->EnableWindow(enable);
}

bool OutputDestinationDialog::OnInitDialog() {
  const bool file = context_.working.Get(F::extOutputToFile) != 0;
  CheckRadioButton(IDC_DEST_PRINTER, IDC_DEST_FILE, file ? IDC_DEST_FILE : IDC_DEST_PRINTER);
  EnableFileControls(file);
  // The folder and name are offered but never stored: only the printer-or-file choice is.
  for (unsigned id : {IDC_DEST_FOLDER, IDC_DEST_NAME})
    if (auto* e = Item<plat::Edit>(id)) e->SetLimitText(kDestinationEditLimit);
  return true;
}

void OutputDestinationDialog::OnOK() {
  // The choice reaches the working record only here, so closing the dialog any other way leaves
  // the setting alone.
  context_.working.Set(F::extOutputToFile, IsDlgButtonChecked(IDC_DEST_FILE) == 1 ? 1 : 0);
  EndDialog(plat::IDOK);
}

bool OutputDestinationDialog::OnChildNotify(unsigned id, int code, plat::Notification* note) {
  if (code == plat::BN_CLICKED) {
    // The button must also read as checked before the file controls follow it; a click that fits
    // no branch goes to the base class.
    if (id == IDC_DEST_PRINTER && IsDlgButtonChecked(IDC_DEST_PRINTER) == 1) {
      EnableFileControls(false);
      return true;
    }
    if (id == IDC_DEST_FILE && IsDlgButtonChecked(IDC_DEST_FILE) == 1) {
      EnableFileControls(true);
      return true;
    }
    if (id == IDC_DEST_DEFAULT) {
      // Changes just the controls; the record still waits for OK.
      CheckRadioButton(IDC_DEST_PRINTER, IDC_DEST_FILE, IDC_DEST_PRINTER);
      EnableFileControls(false);
      return true;
    }
  }
  return plat::Dialog::OnChildNotify(id, code, note);
}

// --- Cutter-offset ---

bool CutterOffsetDialog::OnInitDialog() {
  SetDlgItemText(IDC_CUTTER_TEXT, plat::ProgramResources().String(IDS_CUTTER_TEXT));
  FillCutterOffsetList(Item<plat::ComboBox>(IDC_CUTTER_LIST), int(context_.working.Get(F::extCutterOffset)));
  plat::SpinButton* spin = AttachUpDown(*this, int(context_.working.Get(F::extCutVolume)));
  // The chord is sampled once, as the dialog opens; pressing or releasing keys later neither shows
  // nor hides the edit and its spin button.
  const bool service = ServiceChordHeld();
  if (plat::Control* edit = GetDlgItem(IDC_OFFSET_DIGIT)) edit->ShowWindow(service ? plat::SW_SHOW : plat::SW_HIDE);
  if (spin) spin->ShowWindow(service ? plat::SW_SHOW : plat::SW_HIDE);
  DrawTransparentBitmap(*this, IDC_CUTTER_PICTURE, IDB_CUTTER, kPictureKeyColour);
  return true;
}

void CutterOffsetDialog::OnOK() {
  // With no row selected the stored offset is kept; row 6 is stored as 450.
  if (auto* list = Item<plat::ComboBox>(IDC_CUTTER_LIST); list && list->GetCurSel() >= 0)
    context_.working.Set(F::extCutterOffset, CutterOffsetOfRow(list->GetCurSel()));
  // The cut adjustment is stored whether its edit was shown or not.
  context_.working.Set(F::extCutVolume, ParseSignedDecimal(GetDlgItemText(IDC_OFFSET_DIGIT).c_str()));
  EndDialog(plat::IDOK);
}

bool CutterOffsetDialog::OnChildNotify(unsigned id, int code, plat::Notification* note) {
  if (id == IDC_CUTTER_DEFAULT && code == plat::BN_CLICKED) {
    if (auto* list = Item<plat::ComboBox>(IDC_CUTTER_LIST)) list->SetCurSel(kCutterOffsetDefaultRow);
    if (auto* spin = Item<plat::SpinButton>(IDC_OFFSET_SPIN)) spin->SetPos(kCutVolumeDefault);
    // The edit is set as well as the spin button because OnOK reads the edit's text.
    SetDlgItemText(IDC_OFFSET_DIGIT, u"2");
    return true;
  }
  return plat::Dialog::OnChildNotify(id, code, note);
}

// --- Laminate Film Offset ---

bool LaminateFilmOffsetDialog::OnInitDialog() {
  if (auto* list = Item<plat::ComboBox>(IDC_LAMINATE_LIST)) {
    list->ResetContent();
    int row = 0;
    for (const char16_t* text : kLaminateOffsets) list->InsertString(row++, text);
    list->SetCurSel(int(context_.working.Get(F::extLaminateOffsetIndex)));
  }
  return true;
}

void LaminateFilmOffsetDialog::OnOK() {
  // The row is stored unconverted, unlike the cutter offset; with no selection the record stays as
  // it is.
  if (auto* list = Item<plat::ComboBox>(IDC_LAMINATE_LIST); list && list->GetCurSel() >= 0)
    context_.working.Set(F::extLaminateOffsetIndex, list->GetCurSel());
  EndDialog(plat::IDOK);
}

bool LaminateFilmOffsetDialog::OnChildNotify(unsigned id, int code, plat::Notification* note) {
  if (id == IDC_LAMINATE_DEFAULT && code == plat::BN_CLICKED) {
    if (auto* list = Item<plat::ComboBox>(IDC_LAMINATE_LIST)) list->SetCurSel(kLaminateNoOffsetRow);
    return true;
  }
  return plat::Dialog::OnChildNotify(id, code, note);
}

// --- runner ---

std::unique_ptr<plat::Dialog> MakeSheetDialog(SheetContext& context, unsigned templateId) {
  // Null means that there is no such dialog for this id or this model. The dialogs work on the
  // context passed in, so it must outlive them.
  switch (templateId) {
    case IDD_OUTPUT_DESTINATION: return std::make_unique<OutputDestinationDialog>(context);
    case IDD_CUTTER_OFFSET: return std::make_unique<CutterOffsetDialog>(context);
    case IDD_LAMINATE_OFFSET: return std::make_unique<LaminateFilmOffsetDialog>(context);
    case IDD_OPTION: return std::make_unique<OptionDialog>(context);
    case IDD_TEST_MODE: return std::make_unique<TestModeDialog>(context);
    case IDD_DETAILS:
      // Details exists for the K9 and A9 models only; any other model gets null, which
      // RunSheetDialog turns into -1.
      if (context.model->id != ModelId::K9 && context.model->id != ModelId::A9) return nullptr;
      return std::make_unique<DetailsDialog>(context);
    default: return nullptr;
  }
}

std::intptr_t RunSheetDialog(SheetContext& context, unsigned templateId) {
  // The dialog object lives for the modal run only; what OnOK accepted is in the context's working
  // record by the time this returns.
  std::unique_ptr<plat::Dialog> dialog = MakeSheetDialog(context, templateId);
  return dialog ? dialog->DoModal() : -1;
}
