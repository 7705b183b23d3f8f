// The document's output-mode filter and its cut-data tests.

#include <algorithm>

#include "design/document/group_frame.h"
#include "design/document/object_traits.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"

using enum ObjectKind;

namespace {

using enum ModelBit;

// A word with no model bit at all passes too. For these models CutFrame objects are dropped
// whatever the mode.
bool IsModelWithoutCutter(ModelFlags f) { return (f & kAllModelFlags & ~Flags(VN1A, VN8A, VN6B)) == 0; }

// QLPA13 and QLPA7X count only with the cutter option: QLPA13 alone gives false without it and
// true with it.
bool IsBorderingModel(ModelFlags f, bool cutterOption) {
  ModelFlags ignored = Flags(VN1A, VN8A, VN6B, VN1AJ, VN1AJ2);
  if (!cutterOption) ignored |= Flags(QLPA13, QLPA7X);
  return (f & kAllModelFlags & ~ignored) != 0;
}

bool IsRestrictedCutModel(ModelFlags f, bool cutterOption) {
  return ((f & Flag(QLPA13)) != 0 && !cutterOption) || (f & Flags(VN1AJ, VN1AJ2)) != 0;
}

}  // namespace

// Puts the member handed over by CollapseGroup in the group's place. A null result leaves the list
// as it was; otherwise the group is destroyed and the caller's pointer to it is dead.
CFrame* CTavikDoc::CollapseGroupInList(CGroupFrame* group) {
  std::unique_ptr<CFrame> only = CollapseGroup(group);
  if (!only) return nullptr;
  CFrame* x = only.get();
  x->m_pDocument = this;
  // The insertion pushes a group at 3 on to 4, and its removal below leaves the member at 3.
  const int at = std::clamp(GetObjectIndex(group), 0, int(m_objects.size()));
  m_objects.insert(m_objects.begin() + at, std::move(only));
  // The selection must pass on while the group still exists.
  if (CDocumentView* view = GetFirstView(); view != nullptr && view->IsSelected(group)) view->Select(x, true, false);
  Remove(group);
  return x;
}

// Walks the list once; the first matching branch decides, so the order of the tests matters. Mode
// 1 or 4 sets prints, mode 2 sets cutsOnly and mode 0 sets neither. Mode 6 sets both, since 6 & 5
// is 4 and 6 & 2 is 2, and a group then takes the cutsOnly branch.
void CTavikDoc::RemoveObjectsForOutputMode(int mode, bool update) {
  const ModelFlags flags = theApp().m_modelFlags;
  const bool cutterOption = theApp().m_modelInfo.GetMD16() != 0;
  const bool noCutter = IsModelWithoutCutter(flags);
  const bool bordering = IsBorderingModel(flags, cutterOption);
  const bool restricted = IsRestrictedCutModel(flags, cutterOption);
  const bool prints = (mode & 5) != 0;
  const bool cutsOnly = (mode & 2) != 0;

  // Each step leaves at index i the object to look at next.
  std::size_t i = 0;
  auto remove = [&] {
    // The next object slides into index i, so i is not advanced. Pointers taken from m_objects[i]
    // earlier must not be used afterwards.
    Remove(m_objects[i].get());  // destroyed here
  };
  // Applies a remover's result: true when the object at i was handled and i is to stay.
  auto apply = [&](CGroupFrame* group, int r) {
    if (r == 1) {
      remove();
      return true;
    }
    // The lifted member now has the group's index, so one step passes over it. A result of 0
    // leaves the step to the caller.
    if (r == 2) {
      CollapseGroupInList(group);
      ++i;
      return true;
    }
    return false;
  };

  while (i < m_objects.size()) {
    CFrame* o = m_objects[i].get();
    auto* group = dynamic_cast<CGroupFrame*>(o);
    if (IsObjectKind(o, {WakuCut, SenbunCut}) && prints) {
      remove();
    } else if (IsObjectKind(o, CutFrame) && noCutter) {
      remove();
    } else if (IsObjectKind(o, CutFuchidore)) {
      if (bordering) ++i;
      else remove();
    } else if (IsObjectKind(o, CutFrame) && CutFrameKind(o) == 6 && restricted) {
      remove();
    } else if (IsObjectKind(o, {OleObj, ImageObj}) && cutsOnly) {
      remove();
    } else if (IsObjectKind(o, BarCode)) {
      if (cutsOnly) {
        remove();
      } else {
        if (IsMatrixBarcode(o)) RefreshMatrixCode(o);
        ++i;
      }
    } else if (IsObjectKind(o, Tora) && cutsOnly) {
      remove();
    } else if (IsObjectKind(o, {DxfText, DxfGroup}) && cutsOnly) {
      remove();
    } else if (IsObjectKind(o, MergeImage) && cutsOnly) {
      remove();
    } else if (IsObjectKind(o, {FlagTypeP, WrapAround})) {
      if (cutsOnly || restricted) remove();
      else ++i;
    } else if (group != nullptr && cutsOnly) {
      if (!apply(group, group->RemoveNonCuttableMembers())) ++i;
    } else if (group != nullptr && prints) {
      const int r = group->RemoveCutLineMembers();
      if (r == 1) {
        remove();
      } else if (r == 2) {
        CollapseGroupInList(group);
        // The lifted member is looked at once more.
        CFrame* x = m_objects[i].get();
        auto* inner = dynamic_cast<CGroupFrame*>(x);
        if ((IsObjectKind(x, CutFrame) && noCutter) || (IsObjectKind(x, CutFuchidore) && !bordering) ||
            (IsObjectKind(x, CutFrame) && CutFrameKind(x) == 6 && restricted)) {
          remove();
        } else if (inner != nullptr && (flags & Flag(VN1A)) != 0) {
          if (!apply(inner, inner->RemoveCutShapeMembers())) ++i;
        } else if (inner != nullptr && restricted) {
          if (!apply(inner, inner->RemoveRestrictedCutMembers())) ++i;
        } else {
          ++i;
        }
      } else {
        group->RefreshMatrixCodes();
        // Mode 5 passes the prints test but matches neither exact comparison below, so r2 stays 0
        // and the group is kept.
        int r2 = 0;
        if (mode == 4 && restricted) r2 = group->RemoveRestrictedCutMembers();
        else if (mode == 1) r2 = group->RemoveCutShapeMembers();
        if (!apply(group, r2)) ++i;
      }
    } else if (group != nullptr && (mode & 7) == 0 && noCutter) {
      const int r = group->RemoveCutShapeMembers();
      // Results 1 and 2 do away with the group itself, so its matrix codes are refreshed only when
      // it stays whole.
      if (r == 0) group->RefreshMatrixCodes();
      if (!apply(group, r)) ++i;
    } else {
      ++i;
    }
  }

  for (const auto& obj : m_objects) {
    if (IsObjectKind(obj.get(), MergeSymbol)) {
      if (CFrame* child = MergeSymbolChild(obj.get())) {
        child->SetOutputMode(mode);
      }
    } else {
      obj->SetOutputMode(mode);
    }
  }
  RecalcAllObjects();
  m_outputMode = mode;
  SetModifiedFlag(true);
  if (update) UpdateAllViews(nullptr, 0, nullptr);
}

// Stops at the first hit; an empty label gives false. Past the first test a group is judged by
// HasOutlinedText alone.
bool CTavikDoc::HasCutData() const {
  for (const auto& obj : m_objects) {
    const CFrame* o = obj.get();
    if (IsObjectKind(o, {CutFrame, CutFuchidore})) return true;
    if (const auto* g = dynamic_cast<const CGroupFrame*>(o)) {
      if (g->HasOutlinedText()) return true;
    } else if (IsObjectKind(o, {Text, MergeText, FrameText, Tora})) {
      if (HasCutOutlineFlag(o)) return true;
    } else if (IsObjectKind(o, {WrapAround, FlagTypeP})) {
      return true;
    }
  }
  return false;
}

// Has three results: -1 for an empty label, 1 when every object is a cut shape or a group of them,
// 0 otherwise. As -1 also counts as true, compare with 1.
int CTavikDoc::IsCutDataOnly() const {
  if (m_objects.empty()) return -1;
  for (const auto& obj : m_objects) {
    if (IsObjectKind(obj.get(), {CutFrame, CutFuchidore})) continue;
    const auto* g = dynamic_cast<const CGroupFrame*>(obj.get());
    if (g != nullptr && g->IsCutShapesOnly()) continue;
    return 0;
  }
  return 1;
}
