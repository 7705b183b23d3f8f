// The Output Settings page: loading the working record into the controls, and its behaviour
// while the user works on it (live lengths, density trackbar, warnings, the dialogs it opens).

#include <utility>

#include "driver/ui/dialog_toolkit.h"
#include "driver/ui/output_settings_logic.h"
#include "driver/ui/sheet_context.h"
#include "driver/ui/service_dialogs.h"
#include "driver/ui/sheet_pages.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

using F = ExtField;

namespace {

// LoadOutputMethod indexes this table with the stored output mode, so entries 1 to 4 must keep
// their places; entry 0 is the blank name for a mode out of range.
constexpr const char16_t* kMethodNames[] = {u"", u"Printing", u"Cutting", u"Label", u"Cut-frame"};
constexpr unsigned IDB_LOGO = 110;
constexpr unsigned IDB_PORTRAIT = 113, IDB_PORTRAIT_PRESSED = 112;
constexpr unsigned IDB_LANDSCAPE = 115, IDB_LANDSCAPE_PRESSED = 114;
constexpr unsigned IDS_RIBBON_WARNING_TAPE = 394;
constexpr unsigned IDS_RIBBON_WARNING_SHEET = 369;
// Five characters hold an entry such as "78.74", the same length LoadLength works out for the
// edit's own limit.
constexpr int kLengthEditChars = 5;
// Trackbar positions are ten times the stored density. OnInitDialog passes the same limits to
// ReplaceWithTrackbar as plain numbers, so change both places together.
constexpr int kDensityTop = 90;
constexpr int kDensityBottom = 10;

// The two builds that share the tape behaviour; every other build takes the opposite branch
// wherever this is tested.
bool IsK9Family(ModelId m) { return m == ModelId::K9 || m == ModelId::A9; }

// A control the template lacks is skipped, so the loaders can name ids that not every build's
// dialog has.
void Enable(plat::Dialog& page, unsigned id, bool enable) {
  if (plat::Control* c = page.GetDlgItem(id)) c->EnableWindow(enable);
}
void Show(plat::Dialog& page, unsigned id, bool show) {
  if (plat::Control* c = page.GetDlgItem(id)) c->ShowWindow(show ? plat::SW_SHOW : plat::SW_HIDE);
}
void Limit(plat::Dialog& page, unsigned id, int chars) {
  if (auto* e = page.Item<plat::Edit>(id)) e->SetLimitText(chars);
}
// Takes tenths of a millimetre and gives inches with two decimals: 254 becomes 100 hundredths. The
// argument must not be negative, because the cast to unsigned would turn it into a huge length.
std::u16string Inches(std::int64_t tenthMm) {
  return FormatFixedPoint(TenthMmToHundredthInch(static_cast<std::uint32_t>(tenthMm)), 2);
}

}  // namespace

OutputSettingsPage::OutputSettingsPage(SheetContext& context)
    : plat::PropertyPage(IDD_OUTPUT_SETTINGS), context_(context) {}

void OutputSettingsPage::LoadLength() {
  const plat::Resources& strings = plat::ProgramResources();
  const DevmodeRecord& r = context_.working;
  const unsigned lengthId = LengthEditId(context_.model->id);
  // These builds use the other length edit, so this one must not show beside it.
  if (IsK9Family(context_.model->id)) Show(*this, IDC_LENGTH_W4, false);
  // 7874 hundredths of an inch has four digits, and one more character is allowed for the decimal
  // point: "78.74" just fits.
  Limit(*this, lengthId, CountDecimalDigits(7874) + 1);
  SetDlgItemText(IDC_LENGTH_RANGE, strings.String(IDS_LENGTH_RANGE));
  for (unsigned id : {IDC_LENGTH_UNIT, IDC_SHEET_LENGTH_UNIT, IDC_WIDTH_UNIT, IDC_SHEET_WIDTH_UNIT})
    SetDlgItemText(id, strings.String(IDS_INCH));
  // The record holds the length of the whole sheet, while the edit shows it without the margin.
  // The margin is multiplied by 10 to match the record's tenths of a millimetre: a sheet of 3000
  // with a margin of 10 shows 2900. OnLengthChange adds the same margin back.
  const int margin = GetSheetMargin(context_);
  // Kept in tenths of a millimetre, before the conversion to inches loses precision.
  context_.shownLength = std::int32_t(r.Get(F::extSheetLength) - margin * 10);
  SetDlgItemText(lengthId, Inches(context_.shownLength));
  SetDlgItemText(IDC_SHEET_LENGTH, Inches(r.Get(F::extSheetLength)));

  Limit(*this, IDC_WIDTH, CountDecimalDigits(OutputWidthRange(context_.model->id).maximum) + 1);
  SetDlgItemText(IDC_WIDTH_RANGE, strings.String(IDS_WIDTH_RANGE));
  // The width takes a fixed margin of 100 tenths of a millimetre, not the one GetSheetMargin gives
  // for the length.
  context_.shownWidth = std::int32_t(r.Get(F::extSheetWidth) - 100);
  SetDlgItemText(IDC_WIDTH, Inches(context_.shownWidth));
  SetDlgItemText(IDC_SHEET_WIDTH, Inches(r.Get(F::extSheetWidth)));
  // The width is never edited on this page.
  for (unsigned id : {IDC_WIDTH_GROUP, IDC_WIDTH, IDC_WIDTH_RANGE, IDC_WIDTH_UNIT, IDC_SHEET_WIDTH_LABEL,
                      IDC_SHEET_WIDTH, IDC_SHEET_WIDTH_UNIT})
    Enable(*this, id, false);
}

void OutputSettingsPage::LoadOutputMethod(int flags) {
  auto* combo = Item<plat::ComboBox>(IDC_METHOD);
  if (!combo) return;
  // Emptied first, so that loading again does not add the rows twice.
  combo->ResetContent();
  const auto mode = context_.working.Get(F::extOutputMode);
  // Only with the user's own settings is there a choice, and only between Printing and Cutting.
  // The row is the mode less one, and OnChildNotify adds the one back.
  if (flags == 35) {
    combo->InsertString(0, kMethodNames[1]);
    combo->InsertString(1, kMethodNames[2]);
    combo->SetCurSel(int(mode) - 1);
    combo->EnableWindow(true);
    return;
  }
  // A job the design application set up: its kind only, fixed. A mode outside the table shows
  // an empty name.
  const char16_t* name = (flags & kMethodLabel)      ? kMethodNames[3]
                         : (flags & kMethodCutFrame) ? kMethodNames[4]
                         : (mode >= 1 && mode <= 4)  ? kMethodNames[mode]
                                                     : kMethodNames[0];
  combo->InsertString(0, name);
  combo->SetCurSel(0);
  combo->EnableWindow(false);
}

void OutputSettingsPage::LoadCopies(int flags) {
  const ModelId model = context_.model->id;
  const DevmodeRecord& r = context_.working;
  bool locked = false;
  // The value 35 must be ruled out before the bits are tested: it is 32 + 2 + 1, so bits 1 and 2
  // are set in it too and would lock the copies of a user's own settings.
  if (flags != 35) {
    // On K9 and A9, flag 2 alone locks the copies only when the application's output goes to a
    // file; on W4 and the rest it always does. W4 also locks on 0x10.
    if (IsK9Family(model)) locked = (flags & 1) || ((flags & 2) && r.Get(F::extAppOutputToFile) == 1);
    else if (model == ModelId::W4) locked = flags & (1 | 2 | 0x10);
    else locked = flags & (1 | 2);
  }
  auto* spin = Item<plat::SpinButton>(IDC_COPIES_SPIN);
  if (spin) spin->SetRange(1, 300);
  if (locked) {
    // A locked job shows one copy whatever the record holds; the record itself is not changed
    // here.
    Limit(*this, IDC_COPIES, 1);
    SetDlgItemText(IDC_COPIES, u"1");
    if (spin) spin->SetPos(1);
  } else {
    Limit(*this, IDC_COPIES, CountDecimalDigits(300));
    SetDlgItemText(IDC_COPIES, plat::Format(u"%ld", long(r.Get(F::extCopies))));
    if (spin) spin->SetPos(int(r.Get(F::extCopies)));
  }
  for (unsigned id : {IDC_COPIES_SPIN, IDC_COPIES, IDC_COPIES_GROUP, IDC_COPIES_RANGE}) Enable(*this, id, !locked);
}

// Auto cut gives way to the laminate film, in two ways. K9 and A9 grey the whole group but still
// show the stored choice; the other builds tick Off, block On and leave the Off button usable.
void OutputSettingsPage::LoadAfterPrinting() {
  const DevmodeRecord& r = context_.working;
  const bool film = r.Get(F::extLaminateFilm) != 0;
  if (IsK9Family(context_.model->id)) {
    CheckRadioButton(IDC_AUTOCUT_ON, IDC_AUTOCUT_OFF, r.Get(F::extAutoCut) == 1 ? IDC_AUTOCUT_ON : IDC_AUTOCUT_OFF);
    for (unsigned id : {IDC_AFTER_PRINT_GROUP, IDC_AUTOCUT_ON, IDC_AUTOCUT_OFF, IDC_AFTER_PRINT_LABEL,
                        IDC_AFTER_PRINT_COMMENT})
      Enable(*this, id, !film);
    ShowAfterPrintComment(*this, context_);
    return;
  }
  if (film) {
    CheckDlgButton(IDC_AUTOCUT_OFF, 1);
    CheckDlgButton(IDC_AUTOCUT_ON, 0);
    Enable(*this, IDC_AUTOCUT_ON, false);
    // The page's own auto cut state has to follow the forced Off button, since no click reports
    // it.
    context_.autoCut = 0;
  } else {
    Enable(*this, IDC_AUTOCUT_ON, true);
    CheckRadioButton(IDC_AUTOCUT_ON, IDC_AUTOCUT_OFF, r.Get(F::extAutoCut) == 1 ? IDC_AUTOCUT_ON : IDC_AUTOCUT_OFF);
  }
}

void OutputSettingsPage::LoadTapeTypes() {
  const ModelId model = context_.model->id;
  const DevmodeRecord& r = context_.working;
  auto* combo = Item<plat::ComboBox>(IDC_TAPE_TYPE);
  if (!combo) return;
  combo->ResetContent();
  if (!IsK9Family(model)) SetDlgItemText(IDC_TYPE_GROUP, plat::ProgramResources().String(IDS_SHEET_TYPE));
  // Only K9 and A9 can ask for the longer list; the flag is ignored for the other builds.
  const bool all = IsK9Family(model) && r.Get(F::extAllSheets) != 0;
  const auto list = TapeTypeList(model, all);
  // Rows go in at their own index, so the table's order holds.
  for (std::size_t i = 0; i < list.size(); ++i) combo->InsertString(int(i), list[i].name);
  // The stored type is used directly as a row number, not matched against the rows' codes, so
  // reordering the table would change what an existing record selects.
  int row = int(r.Get(F::extTapeType));
  // With the short list, a stored type that has no row falls back to row 5 on K9 and row 4 on A9.
  // With the long list or on other builds it gives -1, no selection.
  if (IsK9Family(model) && !all && (row < 0 || row >= int(list.size()))) row = model == ModelId::K9 ? 5 : 4;
  combo->SetCurSel(row >= 0 && row < int(list.size()) ? row : -1);
}

void OutputSettingsPage::LoadColourModes(int flags) {
  const ModelId model = context_.model->id;
  const DevmodeRecord& r = context_.working;
  if (model == ModelId::W4 && r.Get(F::extAssignProfile) == 1) CheckDlgButton(IDC_ASSIGN_PROFILE, 1);
  unsigned group = 0, process = 0, spot = 0;
  if (model == ModelId::K9) group = IDC_SPOT_GROUP, process = IDC_PROCESS, spot = IDC_SPOT;
  else if (model == ModelId::W4) group = IDC_SPOT_GROUP_W4, process = IDC_PROCESS_W4, spot = IDC_SPOT_W4;
  // A9 has no choice between process and spot, so the controls K9 uses are hidden and the group
  // stays 0, which ends the method below.
  if (model == ModelId::A9)
    for (unsigned id : {IDC_SPOT_GROUP, IDC_PROCESS, IDC_SPOT}) Show(*this, id, false);
  if (!group) return;
  const bool own = flags == 35;
  // An application's job hides the choice altogether; it is shown and loaded only for the user's
  // own settings.
  for (unsigned id : {group, process, spot}) Show(*this, id, own);
  if (own) CheckRadioButton(process, spot, r.Get(F::extSpotMode) == 0 ? process : spot);
}

bool OutputSettingsPage::OnInitDialog() {
  const ModelId model = context_.model->id;
  const DevmodeRecord& r = context_.working;
  const int flags = GetAppJobFlags(context_);
  // The edits' change notifications while loading do not mark the sheet changed.
  for (const auto& c : controls()) c->SetQuiet(true);
  LoadLength();
  CheckRadioButton(IDC_LANDSCAPE, IDC_PORTRAIT, r.Get(F::extOrientation) == 2 ? IDC_LANDSCAPE : IDC_PORTRAIT);
  LoadOutputMethod(flags);

  // Output options by the current output method; "free" is own settings.
  const bool free = flags == 35;
  const bool k9 = IsK9Family(model);
  if (!k9) {
    Show(*this, IDC_LAMINATE_FILM, false);
    Enable(*this, IDC_LAMINATE_FILM, false);
  }
  // The boxes follow the method held in the context. Boxes that a case does not name keep the
  // state the template gave them.
  switch (context_.outputMethod) {
    case kMethodPrinting:
      CheckDlgButton(IDC_CUT_PRINTABLE_AREA, r.Get(F::extCutPrintableArea) ? 1 : 0);
      // Own settings are tested first because 35 contains bit 1, which would otherwise leave a
      // user's stored ribbon choice unloaded.
      if (free || !(flags & (0x1000 | 1))) CheckDlgButton(IDC_LAMINATE_RIBBON, r.Get(F::extLaminateRibbon) ? 1 : 0);
      break;
    case kMethodLabel:
      if (free || !(flags & 0x1000)) {
        CheckDlgButton(IDC_LAMINATE_RIBBON, r.Get(F::extLaminateRibbon) ? 1 : 0);
        if (!k9) CheckDlgButton(IDC_LAMINATE_FILM, 0);
      }
      break;
    case kMethodCutFrame:
      if (free || !(flags & 0x1000)) CheckDlgButton(IDC_LAMINATE_FILM, k9 && r.Get(F::extLaminateFilm) ? 1 : 0);
      break;
    default:
      break;
  }
  if (k9) {
    Show(*this, IDC_LAMINATE_FILM, false);
    Enable(*this, IDC_LAMINATE_FILM, false);
    CheckDlgButton(IDC_LAMINATE_FILM, 0);
  }
  // Runs after the boxes are ticked, because the enabling rules work from their state as well as
  // from the method.
  UpdateOutputOptions(*this, context_);

  LoadCopies(flags);
  LoadAfterPrinting();
  LoadTapeTypes();

  // A stored density of 5 becomes position 50 on a trackbar that runs from 90 to 10. The context
  // keeps the position for later steps and clicks.
  const int position = int(r.Get(F::extPrintDensity)) * 10;
  ReplaceWithTrackbar(*this, IDC_DENSITY, IDC_DENSITY_PLACEHOLDER, 90, 10, 10, position);
  PlaceAfter(IDC_DENSITY, IDC_DENSITY_GROUP);
  context_.densityPosition = position;

  Show(*this, IDC_LAMINATE_OFFSET, false);
  if (k9) {
    for (unsigned id : {IDC_CUTTER_OFFSET, IDC_PROCESS_GROUP, IDC_PROCESS_STANDARD, IDC_PROCESS_SMALL_IMAGE})
      Show(*this, id, false);
  } else {
    Enable(*this, IDC_LAMINATE_OFFSET, false);
  }
  LoadColourModes(flags);

  DrawTransparentBitmap(*this, IDC_LOGO, IDB_LOGO, kPictureKeyColour);
  ShowOrientation(false);
  ShowOutputMethodComment(*this, context_);
  for (const auto& c : controls()) c->SetQuiet(false);
  return true;
}

void OutputSettingsPage::ShowOrientation(bool pressed) {
  // Orientation 2 is landscape; any other value is drawn as portrait.
  const bool landscape = context_.orientation == 2;
  const unsigned picture = landscape ? (pressed ? IDB_LANDSCAPE_PRESSED : IDB_LANDSCAPE)
                                     : (pressed ? IDB_PORTRAIT_PRESSED : IDB_PORTRAIT);
  DrawTransparentBitmap(*this, IDC_ORIENTATION_PICTURE, picture, kPictureKeyColour);
}

// The orientation picture is a greyed picture that never takes the focus: the page hears the
// press over it, shows the pressed picture while the button is held and turns the sheet when it
// is let go.
void OutputSettingsPage::OnLButtonDown(unsigned flags, plat::Point point) {
  plat::Control* picture = GetDlgItem(IDC_ORIENTATION_PICTURE);
  if (picture == nullptr || !picture->IsWindowVisible() || !picture->GetWindowRect().Contains(point))
    return plat::PropertyPage::OnLButtonDown(flags, point);
  orientationPressed_ = true;
  ShowOrientation(true);
  // With the mouse captured, the release reaches this page even if the pointer has moved off it,
  // so the picture cannot stay pressed.
  SetCapture();
}

void OutputSettingsPage::OnLButtonUp(unsigned flags, plat::Point point) {
  // Reads and clears the flag in one step, so one press turns the sheet once and a release that
  // did not start on the picture goes to the base class.
  if (!std::exchange(orientationPressed_, false)) return plat::PropertyPage::OnLButtonUp(flags, point);
  ReleaseCapture();
  // The turn happens wherever the button is let go; the pointer need not still be over the
  // picture.
  context_.orientation = context_.orientation == 2 ? 1 : 2;
  ShowOrientation(false);
  const unsigned radio = context_.orientation == 2 ? IDC_LANDSCAPE : IDC_PORTRAIT;
  CheckRadioButton(IDC_LANDSCAPE, IDC_PORTRAIT, radio);
  GotoDlgCtrl(radio);
  SetModified();
}

bool OutputSettingsPage::OnSetActive() {
  // The destination button is offered only while the output-to-file option is on.
  const bool fileOut = context_.working.Has(F::extFileOut) && context_.working.Get(F::extFileOut) == 1;
  Show(*this, IDC_DESTINATION, fileOut);
  if (fileOut) Enable(*this, IDC_DESTINATION, GetAppJobFlags(context_) == 35);
  context_.pageActive = true;
  return true;
}

void OutputSettingsPage::ChangedWhileActive() {
  // Edits also report changes the program makes, so a change counts only between the page's
  // activation and the start of leaving it.
  if (context_.pageActive && !context_.leaving) SetModified();
}

void OutputSettingsPage::OnLengthChange() {
  const unsigned id = LengthEditId(context_.model->id);
  if (IsK9Family(context_.model->id)) {
    // Replacing the text below raises another change notification, which re-enters this method.
    // The guard at 0 makes that inner call return at once, and the outer one goes on with the
    // filtered text.
    if (context_.lengthEditGuard != 1) return;
    const std::u16string typed = GetDlgItemText(id);
    const std::u16string filtered = FilterNumericText(typed, kLengthEditChars);
    if (filtered != typed) {
      context_.lengthEditGuard = 0;
      SetDlgItemText(id, filtered);
      context_.lengthEditGuard = 1;
    }
  }
  // Read again, because the filter may have replaced what was typed.
  std::u16string text = GetDlgItemText(id);
  const std::uint32_t length = std::uint32_t(ParseFixedPoint(text, 2));
  // The margin is converted to hundredths of an inch before it is added: a margin of 10 is 100
  // tenths of a millimetre, about 39 hundredths, so a length of 12.50 gives a sheet length of
  // about 12.89.
  const std::uint32_t margin = TenthMmToHundredthInch(std::uint32_t(GetSheetMargin(context_) * 10));
  SetDlgItemText(IDC_SHEET_LENGTH, FormatFixedPoint(length + margin, 2));
  ChangedWhileActive();
}

void OutputSettingsPage::OnDensityScroll(int code, int position) {
  auto* slider = Item<plat::Slider>(IDC_DENSITY);
  if (slider && StepTrackbar(*slider, code, position, context_.densityPosition, kDensityTop, kDensityBottom))
    SetModified();
}

void OutputSettingsPage::OnDensityClick(int x, int width) {
  // A click jumps to the ninth of the trackbar under it; the page step the trackbar makes of the
  // click afterwards is refused and so keeps it. Not in the cutting methods.
  if (context_.outputMethod != kMethodCutting && context_.outputMethod != kMethodCutFrame) {
    // A result of 0 means no slice and leaves the position alone. Slices 1 to 9 give 10 to 90, so
    // slice 4 sets 40.
    if (const int slice = ClickSlice(x, width, 9)) {
      if (auto* slider = Item<plat::Slider>(IDC_DENSITY)) slider->SetPos(slice * 10);
      // Must change together with the slider, since OnDensityScroll hands this value to
      // StepTrackbar as the current position.
      context_.densityPosition = slice * 10;
    }
  }
  SetModified();
}

void OutputSettingsPage::OnLaminateRibbon() {
  if (IsDlgButtonChecked(IDC_LAMINATE_RIBBON) == 1) {
    // Ribbon and film exclude each other. The film box is cleared before UpdateOutputOptions runs,
    // so the rules and the comment already see the new pair.
    Enable(*this, IDC_LAMINATE_FILM, false);
    CheckDlgButton(IDC_LAMINATE_FILM, 0);
    const unsigned text = IsK9Family(context_.model->id) ? IDS_RIBBON_WARNING_TAPE : IDS_RIBBON_WARNING_SHEET;
    plat::MessageBox(this, plat::ProgramResources().String(text), context_.printerName,
                     plat::MB_ICONWARNING | plat::MB_SETFOREGROUND);
    GotoDlgCtrl(IDC_LAMINATE_RIBBON);
  }
  UpdateOutputOptions(*this, context_);
  ShowOutputMethodComment(*this, context_);
  SetModified();
}

void OutputSettingsPage::OpenDialog(unsigned templateId) {
  // Whatever the dialog's answer, the sheet may hold new values now.
  RunSheetDialog(context_, templateId);
  SetModified();
}

bool OutputSettingsPage::OnKillActive() {
  // Set before the page is read, so that a change notification raised during the read is not taken
  // for an edit by ChangedWhileActive.
  context_.leaving = true;
  return ReadOutputSettingsPage(context_, *this, kReadOutputSettings) == 0;
}

bool OutputSettingsPage::OnApply() {
  // Nothing is stored here; the entries go into the working record through the read in
  // OnKillActive.
  ReportApplyResult(context_);
  SetModified(false);
  return true;
}

void OutputSettingsPage::OnDefault() {
  context_.orientation = 2;
  context_.autoCut = 1;
  // A job's method is fixed, so the defaults return to Printing only for the user's own settings.
  if (GetAppJobFlags(context_) == 35) context_.outputMethod = kMethodPrinting;
  ResetDialogDefaults(*this, context_, 0);
  // The order matters: the defaults are set first, then the enabling rules run on them, and the
  // comments are chosen from the result.
  UpdateOutputOptions(*this, context_);
  ShowOutputMethodComment(*this, context_);
  if (IsK9Family(context_.model->id)) ShowAfterPrintComment(*this, context_);
  SetModified();
}

bool OutputSettingsPage::OnChildNotify(unsigned id, int code, plat::Notification* note) {
  // A case that returns true has dealt with the notification; one that breaks, as for an
  // unexpected code or the wrong build, passes it to the base class.
  switch (id) {
    case IDC_DEFAULT:
      if (code != plat::BN_CLICKED) break;
      OnDefault();
      return true;
    case IDC_METHOD:
      if (code != plat::CBN_SELCHANGE || GetAppJobFlags(context_) != 35) break;
      // Row 0 is method 1, Printing, and row 1 is method 2, Cutting, the reverse of the
      // subtraction in LoadOutputMethod.
      if (auto* combo = Item<plat::ComboBox>(IDC_METHOD)) context_.outputMethod = combo->GetCurSel() + 1;
      UpdateOutputOptions(*this, context_);
      ShowOutputMethodComment(*this, context_);
      SetModified();
      return true;
    case IDC_LAMINATE_RIBBON:
      if (code != plat::BN_CLICKED) break;
      OnLaminateRibbon();
      return true;
    case IDC_LENGTH:
    case IDC_LENGTH_W4:
      // Both length edits arrive here, but only the one this build uses is followed.
      if (code != plat::EN_CHANGE || id != LengthEditId(context_.model->id)) break;
      OnLengthChange();
      return true;
    case IDC_COPIES:
      if (code != plat::EN_CHANGE) break;
      ChangedWhileActive();
      return true;
    case IDC_DENSITY:
      if (code == plat::NM_CLICK && note) {
        // For a click the notification carries the horizontal position in pos and the trackbar's
        // width in delta.
        OnDensityClick(note->pos, note->delta);
        return true;
      }
      if (code != plat::TB_NOTIFY_SCROLL || !note) break;
      OnDensityScroll(note->scrollCode, note->pos);
      return true;
    case IDC_DESTINATION:
      if (code != plat::BN_CLICKED) break;
      OpenDialog(IDD_OUTPUT_DESTINATION);
      return true;
    case IDC_DETAILS:
      if (code != plat::BN_CLICKED || !IsK9Family(context_.model->id)) break;
      OpenDialog(IDD_DETAILS);
      return true;
    case IDC_CUTTER_OFFSET:
      if (code != plat::BN_CLICKED || IsK9Family(context_.model->id)) break;
      OpenDialog(IDD_CUTTER_OFFSET);
      return true;
    case IDC_TAPE_TYPE:
      if (code != plat::CBN_SELCHANGE) break;
      SetModified();
      return true;
    case IDC_PROCESS:
    case IDC_SPOT:
    case IDC_PROCESS_W4:
    case IDC_SPOT_W4:
    case IDC_ASSIGN_PROFILE:
      // Read when the page is left; a change only offers Apply.
      if (code != plat::BN_CLICKED) break;
      SetModified();
      return true;
    case IDC_CUT_PRINTABLE_AREA:
    case IDC_LAMINATE_FILM:
      if (code != plat::BN_CLICKED) break;
      // The rules may change the boxes, so they run before the comment that is picked by their
      // state.
      UpdateOutputOptions(*this, context_);
      ShowOutputMethodComment(*this, context_);
      SetModified();
      return true;
    case IDC_AUTOCUT_ON:
    case IDC_AUTOCUT_OFF:
      if (code != plat::BN_CLICKED) break;
      // Both buttons end here, and reading the On button alone settles the state whichever was
      // clicked.
      context_.autoCut = IsDlgButtonChecked(IDC_AUTOCUT_ON) == 1 ? 1 : 0;
      if (IsK9Family(context_.model->id)) ShowAfterPrintComment(*this, context_);
      SetModified();
      return true;
    case IDC_LANDSCAPE:
    case IDC_PORTRAIT:
      if (code != plat::BN_CLICKED) break;
      context_.orientation = IsDlgButtonChecked(IDC_LANDSCAPE) == 1 ? 2 : 1;
      // Redraws the picture to match the radio buttons, as OnLButtonUp sets the buttons to match
      // the picture.
      ShowOrientation(false);
      SetModified();
      return true;
    default:
      break;
  }
  return plat::PropertyPage::OnChildNotify(id, code, note);
}
