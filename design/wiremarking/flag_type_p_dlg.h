#pragma once
// "Wire & Cable Marking Wizard" for the flag labels (kinds 2 I, 3 P and 4 T): built as the
// wrap-around wizard, with its own control ids, pages and checks, and the marking preview turned
// half round more when the shape page shows the marker upside down.

#include <memory>

#include "design/wiremarking/wire_wizard_of.h"

class CFlagTypeP;
class CFlagpPage2;

// The flag wizard's shape page: besides its value boxes it writes its half of the pages into a
// label (CFlagTypeP::ApplyWizardPages) and says whether the marker is shown upside down.
class CFlagShapePage : public WireShapePage {
 public:
  using WireShapePage::WireShapePage;
  virtual void ApplyTo(CFlagTypeP& label) const = 0;
  virtual bool UpsideDown() const = 0;
};

class CFlagTypePDlg;
extern template class WireWizardOf<CFlagTypePDlg, CFlagTypeP, CFlagShapePage, CFlagpPage2>;

class CFlagTypePDlg : public WireWizardOf<CFlagTypePDlg, CFlagTypeP, CFlagShapePage, CFlagpPage2> {
 public:
  static constexpr unsigned IDD = 285;
  static constexpr unsigned IDC_TAB = 1934;
  static constexpr unsigned IDC_MARKING_PREVIEW = 1986;
  static constexpr unsigned IDC_LABEL_PREVIEW = 1984;
  static constexpr unsigned IDC_PLACEMENT_PREVIEW = 1989;
  static constexpr unsigned IDC_MARKING_FRAME = 1980;
  static constexpr unsigned IDC_LABEL_FRAME = 1932;
  static constexpr unsigned IDC_PLACEMENT_FRAME = 1979;
  static constexpr unsigned IDC_VSCROLL = 2023;
  static constexpr unsigned IDC_HSCROLL = 2022;
  static constexpr unsigned IDC_HEADER = 1925;
  static constexpr unsigned IDC_TITLE = 2164;
  static constexpr unsigned IDC_DESCRIPTION = 2163;
  static constexpr unsigned IDC_PLACEMENT_NOTE = 2167;
  static constexpr unsigned IDC_SHAPE_TAB_FRAME = 2165;
  static constexpr unsigned IDC_DIAGRAM_FRAME = 1933;
  static constexpr unsigned IDD_SHAPE_PAGE = 286;

  explicit CFlagTypePDlg(plat::Window* parent = nullptr);

 protected:
  unsigned CheckTextPage() override;
  std::unique_ptr<CFrame> PreviewCopy(int mode, int* rotation) override;
  unsigned TryPages(unsigned* focus) override;
  void ApplyToLabel() override;
  bool LayoutAfterMove(int mode) const override;

 private:
  // The marking preview's extra half turn when the shape page shows the marker upside down.
  int MarkingPreviewHalfTurns() const;
};
