// The outline picture: defaults, its record in every file version, copies, mirroring, drawing
// in print and cut, the bordering silhouette, the outline objects it makes, the Symbol
// Properties values and its entry in the object-trait registry.
#include "design/picture/draw_pict.h"

#include "design/document/cut_outline.h"
#include "design/document/document_view.h"
#include "design/document/screen_clip.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/gdi/dc.h"

using plat::Point;
using plat::Rect;

namespace {

// The comma expression runs the registration during static initialisation and then yields true, so
// that there is a value to store. Nothing reads the flag, hence maybe_unused.
[[maybe_unused]] const bool g_pictTraitsRegistered = (RegisterPictTraits(), true);

// The subtraction is done unsigned so that extreme corners wrap round instead of overflowing a
// signed int, which would be undefined: left 2147483647 and right -2147483648 give 1.
int Width(const Rect& r) { return std::int32_t(std::uint32_t(r.right) - std::uint32_t(r.left)); }
int Height(const Rect& r) { return std::int32_t(std::uint32_t(r.bottom) - std::uint32_t(r.top)); }

}  // namespace

void RegisterPictTraits() {
  // outlineFields casts without a check, so it may be given only a CDrawPict or an object of a
  // class derived from it.
  RegisterObjectTraits(CDrawPict::runtimeClass,
                       {.kinds = {ObjectKind::Pict},
                        .createOutline = [](const Rect& r) -> std::unique_ptr<CFrame> {
                          return std::make_unique<CDrawPict>(r);
                        },
                        .outlineFields = [](CFrame* o) { return &static_cast<CDrawPict*>(o)->m_outline; }});
}

CDrawPict::CDrawPict() { ResetAttributes(); }

CDrawPict::CDrawPict(const Rect& rect) : COutlineShape(rect) { ResetAttributes(); }

// The constructors call this too; during construction the virtual call reaches this version even
// when a derived class overrides it.
void CDrawPict::ResetAttributes() {
  m_nLineWidth = 0;
  m_nLineStyle = 0;
  m_outline = {};
  m_bCmykPrint = 0;
}

// --- the record ---

void CDrawPict::Serialize(plat::Archive& ar) {
  CFrame::Serialize(ar);
  SerializeOutline(ar);
  if (ar.IsStoring()) {
    // The flag takes one byte and comes last, after the frame and the outline; reading has to keep
    // the same order.
    ar << std::uint8_t(m_bCmykPrint);
    return;
  }
  // An object without a document is read as a record of the current version.
  const int versionCode = m_pDocument == nullptr ? CTavikDoc::kCurrentVersionCode : m_pDocument->m_versionCode;
  // Records below version 1000 have no flag byte. Reading one here would take a byte of whatever
  // follows, so the flag keeps its earlier value.
  if (versionCode >= 1000) {
    std::uint8_t cmyk = 0;
    ar >> cmyk;
    m_bCmykPrint = cmyk;
  }
  // Files before process-colour flags marked a process colour by its index alone.
  if (versionCode < 1410 && versionCode != 1310 && IsProcessColor(m_nColorIndex)) m_bCmykPrint = 1;
}

// --- copies ---

void CDrawPict::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CFrame::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CDrawPict*>(dst);
  const auto* s = dynamic_cast<const CDrawPict*>(src);
  // With another class on either side, the frame attributes are already copied and only the
  // outline and the flag are left out.
  if (d == nullptr || s == nullptr) return;
  CopyOutline(d, s);
  d->m_bCmykPrint = s->m_bCmykPrint;
}

CFrame* CDrawPict::Clone(CTavikDoc* doc) { return CloneAs<CDrawPict>(doc); }
std::unique_ptr<CFrame> CDrawPict::CloneForUndo() const { return CopyOf<CDrawPict>(); }

bool CDrawPict::Mirror(const Rect& bounds) {
  // Only the flag flips and the recorded points stay as they are, so mirroring twice restores the
  // flag to 0 or 1.
  m_outline.mirror = m_outline.mirror != 0 ? 0 : 1;
  return CFrame::Mirror(bounds);
}

// --- drawing ---

void CDrawPict::Draw(plat::Dc& dc) {
  if (OutsideScreenClip(dc, m_rcPosition)) return;
  const bool prints = m_nOutputMode == 1 || m_nOutputMode == 4;
  const std::uint32_t ink = theApp().GetColorRgb(m_nColorIndex);
  int width = 0;
  // Only cutting takes its line width from the device context; a printed outline keeps 0, which
  // GDI draws one pixel wide.
  if (!prints) width = CutOutlineWidth(dc);
  m_rcPosition.Normalize();
  if (!HasOutline()) return;
  plat::SavedDc saved(dc);
  dc.SelectStockObject(plat::NULL_BRUSH);
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, width, prints ? ink : RGB(0, 0, 0)));
  dc.SetROP2(plat::R2_COPYPEN);
  const std::vector<Point> outline = ShownOutline();
  if (prints) {
    dc.SelectObject(plat::Brush::Solid(ink));
    // Between BeginPath and EndPath the calls only record, so all closed outlines are filled
    // together in one operation rather than each over the last.
    dc.BeginPath();
    DrawPath(dc, outline.data(), m_outline.types.data(), int(outline.size()));
    dc.EndPath();
    dc.StrokeAndFillPath();
  } else {
    DrawPath(dc, outline.data(), m_outline.types.data(), int(outline.size()));
  }
}

void CDrawPict::DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t, std::int32_t, std::int32_t) {
  if (!HasOutline()) return;
  // White is used only for printing with colour index 0; every other case gives a black
  // silhouette.
  const bool white = (m_nOutputMode == 1 || m_nOutputMode == 4) && m_nColorIndex == 0;
  const std::uint32_t color = white ? RGB(255, 255, 255) : RGB(0, 0, 0);
  plat::SavedDc saved(dc);
  dc.SetROP2(plat::R2_COPYPEN);
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, color));
  dc.SelectObject(plat::Brush::Solid(color));
  std::vector<Point> outline = ShownOutline();
  // The offset is subtracted, not added: with dx 10 and dy 20 the point (100, 50) is drawn at (90,
  // 30).
  for (Point& p : outline) p = {std::int32_t(std::uint32_t(p.x) - std::uint32_t(dx)),
                                std::int32_t(std::uint32_t(p.y) - std::uint32_t(dy))};
  dc.BeginPath();
  DrawPath(dc, outline.data(), m_outline.types.data(), int(outline.size()));
  dc.EndPath();
  dc.StrokeAndFillPath();
}

// --- the outline objects ---

std::unique_ptr<CFrame> CDrawPict::CreatePictObject() {
  auto pict = std::make_unique<CDrawPict>(m_rcPosition);
  // The points taken below are the shown ones, already in document units, so the symbol space gets
  // the rectangle's own size: a position of 200 by 300 gives extents 200 and 300.
  pict->m_outline.extentWidth = Width(m_rcPosition);
  pict->m_outline.extentHeight = Height(m_rcPosition);
  pict->m_outline.points = ShownOutline();
  pict->m_outline.types = m_outline.types;
  return pict;
}

std::unique_ptr<CFrame> CDrawPict::CreateBorderingShape() { return MakeBorderingLine(); }

std::unique_ptr<CFrame> CDrawPict::CreateCutShape() { return MakeCutLine(); }

// --- the Symbol Properties values ---

void CDrawPict::ApplyProperties(CDocumentView* view, float height, float width, int rotation, int fixPosition,
                                int cmyk, bool noUndo) {
  if (!noUndo && view != nullptr) {
    view->Select(this, false, true);
    view->BeginUndoStep();
  }
  m_nFixPosition = fixPosition;
  m_bCmykPrint = cmyk;
  // A process colour cannot stay once the flag is cleared, so the object falls back to colour
  // index 1.
  if (cmyk == 0 && IsProcessColor(m_nColorIndex)) SetColorIndex(1);
  const int h = CTavikApp::InchToTenthMm(height), w = CTavikApp::InchToTenthMm(width);
  // The dialog counts degrees clockwise and the object the other way: 90 becomes 270. Zero is kept
  // apart because 360 - 0 would give 360, outside 0..359.
  ApplySizeAndRotation(w, h, rotation == 0 ? 0 : 360 - rotation);
  if (!noUndo) {
    // The document is marked as modified even without a view; only the redraw and the undo step
    // need one.
    SetDocumentModified();
    if (view != nullptr) {
      view->InvalidateAll();
      view->EndUndoStep(true);
    }
  }
}
