#pragma once
// The flag wizard's first page: the cable's cross-section (typed, or a stored profile) and the flag
// label's sizes (its width across the tape, length, band width, distance, overlap, the corner radii
// 4-R and R' with their automatic values), in inches, on the dimensioned picture of the flag and
// the cable. It reads the label once when it opens and never writes it; each accepted change asks
// the wizard to redraw its preview.

#include <filesystem>
#include <functional>
#include <memory>

#include "design/wiremarking/flag_type_p_dlg.h"
#include "design/wiremarking/shape_diagram.h"
#include "design/wiremarking/shape_page_rules.h"

class CFlagTypeP;
class CColorComboBox;

class CFlagpPage1 : public CFlagShapePage, public FlagShapeFields {
 public:
  static constexpr unsigned IDD = 286;
  static constexpr unsigned IDC_AREA = 2165, IDC_PICTURE = 1933, IDC_INCH = 2019;
  static constexpr unsigned IDC_DIAMETER = 1938, IDC_THICKNESS = 2037, IDC_WIDTH = 2036, IDC_CORNER_RADIUS = 2038,
                            IDC_CIRCUMFERENCE = 2042, IDC_BAND_WIDTH = 2048, IDC_TAPE_WIDTH = 1935,
                            IDC_LENGTH = 2049, IDC_DISTANCE = 2044, IDC_OVERLAP = 2045, IDC_4R = 1945,
                            IDC_JOINT = 1946, IDC_4R_SPIN = 1947, IDC_JOINT_SPIN = 1948, IDC_DISTANCE_SPIN = 1950,
                            IDC_OVERLAP_SPIN = 1953, IDC_AUTO_4R = 2147, IDC_AUTO_JOINT = 2149,
                            IDC_UPSIDE_DOWN = 1943, IDC_CMYK = 1942, IDC_FIX = 1944, IDC_COLOR = 1957,
                            IDC_ROTATION0 = 2007, IDC_CIRCLE = 2031, IDC_OTHERS = 2034, IDC_PROFILES = 1937,
                            IDC_SAVE_DEL = 2035;
  static constexpr unsigned IDB_SAVE_DEL = 276, IDB_CIRCLE = 291;

  // `label`: the label the wizard edits; `preview`: the wizard's redraw of its current preview.
  CFlagpPage1(const CFlagTypeP& label, std::function<void()> preview, plat::Window* parent = nullptr);
  ~CFlagpPage1() override;

  // True: accepted changes reach the wizard.
  bool ready = true;
  // The profile file read and handed to the editor; empty: the program folder's.
  std::filesystem::path profileFile;

  void NotifyPreview();
  void ShowShapeFields();
  void RenderDiagram() override;
  double CheckedValue(unsigned control) const override;
  // The page's half of the wizard's transfer into `label` and its children.
  void ApplyTo(CFlagTypeP& label) const override;
  bool UpsideDown() const override { return upsideDown != 0; }

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  const plat::CommandMap& GetCommandMap() const override;

 private:
  const std::filesystem::path& File();
  void Write(unsigned id, double value, const char16_t* format);
  // The automatic radii again; the boxes of those that changed written.
  void UpdateRadii(int which);
  void EnableRadius(unsigned box, unsigned spin, int automatic);
  void Refresh();
  void OnRotation(unsigned id);
  void OnShape(unsigned id);
  void OnProfileSelected();
  void OnProfileSaveDelete();
  void OnSectionChanged(unsigned id);
  void OnLengthChanged(unsigned id);
  void OnTapeWidthSelected();
  void OnTapeWidthEdited();
  void OnSpin(plat::Notification& note);
  void OnAuto4R();
  void OnAutoJoint();
  void OnUpsideDown();
  void OnCheck(unsigned id);
  void OnLabelColorSelected();

  const CFlagTypeP& label_;
  std::function<void()> preview_;
  wire_diagram::ShapeDiagram diagram_;
  std::unique_ptr<CColorComboBox> colors_;
};
