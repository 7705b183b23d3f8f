#pragma once
// "Wire & Cable Marking Wizard" for the wrap-around labels (kinds 0, 1, 5 and 6): the shape page
// and the text page on the tab control, the three previews, and OK's checks, trial on a copy and
// transfer into the label. Cancel leaves the label as it was.

#include <memory>

#include "design/wiremarking/wire_wizard_dlg.h"

class CWrapAround;
class CWrapAroundPage2;

// The wrap-around wizard's shape page: besides its value boxes it writes its half of the pages
// into a label (CWrapAround::ApplyWizardPages).
class CWrapAroundShapePage : public WireShapePage {
 public:
  using WireShapePage::WireShapePage;
  virtual void ApplyTo(CWrapAround& label) const = 0;
};

class CWrapAroundDlg : public WireWizardDlg {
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

  // Makes the shape page of a wizard (its window is made by the wizard); the module that builds
  // the page sets it once at start-up. Without one the wizard runs with its text page alone.
  using ShapePageFactory = std::unique_ptr<CWrapAroundShapePage> (*)(CWrapAroundDlg& wizard);
  static ShapePageFactory shapePageFactory;

  explicit CWrapAroundDlg(plat::Window* parent = nullptr);
  ~CWrapAroundDlg() override;

  CWrapAround* label = nullptr;               // written only on OK
  std::unique_ptr<CWrapAround> workingCopy;   // every preview refreshes it from the pages
  std::unique_ptr<CWrapAroundShapePage> shapePage;
  std::unique_ptr<CWrapAroundPage2> textPage;

  const plat::CommandMap& GetCommandMap() const override;

 protected:
  std::span<const WireWizardHeader> Headers() const override;
  int LabelKind() const override;
  plat::Dialog* ShapePage() const override;
  plat::Dialog* TextPage() const override;
  bool CreateShapePage(plat::Window* host) override;
  bool CreateTextPage(plat::Window* host) override;
  std::span<const WireValueCheck> ShapeChecks() const override;
  unsigned CheckTextPage() override;
  std::unique_ptr<CFrame> PreviewCopy(int mode, int* rotation) override;
  unsigned TryPages(unsigned* focus) override;
  void ApplyToLabel() override;
};
