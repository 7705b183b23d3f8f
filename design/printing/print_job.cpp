// The label's print job on the printer device context.

#include "design/printing/print_job.h"

#include <vector>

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

// Where a split label is cut apart, drawn over strip `strip` (1 to 3): in split-page mode 1 with
// output mode 2 the strips' overlap edges in black; in split-page mode 2 with output mode 4 the
// cut pass's two halves' outer edges in the cut colour, meeting at half the page length.
void DrawSplitCutLines(plat::Dc& dc, const CTavikDoc& doc, int strip, int printPass) {
  const int w = doc.m_pageWidth, l = doc.m_pageLength;
  auto line = [&dc](int x0, int y0, int x1, int y1) {
    dc.MoveTo({x0, y0});
    dc.LineTo({x1, y1});
  };
  if (doc.m_layoutMode == 1 && doc.m_outputMode == 2) {
    std::vector<int> across;
    if (strip == 1) across = {w - 1};
    if (strip == 2) across = doc.m_stripCount == 3 ? std::vector<int>{w - 99, 2 * w - 101} : std::vector<int>{w - 99};
    if (strip == 3) across = {2 * w - 199};
    dc.SelectStockObject(plat::BLACK_PEN);
    for (int c : across) {
      if (doc.m_orientation == 1) line(c, 0, c, 30000);
      if (doc.m_orientation == 2) line(0, c, 30000, c);
    }
  } else if (doc.m_layoutMode == 2 && doc.m_outputMode == 4 && printPass == 2) {
    const plat::SavedDc saved(dc);
    dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, 0x02CCCC33));
    dc.SetROP2(plat::R2_COPYPEN);
    const int h = l / 2;
    if (doc.m_orientation == 1) {
      line(w - 1, 0, w - 1, h);
      line(1, h, 1, l);
    }
    if (doc.m_orientation == 2) {
      line(0, w - 1, h, w - 1);
      line(h, 1, l, 1);
    }
  }
}

// Page `page` of the job: a strip moved by its offset, or one ink's page.
void DrawJobPage(plat::Dc& dc, CTavikDoc& doc, const PrintJobRequest& request, unsigned page) {
  const bool byInk = !request.inkPages.empty();
  const int strip = byInk ? 0 : int(page) - 1;
  MapLabelPage(dc, doc, {strip * request.stripStepX, strip * request.stripStepY});
  doc.Draw(dc, nullptr, byInk ? request.inkPages[page - 1] : request.inkSelector);
  if (!byInk) DrawSplitCutLines(dc, doc, strip + 1, request.printPass);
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
  sink.OnJobEnded();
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
