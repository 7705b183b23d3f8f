#pragma once
// "Set Screen Color": the colours the editing view uses for its background, the sheet, the grid
// lines, the label area and the alignment guide lines. The caller fills m_screenColors, runs the
// dialog and copies them back after OK.

#include <array>

#include "design/shell/tavik_app.h"
#include "platform/ui/dialog.h"
#include "platform/ui/paint_surface.h"

class CExtraDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 146;
  static constexpr unsigned IDC_BACKGROUND_SWATCH = 1077;
  static constexpr unsigned IDC_SHEET_SWATCH = 1095;
  static constexpr unsigned IDC_GRID_SWATCH = 1108;
  static constexpr unsigned IDC_LABEL_SWATCH = 1096;
  static constexpr unsigned IDC_GUIDE_SWATCH = 2582;
  static constexpr unsigned IDC_BACKGROUND_COLOR = 1086;
  static constexpr unsigned IDC_SHEET_COLOR = 1103;
  static constexpr unsigned IDC_GRID_COLOR = 1114;
  static constexpr unsigned IDC_LABEL_COLOR = 1104;
  static constexpr unsigned IDC_GUIDE_COLOR = 2576;
  static constexpr unsigned IDC_DEFAULT = 1120;

  enum { kBackground, kSheet, kGridLine, kLabel, kGuide };
  static constexpr COLORREF kBackgroundSwatchColor = RGB(0, 125, 197);

  explicit CExtraDlg(plat::Window* parent = nullptr);

  std::array<COLORREF, 5> m_screenColors;

  bool OnInitDialog() override;
  void OnPaint(plat::PaintSurface& surface) override;
  // Paints one swatch over its control's client area.
  void PaintSwatches(unsigned swatchId, plat::PaintSurface& surface);
  void OnSheetColor();
  void OnGridColor();
  void OnLabelColor();
  void OnGuideColor();
  void OnBackgroundColor();
  void OnDefault();
  const plat::CommandMap& GetCommandMap() const override;

 private:
  void PickColor(int index);
  void RepaintSwatches();
};
