// The label's print job on the printer device context.

#include "design/printing/print_job.h"

#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "platform/ddi/printer_dc.h"
#include "platform/spool/print_jobs.h"

bool g_bPrintAbort = false;

namespace {

// Stands in for the main window while a job prints without one: the document draws only under
// a main frame.
class WindowlessFrame : public CDocumentFrame {};

class MainFrameForJob {
 public:
  MainFrameForJob() {
    if (CTavikDoc::GetMainFrame() == nullptr) {
      CTavikDoc::SetMainFrame(&frame_);
      installed_ = true;
    }
  }
  ~MainFrameForJob() {
    if (installed_) CTavikDoc::SetMainFrame(nullptr);
  }
  MainFrameForJob(const MainFrameForJob&) = delete;
  MainFrameForJob& operator=(const MainFrameForJob&) = delete;

 private:
  WindowlessFrame frame_;
  bool installed_ = false;
};

class PrintListForJob {
 public:
  explicit PrintListForJob(CTavikDoc& doc) : doc_(doc) { doc_.BuildPrintList(); }
  ~PrintListForJob() { doc_.ClearPrintList(); }
  PrintListForJob(const PrintListForJob&) = delete;
  PrintListForJob& operator=(const PrintListForJob&) = delete;

 private:
  CTavikDoc& doc_;
};

// The whole label page onto the whole printable page, so that the label's dots lie on the
// printer's head grid whatever its resolution along and across the tape. A later strip moves by
// its offset, converted to dots on the printer.
void MapLabelPage(plat::Dc& dc, const CTavikDoc& doc, plat::Point stripOffset) {
  const bool turned = doc.m_orientation == 1;
  dc.SetMapMode(plat::MM_ANISOTROPIC);
  dc.SetWindowOrg(0, 0);
  if (turned) dc.SetWindowExt(doc.m_pageWidth, doc.m_pageLength);
  else dc.SetWindowExt(doc.m_pageLength, doc.m_pageWidth);
  dc.SetViewportOrg(0, 0);
  dc.SetViewportExt(dc.GetDeviceCaps(plat::HORZRES), dc.GetDeviceCaps(plat::VERTRES));
  const plat::Point offset = dc.LPtoDP(stripOffset);
  dc.SetViewportOrg(-offset.x, -offset.y);
}

// Page `page` of the job: a strip moved by its offset, or one ink's page.
void DrawJobPage(plat::Dc& dc, CTavikDoc& doc, const PrintJobRequest& request, unsigned page) {
  const bool byInk = !request.inkPages.empty();
  const int strip = byInk ? 0 : int(page) - 1;
  MapLabelPage(dc, doc, {strip * request.stripStepX, strip * request.stripStepY});
  doc.Draw(dc, nullptr, byInk ? request.inkPages[page - 1] : request.inkSelector);
}

}  // namespace

plat::Bitmap RenderJobPage(CTavikDoc& doc, const PrintJobRequest& request, unsigned page) {
  auto printer = plat::PrinterDc::Create(request.printerName, request.devmode);
  if (!printer) return {};
  const plat::Dc& caps = printer->dc();
  const int width = caps.GetDeviceCaps(plat::HORZRES), height = caps.GetDeviceCaps(plat::VERTRES);
  if (width <= 0 || height <= 0) return {};
  // A raster that is the printer to the drawing code: its resolutions across and along the tape
  // and a printing device, so that every object takes the road it takes on the printer (a barcode
  // in whole printer dots rather than its screen picture stretched onto the page).
  plat::Dc dc = plat::Dc::CreateRaster(width, height);
  plat::DeviceCaps asPrinter = caps.Caps();
  asPrinter.bitsPixel = dc.GetDeviceCaps(plat::BITSPIXEL);
  dc.SetDeviceCaps(asPrinter);
  dc.FillSolidRect(plat::Rect{0, 0, width, height}, 0xFFFFFF);
  MainFrameForJob frame;
  const std::int16_t previousPass = g_nPrintPass;
  g_nPrintPass = std::int16_t(request.printPass);
  {
    PrintListForJob printList(doc);
    DrawJobPage(dc, doc, request, page);
  }
  g_nPrintPass = previousPass;
  return dc.GetCurrentBitmap().Clone();
}

std::u16string SpoolDocumentName(std::u16string_view title) { return std::u16string(title.substr(0, 31)); }

PrintJobResult RunPrintJob(CTavikDoc& doc, const PrintJobRequest& request, PrintJobProgress* progress) {
  PrintJobProgress quiet;
  PrintJobProgress& sink = progress != nullptr ? *progress : quiet;
  auto printer = plat::PrinterDc::Create(request.printerName, request.devmode);
  if (!printer) return PrintJobResult::NotStarted;
  const std::u16string name = SpoolDocumentName(request.documentName);
  std::u16string port;
  if (const auto record = printer->printer().GetRecord()) port = record->portName;

  MainFrameForJob frame;
  const std::int16_t previousPass = g_nPrintPass;
  g_nPrintPass = std::int16_t(request.printPass);
  PrintListForJob printList(doc);
  sink.OnJobStarted(name, request.printerName, port);

  PrintJobResult result = PrintJobResult::Printed;
  const std::uint32_t job = printer->StartDoc(name);
  if (job == 0) {
    result = PrintJobResult::NotStarted;
  } else {
    plat::Dc& dc = printer->dc();
    const bool byInk = !request.inkPages.empty();
    const unsigned first = byInk ? 1 : request.firstPage;
    const unsigned last = byInk ? unsigned(request.inkPages.size()) : request.lastPage;
    for (unsigned page = first; page <= last; ++page) {
      sink.OnPage(page);
      if (!printer->StartPage()) {
        result = PrintJobResult::Failed;
        break;
      }
      DrawJobPage(dc, doc, request, page);
      if (!printer->EndPage()) {
        result = PrintJobResult::Failed;
        break;
      }
      if (!sink.Continue()) {
        result = PrintJobResult::Cancelled;
        break;
      }
    }
    if (result == PrintJobResult::Printed) {
      // The document's end waits until the port has taken the job.
      if (!printer->EndDoc()) result = PrintJobResult::Failed;
    } else {
      printer->AbortDoc();
    }
  }
  if (result == PrintJobResult::Failed) {
    // The spooler keeps why the port gave up; a refused or reset connection is worth its own words.
    const auto info = plat::GetJob(job);
    if (info && info->socketError == plat::NetError::kRefused) result = PrintJobResult::Refused;
    if (info && info->socketError == plat::NetError::kReset) result = PrintJobResult::Reset;
  }
  if (result != PrintJobResult::Printed && result != PrintJobResult::Cancelled) g_bPrintAbort = true;
  g_nPrintPass = previousPass;
  return result;
}
