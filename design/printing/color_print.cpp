// The colour print commands' road: the ink-colour job and its job kinds, per copy.

#include "design/printing/color_print.h"

#include <algorithm>

#include "design/document/tavik_doc.h"
#include "design/printing/driver_job_settings.h"
#include "design/printing/print_dialog_run.h"
#include "design/printing/print_document.h"
#include "design/printing/printer_models.h"
#include "design/printing/used_inks.h"
#include "design/shell/tavik_app.h"
#include "platform/spool/devmode.h"
#include "platform/ui/ui_types.h"

namespace {

constexpr std::uint32_t kCannotFindPrinterDrivers = 34054;
constexpr std::uint32_t kCouldNotStartPrintJob = 61702;
constexpr std::uint32_t kNoColourPrintOnModel = 43496;

void Show(std::uint32_t messageId) {
  if (auto& box = theApp().m_messageBox) box(messageId);
}

// Binds the current model's printer again. Callers change m_printMode, the print pass or the page
// length first and then call this, and they treat false as a failed job.
bool BindAgain() {
  CTavikApp& app = theApp();
  return app.BindModelPrinter(app.m_modelFlags, app.m_modelFlags);
}

bool InBits(int bit, int first, int last) { return bit >= first && bit <= last; }

enum class ColourJob { None, Model3, TwoPass, TwoPassB };

// Model bit 3 has its own job whatever the mode is. For the rest the mode decides: bit 16 gives
// TwoPassB in colour mode, but in adjustment mode it gives TwoPass, and only if the driver version
// makes it a new driver model. Bits 5 to 8 and 11 to 13 give TwoPassB in both modes.
ColourJob ColourJobOf(ModelFlags model, int mode, int driverVersion) {
  const int bit = SingleModelBit(model);
  if (bit == 3) return ColourJob::Model3;
  const bool b = InBits(bit, 5, 8) || InBits(bit, 11, 13);
  if (mode == kColourPrintMode) return b || InBits(bit, 16, 35) ? ColourJob::TwoPassB : ColourJob::None;
  if (mode != kColourAdjustPrintMode) return ColourJob::None;
  if (b || InBits(bit, 17, 19)) return ColourJob::TwoPassB;
  if (IsNewDriverModel(std::uint32_t(model), std::uint32_t(model >> 32), driverVersion)) return ColourJob::TwoPass;
  return ColourJob::None;
}

// The ink-colour job: one page per used ink; the view draws nothing meanwhile.
PrintCommandResult PrintByInkColor(CTavikDoc& doc, const PrintCommandUi& ui) {
  CTavikApp& app = theApp();
  app.m_bInkJobRunning = true;
  const PrintCommandResult result = PrintJob(doc, ui, InkPageSelectors(app));
  app.m_bInkJobRunning = false;
  return result;
}

// The colour job ended: the settings back to those of a single-colour job.
bool EndColourJob() {
  CTavikApp& app = theApp();
  app.m_printMode = 0;
  app.m_bInkJobRunning = false;
  return BindAgain();
}

PrintCommandResult RunModel3ColorJob(CTavikDoc& doc, const PrintCommandUi& ui) {
  theApp().ApplyModel3DevMode();
  PrintCommandResult result = PrintByInkColor(doc, ui);
  // EndColourJob stands first in the condition so that it runs even after a failed job. Its own
  // failure replaces only Printed, so an earlier cancel or error is still what the caller sees.
  if (!EndColourJob() && result == PrintCommandResult::Printed) result = PrintCommandResult::Failed;
  return result;
}

PrintCommandResult RunColorAndCutJobs(CTavikDoc& doc, const PrintCommandUi& ui, bool contentVariant) {
  CTavikApp& app = theApp();
  const bool prepared = contentVariant ? app.PrepareTwoPassDevModeB() : app.PrepareTwoPassDevMode();
  if (!prepared) {
    // The driver did not take the colour job's settings: nothing may print on them.
    Show(kCouldNotStartPrintJob);
    // The raised flag also ends the page and copy loops in PrintInColour.
    g_bPrintAbort = true;
    EndColourJob();
    return PrintCommandResult::Failed;
  }
  PrintCommandResult result = PrintByInkColor(doc, ui);
  if (!EndColourJob() && result == PrintCommandResult::Printed) result = PrintCommandResult::Failed;
  // The cut pass follows only a printed colour job whose print kind is 0, with no abort raised.
  // The printer is then bound once more under pass 2, with m_printMode already 0 from
  // EndColourJob, and the second job goes out without ink selectors.
  if (result != PrintCommandResult::Printed || g_nPrintKind != 0 || g_bPrintAbort) return result;
  g_nPrintPass = 2;
  if (!BindAgain()) return PrintCommandResult::Failed;
  result = PrintJob(doc, ui);
  app.LockPrinterSettings();
  return result;
}

}  // namespace

// GetNthUsedInkColor counts from 1, so the flags are counted first and then asked for by rank.
// With two slots set and m_processColor on, the list is the first ink, the second ink, 0. With
// nothing set it is empty.
std::vector<int> InkPageSelectors(const CTavikApp& app) {
  int inks = 0;
  for (int slot = 1; slot < CTavikApp::kUsedColorFlags; ++slot) inks += app.m_usedColor[std::size_t(slot)] != 0;
  std::vector<int> pages;
  for (int p = 1; p <= inks; ++p) pages.push_back(app.GetNthUsedInkColor(p));
  if (app.m_processColor) pages.push_back(0);
  return pages;
}

// Uses the same choice as DispatchPrintJob, so the check made up front and the dispatch agree for
// the same model, mode and driver version.
bool HasColourJob(ModelFlags model, int mode, int driverVersion) {
  return ColourJobOf(model, mode, driverVersion) != ColourJob::None;
}

// Reads the mode from the application, and EndColourJob clears it, so the caller has to set
// m_printMode again before each call.
PrintCommandResult DispatchPrintJob(CTavikDoc& doc, const PrintCommandUi& ui) {
  const CTavikApp& app = theApp();
  switch (ColourJobOf(app.m_modelFlags, app.m_printMode, app.DriverLayoutVersion)) {
    case ColourJob::Model3: return RunModel3ColorJob(doc, ui);
    case ColourJob::TwoPass: return RunColorAndCutJobs(doc, ui, false);
    case ColourJob::TwoPassB: return RunColorAndCutJobs(doc, ui, true);
    case ColourJob::None: break;
  }
  return PrintCommandResult::NotAvailable;
}

PrintCommandResult PrintInColour(CTavikDoc& doc, int mode, const PrintCommandUi& ui) {
  CTavikApp& app = theApp();
  const ModelFlags model = app.m_modelFlags;
  if (doc.m_outputMode == 2) return PrintCommandResult::NotAvailable;
  // A model without a colour job would print nothing: say so rather than stay silent. The
  // adjustment mode is for the models whose driver takes the adjustments.
  if (!HasColourJob(model, mode, app.DriverLayoutVersion) ||
      (mode == kColourAdjustPrintMode && !app.HasNewDriverModel())) {
    Show(kNoColourPrintOnModel);
    return PrintCommandResult::NotAvailable;
  }
  const PrintingDocument printing(doc);
  if (app.SelectModelPrinter(model) == 0) {
    Show(kCannotFindPrinterDrivers);
    return PrintCommandResult::NoPrinter;
  }
  // A kind of -1 is not 0, so no cut pass follows unless the kind is set to 0 before the jobs
  // start.
  g_nPrintKind = -1;
  g_nPrintPass = 1;
  app.m_selectedRows = 0;
  app.m_bCardOutput = 0;
  app.LockPrinterSettings();
  if (app.AppDevMode == nullptr || DefaultPageLength(*app.AppDevMode) != doc.m_pageLength) {
    if (!BindAgain()) {
      Show(kCouldNotStartPrintJob);
      ResetPrintState();
      return PrintCommandResult::Failed;
    }
    app.LockPrinterSettings();
  }
  FindUsedInkColors(doc);
  // Set before the dialog runs, because the adjustment dialog reads m_printMode while it
  // initialises. Each way out from here on puts it back to 0.
  app.m_printMode = mode;
  const std::int32_t choice = ui.printDialog ? ui.printDialog() : 0;
  if (choice < 0) {
    app.m_printMode = 0;
    ResetPrintState();
    return PrintCommandResult::Cancelled;
  }
  // The upper 16 bits of the choice are the copy count: 0x00030000 means 3 copies. Without a
  // dialog there is one copy and no option bits.
  const int copies = ui.printDialog ? std::int16_t(std::uint32_t(choice) >> 16) : 1;
  // The command repeats the whole job per copy: the printer makes one of each.
  if (app.AppDevMode != nullptr) SetPublicI16(*app.AppDevMode, plat::dmoff::Copies, 1);

  PrintCommandResult result = PrintCommandResult::Printed;
  const int pages = ui.buildPage ? std::max(ui.pageCount, 0) : 1;
  // Kept aside because the kind is a global that a job may change; it is put back for each page,
  // together with pass 1, since a cut pass leaves the pass at 2.
  const std::int16_t chosenKind = g_nPrintKind;
  for (int copy = 0; copy < copies && !g_bPrintAbort; ++copy) {
    for (int page = 0; page < pages; ++page) {
      // Each sheet page prints by ink with the content the dialog chose.
      g_nPrintKind = chosenKind;
      g_nPrintPass = 1;
      if (ui.buildPage) ui.buildPage(page);
      // Measured after buildPage, so the length fits the page just built, and before BindAgain, so
      // the printer is bound with it. The adjustment mode compares whole millimetres: a length of
      // 1234 against 123 mm counts as equal and changes nothing.
      if (choice & kPrintDialogFittedLength) {
        const std::int32_t length = FittedJobLength(doc, model);
        const bool differs =
            mode == kColourAdjustPrintMode ? length / 10 != doc.m_pageLengthMm : length != doc.m_pageLength;
        if (differs) {
          doc.m_pageLength = length;
          doc.UpdatePageUnits();
        }
      }
      app.m_printMode = mode;
      if (!BindAgain()) {
        Show(kCouldNotStartPrintJob);
        result = PrintCommandResult::Failed;
        break;
      }
      const PrintCommandResult job = DispatchPrintJob(doc, ui);
      // The first result other than Printed is kept, so a later page that prints cannot hide it.
      if (result == PrintCommandResult::Printed) result = job;
      if (g_bPrintAbort) break;
    }
    // The break above leaves only the page loop; this one stops the remaining copies after a
    // failure.
    if (result == PrintCommandResult::Failed) break;
  }
  app.m_printMode = 0;
  if (!EndPrintCommand(doc, ui, choice) && result == PrintCommandResult::Printed) result = PrintCommandResult::Failed;
  ResetPrintState();
  return result;
}
