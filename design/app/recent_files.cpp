// The recent-file list of the design application: labels opened and saved are listed in the
// ribbon's application menu, kept in the settings, and opened again from there; an entry whose
// file no longer opens is reported and leaves the list.

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/document/tavik_doc.h"
#include "platform/base/path.h"
#include "platform/ui/menu.h"
#include "platform/ui/ui_types.h"

void CMainFrame::LoadRecentFiles() {
  m_recentFiles.ReadList();
  ShowRecentFiles();
}

void CMainFrame::AddToRecentFileList(const std::filesystem::path& path) {
  m_recentFiles.Add(plat::FromFileSystemPath(path));
  ShowRecentFiles();
}

void CMainFrame::RemoveRecentFile(int index) {
  m_recentFiles.Remove(index);
  ShowRecentFiles();
}

void CMainFrame::ShowRecentFiles() {
  plat::Menu* menu = m_wndRibbonBar.layout().mainMenu.get();
  if (!menu) return;
  for (unsigned i = 0; i < kRecentFileCount; ++i) menu->DeleteMenu(ID_FILE_MRU_FILE1 + i, plat::MF_BYCOMMAND);
  // The separator before the entries ends the menu while they are gone.
  if (const int last = menu->GetMenuItemCount() - 1; last >= 0 && menu->GetMenuItemID(last) == 0)
    menu->DeleteMenu(unsigned(last), plat::MF_BYPOSITION);
  if (m_recentFiles.GetSize() == 0) return;
  menu->AppendMenu(plat::MF_SEPARATOR);
  for (int i = 0; i < m_recentFiles.GetSize(); ++i)
    menu->AppendMenu(0, ID_FILE_MRU_FILE1 + unsigned(i), m_recentFiles.GetDisplayName(i));
}

void CTavikDesignApp::OnOpenRecentFile(unsigned id) {
  CTavikDoc* doc = m_pMainFrame ? m_pMainFrame->GetDocument() : nullptr;
  const int index = int(id - ID_FILE_MRU_FILE1);
  if (!doc || index >= m_pMainFrame->m_recentFiles.GetSize()) return;
  const std::u16string path = m_pMainFrame->m_recentFiles[index];
  const bool wasModified = doc->IsModified();
  // A label the user keeps leaves the entry where it is.
  if (!doc->SaveModified()) return;
  if (!OpenLabel(plat::ToFileSystemPath(path), wasModified)) m_pMainFrame->RemoveRecentFile(index);
}
