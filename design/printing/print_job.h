#pragma once
// The label's print job: the document's pages drawn at 1/10 mm on the printer device context of
// a printer of the store, one spooler document, with progress and a cancel that aborts the
// document in the driver between pages.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/bitmap.h"

class CTavikDoc;

// Set by a cancel (or a failed job) and cleared by each new progress dialog; stays set after a
// cancelled job until the next one starts.
extern bool g_bPrintAbort;

// What a job tells whoever shows its progress, and asks of it.
class PrintJobProgress {
 public:
  virtual ~PrintJobProgress() = default;
  // Before the document starts: the spooler document name, the printer and its port.
  virtual void OnJobStarted(const std::u16string& /*documentName*/, const std::u16string& /*printer*/,
                            const std::u16string& /*port*/) {}
  // Before each page is drawn; `page` is the strip's number.
  virtual void OnPage(unsigned /*page*/) {}
  // After each page: false stops the job (the user cancelled). Pumps the user's messages.
  virtual bool Continue() { return !g_bPrintAbort; }
  // After the document ended, printed or not, once for every OnJobStarted.
  virtual void OnJobEnded() {}
};

struct PrintJobRequest {
  std::u16string printerName;
  std::vector<std::uint8_t> devmode;  // the job's settings; empty: the printer's own
  std::u16string documentName;        // cut to 31 characters for the spooler
  unsigned firstPage = 1, lastPage = 1;  // one page per strip
  int stripStepX = 0, stripStepY = 0;    // where strip n + 1 starts after strip n, in 1/10 mm
  int inkSelector = 100;              // 100 draws every colour black, 0 as it is, 1..13 one ink
  int printPass = 1;                  // 1 print pass, 2 cut pass
  // The ink-colour job: one page per entry, drawn with that ink selector, in place of the strips.
  std::vector<int> inkPages;
};

enum class PrintJobResult {
  Printed,     // every page reached the port
  NotStarted,  // no printer device context, or the document did not start
  Cancelled,   // the user stopped it; the driver ended the document as aborted
  Failed,      // a page or the document's end failed; the job was aborted
  Refused,     // failed because the printer's address refused the port's connection
  Reset,       // failed because the printer reset the connection while the job was being sent
};

// Runs one job. Without a main window (printing from the command line) the document draws for
// the job's length as it does under one.
PrintJobResult RunPrintJob(CTavikDoc& doc, const PrintJobRequest& request, PrintJobProgress* progress = nullptr);

// Page `page` (a strip's number) of the job `request` describes, drawn as the job draws it onto a
// white picture of the printer's printable dots: what the printer gets. No picture when the
// printer has no device context.
plat::Bitmap RenderJobPage(CTavikDoc& doc, const PrintJobRequest& request, unsigned page);

// The spooler's document name: at most 31 characters.
std::u16string SpoolDocumentName(std::u16string_view title);
