#include "design/printing/print_document.h"

#include "design/document/tavik_doc.h"

const CTavikDoc& PrintDocument() {
  if (const CDocumentFrame* frame = CTavikDoc::GetMainFrame())
    if (const CDocumentView* view = frame->GetActiveView())
      if (const CTavikDoc* doc = view->GetDocument()) return *doc;
  static const CTavikDoc* defaults = new CTavikDoc;
  return *defaults;
}
