// The five-level undo and redo ring: whole copies of the label with the selection among them.

#include <algorithm>
#include <unordered_set>

#include "design/document/draw_tool.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"

namespace {

constexpr int kTableCellTool = 19;

void LogCommand(std::uint32_t id) { theApp().m_commandLog.Write(id, u""); }

}  // namespace

// The pointers in selection refer to clones owned by the other list, so both must be moved and
// cleared together. An object whose CloneForUndo gives null is left out.
void CTavikDoc::CloneList(const ObjectList& objects, CDocumentView* view, ObjectList& clones, SelectionList& selection) {
  selection.clear();
  clones.clear();
  std::unordered_set<const CFrame*> selected;
  if (view != nullptr)
    for (const CFrame* obj : view->GetSelection()) selected.insert(obj);
  for (const auto& obj : objects) {
    std::unique_ptr<CFrame> clone = obj->CloneForUndo();
    if (!clone) continue;
    if (selected.contains(obj.get())) selection.push_back(clone.get());
    clones.push_back(std::move(clone));
  }
}

// The copy is put off until the first snapshot or undo, and must be made while m_objects still
// holds the loaded label. Slot 0 is filled here but not marked valid.
void CTavikDoc::TakeLoadedState() {
  if (!m_loadedStatePending) return;
  m_loadedStatePending = false;
  // Nothing was selected when the label was loaded.
  CloneList(m_objects, nullptr, m_undoObjects[0], m_undoSelection[0]);
}

// Call this before a change and PushUndoSnapshot after it; until then the copy lies outside the
// ring.
void CTavikDoc::TakeUndoSnapshot() {
  // The objects are about to change: the loaded state's copy is owed now.
  TakeLoadedState();
  CloneList(m_objects, GetFirstView(), m_snapshotObjects, m_snapshotSelection);
}

void CTavikDoc::PushUndoSnapshot(bool changed) {
  if (!changed) return;
  for (int i = 0; i < kUndoLevels; ++i) {
    m_redoSelection[i].clear();
    m_redoObjects[i].clear();
    m_redoValid[i] = 0;
  }
  // Slots given back by undo are dropped: the history stays linear.
  for (int i = 0; i < kUndoLevels; ++i) {
    if (m_undoValid[i] == 0) {
      m_undoSelection[i].clear();
      m_undoObjects[i].clear();
    }
  }
  m_canRedo = false;
  // Valid slots run from 0 without gaps, so the first zero is the place after the newest state.
  const auto free = std::find(m_undoValid.begin(), m_undoValid.end(), 0);
  if (free != m_undoValid.end()) {
    const auto i = std::size_t(free - m_undoValid.begin());
    m_undoObjects[i] = std::move(m_snapshotObjects);
    m_undoSelection[i] = std::move(m_snapshotSelection);
    m_undoValid[i] = 1;
  } else {
    // Full: the oldest state goes, never the newest.
    for (std::size_t i = 0; i + 1 < kUndoLevels; ++i) {
      // Slots 1 to 4 move to 0 to 3 and the new state goes into 4; the valid marks are all 1 and
      // stay so.
      m_undoSelection[i] = std::move(m_undoSelection[i + 1]);
      m_undoObjects[i] = std::move(m_undoObjects[i + 1]);
    }
    m_undoObjects[kUndoLevels - 1] = std::move(m_snapshotObjects);
    m_undoSelection[kUndoLevels - 1] = std::move(m_snapshotSelection);
  }
  m_snapshotObjects.clear();
  m_snapshotSelection.clear();
  m_canUndo = true;
}

void CTavikDoc::ClearUndoSnapshot() {
  m_snapshotSelection.clear();
  m_snapshotObjects.clear();
}

// Page setup calls this after filtering by output mode, so undo cannot bring back what the filter
// removed.
void CTavikDoc::ClearUndoHistory() {
  m_loadedStatePending = false;
  ClearUndoSnapshot();
  for (int i = 0; i < kUndoLevels; ++i) {
    m_undoSelection[i].clear();
    m_undoObjects[i].clear();
    m_undoValid[i] = 0;
    m_redoSelection[i].clear();
    m_redoObjects[i].clear();
    m_redoValid[i] = 0;
  }
  m_canUndo = false;
  m_canRedo = false;
}

// Clones the source instead of moving it, so the slot can be restored again. The source must not
// be m_objects, which is emptied first.
void CTavikDoc::RestoreFrom(const ObjectList& source, const SelectionList& selected) {
  CDocumentView* view = GetFirstView();
  SelectionChange change(view);
  // The view lets go of its selection before the objects it points to are destroyed.
  if (view != nullptr) view->Select(nullptr, false, false);
  m_objects.clear();
  const std::unordered_set<const CFrame*> wasSelected(selected.begin(), selected.end());
  for (const auto& clone : source) {
    std::unique_ptr<CFrame> obj = clone->CloneForUndo();
    if (!obj) continue;
    CFrame* raw = obj.get();
    m_objects.push_back(std::move(obj));
    if (view != nullptr && wasSelected.contains(clone.get())) view->Select(raw, true, false);
  }
}

void CTavikDoc::AfterUndoRedo() {
  RecalcAllObjects();
  if (CDocumentView* view = GetFirstView()) {
    view->UpdateSizeIndicator(view->GetSelection(), true);
    view->SyncTextToolState();
  }
  UpdateAllViews(nullptr);
}

void CTavikDoc::OnEditUndo() {
  LogCommand(ID_EDIT_UNDO);
  if (m_undoValid[0] == 0) return;
  TakeLoadedState();
  int n = 1;
  while (n < kUndoLevels && m_undoValid[n] != 0) ++n;
  // With marks 1, 1, 1, 0, 0 the loop ends at n = 3 and s is 2. The current label must go to redo
  // slot 2 before RestoreFrom empties m_objects.
  const int s = n - 1;

  CloneList(m_objects, GetFirstView(), m_redoObjects[s], m_redoSelection[s]);
  RestoreFrom(m_undoObjects[s], m_undoSelection[s]);
  // Only the mark is cleared. The objects stay in the slot, so a redo can make it valid again
  // without copying.
  m_undoValid[s] = 0;
  m_redoIndex = s;
  m_canRedo = true;
  m_redoValid[s] = 1;
  if (CDrawTool::s_nCurrentShape == kTableCellTool) CDrawTool::s_nCurrentShape = 0;
  SetModifiedFlag(true);
  m_canUndo = std::any_of(m_undoValid.begin(), m_undoValid.end(), [](std::int32_t v) { return v != 0; });
  AfterUndoRedo();
}

void CTavikDoc::OnEditRedo() {
  LogCommand(ID_EDIT_REDO);
  const int r = m_redoIndex;
  if (r < 0 || r >= kUndoLevels) return;
  if (m_redoValid[r] != 0) {
    RestoreFrom(m_redoObjects[r], m_redoSelection[r]);
    m_undoValid[r] = 1;
    m_redoValid[r] = 0;
    // After undoing slots 2 and 1 the index is 1; a redo restores slot 1 and moves on to 2. It can
    // reach kUndoLevels, which the range test above turns away.
    ++m_redoIndex;
    m_canUndo = true;
    if (CDrawTool::s_nCurrentShape == kTableCellTool) CDrawTool::s_nCurrentShape = 0;
  }
  m_canRedo = std::any_of(m_redoValid.begin(), m_redoValid.end(), [](std::int32_t v) { return v != 0; });
  SetModifiedFlag(true);
  AfterUndoRedo();
}

// Without an active layout view the command is off, even with history to undo.
bool CTavikDoc::OnUpdateEditUndo() const {
  CDocumentFrame* frame = GetMainFrame();
  CDocumentView* active = frame != nullptr ? frame->GetActiveView() : nullptr;
  return m_canUndo && active != nullptr && active->IsLayoutView();
}

bool CTavikDoc::OnUpdateEditRedo() const {
  CDocumentFrame* frame = GetMainFrame();
  CDocumentView* active = frame != nullptr ? frame->GetActiveView() : nullptr;
  return m_canRedo && active != nullptr && active->IsLayoutView();
}
