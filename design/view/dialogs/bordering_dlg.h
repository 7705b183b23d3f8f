#pragma once
// The bordering command's two dialogs: "Bordering", where the user sets the border width, the
// outer-border-only choice and, behind "Details", the cut-line quality and the tracing accuracy;
// and "Now Bordering", the modeless progress window whose Cancel the command polls while it works
// on the user-interface thread. Neither keeps its values: the command fills and reads them.

#include "platform/ui/dialog.h"

class CFuchidoreUIDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 172;
  static constexpr unsigned IDC_WIDTH = 1177, IDC_WIDTH_SPIN = 1178, IDC_COLLAPSED_END = 1181, IDC_FINE = 1182,
                            IDC_NORMAL = 1183, IDC_ROUGH = 1184, IDC_SLOW_PROCESSOR = 1185, IDC_QUALITY_BOX = 1186,
                            IDC_EXPANDED_END = 1187, IDC_OUTER_ONLY = 1188, IDC_ACCURACY = 1189,
                            IDC_ACCURACY_NORMAL = 1190, IDC_ACCURACY_FINE = 1191, IDC_ACCURACY_ROUGH = 1192,
                            IDC_ACCURACY_BOX = 1193, IDC_DETAILS = 3;
  static constexpr float kMaxWidth = 1.96f;

  explicit CFuchidoreUIDlg(plat::Window* parent = nullptr) : plat::Dialog(IDD, parent) {}

  float m_fBorderWidth = 0.08f;  // inches
  int m_nQuality = -1;           // 0 Fine, 1 Normal, 2 Rough
  bool m_bSlowProcessor = false;
  bool m_bOuterOnly = false;
  int m_nAccuracy = 0;  // slider position, 1 fine .. 9 rough
  bool m_bFineAllowed = true;
  bool m_bExpanded = false;

  const plat::CommandMap& GetCommandMap() const override;
  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnSpinDelta(plat::Notification& note);
  void OnDetails();

 private:
  // Shows or hides the details part; the window ends at the bottom of `marker`.
  void ShowDetails(bool show, unsigned marker);
};

class CProgressFuchidoraisDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 174;
  static constexpr unsigned IDC_PROGRESS = 1179, IDC_STATUS = 1180;
  // From this position on Cancel is no longer honoured: the line is being built.
  static constexpr int kNoReturnPosition = 80;

  explicit CProgressFuchidoraisDlg(plat::Window* parent = nullptr) : plat::Dialog(IDD, parent) {}

  bool OnInitDialog() override;
  void OnCancel() override;
  // Delivers pending messages; 1 once after Cancel was pressed before the no-return point.
  int PumpMessages();
  // Delivers pending messages and shows `position` on the bar and in the status text; the
  // previous position.
  int StepTo(int position);
  // Forgets a cancel request and closes the window.
  void DestroyWindow();

  bool m_bCancelRequested = false;
  int m_nStep = 5;
  bool m_bPastNoReturn = false;

 private:
  void ShowStatus(int position);
};
