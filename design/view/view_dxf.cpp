// The DXF import from the layout view: offered while the label prints (output modes 1 and 4).
#include "design/document/tavik_doc.h"
#include "design/dxf/dxf_import_command.h"
#include "design/view/tavik_view.h"

void CTavikView::OnDxfInport() {
  if (m_pDoc != nullptr) ::OnDxfInport(*m_pDoc, this, this);
}

void CTavikView::OnUpdateDxfImport(plat::CmdUI& ui) {
  ui.Enable(m_pDoc != nullptr && (m_pDoc->m_outputMode == 1 || m_pDoc->m_outputMode == 4));
}
