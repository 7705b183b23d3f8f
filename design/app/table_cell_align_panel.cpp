// The cell-alignment panel: tooltips from the commands' prompts, pictures that follow the
// selection, clicks handed to the main frame's active view, and Close that only hides it.
#include "design/app/table_cell_align_panel.h"

#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "platform/ui/controls.h"

// One id range does three jobs here: IDC_FIRST to IDC_LAST names the picture controls, their
// prompt strings and the commands passed to the owner. State is pulled, not pushed: WM_REFRESH
// leads to Refresh, which asks the active view.
CTableCellAlignNewDlg::CTableCellAlignNewDlg(plat::Window* parent) : plat::Dialog(IDD, parent), m_pOwner(parent) {}

const plat::CommandMap& CTableCellAlignNewDlg::GetCommandMap() const {
  using D = CTableCellAlignNewDlg;
  static const plat::CommandMap map(&plat::Dialog::GetCommandMap(), {
      plat::on::ControlRange(IDC_FIRST, IDC_LAST, plat::STN_CLICKED, &D::OnPicture),
      plat::on::Message(WM_REFRESH, &D::OnRefresh),
  });
  return map;
}

bool CTableCellAlignNewDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  for (unsigned id = IDC_FIRST; id <= IDC_LAST; ++id) {
    // The tooltip is the prompt's text after its line break.
    const std::u16string prompt = CTavikApp::LoadStringRes(id);
    const auto cut = prompt.find(u'\n');
    // Starting at cut + 1 leaves out the break itself; a prompt without a break becomes the
    // tooltip whole.
    if (auto* w = GetDlgItem(id)) w->SetToolTip(cut == std::u16string::npos ? prompt : prompt.substr(cut + 1));
  }
  return true;
}

// The base handler is not called, so the dialog is not ended and its window can be shown again.
void CTableCellAlignNewDlg::OnCancel() { ShowWindow(plat::SW_HIDE); }

void CTableCellAlignNewDlg::OnPicture(unsigned id) {
  if (m_pOwner != nullptr) m_pOwner->RouteCommand(id);
}

std::intptr_t CTableCellAlignNewDlg::OnRefresh(std::uintptr_t, std::intptr_t) {
  Refresh();
  return 0;
}

void CTableCellAlignNewDlg::Refresh() {
  CDocumentFrame* frame = CTavikDoc::GetMainFrame();
  auto* view = dynamic_cast<CTavikView*>(frame != nullptr ? frame->GetActiveView() : nullptr);
  // With no layout view active the pictures keep their last state.
  if (view == nullptr) return;
  view->InvalidateAll();
  const bool on = view->CellAlignRuleHolds();
  for (unsigned id = IDC_FIRST; id <= IDC_LAST; ++id) {
    auto* picture = Item<plat::StaticControl>(id);
    if (picture == nullptr) continue;
    picture->EnableWindow(on);
    // The disabled numbers follow no fixed offset, hence two parallel tables: id 32961 gives index
    // 1, so 351 or 360.
    picture->SetBitmapResource(on ? kNormalPictures[id - IDC_FIRST] : kDisabledPictures[id - IDC_FIRST]);
  }
}
