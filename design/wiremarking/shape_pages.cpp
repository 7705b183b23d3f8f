// The wizards' shape pages, each reading the label its wizard edits and asking it for the preview
// it shows.
#include "design/wiremarking/shape_pages.h"

#include "design/wiremarking/flagp_page1.h"
#include "design/wiremarking/wrap_around_page.h"

namespace {

// Draws the preview the wizard shows now again.
template <class Wizard>
void RedrawPreview(Wizard& w) {
  if (w.previewMode == 0) w.DrawMarkingPreview();
  else if (w.previewMode == 1) w.DrawLabelPreview();
  else if (w.previewMode == 2) w.DrawPlacementPreview();
}

}  // namespace

void RegisterWireShapePages() {
  CWrapAroundDlg::shapePageFactory = [](CWrapAroundDlg& wizard) -> std::unique_ptr<CWrapAroundShapePage> {
    if (wizard.label == nullptr) return nullptr;
    return std::make_unique<CWrapAroundPage1>(*wizard.label, [w = &wizard] { RedrawPreview(*w); }, &wizard);
  };
  CFlagTypePDlg::shapePageFactory = [](CFlagTypePDlg& wizard) -> std::unique_ptr<CFlagShapePage> {
    if (wizard.label == nullptr) return nullptr;
    return std::make_unique<CFlagpPage1>(*wizard.label, [w = &wizard] { RedrawPreview(*w); }, &wizard);
  };
}
