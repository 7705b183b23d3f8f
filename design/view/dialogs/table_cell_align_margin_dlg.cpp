// "Table Cell Alignment": four margins shown with two decimals, stepped by their arrows within
// 0.0 .. 24.8 inch, and checked as a whole on OK.
#include "design/view/dialogs/table_cell_align_margin_dlg.h"

#include <algorithm>

#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

// Edits four cell margins, each tied to one edit, one spin and one float field. The fields fill
// the edits in OnInitDialog, every arrow click passes through Step, and OnOK reads all the edits
// back before it closes the dialog. The arrows keep field and text equal, whereas text that is
// only typed waits for the exchange.
CTableCellAlignMarginDlg::CTableCellAlignMarginDlg(plat::Window* parent) : plat::Dialog(IDD, parent) {}

const plat::CommandMap& CTableCellAlignMarginDlg::GetCommandMap() const {
  using D = CTableCellAlignMarginDlg;
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::Notify(IDC_TOP_SPIN, plat::UDN_DELTAPOS, &D::OnDeltaposTop),
      plat::on::Notify(IDC_BOTTOM_SPIN, plat::UDN_DELTAPOS, &D::OnDeltaposBottom),
      plat::on::Notify(IDC_LEFT_SPIN, plat::UDN_DELTAPOS, &D::OnDeltaposLeft),
      plat::on::Notify(IDC_RIGHT_SPIN, plat::UDN_DELTAPOS, &D::OnDeltaposRight),
  });
  return map;
}

void CTableCellAlignMarginDlg::DoDataExchange(plat::DataExchange& dx) {
  // Pointers, not values, so that the exchange writes the members themselves.
  for (auto [id, value] : {std::pair{IDC_TOP, &m_fTopMargin}, std::pair{IDC_BOTTOM, &m_fBottomMargin},
                           std::pair{IDC_LEFT, &m_fLeftMargin}, std::pair{IDC_RIGHT, &m_fRightMargin}}) {
    dx.Text(id, *value);
    dx.MinMax(*value, 0.0f, kMaxMargin);
  }
}

bool CTableCellAlignMarginDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  for (auto [edit, spin, value] : {std::tuple{IDC_TOP, IDC_TOP_SPIN, m_fTopMargin},
                                   std::tuple{IDC_BOTTOM, IDC_BOTTOM_SPIN, m_fBottomMargin},
                                   std::tuple{IDC_LEFT, IDC_LEFT_SPIN, m_fLeftMargin},
                                   std::tuple{IDC_RIGHT, IDC_RIGHT_SPIN, m_fRightMargin}}) {
    SetDlgItemText(edit, plat::Format(u"%.2f", value));
    // The range only: the arrows step the edit through the handlers, not through a buddy.
    if (auto* s = Item<plat::SpinButton>(spin)) s->SetRange(0, 630);
  }
  return true;
}

// Works from the text in the edit, so typed changes count. The rounded text is parsed back into
// the field to keep both equal: 1.236 with a delta of 1 gives 1.246, shown and stored as 1.25.
void CTableCellAlignMarginDlg::Step(unsigned edit, float& value, plat::Notification& note) {
  const float v = std::clamp(float(plat::ParseDouble(GetDlgItemText(edit))) + float(note.delta) / 100.0f, 0.0f, kMaxMargin);
  const std::u16string text = plat::Format(u"%.2f", v);
  value = float(plat::ParseDouble(text));
  SetDlgItemText(edit, text);
  note.result = 0;
}

void CTableCellAlignMarginDlg::OnOK() {
  EnableWindow(false);
  const bool exchanged = UpdateData(true);
  EnableWindow(true);
  // A failed exchange leaves the dialog open, already enabled again for correction.
  if (!exchanged) return;
  for (float v : {m_fTopMargin, m_fBottomMargin, m_fLeftMargin, m_fRightMargin})
    if (v < 0.0f || v > kMaxMargin) return;
  EndDialog(plat::IDOK);
}
