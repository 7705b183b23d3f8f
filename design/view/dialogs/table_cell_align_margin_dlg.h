#pragma once
// "Table Cell Alignment": the distances, in inches, that the alignment of objects into a table
// cell keeps from the cell's top, bottom, left and right edges.

#include "platform/ui/dialog.h"

class CTableCellAlignMarginDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 108;
  static constexpr unsigned IDC_TOP = 1807, IDC_TOP_SPIN = 1808, IDC_BOTTOM = 1270, IDC_BOTTOM_SPIN = 1271;
  static constexpr unsigned IDC_LEFT = 1265, IDC_LEFT_SPIN = 1267, IDC_RIGHT = 1268, IDC_RIGHT_SPIN = 1269;
  static constexpr float kMaxMargin = 24.8f;

  explicit CTableCellAlignMarginDlg(plat::Window* parent = nullptr);

  float m_fTopMargin = 0, m_fBottomMargin = 0, m_fLeftMargin = 0, m_fRightMargin = 0;  // inches

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  void OnDeltaposTop(plat::Notification& note) { Step(IDC_TOP, m_fTopMargin, note); }
  void OnDeltaposBottom(plat::Notification& note) { Step(IDC_BOTTOM, m_fBottomMargin, note); }
  void OnDeltaposLeft(plat::Notification& note) { Step(IDC_LEFT, m_fLeftMargin, note); }
  void OnDeltaposRight(plat::Notification& note) { Step(IDC_RIGHT, m_fRightMargin, note); }
  const plat::CommandMap& GetCommandMap() const override;

 private:
  // One click is 0.01 inch; the value is what the written text reads as.
  void Step(unsigned edit, float& value, plat::Notification& note);
};
