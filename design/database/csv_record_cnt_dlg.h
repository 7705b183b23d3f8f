#pragma once
// "Set Number of Rows": the number of records the grid is to have, kept within the grid's size.

#include "platform/ui/dialog.h"

class CCsvRecordCntDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 196;
  static constexpr unsigned IDC_ROWS = 1241;
  static constexpr int kMaxRows = 65535;
  // Growth stops at this many grid cells.
  static constexpr int kCellLimit = 350000;
  explicit CCsvRecordCntDlg(plat::Window* parent = nullptr) : plat::Dialog(IDD, parent) {}

  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;

  int m_nRows = 0;
  int m_nCurrentRows = 2;
  int m_nCurrentCols = 3;
};
