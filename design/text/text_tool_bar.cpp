// The text tool bar's font box and its commands on the selection.
#include "design/text/text_tool_bar.h"

#include <algorithm>

#include "design/document/document_view.h"
#include "design/document/frame.h"
#include "design/text/dialogs/text_dialog_fields.h"
#include "platform/gdi/font_database.h"

// Keeps the font box's list of faces and turns a picked face or a style button into a change of
// the selected objects. Both routes meet in ApplyTextAttribute, which tells them apart by kind and
// wraps its loop over the selection in a single undo step. Selecting a face by name only moves the
// box's index; a pick by the user also remembers the name and changes the objects.
void CTextToolBar::Create(const std::function<bool(std::uint8_t)>& isCharsetAllowed, const std::u16string& defaultFace) {
  m_faces = text_dialog::OfferedFaces(isCharsetAllowed);
  SelectFontName(defaultFace);
  m_bFontBoxEnabled = false;
}

bool CTextToolBar::AddFontName(const std::u16string& face) {
  // The binary search needs the list sorted, and inserting at the place it finds keeps it so.
  const auto at = std::lower_bound(m_faces.begin(), m_faces.end(), face);
  if (at == m_faces.end() || *at != face) m_faces.insert(at, face);
  return true;
}

void CTextToolBar::SelectFontName(const std::u16string& face) {
  m_nSelected = -1;
  if (face.empty()) return;
  // The first listed name that the box holds wins; with none, the index stays at -1.
  for (std::u16string_view name : plat::FontDatabase::ListedNames(face))
    if (const auto at = std::find(m_faces.begin(), m_faces.end(), name); at != m_faces.end()) {
      m_nSelected = int(at - m_faces.begin());
      return;
    }
}

void CTextToolBar::OnFontSelected(int index, CDocumentView* activeView) {
  if (index < 0 || std::size_t(index) >= m_faces.size()) return;
  m_nSelected = index;
  m_strFontName = m_faces[std::size_t(index)];
  // The picked face goes to the selection (not another box's face).
  if (activeView != nullptr) ApplyTextAttribute(activeView, 0, 0, m_strFontName);
}

void ApplyTextAttribute(CDocumentView* view, int kind, int value, const std::u16string& face) {
  if (view == nullptr) return;
  view->BeginUndoStep();
  for (CFrame* obj : view->GetSelection()) {
    obj->SetFontName(kind, value, value, face);
    view->InvalObj(obj);
  }
  view->SyncTextToolState();
  view->EndUndoStep(true);
}

bool ApplyTextStyleCommand(CDocumentView* view, unsigned command, bool on) {
  int kind;
  switch (command) {
    case CTextToolBar::kBold: kind = 1; break;
    case CTextToolBar::kItalic: kind = 2; break;
    case CTextToolBar::kUnderline: kind = 3; break;
    case CTextToolBar::kReverse: kind = 4; break;
    default: return false;
  }
  // Italic switched on becomes kind 2 with value 1; the face is left empty because only kind 0
  // carries one.
  ApplyTextAttribute(view, kind, on ? 1 : 0, {});
  return true;
}
