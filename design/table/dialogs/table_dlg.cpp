// "Table Properties": the values shown, the line-width arrows, the CMYK box that never rests
// mixed once clicked, and OK's even line width and fit test.
#include "design/table/dialogs/table_dlg.h"

#include <algorithm>

#include "design/shell/tavik_app.h"
#include "design/table/draw_table.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

// Shows a table's measures, keeps them in range while they are edited, and closes only when the
// new grid passes the fit test. Values move between fields and members through DoDataExchange,
// which OnOK runs before anything else. The members, m_pTable and the model context must be set
// before the dialog opens, because OnInitDialog reads them. The table itself is only read, and
// without one the fit test is skipped.
CTableDlg::CTableDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CTableDlg::GetCommandMap() const {
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Notify(IDC_LINE_WIDTH_SPIN, plat::UDN_DELTAPOS, &CTableDlg::OnDeltaposLineWidth),
      plat::on::Control(IDC_CMYK_PRINT, plat::BN_CLICKED, &CTableDlg::OnCmykPrint),
  });
  return map;
}

void CTableDlg::DoDataExchange(plat::DataExchange& dx) {
  dx.Text(IDC_COLUMNS, m_nColumns);
  dx.MinMax(m_nColumns, 1, 20);
  dx.Text(IDC_ROWS, m_nRows);
  dx.MinMax(m_nRows, 1, 20);
  dx.Text(IDC_LINE_WIDTH, m_fLineWidth);
  dx.MinMax(m_fLineWidth, 0.01f, 1.96f);
  dx.Text(IDC_HEIGHT, m_fHeight);
  dx.MinMax(m_fHeight, 0.03f, 125.98f);
  dx.Text(IDC_WIDTH, m_fWidth);
  dx.MinMax(m_fWidth, 0.03f, 125.98f);
  dx.Check(IDC_FIX_POSITION, m_bFixPosition);
  dx.Check(IDC_CMYK_PRINT, m_nCmykState);
  dx.Radio(IDC_ROTATION_0, m_nRotation);
}

bool CTableDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  // The base call has already filled the fields, so these two-decimal texts must come after it.
  SetDlgItemText(IDC_LINE_WIDTH, plat::Format(u"%.2f", m_fLineWidth));
  SetDlgItemText(IDC_HEIGHT, plat::Format(u"%.2f", m_fHeight));
  SetDlgItemText(IDC_WIDTH, plat::Format(u"%.2f", m_fWidth));
  if (auto* s = Item<plat::SpinButton>(IDC_LINE_WIDTH_SPIN)) s->SetRange(0, 50);
  for (unsigned spin : {IDC_ROWS_SPIN, IDC_COLUMNS_SPIN})
    if (auto* s = Item<plat::SpinButton>(spin)) s->SetRange(1, 20);
  if (!IsCmykModel(m_modelFlags) || m_nOutputMode == 2)
    if (auto* c = GetDlgItem(IDC_CMYK_PRINT)) c->ShowWindow(plat::SW_HIDE);
  return true;
}

void CTableDlg::OnDeltaposLineWidth(plat::Notification& note) {
  // One spin step is 0.01 inch: "0.50" with a delta of 3 gives 0.53, and 1.95 with a delta of 5
  // stops at 1.96, the limit DoDataExchange also sets.
  const float v =
      std::clamp(float(plat::ParseDouble(GetDlgItemText(IDC_LINE_WIDTH))) + float(note.delta) / 100.0f, 0.01f, 1.96f);
  const std::u16string text = plat::Format(u"%.2f", v);
  // Read back from the rounded text, so that member and field agree.
  m_fLineWidth = float(plat::ParseDouble(text));
  SetDlgItemText(IDC_LINE_WIDTH, text);
  note.result = 0;
}

// The box toggles between ticked and cleared: a click that leaves it mixed clears it.
void CTableDlg::OnCmykPrint() {
  if (IsDlgButtonChecked(IDC_CMYK_PRINT) == 2) CheckDlgButton(IDC_CMYK_PRINT, 0);
}

void CTableDlg::OnOK() {
  if (!UpdateData(true)) return;
  int w = CTavikApp::InchToTenthMm(m_fLineWidth);
  // An odd width loses one unit of 0.1 mm: 25 becomes 24. The smallest entry, 0.01 inch, is 2.54
  // units and ends as 2 whichever way it was rounded.
  w -= w % 2;
  m_fLineWidth = CTavikApp::TenthMmToInch(w);
  if (m_pTable != nullptr) {
    const plat::Rect& b = m_pTable->m_rcBase;
    const plat::Rect rect{b.left, b.top, b.left + CTavikApp::InchToTenthMm(m_fWidth),
                          b.top + CTavikApp::InchToTenthMm(m_fHeight)};
    // New rows go after the last one: growing from 3 rows to 5 gives index 3. With the same number
    // or fewer it is -1; columns work alike.
    const int insertRow = m_nRows > m_pTable->m_nRows ? m_pTable->m_nRows : -1;
    const int insertColumn = m_nColumns > m_pTable->m_nColumns ? m_pTable->m_nColumns : -1;
    if (!m_pTable->CanResizeGrid(rect, m_nRows, m_nColumns, w, insertRow, insertColumn, 0)) {
      plat::MessageBoxById(IDS_GRID_DOES_NOT_FIT, plat::MB_OK, this);
      GotoDlgCtrl(IDC_ROWS);
      return;
    }
  }
  SetDlgItemText(IDC_LINE_WIDTH, plat::Format(u"%.2f", m_fLineWidth));
  EndDialog(plat::IDOK);
}
