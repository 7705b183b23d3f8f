#pragma once
// "Table Properties": rows, columns, line width, width and height of a table, its rotation in
// quarter turns, "Fix Position" and the three-state "CMYK Print". OK makes the line width even
// and refuses a grid that would not fit the new size.

#include "design/shell/model_flags.h"
#include "platform/ui/dialog.h"

class CDrawTable;

class CTableDlg : public plat::Dialog {
 public:
  static constexpr unsigned IDD = 189;
  static constexpr unsigned IDC_ROWS = 1220, IDC_ROWS_SPIN = 1222, IDC_COLUMNS = 1223, IDC_COLUMNS_SPIN = 1224;
  static constexpr unsigned IDC_LINE_WIDTH = 1225, IDC_LINE_WIDTH_SPIN = 1226, IDC_WIDTH = 1227, IDC_HEIGHT = 1228;
  static constexpr unsigned IDC_FIX_POSITION = 1482, IDC_CMYK_PRINT = 1765, IDC_ROTATION_0 = 1793;
  static constexpr unsigned IDS_GRID_DOES_NOT_FIT = 34184;

  explicit CTableDlg(plat::Window* parent = nullptr);

  int m_nColumns = 0;
  int m_nRows = 0;
  float m_fLineWidth = 0;  // inches
  float m_fHeight = 0;
  float m_fWidth = 0;
  int m_bFixPosition = 0;
  int m_nCmykState = 0;  // 2: mixed, shown indeterminate
  int m_nRotation = 0;   // quarter turns
  const CDrawTable* m_pTable = nullptr;
  // The context: the model and the document's output mode decide whether "CMYK Print" shows.
  ModelFlags m_modelFlags = 0;
  int m_nOutputMode = 1;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
  void OnDeltaposLineWidth(plat::Notification& note);
  void OnCmykPrint();
  const plat::CommandMap& GetCommandMap() const override;
};
