// The OLE object: construction, its record, drawing (the item's picture or its placeholder, the
// white rule when printing), resizing that keeps the proportions, taking the item's extent,
// copies, and its trait entry.
#include "design/ole/draw_ole_obj.h"

#include "design/document/document_view.h"
#include "design/document/packed_dib.h"
#include "design/document/screen_clip.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "platform/archive/archive.h"
#include "platform/archive/archive_exception.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi_types.h"
#include "platform/system/resources.h"
#include "platform/ui/message_box.h"

using plat::Rect;

namespace {

// The comma expression runs the registration while statics are initialised; the flag's value is
// not read.
[[maybe_unused]] const bool g_oleObjTraitsRegistered = (RegisterOleObjTraits(), true);

constexpr unsigned IDS_INACTIVE_OBJECT = 34183;

// The item's placeholder: a frame and the item's type name in the middle.
void DrawPlaceholder(plat::Dc& dc, const Rect& r, const std::u16string& typeName) {
  plat::SavedDc saved(dc);
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, RGB(0, 0, 0)));
  dc.SelectStockObject(plat::NULL_BRUSH);
  dc.Rectangle(r.left, r.top, r.right, r.bottom);
  plat::LogFont font;
  // A quarter of the box height, between 1 and 40: a box 100 high gives 25, one 400 high gives 40.
  // The lower bound keeps a tiny box from asking for height 0, which GDI takes as the default
  // size; the minus sign asks for character height rather than cell height.
  font.lfHeight = -std::max(1, std::min(r.Height() / 4, 40));
  font.lfFaceName = u"Liberation Sans";
  dc.SelectObject(plat::Font::Create(font));
  dc.SetBkMode(plat::TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  Rect box = r;
  dc.DrawText(typeName.empty() ? std::u16string(u"OLE Object") : typeName, box,
              plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
}

}  // namespace

void RegisterOleObjTraits() {
  RegisterObjectTraits(CDrawOleObj::runtimeClass,
                       {.kinds = {ObjectKind::OleObj},
                        .oleItems =
                            [](const CFrame* obj, std::vector<const plat::Object*>& items) {
                              // An object without an item adds nothing, so the list holds no null
                              // pointers.
                              if (const auto& item = static_cast<const CDrawOleObj*>(obj)->m_pClientItem) items.push_back(item.get());
                            },
                        .editProperties =
                            [](CFrame* obj, CDocumentView* view) { static_cast<CDrawOleObj*>(obj)->EditProperties(view); }});
}

CDrawOleObj::CDrawOleObj() {
  m_nLineWidth = 0;
  m_nLineStyle = 1;
}

CDrawOleObj::CDrawOleObj(const Rect& rect) : CFrame(rect) {
  m_nLineWidth = 0;
  m_nLineStyle = 1;
}

CDrawOleObj::~CDrawOleObj() = default;

// --- the record ---

void CDrawOleObj::Serialize(plat::Archive& ar) {
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_extent;
    ar.WriteObject(m_pClientItem.get());
    ar << std::uint8_t(m_bCmykPrint != 0);
    return;
  }
  ar >> m_extent;
  // An item belongs to one object: a reference to an item read before is a damaged file.
  m_pClientItem = ar.ReadOwned<CTavikCntrItem>();
  // The link back to the object is not in the record, and CTavikCntrItem::UpdateExtent needs it to
  // reach TakeExtent.
  if (m_pClientItem) m_pClientItem->m_pDrawObj = this;
  // An object outside a document is read as the current version.
  const int versionCode = m_pDocument == nullptr ? CTavikDoc::kCurrentVersionCode : m_pDocument->m_versionCode;
  m_bCmykPrint = 0;
  // In older records the CMYK byte is not read and the flag stays 0; reading it there would take a
  // byte belonging to whatever follows.
  if (versionCode >= 1000) {
    std::uint8_t cmyk = 0;
    ar >> cmyk;
    m_bCmykPrint = cmyk;
  }
}

// --- drawing ---

void CDrawOleObj::DrawItem(plat::Dc& dc, const Rect& r) const {
  if (!m_pClientItem) return;
  // One unit is added because a fill leaves out its right and bottom edges.
  const Rect filled{r.left, r.top, r.right + 1, r.bottom + 1};
  if (m_pClientItem->m_nDrawAspect == CTavikCntrItem::DVASPECT_ICON) dc.FillSolidRect(filled, RGB(255, 255, 255));
  const std::vector<std::uint8_t>& dib = m_pClientItem->PresentationDib();
  if (dib.empty()) {
    DrawPlaceholder(dc, r, m_pClientItem->TypeName());
    return;
  }
  auto handle = std::make_shared<std::vector<std::uint8_t>>(dib);
  // A top-down bitmap has a negative height, while the source rectangle needs the positive row
  // count: -32 becomes 32.
  const int h = DIBHeight(dib);
  PaintDIB(dc, r, handle, Rect{0, 0, DIBWidth(dib), h < 0 ? -h : h}, nullptr);
}

// Output mode 2 draws nothing. The clip test applies to the screen only; in print, an object whose
// ink is white becomes a white box instead of its picture.
void CDrawOleObj::Draw(plat::Dc& dc) {
  if (m_nOutputMode == 2) return;
  const Rect base = m_rcBase.Normalized();
  if (!dc.IsPrinting()) {
    if (OutsideScreenClip(dc, m_rcPosition)) return;
  } else if ((theApp().GetColorRgb(m_nColorIndex) & 0xFFFFFF) == 0xFFFFFF) {
    dc.FillSolidRect(Rect{base.left, base.top, base.right + 1, base.bottom + 1}, RGB(255, 255, 255));
    return;
  }
  DrawItem(dc, m_rcBase);
}

// Draws a copy, so the object itself keeps its colour index.
void CDrawOleObj::DrawInColorZero(plat::Dc& dc, std::int32_t) {
  std::unique_ptr<CFrame> clone = CloneForUndo();
  clone->m_nColorIndex = 0;  // SetColorIndex takes no colour from outside the dialog
  clone->Draw(dc);
}

// The shift is subtracted: with dx 30, a box whose left is 100 is drawn at 70. The picture is
// drawn as it is, and the three last values are ignored.
void CDrawOleObj::DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t, std::int32_t, std::int32_t) {
  Rect r = m_rcBase.Normalized();
  r.Offset(-dx, -dy);
  DrawItem(dc, r);
}

// The ink changes through the properties dialog only.
bool CDrawOleObj::SetColorIndex(int) { return false; }

// --- geometry ---

void CDrawOleObj::SetRectangle(int left, int top, int right, int bottom) {
  if (m_nFixPosition == 1) return;
  Rect r = Rect{left, top, right, bottom}.Normalized();
  // Only a single point grows; a box with just one side of zero keeps it, and MoveHandleTo handles
  // that shape.
  if (r.left == r.right && r.top == r.bottom) {
    r.right += 1;
    r.bottom += 1;
  }
  m_rcBase = r;
  m_ptCorners = CornersOf(r);
  m_ptCenter = m_ptTrackCenter = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  m_rcPosition = m_rcTrackPosition = m_rcTrackBase = r;
  m_nAngle = m_nTrackAngle = 0;
}

// A side scales by new extent over old: a box 400 wide whose extent goes from 2000 to 3000 becomes
// 600 wide. An axis whose old extent is 0 keeps its size. Invalidate runs before and after, so
// both the old and the new area are repainted.
bool CDrawOleObj::TakeExtent(plat::Size extent) {
  if ((extent.cx == m_extent.cx && extent.cy == m_extent.cy) || m_nFixPosition == 1) return false;
  Invalidate();
  Rect r = m_rcBase;
  if (m_extent.cx != 0 || m_extent.cy != 0) {
    if (m_extent.cx != 0) r.right = r.left + plat::MulDiv(r.right - r.left, extent.cx, m_extent.cx);
    if (m_extent.cy != 0) r.bottom = r.top + plat::MulDiv(r.bottom - r.top, extent.cy, m_extent.cy);
  } else {
    // First extent: HIMETRIC is hundredths of a millimetre and the box is in tenths, so 2540
    // becomes 254.
    r.right = r.left + plat::MulDiv(extent.cx, 1, 10);
    r.bottom = r.top + plat::MulDiv(extent.cy, 1, 10);
  }
  m_extent = extent;
  SetRectangle(r.left, r.top, r.right, r.bottom);
  // Kept within the page's coordinate range.
  const int overRight = m_rcPosition.right > 32000 ? m_rcPosition.right - 32000 : 0;
  // The box is moved, not shrunk: a right edge at 32150 shifts it left by 150.
  const int overBottom = m_rcPosition.bottom > 32000 ? m_rcPosition.bottom - 32000 : 0;
  if (overRight != 0 || overBottom != 0) Offset(-overRight, -overBottom);
  Invalidate();
  return true;
}

// Finds the corner opposite the handle, which stays put, measures the pointer's distance from it,
// and widens one of the two distances to keep the ratio. 64-bit values keep the differences from
// overflowing.
void CDrawOleObj::MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) {
  const std::int64_t L = m_rcBase.left, T = m_rcBase.top, R = m_rcBase.right, B = m_rcBase.bottom;
  const std::int64_t w = R - L, h = B - T;
  const double ratio = (w == 0 || h == 0) ? 1.0 : double(h) / double(w);
  // Side handles act as the corner before or after them.
  if (handle == 2 || handle == 8) handle = 1;
  if (handle == 4 || handle == 6) handle = 5;
  std::int64_t ax = R, ay = B;
  if (handle == 3) ax = L, ay = B;
  else if (handle == 5) ax = L, ay = T;
  else if (handle == 7) ax = R, ay = T;
  const bool fromCentre = (flags & 8) != 0;
  std::int64_t dx, dy;
  // With flag bit 8 the centre stays put, so the pointer's distance from it counts twice.
  if (fromCentre) {
    dx = 2 * ((L + R) / 2 - x);
    dy = 2 * ((T + B) / 2 - y);
  } else {
    dx = ax - x;
    dy = ay - y;
  }
  const std::int64_t W = dx < 0 ? -dx : dx, H = dy < 0 ? -dy : dy;
  std::int64_t width, height;
  // A box with one zero side has no usable ratio; it stays a line and only its length changes.
  if (w == 0 && h != 0) {
    width = 0;
    height = H;
  } else if (h == 0 && w != 0) {
    width = W;
    height = 0;
  } else if (W == 0 || H == 0) {
    width = height = 0;
  } else if (double(H) / double(W) > ratio) {
    // The side that is dragged relatively further decides. For a 200 x 100 box (ratio 0.5),
    // distances 300 and 200 give 400 x 200, while 300 and 100 give 300 x 150.
    height = H;
    width = std::int64_t(double(H) / ratio);
  } else {
    width = W;
    height = std::int64_t(double(W) * ratio);
  }
  std::int64_t left, top;
  if (fromCentre) {
    left = (L + R) / 2 - width / 2;
    top = (T + B) / 2 - height / 2;
  } else {
    // Dragging past the fixed corner puts the box on its other side.
    left = x < ax ? ax - width : ax;
    top = y < ay ? ay - height : ay;
  }
  TrackRect(Rect{int(left), int(top), int(left + width), int(top + height)}, view);
}

void CDrawOleObj::TrackRect(const Rect& rect, CDocumentView* view) {
  // An unchanged rectangle skips the base class's tracking work.
  if (rect == m_rcTrackBase) return;
  CFrame::TrackRect(rect, view);
}

// No program here can run the item: every item is as an inactive one.
void CDrawOleObj::OnOpen(CDocumentView* view) {
  if (view != nullptr) view->Select(this, false, true);
  plat::MessageBoxById(IDS_INACTIVE_OBJECT, plat::MB_OK | plat::MB_ICONINFORMATION);
}

// --- copies ---

void CDrawOleObj::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CFrame::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CDrawOleObj*>(dst);
  const auto* s = dynamic_cast<const CDrawOleObj*>(src);
  if (d == nullptr || s == nullptr) return;
  d->m_extent = s->m_extent;
  d->m_pClientItem = s->m_pClientItem ? s->m_pClientItem->CloneFor(d) : nullptr;
  d->m_bCmykPrint = s->m_bCmykPrint;
}

CFrame* CDrawOleObj::Clone(CTavikDoc* doc) { return CloneAs<CDrawOleObj>(doc); }
std::unique_ptr<CFrame> CDrawOleObj::CloneForUndo() const { return CopyOf<CDrawOleObj>(); }
