#pragma once
// The document whose page and settings a job takes: that of the main frame's active view.

class CTavikDoc;

// The document being printed when a print runs without a window; else the active view's
// document; else a document with the default page (no main window yet, or a view without one).
const CTavikDoc& PrintDocument();

// Makes `doc` the document being printed for the object's lifetime (a print without a window).
class PrintingDocument {
 public:
  explicit PrintingDocument(const CTavikDoc& doc);
  ~PrintingDocument();
  PrintingDocument(const PrintingDocument&) = delete;
  PrintingDocument& operator=(const PrintingDocument&) = delete;

 private:
  const CTavikDoc* previous_;
};
