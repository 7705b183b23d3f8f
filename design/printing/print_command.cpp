// The single-colour print road and the command line's print.

#include "design/printing/print_command.h"

#include <algorithm>

#include "design/document/tavik_doc.h"
#include "design/printing/devmode_merge.h"
#include "design/printing/driver_job_settings.h"
#include "design/printing/print_dialog_run.h"
#include "design/printing/print_document.h"
#include "design/printing/used_inks.h"
#include "design/shell/setting_table.h"
#include "design/shell/tavik_app.h"
#include "design/shell/tavik_cmd_line_info.h"
#include "platform/base/path.h"
#include "platform/spool/dev_names.h"
#include "platform/spool/printer.h"
#include "platform/spool/printer_store.h"
#include "platform/ui/ui_types.h"

namespace {

constexpr std::uint32_t kCannotFindPrinterDrivers = 34054;
constexpr std::uint32_t kReplaceVinylForBordering = 34125;
constexpr std::uint32_t kReplaceCardCutData = 34267;
constexpr std::uint32_t kCouldNotStartPrintJob = 61702;
// Why a print named on the command line did not start: each cause its own text.
constexpr std::uint32_t kLabelFileMissing = 43480;
constexpr std::uint32_t kLabelFileUnreadable = 43481;
constexpr std::uint32_t kPrinterMissing = 43482;
constexpr std::uint32_t kJobNotSent = 43483;
constexpr std::uint32_t kConnectionRefused = 43484;
constexpr std::uint32_t kConnectionReset = 43489;

void Show(std::uint32_t messageId) {
  if (auto& box = theApp().m_messageBox) box(messageId);
}

// A message whose text names something ("%1").
void ShowNaming(std::uint32_t messageId, std::u16string_view name) {
  CTavikDoc::ShowMessage(messageId, plat::MB_OK | plat::MB_ICONEXCLAMATION, CTavikApp::LoadStringNaming(messageId, name));
}

// Bound again to the same model: the settings follow the document's current page and pass.
bool BindAgain() {
  CTavikApp& app = theApp();
  return app.BindModelPrinter(app.m_modelFlags, app.m_modelFlags);
}

// The strips a job prints: one page, or in split-page mode 1 the chosen strips of two or three.
void SetStrips(const CTavikDoc& doc, PrintJobRequest& request) {
  if (doc.m_layoutMode != 1) return;
  const int strips = doc.m_stripCount == 3 ? 3 : 2;
  const CTavikApp& app = theApp();
  const int first = app.m_firstStrip >= 1 ? app.m_firstStrip : 1;
  const int last = app.m_lastStrip >= first ? app.m_lastStrip : strips;
  request.firstPage = unsigned(std::min(first, strips));
  request.lastPage = unsigned(std::min(last, strips));
  // Neighbouring strips overlap by 100 units across the tape.
  const int step = doc.m_pageWidth - 100;
  (doc.m_orientation == 1 ? request.stripStepX : request.stripStepY) = step;
}

// The settings of a job on a printer the user named that is not the model's: the label's
// settings taken in by that printer's driver, so that the label keeps its page, length and job
// settings there rather than printing on the printer's own page. None when the printer does not
// open or its driver refuses them.
std::optional<std::vector<std::uint8_t>> PrintToDevMode(const std::u16string& printer,
                                                        const std::vector<std::uint8_t>& labelSettings) {
  const auto handle = plat::OpenSpoolPrinter(printer, plat::PrinterAccess::Default);
  if (!handle) return std::nullopt;
  const std::int32_t size = handle->DocumentProperties({}, {}, 0);
  if (size < 0) return std::nullopt;
  std::vector<std::uint8_t> devmode(static_cast<std::size_t>(size));
  if (!MergeDevMode(handle.get(), devmode, labelSettings)) return std::nullopt;
  return devmode;
}

// The job the locked printer settings make of `doc` (its strips, or one page per ink selector of
// `inkPages`); none without a bound printer.
std::optional<PrintJobRequest> LockedJobRequest(const CTavikDoc& doc, const std::u16string& printTo,
                                                const std::u16string& cardFile, std::vector<int> inkPages) {
  CTavikApp& app = theApp();
  std::optional<plat::DevNames> names;
  if (app.AppDevNames != nullptr) names = plat::DevNames::Parse(*app.AppDevNames);
  if (!names || app.AppDevMode == nullptr) return std::nullopt;
  PrintJobRequest request;
  request.printerName = names->device;
  request.devmode = *app.AppDevMode;
  if (!printTo.empty() && printTo != names->device) {
    std::optional<std::vector<std::uint8_t>> there = PrintToDevMode(printTo, request.devmode);
    if (!there) return std::nullopt;
    request.printerName = printTo;
    request.devmode = std::move(*there);
  }
  request.documentName = doc.GetTitle();
  if (app.m_bCardOutput != 0 && inkPages.empty() && !cardFile.empty()) {
    const plat::PathParts parts = plat::SplitPath(cardFile);
    request.documentName = parts.name + parts.extension;
  }
  request.printPass = g_nPrintPass;
  request.inkPages = std::move(inkPages);
  if (request.inkPages.empty()) SetStrips(doc, request);
  app.ReadPrinterResolution();
  // Cut outlines print two of the printer's dots wide.
  g_nCutPenWidth = app.TwoDotSize;
  return request;
}

}  // namespace

PrintCommandResult PrintJob(CTavikDoc& doc, const PrintCommandUi& ui, std::vector<int> inkPages) {
  // "Only Cut Shape" of a cut or print-and-cut label is the cut pass.
  if (g_nPrintPass == 1 && (doc.m_outputMode == 2 || doc.m_outputMode == 4) && g_nPrintKind == 2) g_nPrintPass = 2;
  const std::optional<PrintJobRequest> request = LockedJobRequest(doc, ui.printTo, ui.cardFile, std::move(inkPages));
  if (!request) {
    Show(kCouldNotStartPrintJob);
    g_bPrintAbort = true;
    return PrintCommandResult::NotStarted;
  }
  switch (RunPrintJob(doc, *request, ui.progress)) {
    case PrintJobResult::Printed: return PrintCommandResult::Printed;
    case PrintJobResult::Cancelled: return PrintCommandResult::Cancelled;
    case PrintJobResult::Failed: return PrintCommandResult::Failed;
    case PrintJobResult::Refused: return PrintCommandResult::Refused;
    case PrintJobResult::Reset: return PrintCommandResult::Reset;
    case PrintJobResult::NotStarted: break;
  }
  Show(kCouldNotStartPrintJob);
  g_bPrintAbort = true;
  return PrintCommandResult::NotStarted;
}

namespace {

// The second pass runs only after a whole first job of content 0.
PrintCommandResult SecondPass(CTavikDoc& doc, const PrintCommandUi& ui, PrintCommandResult first) {
  if (first != PrintCommandResult::Printed || g_nPrintKind != 0 || g_bPrintAbort) return first;
  CTavikApp& app = theApp();
  if (doc.m_outputMode == 2) {
    const std::uint32_t question = app.m_bCardOutput ? kReplaceCardCutData : kReplaceVinylForBordering;
    if (ui.askOkCancel && !ui.askOkCancel(question)) {
      g_nPrintPass = 1;
      g_bPrintAbort = true;
      // On the memory card Cancel keeps only the cutting data, which the first job wrote.
      return app.m_bCardOutput ? first : PrintCommandResult::Cancelled;
    }
  }
  app.m_printMode = 0;
  g_nPrintPass = 2;
  if (!BindAgain()) return PrintCommandResult::Failed;
  const PrintCommandResult second = PrintJob(doc, ui);
  app.LockPrinterSettings();
  return second;
}

}  // namespace

void ChooseDirectContent(const CTavikDoc& doc) {
  const bool cutOnly = doc.IsCutDataOnly() == 1;
  int content = cutOnly ? 2 : 1;
  if ((doc.m_outputMode == 2 || doc.m_outputMode == 4) && !cutOnly && doc.HasCutData()) content = 0;
  if (doc.m_outputMode == 1) content = 1;
  // The cut pass of a cut-only label follows from the content (the print road's rule).
  g_nPrintKind = std::int16_t(content);
  CTavikApp& app = theApp();
  app.m_firstStrip = 1;
  app.m_lastStrip = doc.m_layoutMode == 1 ? (doc.m_stripCount == 3 ? 3 : 2) : 1;
}

void ResetPrintState() {
  CTavikApp& app = theApp();
  app.m_firstStrip = app.m_lastStrip = 0;
  g_nPrintKind = -1;
  g_nPrintPass = 1;
  app.m_selectedRows = 0;
  app.m_bCardOutput = 0;
}

PrintCommandResult PrintFeatureNotAvailable() { return PrintCommandResult::NotAvailable; }

PrintCommandResult PrintSingleColour(CTavikDoc& doc, const PrintCommandUi& ui) {
  CTavikApp& app = theApp();
  const PrintingDocument printing(doc);
  if (app.SelectModelPrinter(app.m_modelFlags) == 0) {
    Show(kCannotFindPrinterDrivers);
    return PrintCommandResult::NoPrinter;
  }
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
  app.m_printMode = 0;
  const std::int32_t choice = ui.printDialog ? ui.printDialog() : 0;
  if (choice < 0) {
    ResetPrintState();
    return PrintCommandResult::Cancelled;
  }

  const auto printOnce = [&doc, &ui] {
    if (doc.m_outputMode != 1 && doc.m_outputMode != 2 && doc.m_outputMode != 4) return PrintCommandResult::NotAvailable;
    g_nPrintPass = 1;
    PrintCommandResult result = PrintJob(doc, ui);
    if (!BindAgain() && result == PrintCommandResult::Printed) result = PrintCommandResult::Failed;
    if (doc.m_outputMode != 1) result = SecondPass(doc, ui, result);
    return result;
  };
  PrintCommandResult result = PrintCommandResult::NotAvailable;
  const int pages = ui.buildPage ? std::max(ui.pageCount, 0) : 1;
  const std::int16_t chosenKind = g_nPrintKind;
  for (int page = 0; page < pages; ++page) {
    if (ui.buildPage) {
      // Each sheet page prints with the content the dialog chose and the settings of its length.
      g_nPrintKind = chosenKind;
      g_nPrintPass = 1;
      ui.buildPage(page);
      if (!BindAgain()) {
        result = PrintCommandResult::Failed;
        break;
      }
      app.LockPrinterSettings();
    }
    // The dialog chose the rows marked in the database window. The cut pass of a row leaves the
    // settings of a cut plot bound: each row binds the settings of its print pass again.
    const auto printRow = [&printOnce] {
      g_nPrintPass = 1;
      return BindAgain() ? printOnce() : PrintCommandResult::Failed;
    };
    result = app.m_selectedRows != 0 && ui.printRows ? ui.printRows(printRow) : printOnce();
    if (result != PrintCommandResult::Printed) break;
  }
  if (!EndPrintCommand(doc, ui, choice) && result == PrintCommandResult::Printed) result = PrintCommandResult::Failed;
  ResetPrintState();
  return result;
}

bool EndPrintCommand(CTavikDoc& doc, const PrintCommandUi& ui, std::int32_t choice) {
  CTavikApp& app = theApp();
  bool bound = true;
  // The dialog laid the two columns along one page of double length: the user edits one again.
  if (ui.printDialog && doc.m_layoutMode == 2) {
    RestoreSingleColumnPage(doc, app.m_modelFlags, (choice & kPrintDialogFittedLength) != 0);
    bound = BindAgain();
  }
  // The screen shows the sheet colour the settings hold now, whatever the job drew with.
  std::uint32_t sheet = RGB(255, 255, 255);
  app.GetRegSetting(kSetSheetColor, &sheet);
  app.ResetScreenColors(sheet);
  return bound;
}

std::vector<plat::Bitmap> PreviewPages(CTavikDoc& doc) {
  const PrintingDocument printing(doc);
  const std::int16_t previousPass = g_nPrintPass;
  g_nPrintPass = 1;
  const std::optional<PrintJobRequest> request = LockedJobRequest(doc, {}, {}, {});
  g_nPrintPass = previousPass;
  std::vector<plat::Bitmap> pages;
  if (!request) return pages;
  for (unsigned page = request->firstPage; page <= request->lastPage; ++page)
    pages.push_back(RenderJobPage(doc, *request, page));
  return pages;
}

int PrintFileFromCommandLine(const std::filesystem::path& file, const std::u16string& printTo) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    ShowNaming(kLabelFileMissing, plat::FromFileSystemPath(file));
    return 1;
  }
  if (!printTo.empty() && !plat::OpenPrinter(printTo, plat::PrinterAccess::Default)) {
    ShowNaming(kPrinterMissing, printTo);
    return 1;
  }
  CTavikDoc doc;
  try {
    doc.LoadFromFile(file);
  } catch (const std::exception&) {
    ShowNaming(kLabelFileUnreadable, plat::FromFileSystemPath(file));
    return 1;
  }
  doc.SetTitle(file.filename().u16string());
  g_bPrintAbort = false;
  // The file's model (set by loading it) gets its printer and settings, as opening it does.
  CTavikApp& app = theApp();
  const PrintingDocument printing(doc);
  FindUsedInkColors(doc);
  // As a direct print chooses: a print-and-cut label sends its cut plot after the print.
  ChooseDirectContent(doc);
  // However the print ends (no printer, a refused binding), the state between commands follows.
  const struct ResetAtEnd {
    ~ResetAtEnd() { ResetPrintState(); }
  } reset;
  if (app.SelectModelPrinter(app.m_modelFlags) != 0 && !app.BindModelPrinter(0, app.m_modelFlags)) {
    Show(kCouldNotStartPrintJob);
    return 1;
  }
  PrintCommandUi ui;
  ui.printTo = printTo;
  return ReportCommandLinePrint(PrintSingleColour(doc, ui), printTo);
}

std::u16string PrintingPrinterName(const std::u16string& printTo) {
  const CTavikApp& app = theApp();
  if (printTo.empty() && app.AppDevNames != nullptr)
    if (const auto names = plat::DevNames::Parse(*app.AppDevNames)) return names->device;
  return printTo;
}

int ReportCommandLinePrint(PrintCommandResult result, const std::u16string& printTo) {
  // Without a window the message is all the user learns of a job that went wrong on its way.
  if (result == PrintCommandResult::Failed || result == PrintCommandResult::Refused ||
      result == PrintCommandResult::Reset) {
    // The job went to the printer's port and did not arrive: say which printer, and why.
    const std::uint32_t why = result == PrintCommandResult::Refused ? kConnectionRefused
                              : result == PrintCommandResult::Reset ? kConnectionReset
                                                                    : kJobNotSent;
    ShowNaming(why, PrintingPrinterName(printTo));
  } else if (result == PrintCommandResult::Cancelled) {
    Show(kCouldNotStartPrintJob);
  }
  return result == PrintCommandResult::Printed ? 0 : 1;
}

std::optional<int> RunShellPrint(const CTavikCmdLineInfo& info) {
  const bool print = info.m_nShellCommand == plat::CommandLineInfo::FilePrint ||
                     info.m_nShellCommand == plat::CommandLineInfo::FilePrintTo;
  if (!print || info.m_bPrep || info.m_bPrec || info.m_bPcopy) return std::nullopt;
  const std::u16string printTo =
      info.m_nShellCommand == plat::CommandLineInfo::FilePrintTo ? info.m_strPrinterName : std::u16string();
  return PrintFileFromCommandLine(std::filesystem::path(info.m_strFileName), printTo);
}
