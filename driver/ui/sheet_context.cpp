// Set-up of a property sheet's context: the page list by sheet kind and the working values.

#include "driver/ui/sheet_context.h"

#include "driver/ui/dialog_toolkit.h"
#include "platform/ui/property_sheet.h"

using F = ExtField;

SheetContext::~SheetContext() = default;

namespace {
std::u16string_view HelpFileName(ModelId model) {
  switch (model) {
    case ModelId::K9: return u"qlk9drvhelp.CHM";
    case ModelId::A9: return u"qla9drvhelp.CHM";
    default: return u"";
  }
}
}  // namespace

// Kinds 0 to 2 get the settings page followed by the version page, and kind 3 gets the version
// page alone. An unknown kind returns before anything is touched, so the help name and flags also
// keep their earlier values.
void SetSheetPages(SheetContext& c, int sheetKind) {
  std::vector<unsigned> templates;
  if (sheetKind == kSheetDocument || sheetKind == kSheetAdvancedDocument || sheetKind == kSheetUserDefault)
    templates = {IDD_OUTPUT_SETTINGS, IDD_VERSION};
  else if (sheetKind == kSheetPrinter)
    templates = {IDD_VERSION};
  else
    return;
  // Clearing first keeps a second call from doubling the list. It also destroys page objects the
  // old entries own, so pointers to them end here.
  c.pages.clear();
  for (unsigned id : templates) {
    SheetPage page;
    page.kind = kDialogPageKind;
    page.templateId = id;
    c.pages.push_back(std::move(page));
  }
  c.helpName = HelpFileName(c.model->id);
  c.sheetFlags = 0;
}

int GetAppJobFlags(const SheetContext& c) { return JobKindFlags(c.working); }

// Works from the context's cut fields and output method, not from the record, so those must be set
// first. Auto cut with full-cut feed and the long option gives 112 mm; without auto cut, cutting
// gives 5 and other methods 10.
int GetSheetMargin(const SheetContext& c) {
  if (c.autoCut == 1) {
    if (c.fullCutFeed == 1) return c.fullCutLong == 1 ? 112 : 108;
    return c.outputMethod == kMethodCutting ? 15 : 10;
  }
  return c.outputMethod == kMethodCutting ? 5 : 10;
}

void InitSheetContext(SheetContext& c) {
  const DevmodeRecord& r = c.working;
  const int flags = GetAppJobFlags(c);
  c.densityPosition = 0;
  c.autoCut = int(r.Get(F::extAutoCut));
  c.fullCutFeed = int(r.Get(F::extFullCutFeed));
  c.fullCutLong = int(r.Get(F::extFullCutLong));
  // The job flags outrank the stored output mode, and label wins if both bits are set. The
  // own-settings value 35 contains neither 4 nor 8, so that case takes the mode from the record.
  if (flags & kMethodLabel) c.outputMethod = kMethodLabel;
  else if (flags & kMethodCutFrame) c.outputMethod = kMethodCutFrame;
  else c.outputMethod = int(r.Get(F::extOutputMode));
  const std::int32_t sheetLength = std::int32_t(r.Get(F::extSheetLength));
  const std::int32_t sheetWidth = std::int32_t(r.Get(F::extSheetWidth));
  // Must follow the cut fields and output method above, which GetSheetMargin reads. The factor 10
  // turns millimetres into tenths: a sheet length of 1000 with a margin of 10 mm leaves 900.
  const std::int32_t ownLength = sheetLength - 10 * GetSheetMargin(c);
  // With own settings the output size is derived from the sheet size, the width losing 100 tenths
  // (10 mm). Otherwise the record's own output size is used, while ownLength and ownWidth still
  // hold the derived one.
  if (flags == 35) {
    c.outLength = ownLength;
    c.outWidth = sheetWidth - 100;
  } else {
    c.outLength = std::int32_t(r.Get(F::extOutLength));
    c.outWidth = std::int32_t(r.Get(F::extOutWidth));
  }
  c.brightnessPosition = 0;
  c.reserved850 = r.Get(F::extReserved850);
  c.pageActive = false;
  c.ownLength = ownLength;
  c.ownLengthInch = std::int32_t(TenthMmToHundredthInch(std::uint32_t(ownLength)));
  c.orientation = int(r.Get(F::extOrientation));
  c.leaving = false;
  c.lengthEditGuard = 1;
  c.messageGuard = 0;
  c.secondEditGuard = 1;
  c.ownWidth = sheetWidth - 100;
  c.ownWidthInch = std::int32_t(TenthMmToHundredthInch(std::uint32_t(c.ownWidth)));
  c.dpi = r.pdm().pdmDpi;
  // Other models skip this block and keep whatever the cut-shape fields already hold, which is
  // zero in a new context.
  if (c.model->id == ModelId::K9 || c.model->id == ModelId::A9) {
    for (int& guard : c.cutShapeGuards) guard = 1;
    c.cutShapeCode = 0;
    c.cutShapeAreaMessage = 486;
    c.cutShapeDecimals = 2;
    // R, X, Y, W, L
    const CutShapeLimit limits[5] = {
        {197, 4, 4, 465, 488}, {354, 0, 0, 467, 479}, {7835, 0, 0, 469, 481}, {394, 40, 394, 471, 483},
        {7874, 40, 394, 473, 485}};
    std::copy(std::begin(limits), std::end(limits), c.cutShapeLimits);
  }
}
