#pragma once
// "Product Label Setup": labels of one size with rounded corners on the model's tape, their cut
// frame and inverse colour, with a live preview of the sheet; OK gives the page length they need.

#include <array>
#include <cstdint>

#include "design/document/page_setup_values.h"
#include "design/printing/dialogs/new_sheet_layout.h"
#include "design/shell/tavik_app.h"
#include "platform/ui/dialog.h"

class CNewSheetDlg : public plat::Dialog, public CPageSetupValues {
 public:
  static constexpr unsigned IDD = 476;
  static constexpr unsigned IDC_LABEL_WIDTH = 2170;
  static constexpr unsigned IDC_LABEL_HEIGHT = 2172;
  static constexpr unsigned IDC_RADIUS = 2218;
  static constexpr unsigned IDC_CUT_FRAME = 2585;
  static constexpr unsigned IDC_INVERSE = 2617;
  static constexpr unsigned IDC_INVERSE_LABEL = 2616;
  static constexpr unsigned IDC_INVERSE_COLOR = 2618;
  static constexpr unsigned IDC_PREVIEW = 2226;
  static constexpr unsigned IDC_OPEN_TEMPLATE = 33085;

  explicit CNewSheetDlg(plat::Window* parent = nullptr);

  plat::Rect m_rcInitial{};
  std::array<std::int32_t, 10> m_nColorChoices{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  void OnPaint(plat::PaintSurface& surface) override;
  const plat::CommandMap& GetCommandMap() const override;

  void OnChangeDimension();
  void OnAddCutFrame();
  void OnInverse();
  void OnSelChangeInverseColor();
  void OnOpenTemplate();
  // Draws the sheet and its labels into the preview frame and decides m_nDirection.
  void DrawPreview(plat::PaintSurface& surface);

 private:
  bool HasEmptyDimension() const;
  void RedrawPreview();
  void ShowInverseColor();
  new_sheet::Setup CurrentSetup() const;

  void ShowValues();

  bool m_takeChanges = false;
};

// Fills the page setup's seam with this dialog; the application does so when it starts.
void RegisterPageSetupDialog();
