#pragma once
// "Grouped Object Properties": a group's size in inches, its quarter turns, fixed position and
// CMYK printing of all members. The group's OnOpen fills the values and applies them.

#include "design/shell/model_flags.h"
#include "platform/base/geometry.h"
#include "platform/ui/dialog.h"

class CGroupDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 138;
  static constexpr unsigned IDC_WIDTH = 1048;
  static constexpr unsigned IDC_HEIGHT = 1051;
  static constexpr unsigned IDC_ROTATION_BOX = 1805;
  static constexpr unsigned IDC_ROTATION_0 = 1797;
  static constexpr unsigned IDC_ROTATION_90 = 1798;
  static constexpr unsigned IDC_ROTATION_180 = 1799;
  static constexpr unsigned IDC_ROTATION_270 = 1800;
  static constexpr unsigned IDC_FIX_POSITION = 1488;
  static constexpr unsigned IDC_CMYK_PRINT = 1768;
  static constexpr unsigned IDS_CANNOT_DISPLAY_SIZE = 34084;

  explicit CGroupDlg(plat::Window* parent = nullptr);

  float m_fHeight = 0;     // inches, 0.01 .. 125.98
  float m_fWidth = 0;
  int m_nRotation = 0;     // quarter turns 0..3
  int m_nFixPosition = 0;  // 0 off, 1 on, 2 mixed
  int m_nCmykPrint = 0;    // the group's IsCmykPrint: -1 when no member prints in CMYK

  // What the dialog needs of the group and the application, filled by the caller: the group's
  // base rectangle, whether it holds an OLE object, the application's model and the output
  // mode of the active view's document.
  plat::Rect m_rcBase;
  bool m_bHasOleMember = false;
  ModelFlags m_modelFlags = 0;
  int m_outputMode = 0;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  void OnClickFixPosition();
  void OnClickCmykPrint();
  const plat::CommandMap& GetCommandMap() const override;
};
