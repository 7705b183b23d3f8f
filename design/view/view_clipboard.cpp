// The layout view's clipboard: Copy, Cut and Paste of drawing objects in their private format on
// the desktop clipboard, the clean-ups after a paste, and drops of the same format with the drop
// menu.

#include <algorithm>
#include <optional>

#include "design/document/clip_format.h"
#include "design/document/draw_rect.h"
#include "design/document/draw_tool.h"
#include "design/document/group_frame.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "design/view/tools/draw_tools.h"
#include "platform/archive/archive_exception.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"

using enum ObjectKind;

namespace {

using menu_item::ID_EDIT_COPY;
using menu_item::ID_EDIT_CUT;
using menu_item::ID_EDIT_PASTE;
constexpr unsigned kMsgUnreadableObjects = 61720;
constexpr unsigned kMsgClipboardRefused = 61721;
constexpr int kDropMenu = 2;
constexpr unsigned kDropBarcode = 32914, kDropImage = 32994;
constexpr int kCoordLimit = 32000;
// The paste offset in screen pixels, in x and y.
constexpr int kPasteOffsetPixels = 12;

struct ClipboardKey {
  int key;
  bool ctrl, shift;
  unsigned command;
};
constexpr ClipboardKey kClipboardKeys[] = {
    {'C', true, false, ID_EDIT_COPY},  {plat::VK_INSERT, true, false, ID_EDIT_COPY},
    {'X', true, false, ID_EDIT_CUT},   {plat::VK_DELETE, false, true, ID_EDIT_CUT},
    {'V', true, false, ID_EDIT_PASTE}, {plat::VK_INSERT, false, true, ID_EDIT_PASTE},
};

// The objects of the format in `data` for `doc`; none when the data cannot be read, which is
// reported.
std::optional<CTavikDoc::ObjectList> ReadObjectFormat(const plat::DataObject& data, CTavikDoc& doc,
                                                     plat::Window* owner) {
  const auto bytes = data.GetData(DrawObjectClipFormat);
  if (!bytes) return std::nullopt;
  try {
    return ReadClipObjects(*bytes, doc);
  } catch (const plat::ArchiveException&) {
    plat::MessageBoxById(kMsgUnreadableObjects, plat::MB_OK | plat::MB_ICONEXCLAMATION, owner);
    return std::nullopt;
  }
}

}  // namespace

void CTavikView::RegisterDrawObjectClipFormat() {
  if (DrawObjectClipFormat == 0) DrawObjectClipFormat = plat::RegisterClipboardFormat(kDrawObjectClipFormatName);
}

// --- Copy, Cut, Paste ---

void CTavikView::OnEditCopy() {
  theApp().m_commandLog.Write(ID_EDIT_COPY, u"");
  if (m_pDoc == nullptr) return;
  // In the document's drawing order, whatever order the user selected in.
  if (!plat::SetClipboardData(DrawObjectClipFormat, WriteClipObjects(SelectionInDocumentOrder()))) {
    plat::MessageBoxById(kMsgClipboardRefused, plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
  }
}

void CTavikView::OnEditCut() {
  theApp().m_commandLog.Write(ID_EDIT_CUT, u"");
  OnEditCopy();
  OnEditDelete();
}

bool CTavikView::ReadClipboardObjects(const plat::DataObject& data, CTavikDoc::ObjectList& pasted) {
  auto objects = ReadObjectFormat(data, *m_pDoc, this);
  if (!objects) return false;
  pasted = std::move(*objects);
  for (const auto& obj : pasted) AppendToSelection(obj.get());
  return true;
}

void CTavikView::OnEditPaste() {
  theApp().m_commandLog.Write(ID_EDIT_PASTE, u"");
  if (m_pDoc == nullptr) return;
  const plat::DataObject clipboard = plat::DataObject::FromClipboard();
  Select(nullptr, false, false);
  if (CDrawTool::s_nCurrentShape == kCellShape) CDrawTool::s_nCurrentShape = 0;
  if (!clipboard.IsDataAvailable(DrawObjectClipFormat)) return;

  BeginUndoStep();
  CTavikDoc::ObjectList pasted;
  if (!ReadClipboardObjects(clipboard, pasted)) {
    DiscardUndoStep();
    return;
  }
  plat::Size move = PixelsToDoc(kPasteOffsetPixels, kPasteOffsetPixels);
  plat::Rect bounds;
  if (m_bPasteAtCursor && GetObjectListBounds(&bounds, m_selection, 0)) {
    move = {m_ptCursorDoc.x - bounds.left, m_ptCursorDoc.y - bounds.top};
  }
  const ModelFlags model = theApp().m_modelFlags;
  for (CFrame* obj : m_selection) {
    obj->Offset(move.cx, move.cy);
    // An object the move would push out of range stays where it was stored.
    if (obj->m_rcPosition.right > kCoordLimit || obj->m_rcPosition.bottom > kCoordLimit) obj->Offset(-move.cx, -move.cy);
    obj->AdjustColorIndexForModel(1, model);
    if (!IsCmykModel(model)) obj->SetCmykPrint(0);
  }
  for (CFrame* obj : m_selection) obj->ApplyLinkData();
  m_bPasteAtCursor = false;
  for (auto& obj : pasted) m_pDoc->AddObject(std::move(obj));
  // The clipboard now holds the pasted objects where they landed: the next paste steps on.
  OnEditCopy();
  EndUndoStep(true);

  m_pDoc->RemoveObjectsForOutputMode(m_pDoc->m_outputMode, false);
  UpdateSizeIndicator(m_selection, false);
  m_pDoc->SetModifiedFlag(true);
  if (m_pDoc->m_layoutMode == 1) RemoveCutDataForMultiStrip();
  RemovePastedLabelOutlines();
  m_pDoc->UpdateAllViews(nullptr);
  SyncTextToolState();
}

void CTavikView::OnUpdateEditCopy(plat::CmdUI& ui) {
  ui.Enable(CDrawTool::s_nCurrentShape != kCellShape && !IsTableCellSelection() && !m_selection.empty());
}

void CTavikView::OnUpdateEditPaste(plat::CmdUI& ui) {
  // Embeddable data of other programs makes no object here, so only the object format counts.
  ui.Enable(!IsTableCellSelection() && plat::DataObject::FromClipboard().IsDataAvailable(DrawObjectClipFormat));
}

bool CTavikView::OnClipboardKey(int key) {
  const bool ctrl = plat::GetKeyState(plat::VK_CONTROL) < 0;
  const bool shift = plat::GetKeyState(plat::VK_SHIFT) < 0;
  for (const ClipboardKey& k : kClipboardKeys) {
    if (k.key != key || k.ctrl != ctrl || k.shift != shift) continue;
    plat::CmdUI ui(k.command);
    UpdateCommand(ui);
    if (ui.enabled()) RouteCommand(k.command);
    return true;
  }
  return false;
}

// --- the clean-ups after a paste ---

void CTavikView::RemoveCutDataForMultiStrip() {
  // The document takes removed objects out of this selection too: walk a copy.
  const std::vector<CFrame*> pasted = m_selection;
  for (CFrame* obj : pasted) {
    if (IsObjectKind(obj, {CutFrame, CutFuchidore, FlagTypeP, WrapAround})) {
      m_pDoc->Remove(obj);
    } else if (IsObjectKind(obj, {Text, MergeText, FrameText, Tora})) {
      ClearCutOutlineFlag(obj);
    } else if (auto* group = dynamic_cast<CGroupFrame*>(obj)) {
      const int left = group->RemoveCutShapeMembers();
      if (left == 1) m_pDoc->Remove(group);
      else if (left == 2) m_pDoc->CollapseGroupInList(group);
    }
  }
}

void CTavikView::RemovePastedLabelOutlines() {
  const int width = m_pDoc->m_sheetLabelWidth, length = m_pDoc->m_sheetLabelLength, corner = m_pDoc->m_sheetCorner;
  const std::vector<CFrame*> pasted = m_selection;
  for (CFrame* obj : pasted) {
    if (IsShapeKindObject(obj)) continue;
    if (IsLabelCutFrame(obj, width, length, corner)) {
      m_pDoc->Remove(obj);
      m_pDoc->m_labelCutFrameRemoved = 1;
    } else if (auto* group = dynamic_cast<CGroupFrame*>(obj)) {
      // The remove form also destroys every member that is no outline, shape or plain rectangle:
      // a group holding such content (a text, a barcode) is pasted whole instead.
      if (group->RemoveLabelOutlineMembers(false, width, length, corner, false) != 0) continue;
      const int left = group->RemoveLabelOutlineMembers(true, width, length, corner, false);
      if (left == 1) m_pDoc->Remove(group);
      else if (left == 2) m_pDoc->CollapseGroupInList(group);
    } else if (IsLabelOutlineRect(obj, width, length, corner)) {
      if (IsSingleColorObject(obj)) {
        m_pDoc->m_labelOutlineColorTaken = 1;
        obj->AdjustColorIndexForModel(1, theApp().m_modelFlags);
        m_pDoc->m_labelOutlineColor = obj->m_nColorIndex;
      }
      m_pDoc->Remove(obj);
    }
  }
}

// --- drops ---

unsigned CTavikView::OnDragEnter(const plat::DataObject& data, unsigned keyState, plat::Point) {
  // Only drawing objects drop here: a label file opens from the File menu, and files or
  // embeddable data of other programs make no object on the label.
  if (!data.IsDataAvailable(DrawObjectClipFormat)) return plat::DROPEFFECT_NONE;
  return (keyState & plat::MK_CONTROL) != 0 ? plat::DROPEFFECT_COPY : plat::DROPEFFECT_MOVE;
}

unsigned CTavikView::OnDragOver(const plat::DataObject& data, unsigned keyState, plat::Point point) {
  return OnDragEnter(data, keyState, point);
}

void CTavikView::OnDragLeave() {}

bool CTavikView::ReadDroppedObjects(const plat::DataObject& data) {
  m_droppedObjects.clear();
  auto objects = ReadObjectFormat(data, *m_pDoc, this);
  if (!objects) return false;
  m_droppedObjects = std::move(*objects);
  return true;
}

bool CTavikView::OnDrop(const plat::DataObject& data, unsigned, plat::Point point) {
  if (m_pDoc == nullptr) return true;
  if (CDrawTool::s_nCurrentShape == kCellShape) CDrawTool::s_nCurrentShape = 0;
  plat::Point p = ClientToDoc(point);
  SnapToGrid(p);
  Select(nullptr, false, false);
  if (!data.IsDataAvailable(DrawObjectClipFormat) || !ReadDroppedObjects(data)) return true;
  // The source stores them at the origin; whatever passes the range is pulled back into it.
  for (const auto& obj : m_droppedObjects) {
    obj->Offset(p.x, p.y);
    const int backX = std::max(0, obj->m_rcPosition.right - kCoordLimit);
    const int backY = std::max(0, obj->m_rcPosition.bottom - kCoordLimit);
    if (backX != 0 || backY != 0) obj->Offset(-backX, -backY);
  }
  const std::unique_ptr<plat::Menu> menu = plat::Menu::Load(IDR_CONTEXT_MENU);
  plat::Menu* drop = menu != nullptr ? menu->GetSubMenu(kDropMenu) : nullptr;
  if (drop == nullptr) return true;
  const unsigned cutOnly = m_pDoc->m_outputMode == 2 ? plat::MF_GRAYED : plat::MF_ENABLED;
  drop->EnableMenuItem(kDropBarcode, cutOnly);
  drop->EnableMenuItem(kDropImage, cutOnly);
  // The menu keeps the states set here; the chosen command comes to the view.
  if (const unsigned id = drop->TrackPopupMenu(plat::TPM_RETURNCMD, ClientToScreen(point), nullptr); id != 0) {
    SendMessage(plat::WM_COMMAND, id, 0);
  }
  return true;
}
