#pragma once
// "Wire & Cable Marking Wizard" for the wrap-around labels (kinds 0, 1, 5 and 6): the shape page
// and the text page on the tab control, the three previews, and OK's checks, trial on a copy and
// transfer into the label. Cancel leaves the label as it was.

#include <memory>

#include "design/wiremarking/wire_wizard_of.h"

class CWrapAround;
class CWrapAroundPage2;

// The wrap-around wizard's shape page: besides its value boxes it writes its half of the pages
// into a label (CWrapAround::ApplyWizardPages).
class CWrapAroundShapePage : public WireShapePage {
 public:
  using WireShapePage::WireShapePage;
  virtual void ApplyTo(CWrapAround& label) const = 0;
};

class CWrapAroundDlg;
extern template class WireWizardOf<CWrapAroundDlg, CWrapAround, CWrapAroundShapePage, CWrapAroundPage2>;

class CWrapAroundDlg : public WireWizardOf<CWrapAroundDlg, CWrapAround, CWrapAroundShapePage, CWrapAroundPage2> {
 public:
  static constexpr unsigned IDD = 296;
  static constexpr unsigned IDC_TAB = 2072;
  static constexpr unsigned IDC_MARKING_PREVIEW = 2132;
  static constexpr unsigned IDC_LABEL_PREVIEW = 2070;
  static constexpr unsigned IDC_PLACEMENT_PREVIEW = 2071;
  static constexpr unsigned IDC_MARKING_FRAME = 2082;
  static constexpr unsigned IDC_LABEL_FRAME = 2076;
  static constexpr unsigned IDC_PLACEMENT_FRAME = 2077;
  static constexpr unsigned IDC_VSCROLL = 2080;
  static constexpr unsigned IDC_HSCROLL = 2079;
  static constexpr unsigned IDC_HEADER = 2146;
  static constexpr unsigned IDC_TITLE = 2142;
  static constexpr unsigned IDC_DESCRIPTION = 2144;
  static constexpr unsigned IDC_PLACEMENT_NOTE = 2168;
  static constexpr unsigned IDC_SHAPE_TAB_FRAME = 2166;
  static constexpr unsigned IDC_DIAGRAM_FRAME = 2081;
  static constexpr unsigned IDD_SHAPE_PAGE = 297;

  explicit CWrapAroundDlg(plat::Window* parent = nullptr);

 protected:
  unsigned CheckTextPage() override;
  std::unique_ptr<CFrame> PreviewCopy(int mode, int* rotation) override;
  unsigned TryPages(unsigned* focus) override;
  void ApplyToLabel() override;
};
