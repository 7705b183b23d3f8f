// The group's recursive member tests and removers, and its conversion into outline, bordering
// and cut shapes.

#include <algorithm>

#include "design/document/draw_rect.h"
#include "design/document/group_frame.h"
#include "design/document/object_traits.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"

using plat::Point;
using plat::Rect;
using enum ObjectKind;

namespace {

// True when some member at any depth passes the test; nested groups are searched, not tested.
template <class Test>
bool AnyMember(const CGroupFrame& group, Test test) {
  for (const auto& m : group.Members()) {
    if (const auto* g = dynamic_cast<const CGroupFrame*>(m.get())) {
      if (AnyMember(*g, test)) return true;
    } else if (test(m.get())) {
      return true;
    }
  }
  return false;
}

// True when every member at any depth passes; an empty group passes.
template <class Test>
bool EveryMember(const CGroupFrame& group, Test test) {
  for (const auto& m : group.Members()) {
    if (const auto* g = dynamic_cast<const CGroupFrame*>(m.get())) {
      if (!EveryMember(*g, test)) return false;
    } else if (!test(m.get())) {
      return false;
    }
  }
  return true;
}

}  // namespace

// --- tests ---

bool CGroupFrame::HasCuttableMember() const {
  return AnyMember(*this, [](const CFrame* m) {
    return !IsObjectKind(
        m, {OleObj, ImageObj, MergeImage, BarCode, Tora, WakuCut, SenbunCut, DxfText, DxfGroup, FlagTypeP, WrapAround});
  });
}

bool IsCutConvertible(const CFrame* obj) {
  return dynamic_cast<const CGroupFrame*>(obj) == nullptr &&
         !IsObjectKind(obj, {WakuCut, SenbunCut, CutFuchidore, CutFrame, OleObj, ImageObj, MergeImage, BarCode, Tora,
                             DxfText, DxfGroup, FlagTypeP, WrapAround});
}

bool CGroupFrame::HasConvertibleMember() const { return AnyMember(*this, IsCutConvertible); }

bool CGroupFrame::HasBorderableMember() const {
  return AnyMember(*this, [](const CFrame* m) {
    return !IsObjectKind(m, {OleObj, ImageObj, MergeImage, BarCode, Tora, WakuCut, SenbunCut, DxfText, DxfGroup,
                             FlagTypeP, WrapAround, CutFrame, CutFuchidore});
  });
}

bool CGroupFrame::HasImageMember() const {
  return AnyMember(*this, [](const CFrame* m) { return IsObjectKind(m, {ImageObj, MergeImage}); });
}

bool CGroupFrame::HasLinkedMember() const {
  return AnyMember(*this, [](const CFrame* m) {
    return IsObjectKind(m, {MergeText, BarCode, MergeSymbol, MergeImage}) && HasLinkedField(m);
  });
}

bool CGroupFrame::HasNumberingTarget() const {
  return AnyMember(*this, [](const CFrame* m) {
    if (IsObjectKind(m, MergeText)) return !HasLinkedField(m);
    if (IsObjectKind(m, BarCode)) {
      static constexpr int kTypes[] = {0, 1, 2, 3, 4, 5, 6, 8, 10, 11, 12, 15, 16, 17, 90, 91};
      const int type = BarcodeType(m);
      return !HasLinkedField(m) && std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
    }
    return IsObjectKind(m, {Text, FrameText, WrapAround, FlagTypeP, Table});
  });
}

bool CGroupFrame::HasOleMember() const {
  return AnyMember(*this, [](const CFrame* m) { return IsObjectKind(m, OleObj); });
}

bool CGroupFrame::IsAllOle() const {
  return EveryMember(*this, [](const CFrame* m) { return IsObjectKind(m, OleObj); });
}

bool CGroupFrame::IsFreelyScalable() const {
  for (const auto& m : m_members) {
    if (const auto* g = dynamic_cast<const CGroupFrame*>(m.get())) {
      if (!g->IsFreelyScalable()) return false;
    }
    if (IsObjectKind(m.get(), {Table, BarCode, ArcText, Tora, WrapAround, FlagTypeP})) {
      return false;
    }
    if (m->IsTilted()) return false;
  }
  return true;
}

bool CGroupFrame::IsAllDxfText(bool all) const {
  auto dxf = [](const CFrame* m) { return IsObjectKind(m, {DxfGroup, DxfText}); };
  return all ? EveryMember(*this, dxf) : AnyMember(*this, dxf);
}

bool CGroupFrame::HasOutlinedText() const {
  for (const auto& m : m_members) {
    const CFrame* obj = m.get();
    if (IsObjectKind(obj, {CutFrame, CutFuchidore})) return true;
    if (const auto* g = dynamic_cast<const CGroupFrame*>(obj)) {
      if (g->HasOutlinedText()) return true;
    } else if (IsObjectKind(obj, {Text, MergeText, FrameText, Tora})) {
      if (HasCutOutlineFlag(obj)) return true;
    } else if (IsObjectKind(obj, {WrapAround, FlagTypeP})) {
      return true;
    }
  }
  return false;
}

bool CGroupFrame::HasSenbunCut() const {
  return AnyMember(*this, [](const CFrame* m) { return IsObjectKind(m, SenbunCut); });
}

bool CGroupFrame::HasWakuCut() const {
  return AnyMember(*this, [](const CFrame* m) { return IsObjectKind(m, WakuCut); });
}

bool CGroupFrame::HasWireMarker() const {
  return AnyMember(*this, [](const CFrame* m) { return IsObjectKind(m, {FlagTypeP, WrapAround}); });
}

bool CGroupFrame::IsCutShapesOnly() const {
  return EveryMember(*this, [](const CFrame* m) { return IsObjectKind(m, {CutFrame, CutFuchidore}); });
}

// --- removers ---

template <class ShouldRemove>
int CGroupFrame::RemoveMembers(ShouldRemove shouldRemove, int (CGroupFrame::*nested)(), bool* removedAny) {
  bool removed = false;
  // A member lifted out of a nested group goes to the end of this list and is looked at there.
  for (std::size_t i = 0; i < m_members.size();) {
    CFrame* m = m_members[i].get();
    if (shouldRemove(m)) {
      m_members.erase(m_members.begin() + std::ptrdiff_t(i));
      removed = true;
      continue;
    }
    if (auto* g = dynamic_cast<CGroupFrame*>(m)) {
      const int r = (g->*nested)();
      if (r == 1) {
        m_members.erase(m_members.begin() + std::ptrdiff_t(i));
        removed = true;
        continue;
      }
      if (r == 2) {
        std::unique_ptr<CFrame> only = CollapseGroup(g);
        m_members.erase(m_members.begin() + std::ptrdiff_t(i));
        if (only) m_members.push_back(std::move(only));
        removed = true;
        continue;
      }
      if (r == 3) removed = true;
    }
    ++i;
  }
  if (removedAny != nullptr) *removedAny = removed;
  if (m_members.empty()) return 1;
  if (m_members.size() == 1) return 2;
  RecalcLayout();
  return 0;
}

int CGroupFrame::RemoveCutLineMembers() {
  return RemoveMembers([](CFrame* m) { return IsObjectKind(m, {WakuCut, SenbunCut}); },
                       &CGroupFrame::RemoveCutLineMembers);
}

int CGroupFrame::RemoveCutShapeMembers() {
  return RemoveMembers(
      [](CFrame* m) {
        if (IsObjectKind(m, {CutFrame, CutFuchidore, WrapAround, FlagTypeP})) return true;
        if (IsObjectKind(m, {Text, MergeText, FrameText, Tora})) {
          ClearCutOutlineFlag(m);
        }
        return false;
      },
      &CGroupFrame::RemoveCutShapeMembers);
}

int CGroupFrame::RemoveRestrictedCutMembers() {
  return RemoveMembers(
      [](CFrame* m) {
        return IsObjectKind(m, {CutFuchidore, WrapAround, FlagTypeP}) ||
               (IsObjectKind(m, CutFrame) && CutFrameKind(m) == 6);
      },
      &CGroupFrame::RemoveRestrictedCutMembers);
}

int CGroupFrame::RemoveNonCuttableMembers() {
  return RemoveMembers(
      [](CFrame* m) {
        return IsObjectKind(m, {OleObj, ImageObj, BarCode, Tora, DxfText, DxfGroup, MergeImage, FlagTypeP, WrapAround});
      },
      &CGroupFrame::RemoveNonCuttableMembers);
}

int CGroupFrame::RemoveTimeBoxMembers() {
  bool removed = false;
  const int r =
      RemoveMembers([](CFrame* m) { return IsObjectKind(m, TimeBox); }, &CGroupFrame::RemoveTimeBoxMembers, &removed);
  return r == 0 && removed ? 3 : r;
}

int CGroupFrame::RemoveLabelOutlineMembers(bool remove, int width, int height, int corner, bool cutFramesOnly) {
  if (cutFramesOnly) {
    for (const auto& m : m_members) {
      if (auto* g = dynamic_cast<CGroupFrame*>(m.get())) {
        if (g->RemoveLabelOutlineMembers(remove, width, height, corner, true) != 0) return -1;
      } else if (IsObjectKind(m.get(), CutFrame) && !IsLabelCutFrame(m.get(), width, height, corner)) {
        return -1;
      }
    }
    return 0;
  }
  CDocumentFrame* frame = CTavikDoc::GetMainFrame();
  CDocumentView* view = frame != nullptr ? frame->GetActiveView() : nullptr;
  CTavikDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
  if (doc == nullptr) doc = m_pDocument;
  for (std::size_t i = 0; i < m_members.size();) {
    CFrame* m = m_members[i].get();
    auto erase = [&] { m_members.erase(m_members.begin() + std::ptrdiff_t(i)); };
    if (IsShapeKindObject(m)) {
      ++i;
    } else if (IsLabelCutFrame(m, width, height, corner)) {
      if (!remove) {
        ++i;
        continue;
      }
      if (doc != nullptr) doc->m_labelCutFrameRemoved = 1;
      erase();
    } else if (auto* g = dynamic_cast<CGroupFrame*>(m)) {
      const int r = g->RemoveLabelOutlineMembers(remove, width, height, corner, false);
      if (r == -1) return -1;
      if (r == 2) {
        std::unique_ptr<CFrame> only = CollapseGroup(g);
        erase();
        if (only) m_members.push_back(std::move(only));
      } else if (r == 1) {
        erase();
      } else {
        ++i;
      }
    } else if (IsLabelOutlineRect(m, width, height, corner)) {
      if (!remove) {
        ++i;
        continue;
      }
      if (IsSingleColorObject(m) && doc != nullptr) {
        doc->m_labelOutlineColorTaken = 1;
        m->AdjustColorIndexForModel(1, theApp().m_modelFlags);
        doc->m_labelOutlineColor = m->m_nColorIndex;
      }
      erase();
    } else if (IsBasicRect(m)) {
      ++i;
    } else {
      if (!remove) return -1;
      erase();
    }
  }
  if (!remove) return 0;
  if (m_members.empty()) return 1;
  return m_members.size() == 1 ? 2 : 0;
}

void CGroupFrame::RefreshMatrixCodes() {
  for (const auto& m : m_members) {
    if (auto* g = dynamic_cast<CGroupFrame*>(m.get())) {
      g->RefreshMatrixCodes();
    } else if (IsMatrixBarcode(m.get())) {
      RefreshMatrixCode(m.get());
    }
  }
}

// --- conversions ---

namespace {

// The outline objects of `parts` joined into one new outline object of `kind` on `rect`; null
// when no class of that kind can be made.
std::unique_ptr<CFrame> JoinOutlines(ObjectKind kind, const Rect& rect, std::vector<std::unique_ptr<CFrame>>& parts) {
  std::unique_ptr<CFrame> joined = MakeOutlineShape(kind, rect);
  OutlineFields* out = GetOutlineFields(joined.get());
  if (out == nullptr) return nullptr;
  out->extentWidth = rect.right - rect.left;
  out->extentHeight = rect.bottom - rect.top;
  out->points.clear();
  out->types.clear();
  for (const auto& part : parts) {
    const OutlineFields* f = GetOutlineFields(part.get());
    if (f == nullptr) continue;
    const std::size_t n = std::min(f->points.size(), f->types.size());
    out->points.insert(out->points.end(), f->points.begin(), f->points.begin() + std::ptrdiff_t(n));
    out->types.insert(out->types.end(), f->types.begin(), f->types.begin() + std::ptrdiff_t(n));
  }
  parts.clear();
  return joined;
}

}  // namespace

std::unique_ptr<CFrame> CGroupFrame::CreatePictObject() {
  std::vector<std::unique_ptr<CFrame>> parts;
  for (const auto& m : m_members) {
    if (IsObjectKind(m.get(), {WakuCut, SenbunCut, OleObj, ImageObj, MergeImage, BarCode, Tora, DxfText, DxfGroup,
                               FlagTypeP, WrapAround})) {
      continue;
    }
    if (std::unique_ptr<CFrame> part = m->CreatePictObject()) parts.push_back(std::move(part));
  }
  return JoinOutlines(Pict, m_rcPosition, parts);
}

namespace {

// The bordering and cut lines of a group's members, and copies of the parts that have none.
// The copies go to the document only when a line is made: a conversion that makes nothing
// leaves every document as it was.
std::unique_ptr<CFrame> JoinedCutShape(CGroupFrame& group, bool relative) {
  if (!group.HasBorderableMember()) return nullptr;
  std::vector<std::unique_ptr<CFrame>> parts;
  std::vector<std::unique_ptr<CFrame>> copies;
  for (const auto& m : group.Members()) {
    std::unique_ptr<CFrame> part;
    if (!IsObjectKind(m.get(), {WakuCut, SenbunCut, CutFuchidore, CutFrame})) {
      part = m->CreateBorderingShape();
    }
    if (part) {
      parts.push_back(std::move(part));
    } else if (std::unique_ptr<CFrame> copy = m->CloneForUndo()) {
      copies.push_back(std::move(copy));
    }
  }
  if (parts.empty()) return nullptr;
  Rect r = parts.front()->m_rcPosition.Normalized();
  for (const auto& p : parts) r = UnionOfRects(r, p->m_rcPosition);
  std::unique_ptr<CFrame> joined = JoinOutlines(CutFuchidore, r, parts);
  OutlineFields* fields = GetOutlineFields(joined.get());
  if (fields == nullptr) return nullptr;
  if (relative) {
    if (fields->points.empty()) return nullptr;
    for (Point& p : fields->points) p = {p.x - r.left, p.y - r.top};
  }
  CDocumentFrame* frame = CTavikDoc::GetMainFrame();
  CDocumentView* view = frame != nullptr ? frame->GetActiveView() : nullptr;
  CTavikDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
  if (doc == nullptr) doc = group.m_pDocument;
  if (doc != nullptr) {
    for (auto& copy : copies) doc->AddObject(std::move(copy));
  }
  return joined;
}

}  // namespace

std::unique_ptr<CFrame> CGroupFrame::CreateBorderingShape() { return JoinedCutShape(*this, false); }
std::unique_ptr<CFrame> CGroupFrame::CreateCutShape() { return JoinedCutShape(*this, true); }

bool CGroupFrame::ConvertMembersToCutShapes() {
  bool converted = false;
  MemberList result;
  for (auto& m : m_members) {
    if (auto* g = dynamic_cast<CGroupFrame*>(m.get())) {
      if (g->ConvertMembersToCutShapes()) converted = true;
    } else if (IsCutConvertible(m.get())) {
      if (std::unique_ptr<CFrame> shape = m->CreateCutShape()) {
        result.push_back(std::move(shape));
        converted = true;
        continue;  // the member is deleted with the old list
      }
    }
    result.push_back(std::move(m));
  }
  m_members = std::move(result);
  return converted;
}
