#pragma once
// "Product Label Setup": labels of one size with rounded corners on the model's tape, their cut
// frame and inverse colour, with a live preview of the sheet; OK gives the page length they need.

#include <array>
#include <cstdint>

#include "design/printing/dialogs/new_sheet_layout.h"
#include "design/shell/tavik_app.h"
#include "platform/ui/dialog.h"

class CNewSheetDlg : public plat::Dialog {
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

  std::int32_t m_bMultiStrip = 0;
  float m_fLength = 0;  // inches
  std::int32_t m_nDirection = -1;
  std::int32_t m_nStripKind = -1;
  ModelFlags m_nModelFlags = 0;
  std::int32_t m_nOutputMode = 0;
  std::int32_t m_bCancelAllowed = 1;
  std::int32_t m_bLabelMode = 1;
  double m_dLabelWidth = 0, m_dLabelHeight = 0, m_dRadius = 0;  // inches
  double m_dMarginH = 0, m_dMarginV = 0;
  std::int32_t m_nColumns = 0, m_nRows = 0;
  plat::Rect m_rcInitial{};
  std::int32_t m_bCutFrame = 1;
  std::int32_t m_bInverse = 0;
  std::int32_t m_nInverseColor = 1;
  std::array<std::int32_t, 10> m_nColorChoices{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // The active view's colours the preview shows: its background and its label.
  COLORREF m_previewBackColor = RGB(0, 125, 197);
  COLORREF m_previewLabelColor = RGB(255, 255, 255);
  // Set by the template button: the caller opens the templates instead.
  bool m_templateRequested = false;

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
