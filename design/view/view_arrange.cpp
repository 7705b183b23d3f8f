// The layout view's arrangement commands: alignment to the selection box, even spacing, stacking
// order, grouping and ungrouping, mirror, quarter turn, select all and delete, each one undo step.

#include <algorithm>
#include <cmath>
#include <memory>

#include "design/document/draw_tool.h"
#include "design/document/group_frame.h"
#include "design/document/object_traits.h"
#include "design/shell/tavik_app.h"
#include "design/view/dialogs/arrange_dlg.h"
#include "design/view/tavik_view.h"
#include "design/view/tools/draw_tools.h"
#include "platform/ui/message_box.h"

namespace {

// Edits the document's objects through the raw pointers in m_selection. The editing commands log
// their id, open an undo step, change the objects and close the step with a flag that tells
// whether there was a change. Align, Space and Reorder do the shared work behind the one-line
// handlers. The document owns the objects, and removing one also drops it from the selection, so
// loops that remove run over a copy. OnCommandKey turns keys into command messages, and the
// OnUpdate methods hold the enable rules.
constexpr unsigned kMsgFixedObject = 43060;
// The far edge no spacing carries an object beyond.
constexpr int kSpacingLimit = 30000;

void LogCommand(unsigned id) { theApp().m_commandLog.Write(id, u""); }

enum class AlignEdge { Left, LrCenter, Right, Up, UdCenter, Down };

// Returns the shift that brings rectangle o to the chosen edge or centre of b. Each centre is
// halved on its own in integers: a box from 100 to 301 has its centre at 200, an object from 0 to
// 50 at 25, so the object moves by 175.
plat::Size AlignOffset(AlignEdge edge, const plat::Rect& b, const plat::Rect& o) {
  switch (edge) {
    case AlignEdge::Left: return {b.left - o.left, 0};
    case AlignEdge::LrCenter: return {(b.left + b.right) / 2 - (o.left + o.right) / 2, 0};
    case AlignEdge::Right: return {b.right - o.right, 0};
    case AlignEdge::Up: return {0, b.top - o.top};
    case AlignEdge::UdCenter: return {0, (b.top + b.bottom) / 2 - (o.top + o.bottom) / 2};
    case AlignEdge::Down: return {0, b.bottom - o.bottom};
  }
  return {};
}

// The member fixed state of a new group: 0 no member fixed, 1 all fixed, 2 mixed.
int FoldFixedState(const std::vector<CFrame*>& members) {
  // The -1 keeps an empty start apart from "not fixed", so the first member sets the state:
  // members fixed 1, 1, 0 give 1, 1 and then 2. An empty list ends as 0.
  int state = -1;  // none yet
  for (const CFrame* m : members) {
    if (state == 2) break;
    // A nested group that is itself mixed makes the new group mixed at once; any other group is
    // judged by m_nFixPosition like a plain object.
    const auto* group = dynamic_cast<const CGroupFrame*>(m);
    if (group != nullptr && group->m_nFixPositionState == 2) state = 2;
    else if (m->m_nFixPosition == 1) state = state == -1 || state == 1 ? 1 : 2;
    else state = state == -1 || state == 0 ? 0 : 2;
  }
  return std::max(state, 0);
}

}  // namespace

// --- tests of the selection ---

bool CTavikView::IsTableCellSelection() const {
  return m_selection.size() == 2 && IsObjectKind(m_selection.front(), ObjectKind::Table) &&
         TableSelectedCellCount(m_selection.front()) == 1;
}

bool CTavikView::SelectionHasFixedObject() const {
  // OnObjectGroup sets m_nFixPosition to 1 on a mixed group too, so one fixed member inside a
  // group is enough to refuse a move.
  return std::any_of(m_selection.begin(), m_selection.end(), [](const CFrame* o) { return o->m_nFixPosition != 0; });
}

// --- alignment ---

namespace {

// One fixed object refuses the whole command, and does so before an undo step is open, so nothing
// is moved halfway.
void Align(CTavikView& view, unsigned id, AlignEdge edge) {
  LogCommand(id);
  if (view.SelectionHasFixedObject()) {
    plat::MessageBoxById(kMsgFixedObject, plat::MB_OK, &view);
    return;
  }
  view.BeginUndoStep();
  plat::Rect box;
  // The box is measured once, before the first move; measured again inside the loop it could
  // change with the objects already shifted.
  const bool any = CTavikView::GetObjectListBounds(&box, view.m_selection, 0);
  for (CFrame* obj : view.m_selection) {
    const plat::Size d = AlignOffset(edge, box, obj->m_rcPosition);
    obj->Offset(d.cx, d.cy);
  }
  if (any) view.InvalidateDocRect(box);
  view.EndUndoStep(!view.m_selection.empty());
  view.UpdateSizeIndicator(view.m_selection, false);
  if (CTavikDoc* doc = view.GetDocument()) doc->SetModifiedFlag(true);
}

// Spacing along x (horizontal) or y: the objects ordered by their near edge, each placed `gap`
// after the far edge of the one before.
void Space(CTavikView& view, unsigned id, bool horizontal) {
  LogCommand(id);
  CTavikDoc* doc = view.GetDocument();
  if (doc == nullptr) return;
  if (view.SelectionHasFixedObject()) {
    plat::MessageBoxById(kMsgFixedObject, plat::MB_OK, &view);
    return;
  }
  // The step is opened before the dialog, so the cancel path has to discard it and not merely
  // return.
  view.BeginUndoStep();
  auto nearEdge = [horizontal](const CFrame* o) { return horizontal ? o->m_rcPosition.left : o->m_rcPosition.top; };
  auto farEdge = [horizontal](const CFrame* o) { return horizontal ? o->m_rcPosition.right : o->m_rcPosition.bottom; };
  // Equal near edges keep the stacking order, back-most first.
  std::vector<CFrame*> sorted;
  for (CFrame* obj : view.m_selection) {
    const auto at = std::find_if(sorted.begin(), sorted.end(), [&](const CFrame* listed) {
      return nearEdge(listed) > nearEdge(obj) ||
             (nearEdge(listed) == nearEdge(obj) && doc->GetObjectIndex(listed) > doc->GetObjectIndex(obj));
    });
    sorted.insert(at, obj);
  }
  // A reference, so the accepted gap is kept in the view for the next time, in millimetres and
  // separately for each direction.
  float& remembered = horizontal ? view.m_fHorzSpacing : view.m_fVertSpacing;
  CArrangeHorzDlg horz;
  CArrangeVertDlg vert;
  CArrangeSpacingDlg& dlg = horizontal ? static_cast<CArrangeSpacingDlg&>(horz) : vert;
  dlg.m_fSpacing = CTavikApp::TenthMmToInch(int(std::trunc(remembered * 10)));
  if (dlg.DoModal() != plat::IDOK) {
    view.DiscardUndoStep();
    return;
  }
  const int gap = CTavikApp::InchToTenthMm(dlg.m_fSpacing);
  remembered = float(gap / 10.0);
  bool moved = false;
  auto offset = [&](CFrame* obj, int d) {
    if (d == 0) return;
    moved = true;
    if (horizontal) obj->Offset(d, 0);
    else obj->Offset(0, d);
  };
  if (!sorted.empty()) {
    // The first object stays in place and anchors the rest. With a gap of 20, a first object
    // ending at 100 and a second from 150 to 200, the shift is 100 - 150 + 20 = -30, and the
    // second runs from 120 to 170.
    int edge = farEdge(sorted.front());
    for (std::size_t i = 1; i < sorted.size(); ++i) {
      CFrame* obj = sorted[i];
      offset(obj, edge - nearEdge(obj) + gap);
      // An object pushed past the limit is pulled back until its far edge lies on it: at 30150 the
      // second shift is -150.
      if (farEdge(obj) > kSpacingLimit) offset(obj, kSpacingLimit - farEdge(obj));
      edge = farEdge(obj);
    }
    view.InvalidateDocRect(sorted.front()->m_rcPosition);
  }
  view.EndUndoStep(moved);
  view.InvalidateAll();
  doc->SetModifiedFlag(true);
}

}  // namespace

void CTavikView::OnArrangeLeft() { Align(*this, ID_ARRANGE_LEFT, AlignEdge::Left); }
void CTavikView::OnArrangeLrCenter() { Align(*this, ID_ARRANGE_LR_CENTER, AlignEdge::LrCenter); }
void CTavikView::OnArrangeRight() { Align(*this, ID_ARRANGE_RIGHT, AlignEdge::Right); }
void CTavikView::OnArrangeUp() { Align(*this, ID_ARRANGE_UP, AlignEdge::Up); }
void CTavikView::OnArrangeUdCenter() { Align(*this, ID_ARRANGE_UD_CENTER, AlignEdge::UdCenter); }
void CTavikView::OnArrangeDown() { Align(*this, ID_ARRANGE_DOWN, AlignEdge::Down); }
void CTavikView::OnArrangeHorz() { Space(*this, ID_ARRANGE_HORZ, true); }
void CTavikView::OnArrangeVert() { Space(*this, ID_ARRANGE_VERT, false); }

// --- stacking order ---

namespace {

enum class OrderMove { ToFront, ToBack, Forward, Backward };

// Moves only the first selected object; OnUpdateOrder enables these commands for exactly one. The
// list runs from the back-most object at its head to the front-most at its tail.
void Reorder(CTavikView& view, unsigned id, OrderMove move) {
  LogCommand(id);
  CTavikDoc* doc = view.GetDocument();
  if (doc == nullptr || view.m_selection.empty()) return;
  CFrame* obj = view.m_selection.front();
  auto& list = doc->m_objects;
  const auto it = std::find_if(list.begin(), list.end(), [obj](const auto& p) { return p.get() == obj; });
  if (it == list.end()) return;
  const bool atTail = it + 1 == list.end();
  const bool atHead = it == list.begin();
  // At the ends there is no neighbour to swap with: it + 1 would be end(), and it - 1 would lie
  // before begin().
  if ((move == OrderMove::Forward && atTail) || (move == OrderMove::Backward && atHead)) return;
  view.BeginUndoStep();
  bool changed = true;
  switch (move) {
    case OrderMove::ToFront:
      changed = !atTail;
      // Rotating keeps the order of the other objects: with A, B, C, D and it at B, the list
      // becomes A, C, D, B.
      std::rotate(it, it + 1, list.end());
      break;
    case OrderMove::ToBack:
      changed = !atHead;
      std::rotate(list.begin(), it, it + 1);
      break;
    // The swap exchanges owning pointers, so the objects keep their addresses and the selection's
    // raw pointers stay valid.
    case OrderMove::Forward: std::iter_swap(it, it + 1); break;
    case OrderMove::Backward: std::iter_swap(it, it - 1); break;
  }
  view.InvalObj(obj);
  view.EndUndoStep(changed);
  doc->SetModifiedFlag(true);
}

}  // namespace

void CTavikView::OnOrderTop() { Reorder(*this, ID_ORDER_TOP, OrderMove::ToFront); }
void CTavikView::OnOrderBottom() { Reorder(*this, ID_ORDER_BOTTOM, OrderMove::ToBack); }
void CTavikView::OnOrderFront() { Reorder(*this, ID_ORDER_FRONT, OrderMove::Forward); }
void CTavikView::OnOrderRear() { Reorder(*this, ID_ORDER_REAR, OrderMove::Backward); }

// --- grouping ---

void CTavikView::OnObjectGroup() {
  LogCommand(ID_OBJECT_GROUP);
  if (m_pDoc == nullptr || m_selection.empty() || m_pDoc->GetObjects().empty()) return;
  // Members keep their stacking order whatever order they were selected in.
  std::vector<CFrame*> members = m_selection;
  std::stable_sort(members.begin(), members.end(),
                   [this](CFrame* a, CFrame* b) { return m_pDoc->GetObjectIndex(a) < m_pDoc->GetObjectIndex(b); });
  BeginUndoStep();
  auto group = std::make_unique<CGroupFrame>();
  const int fixedState = FoldFixedState(members);
  // Remove hands over ownership and AddMember passes it to the group. The loop uses the copied
  // list because Remove takes objects out of m_selection.
  for (CFrame* obj : members) {
    std::unique_ptr<CFrame> taken = m_pDoc->Remove(obj);
    if (taken) group->AddMember(std::move(taken));
  }
  group->m_nFixPositionState = fixedState;
  group->m_nFixPosition = fixedState != 0 ? 1 : 0;
  const plat::Rect& g = group->m_rcBase;
  // Read after the last member has joined, since the fractions refer to the finished group
  // rectangle. In a group from 100 to 300, a member from 150 to 200 gets left 0.25 and right 0.5.
  const double w = double(g.right) - g.left, h = double(g.bottom) - g.top;
  for (const auto& m : group->Members()) {
    const plat::Rect& r = m->m_rcBase;
    m->m_dGroupLeft = (double(r.left) - g.left) / w;
    m->m_dGroupTop = (double(r.top) - g.top) / h;
    m->m_dGroupRight = (double(r.right) - g.left) / w;
    m->m_dGroupBottom = (double(r.bottom) - g.top) / h;
  }
  CFrame* added = m_pDoc->AddObject(std::move(group));
  Select(added, false, true);
  EndUndoStep(true);
}

void CTavikView::OnObjectUnGroup() {
  LogCommand(ID_OBJECT_UN_GROUP);
  if (m_pDoc == nullptr) return;
  BeginUndoStep();
  std::vector<CFrame*> released;
  bool dissolved = false;
  // A copy: removing a group drops it from this very selection.
  const std::vector<CFrame*> selected = m_selection;
  for (CFrame* obj : selected) {
    auto* group = dynamic_cast<CGroupFrame*>(obj);
    if (group == nullptr) continue;
    group->Invalidate();
    for (auto& member : group->ReleaseMembers()) {
      // The fractions described a place in a group that is going away, so they return to the full
      // span from 0 to 1.
      member->m_dGroupLeft = member->m_dGroupTop = 0.0;
      member->m_dGroupRight = member->m_dGroupBottom = 1.0;
      CFrame* raw = m_pDoc->AddObject(std::move(member));
      released.push_back(raw);
      raw->Invalidate();
    }
    m_pDoc->Remove(group);  // destroyed as it leaves
    dissolved = true;
  }
  // The released members are selected only after the last group is gone, so no removal can alter
  // the new selection.
  Select(nullptr, false, true);
  for (CFrame* obj : released) Select(obj, true, true);
  EndUndoStep(dissolved);
}

// --- mirror and quarter turn ---

void CTavikView::OnMirror() {
  LogCommand(ID_MIRROR);
  BeginUndoStep();
  for (CFrame* obj : m_selection) {
    // Each object is given its own rectangle to mirror in, not the bounds of the whole selection.
    obj->Mirror(obj->m_rcPosition);
    InvalObj(obj);
  }
  EndUndoStep(!m_selection.empty());
  if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag(true);
}

void CTavikView::OnRotate() {
  LogCommand(ID_ROTATE);
  BeginUndoStep();
  for (CFrame* obj : m_selection) obj->Rotate90(obj->m_rcPosition);
  InvalidateAll();
  EndUndoStep(!m_selection.empty());
  if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag(true);
}

// --- select all and delete ---

void CTavikView::OnEditSelectAll() {
  LogCommand(ID_EDIT_SELECT_ALL);
  if (m_pDoc == nullptr) return;
  // Lives until the method returns, so the Select calls of the loop fall within its scope.
  SelectionChange change(this);
  for (CFrame* obj : m_pDoc->GetObjectPointers()) Select(obj, true, true);
}

void CTavikView::OnEditDelete() {
  LogCommand(ID_EDIT_DELETE);
  if (m_pDoc == nullptr) return;
  // A copy: the document drops each removed object from every selection, this one included.
  const std::vector<CFrame*> selected = m_selection;
  // The views are told while the pointers still refer to live objects, so this has to come before
  // RemoveObjects.
  for (CFrame* obj : selected) m_pDoc->UpdateAllViews(this, 3, obj);
  OnUpdate(nullptr, 2, nullptr);
  BeginUndoStep();
  // Taken from the selection first: removing each object from it in turn walks it every time.
  ClearSelectionList();
  m_pDoc->RemoveObjects(selected);
  EndUndoStep(!selected.empty());
  SetObjectSizeText({});
}

// --- keys ---

bool CTavikView::OnCommandKey(int key) {
  // The modifier keys a key needs (`mods`) among those it looks at (`care`).
  enum : unsigned { kCtrl = 1, kShift = 2, kAlt = 4, kAny = 7 };
  // A key matches when the modifiers it looks at are exactly those it needs. Delete looks at Ctrl
  // alone, so Shift+Delete still deletes and Ctrl+Delete does not; F7 looks at all three, so
  // Ctrl+Shift+F7 matches nothing.
  struct Key {
    int key;
    unsigned mods, care;
    unsigned command;
  };
  static constexpr int kF6 = plat::VK_F1 + 5, kF7 = plat::VK_F1 + 6;
  static constexpr Key kKeys[] = {
      {plat::VK_DELETE, 0, kCtrl, ID_EDIT_DELETE}, {'A', kCtrl, kCtrl, ID_EDIT_SELECT_ALL},
      {kF6, 0, kAny, ID_GRID_HIDE},                {kF7, 0, kAny, ID_GRID_SHOW},
      {kF7, kCtrl, kAny, ID_GRID},                 {kF7, kShift, kAny, ID_EXT_COLOR_SET},
      {plat::VK_RETURN, kAlt, kAny, ID_OBJECT_PROPERTY}, {plat::VK_ESCAPE, 0, kAny, ID_CANCEL_EDIT_CNTR},
  };
  const unsigned mods = (plat::GetKeyState(plat::VK_CONTROL) < 0 ? kCtrl : 0u) |
                        (plat::GetKeyState(plat::VK_SHIFT) < 0 ? kShift : 0u) |
                        (plat::GetKeyState(plat::VK_MENU) < 0 ? kAlt : 0u);
  for (const Key& k : kKeys) {
    if (k.key != key || (mods & k.care) != k.mods) continue;
    // The command's own enable rule runs first, so a key cannot start a disabled command. The key
    // counts as handled in either case.
    plat::CmdUI ui(k.command);
    ui.DoUpdate(*this, true);
    if (ui.enabled()) SendMessage(plat::WM_COMMAND, k.command);
    return true;
  }
  return false;
}

// --- enable rules ---

void CTavikView::OnUpdateArrange(plat::CmdUI& ui) { ui.Enable(!IsTableCellSelection() && m_selection.size() > 1); }

void CTavikView::OnUpdateObjectGroup(plat::CmdUI& ui) { OnUpdateArrange(ui); }

void CTavikView::OnUpdateOrder(plat::CmdUI& ui) { ui.Enable(m_selection.size() == 1); }

void CTavikView::OnUpdateObjectUnGroup(plat::CmdUI& ui) {
  ui.Enable(!IsTableCellSelection() && std::any_of(m_selection.begin(), m_selection.end(), [](const CFrame* o) {
              return dynamic_cast<const CGroupFrame*>(o) != nullptr;
            }));
}

void CTavikView::OnUpdateMirror(plat::CmdUI& ui) {
  using enum ObjectKind;
  // One object of a kind not listed here is enough to enable the command; an empty selection has
  // none.
  ui.Enable(!IsTableCellSelection() && std::any_of(m_selection.begin(), m_selection.end(), [](const CFrame* o) {
              return !IsObjectKind(o, {OleObj, ImageObj, MergeImage, BarCode, FlagTypeP, WrapAround});
            }));
}

void CTavikView::OnUpdateRotate(plat::CmdUI& ui) {
  // Stricter than the mirror rule: one OLE object, alone or inside a group, blocks the turn for
  // the whole selection. An empty selection passes this test, so it is ruled out separately.
  const bool ole = std::any_of(m_selection.begin(), m_selection.end(), [](const CFrame* o) {
    const auto* group = dynamic_cast<const CGroupFrame*>(o);
    return IsObjectKind(o, ObjectKind::OleObj) || (group != nullptr && group->HasOleMember());
  });
  ui.Enable(!IsTableCellSelection() && !m_selection.empty() && !ole);
}

void CTavikView::OnUpdateEditSelectAll(plat::CmdUI& ui) {
  ui.Enable(CDrawTool::s_nCurrentShape != kCellShape && m_pDoc != nullptr && !m_pDoc->GetObjects().empty());
}

void CTavikView::OnUpdateEditDelete(plat::CmdUI& ui) {
  ui.Enable(CDrawTool::s_nCurrentShape != kCellShape && !IsTableCellSelection() && !m_selection.empty());
}
