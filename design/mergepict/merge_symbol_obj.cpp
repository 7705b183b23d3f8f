// The linked symbol: linking and loading its clipart (outline file, else colour clipart), its
// record in every file version with the child's record inside, drawing (the child, or "Invalid"),
// geometry and colours handed to the child, handles without a child, copies and its trait entry.
#include "design/mergepict/merge_symbol_obj.h"

#include <algorithm>
#include <filesystem>

#include "design/clipart/clipart_files.h"
#include "design/document/document_view.h"
#include "design/document/object_traits.h"
#include "design/document/tavik_doc.h"
#include "design/mergepict/merge_image_obj.h"
#include "design/picture/color_clipart.h"
#include "design/picture/color_symbol.h"
#include "design/picture/draw_pict.h"
#include "design/shell/tavik_app.h"
#include "platform/archive/archive.h"
#include "platform/base/le_bytes.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/gdi/dc.h"
#include "symbolfile/symbol_data.h"

using plat::Point;
using plat::Rect;

namespace {

// Loads a clipart named by a path or by a database value into one of two owned children and passes
// most of the object's work on to it. SetLinkedFile splits the path, LoadLinkedFile tries the
// outline form, and LoadColorClipartFile handles the rest. The object keeps its own copy of
// geometry, mirror state and colour, so that a replacement child can be fitted to them; operations
// that change a child must therefore keep that copy in step. The traits are registered by this
// initializer during static initialization, with the comma expression supplying the value.
[[maybe_unused]] const bool g_mergeSymbolTraitsRegistered = (RegisterMergeSymbolTraits(), true);

constexpr char16_t kInvalid[] = u"Invalid";
constexpr int kCoordinateLimit = 32000;

// The length test comes first because the subtraction would wrap for a string shorter than the
// tail. A name that consists of the tail alone matches too.
bool EndsWithNoCase(const std::u16string& s, std::u16string_view tail) {
  return s.size() >= tail.size() && plat::EqualsNoCase(std::u16string_view(s).substr(s.size() - tail.size()), tail);
}

}  // namespace

void RegisterMergeSymbolTraits() {
  RegisterObjectTraits(CMergeSymbolObj::runtimeClass,
                       {.kinds = {ObjectKind::MergeSymbol},
                        .mergeSymbolChild = [](CFrame* f) { return static_cast<CMergeSymbolObj*>(f)->Child(); },
                        .linkedField = [](const CFrame* f) {
                          return static_cast<const CMergeSymbolObj*>(f)->HasLinkedField();
                        },
                        // In a colour clipart: an outline child is one part of this object's
                        // colour, a symbol child gives its own parts, no child gives none.
                        .colorParts = [](CFrame* f, ColorParts& parts) {
                          auto* m = static_cast<CMergeSymbolObj*>(f);
                          if (m->m_pPict) {
                            // The picture made here is a temporary that is destroyed at the end of
                            // this statement, so the pointer is good only for the duration of the
                            // call.
                            AppendOutlinePart(parts, m->CreatePictObject().get(), m->m_nColorIndex,
                                              m->m_pPict->m_bCmykPrint);
                          } else if (m->m_pColorSymbol) {
                            AppendColorParts(m->m_pColorSymbol.get(), parts);
                          }
                        }});
}

CMergeSymbolObj::CMergeSymbolObj() { ResetAttributes(); }
CMergeSymbolObj::CMergeSymbolObj(const Rect& rect) : CFrame(rect) { ResetAttributes(); }
CMergeSymbolObj::~CMergeSymbolObj() = default;

// Both constructors call this, and during construction the call resolves to this class's version,
// not to an override further down. The colour index is not among the values reset here.
void CMergeSymbolObj::ResetAttributes() {
  m_nLineWidth = 0;
  m_nLineStyle = 0;
  m_bMirror = m_nChildKind = m_bColorSet = m_bCmykPrint = 0;
  DropChildren();
  m_strFieldName.clear();
  m_strLinkedPath.clear();
  m_bPrintInvalid = 1;
}

CFrame* CMergeSymbolObj::Child() const {
  if (m_pPict) return m_pPict.get();
  return m_pColorSymbol.get();
}

// Resets the kind together with the pointers, because Serialize uses the kind to decide which
// child record to write or read.
void CMergeSymbolObj::DropChildren() {
  m_pPict.reset();
  m_pColorSymbol.reset();
  m_nChildKind = 0;
}

// Brings the object's copy up to date after the child has worked out a new geometry itself, as in
// MoveHandleTo and OnOpen. The tracking values come along, so a drag in progress stays consistent.
void CMergeSymbolObj::TakeChildGeometry(const CFrame& c) {
  m_rcPosition = c.m_rcPosition;
  m_rcBase = c.m_rcBase;
  m_nAngle = c.m_nAngle;
  m_ptCenter = c.m_ptCenter;
  m_ptCorners = c.m_ptCorners;
  m_rcTrackPosition = c.m_rcTrackPosition;
  m_rcTrackBase = c.m_rcTrackBase;
  m_nTrackAngle = c.m_nTrackAngle;
  m_ptTrackCenter = c.m_ptTrackCenter;
}

// The reverse of TakeChildGeometry: a newly loaded child is put into the existing frame, angle and
// tracking state included. A geometry field added to one of the two belongs in the other as well.
void CMergeSymbolObj::GiveGeometryTo(CFrame& c) const {
  c.m_rcPosition = m_rcPosition;
  c.m_rcBase = m_rcBase;
  c.m_nAngle = m_nAngle;
  c.m_ptCenter = m_ptCenter;
  c.m_ptCorners = m_ptCorners;
  c.m_rcTrackPosition = m_rcTrackPosition;
  c.m_rcTrackBase = m_rcTrackBase;
  c.m_nTrackAngle = m_nTrackAngle;
  c.m_ptTrackCenter = m_ptTrackCenter;
}

// --- the record ---

void CMergeSymbolObj::Serialize(plat::Archive& ar) {
  CFrame::Serialize(ar);
  if (ar.IsStoring()) {
    // The order of these values is the file format. The kind goes before the child because the
    // reader has nothing else to tell it which record follows, so kind and pointer must agree when
    // storing.
    ar << m_strFieldName << m_strLinkedPath << m_bColorSet << m_nChildKind << m_bCmykPrint;
    if (m_nChildKind == 1 && m_pPict) m_pPict->Serialize(ar);
    else if (m_nChildKind == 2 && m_pColorSymbol) m_pColorSymbol->Serialize(ar);
    ar << m_bPrintInvalid << m_bMirror;
    return;
  }
  // Without a document the record is read in the current layout; otherwise the version of the
  // document decides which fields are present.
  const int code = m_pDocument == nullptr ? CTavikDoc::kCurrentVersionCode : m_pDocument->m_versionCode;
  DropChildren();
  ar >> m_strFieldName >> m_strLinkedPath >> m_bColorSet >> m_nChildKind;
  // The flag is in the record for code 1310 and from 1410 on. With code 1400, for example, nothing
  // is read here and the value is worked out further down.
  const bool cmykKept = code == 1310 || code >= 1410;
  if (cmykKept) ar >> m_bCmykPrint;
  if (m_nChildKind == 1) {
    auto pict = std::make_unique<CDrawPict>();
    pict->Serialize(ar);
    m_pPict = std::move(pict);
  } else if (m_nChildKind == 2) {
    auto symbol = std::make_unique<CColorSymbol>();
    symbol->Serialize(ar);
    m_pColorSymbol = std::move(symbol);
  }
  // This has to wait until the child has been read, since the child's own state supplies the
  // value. Without a child the colour decides.
  if (!cmykKept) {
    if (m_nChildKind == 1 && m_pPict) m_bCmykPrint = m_pPict->m_bCmykPrint != 0;
    else if (m_nChildKind == 2 && m_pColorSymbol) m_bCmykPrint = m_pColorSymbol->m_nCmykState;
    else m_bCmykPrint = IsProcessColor(m_nColorIndex);
  }
  // Older records end earlier: code 2200 has the first of these fields but not the second. A field
  // that is absent keeps the value the object already had.
  if (code >= 2200) ar >> m_bPrintInvalid;
  if (code >= 2300) ar >> m_bMirror;
}

// --- linking and loading ---

bool CMergeSymbolObj::SetLinkedFile(const std::u16string& path, const std::u16string& field, CDocumentView* view,
                                    bool keep) {
  // Splits after the last slash of either kind, which stays with the folder: "art/star" gives
  // "art/" and "star".
  const std::size_t slash = path.find_last_of(u"/\\");
  std::u16string folder = slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
  const std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
  if (folder.empty()) {
    // A bare name is looked for in the folder part of the working folder's own path: its parent.
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::current_path(ec).parent_path();
    folder = plat::FromUtf8(parent.string());
    // The empty test protects back(), which must not be called on an empty string. That case
    // arises when the working folder cannot be read, and the folder then becomes "/".
    if (folder.empty() || folder.back() != u'/') folder += u'/';
  }
  m_strFieldName = field;
  m_strLinkedPath = path;
  const bool loaded = LoadLinkedFile(folder, name, view, keep);
  // The loaders set the colour themselves when they succeed, so this covers a new link whose file
  // gave no child. With keep the object's existing colour is left alone.
  if (!keep && Child() == nullptr) {
    m_nColorIndex = view != nullptr ? view->GetCurrentColor() : 1;
    if (IsProcessColor(m_nColorIndex)) m_bCmykPrint = 1;
  }
  return loaded;
}

// Picks the loader by extension. A name ending in .lcb or .lpb goes straight to the colour loader;
// with any other name the outline is tried first, so "star" means "star.pcf" and then "star.lcb".
bool CMergeSymbolObj::LoadLinkedFile(const std::u16string& folder, const std::u16string& fileName,
                                     CDocumentView* view, bool keep) {
  if (EndsWithNoCase(fileName, u".lcb") || EndsWithNoCase(fileName, u".lpb"))
    return LoadColorClipartFile(folder, fileName, view, keep);
  const std::u16string pcf = EndsWithNoCase(fileName, u".pcf") ? fileName : fileName + u".pcf";
  TAG_SymbolData data{};
  const bool read = ReadSymbolFile(folder, pcf, &data) == 1;
  // A file that reads correctly but holds no points also counts as no outline. The data is
  // released on this path too, and the check guarantees the last element that is used further
  // down.
  if (!read || data.count < 1) {
    tvsymbolrw::SymbolDataFree(&data);
    return LoadColorClipartFile(folder, fileName + u".lcb", view, keep);
  }
  CTavikDoc* doc = view != nullptr ? view->GetDocument() : m_pDocument;
  const int headerW = plat::GetI32(data.header.bytes, tvsymbolrw::kHeaderWidthOffset);
  const int headerH = plat::GetI32(data.header.bytes, tvsymbolrw::kHeaderHeightOffset);
  // A zero width or height in the header is replaced by 10, so the outline does not get a zero
  // extent from the file.
  const int w = headerW == 0 ? 10 : headerW, h = headerH == 0 ? 10 : headerH;
  auto pict = std::make_unique<CDrawPict>(m_rcBase);
  const Rect pos = pict->m_rcPosition;
  // Pushes the picture back inside the limit by the amount it sticks out: a right edge at 32100
  // gives a shift of -100. With keep, the object's geometry replaces this position afterwards.
  if (pos.right > kCoordinateLimit) pict->Offset(kCoordinateLimit - pos.right, 0);
  if (pict->m_rcPosition.bottom > kCoordinateLimit) pict->Offset(0, kCoordinateLimit - pict->m_rcPosition.bottom);
  pict->m_outline.extentWidth = w;
  pict->m_outline.extentHeight = h;
  pict->m_outline.points.resize(std::size_t(data.count));
  pict->m_outline.types.assign(data.codes, data.codes + data.count);
  for (int i = 0; i < data.count; ++i) pict->m_outline.points[std::size_t(i)] = {data.points[i].x, data.points[i].y};
  // Sets the low bit of the last point's type, whatever the file held there, and leaves its other
  // bits as they were.
  pict->m_outline.types.back() |= 1;
  // Points and types have been copied into the picture's own vectors by now; nothing may read the
  // file data after this.
  tvsymbolrw::SymbolDataFree(&data);
  pict->m_pDocument = doc;
  if (doc != nullptr) pict->SetOutputMode(doc->m_outputMode);
  if (keep) {
    // The new picture takes over the frame, mirror state, colour and CMYK flag of the object, so
    // moving to another record changes the drawing but not its placement.
    GiveGeometryTo(*pict);
    pict->m_outline.mirror = m_bMirror;
    pict->m_nColorIndex = m_nColorIndex;
    pict->m_bCmykPrint = m_bCmykPrint;
    m_pPict = std::move(pict);
  } else {
    // The child has to be installed before SetColorIndex, which passes the colour on to whichever
    // child it finds.
    m_pPict = std::move(pict);
    SetColorIndex(view != nullptr ? view->GetCurrentColor() : 1);
    if (IsProcessColor(m_nColorIndex)) m_pPict->m_bCmykPrint = m_bCmykPrint = 1;
  }
  m_nChildKind = 1;
  return true;
}

bool CMergeSymbolObj::LoadColorClipartFile(const std::u16string& folder, const std::u16string& fileName,
                                           CDocumentView* view, bool keep) {
  CTavikDoc* doc = view != nullptr ? view->GetDocument() : m_pDocument;
  std::unique_ptr<CColorSymbol> symbol =
      LoadColorClipart(plat::ToFileSystemPath(folder + fileName), doc, false, keep, false, {0, 0, 500, 500});
  // A failed load returns before any member is touched, so the caller still has the object's
  // earlier geometry and colour.
  if (!symbol) return false;
  symbol->m_pDocument = doc;
  if (doc != nullptr) symbol->SetOutputMode(doc->m_outputMode);
  if (!keep) {
    // A new link takes the size the clipart came with. Position and tracking rectangles are set to
    // the same base, so no earlier drag state survives.
    m_rcBase = symbol->m_rcBase;
    m_ptCorners = symbol->m_ptCorners;
    m_ptCenter = m_ptTrackCenter = symbol->m_ptCenter;
    m_rcPosition = m_rcTrackPosition = m_rcTrackBase = m_rcBase;
    m_nColorIndex = view != nullptr ? view->GetCurrentColor() : 1;
    if (IsProcessColor(m_nColorIndex)) m_bCmykPrint = 1;
  } else {
    GiveGeometryTo(*symbol);
    symbol->m_outline.mirror = m_bMirror;
  }
  m_pColorSymbol = std::move(symbol);
  m_nChildKind = 2;
  m_pColorSymbol->AdjustColorIndexForModel(1, theApp().m_modelFlags);
  // A model without CMYK cannot keep the flag, so it is cleared on the symbol and on the object
  // together. This follows the installation of the child because it works on the member.
  if (!IsCmykModel(theApp().m_modelFlags)) {
    m_pColorSymbol->SetCmykPrint(0);
    m_bCmykPrint = 0;
  }
  return true;
}

// --- the link ---

bool CMergeSymbolObj::HasLinkedField() const {
  if (m_pDocument == nullptr || m_strFieldName.empty()) return false;
  int found = 0;
  const std::u16string value = m_pDocument->GetLinkDataValue(m_strFieldName, &found);
  return found != 0 && !value.empty();
}

// Reloads the clipart for the current record. It returns 0 on every path, so the result does not
// tell whether a file was loaded.
int CMergeSymbolObj::ApplyLinkData() {
  if (m_pDocument == nullptr || m_strFieldName.empty()) return 0;
  int found = 0;
  const std::u16string value = m_pDocument->GetLinkDataValue(m_strFieldName, &found);
  if (found == 0) return 0;
  // An unknown field has returned by now and kept its clipart. From here the old child must go
  // first: a loader sets only its own kind of child, and a leftover outline would win over a new
  // colour symbol in Child(). If loading fails, no child remains and "Invalid" is shown.
  DropChildren();
  CDocumentFrame* frame = CTavikDoc::GetMainFrame();
  CDocumentView* view = frame != nullptr ? frame->GetActiveView() : nullptr;
  // The loaders take document and colour from the view, so one that shows another document must
  // not be used. With null they fall back to the object's own document.
  if (view != nullptr && view->GetDocument() != m_pDocument) view = nullptr;
  const std::u16string field = m_strFieldName;
  SetLinkedFile(value, field, view, true);
  m_pDocument->UpdateAllViews(nullptr, 0);
  return 0;
}

// Only the field name goes; path and clipart stay as they are, and ApplyLinkData then returns
// early on the empty name.
void CMergeSymbolObj::DisconnectLink() { m_strFieldName.clear(); }

// --- drawing ---

void CMergeSymbolObj::Draw(plat::Dc& dc) {
  if (CFrame* child = Child()) {
    child->Draw(dc);
  } else if (!dc.IsPrinting() || m_bPrintInvalid == 1) {
    DrawFieldLabel(dc, m_rcBase, kInvalid);
  }
  // The field name is drawn on top of the clipart or of "Invalid", and only on screen.
  if (!dc.IsPrinting() && theApp().m_bFieldNameDisplay) DrawFieldLabel(dc, m_rcBase, m_strFieldName);
}

void CMergeSymbolObj::DrawFieldLabel(plat::Dc& dc, const Rect& rect, const std::u16string& text) {
  const bool printing = dc.IsPrinting();
  // In print the text has the object's colour and overwrites what is below. On screen black with
  // NOTXOR inverts the pixels, so the text shows on dark and light ground, and drawing it twice
  // restores them.
  DrawLinkedFieldLabel(dc, rect, text, *this, printing ? theApp().GetColorRgb(m_nColorIndex) : RGB(0, 0, 0),
                       printing ? plat::R2_COPYPEN : plat::R2_NOTXORPEN);
}

// Has an effect only in output modes 1 and 4. Pass 0 and the later passes mirror each other: what
// is drawn in its normal colours in one is drawn in colour zero in the other, depending on CMYK
// print.
void CMergeSymbolObj::DrawInColorZero(plat::Dc& dc, std::int32_t pass) {
  if (m_nOutputMode != 1 && m_nOutputMode != 4) return;
  CFrame* child = Child();
  if (child == nullptr) {
    const bool cmyk = IsCmykPrint() == 1;
    if (pass != 0 && !cmyk) {
      Draw(dc);
      return;
    }
    // The colour is changed on a copy, so the object itself is untouched. Pass 0 with CMYK print
    // uses colour 1; pass 0 without it, and later passes with it, use colour 0.
    std::unique_ptr<CFrame> copy = CloneForUndo();
    copy->SetColorIndex(pass == 0 && cmyk ? 1 : 0);
    copy->Draw(dc);
    return;
  }
  // A colour symbol receives the pass number unchanged and decides for itself; the choice below is
  // for the outline alone.
  if (child == m_pColorSymbol.get()) {
    child->DrawInColorZero(dc, pass);
    return;
  }
  const bool cmyk = child->IsCmykPrint() == 1;
  if (pass == 0) cmyk ? child->Draw(dc) : child->DrawInColorZero(dc, 0);
  else cmyk ? child->DrawInColorZero(dc, pass) : child->Draw(dc);
}

void CMergeSymbolObj::DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t a, std::int32_t b, std::int32_t c) {
  if (CFrame* child = Child()) {
    child->DrawSilhouette(dc, dx, dy, a, b, c);
    return;
  }
  CMergeImageObj::DrawFrameSilhouette(*this, dc, dx, dy);
}

// The child's state goes before the object's own flag. A colour symbol may report 2 besides 0 and
// 1, which is why callers here compare with 1 instead of testing for nonzero.
int CMergeSymbolObj::IsCmykPrint() const {
  if (m_pPict) return m_pPict->m_bCmykPrint;
  if (m_pColorSymbol) return m_pColorSymbol->m_nCmykState;
  return m_bCmykPrint;
}

// --- geometry, handed to the children (the outline first) ---

bool CMergeSymbolObj::ScaleRotatedToRect(CDocumentView* view, const Rect& newRect, const Rect& oldRect) {
  // Both rectangles are normalised once, so children and frame scale from the same values even
  // when a side was dragged past its opposite.
  const Rect n = newRect.Normalized(), o = oldRect.Normalized();
  if (m_pPict) m_pPict->ScaleRotatedToRect(view, n, o);
  if (m_pColorSymbol) m_pColorSymbol->ScaleRotatedToRect(view, n, o);
  CFrame::ScaleRotatedToRect(view, n, o);
  return true;
}

bool CMergeSymbolObj::ScaleToRect(CDocumentView* view, const Rect& newRect, const Rect& oldRect) {
  if (newRect == oldRect || newRect.Width() == 0 || newRect.Height() == 0) return false;
  // Invalidated before and again after the change, so that the old area and the new one are both
  // repainted.
  if (view != nullptr) view->InvalObj(this);
  else Invalidate();
  const Rect oldPosition = m_rcPosition;
  const bool turned = m_nAngle == 90 || m_nAngle == 180 || m_nAngle == 270;
  // At a quarter turn the upright box on the page is what gets mapped; at other angles it is the
  // unturned base.
  const Rect ref = turned ? m_rcPosition : m_rcBase;
  const int ow = oldRect.Width(), oh = oldRect.Height(), nw = newRect.Width(), nh = newRect.Height();
  // Maps an edge in proportion: from 0..100 to 50..250, x = 25 gives 25 * 200 / 100 + 50 = 100.
  // The product is formed in 64 bits, and a zero old width divides by 1.
  auto mapX = [&](int x) { return int(std::int64_t(x - oldRect.left) * nw / (ow == 0 ? 1 : ow) + newRect.left); };
  auto mapY = [&](int y) { return int(std::int64_t(y - oldRect.top) * nh / (oh == 0 ? 1 : oh) + newRect.top); };
  SetPosition(mapX(ref.left), mapY(ref.top), mapX(ref.right), mapY(ref.bottom));
  // The child is scaled from the position saved before SetPosition to the one the object has now,
  // not by the caller's rectangles.
  if (m_pPict) m_pPict->ScaleToRect(view, m_rcPosition, oldPosition);
  if (m_pColorSymbol) m_pColorSymbol->ScaleToRect(view, m_rcPosition, oldPosition);
  if (view != nullptr) view->InvalObj(this);
  else Invalidate();
  SetDocumentModified();
  return true;
}

bool CMergeSymbolObj::CommitTrackedMove(int dx, int dy) {
  if (m_pPict) m_pPict->CommitTrackedMove(dx, dy);
  if (m_pColorSymbol) m_pColorSymbol->CommitTrackedMove(dx, dy);
  return CFrame::CommitTrackedMove(dx, dy);
}

bool CMergeSymbolObj::Offset(int dx, int dy) {
  const bool moved = CFrame::Offset(dx, dy);
  if (m_pPict) m_pPict->Offset(dx, dy);
  if (m_pColorSymbol) m_pColorSymbol->Offset(dx, dy);
  return moved;
}

bool CMergeSymbolObj::Mirror(const Rect& bounds) {
  // The flag is toggled even without a child, because a clipart loaded later with keep takes its
  // mirror state from it.
  m_bMirror = m_bMirror ? 0 : 1;
  if (m_pPict) m_pPict->Mirror(bounds);
  if (m_pColorSymbol) m_pColorSymbol->Mirror(bounds);
  return CFrame::Mirror(bounds);
}

bool CMergeSymbolObj::Rotate90(const Rect& bounds) {
  if (m_pPict) m_pPict->Rotate90(bounds);
  if (m_pColorSymbol) m_pColorSymbol->Rotate90(bounds);
  return CFrame::Rotate90(bounds);
}

std::unique_ptr<CFrame> CMergeSymbolObj::CreatePictObject() {
  CFrame* child = Child();
  return child != nullptr ? child->CreatePictObject() : nullptr;
}
std::unique_ptr<CFrame> CMergeSymbolObj::CreateBorderingShape() {
  CFrame* child = Child();
  return child != nullptr ? child->CreateBorderingShape() : nullptr;
}
std::unique_ptr<CFrame> CMergeSymbolObj::CreateCutShape() {
  CFrame* child = Child();
  return child != nullptr ? child->CreateCutShape() : nullptr;
}

bool CMergeSymbolObj::Intersects(const Rect& rect) const {
  const Rect r = rect.Normalized();
  Rect pos = m_rcPosition.Normalized();
  // Without width the strict comparison below could not succeed, so a box at x = 100 is widened to
  // 97..103. The tested rectangle is not widened, and edges that merely touch do not count.
  if (pos.Width() == 0) pos.left -= 3, pos.right += 3;
  if (pos.Height() == 0) pos.top -= 3, pos.bottom += 3;
  return std::max(r.left, pos.left) < std::min(r.right, pos.right) &&
         std::max(r.top, pos.top) < std::min(r.bottom, pos.bottom);
}

// --- handles ---

int CMergeSymbolObj::GetHandleCount() const {
  CFrame* child = Child();
  // Without a child there are eight sizing handles and, as number 9, the one for turning;
  // MoveHandleTo and GetHandleCursor use the same numbers.
  return child != nullptr ? child->GetHandleCount() : 9;
}

int CMergeSymbolObj::GetHandleCursor(int handle) const {
  if (CFrame* child = Child()) return child->GetHandleCursor(handle);
  if (handle >= 1 && handle <= 8) return TurnedSizeCursor(handle);
  return handle == 9 ? kCursorRotation : kCursorCross;
}

void CMergeSymbolObj::MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) {
  if (CFrame* child = Child()) {
    child->MoveHandleTo(handle, x, y, view, flags);
    TakeChildGeometry(*child);
    return;
  }
  if (handle == 9) {
    // A turn without a clipart: the frame alone follows, nothing is drawn while it does.
    const int angle = RotationFromPoint(x, y, flags);
    if (angle == m_nTrackAngle || !IsInCoordinateRange(m_rcTrackBase, m_ptTrackCenter.x, m_ptTrackCenter.y, angle))
      return;
    m_nTrackAngle = angle;
    // The corners are computed afresh from the unturned tracking base at every step, so rounding
    // does not add up during a turn. Only tracking values and corners change here; m_nAngle keeps
    // its value.
    m_ptCorners = CornersOf(m_rcTrackBase.Normalized());
    if (angle != 0) RotatePoints(m_ptCorners.data(), 4, m_ptTrackCenter.x, m_ptTrackCenter.y, angle);
    m_rcTrackPosition = angle == 0 ? m_rcTrackBase.Normalized() : PointsBox(m_ptCorners.data(), 4);
    SetDocumentModified();
    return;
  }
  const Rect r = TurnedHandleRect(handle, {x, y}, flags);
  if (r == m_rcTrackBase || !IsInCoordinateRange(r, m_ptCenter.x, m_ptCenter.y, m_nAngle)) return;
  m_rcTrackBase = r;
  m_ptCorners = CornersOf(r.Normalized());
  m_rcTrackPosition = PointsBox(m_ptCorners.data(), 4);
  SetDocumentModified();
}

void CMergeSymbolObj::TrackRect(const Rect& rect, CDocumentView* view) {
  if (rect == m_rcTrackBase || rect.Width() == 0 || rect.Height() == 0 ||
      !IsInCoordinateRange(rect, m_ptCenter.x, m_ptCenter.y, m_nAngle))
    return;
  // The rectangle is kept as given, possibly inside out, so the equality test above compares like
  // with like. Centre, corners and box are computed from the normalised form.
  m_rcTrackBase = rect;
  const Rect n = rect.Normalized();
  m_ptTrackCenter = MiddleOf(n);
  m_ptCorners = CornersOf(n);
  if (m_nAngle != 0) RotatePoints(m_ptCorners.data(), 4, m_ptTrackCenter.x, m_ptTrackCenter.y, m_nAngle);
  m_rcTrackPosition = m_nAngle == 0 ? n : PointsBox(m_ptCorners.data(), 4);
  if (m_pPict) m_pPict->TrackRect(rect, view);
  else if (m_pColorSymbol) m_pColorSymbol->TrackRect(rect, view);
  SetDocumentModified();
}

// --- colours ---

bool CMergeSymbolObj::SetColorIndex(int index) {
  bool answer = true;
  if (m_pPict) {
    answer = m_pPict->SetColorIndex(index);
    // The child's CMYK state follows the colour: a process colour switches it on, another one
    // switches it off.
    m_pPict->m_bCmykPrint = IsProcessColor(index);
  } else if (m_pColorSymbol) {
    answer = m_pColorSymbol->SetColorIndex(index);
    m_pColorSymbol->m_nCmykState = IsProcessColor(index);
  }
  const bool same = m_nColorIndex == index;
  m_nColorIndex = index;
  m_bColorSet = 1;
  // A changed index counts as a change whatever the child answers. If the index was already the
  // same, the child's answer decides, and without a child the result is true.
  return same ? answer : true;
}

bool CMergeSymbolObj::AdjustColorIndexForModel(int replacement, ModelFlags flags) {
  if (m_pPict) {
    // The object's own index follows only when the outline really replaced its colour. A colour
    // symbol, below, adjusts its own colours and leaves the object's index alone.
    if (!m_pPict->AdjustColorIndexForModel(replacement, flags)) return false;
    m_nColorIndex = replacement;
    return true;
  }
  if (m_pColorSymbol) return m_pColorSymbol->AdjustColorIndexForModel(replacement, flags);
  // Without a model every colour stays, the custom ones too.
  if (flags == 0 && m_nColorIndex >= 38 && m_nColorIndex <= 40) return false;
  return CFrame::AdjustColorIndexForModel(replacement, flags);
}

void CMergeSymbolObj::MarkUsedColor(UsedColorRecord* used) const {
  if (CFrame* child = Child()) child->MarkUsedColor(used);
  else CFrame::MarkUsedColor(used);
}

// --- copies ---

void CMergeSymbolObj::CopyAttributes(CFrame* dst, const CFrame* src) const {
  CFrame::CopyAttributes(dst, src);
  auto* d = dynamic_cast<CMergeSymbolObj*>(dst);
  const auto* s = dynamic_cast<const CMergeSymbolObj*>(src);
  // With a source or target of another class only the base attributes are copied.
  if (d == nullptr || s == nullptr) return;
  d->m_strFieldName = s->m_strFieldName;
  d->m_strLinkedPath = s->m_strLinkedPath;
  d->m_nChildKind = s->m_nChildKind;
  d->m_bMirror = s->m_bMirror;
  d->m_bColorSet = s->m_bColorSet;
  // The target's children are released before the source's are cloned, so the two must be
  // different objects. Each copy owns its own clone, and a source without a child leaves the
  // target without one.
  d->m_pPict.reset();
  d->m_pColorSymbol.reset();
  if (s->m_pPict) d->m_pPict.reset(static_cast<CDrawPict*>(s->m_pPict->Clone(nullptr)));
  if (s->m_pColorSymbol) d->m_pColorSymbol.reset(static_cast<CColorSymbol*>(s->m_pColorSymbol->Clone(nullptr)));
  d->m_bCmykPrint = s->m_bCmykPrint;
  d->m_bPrintInvalid = s->m_bPrintInvalid;
}

CFrame* CMergeSymbolObj::Clone(CTavikDoc* doc) { return CloneAs<CMergeSymbolObj>(doc); }
std::unique_ptr<CFrame> CMergeSymbolObj::CloneForUndo() const { return CopyOf<CMergeSymbolObj>(); }
