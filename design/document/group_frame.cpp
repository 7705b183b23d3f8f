/*
 * Makes several drawing objects behave as one: the group owns its members and passes drawing,
 * attributes and geometry on to them, and nested groups recurse through the same virtual calls.
 * Its position is the box around the members, while its base rectangle is that box with the
 * group's angle taken out. Members also hold their edges as fractions of the group's base, so code
 * that changes the base or the membership has to refresh them before the next free scaling. A drag
 * goes from MoveHandleTo to TrackRect, which changes tracking values, and EndTrack then commits
 * them.
 */
#include "design/document/group_frame.h"

#include <algorithm>
#include <cmath>

#include "design/document/draw_rect.h"
#include "design/document/object_traits.h"
#include "design/document/screen_clip.h"
#include "design/document/tavik_doc.h"
#include "platform/archive/archive_exception.h"
#include "platform/gdi/dc.h"

using plat::Point;
using plat::Rect;
using enum ObjectKind;

namespace {

// Signed overflow is undefined in C++, so coordinates from a damaged or extreme record are
// computed unsigned and wrap instead.
int Add(int a, int b) { return std::int32_t(std::uint32_t(a) + std::uint32_t(b)); }
int Sub(int a, int b) { return std::int32_t(std::uint32_t(a) - std::uint32_t(b)); }
int Mul(int a, int b) { return std::int32_t(std::uint32_t(a) * std::uint32_t(b)); }

// Widens a side of zero length to the right or downward and leaves the left and top edges in
// place. Only equal edges are tested, so a reversed rectangle passes through unchanged.
Rect AtLeastOne(Rect r) {
  if (r.right == r.left) r.right = Add(r.left, 1);
  if (r.bottom == r.top) r.bottom = Add(r.top, 1);
  return r;
}

bool IsGroup(const CFrame* obj) { return dynamic_cast<const CGroupFrame*>(obj) != nullptr; }

// Initialising this constant runs the registration at program start; the comma expression gives
// the void call a value to store.
[[maybe_unused]] const bool g_traitsRegistered = (RegisterDocumentObjectTraits(), true);

}  // namespace

// Hands class-specific behaviour to code that looks it up by runtime class. A group's extent
// corner is computed from its members rather than its own frame, and its OLE items are collected
// through CollectOleItems, so nested groups are searched as well.
void RegisterDocumentObjectTraits() {
  RegisterObjectTraits(CGroupFrame::runtimeClass,
                       {.kinds = {Group},
                        .oleItems =
                            [](const CFrame* obj, std::vector<const plat::Object*>& items) {
                              for (const auto& m : static_cast<const CGroupFrame*>(obj)->Members())
                                CollectOleItems(m.get(), items);
                            },
                        .textObjectAt = [](CFrame* obj, int n, int* counter) {
                          return static_cast<CGroupFrame*>(obj)->GetTextObjectAt(n, counter);
                        },
                        .extentCorner = [](CFrame* obj) -> std::optional<Point> {
                          CTavikDoc::SelectionList members;
                          for (const auto& m : static_cast<CGroupFrame*>(obj)->Members()) members.push_back(m.get());
                          return CTavikDoc::GetObjectsExtent(members);
                        }});
  // A line's stroke reaches beyond its frame by half the line width.
  RegisterObjectTraits(CDrawRect::runtimeClass, {.extentCorner = [](CFrame* obj) -> std::optional<Point> {
                         auto* rect = static_cast<CDrawRect*>(obj);
                         Rect outline = rect->m_rcPosition;
                         // Without an outline there is no special corner to report, and the empty
                         // optional says so.
                         if (!rect->GetLineOutline(rect->m_rcPosition, &outline)) return std::nullopt;
                         return Point{outline.right, outline.bottom};
                       }});
}

CGroupFrame::CGroupFrame() {
  m_nLineWidth = 0;
  m_nLineStyle = 1;
}

CGroupFrame::~CGroupFrame() = default;

// --- the record ---

void CGroupFrame::Serialize(plat::Archive& ar) {
  // The base record comes first, then the members, the fix-position state, one byte for the
  // combined CMYK value and the quarter turns. Loading must read in this same order, and a field
  // added to the store side needs its version check below.
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteObjectList(m_members);
    // The combined value can be -1, for no member that has an opinion, and it is written as 0xFF
    // because the field is a single unsigned byte.
    const int cmyk = IsCmykPrint();
    ar.WriteFields(std::uint32_t(m_nFixPositionState), std::uint8_t(cmyk == -1 ? 0xFF : cmyk),
                   std::uint32_t(m_nQuarterTurns));
    return;
  }
  // A group with no document is read as the current version with the extended fields. Fields that
  // an older record lacks keep the value they had before loading.
  const bool extended = m_pDocument == nullptr || m_pDocument->m_extendedRecords;
  const int versionCode = m_pDocument == nullptr ? CTavikDoc::kCurrentVersionCode : m_pDocument->m_versionCode;
  // The list is read into a local first, so a record refused for a null member leaves m_members as
  // it was.
  MemberList members;
  ar.ReadObjectList(members);
  // A null member would be taken for an object by everything that walks the group.
  if (std::any_of(members.begin(), members.end(), [](const auto& m) { return !m; })) {
    throw plat::ArchiveException(plat::ArchiveCause::badIndex);
  }
  m_members = std::move(members);
  if (extended) {
    std::uint32_t state;
    ar >> state;
    m_nFixPositionState = std::int32_t(state);
  }
  if (versionCode >= 1000) {
    // The members carry their own flags; the group's combined value is only informative.
    std::uint8_t cmyk;
    // The turns follow the CMYK byte in the record, so that byte has to be read even though its
    // value is dropped.
    std::uint32_t turns;
    ar >> cmyk >> turns;
    m_nQuarterTurns = std::int32_t(turns);
  }
}

// --- membership and bounds ---

void CGroupFrame::AddMember(std::unique_ptr<CFrame> member) {
  if (!member) return;
  m_members.push_back(std::move(member));
  // The frame is rebuilt from all members, not grown from the old one, and the angle goes back to
  // 0, so position, base and corners agree. The fractions are not set here; RecalcLayout does
  // that.
  Rect r = m_members.front()->m_rcPosition.Normalized();
  for (const auto& m : m_members) r = UnionOfRects(r, m->m_rcPosition);
  r = AtLeastOne(r);
  m_rcPosition = m_rcTrackPosition = m_rcBase = m_rcTrackBase = r;
  m_ptCorners = CornersOf(r);
  m_nAngle = m_nTrackAngle = 0;
  m_ptCenter = m_ptTrackCenter = MiddleOf(r);
  // The group takes the output mode its members share, or 0 when they differ.
  const int mode = m_members.front()->m_nOutputMode;
  const bool same = std::all_of(m_members.begin(), m_members.end(),
                                [mode](const auto& m) { return m->m_nOutputMode == mode; });
  m_nOutputMode = same ? mode : 0;
}

// The position is the box around the members, and the base is that box with its corners turned
// back by the group's angle about its centre. At 90 degrees a position of 100 x 40 gives a base of
// 40 x 100 around the same centre.
void CGroupFrame::RecomputeFrame() {
  Rect r;
  if (!m_members.empty()) {
    r = m_members.front()->m_rcPosition.Normalized();
    for (const auto& m : m_members) r = UnionOfRects(r, m->m_rcPosition);
  }
  r = AtLeastOne(r);
  m_rcPosition = m_rcTrackPosition = r;
  m_ptCorners = CornersOf(r);
  m_ptCenter = m_ptTrackCenter = MiddleOf(r);
  std::array<Point, 4> turned = m_ptCorners;
  RotatePoints(turned.data(), 4, m_ptCenter.x, m_ptCenter.y, OppositeAngle(m_nAngle));
  m_rcBase = m_rcTrackBase = PointsBox(turned.data(), 4);
}

void CGroupFrame::RecalcLayout() {
  // The order matters: members may change size in their own layout, the frame is built from their
  // positions, and the fractions are measured against the new frame.
  for (const auto& m : m_members) m->RecalcLayout();
  RecomputeFrame();
  StoreMemberFractions();
}

// Records where a member's edges lie within the group's base, for TrackRect to scale from. In a
// base running from 0 to 200, a member from 50 to 150 gets 0.25 and 0.75. A side of zero length
// cannot be divided by, so both of its fractions become 1.0.
void CGroupFrame::StoreMemberFractions() {
  const double gw = double(m_rcBase.right) - m_rcBase.left, gh = double(m_rcBase.bottom) - m_rcBase.top;
  for (const auto& m : m_members) {
    const Rect& b = m->m_rcBase;
    if (gw == 0) {
      m->m_dGroupLeft = m->m_dGroupRight = 1.0;
    } else {
      m->m_dGroupLeft = (double(b.left) - m_rcBase.left) / gw;
      m->m_dGroupRight = (double(b.right) - m_rcBase.left) / gw;
    }
    if (gh == 0) {
      m->m_dGroupTop = m->m_dGroupBottom = 1.0;
    } else {
      m->m_dGroupTop = (double(b.top) - m_rcBase.top) / gh;
      m->m_dGroupBottom = (double(b.bottom) - m_rcBase.top) / gh;
    }
  }
}

// Ownership passes to the caller, and a pointer that is not a direct member gives null. The frame
// and the fractions still describe the old membership until RecalcLayout runs.
std::unique_ptr<CFrame> CGroupFrame::TakeMember(CFrame* member) {
  auto it = std::find_if(m_members.begin(), m_members.end(), [member](const auto& m) { return m.get() == member; });
  if (it == m_members.end()) return nullptr;
  std::unique_ptr<CFrame> taken = std::move(*it);
  m_members.erase(it);
  return taken;
}

CGroupFrame::MemberList CGroupFrame::ReleaseMembers() { return std::exchange(m_members, {}); }

// On success the caller owns the single member and the group is left empty; on null the group
// still has its members.
std::unique_ptr<CFrame> CollapseGroup(CGroupFrame* group) {
  CGroupFrame::MemberList members = group->ReleaseMembers();
  if (members.size() != 1) {
    // Only a group of one collapses; anything else goes back untouched.
    group->m_members = std::move(members);
    return nullptr;
  }
  std::unique_ptr<CFrame> only = std::move(members.front());
  // The former member now stands for the whole of what the group was, so its fractions span 0 to
  // 1.
  only->m_dGroupLeft = only->m_dGroupTop = 0.0;
  only->m_dGroupRight = only->m_dGroupBottom = 1.0;
  return only;
}

// --- copies ---

void CGroupFrame::CopyGroupFields(CGroupFrame* dst) const {
  dst->m_nFixPositionState = m_nFixPositionState;
  dst->m_nQuarterTurns = m_nQuarterTurns;
}

void CGroupFrame::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CFrame::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CGroupFrame*>(dst);
  const auto* s = dynamic_cast<const CGroupFrame*>(src);
  // Unless both sides are groups, only the base attributes are copied. Copying a group onto itself
  // stops here too, before its members are needlessly replaced.
  if (d == nullptr || s == nullptr || d == s) return;
  MemberList copies;
  for (const auto& m : s->m_members) {
    if (!m) continue;
    if (std::unique_ptr<CFrame> c = m->CloneForUndo()) copies.push_back(std::move(c));
  }
  d->m_members = std::move(copies);
  s->CopyGroupFields(d);
}

std::unique_ptr<CFrame> CGroupFrame::CloneForUndo() const {
  auto copy = std::make_unique<CGroupFrame>();
  CopyAttributes(copy.get(), this);
  return copy;
}

CFrame* CGroupFrame::Clone(CTavikDoc* doc) {
  auto copy = std::make_unique<CGroupFrame>();
  // Calls the base version directly because the group's own CopyAttributes would already fill in
  // members made by CloneForUndo, and the loop below would add them a second time.
  CFrame::CopyAttributes(copy.get(), this);
  for (const auto& m : m_members) {
    // Members are cloned without a document, since they belong to the new group; only the group
    // itself is handed over with doc. The raw pointer returned here becomes owned by the list.
    if (CFrame* c = m->Clone(nullptr)) copy->m_members.emplace_back(c);
  }
  CopyGroupFields(copy.get());
  m_ptCorners = CornersOf(m_rcBase);
  return HandOverClone(std::move(copy), doc);
}

// --- drawing ---

void CGroupFrame::Draw(plat::Dc& dc) {
  const bool printing = dc.IsPrinting();
  if (OutsideScreenClip(dc, m_rcPosition)) return;
  for (const auto& m : m_members) {
    bool draw = true;
    // On the screen, and for print kind 9, every member is drawn. Otherwise pass 1 leaves out the
    // cut frames and pass 2 draws just the listed kinds. Group is in that list because a nested
    // group applies the same filter to its own members; without it, cut frames inside would be
    // lost.
    if (printing && g_nPrintKind != 9) {
      if (g_nPrintPass == 1) {
        draw = !IsObjectKind(m.get(), {CutFuchidore, CutFrame});
      } else if (g_nPrintPass == 2) {
        draw = IsObjectKind(
            m.get(), {CutFuchidore, CutFrame, WakuCut, SenbunCut, Group, Tora, Text, MergeText, FrameText, FlagTypeP,
                       WrapAround});
      } else {
        draw = false;
      }
    }
    if (draw) m->Draw(dc);
  }
}

// Pass 0 and the other passes swap roles. A plain member with flag 1 is drawn in colour zero on a
// nonzero pass and normally on pass 0; one with flag 0 is treated the other way round. Mixed
// members, with value 2, are handled only if they are of a composite kind.
void CGroupFrame::DrawInColorZero(plat::Dc& dc, std::int32_t pass) {
  for (const auto& m : m_members) {
    CFrame* obj = m.get();
    if (IsObjectKind(obj, {CutFuchidore, CutFrame})) continue;
    const int k = obj->IsCmykPrint();
    const bool listed = IsObjectKind(obj, {Group, Table, ColorSymbol, MergeSymbol, WrapAround, FlagTypeP, FrameText});
    if (pass != 0) {
      if (k == 1) obj->DrawInColorZero(dc, pass);
      else if (k == 2) {
        if (listed) obj->DrawInColorZero(dc, pass);
      } else {
        obj->Draw(dc);
      }
    } else {
      if (k == 1) {
        // A composite kind is sent on even when its flag is 1, so that it can choose for its
        // parts: a nested group reaches this same branch and its plain members end in Draw.
        if (listed) obj->DrawInColorZero(dc, 0);
        else obj->Draw(dc);
      } else if (k == 2) {
        if (listed) obj->DrawInColorZero(dc, 0);
      } else {
        obj->DrawInColorZero(dc, 0);
      }
    }
  }
}

void CGroupFrame::DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t a, std::int32_t b, std::int32_t c) {
  for (const auto& m : m_members) {
    if (IsObjectKind(m.get(), {DxfText, DxfGroup})) continue;
    m->DrawSilhouette(dc, dx, dy, a, b, c);
  }
}

// --- attributes ---

int CGroupFrame::IsCmykPrint() const {
  // Combines the members' answers: -1 has no say, equal values pass through, and differing ones
  // give 2. Thus 1, -1, 1 gives 1, and 1, 0 gives 2. A group with no members gives -1.
  int r = -1;
  for (const auto& m : m_members) {
    const int v = m->IsCmykPrint();
    if (v == -1) continue;
    if (r == -1) r = v;
    else if (v != r) return 2;
  }
  return r;
}

void CGroupFrame::SetCmykPrint(int flag) {
  if (IsCmykPrint() == -1) return;
  SetMembersCmykPrint(flag);
}

void CGroupFrame::SetMembersCmykPrint(int flag) {
  for (const auto& m : m_members) {
    if (auto* g = dynamic_cast<CGroupFrame*>(m.get())) {
      // A nested group in which nobody has a CMYK value is skipped, as SetCmykPrint does for the
      // outermost one.
      if (g->IsCmykPrint() != -1) g->SetMembersCmykPrint(flag);
      continue;
    }
    m->SetCmykPrint(flag);
    // Clearing the flag must also take the colour out of 11 to 26, because SetColorIndex ties that
    // range to a set flag. Tables and symbols are recoloured through AdjustColorIndexForModel
    // instead of by their own index.
    if (flag != 0) continue;
    if (IsObjectKind(m.get(), {Table, MergeSymbol, ColorSymbol})) {
      m->AdjustColorIndexForModel(1, 0);
    } else if (!IsObjectKind(m.get(), FrameText) && m->m_nColorIndex >= 11 && m->m_nColorIndex <= 26) {
      m->SetColorIndex(1);
    }
  }
}

// Nested groups get both the state and the recursion. The group on which this is called changes
// neither of its own two fields, so a caller who needs them set must do it.
void CGroupFrame::SetFixPosition(int value) {
  for (const auto& m : m_members) {
    if (auto* g = dynamic_cast<CGroupFrame*>(m.get())) {
      g->m_nFixPositionState = value;
      g->SetFixPosition(value);
    }
    m->m_nFixPosition = value;
  }
}

bool CGroupFrame::SetColorIndex(int index) {
  if (m_members.empty()) {
    m_nColorIndex = index;
    return false;
  }
  bool result = false;
  for (const auto& m : m_members) {
    const bool table = IsObjectKind(m.get(), Table);
    const bool changed = table ? SetColorOfAllCells(m.get(), index) : m->SetColorIndex(index);
    if (changed) {
      result = true;
      // Colours 11 to 26 turn the CMYK flag on and others turn it off: 15 gives 1 and 5 gives 0.
      // Nested groups are left out because their own SetColorIndex has already done this for their
      // members.
      if (!table && !IsGroup(m.get())) m->SetCmykPrint(index >= 11 && index <= 26 ? 1 : 0);
    }
  }
  // The group remembers the index even if no member accepted it; the return value tells whether
  // one did.
  m_nColorIndex = index;
  return result;
}

bool CGroupFrame::AdjustColorIndexForModel(int replacement, ModelFlags flags) {
  bool result = false;
  for (const auto& m : m_members) {
    if (m->AdjustColorIndexForModel(replacement, flags)) {
      m_nColorIndex = replacement;
      result = true;
    }
  }
  return result;
}

void CGroupFrame::SetOutputMode(int mode) {
  for (const auto& m : m_members) {
    if (IsObjectKind(m.get(), MergeSymbol)) {
      if (CFrame* child = MergeSymbolChild(m.get())) child->SetOutputMode(mode);
    } else {
      m->SetOutputMode(mode);
    }
  }
  m_nOutputMode = mode;
}

void CGroupFrame::MarkUsedColor(UsedColorRecord* used) const {
  for (const auto& m : m_members) {
    if (IsObjectKind(m.get(), {CutFrame, CutFuchidore})) continue;
    // A group is entered even when it answers 1, since it may also contain members that answer -1,
    // whose colours still count.
    if (m->IsCmykPrint() != 1 || IsGroup(m.get())) m->MarkUsedColor(used);
  }
}

bool CGroupFrame::IsTilted() const {
  // A half turn does not count as tilted, but a quarter turn does; IsRotated below accepts neither
  // exception.
  if (m_nAngle != 0 && m_nAngle != 180 && m_nAngle != 360) return true;
  return std::any_of(m_members.begin(), m_members.end(), [](const auto& m) { return m->IsTilted(); });
}

bool CGroupFrame::IsRotated() const {
  if (m_nAngle != 0) return true;
  return std::any_of(m_members.begin(), m_members.end(), [](const auto& m) { return m->IsRotated(); });
}

int CGroupFrame::ApplyLinkData() {
  bool any = false;
  // The call stands to the left of ||, so every member applies its data even after an earlier one
  // has reported a change.
  for (const auto& m : m_members) any = m->ApplyLinkData() != 0 || any;
  return any ? 1 : 0;
}

void CGroupFrame::DisconnectLink() {
  for (const auto& m : m_members) m->DisconnectLink();
}

void CGroupFrame::SetFontName(int kind, int value, int value2, const std::u16string& text) {
  for (const auto& m : m_members) m->SetFontName(kind, value, value2, text);
}

// All members advance the same counter, so text slots are numbered straight through nested groups,
// in member order.
CFrame* CGroupFrame::GetTextObjectAt(int n, int* counter) {
  for (const auto& m : m_members)
    if (CFrame* found = FindTextSlot(m.get(), n, counter)) return found;
  return nullptr;
}

int CGroupFrame::ApplyFrameTextSetting(const void* value) {
  for (const auto& m : m_members) {
    if (auto* g = dynamic_cast<CGroupFrame*>(m.get())) {
      g->ApplyFrameTextSetting(value);
    } else if (IsObjectKind(m.get(), FrameText)) {
      FrameTextRecalcLayout(m.get(), value);
    }
  }
  return 1;
}

// --- hit testing and cursors ---

bool CGroupFrame::Intersects(const Rect& rect) const {
  const Rect r = rect.Normalized();
  Rect pos = m_rcPosition.Normalized();
  // A side shorter than 2 is widened by 7 both ways so that a thin group can still be hit: 100 to
  // 101 becomes 93 to 108. The width is taken in 64 bits, so extreme edges do not overflow the
  // test.
  if (std::int64_t(pos.right) - pos.left < 2) pos = {Sub(pos.left, 7), pos.top, Add(pos.right, 7), pos.bottom};
  if (std::int64_t(pos.bottom) - pos.top < 2) pos = {pos.left, Sub(pos.top, 7), pos.right, Add(pos.bottom, 7)};
  return !Rect::Intersection(r, pos).IsEmpty();
}

int CGroupFrame::GetHandleCursor(int handle) const {
  if (handle >= 1 && handle <= 8) return TurnedSizeCursor(handle);
  if (handle == RotationHandle) return kCursorRotation;
  return kCursorCross;
}

// --- geometry ---

bool CGroupFrame::Offset(int dx, int dy) {
  CFrame::Offset(dx, dy);
  for (const auto& m : m_members) m->Offset(dx, dy);
  return true;
}

bool CGroupFrame::CommitTrackedMove(int dx, int dy) {
  for (const auto& m : m_members) m->CommitTrackedMove(dx, dy);
  return CFrame::CommitTrackedMove(dx, dy);
}

bool CGroupFrame::ScaleRotatedToRect(CDocumentView* view, const Rect& newRect, const Rect& oldRect) {
  const Rect n = newRect.Normalized(), o = oldRect.Normalized();
  for (const auto& m : m_members) m->ScaleRotatedToRect(view, n, o);
  // Invalidated once with the old frame and once with the new, so both areas are repainted.
  Invalidate();
  RecomputeFrame();
  Invalidate();
  return true;
}

bool CGroupFrame::ScaleToRect(CDocumentView* view, const Rect& n, const Rect& o) {
  if (n == o || n.right == n.left || n.bottom == n.top) return false;
  auto invalidate = [&] {
    if (view != nullptr) view->InvalObj(this);
    else Invalidate();
  };
  invalidate();
  // The old frame is kept because SetPosition replaces it, and the members are scaled from the old
  // frame to the new one.
  const Rect p = m_rcPosition;
  const int nw = Sub(n.right, n.left), nh = Sub(n.bottom, n.top);
  // The previous frame is at least 1 x 1, so nothing divides by zero.
  const int ow = std::max(Sub(o.right, o.left), 1), oh = std::max(Sub(o.bottom, o.top), 1);
  // Multiplies before dividing to keep precision. If the old rectangle runs from 0 to 100 and the
  // new one from 0 to 200, an edge at 10 moves to 10 * 200 / 100 = 20.
  SetPosition(Add(n.left, Mul(Sub(p.left, o.left), nw) / ow), Add(n.top, Mul(Sub(p.top, o.top), nh) / oh),
              Add(n.left, Mul(Sub(p.right, o.left), nw) / ow), Add(n.top, Mul(Sub(p.bottom, o.top), nh) / oh));
  for (const auto& m : m_members) m->ScaleToRect(view, m_rcPosition, p);
  // Members round their own edges, so the final frame is taken from where they really ended up.
  Rect r;
  if (!m_members.empty()) {
    r = m_members.front()->m_rcPosition.Normalized();
    for (const auto& m : m_members) r = UnionOfRects(r, m->m_rcPosition);
  }
  r = AtLeastOne(r);
  m_rcPosition = m_rcTrackPosition = r;
  m_ptCenter = m_ptTrackCenter = MiddleOf(r);
  invalidate();
  SetDocumentModified();
  return true;
}

void CGroupFrame::MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) {
  // The handles belong to the unturned base rectangle, so the pointer is turned back by the
  // group's angle before it is compared with it.
  if (m_nAngle != 0) {
    Point p{x, y};
    RotatePoints(&p, 1, m_ptCenter.x, m_ptCenter.y, OppositeAngle(m_nAngle));
    x = p.x, y = p.y;
  }
  const Rect& b = m_rcBase;
  const HandleDrag d = BaseHandleDrag(handle, flags);
  const int w = Sub(b.right, b.left), h = Sub(b.bottom, b.top);
  int adx, ady;
  HandleDragExtent(x, y, d, adx, ady);
  int W, H;
  if (handle == 2 || handle == 6) {
    W = w, H = ady;
  } else if (handle == 4 || handle == 8) {
    W = adx, H = h;
  } else if (!d.keepAspect || ((w == 0) != (h == 0))) {
    W = adx, H = ady;
  } else {
    const double ratio = w == 0 ? 1.0 : double(h) / double(w);
    const int w1 = adx == 0 ? 1 : adx;
    // The side dragged further in proportion decides and the other follows. For a base of 100 x 50
    // the ratio is 0.5: a drag to 200 x 160 has 0.8 and gives 320 x 160, while 200 x 60 has 0.3
    // and gives 200 x 100.
    if (double(ady) / w1 > ratio) {
      W = int(ady / ratio), H = ady;
    } else {
      W = w1, H = int(w1 * ratio);
    }
  }
  TrackRect(PlaceHandleDragRect(handle, x, y, d, W, H), view);
}

namespace {

// The bounding box of a rectangle's corners turned about a point.
Rect TurnedBox(const Rect& r, Point about, int angle) {
  std::array<Point, 4> c = {Point{r.left, r.top}, Point{r.right, r.top}, Point{r.right, r.bottom},
                            Point{r.left, r.bottom}};
  CFrame turner;
  turner.RotatePoints(c.data(), 4, about.x, about.y, angle);
  return PointsBox(c.data(), 4);
}

}  // namespace

void CGroupFrame::TrackRect(const Rect& rect, CDocumentView* view) {
  if (rect == m_rcTrackBase || !IsInCoordinateRange(rect, m_ptCenter.x, m_ptCenter.y, m_nAngle)) return;
  m_rcTrackBase = rect;
  const Rect n = rect.Normalized();
  m_ptCorners = CornersOf(n);
  if (m_nTrackAngle == 0) {
    m_rcTrackPosition = n;
  } else {
    RotatePoints(m_ptCorners.data(), 4, m_ptTrackCenter.x, m_ptTrackCenter.y, m_nTrackAngle);
    m_rcTrackPosition = PointsBox(m_ptCorners.data(), 4);
  }
  const bool free = IsFreelyScalable();
  // An unchanged size means a plain move: members are shifted by whole units, which avoids
  // rounding from the scaling below.
  const bool move = n.Width() == m_rcBase.Width() && n.Height() == m_rcBase.Height();
  m_ptTrackCenter = MiddleOf(n);
  // Scaling runs from the committed position to the tracked one, not from the previous drag step,
  // so rounding errors do not add up during a drag. With g from 100 to 200 and t from 100 to 300,
  // x = 150 maps to 100 + 50 * 200 / 100 = 200.
  const Rect t = m_rcTrackPosition, g = m_rcPosition;
  const std::int64_t tw = std::int64_t(t.right) - t.left, th = std::int64_t(t.bottom) - t.top;
  const std::int64_t gw = std::max<std::int64_t>(std::int64_t(g.right) - g.left, 1);
  const std::int64_t gh = std::max<std::int64_t>(std::int64_t(g.bottom) - g.top, 1);
  auto sx = [&](int x) { return int(t.left + (std::int64_t(x) - g.left) * tw / gw); };
  auto sy = [&](int y) { return int(t.top + (std::int64_t(y) - g.top) * th / gh); };
  auto scaleEdges = [&](const Rect& r) { return Rect{sx(r.left), sy(r.top), sx(r.right), sy(r.bottom)}; };

  for (const auto& member : m_members) {
    CFrame* m = member.get();
    Rect r = m->m_rcBase;
    const int angle = m->m_nTrackAngle;
    const bool groupTurned = IsGroup(m) && angle != 0;
    if (move) {
      r.Offset(n.left - m_rcBase.left, n.top - m_rcBase.top);
    } else if (free) {
      // Uses the fractions from StoreMemberFractions: 0.25 and 0.75 of a tracked width of 400
      // starting at 100 give 200 and 500 - 100 = 400.
      r = {int(t.left + std::trunc(m->m_dGroupLeft * double(tw))), int(t.top + std::trunc(m->m_dGroupTop * double(th))),
           int(t.left + std::trunc(m->m_dGroupRight * double(tw))),
           int(t.top + std::trunc(m->m_dGroupBottom * double(th)))};
      // The member's TrackRect expects an unturned base rectangle, so the box found for a turned
      // nested group is turned back by its angle.
      if (groupTurned) r = TurnedBox(r, m->m_ptCenter, -angle);
    } else if (!IsObjectKind(m, {WrapAround, FlagTypeP})) {
      if (groupTurned) {
        r = TurnedBox(scaleEdges(r), m->m_ptCenter, -angle);
      } else if (angle == 90 || angle == 270) {
        // A quarter turn swaps the sides, so scaling has to act on the box as seen. A base of 40 x
        // 100 is seen as 100 x 40; doubling the group's width makes it 200 x 40, which turned back
        // is a base of 40 x 200.
        const Rect box = scaleEdges(TurnedBox(r, m->m_ptCenter, angle));
        r = TurnedBox(box, MiddleOf(box), -angle);
      } else {
        r = scaleEdges(r);
      }
    } else {
      // Wire markers keep their size; only their place follows the group.
      const bool quarter = angle == 90 || angle == 180 || angle == 270;
      const Rect b = quarter ? TurnedBox(r, m->m_ptCenter, angle) : r;
      const int w = b.right - b.left, h = b.bottom - b.top;
      Rect q;
      // The corner that follows the group depends on the angle: right and top at 270, left and
      // bottom at 90, right and bottom at 180, and left and top otherwise.
      if (angle == 270) {
        q.right = sx(b.right), q.left = q.right - w, q.top = sy(b.top), q.bottom = q.top + h;
      } else if (angle == 90) {
        q.left = sx(b.left), q.right = q.left + w, q.bottom = sy(b.bottom), q.top = q.bottom - h;
      } else if (angle == 180) {
        q.right = sx(b.right), q.left = q.right - w, q.bottom = sy(b.bottom), q.top = q.bottom - h;
      } else {
        q.left = sx(r.left), q.right = q.left + w, q.top = sy(r.top), q.bottom = q.top + h;
      }
      r = quarter ? TurnedBox(q, MiddleOf(q), -angle) : q;
    }
    m->TrackRect(r, view);
  }
  SetDocumentModified();
}

void CGroupFrame::EndTrack(CDocumentView* view, int dragKind) {
  const Rect p = m_rcPosition.Normalized();
  // If neither rectangle nor angle was changed by tracking, there is nothing to commit or repaint.
  if (m_rcTrackPosition == p && m_nTrackAngle == m_nAngle) return;
  if (view != nullptr) view->InvalidateDocRect(m_rcTrackPosition);
  if (dragKind == 3 && (m_rcTrackPosition.right == m_rcTrackPosition.left ||
                        m_rcTrackPosition.bottom == m_rcTrackPosition.top)) {
    // A handle drag that flattened the group is dropped.
    m_rcTrackPosition = m_rcPosition;
    m_rcTrackBase = m_rcBase;
    m_ptCorners = CornersOf(m_rcBase);
    if (view != nullptr) view->InvalidateDocRect(m_rcPosition);
    return;
  }
  // Each member applies the rectangle the group's tracking gave it; the group's frame follows.
  for (const auto& m : m_members) m->EndTrack(view, dragKind);
  CFrame::EndTrack(view, dragKind);
  if (view != nullptr) view->InvalidateDocRect(m_rcPosition);
}

bool CGroupFrame::Mirror(const Rect& bounds) {
  CFrame::Mirror(bounds);
  // The base class has already mirrored the frame, so these fractions are measured against the new
  // base. Only the horizontal ones are renewed.
  const double gw = double(m_rcBase.right) - m_rcBase.left;
  for (const auto& m : m_members) {
    m->Mirror(bounds);
    if (gw == 0) {
      m->m_dGroupLeft = m->m_dGroupRight = 1.0;
    } else {
      m->m_dGroupLeft = (double(m->m_rcBase.left) - m_rcBase.left) / gw;
      m->m_dGroupRight = (double(m->m_rcBase.right) - m_rcBase.left) / gw;
    }
  }
  // Mirroring reverses the sense of a turn, so one and three quarter turns change places, while 0
  // and 2 stay.
  if (m_nQuarterTurns == 1) m_nQuarterTurns = 3;
  else if (m_nQuarterTurns == 3) m_nQuarterTurns = 1;
  return true;
}

bool CGroupFrame::Rotate90(const Rect& bounds) {
  // The count runs 0, 1, 2, 3 and back to 0. RecalcLayout comes last because the frame and
  // fractions depend on where the members land.
  m_nQuarterTurns = m_nQuarterTurns + 1 >= 4 ? 0 : m_nQuarterTurns + 1;
  CFrame::Rotate90(bounds);
  RotateMembers90();
  RecalcLayout();
  return true;
}

void CGroupFrame::RotateMembers90() {
  for (const auto& m : m_members) {
    // The centre is saved before the member turns in place, then carried around the group's
    // centre, and the member is moved to meet it. A member 50 to the right of the group's centre
    // thus ends 50 away on the vertical through it.
    Point c = m->m_ptCenter;
    m->Rotate90(m->m_rcPosition);
    RotatePoints(&c, 1, m_ptCenter.x, m_ptCenter.y, 270);
    m->Offset(Sub(c.x, m->m_ptCenter.x), Sub(c.y, m->m_ptCenter.y));
  }
}
