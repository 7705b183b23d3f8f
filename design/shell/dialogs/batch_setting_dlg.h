#pragma once
// "Group Settings": fixed position and CMYK printing for all selected objects at once. The
// view's batch-setting command fills the common states of the selection and applies the result.

#include "design/shell/model_flags.h"
#include "platform/ui/dialog.h"

class CBatchSettingDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 236;
  static constexpr unsigned IDC_FIX_POSITION = 1053;
  static constexpr unsigned IDC_CMYK_PRINT = 1209;

  explicit CBatchSettingDlg(plat::Window* parent = nullptr);

  int m_nFixPosition = 0;  // 0 unchecked, 1 checked, 2 the selected objects differ
  int m_nCmykPrint = 0;    // as above, or -1: no selected object has a CMYK setting

  // Filled by the caller: the application's model and the active document's output mode.
  ModelFlags m_modelFlags = 0;
  int m_outputMode = 0;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnFixPositionClicked();
  void OnCmykPrintClicked();
  const plat::CommandMap& GetCommandMap() const override;
};
