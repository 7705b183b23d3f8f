/*
 * Resolves which document a job takes its page from: PrintingDocument sets a shared pointer that
 * PrintDocument tries before the active view, and its destructor restores the previous one, so
 * nested scopes must end in reverse order.
 */
#include "design/printing/print_document.h"

#include "design/document/tavik_doc.h"

namespace {
const CTavikDoc* g_printingDocument = nullptr;
}

PrintingDocument::PrintingDocument(const CTavikDoc& doc) : previous_(g_printingDocument) { g_printingDocument = &doc; }
PrintingDocument::~PrintingDocument() { g_printingDocument = previous_; }

const CTavikDoc& PrintDocument() {
  if (g_printingDocument != nullptr) return *g_printingDocument;
  if (const CDocumentFrame* frame = CTavikDoc::GetMainFrame())
    if (const CDocumentView* view = frame->GetActiveView())
      if (const CTavikDoc* doc = view->GetDocument()) return *doc;
  // Created on first need and kept, so the returned reference stays valid.
  static const CTavikDoc* defaults = new CTavikDoc;
  return *defaults;
}
