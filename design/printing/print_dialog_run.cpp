// The print command's dialog step.

#include "design/printing/print_dialog_run.h"

#include <algorithm>

#include "design/document/tavik_doc.h"
#include "design/printing/driver_job_settings.h"
#include "design/printing/print_job.h"
#include "design/printing/printer_models.h"
#include "design/shell/model_flags.h"
#include "design/shell/tavik_app.h"
#include "platform/spool/devmode.h"
#include "platform/system/resources.h"
#include "platform/ui/message_box.h"

namespace {

constexpr unsigned kOnly300Rows = 34151, kTwoColumnsTooLong = 43320, kTwoColumnsOverlap = 43277,
                   kCardJobTooLong = 34285;
// The longest job, in millimetres, the card of the models that hold the least takes.
constexpr std::int32_t kCardMostMm = 1000;
constexpr int kMaxRows = 300;

bool IsTubeModel(ModelFlags model) { return (model & ((ModelFlags{1} << 14) | (ModelFlags{1} << 15))) != 0; }

// Length runs along y when m_orientation is 1 and along x otherwise, so the extent must be chosen
// here before a margin or limit is applied.
std::int32_t ObjectsExtentAlongFeed(const CTavikDoc& doc) {
  std::vector<CFrame*> objects;
  for (const auto& o : doc.GetObjects()) objects.push_back(o.get());
  const plat::Point extent = CTavikDoc::GetObjectsExtent(objects);
  return doc.m_orientation == 1 ? extent.y : extent.x;
}

// Lengths are in 1/10 mm, so the floor is 30 mm for wide-format models and 10 mm for the rest. The
// ceiling is 2000 mm for models with that limit, 1000 mm for bits 6, 14 and 15, and 3000 mm
// otherwise. A length of 70 on a narrow model becomes 100.
std::int32_t LengthWithinLimits(std::int32_t length, ModelFlags model, bool upperLimit) {
  const int bit = SingleModelBit(model);
  length = std::max(length, IsWideFormatModel(model) ? 300 : 100);
  if (!upperLimit) return length;
  const std::int32_t most = IsMaxLength2000Model(model) ? 20000 : (bit == 6 || bit == 14 || bit == 15) ? 10000 : 30000;
  return std::min(length, most);
}

// The page the printer settings describe: (length, width).
std::pair<std::int32_t, std::int32_t> SettingsPage(const CTavikApp& app, ModelFlags model) {
  // Without a DEVMODE the page is (0, 0); callers that must keep a usable width have to test
  // AppDevMode themselves, as FitPageToObjects does.
  if (!app.AppDevMode) return {0, 0};
  const auto& dm = *app.AppDevMode;
  const std::int32_t paperLength = GetPublicI16(dm, plat::dmoff::PaperLength).value_or(0);
  if (IsTubeModel(model))
    return {paperLength - 40, PaperCodeToTapeWidth(model, GetPublicI16(dm, plat::dmoff::PaperSize).value_or(0)) * 10};
  return {DefaultPageLength(dm), GetPublicI16(dm, plat::dmoff::PaperWidth).value_or(0) - 100};
}

void StorePage(CTavikDoc& doc, std::int32_t length, std::int32_t width) {
  // Compares whole millimetres, so going from 1004 to 1009 leaves the modified flag alone (both
  // give 100) although the finer length is still stored. The test must come before the assignments
  // below, which overwrite the values it compares with.
  if (length / 10 != doc.m_pageLengthMm || width / 10 != doc.m_pageWidthMm) doc.SetModifiedFlag(true);
  doc.m_pageLength = length;
  doc.m_pageWidth = width;
  doc.m_pageLengthMm = length / 10;
  doc.m_pageWidthMm = width / 10;
}

// Shared exit for a refused or cancelled dialog: the page goes back to what the printer settings
// describe, and the print kind and pass return to their idle values of -1 and 1 before the view
// redraws.
std::int32_t CancelPath(CTavikDoc& doc, const PrintDialogView& view) {
  CTavikApp& app = theApp();
  const auto [length, width] = SettingsPage(app, app.m_modelFlags);
  StorePage(doc, length, width);
  doc.UpdatePageUnits();
  g_nPrintKind = -1;
  g_nPrintPass = 1;
  if (view.redraw) view.redraw();
  return kPrintDialogCancelled;
}

std::u16string Res(unsigned id) { return plat::ProgramResources().String(id); }

// The card job's length in millimetres as these models measure it: the objects' extent in whole
// millimetres and 2 mm more when the length is fitted, else the printer's page; two columns
// twice that.
bool CardJobTooLong(const CTavikApp& app, ModelFlags model, std::int32_t extent, bool fitted, bool twoColumns) {
  // Compares the whole flag value, so a set holding one of these models together with another bit
  // is not limited here.
  if (model != Flag(ModelBit::QLPC1) && model != Flag(ModelBit::QLPC2)) return false;
  const std::int32_t columns = twoColumns ? 2 : 1;
  // The extent is rounded up to whole millimetres before the margin and doubling. An extent of
  // 4980 in two columns gives 2 * (498 + 2) = 1000 and passes; 4985 gives 2 * (499 + 2) = 1002 and
  // is too long.
  const std::int32_t mm = fitted ? columns * ((extent + 9) / 10 + 2)
                                 : columns * ((app.AppDevMode ? DefaultPageLength(*app.AppDevMode) : 0) / 10);
  return mm > kCardMostMm;
}

}  // namespace

std::pair<std::int32_t, std::int32_t> PrinterSettingsPage(ModelFlags model) { return SettingsPage(theApp(), model); }

std::int32_t FittedPageLength(const CTavikDoc& doc, ModelFlags model) {
  return LengthWithinLimits(ObjectsExtentAlongFeed(doc) + 20, model, true);
}

void FitPageToObjects(CTavikDoc& doc, ModelFlags model) {
  const CTavikApp& app = theApp();
  // SettingsPage would give width 0 without a DEVMODE, hence the document's own width in that
  // case.
  const std::int32_t width = app.AppDevMode != nullptr ? SettingsPage(app, model).second : doc.m_pageWidth;
  StorePage(doc, FittedPageLength(doc, model), width);
  doc.UpdatePageUnits();
}

void RestoreSingleColumnPage(CTavikDoc& doc, ModelFlags model, bool fitted) {
  const std::int32_t length =
      fitted ? LengthWithinLimits(ObjectsExtentAlongFeed(doc) + 20, model, false) : doc.m_pageLength / 2;
  // The cap of 10000 stands in for the model's upper limit, which the call above leaves out. The
  // length is written directly, without the modified check of StorePage.
  doc.m_pageLength = std::min(length, 10000);
  doc.UpdatePageUnits();
}

std::int32_t FittedJobLength(const CTavikDoc& doc, ModelFlags model) {
  const std::int32_t extent = ObjectsExtentAlongFeed(doc);
  // Two columns carry the 20 margin twice: an extent of 480 gives 1000, against 500 for one
  // column. The model's limits apply to the doubled total, not to a single column.
  return LengthWithinLimits(doc.m_layoutMode == 2 ? 2 * extent + 40 : extent + 20, model, true);
}

std::int32_t RunPrintDialog(CTavikDoc& doc, const PrintDialogView& view, plat::Window* parent) {
  CTavikNewPrnDlg dlg(doc, theApp(), parent);
  return RunPrintDialog(doc, dlg, view, parent);
}

// Checks that can stop the print come first; the page, strips, copies and printer binding change
// after the last of them. The caller owns `dlg`, whose choices are read after DoModal returns.
std::int32_t RunPrintDialog(CTavikDoc& doc, CTavikNewPrnDlg& dlg, const PrintDialogView& view, plat::Window* parent) {
  CTavikApp& app = theApp();
  const ModelFlags model = app.m_modelFlags;
  dlg.m_view = view;
  if (dlg.DoModal() != plat::IDOK) return CancelPath(doc, view);
  // More than 300 marked rows need a Yes to go on; exactly 300 pass without a question.
  if (dlg.m_nDbRows == 1 && view.markedRows > kMaxRows &&
      plat::MessageBox(parent, Res(kOnly300Rows), {}, plat::MB_YESNO) != plat::IDYES)
    return CancelPath(doc, view);

  const bool twoColumns = doc.m_layoutMode == 2;
  const std::int32_t extent = ObjectsExtentAlongFeed(doc);
  if (dlg.m_bCfCard) {
    if (CardJobTooLong(app, model, extent, dlg.m_bAutoLength, twoColumns)) {
      plat::MessageBox(parent, Res(kCardJobTooLong), {}, plat::MB_OK);
      return CancelPath(doc, view);
    }
    // A view without a chooseCardFile callback counts as a cancelled choice, because a card job
    // needs its file.
    if (!view.chooseCardFile || !view.chooseCardFile()) return CancelPath(doc, view);
  }

  std::int32_t flags = 0;
  std::int32_t length;
  if (dlg.m_bAutoLength) {
    length = FittedJobLength(doc, model);
    flags |= kPrintDialogFittedLength;
  } else {
    // The paper less the driver's allowance; the tube printers' own margin comes off below.
    length = (app.AppDevMode ? DefaultPageLength(*app.AppDevMode) : 0) * (twoColumns ? 2 : 1);
  }
  if (twoColumns) {
    // Half the job plus the objects' extent must stay within 32000. With a fitted length capped at
    // 30000, an extent of 17000 just passes (15000 + 17000) and 17001 is refused.
    if (length / 2 + extent > 32000) {
      plat::MessageBox(parent, Res(kTwoColumnsTooLong), {}, plat::MB_OK | plat::MB_ICONERROR);
      // The fitted-length bit can accompany the cancelled bit, so callers should test for a
      // negative result rather than compare with kPrintDialogCancelled.
      return flags | kPrintDialogCancelled;
    }
    // Beyond 9980 a fitted column with its margin of 20 exceeds 10000. An extent of 9981 gives a
    // job of 20002, which is cut to 20000 once the user accepts the overlap.
    if (dlg.m_bAutoLength && extent > 9980) {
      if (plat::MessageBox(parent, Res(kTwoColumnsOverlap), {}, plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION) !=
          plat::IDOK)
        return flags | kPrintDialogCancelled;
      length = std::min(length, 20000);
    }
  }
  std::int32_t width = SettingsPage(app, model).second;
  // Must run before StorePage. A fitted length comes from the objects rather than the paper, so it
  // has no paper margin to lose.
  if (IsTubeModel(model) && !dlg.m_bAutoLength) length -= 40;
  StorePage(doc, length, width);
  doc.UpdatePageUnits();

  g_nPrintKind = dlg.m_nContent;
  // Strip 1 alone is the default, which range 1 keeps; range 0 runs from strip 1 to the last of
  // two or three.
  app.m_firstStrip = app.m_lastStrip = 1;
  if (doc.m_layoutMode == 1) {
    switch (dlg.m_nRange) {
      case 0: app.m_lastStrip = doc.m_stripCount == 3 ? 3 : 2; break;
      case 2: app.m_firstStrip = app.m_lastStrip = 2; break;
      case 3: app.m_firstStrip = app.m_lastStrip = 3; break;
      default: break;
    }
  }
  if (app.AppDevMode) SetPublicI16(*app.AppDevMode, plat::dmoff::Copies, dlg.m_nCopies);
  // Passing the same model twice takes BindModelPrinter's same-model branch, which applies the
  // settings instead of building them for a newly chosen model.
  app.BindModelPrinter(model, model);
  if (dlg.m_nDbRows == 1) {
    flags |= kPrintDialogMarkedRows;
    app.m_selectedRows = 1;
  }
  // Three copies with both flag bits set give 0x00030003. The casts through unsigned types keep
  // the copies in the upper half, clear of the flags.
  return flags | std::int32_t(std::uint32_t(std::uint16_t(dlg.m_nCopies)) << 16);
}
