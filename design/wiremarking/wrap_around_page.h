#pragma once
// The wrap-around wizard's first page: the cable's cross-section (typed, or a stored profile) and
// the label's own geometry, in inches, on the dimensioned picture of the label and the cable. It
// reads the label once when it opens and never writes it; each accepted change asks the wizard to
// redraw its preview.

#include <filesystem>
#include <functional>
#include <memory>

#include "design/wiremarking/shape_diagram.h"
#include "design/wiremarking/shape_page_rules.h"
#include "design/wiremarking/wrap_around_dlg.h"

class CWrapAround;
class CColorComboBox;

class CWrapAroundPage1 : public CWrapAroundShapePage, public WrapAroundShapeFields {
 public:
  static constexpr unsigned IDD = 297;
  static constexpr unsigned IDC_AREA = 2166, IDC_PICTURE = 2081, IDC_INCH = 2169;
  static constexpr unsigned IDC_TAPE_WIDTH = 2050, IDC_DIAMETER = 2051, IDC_WIDTH = 2052, IDC_CORNER_RADIUS = 2053,
                            IDC_THICKNESS = 2054, IDC_CIRCUMFERENCE = 2055, IDC_OVERLAP = 2056, IDC_VISIBLE = 2057,
                            IDC_COLOR = 2058, IDC_ROTATION0 = 2059, IDC_CMYK = 2063, IDC_FIX = 2064,
                            IDC_PROFILES = 2065, IDC_4R = 2066, IDC_4R_SPIN = 2067, IDC_TACK = 2068,
                            IDC_LAMINATE = 2069, IDC_CIRCLE = 2091, IDC_OTHERS = 2094, IDC_SAVE_DEL = 2095,
                            IDC_AUTO_4R = 2141;
  static constexpr unsigned IDB_SAVE_DEL = 276, IDB_CIRCLE = 291;

  // `label`: the label the wizard edits; `preview`: the wizard's redraw of its current preview.
  CWrapAroundPage1(const CWrapAround& label, std::function<void()> preview, plat::Window* parent = nullptr);
  ~CWrapAroundPage1() override;

  // 1: accepted changes reach the wizard.
  int ready = 1;
  // The profile file read and handed to the editor; empty: the program folder's.
  std::filesystem::path profileFile;

  void NotifyPreview();
  void SelectDirectEntry();
  void ShowSectionFields();
  void RenderDiagram() override;
  double CheckedValue(unsigned control) const override;
  // The page's half of the wizard's transfer: the cable, the label's lengths, shape, corner,
  // colour, rotation, fix position and CMYK print into `label` and its children.
  void ApplyTo(CWrapAround& label) const override;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  const plat::CommandMap& GetCommandMap() const override;

 private:
  const std::filesystem::path& File();
  void UpdateReadOut();
  void OnRotation(unsigned id);
  void OnShape(unsigned id);
  void OnProfileSelected();
  void OnSaveDel();
  void OnSectionChanged(unsigned id);
  void OnTapeWidthSelected();
  void OnTapeWidthEdited();
  void OnOverlapSelected();
  void OnOverlapEdited();
  void OnLaminateSelected();
  void OnLaminateEdited();
  void OnTackChanged();
  void On4RChanged();
  void On4RSpin(plat::Notification& note);
  void OnAuto4R();
  void OnColorSelected();
  void OnCheck(unsigned id);
  void Write(unsigned id, double value, const char16_t* format);

  const CWrapAround& label_;
  std::function<void()> preview_;
  wire_diagram::ShapeDiagram diagram_;
  std::unique_ptr<CColorComboBox> colors_;
};
