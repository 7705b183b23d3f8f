// The bordering cut line: defaults, record, copies, mirroring, drawing for the cutter, the
// printable outline picture it turns into, and its entry in the object-trait registry.
#include "design/cut/draw_cut_fuchidore.h"

#include "design/cut/cut_pen.h"
#include "design/document/screen_clip.h"
#include "design/document/tavik_doc.h"

using plat::Point;
using plat::Rect;

namespace {

// The registration runs as a side effect of initialising this constant at program start.
[[maybe_unused]] const bool g_cutFuchidoreTraitsRegistered = (RegisterCutFuchidoreTraits(), true);

}  // namespace

void RegisterCutFuchidoreTraits() {
  // The casts rely on these callbacks being registered for this class alone. The outline pointer
  // handed out refers into the object itself, so it is valid no longer than the object.
  RegisterObjectTraits(
      CDrawCutFuchidore::runtimeClass,
      {.kinds = {ObjectKind::CutFuchidore},
       .createOutline = [](const Rect& r) -> std::unique_ptr<CFrame> { return std::make_unique<CDrawCutFuchidore>(r); },
       .outlineFields = [](CFrame* o) { return &static_cast<CDrawCutFuchidore*>(o)->m_outline; },
       .printShape = [](const CFrame* o, int color) {
         return static_cast<const CDrawCutFuchidore*>(o)->CreatePrintShape(color);
       }});
}

CDrawCutFuchidore::CDrawCutFuchidore() { ResetAttributes(); }

CDrawCutFuchidore::CDrawCutFuchidore(const Rect& rect) : COutlineShape(rect) { ResetAttributes(); }

void CDrawCutFuchidore::ResetAttributes() {
  m_nLineWidth = 0;
  m_nLineStyle = 0;
  // Resetting discards the traced outline with its mirror flag. Afterwards HasOutline decides in
  // Draw whether there is anything to cut.
  m_outline = {};
  m_nDialogKind = 4;
}

void CDrawCutFuchidore::Serialize(plat::Archive& ar) {
  // The record consists of the frame, the outline and then the dialog kind, in the same order for
  // writing and reading. The kind is 16 bits wide in the record, hence the local used when
  // reading.
  CFrame::Serialize(ar);
  SerializeOutline(ar);
  if (ar.IsStoring()) {
    ar << std::uint16_t(m_nDialogKind);
    return;
  }
  std::uint16_t kind = 0;
  ar >> kind;
  m_nDialogKind = kind;
}

void CDrawCutFuchidore::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CFrame::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CDrawCutFuchidore*>(dst);
  const auto* s = dynamic_cast<const CDrawCutFuchidore*>(src);
  if (d == nullptr || s == nullptr) return;
  // Unlike the cut shape, whose outline is rebuilt from parameters, this object's points are its
  // data and have to be copied.
  CopyOutline(d, s);
  d->m_nDialogKind = s->m_nDialogKind;
}

CFrame* CDrawCutFuchidore::Clone(CTavikDoc* doc) { return CloneAs<CDrawCutFuchidore>(doc); }
std::unique_ptr<CFrame> CDrawCutFuchidore::CloneForUndo() const { return CopyOf<CDrawCutFuchidore>(); }

bool CDrawCutFuchidore::Mirror(const Rect& bounds) {
  // The stored points are not changed; the flag is passed to MapOutline when the outline is
  // mapped, so mirroring twice restores the original.
  m_outline.mirror = m_outline.mirror != 0 ? 0 : 1;
  return CFrame::Mirror(bounds);
}

// A cut line takes no ink: the colour is kept for its printable copy and never reported changed.
bool CDrawCutFuchidore::SetColorIndex(int index) {
  m_nColorIndex = index;
  return false;
}

void CDrawCutFuchidore::Draw(plat::Dc& dc) {
  if (!CutsFreeLines()) return;
  if (OutsideScreenClip(dc, m_rcPosition)) return;
  plat::SavedDc saved(dc);
  SelectCutPen(dc);
  m_rcPosition.Normalize();
  // The pen is already selected here, and the saved context undoes that on return.
  if (!HasOutline() || (m_nOutputMode != 2 && m_nOutputMode != 4)) return;
  // The mapped points are a separate list, while the types come from the stored outline, so both
  // must have the same length and order.
  const std::vector<Point> outline = ShownOutline();
  // One path: each loop reaches the cutter as one closed figure, curves and all.
  dc.BeginPath();
  DrawPath(dc, outline.data(), m_outline.types.data(), int(outline.size()));
  dc.EndPath();
  dc.StrokePath();
}

std::unique_ptr<CFrame> CDrawCutFuchidore::BuildPictObject(int colorIndex, bool turned) const {
  std::unique_ptr<CFrame> pict = MakeOutlineShape(ObjectKind::Pict, m_rcPosition);
  OutlineFields* fields = GetOutlineFields(pict.get());
  if (fields == nullptr) return nullptr;
  CFrame::CopyAttributes(pict.get(), this);
  const Rect b = m_rcBase.Normalized();
  fields->extentWidth = std::int32_t(std::uint32_t(b.right) - std::uint32_t(b.left));
  fields->extentHeight = std::int32_t(std::uint32_t(b.bottom) - std::uint32_t(b.top));
  // The points are mapped from the stored outline onto the base, with the mirror applied and the
  // turn included on request. This object stays unchanged, which lets the method be const.
  fields->points = MapOutline(m_rcBase, m_outline.mirror != 0, turned ? m_nAngle : 0, m_ptCenter);
  fields->types = m_outline.types;
  pict->m_nColorIndex = colorIndex;
  // Indexes 11 to 26 print as process colours: 11 and 26 set the flag, 10 and 27 do not.
  pict->SetCmykPrint(colorIndex >= 11 && colorIndex <= 26 ? 1 : 0);
  return pict;
}

std::unique_ptr<CFrame> CDrawCutFuchidore::CreatePrintShape(int colorIndex) const {
  // The outline is asked for without its turn, because the points are stored relative to the
  // upright base.
  std::unique_ptr<CFrame> pict = BuildPictObject(colorIndex, false);
  if (OutlineFields* fields = GetOutlineFields(pict.get())) {
    for (Point& p : fields->points) {
      // With the base at (200, 100), the point (250, 130) becomes (50, 30). The unsigned
      // subtraction wraps on extreme coordinates instead of overflowing.
      p = {std::int32_t(std::uint32_t(p.x) - std::uint32_t(m_rcBase.left)),
           std::int32_t(std::uint32_t(p.y) - std::uint32_t(m_rcBase.top))};
    }
  }
  return pict;
}
