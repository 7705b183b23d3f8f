#pragma once
// The pane the main frame shows its label document in until the layout view takes its place:
// the sheet at the document's zoom, the document's objects drawn on it, and the document's view
// seam (selection, current colour) for the frame and the bars.

#include "design/document/document_view.h"
#include "platform/ui/frame_window.h"

class CTavikDoc;

class CLabelPane : public plat::ScrollView, public CDocumentView {
 public:
  explicit CLabelPane(CTavikDoc* doc) : m_pDoc(doc) {}

  CTavikDoc* GetDocument() const override { return m_pDoc; }
  bool IsLayoutView() const override { return true; }
  int GetCurColor() const override { return m_nCurColor; }
  void SetCurColor(int index) override { m_nCurColor = index; }
  void InvalidateAll() override { Invalidate(); }
  void OnUpdate(CDocumentView*, int, CFrame*) override { UpdateSheet(); }

  // The zoom in percent; the sheet is laid out again.
  void SetZoomPercent(int zoom);
  int GetZoomPercent() const { return m_zoom; }
  // Whether a page of the size (0.1 mm) can be shown at the zoom: its pixels stay within the
  // coordinate range of the drawing layer.
  bool CheckZoomFits(int lengthUnits, int widthUnits, int zoom) const;
  // Pixels of the sheet at the current zoom (0.1 mm units at 96 dots an inch).
  plat::Size SheetPixels() const;
  void UpdateSheet();

  void OnDraw(plat::PaintSurface& surface) override;
  void OnSize(int cx, int cy) override;

 private:
  CTavikDoc* m_pDoc;
  int m_zoom = 100;
  int m_nCurColor = 1;
};
