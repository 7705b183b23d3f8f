// The Output Settings page's checks, read-back, defaults, option rules and comments.

#include "driver/ui/output_settings_logic.h"

#include "driver/ui/dialog_toolkit.h"
#include "driver/ui/service_dialogs.h"
#include "driver/ui/sheet_context.h"
#include "driver/ui/system_helpers.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"

using F = ExtField;

namespace {

// The row in these lists is what extTapeType stores; the code beside the name identifies the tape.
// The same type sits on different rows: code 16 is row 5 for K9, row 4 for A9, row 6 in kAllTypes
// and row 1 for W4. Reordering a list changes the meaning of saved settings and of DefaultTapeRow.
constexpr TapeTypeRow kK9Types[] = {{0, u"Standard Vinyl"},   {2, u"RK-T407M PET Silver"},   {3, u"Paper Tape"},
                                    {4, u"PET Matte Silver"}, {5, u"PET White Tape"},         {16, u"Glossy(GN Vinyl)"},
                                    {15, u"PET HL Metallic"}, {11, u"UL Tape(White/Silver)"}, {12, u"UL Tape(Transparent)"}};
constexpr TapeTypeRow kA9Types[] = {{0, u"Standard Vinyl"},   {2, u"RK-T407M PET Silver"}, {4, u"PET Matte Silver"},
                                    {5, u"PET White Tape"},   {16, u"Glossy(GN Vinyl)"},   {15, u"PET HL Metallic"}};
constexpr TapeTypeRow kAllTypes[] = {
    {0, u"Standard Vinyl"},         {1, u"Transparent Tape"},     {2, u"RK-T407M PET Silver"}, {3, u"Paper Tape"},
    {4, u"PET Matte Silver"},       {5, u"PET White Tape"},       {16, u"Glossy(GN Vinyl)"},   {15, u"PET HL Metallic"},
    {14, u"PET HL Gold"},           {11, u"UL Tape(White/Silver)"}, {12, u"UL Tape(Transparent)"}, {13, u"Oil Tape"},
    {50, u"Heat Setting N1"},       {51, u"Heat Setting N2"},     {52, u"Heat Setting N3"}};
constexpr TapeTypeRow kW4Types[] = {{0, u"Standard Vinyl"}, {16, u"Glossy(GN Vinyl)"}, {15, u"PET HL Metallic"}};
constexpr TapeTypeRow kA7Types[] = {{0, u"Normal Sheet"}, {1, u"Transparent Sheet"}, {2, u"PET Sheet"},
                                    {4, u"Silver for Label"}, {5, u"White for Label"}};

bool IsK9Family(ModelId m) { return m == ModelId::K9 || m == ModelId::A9; }

int DefaultTapeRow(ModelId m) {
  switch (m) {
    case ModelId::K9: return 5;
    case ModelId::W4: return 1;
    default: return 4;
  }
}
// Tenths of a millimetre: 200 mm for W4, 100 mm for the others.
std::int32_t DefaultWidth(ModelId m) { return m == ModelId::W4 ? 2000 : 1000; }

// Switches both ways despite its name: with enable true it turns the control on, as
// UpdateOutputOptions and ResetDialogDefaults use it.
void Disable(plat::Dialog& page, unsigned id, bool enable = false) {
  if (plat::Control* c = page.GetDlgItem(id)) c->EnableWindow(enable);
}

// An error box with the context's caption; the focus goes back to the entry.
void Refuse(SheetContext& c, plat::Dialog& page, unsigned controlId, const std::u16string& text) {
  // While the box is open the guard is 1, so a check that runs in the meantime gives false without
  // opening a second box. The focus moves only after the box is closed.
  c.messageGuard = 1;
  plat::MessageBox(&page, text, c.printerName, plat::MB_ICONERROR | plat::MB_SETFOREGROUND);
  c.messageGuard = 0;
  page.GotoDlgCtrl(controlId);
}

bool CheckFixedPointEntry(plat::Dialog& page, SheetContext& c, unsigned id, LengthRange range) {
  std::u16string text = page.GetDlgItemText(id);
  if (text.empty()) {
    if (c.messageGuard) return false;
    Refuse(c, page, id, plat::ProgramResources().String(IDS_ENTER_CORRECT_VALUE));
    return false;
  }
  // The text is taken as hundredths of an inch: 78.74 is 7874. The unsigned cast turns a negative
  // value into a huge one, which the maximum then refuses.
  const auto value = static_cast<std::uint32_t>(ParseFixedPoint(text, 2));
  if (value < std::uint32_t(range.minimum) || value > std::uint32_t(range.maximum)) {
    if (!c.messageGuard) ShowRangeError(c, page, id);
    return false;
  }
  return true;
}

std::uint32_t ReadFixedPoint(const plat::Dialog& page, unsigned id) {
  std::u16string text = page.GetDlgItemText(id);
  return static_cast<std::uint32_t>(ParseFixedPoint(text, 2));
}

bool Checked(const plat::Dialog& page, unsigned id) { return page.IsDlgButtonChecked(id) == 1; }

// Two decimals of an inch hold few tenths of a millimetre exactly: a field whose text is still
// what the page wrote for `tenthMm` stands for that value, so an OK without a touch moves none.
bool ShowsTenthMm(const plat::Dialog& page, unsigned id, std::int32_t tenthMm) {
  // 1000 tenths of a millimetre are 393.7 hundredths of an inch, so the text cannot give the value
  // back exactly. A negative tenthMm matches no text.
  return tenthMm >= 0 && page.GetDlgItemText(id) == FormatFixedPoint(TenthMmToHundredthInch(std::uint32_t(tenthMm)), 2);
}

}  // namespace

// allSheets matters for K9 and A9 only. The spans point at the constant arrays above, so callers
// may keep them.
std::span<const TapeTypeRow> TapeTypeList(ModelId model, bool allSheets) {
  switch (model) {
    case ModelId::K9: return allSheets ? std::span<const TapeTypeRow>(kAllTypes) : kK9Types;
    case ModelId::A9: return allSheets ? std::span<const TapeTypeRow>(kAllTypes) : kA9Types;
    case ModelId::W4: return kW4Types;
    case ModelId::A7: return kA7Types;
  }
  return kK9Types;
}

// Both ranges are in hundredths of an inch, not in the tenths of a millimetre that the record
// uses: 118 is about 30 mm, 7874 about 2000 mm.
LengthRange OutputLengthRange(ModelId m) { return {m == ModelId::W4 ? 118 : 40, 7874}; }
LengthRange OutputWidthRange(ModelId m) { return {40, m == ModelId::W4 ? 788 : 394}; }
unsigned LengthEditId(ModelId m) { return IsK9Family(m) ? IDC_LENGTH : IDC_LENGTH_W4; }

void SetCutMargins(SheetContext& c) {
  const bool cutting = c.outputMethod == kMethodCutting;
  c.working.Set(F::extCutMarginLeft, 50);
  // Only the front margin varies: 100 for cutting with autoCut 1, 0 for cutting without it, 50 for
  // the other methods.
  c.working.Set(F::extCutMarginFront, cutting ? (c.autoCut == 1 ? 100 : 0) : 50);
  c.working.Set(F::extCutMarginRight, 50);
  c.working.Set(F::extCutMarginRear, 50);
}

// Works on plain values without touching a control. The incoming state counts, as some branches
// leave a box as it was and the label rules depend on which box is checked.
void ApplyOutputOptionRules(OutputOptions& o, ModelId model, int method, int flags) {
  // As a number 35 has bit 0 set, but here it stands as a whole for a job without marks, so it is
  // ruled out before the bits are tested.
  const bool marked = flags != 35;
  const bool bit0 = marked && (flags & 0x1);
  const bool bit12 = marked && (flags & 0x1000);
  auto clear = [](OptionBox& b) { b = {false, false}; };
  switch (method) {
    case kMethodPrinting:
      o.groupEnabled = true;
      o.cutPrintableArea.enabled = true;
      if (bit0 || bit12) clear(o.laminateRibbon);
      else o.laminateRibbon.enabled = true;
      break;
    case kMethodCutting:
      o.groupEnabled = false;
      clear(o.cutPrintableArea);
      clear(o.laminateRibbon);
      clear(o.laminateFilm);
      // Leaves before the film rule, as all three boxes are cleared already.
      return;
    case kMethodLabel:
      o.groupEnabled = !bit12;
      clear(o.cutPrintableArea);
      if (bit12) clear(o.laminateRibbon);
      break;
    case kMethodCutFrame:
      o.groupEnabled = !bit12;
      clear(o.cutPrintableArea);
      clear(o.laminateRibbon);
      break;
    default:
      return;
  }
  // The film rule.
  if (IsK9Family(model)) {
    if (method == kMethodLabel && !bit12) {
      // The film check is read here before the film box is cleared below: film checked without
      // ribbon takes the ribbon box away, any other state offers it.
      if (!o.laminateRibbon.checked && o.laminateFilm.checked) clear(o.laminateRibbon);
      else o.laminateRibbon.enabled = true;
    }
    clear(o.laminateFilm);
    return;
  }
  if (method == kMethodPrinting || bit12) {
    clear(o.laminateFilm);
  } else if (method == kMethodLabel) {
    // Ribbon and film exclude each other, and the ribbon is looked at first: with both checked the
    // film is cleared.
    if (o.laminateRibbon.checked) {
      o.laminateRibbon.enabled = true;
      clear(o.laminateFilm);
    } else if (o.laminateFilm.checked) {
      clear(o.laminateRibbon);
      o.laminateFilm.enabled = true;
    } else {
      o.laminateRibbon.enabled = true;
      o.laminateFilm.enabled = false;
    }
  } else {  // Cut-frame: the film box keeps its check
    o.laminateFilm.enabled = false;
  }
}

void UpdateOutputOptions(plat::Dialog& page, SheetContext& c) {
  // The enabled state is read along with the check, because the rules leave it alone in some cases
  // and the write below would otherwise change it. A missing control reads as disabled.
  auto read = [&](unsigned id) {
    const plat::Control* box = page.GetDlgItem(id);
    return OptionBox{box && box->IsWindowEnabled(), Checked(page, id)};
  };
  OutputOptions o;
  const plat::Control* group = page.GetDlgItem(IDC_OPTION_GROUP);
  o.groupEnabled = group && group->IsWindowEnabled();
  o.cutPrintableArea = read(IDC_CUT_PRINTABLE_AREA);
  o.laminateRibbon = read(IDC_LAMINATE_RIBBON);
  o.laminateFilm = read(IDC_LAMINATE_FILM);
  ApplyOutputOptionRules(o, c.model->id, c.outputMethod, GetAppJobFlags(c));
  Disable(page, IDC_OPTION_GROUP, o.groupEnabled);
  auto write = [&](unsigned id, const OptionBox& b) {
    Disable(page, id, b.enabled);
    page.CheckDlgButton(id, b.checked ? 1 : 0);
  };
  write(IDC_CUT_PRINTABLE_AREA, o.cutPrintableArea);
  write(IDC_LAMINATE_RIBBON, o.laminateRibbon);
  write(IDC_LAMINATE_FILM, o.laminateFilm);
}

// For labels the ribbon is looked at before the film, the same precedence as in
// ApplyOutputOptionRules. An unknown method gives zeros, on which ShowOutputMethodComment leaves
// the present picture and text.
MethodComment OutputMethodComment(int method, bool cutArea, bool ribbon, bool film) {
  switch (method) {
    case kMethodPrinting:
      if (cutArea) return ribbon ? MethodComment{121, 364} : MethodComment{120, 362};
      return ribbon ? MethodComment{122, 363} : MethodComment{116, 359};
    case kMethodCutting: return {117, 360};
    case kMethodLabel:
      if (ribbon) return {121, 365};
      return film ? MethodComment{121, 379} : MethodComment{120, 361};
    case kMethodCutFrame: return film ? MethodComment{121, 379} : MethodComment{120, 378};
    default: return {0, 0};
  }
}

void ShowOutputMethodComment(plat::Dialog& page, SheetContext& c) {
  // Takes the checks from the page, so after a change of method UpdateOutputOptions has to run
  // first, or the comment describes boxes that the rules are about to clear.
  const MethodComment m = OutputMethodComment(c.outputMethod, Checked(page, IDC_CUT_PRINTABLE_AREA),
                                              Checked(page, IDC_LAMINATE_RIBBON), Checked(page, IDC_LAMINATE_FILM));
  if (!m.stringId) return;
  DrawTransparentBitmap(page, IDC_METHOD_PICTURE, m.pictureId, kPictureKeyColour);
  page.SetDlgItemText(IDC_METHOD_COMMENT, plat::ProgramResources().String(m.stringId));
}

void ShowAfterPrintComment(plat::Dialog& page, const SheetContext& c) {
  page.SetDlgItemText(IDC_AFTER_PRINT_COMMENT,
                      plat::ProgramResources().String(c.autoCut == 1 ? IDS_AUTOCUT_COMMENT : IDS_PEELOFF_COMMENT));
}

void ShowRangeError(SheetContext& c, plat::Dialog& page, unsigned controlId) {
  const plat::Resources& strings = plat::ProgramResources();
  // Any id other than the copies entry and this model's length entry counts as the width.
  const unsigned rangeId = controlId == IDC_COPIES                ? IDS_COPIES_RANGE
                           : controlId == LengthEditId(c.model->id) ? IDS_LENGTH_RANGE
                                                                     : IDS_WIDTH_RANGE;
  Refuse(c, page, controlId, plat::Format(strings.String(IDS_RANGE_ERROR), strings.String(rangeId)));
}

bool CheckLengthText(plat::Dialog& page, SheetContext& c) {
  return CheckFixedPointEntry(page, c, LengthEditId(c.model->id), OutputLengthRange(c.model->id));
}

bool CheckWidthText(plat::Dialog& page, SheetContext& c) {
  return CheckFixedPointEntry(page, c, IDC_WIDTH, OutputWidthRange(c.model->id));
}

bool CheckCopiesText(const plat::Dialog& page) {
  // A silent test for 1 to 300; CheckCopiesEdit adds the messages and treats an empty entry apart.
  const long copies = ParseSignedDecimal(page.GetDlgItemText(IDC_COPIES).c_str());
  return copies >= 1 && copies <= 300;
}

bool CheckCopiesEdit(plat::Dialog& page, SheetContext& c) {
  if (page.GetDlgItemText(IDC_COPIES).empty()) {
    if (!c.messageGuard) Refuse(c, page, IDC_COPIES, plat::ProgramResources().String(IDS_ENTER_CORRECT_VALUE));
    return false;
  }
  if (!CheckCopiesText(page)) {
    if (!c.messageGuard) ShowRangeError(c, page, IDC_COPIES);
    return false;
  }
  return true;
}

int ReadOutputSettingsPage(SheetContext& c, plat::Dialog& page, int mode) {
  DevmodeRecord& r = c.working;
  const ModelId model = c.model->id;
  if (mode == kReadOutputSettings) {
    // All three checks come before the first Set, so a refused entry leaves the record untouched.
    // The first failure ends the test, which gives one message at a time. Return 1 means refused,
    // 0 done.
    if (!CheckLengthText(page, c) || !CheckWidthText(page, c) || !CheckCopiesEdit(page, c)) {
      c.leaving = false;
      return 1;
    }
    const std::int32_t length = ShowsTenthMm(page, LengthEditId(model), c.shownLength)
                                    ? c.shownLength
                                    : std::int32_t(HundredthInchToTenthMm(ReadFixedPoint(page, LengthEditId(model))));
    SetCutMargins(c);
    r.Set(F::extOutLength, length);
    r.Set(F::extAppLength, length);
    const int margin = GetSheetMargin(c) * 10;
    r.Set(F::extSheetMargin, margin);
    r.Set(F::extSheetLength, length + margin);

    // A typed width is rounded to whole millimetres: 2.00 inches are 508 tenths, stored as 510.
    // The sheet is then 100 tenths, 10 mm, wider.
    const std::int32_t width = ShowsTenthMm(page, IDC_WIDTH, c.shownWidth)
                                   ? c.shownWidth
                                   : std::int32_t((HundredthInchToTenthMm(ReadFixedPoint(page, IDC_WIDTH)) + 5) / 10 * 10);
    r.Set(F::extOutWidth, width);
    r.Set(F::extAppWidth, width);
    r.Set(F::extSheetWidth, width + 100);

    const int flags = GetAppJobFlags(c);
    r.Set(F::extCopies, ParseSignedDecimal(page.GetDlgItemText(IDC_COPIES).c_str()));
    r.Set(F::extOrientation, Checked(page, IDC_PORTRAIT) ? 1 : 2);
    // With any other flag value extOutputMode keeps what it holds. Methods count from 1, list rows
    // from 0.
    if (flags == 35)
      if (auto* method = page.Item<plat::ComboBox>(IDC_METHOD)) r.Set(F::extOutputMode, method->GetCurSel() + 1);
    r.Set(F::extCutPrintableArea, Checked(page, IDC_CUT_PRINTABLE_AREA));
    r.Set(F::extLaminateRibbon, Checked(page, IDC_LAMINATE_RIBBON));
    r.Set(F::extLaminateFilm, Checked(page, IDC_LAMINATE_FILM));
    const int row = page.Item<plat::ComboBox>(IDC_TAPE_TYPE) ? page.Item<plat::ComboBox>(IDC_TAPE_TYPE)->GetCurSel() : -1;
    r.Set(F::extTapeType, row);
    if (model == ModelId::K9 || model == ModelId::W4) {
      // The code must be looked up in the list that matches extAllSheets: row 5 is code 16 in the
      // short K9 list but code 5 in kAllTypes. Has comes first so that Get is not asked for a
      // field the layout lacks. Code 16 selects profile 1, any other row, -1 included, profile 0;
      // this replaces the profile chosen in the Option dialog.
      const auto list = TapeTypeList(model, r.Has(F::extAllSheets) && r.Get(F::extAllSheets) != 0);
      const bool glossy = row >= 0 && row < int(list.size()) && list[std::size_t(row)].code == 16;
      r.Set(F::extIcmProfile, glossy ? 1 : 0);
    }
    if (auto* density = page.Item<plat::Slider>(IDC_DENSITY)) r.Set(F::extPrintDensity, density->GetPos() / 10);
    c.autoCut = Checked(page, IDC_AUTOCUT_ON) ? 1 : 0;
    r.Set(F::extAutoCut, c.autoCut);
    if (model == ModelId::W4) {
      r.Set(F::extAssignProfile, Checked(page, IDC_ASSIGN_PROFILE) ? 1 : 0);
      r.Set(F::extSpotMode, Checked(page, IDC_PROCESS_W4) ? 0 : 1);
    } else if (model == ModelId::K9 && flags == 35) {
      r.Set(F::extSpotMode, Checked(page, IDC_PROCESS) ? 0 : 1);
    }
    c.pageActive = false;
    c.leaving = false;
  }
  // Runs in every mode and last, so that it gets the record with the fields just stored; a mode
  // other than kReadOutputSettings does nothing else.
  BuildPublicDevmode(r, c.printer, c.printerName);
  return 0;
}

// Mode 0 resets the page, kResetOptionDialog the Option dialog's controls. The record is not
// written here: the new values get there when the page or the dialog is read back.
void ResetDialogDefaults(plat::Dialog& page, SheetContext& c, int mode) {
  if (mode == kResetOptionDialog) ResetOptionDefaults(page, c);
  if (mode != 0) return;
  const ModelId model = c.model->id;
  constexpr std::uint32_t kDefaultLength = 4000;
  // Kept in step with the text, so that ShowsTenthMm recognises it and an untouched entry is
  // stored as exactly 4000.
  c.shownLength = std::int32_t(kDefaultLength);
  page.SetDlgItemText(LengthEditId(model), FormatFixedPoint(TenthMmToHundredthInch(kDefaultLength), 2));
  page.SetDlgItemText(IDC_SHEET_LENGTH,
                      FormatFixedPoint(TenthMmToHundredthInch(kDefaultLength + 10 * GetSheetMargin(c)), 2));
  const std::uint32_t width = std::uint32_t(DefaultWidth(model));
  c.shownWidth = std::int32_t(width);
  page.SetDlgItemText(IDC_WIDTH, FormatFixedPoint(TenthMmToHundredthInch(width), 2));
  page.SetDlgItemText(IDC_SHEET_WIDTH, FormatFixedPoint(TenthMmToHundredthInch(width + 100), 2));
  page.CheckDlgButton(IDC_LANDSCAPE, 1);
  page.CheckDlgButton(IDC_PORTRAIT, 0);
  DrawTransparentBitmap(page, IDC_ORIENTATION_PICTURE, 115, kPictureKeyColour);
  if (auto* spin = page.Item<plat::SpinButton>(IDC_COPIES_SPIN)) spin->SetPos(1);
  page.SetDlgItemText(IDC_COPIES, u"1");
  const int flags = GetAppJobFlags(c);
  // The method list is reset under the same condition under which ReadOutputSettingsPage reads it.
  if (flags == 35)
    if (auto* method = page.Item<plat::ComboBox>(IDC_METHOD)) method->SetCurSel(0);
  for (unsigned id : {IDC_CUT_PRINTABLE_AREA, IDC_LAMINATE_RIBBON, IDC_LAMINATE_FILM}) page.CheckDlgButton(id, 0);
  if (auto* type = page.Item<plat::ComboBox>(IDC_TAPE_TYPE)) type->SetCurSel(DefaultTapeRow(model));
  // Position 50 is density 5, as the read-back divides by 10; densityPosition is kept equal to the
  // slider.
  if (auto* density = page.Item<plat::Slider>(IDC_DENSITY)) density->SetPos(50);
  c.densityPosition = 50;
  page.CheckDlgButton(IDC_AUTOCUT_ON, 1);
  page.CheckDlgButton(IDC_AUTOCUT_OFF, 0);
  if (IsK9Family(model)) {
    for (unsigned id : {IDC_AFTER_PRINT_GROUP, IDC_AUTOCUT_ON, IDC_AUTOCUT_OFF, IDC_AFTER_PRINT_LABEL,
                        IDC_AFTER_PRINT_COMMENT})
      Disable(page, id, true);
    if (flags == 35) {
      // K9 starts with the process button, A9 with the spot button.
      page.CheckDlgButton(IDC_PROCESS, model == ModelId::K9 ? 1 : 0);
      page.CheckDlgButton(IDC_SPOT, model == ModelId::K9 ? 0 : 1);
    }
  } else {
    Disable(page, IDC_AUTOCUT_ON, true);
    if (model == ModelId::W4) {
      page.CheckDlgButton(IDC_ASSIGN_PROFILE, 1);
      page.CheckDlgButton(IDC_PROCESS_W4, 1);
      page.CheckDlgButton(IDC_SPOT_W4, 0);
    }
  }
}
