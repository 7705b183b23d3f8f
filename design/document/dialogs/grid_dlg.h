#pragma once
// "Change Grid Settings": grid shown or not, grid spacing in inches, snapping to the grid and to
// the alignment guide lines. The view's grid command fills the four values, runs the dialog and
// takes them back after OK.

#include "platform/ui/dialog.h"

class CGridDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 130;
  static constexpr unsigned IDC_SHOW_GRID_YES = 1000;
  static constexpr unsigned IDC_SHOW_GRID_NO = 1003;
  static constexpr unsigned IDC_SPACING = 1007;
  static constexpr unsigned IDC_SPACING_SPIN = 1011;
  static constexpr unsigned IDC_SNAP_GRID_YES = 1015;
  static constexpr unsigned IDC_SNAP_GRID_NO = 1018;
  static constexpr unsigned IDC_SNAP_GUIDE_YES = 2583;
  static constexpr unsigned IDC_SNAP_GUIDE_NO = 1019;

  explicit CGridDlg(plat::Window* parent = nullptr);

  float m_fSpacing = 0;       // inches, 0.04 .. 2.0
  int m_nShowGrid = -1;       // 0 "Yes", 1 "No", -1 none chosen
  int m_nSnapToGrid = -1;
  int m_nSnapToGuide = -1;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnSpinSpacing(plat::Notification& note);
  const plat::CommandMap& GetCommandMap() const override;
};
