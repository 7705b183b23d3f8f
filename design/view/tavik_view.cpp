// The layout view: lifecycle, screen picture, coordinates, invalidation, selection, undo steps,
// zoom operations and commands.

#include "design/view/tavik_view.h"

#include "design/database/csv_dlg.h"
#include "design/dxf/dxf_import_command.h"
#include "design/numbering/numbering.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "design/document/draw_rect.h"
#include "design/document/draw_tool.h"
#include "design/document/object_traits.h"
#include "design/shell/tavik_app.h"
#include "design/view/tools/draw_tools.h"
#include "platform/gdi/font.h"
#include "platform/ui/message_box.h"
#include "platform/ui/paint_surface.h"

namespace {

// Outermost coordinate an arrow-key move may reach on either side of zero, in document units;
// OnKeyDown refuses a move that would pass it.
constexpr int kCoordLimit = 32000;

// When the read fails the fallback itself is returned, not v, so whatever the failed call left in
// v can't get through.
std::uint32_t Setting(int id, std::uint32_t fallback) {
  std::uint32_t v = fallback;
  if (!theApp().GetRegSetting(id, &v)) return fallback;
  return v;
}

}  // namespace

// Serves both the cursor position and the selection's width and height, so the two read-outs share
// two decimals and the same order, x first.
std::u16string FormatInchPair(int x, int y) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "X=%4.2f Y=%4.2f", double(CTavikApp::TenthMmToInch(x)),
                double(CTavikApp::TenthMmToInch(y)));
  return std::u16string(buf, buf + std::char_traits<char>::length(buf));
}

// Line k is worked out afresh as k times the pitch in inches and then converted back, so rounding
// doesn't pile up from line to line; the result may therefore differ a little from k * pitch. A
// negative k mirrors the positive line, which keeps the grid the same on both sides of zero.
int GridLine(int pitch, int k) {
  if (k == 0) return 0;
  if (k < 0) return -GridLine(pitch, -k);
  const float g = CTavikApp::TenthMmToInch(pitch);
  return CTavikApp::InchToTenthMm(float(k) * g);
}

// Returns the grid line closest to v, and on a tie the one nearer zero. With lines at 50 and 100
// and a pitch of 50, 70 gives 50 (2 * 20 <= 50), 80 gives 100 (2 * 30 > 50), 75 gives 50 and -75
// gives -50. A pitch that comes to zero inches or less leaves v as it is, which also spares the
// division below a zero divisor.
int SnapCoordinate(int v, int pitch) {
  const float g = CTavikApp::TenthMmToInch(pitch);
  if (g <= 0.0f) return v;
  // An estimate of the line index, taken one step low but not below zero, because the rounded
  // lines may not fall just where the division says. The loops below walk outward from there to
  // the first line at or beyond v.
  const int n = std::max(0, int(std::trunc(CTavikApp::TenthMmToInch(std::abs(v)) / g)) - 1);
  int nearer = 0;
  int farther = 0;
  if (v >= 0) {
    int k = n;
    while (v > GridLine(pitch, k)) nearer = GridLine(pitch, k++);
    farther = GridLine(pitch, k);
  } else {
    int k = -n;
    while (v < GridLine(pitch, k)) nearer = GridLine(pitch, k--);
    farther = GridLine(pitch, k);
  }
  // Holds for a v of 0 alone: the loop then stops at once and both lines are 0.
  if (v == nearer) return v;
  return 2 * std::abs(v - nearer) <= pitch ? nearer : farther;
}

// --- lifecycle ---

CTavikView::CTavikView() {
  RegisterDrawTools();
  RegisterDrawObjectClipFormat();
  // A first value from the colour table; OnInitialUpdate reads the stored sheet colour and writes
  // it back to the same table entry.
  m_crSheet = theApp().m_colorTable[0];
  m_crGrid = Setting(8, 0xE0E0E0);
  m_crLabel = Setting(81, 0xFFFFFF);
  m_crGuide = Setting(84, 0x8000FF);
  std::uint32_t distance = Setting(85, 10);
  // A stored value above the int range turns negative in the cast and is caught by the first test.
  // A value outside 0 to 500, such as 501, is replaced by 10 both here and in the store, so the
  // next start reads a valid one.
  if (int(distance) < 0 || int(distance) > 500) {
    distance = 10;
    theApp().SetRegSetting(85, 10);
  }
  m_nGuideDistance = int(distance);
  std::uint32_t guides = Setting(86, 1);
  // A value other than 0 and 1 counts as on and is put right in the store too.
  if (guides > 1) {
    guides = 1;
    theApp().SetRegSetting(86, 1);
  }
  m_bGuideLines = guides == 1;
  m_nCellMarginTop = int(Setting(38, 0));
  m_nCellMarginBottom = int(Setting(39, 0));
  m_nCellMarginLeft = int(Setting(40, 19));
  m_nCellMarginRight = int(Setting(41, 19));
}

CTavikView::~CTavikView() {
  // The dialogs go first, while the view is still whole and attached to its document. Detaching
  // then takes the view off the document's list, so that the document doesn't go on updating a
  // destroyed view.
  m_pCsvDlg.reset();
  m_retiredCsvDlgs.clear();
  AttachDocument(nullptr);
}

// The document is pointed to, not owned. The selection is cleared on the way because it holds raw
// pointers to the old document's objects. Attaching the same document again changes nothing, so
// the selection survives.
void CTavikView::AttachDocument(CTavikDoc* doc) {
  if (m_pDoc == doc) return;
  if (m_pDoc != nullptr) m_pDoc->RemoveView(this);
  ClearSelectionList();
  m_pDoc = doc;
  if (m_pDoc != nullptr) m_pDoc->AddView(this);
}

// Without a parent the view becomes a top-level window, hence the conditional WS_CHILD. If Create
// fails, nothing further has been set up. On success the window exists before OnInitialUpdate,
// which posts a message to it.
bool CTavikView::CreateView(plat::Window* parent, const plat::Rect& rect) {
  const unsigned style = (parent != nullptr ? plat::WS_CHILD : 0u) | plat::WS_VISIBLE | plat::WS_HSCROLL | plat::WS_VSCROLL;
  if (!Create(parent, rect, style)) return false;
  RegisterDropTarget();
  OnInitialUpdate();
  return true;
}

void CTavikView::OnInitialUpdate() {
  m_crBack = 0xC57D00;
  m_crSheet = Setting(7, 0xFFFFFF);
  m_crGrid = Setting(8, 0xE0E0E0);
  m_crLabel = Setting(81, 0xFFFFFF);
  m_crGuide = Setting(84, 0x8000FF);
  // The tape swatch and the screen show the same sheet colour.
  theApp().m_colorTable[0] = theApp().m_colorTable[36] = m_crSheet;
  // The colours above are set even without a document; the size, zoom and editing state below need
  // one.
  if (m_pDoc == nullptr) return;
  const plat::Size extent = GetPageExtent();
  // 100 units to the centimetre make one document unit a tenth of a millimetre.
  m_nUnitsPerCm = 100;
  SetLogicalSize(extent.cx, extent.cy);
  SetZoom(m_pDoc->m_zoom, true);
  ResetEditingState();
  // Posted, not called, so OnRefreshScreen runs from the message queue after this setup is done
  // and then applies link data and layout to the objects.
  PostMessage(plat::WM_COMMAND, ID_REFRESH_SCREEN);
}

// Needs a document, since m_pDoc is read without a test once a main frame exists. OnInitialUpdate
// returns earlier when there is none.
void CTavikView::ResetEditingState() {
  // A printed label needs its inks at hand.
  if (CDocumentFrame* frame = CTavikDoc::GetMainFrame(); frame != nullptr && (m_pDoc->m_outputMode & 5) != 0) {
    frame->ShowColorBar();
  }
  // The current shape is static and so shared between views: this puts the selection tool back in
  // force for the others as well.
  CDrawTool::s_nCurrentShape = 0;
  m_ptCursorDoc = {};
  m_nHorzMarkerPos = m_nVertMarkerPos = 0;
  m_bHorzMarkerDrawn = m_bVertMarkerDrawn = false;
  MarkRulersDirty();
  m_bAutoScroll = true;
  m_bScrolledLastMove = false;
}

bool CTavikView::IsPageTurned() const { return m_pDoc != nullptr && m_pDoc->m_orientation == 1; }

// The page size as shown, with x along the length unless the page is turned. In a split layout
// neighbouring strips overlap by 100 units, so two strips of width 500 take 2 * 500 - 100 = 900
// and three take 3 * 500 - 200 = 1300. Without a document the size is empty.
plat::Size CTavikView::GetPageExtent() const {
  if (m_pDoc == nullptr) return {};
  const int length = m_pDoc->m_pageLength;
  int width = m_pDoc->m_pageWidth;
  if (m_pDoc->m_layoutMode != 0) width = m_pDoc->m_stripCount == 3 ? 3 * width - 200 : 2 * width - 100;
  return IsPageTurned() ? plat::Size{width, length} : plat::Size{length, width};
}

// The cached picture is drawn for one scroll position, so a scroll has it redrawn.
void CTavikView::OnScrolled() { MarkDirty(); }

void CTavikView::OnSize(int cx, int cy) {
  CScaleScrollView::OnSize(cx, cy);
  MarkDirty();
}

// A full redraw takes two things: the flag makes ScreenPicture rebuild the picture, and the
// invalidation brings on the paint that asks for it. Without a window the flag alone is kept for
// the first paint. Nothing needs erasing, as OnPaint covers the window with the picture.
void CTavikView::MarkDirty() {
  m_bDirty = true;
  if (IsWindow()) Invalidate(false);
}

// --- coordinates ---

plat::Point CTavikView::ClientToDoc(plat::Point p) const {
  // While the picture is drawn the mapping held in m_paintMapping is used; otherwise the present
  // zoom and scroll count. A place that has to outlast a scroll or zoom must therefore be kept in
  // document units.
  return m_paintMapping ? m_paintMapping->ToLogical(p) : ScreenMapping().ToLogical(p);
}
plat::Point CTavikView::DocToClient(plat::Point p) const {
  return m_paintMapping ? m_paintMapping->ToDevice(p) : ScreenMapping().ToDevice(p);
}

// Maps the two corners and keeps their order, so an inverted rectangle stays inverted; the reverse
// function normalizes its result.
plat::Rect CTavikView::ClientToDoc(plat::Rect r) const {
  const plat::Point a = ClientToDoc(r.TopLeft()), b = ClientToDoc(r.BottomRight());
  return {a.x, a.y, b.x, b.y};
}

plat::Rect CTavikView::DocToClient(plat::Rect r) const {
  const plat::Point a = DocToClient(r.TopLeft()), b = DocToClient(r.BottomRight());
  return plat::Rect{a.x, a.y, b.x, b.y}.Normalized();
}

// Turns a length on screen into document units with the zoom alone, because the scroll position
// must not enter into a size.
plat::Size CTavikView::PixelsToDoc(int cx, int cy) const {
  const plat::Point p = ZoomMapping(m_dZoom).ToLogical({cx, cy});
  return {p.x, p.y};
}

// Does nothing with snapping off, without a document or with a pitch of zero or less. x and y are
// snapped independently of each other.
void CTavikView::SnapToGrid(plat::Point& p) const {
  if (m_pDoc == nullptr || m_pDoc->m_gridSnap == 0) return;
  const int pitch = m_pDoc->m_gridPitch;
  if (pitch <= 0) return;
  p.x = SnapCoordinate(p.x, pitch);
  p.y = SnapCoordinate(p.y, pitch);
}

// Gives 0 both for snapping switched off and for no document, so a caller has one value to test.
int CTavikView::GetActiveGridPitch() const {
  return m_pDoc != nullptr && m_pDoc->m_gridSnap != 0 ? m_pDoc->m_gridPitch : 0;
}

// --- invalidation ---

plat::Rect CTavikView::ObjectScreenArea(CFrame* obj) const {
  // Call this while the object's selected state is still the one on screen: room for the handles
  // is added to a selected object alone.
  plat::Rect area = obj->m_rcPosition.Normalized();
  // A cut frame an object draws around itself (a text's square cut, a stripe's border) lies
  // outside its position and goes with it.
  if (const CFrame* cutFrame = LayoutCutFrame(obj)) {
    const plat::Rect f = cutFrame->m_rcPosition.Normalized();
    area = {std::min(area.left, f.left), std::min(area.top, f.top), std::max(area.right, f.right),
            std::max(area.bottom, f.bottom)};
  }
  // The room added below for handles is a quarter of the size but at least 35 pixels: an object
  // 200 pixels wide gets 50 on each side, one 100 pixels wide gets 35 instead of 25.
  plat::Rect a = DocToClient(area);
  // A selected object's handles lie outside it.
  if (IsSelected(obj)) a.Inflate(std::max(std::abs(a.Width()) / 4, 35), std::max(std::abs(a.Height()) / 4, 35));
  a.Inflate(1, 1);
  return a;
}

// Repaints the object's area as it stands now, so an object that moves needs the call at its old
// place and at its new one. The picture itself is rebuilt in full; just the repaint of the window
// is limited to the area. A null object is ignored.
void CTavikView::InvalObj(CFrame* obj) {
  if (obj == nullptr) return;
  m_bDirty = true;
  if (IsWindow()) InvalidateRect(ObjectScreenArea(obj), false);
}

plat::Rect CTavikView::DocRectScreenArea(const plat::Rect& rect) const {
  plat::Rect a = DocToClient(rect.Normalized());
  // Wide enough for the handles around it, as a selected object's redraw is.
  a.Inflate(std::max(a.Width() / 4, 35), std::max(a.Height() / 4, 35));
  a.Inflate(1, 1);
  return a;
}

void CTavikView::InvalidateDocRect(const plat::Rect& rect) {
  m_bDirty = true;
  if (IsWindow()) InvalidateRect(DocRectScreenArea(rect), false);
}

void CTavikView::InvalidateAll() { MarkDirty(); }

std::unique_ptr<plat::Dc> CTavikView::CreateClientDc() {
  // Null before the window exists, so callers have to test the result.
  if (!IsWindow()) return nullptr;
  // Brings the picture up to date first. This creates m_screen if need be, and a redraw still due
  // would otherwise wipe out what the caller draws. The drawing lasts until the picture is next
  // rebuilt.
  ScreenPicture();
  auto dc = std::make_unique<plat::Dc>(plat::Dc::CreateOnBitmap(m_screen));
  OnPrepareDC(*dc);
  // What is drawn here shows at the next paint without redrawing the picture.
  Invalidate(false);
  return dc;
}

// The hint picks the extent: 0 is the whole view, 1 one object, 2 one object or, when it is null,
// the selection, and 3 an object that leaves the selection. Other hints are ignored. The sender
// isn't looked at, so a view that passes itself is updated too.
void CTavikView::OnUpdate(CDocumentView*, int hint, CFrame* obj) {
  switch (hint) {
    case 0: MarkDirty(); break;
    case 1: InvalObj(obj); break;
    case 2:
      if (obj != nullptr) InvalObj(obj);
      else for (CFrame* o : m_selection) InvalObj(o);
      break;
    case 3:
      if (obj != nullptr) {
        // The area is taken before Deselect, while the object still counts as selected; the other
        // way round its handles could be left on screen. The object must still be alive here, as
        // its position is read.
        InvalObj(obj);
        Deselect(obj);
      }
      break;
    default: break;
  }
}

// --- selection ---

// A set beside the list: Select All and Undo ask about each of thousands of objects.
bool CTavikView::IsSelected(const CFrame* obj) const { return m_selectedSet.contains(obj); }

// The list keeps the order of selection and the set answers IsSelected quickly, so they must hold
// the same objects. Changes go through this method and the two below to keep them in step.
void CTavikView::ClearSelectionList() {
  m_selection.clear();
  m_selectedSet.clear();
}

void CTavikView::AppendToSelection(CFrame* obj) {
  m_selection.push_back(obj);
  m_selectedSet.insert(obj);
}

void CTavikView::RemoveFromSelection(std::vector<CFrame*>::iterator at) {
  // The set entry goes first, because erasing from the list makes the iterator unusable.
  m_selectedSet.erase(*at);
  m_selection.erase(at);
}

// Without add the old selection is dropped first, and a null object then leaves nothing selected.
// An object already selected keeps its place, so none is listed twice. The invalidate flag
// concerns the new object; the ones dropped are redrawn regardless.
void CTavikView::Select(CFrame* obj, bool add, bool invalidate) {
  if (!add) {
    // Hint 2 without an object redraws the selection. It has to come before the list is cleared,
    // since afterwards there would be no objects to go through and no room reckoned for their
    // handles.
    OnUpdate(nullptr, 2, nullptr);
    ClearSelectionList();
  }
  if (obj == nullptr) {
    if (m_nSelectionChanges > 0) m_bSelectionReadOutsDue = true;
    else SetObjectSizeText({});
    return;
  }
  if (IsSelected(obj)) return;
  AppendToSelection(obj);
  if (invalidate) InvalObj(obj);
  // Inside a SelectionChange the read-outs are put off, since they walk the whole selection.
  // Selecting 1000 objects one by one would otherwise visit 1 + 2 + ... + 1000 = 500500 objects
  // for the size text; put off to the end, it is 1000.
  if (m_nSelectionChanges > 0) {
    m_bSelectionReadOutsDue = true;
    return;
  }
  UpdateSizeIndicator(m_selection, false);
  SyncTextToolState();
}

// Doesn't redraw the object. A caller that wants its handles gone from the screen calls InvalObj
// first, as OnUpdate and DeselectAndRefresh do. An object that isn't selected is ignored.
void CTavikView::Deselect(CFrame* obj) {
  const auto it = std::find(m_selection.begin(), m_selection.end(), obj);
  if (it == m_selection.end()) return;
  RemoveFromSelection(it);
  if (m_nSelectionChanges > 0) {
    m_bSelectionReadOutsDue = true;
    return;
  }
  plat::Rect bounds;
  // Fails for an empty list, so dropping the last object clears the size text.
  if (GetObjectListBounds(&bounds, m_selection, 0)) ShowSizeText(bounds);
  else SetObjectSizeText({});
}

// Changes may nest. With two open, the first call counts down to 1 and returns; the second reaches
// 0 and updates the read-outs once. If nothing was marked as due they are left alone.
void CTavikView::EndSelectionChange() {
  if (--m_nSelectionChanges > 0 || !m_bSelectionReadOutsDue) return;
  m_bSelectionReadOutsDue = false;
  UpdateSizeIndicator(m_selection, false);
  SyncTextToolState();
}

void CTavikView::DeselectAndRefresh(CFrame* obj) {
  if (!IsSelected(obj)) return;
  InvalObj(obj);
  Deselect(obj);
  SyncTextToolState();
}

// Joins the rectangles of the listed objects, using the tracked positions with mode 1 and
// m_rcPosition otherwise. The first object seeds the result, so the origin isn't drawn into it.
// Rectangles are joined as they stand, without normalizing. For an empty list it returns false and
// leaves the output unwritten.
bool CTavikView::GetObjectListBounds(plat::Rect* out, const std::vector<CFrame*>& list, int mode) {
  if (list.empty()) return false;
  bool first = true;
  for (CFrame* obj : list) {
    plat::Rect r = mode == 1 ? obj->m_rcTrackPosition : obj->m_rcPosition;
    // A line shape is measured by its outline, or by its plain rectangle when GetLineOutline
    // returns false.
    if (auto* rect = dynamic_cast<CDrawRect*>(obj); rect != nullptr && rect->m_nShapeKind == CDrawRect::kLine) {
      plat::Rect outline;
      if (rect->GetLineOutline(r, &outline)) r = outline;
    }
    if (first) {
      *out = r;
      first = false;
    } else {
      out->left = std::min(out->left, r.left);
      out->top = std::min(out->top, r.top);
      out->right = std::max(out->right, r.right);
      out->bottom = std::max(out->bottom, r.bottom);
    }
  }
  return true;
}

// With mode set, as OnMouseMove passes it during a drag, the size comes from the tracked positions
// instead of m_rcPosition.
void CTavikView::UpdateSizeIndicator(const std::vector<CFrame*>& objects, bool mode) {
  plat::Rect bounds;
  if (objects.empty() || !GetObjectListBounds(&bounds, m_selection, mode ? 1 : 0)) {
    SetObjectSizeText({});
    return;
  }
  ShowSizeText(bounds);
}

void CTavikView::ShowSizeText(plat::Rect& rect) {
  // An inverted rectangle would give a negative width or height in the text. The caller's
  // rectangle is changed too, as it comes in by reference.
  rect.Normalize();
  SetObjectSizeText(FormatInchPair(rect.Width(), rect.Height()));
}

void CTavikView::SetObjectSizeText(std::u16string text) {
  // Kept in the view even when there is no main frame to show it.
  m_strSizeText = std::move(text);
  if (CDocumentFrame* frame = CTavikDoc::GetMainFrame()) frame->SetObjectSizeText(m_strSizeText);
}

std::array<std::uint32_t, 5> CTavikView::GetScreenColors() const {
  return {m_crBack, m_crSheet, m_crGrid, m_crLabel, m_crGuide};
}

CFrame* CTavikView::SelectedObjectAt(plat::Point p) const {
  if (m_pDoc == nullptr) return nullptr;
  // One unit wide and high, because an empty rectangle would have no area to intersect.
  const plat::Rect probe{p.x, p.y, p.x + 1, p.y + 1};
  const auto& objects = m_pDoc->GetObjects();
  // Goes from the end of the list, so where selected objects overlap the later one is found.
  // Unselected objects are passed over, which lets a selected one beneath them still be hit.
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    if (IsSelected(it->get()) && (*it)->Intersects(probe)) return it->get();
  }
  return nullptr;
}

void CTavikView::SelectObjectsInRect(plat::Rect r, bool add) {
  SelectionChange change(this);
  if (!add) Select(nullptr, false, true);
  if (m_pDoc == nullptr) return;
  // The hits are gathered before the first is selected, so Select doesn't run while the document's
  // object list is being walked. With add set, objects already selected stay so, since Select
  // skips them.
  std::vector<CFrame*> hits;
  for (const auto& obj : m_pDoc->GetObjects()) {
    if (obj->Intersects(r)) hits.push_back(obj.get());
  }
  for (CFrame* obj : hits) Select(obj, true, true);
}

void CTavikView::DuplicateSelection() {
  if (m_pDoc == nullptr) return;
  // Taken before the selection is cleared, and in the document's order, so the result doesn't
  // depend on the order of clicks. The copies end up selected in place of their sources; an object
  // whose Clone returns null is left out.
  const std::vector<CFrame*> sources = SelectionInDocumentOrder();
  SelectionChange change(this);
  Select(nullptr, false, true);
  for (CFrame* obj : sources) {
    if (CFrame* copy = obj->Clone(m_pDoc)) Select(copy, true, true);
  }
}

// --- undo steps ---

void CTavikView::BeginUndoStep() {
  // Call this before the objects change, since the snapshot has to hold the state to go back to.
  // EndUndoStep or DiscardUndoStep then settles it; OnKeyDown shows the pattern.
  if (m_pDoc != nullptr) m_pDoc->TakeUndoSnapshot();
}

void CTavikView::EndUndoStep(bool changed) {
  if (m_pDoc != nullptr) m_pDoc->PushUndoSnapshot(changed);
}

void CTavikView::DiscardUndoStep() {
  if (m_pDoc != nullptr) m_pDoc->ClearUndoSnapshot();
}

// --- zoom ---

void CTavikView::SetZoomPercent(double zoom) {
  // The document stores whole percents, so the fraction is cut off before comparing: 100.7 changes
  // nothing when the zoom is 100.
  if (m_pDoc == nullptr || int(std::trunc(zoom)) == m_pDoc->m_zoom) return;
  // Read before the scroll to zero below, as the old position is needed to find the document point
  // in the middle of the window.
  const plat::Point scroll = GetScrollPosition();
  // Tested before anything is changed, so a refused zoom leaves scroll and picture as they were.
  if (!CheckZoomFits(m_pDoc->m_pageLength, m_pDoc->m_pageWidth, zoom)) {
    plat::MessageBoxById(34021, plat::MB_OK, this);
    return;
  }
  ScrollToDevicePos(0, 0);
  const plat::Rect client = GetClientRect();
  const int w = client.Width(), h = client.Height();
  // Finds the document point at the window's middle so that it can be scrolled back there after
  // the zoom. Leaving kMargin aside, a client width of 800 scrolled by 300 gives x = 400 + 300 =
  // 700. When the zoom doubles, the point lies at 1400, and scrolling to 1400 - 400 = 1000 puts it
  // in the middle again. Both conversions count on the scroll position being zero.
  const plat::Point c = ClientToDoc(plat::Point{w / 2 - kMargin + scroll.x, h / 2 - kMargin + scroll.y});
  SetZoom(zoom, false);
  const plat::Point d = DocToClient(c);
  ScrollToDevicePos(d.x - w / 2 + kMargin, d.y - h / 2 + kMargin);
  m_pDoc->m_zoom = int(std::trunc(zoom));
  const plat::Size extent = GetPageExtent();
  SetLogicalSize(extent.cx, extent.cy);
  UpdateZoomControls(zoom);
  // With no sender and hint 0 the document's views are redrawn in full, this one included.
  m_pDoc->UpdateAllViews(nullptr, 0);
}

// The point is in document units, so it stays the same place while the zoom changes, and it ends
// up in the middle of the window.
void CTavikView::ZoomStepAt(plat::Point p, bool out) {
  if (m_pDoc == nullptr) return;
  int next;
  if (out) {
    next = ZoomStepDown(m_pDoc->m_zoom);
  } else {
    next = ZoomStepUp(m_pDoc->m_zoom);
    // A step up that wouldn't fit falls back to the present zoom, so the point is still brought to
    // the middle.
    if (!CheckZoomFits(m_pDoc->m_pageLength, m_pDoc->m_pageWidth, next)) next = m_pDoc->m_zoom;
  }
  if (!CheckZoomFits(m_pDoc->m_pageLength, m_pDoc->m_pageWidth, next)) plat::MessageBoxById(34021, plat::MB_OK, this);
  ScrollToDevicePos(0, 0);
  SetZoom(next, false);
  // Mapped with the new zoom and the scroll at zero, so d is measured from the start of the scroll
  // range; taking off half the window then centres the point.
  const plat::Point d = DocToClient(p);
  const plat::Rect client = GetClientRect();
  ScrollToDevicePos(d.x - client.Width() / 2, d.y - client.Height() / 2);
  m_pDoc->m_zoom = next;
  const plat::Size extent = GetPageExtent();
  SetLogicalSize(extent.cx, extent.cy);
  UpdateZoomControls(next);
  m_pDoc->UpdateAllViews(nullptr, 0);
}

void CTavikView::ResetZoom() {
  // A page under 10 units either way, which is under a millimetre, is left alone.
  if (m_pDoc == nullptr || m_pDoc->m_pageLength < 10 || m_pDoc->m_pageWidth < 10) return;
  // Scrolls to the start before and after the zoom change. Unlike SetZoomPercent, this shows the
  // beginning of the page and doesn't keep the middle in place.
  ScrollToDevicePos(0, 0);
  SetZoom(100.0, true);
  ScrollToDevicePos(0, 0);
  m_pDoc->m_zoom = 100;
  MarkRulersDirty();
  m_pDoc->UpdateAllViews(nullptr, 0);
}

// The fraction is cut off as it is for m_zoom, so the frame shows the value the document stores.
void CTavikView::UpdateZoomControls(double zoom) {
  MarkRulersDirty();
  if (CDocumentFrame* frame = CTavikDoc::GetMainFrame()) frame->ShowZoom(int(zoom));
}

// --- commands ---

const plat::CommandMap& CTavikView::GetCommandMap() const {
  // Built once, at the first call, with the base view's map as its parent. Commands of one kind
  // share a handler, such as OnColorCommand, which is entered for several id ranges.
  static const plat::CommandMap map(&plat::View::GetCommandMap(),
                                    {
                                        plat::on::Command(ID_VIEW_ZOOM_UP, &CTavikView::OnViewZoomUp),
                                        plat::on::Update(ID_VIEW_ZOOM_UP, &CTavikView::OnUpdateViewZoomUp),
                                        plat::on::Command(ID_VIEW_ZOOM_DOWN, &CTavikView::OnViewZoomDown),
                                        plat::on::Update(ID_VIEW_ZOOM_DOWN, &CTavikView::OnUpdateViewZoomDown),
                                        plat::on::Command(ID_VIEW_ZOOM_PERT, &CTavikView::OnViewZoomPert),
                                        plat::on::Update(ID_VIEW_ZOOM_PERT, &CTavikView::OnUpdateViewZoomPert),
                                        plat::on::Command(ID_VIEW_ZOOM_100, &CTavikView::OnViewZoom100),
                                        plat::on::Command(ID_REFRESH_SCREEN, &CTavikView::OnRefreshScreen),
                                        plat::on::Command(ID_OBJECT_SELECT, &CTavikView::OnObjectSelect),
                                        plat::on::Command(ID_SELECT_MENU, &CTavikView::OnObjectSelect),
                                        plat::on::Update(ID_OBJECT_SELECT, &CTavikView::OnUpdateObjectSelect),
                                        plat::on::Update(ID_SELECT_MENU, &CTavikView::OnUpdateObjectSelect),
                                        plat::on::Update(ID_OBJ_CUT_MENU, &CTavikView::OnUpdateObjCutMenu),
                                        plat::on::Update(ID_OBJ_CUT_TOOLS, &CTavikView::OnUpdateObjCutTools),
                                        plat::on::Command(ID_FILE_PRINT, &CTavikView::OnFilePrint),
                                        plat::on::Command(ID_FILE_PRINT_DIRECT, &CTavikView::OnFilePrintDirect),
                                        plat::on::Command(ID_FILE_EASY_PRINT, &CTavikView::OnFileEasyPrint),
                                        plat::on::Command(ID_FILE_COLORFUL_PRINT, &CTavikView::OnFileColorfulPrint),
                                        plat::on::Update(ID_FILE_COLORFUL_PRINT, &CTavikView::OnUpdateFileColorfulPrint),
                                        plat::on::Command(ID_FILE_COLORFUL_ADJUST_PRINT, &CTavikView::OnFileColorfulAdjustPrint),
                                        plat::on::Command(ID_FILE_TAPE_MODE, &CTavikView::OnFileTapeMode),
                                        plat::on::Update(ID_FILE_TAPE_MODE, &CTavikView::OnUpdateFileTapeMode),
                                        plat::on::Update(ID_FILE_COLORFUL_ADJUST_PRINT, &CTavikView::OnUpdateFileColorfulAdjustPrint),
                                        // Arrangement: alignment, spacing, order, grouping, mirror, rotation, select all, delete.
                                        plat::on::Command(ID_ARRANGE_LEFT, &CTavikView::OnArrangeLeft),
                                        plat::on::Command(ID_ARRANGE_LR_CENTER, &CTavikView::OnArrangeLrCenter),
                                        plat::on::Command(ID_ARRANGE_RIGHT, &CTavikView::OnArrangeRight),
                                        plat::on::Command(ID_ARRANGE_UP, &CTavikView::OnArrangeUp),
                                        plat::on::Command(ID_ARRANGE_UD_CENTER, &CTavikView::OnArrangeUdCenter),
                                        plat::on::Command(ID_ARRANGE_DOWN, &CTavikView::OnArrangeDown),
                                        plat::on::Command(ID_ARRANGE_HORZ, &CTavikView::OnArrangeHorz),
                                        plat::on::Command(ID_ARRANGE_VERT, &CTavikView::OnArrangeVert),
                                        plat::on::Update(ID_ARRANGE_LEFT, &CTavikView::OnUpdateArrange),
                                        plat::on::Update(ID_ARRANGE_LR_CENTER, &CTavikView::OnUpdateArrange),
                                        plat::on::Update(ID_ARRANGE_RIGHT, &CTavikView::OnUpdateArrange),
                                        plat::on::Update(ID_ARRANGE_UP, &CTavikView::OnUpdateArrange),
                                        plat::on::Update(ID_ARRANGE_UD_CENTER, &CTavikView::OnUpdateArrange),
                                        plat::on::Update(ID_ARRANGE_DOWN, &CTavikView::OnUpdateArrange),
                                        plat::on::Update(ID_ARRANGE_HORZ, &CTavikView::OnUpdateArrange),
                                        plat::on::Update(ID_ARRANGE_VERT, &CTavikView::OnUpdateArrange),
                                        plat::on::Command(ID_ORDER_TOP, &CTavikView::OnOrderTop),
                                        plat::on::Command(ID_ORDER_BOTTOM, &CTavikView::OnOrderBottom),
                                        plat::on::Command(ID_ORDER_FRONT, &CTavikView::OnOrderFront),
                                        plat::on::Command(ID_ORDER_REAR, &CTavikView::OnOrderRear),
                                        plat::on::Update(ID_ORDER_TOP, &CTavikView::OnUpdateOrder),
                                        plat::on::Update(ID_ORDER_BOTTOM, &CTavikView::OnUpdateOrder),
                                        plat::on::Update(ID_ORDER_FRONT, &CTavikView::OnUpdateOrder),
                                        plat::on::Update(ID_ORDER_REAR, &CTavikView::OnUpdateOrder),
                                        plat::on::Command(ID_OBJECT_GROUP, &CTavikView::OnObjectGroup),
                                        plat::on::Update(ID_OBJECT_GROUP, &CTavikView::OnUpdateObjectGroup),
                                        plat::on::Command(ID_OBJECT_UN_GROUP, &CTavikView::OnObjectUnGroup),
                                        plat::on::Update(ID_OBJECT_UN_GROUP, &CTavikView::OnUpdateObjectUnGroup),
                                        plat::on::Command(ID_MIRROR, &CTavikView::OnMirror),
                                        plat::on::Update(ID_MIRROR, &CTavikView::OnUpdateMirror),
                                        plat::on::Command(ID_ROTATE, &CTavikView::OnRotate),
                                        plat::on::Update(ID_ROTATE, &CTavikView::OnUpdateRotate),
                                        plat::on::Command(ID_EDIT_SELECT_ALL, &CTavikView::OnEditSelectAll),
                                        plat::on::Update(ID_EDIT_SELECT_ALL, &CTavikView::OnUpdateEditSelectAll),
                                        plat::on::Command(ID_EDIT_DELETE, &CTavikView::OnEditDelete),
                                        plat::on::Update(ID_EDIT_DELETE, &CTavikView::OnUpdateEditDelete),
                                        // Colours, conversions, properties and settings.
                                        plat::on::CommandRange(32840, 32846, &CTavikView::OnColorCommand),
                                        plat::on::UpdateRange(32840, 32846, &CTavikView::OnUpdateColorCommand),
                                        plat::on::CommandRange(32853, 32855, &CTavikView::OnColorCommand),
                                        plat::on::UpdateRange(32853, 32855, &CTavikView::OnUpdateColorCommand),
                                        plat::on::CommandRange(32879, 32879, &CTavikView::OnColorCommand),
                                        plat::on::UpdateRange(32879, 32879, &CTavikView::OnUpdateColorCommand),
                                        plat::on::CommandRange(33023, 33025, &CTavikView::OnColorCommand),
                                        plat::on::UpdateRange(33023, 33025, &CTavikView::OnUpdateColorCommand),
                                        plat::on::CommandRange(IDC_COLOR_SWATCH_FIRST, IDC_COLOR_SWATCH_LAST,
                                                               &CTavikView::OnColorCommand),
                                        plat::on::Command(ID_COLOR_CMYK, &CTavikView::OnColorCmyk),
                                        plat::on::Update(ID_COLOR_CMYK, &CTavikView::OnUpdateColorCmyk),
                                        plat::on::Command(IDC_COLOR_BAR_CLOSE, &CTavikView::OnColorBarClose),
                                        plat::on::Update(ID_CUSTOM_COLOR, &CTavikView::OnUpdateCustomColorSetting),
                                        plat::on::Command(ID_EXT_COLOR_SET, &CTavikView::OnExtColorSet),
                                        plat::on::Command(ID_OBJECT_FUCHIDORE, &CTavikView::OnObjectFuchidore),
                                        plat::on::Update(ID_OBJECT_FUCHIDORE, &CTavikView::OnUpdateObjectFuchidore),
                                        plat::on::Command(ID_OBJECT_CHN_CUTF, &CTavikView::OnObjectChnCutf),
                                        plat::on::Update(ID_OBJECT_CHN_CUTF, &CTavikView::OnUpdateObjectChnCutf),
                                        plat::on::Command(ID_OBJECT_CHN_PRINTDATA, &CTavikView::OnObjectChnPrintdata),
                                        plat::on::Update(ID_OBJECT_CHN_PRINTDATA,
                                                         &CTavikView::OnUpdateObjectChnPrintdata),
                                        plat::on::Update(ID_OBJECT_CHN_MENU, &CTavikView::OnUpdateObjectChnMenu),
                                        plat::on::Command(ID_OBJECT_PROPERTY, &CTavikView::OnObjectProperty),
                                        plat::on::Command(ID_OBJECT_BARCODE, &CTavikView::OnObjectBarcode),
                                        plat::on::Update(ID_OBJECT_PROPERTY, &CTavikView::OnUpdateObjectProperty),
                                        plat::on::Command(ID_TABLE_PROPERTIES, &CTavikView::OnTableProperties),
                                        plat::on::Update(ID_TABLE_PROPERTIES, &CTavikView::OnUpdateObjectProperty),
                                        plat::on::Command(ID_OBJECT_BATCH_SETTING, &CTavikView::OnObjectBatchSetting),
                                        plat::on::Command(ID_GRID, &CTavikView::OnGrid),
                                        plat::on::Command(ID_GRID_HIDE, &CTavikView::OnGridHide),
                                        plat::on::Command(ID_GRID_SHOW, &CTavikView::OnGridShow),
                                        // clipboard (view_clipboard.cpp)
                                        plat::on::Command(menu_item::ID_EDIT_COPY, &CTavikView::OnEditCopy),
                                        plat::on::Update(menu_item::ID_EDIT_COPY, &CTavikView::OnUpdateEditCopy),
                                        plat::on::Command(menu_item::ID_EDIT_CUT, &CTavikView::OnEditCut),
                                        plat::on::Update(menu_item::ID_EDIT_CUT, &CTavikView::OnUpdateEditCopy),
                                        plat::on::Command(menu_item::ID_EDIT_PASTE, &CTavikView::OnEditPaste),
                                        plat::on::Update(menu_item::ID_EDIT_PASTE, &CTavikView::OnUpdateEditPaste),
                                        // text styles, the font box and the text printing options
                                        plat::on::CommandRange(ID_TEXT_BOLD, ID_TEXT_REVERSE, &CTavikView::OnTextStyle),
                                        plat::on::UpdateRange(ID_TEXT_BOLD, ID_TEXT_REVERSE,
                                                              &CTavikView::OnUpdateTextStyle),
                                        plat::on::CommandRange(ID_OBJECT_BOLD_RIBBON, ID_OBJECT_ORDER_RIBBON,
                                                               &CTavikView::OnTextStyleRibbon),
                                        plat::on::UpdateRange(ID_OBJECT_BOLD_RIBBON, ID_OBJECT_ORDER_RIBBON,
                                                              &CTavikView::OnUpdateTextStyle),
                                        plat::on::Command(IDC_FONTBOX, &CTavikView::OnFontBox),
                                        plat::on::Update(IDC_FONTBOX, &CTavikView::OnUpdateTextStyle),
                                        plat::on::Message(WM_APPLY_FONT, &CTavikView::OnApplyFont),
                                        // the scan application
                                        plat::on::Command(ID_SYMBOLDATA, &CTavikView::LaunchScanProgram),
                                        plat::on::Message(WM_SYMBOL_RECEIVED, &CTavikView::OnSymbolReceived),
                                        // the database link
                                        plat::on::Command(ID_DB_CONNECT, &CTavikView::OnDbConnect),
                                        plat::on::Command(ID_DXF_INPORT, &CTavikView::OnDxfInport),
                                        plat::on::Command(ID_IMPORT_EPS, &CTavikView::OnImportEps),
                                        plat::on::Update(ID_DXF_INPORT, &CTavikView::OnUpdateDxfImport),
                                        plat::on::Command(ID_INSERT_CLIP_ART, &CTavikView::OnInsertClipArt),
                                        plat::on::Update(ID_INSERT_CLIP_ART, &CTavikView::OnUpdateInsertClipArt),
                                        plat::on::Command(ID_INSERT_IMAGE, &CTavikView::OnInsertImage),
                                        plat::on::Update(ID_INSERT_IMAGE, &CTavikView::OnUpdateInsertImage),
                                        plat::on::Command(ID_INSERT_DOCUMENT, &CTavikView::OnInsertDocument),
                                        plat::on::Update(ID_INSERT_DOCUMENT, &CTavikView::OnUpdateInsertDocument),
                                        plat::on::Command(ID_IMPORT_MENU, &CTavikView::OnImportMenu),
                                        plat::on::Update(ID_IMPORT_MENU, &CTavikView::OnUpdateImportMenu),
                                        plat::on::Command(ID_INSERT_NEW_OBJECT_MENU, &CTavikView::OnInsertNewObjectMenu),
                                        plat::on::Update(ID_INSERT_NEW_OBJECT_MENU, &CTavikView::OnUpdateInsertNewObjectMenu),
                                        plat::on::Command(ID_EDIT_AUTO_PLACE, &CTavikView::OnEditAutoPlace),
                                        plat::on::Update(ID_EDIT_AUTO_PLACE, &CTavikView::OnUpdateEditAutoPlace),
                                        plat::on::Command(ID_CANCEL_EDIT_CNTR, &CTavikView::OnCancelEditInPlace),
                                        plat::on::Command(ID_OBJECT_PICT, &CTavikView::OnObjectPict),
                                        plat::on::Command(ID_OBJECT_VNSYM_INS, &CTavikView::OnObjectPmsymIns),
                                        plat::on::Update(ID_OBJECT_VNSYM_INS, &CTavikView::OnUpdateObjectPmsymIns),
                                        plat::on::Command(ID_OBJECT_PICT_ENTRY, &CTavikView::OnObjectPictEntry),
                                        plat::on::Update(ID_OBJECT_PICT_ENTRY, &CTavikView::OnUpdateObjectPictEntry),
                                        plat::on::Update(ID_DB_CONNECT, &CTavikView::OnUpdateDbConnect),
                                        plat::on::Command(ID_DB_CHANGE, &CTavikView::OnDbChange),
                                        plat::on::Update(ID_DB_CHANGE, &CTavikView::OnUpdateDbChange),
                                        plat::on::Command(ID_DB_OFFLINE, &CTavikView::OnDbOffline),
                                        plat::on::Update(ID_DB_OFFLINE, &CTavikView::OnUpdateDbOffline),
                                        plat::on::Command(ID_DB_MENU, &CTavikView::OnDbMenu),
                                        plat::on::Command(ID_DROP_LINKED_TEXT, &CTavikView::OnDropLinkedText),
                                        plat::on::Command(ID_DROP_LINKED_BARCODE, &CTavikView::OnDropLinkedBarcode),
                                        plat::on::Command(ID_DROP_LINKED_SYMBOL, &CTavikView::OnDropLinkedSymbol),
                                        plat::on::Command(ID_DROP_LINKED_IMAGE, &CTavikView::OnDropLinkedImage),
                                        plat::on::Message(WM_CLOSE_DATABASE, &CTavikView::OnCloseDatabase),
                                        plat::on::Message(WM_RECORD_CHANGED, &CTavikView::OnRecordChanged),
                                        plat::on::Message(WM_RELEASE_RECORD_GRID, &CTavikView::OnReleaseRecordGrid),
                                        plat::on::Command(ID_TEXTBOX_OPTION, &CTavikView::OnTextboxOption),
                                        plat::on::Update(ID_TEXTBOX_OPTION, &CTavikView::OnUpdateTextboxOption),
                                    });
  // Further maps follow, each with the one before as its parent: shapes, tables, autoCopies and
  // previews. The last is returned, since the chain is entered from its end. A map added later has
  // to be linked in the same way and be part of what is returned, or its commands aren't found.
  static const plat::CommandMap shapes(&map, [] {
    std::vector<plat::CommandMap::Entry> entries;
    // One table drives both entries of a shape, the command and its update. Ranges of a single id
    // are used because OnShapeCommand takes the id as its argument.
    for (const ShapeCommand& c : kShapeCommands) {
      entries.push_back(plat::on::CommandRange(c.id, c.id, &CTavikView::OnShapeCommand));
      entries.push_back(plat::on::UpdateRange(c.id, c.id, &CTavikView::OnUpdateShapeCommand));
    }
    return entries;
  }());
  static const plat::CommandMap tables(&shapes, TableCommandEntries());
  static const plat::CommandMap autoCopies(&tables, AutoCopyCommandEntries());
  static const plat::CommandMap previews(&autoCopies, PreviewCommandEntries());
  return previews;
}

void CTavikView::OnViewZoomUp() {
  if (m_pDoc == nullptr) return;
  theApp().m_commandLog.Write(ID_VIEW_ZOOM_UP, u"");
  int next = ZoomStepUp(m_pDoc->m_zoom);
  // When the next step doesn't fit, next becomes the present zoom and SetZoomPercent returns at
  // once, without its message box.
  if (!CheckZoomFits(m_pDoc->m_pageLength, m_pDoc->m_pageWidth, next)) next = m_pDoc->m_zoom;
  SetZoomPercent(next);
  m_pDoc->m_zoom = next;
}

void CTavikView::OnViewZoomDown() {
  if (m_pDoc == nullptr) return;
  theApp().m_commandLog.Write(ID_VIEW_ZOOM_DOWN, u"");
  const int next = ZoomStepDown(m_pDoc->m_zoom);
  SetZoomPercent(next);
  m_pDoc->m_zoom = next;
}

void CTavikView::OnViewZoomPert() {
  theApp().m_commandLog.Write(ID_VIEW_ZOOM_PERT, u"");
  // Choosing the zoom tool a second time goes back to selecting. OnLButtonUp leaves this tool in
  // force, so it serves for more than one click.
  CDrawTool::s_nCurrentShape = CDrawTool::s_nCurrentShape == kZoomShape ? 0 : kZoomShape;
}

void CTavikView::OnViewZoom100() {
  if (m_pDoc == nullptr) return;
  SetZoomPercent(100.0);
  m_pDoc->m_zoom = 100;
}

void CTavikView::OnUpdateViewZoomUp(plat::CmdUI& ui) {
  const int zoom = m_pDoc != nullptr ? m_pDoc->m_zoom : 100;
  // Uses the same test as OnViewZoomUp, so the command is disabled when the next step wouldn't
  // fit, and also at 800. The null test has to stand before CheckZoomFits, whose arguments read
  // the document.
  ui.Enable(zoom != 800 && m_pDoc != nullptr &&
            CheckZoomFits(m_pDoc->m_pageLength, m_pDoc->m_pageWidth, ZoomStepUp(zoom)));
}

void CTavikView::OnUpdateViewZoomDown(plat::CmdUI& ui) { ui.Enable(m_pDoc != nullptr && m_pDoc->m_zoom != 10); }

void CTavikView::OnUpdateViewZoomPert(plat::CmdUI& ui) { ui.SetCheck(CDrawTool::s_nCurrentShape == kZoomShape ? 1 : 0); }

void CTavikView::OnObjectSelect() {
  theApp().m_commandLog.Write(ID_OBJECT_SELECT, u"");
  // A table's cell with an object over it stays in the cell tool.
  CDrawTool::s_nCurrentShape = IsTableCellSelection() ? kCellShape : 0;
}

void CTavikView::OnUpdateObjectSelect(plat::CmdUI& ui) {
  // The cell tool counts as selecting too, because OnObjectSelect may choose it itself.
  ui.SetRadio(CDrawTool::s_nCurrentShape == 0 || CDrawTool::s_nCurrentShape == kCellShape);
}

void CTavikView::OnUpdateObjCutMenu(plat::CmdUI& ui) { ui.Enable(IsCutShapesMenuAllowed(m_pDoc)); }

void CTavikView::OnUpdateObjCutTools(plat::CmdUI& ui) { ui.Enable(IsCuttingToolsMenuAllowed(m_pDoc)); }

void CTavikView::OnShapeCommand(unsigned id) {
  const int shape = ShapeOfCommand(id);
  if (shape < 0) return;
  // ID_TEXTBOX_MENU is logged as ID_OBJECT_TEXTBOX, so the log holds one id for both commands.
  theApp().m_commandLog.Write(id == ID_TEXTBOX_MENU ? ID_OBJECT_TEXTBOX : id, u"");
  CDrawTool::s_nCurrentShape = shape;
}

void CTavikView::OnUpdateShapeCommand(plat::CmdUI& ui) {
  // An id that belongs to no shape is passed on, so another handler can still set its state.
  const int shape = ShapeOfCommand(ui.id());
  if (shape < 0) {
    ui.ContinueRouting();
    return;
  }
  const bool enabled = FindShapeMaker(shape) != nullptr && IsShapeAllowed(shape, m_pDoc);
  // If the tool in use isn't allowed for this document, the selection tool takes over; otherwise
  // the next click would still go to the disabled tool. This has to precede SetRadio, which reads
  // the current shape.
  if (!enabled && CDrawTool::s_nCurrentShape == shape) CDrawTool::s_nCurrentShape = 0;
  ui.Enable(enabled);
  ui.SetRadio(CDrawTool::s_nCurrentShape == shape);
}

void CTavikView::OnRefreshScreen() {
  if (m_pDoc != nullptr) {
    // Two passes, so the linked data is in place throughout the document before the first object
    // is laid out.
    for (const auto& obj : m_pDoc->GetObjects()) obj->ApplyLinkData();
    for (const auto& obj : m_pDoc->GetObjects()) obj->RecalcLayout();
  }
  MarkDirty();
  if (CDocumentFrame* frame = CTavikDoc::GetMainFrame()) frame->RefreshToolPane(m_pDoc, this);
}

// --- mouse and keys ---

void CTavikView::OnLButtonDown(unsigned flags, plat::Point point) {
  // FindTool may return null, and the press is then ignored.
  if (CDrawTool* tool = CDrawTool::FindTool(CDrawTool::s_nCurrentShape)) tool->OnLButtonDown(this, flags, point);
}

void CTavikView::OnLButtonDblClk(unsigned flags, plat::Point point) {
  if (CDrawTool* tool = CDrawTool::FindTool(CDrawTool::s_nCurrentShape)) tool->OnLButtonDblClk(this, flags, point);
}

void CTavikView::OnLButtonUp(unsigned flags, plat::Point point) {
  if (CDrawTool* tool = CDrawTool::FindTool(CDrawTool::s_nCurrentShape)) tool->OnLButtonUp(this, flags, point);
  // Read after the tool has run, since the tool may have changed it. The zoom and cell tools stay
  // in force; others serve for one press and release and then give way to selecting.
  int& shape = CDrawTool::s_nCurrentShape;
  if (shape != kZoomShape) shape = shape == kCellShape ? kCellShape : 0;
}

void CTavikView::OnMouseMove(unsigned flags, plat::Point point) {
  // The position fields are set before the tool is called, so they already hold this move when it
  // runs.
  m_ptMouseClient = point;
  m_ptCursorDoc = ClientToDoc(point);
  m_strCursorText = FormatInchPair(m_ptCursorDoc.x, m_ptCursorDoc.y);
  if (CDocumentFrame* frame = CTavikDoc::GetMainFrame()) frame->SetCursorPositionText(m_strCursorText);
  if (CDrawTool* tool = CDrawTool::FindTool(CDrawTool::s_nCurrentShape)) tool->OnMouseMove(this, flags, point);
  // During a drag the read-out follows the tracked geometry.
  if (plat::Window::GetCapture() == this && !m_selection.empty()) UpdateSizeIndicator(m_selection, true);
}

bool CTavikView::OnMouseWheel(unsigned flags, int delta, plat::Point point) {
  const int shape = CDrawTool::s_nCurrentShape;
  // With another tool, a mouse button held or Shift down the wheel is reported as not handled. A
  // zoom in the middle of a drag would move the page under the pointer.
  if ((shape != 0 && shape != kCellShape) ||
      (flags & (plat::MK_LBUTTON | plat::MK_RBUTTON | plat::MK_MBUTTON | plat::MK_SHIFT)) != 0) {
    return false;
  }
  if ((flags & plat::MK_CONTROL) == 0) return CScaleScrollView::OnMouseWheel(flags, delta, point);
  // Converted before the zoom changes, because the mapping depends on it.
  const plat::Point p = ClientToDoc(point);
  // Table cells stay selected: the cell tool goes on at the new zoom.
  if (!IsTableCellSelection()) Select(nullptr, false, false);
  BeginUndoStep();
  ZoomStepAt(p, delta <= 0);
  return true;
}

namespace {

// The nearest grid line strictly before or after `c`.
int PreviousGridLine(int c, int pitch) {
  int k = int(std::floor(double(c) / std::max(1, pitch)));
  while (GridLine(pitch, k) >= c) --k;
  while (GridLine(pitch, k + 1) < c) ++k;
  return GridLine(pitch, k);
}

int NextGridLine(int c, int pitch) {
  int k = int(std::floor(double(c) / std::max(1, pitch)));
  while (GridLine(pitch, k) <= c) ++k;
  while (GridLine(pitch, k - 1) > c) --k;
  return GridLine(pitch, k);
}

}  // namespace

// Clipboard and command keys are tried first and don't need a selection here. Table cells come
// next, and just the arrow keys are left to move objects. One arrow press makes one undo step.
void CTavikView::OnKeyDown(int key, int, unsigned) {
  // Shift+Delete is Cut; Delete alone deletes.
  if (OnClipboardKey(key) || OnCommandKey(key)) return;
  if (m_selection.empty() || m_pDoc == nullptr) return;
  // In the cell tool the arrow keys move and grow the table's cell selection.
  if (CFrame* table = SingleTableWithCells()) {
    TrackTableCellKey(table, key, plat::GetKeyState(plat::VK_SHIFT) < 0, this);
    return;
  }
  // With cells selected but no single table to track them in, the arrows do nothing rather than
  // move whole objects.
  if (IsTableCellSelection()) return;
  if (key != plat::VK_LEFT && key != plat::VK_UP && key != plat::VK_RIGHT && key != plat::VK_DOWN) return;
  const bool shift = plat::GetKeyState(plat::VK_SHIFT) < 0;
  const bool ctrl = plat::GetKeyState(plat::VK_CONTROL) < 0;
  // In tenths of a millimetre: 1 mm by default, 10 mm with Shift and 0.1 mm with Ctrl. Shift wins
  // if both are held, and either one overrides the grid.
  int step = 10;
  if (shift) {
    step = 100;
  } else if (ctrl) {
    step = 1;
  } else if (m_pDoc->m_gridSnap != 0 && m_pDoc->m_gridPitch > 0) {
    const plat::Point corner = m_selection.front()->m_ptCorners[0];
    const int pitch = m_pDoc->m_gridPitch;
    const bool horizontal = key == plat::VK_LEFT || key == plat::VK_RIGHT;
    const int c = horizontal ? corner.x : corner.y;
    step = (key == plat::VK_LEFT || key == plat::VK_UP) ? c - PreviousGridLine(c, pitch) : NextGridLine(c, pitch) - c;
  }
  plat::Size offset;
  switch (key) {
    case plat::VK_LEFT: offset = {-step, 0}; break;
    case plat::VK_RIGHT: offset = {step, 0}; break;
    case plat::VK_UP: offset = {0, -step}; break;
    default: offset = {0, step}; break;
  }
  plat::Rect bounds;
  GetObjectListBounds(&bounds, m_selection, 1);
  bounds.Offset(offset);
  // The move is refused as a whole, not shortened. With the right edge at 31950, Shift+Right would
  // reach 32050 and does nothing, while a plain step to 31960 goes through.
  for (int edge : {bounds.left, bounds.top, bounds.right, bounds.bottom}) {
    if (edge < -kCoordLimit || edge > kCoordLimit) return;
  }
  // An m_nFixPosition other than 0 keeps an object in place. The undo step is opened when at least
  // one object can move, so a selection of fixed ones leaves no empty step behind.
  if (std::any_of(m_selection.begin(), m_selection.end(), [](CFrame* o) { return o->m_nFixPosition == 0; })) {
    BeginUndoStep();
    for (CFrame* obj : m_selection) {
      if (obj->m_nFixPosition == 0) obj->Offset(offset.cx, offset.cy);
    }
    EndUndoStep(true);
  }
  MarkDirty();
  m_pDoc->SetModifiedFlag(true);
}

// --- painting ---

void CTavikView::OnPaint(plat::PaintSurface& surface) {
  // An ink-colour job pumps the user's messages between its pages while the document draws for
  // the printer: the view shows only its background until the job ends.
  if (theApp().m_bInkJobRunning) {
    // Returns before ScreenPicture, so m_bDirty keeps its value and changes made in the meantime
    // are drawn at the first paint after the job.
    const plat::Size size = surface.GetSize();
    surface.dc().FillSolidRect(plat::Rect{0, 0, size.cx, size.cy}, kViewBackgroundErase);
    return;
  }
  // Noted now, because ScreenPicture clears the flag. A paint that just copies an unchanged
  // picture, say after the window was uncovered, then skips the tool pane.
  const bool redrawn = m_bDirty;
  const plat::Bitmap& picture = ScreenPicture();
  plat::Dc source = plat::Dc::CreateOnBitmap(picture);
  const plat::Size size = surface.GetSize();
  surface.dc().BitBlt(0, 0, size.cx, size.cy, &source, 0, 0, plat::SRCCOPY);
  // The colour bar follows what is now on the screen: the selection's kinds, the current colour.
  if (CDocumentFrame* frame = CTavikDoc::GetMainFrame(); redrawn && frame != nullptr) frame->RefreshToolPane(m_pDoc, this);
}

const plat::Bitmap& CTavikView::ScreenPicture() {
  const plat::Rect client = GetClientRect();
  // At least 1 by 1, so that a bitmap can be made even for an empty client area.
  const int w = std::max(1, client.Width()), h = std::max(1, client.Height());
  // A new size brings a new bitmap with nothing drawn on it yet, so the flag is set to have it
  // filled.
  if (m_screen.IsNull() || m_screen.Width() != w || m_screen.Height() != h) {
    m_screen = plat::Bitmap::Create(w, h, 32);
    m_bDirty = true;
  }
  if (m_bDirty) {
    plat::Dc dc = plat::Dc::CreateOnBitmap(m_screen);
    // Zoom and scroll stay put while the picture is drawn: its thousands of handles map their
    // points with the mapping taken here instead of asking the scroll bars each time.
    m_paintMapping = ScreenMapping();
    // Its destructor drops the mapping when the block ends, even through an exception. If the
    // mapping stayed set, later mouse points would be converted with an old zoom and scroll.
    struct MappingTaken {
      std::optional<plat::Mapping>& mapping;
      ~MappingTaken() { mapping.reset(); }
    } taken{m_paintMapping};
    DrawScreen(dc, {0, 0, w, h});
    // Cleared after drawing, so a MarkDirty made while the picture is drawn doesn't lead to
    // another rebuild.
    m_bDirty = false;
    m_guides.clear();
  }
  return m_screen;
}

void CTavikView::DrawScreen(plat::Dc& dc, const plat::Rect& client) {
  // Filled in client pixels, before OnPrepareDC sets up the device context for document units.
  dc.FillSolidRect(client, m_crBack);
  if (m_pDoc == nullptr) return;
  OnPrepareDC(dc);
  // From here on later steps cover earlier ones: page, label fill, label bodies, grid, label
  // outlines, split lines and last the objects. The sheet takes two passes so that the grid lies
  // over the fill but under the outlines.
  DrawPage(dc);
  DrawLabelSheet(dc, false);
  // A label cut out by a cut frame (a wizard's sign) stands in the labels' colour, not the page's.
  for (const auto& obj : m_pDoc->GetObjects()) DrawLabelBody(obj.get(), dc, LabelColor());
  if (m_pDoc->m_gridVisible != 0) DrawGrid(dc);
  DrawLabelSheet(dc, true);
  if (m_pDoc->m_layoutMode != 0) {
    DrawSplitLines(dc);
    DrawSplitLegend(dc);
  }
  m_pDoc->Draw(dc, this, 0);
}

void CTavikView::DrawPage(plat::Dc& dc) {
  const plat::Size extent = GetPageExtent();
  const plat::Rect r{0, 0, extent.cx, extent.cy};
  // 15 pixels turned into document units, so the shadow keeps its width on screen at different
  // zooms.
  const plat::Size shadow = PixelsToDoc(15, 15);
  plat::Rect s = r;
  s.Offset(shadow);
  // Drawn before the page, which covers it except for a strip at the right and the bottom.
  dc.PatBlt(s.left, s.top, s.Width(), s.Height(), plat::BLACKNESS);
  dc.FillSolidRect(r, kPageColor);
  plat::SavedDc saved(dc);
  // A pen of width 0 is one pixel wide whatever the mapping, so the border doesn't thicken with
  // the zoom.
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, 0));
  dc.SelectStockObject(plat::NULL_BRUSH);
  dc.SetROP2(plat::R2_COPYPEN);
  dc.MoveTo(r.left, r.bottom);
  dc.LineTo(r.right, r.bottom);
  dc.LineTo(r.right, r.top);
  dc.LineTo(r.left, r.top);
  dc.LineTo(r.left, r.bottom);
}

std::uint32_t CTavikView::LabelColor() const {
  // Needs a document; DrawScreen returns earlier without one. The label's own outline colour, when
  // taken, goes before the view's label colour.
  const CTavikDoc& d = *m_pDoc;
  return d.m_labelOutlineColorTaken != 0 ? theApp().GetColorRgb(d.m_labelOutlineColor) : m_crLabel;
}

void CTavikView::DrawLabelSheet(plat::Dc& dc, bool outline) {
  const CTavikDoc& d = *m_pDoc;
  if (d.m_sheetEnabled != 1) return;
  const plat::Size extent = GetPageExtent();
  const std::uint32_t fill = LabelColor();
  plat::SavedDc saved(dc);
  if (outline) {
    // A label whose cut outline was taken out of its template shows that outline tinted.
    dc.SelectStockObject(plat::NULL_BRUSH);
    dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, d.m_labelCutFrameRemoved == 1 ? 0xCCCC33 : 0));
  } else {
    dc.SelectObject(plat::Brush::Solid(fill));
    dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, 0));
  }
  // 64-bit: the sizes come from the label file.
  const long long lw = d.m_sheetLabelWidth, ll = d.m_sheetLabelLength, gx = d.m_sheetGapWidth, gy = d.m_sheetGapLength;
  // i runs along x and j along y, whether the page is turned or not.
  for (long long i = 0; i < d.m_sheetCountLength; ++i) {
    // A column is drawn while it ends within one gap beyond the page (the first: on the page).
    if (extent.cx < (i == 0 ? lw : (i + 1) * lw + (i - 1) * gx)) break;
    for (long long j = 0; j < d.m_sheetCountWidth; ++j) {
      // The same rule for rows. With a page height of 960, labels of 300 and gaps of 50, j = 2
      // tests 3 * 300 + 50 = 950 and is drawn from 700 to 1000, which is 40 past the edge; j = 3
      // tests 1300 and stops.
      if (extent.cy < (j == 0 ? ll : (j + 1) * ll + (j - 1) * gy)) break;
      const long long x = i * (lw + gx), y = j * (ll + gy);
      // RoundRect takes int, so a label whose far edge would pass the int range ends the inner
      // loop instead of wrapping round.
      if (x + lw > INT32_MAX || y + ll > INT32_MAX) break;
      dc.RoundRect(int(x), int(y), int(x + lw), int(y + ll), d.m_sheetCorner, d.m_sheetCorner);
      // The first label is filled in the label colour; once it is drawn the brush turns grey for
      // the rest. In the outline pass the null brush stays.
      if (!outline && i == 0 && j == 0) dc.SelectObject(plat::Brush::Solid(0xD4D4D4));
    }
  }
}

void CTavikView::DrawGrid(plat::Dc& dc) {
  const int pitch = m_pDoc->m_gridPitch;
  const int zoom = m_pDoc->m_zoom;
  // The smallest pitch still drawn at a given zoom, so the lines don't run together: 200 at 10
  // percent, 80 at 25 and 40 at 50 each come to 20 units at full size. Zooms not listed have no
  // such limit.
  int minimum = 0;
  if (zoom == 10) minimum = 200;
  else if (zoom == 25) minimum = 80;
  else if (zoom == 50) minimum = 40;
  else if (zoom == 75 || zoom == 100 || zoom == 150) minimum = 20;
  // A pitch of zero or less must be stopped here, since GridLine would then not pass the page's
  // edge and the loops below would not end.
  if (pitch < minimum || pitch <= 0) return;
  const plat::Size extent = GetPageExtent();
  plat::SavedDc saved(dc);
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, m_crGrid));
  dc.SelectStockObject(plat::NULL_BRUSH);
  dc.SetROP2(plat::R2_COPYPEN);
  // Starts at 1, as the line at 0 belongs to the frame drawn at the end. GridLine also serves
  // SnapCoordinate, so the lines shown are the ones that points snap to.
  for (int k = 1;; ++k) {
    const int v = GridLine(pitch, k);
    if (v > extent.cx) break;
    dc.MoveTo(v, 0);
    dc.LineTo(v, extent.cy);
  }
  for (int k = 1;; ++k) {
    const int v = GridLine(pitch, k);
    if (v > extent.cy) break;
    dc.MoveTo(0, v);
    dc.LineTo(extent.cx, v);
  }
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, 0));
  dc.Rectangle(0, 0, extent.cx, extent.cy);
}

void CTavikView::DrawSplitLines(plat::Dc& dc) {
  const int l = m_pDoc->m_pageLength, w = m_pDoc->m_pageWidth;
  const bool three = m_pDoc->m_stripCount == 3;
  const bool turned = IsPageTurned();
  // At a high zoom one pixel may come to 0 units; the minimum of 1 keeps the three lines below
  // apart.
  const int pixel = std::max(1, PixelsToDoc(1, 1).cx);
  plat::SavedDc saved(dc);
  dc.SelectStockObject(plat::NULL_BRUSH);
  dc.SetROP2(plat::R2_COPYPEN);
  auto line = [&](int at, std::uint32_t color) {
    // A dotted pen draws one pixel wide, so a thicker line is made of three, one pixel apart. On a
    // turned page the lines stand upright, because the strips then lie side by side along x.
    dc.SelectObject(plat::Pen::Create(plat::PS_DOT, 0, color));
    for (int d : {-pixel, 0, pixel}) {
      if (turned) {
        dc.MoveTo(at + d, 0);
        dc.LineTo(at + d, l);
      } else {
        dc.MoveTo(0, at + d);
        dc.LineTo(l, at + d);
      }
    }
  };
  // Each pair of lines marks the two edges of an overlap of 100 units. Three strips of width 500
  // cover 0 to 500, 400 to 900 and 800 to 1300: the first colour marks the strip ends at 500 and
  // 900, the second the strip starts at 400 and 800.
  line(w, 0xFF0000);
  if (three) line(2 * w - 100, 0xFF0000);
  line(w - 100, 0x0000FF);
  if (three) line(2 * (w - 100), 0x0000FF);
  const plat::Size extent = GetPageExtent();
  dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 0, 0));
  dc.Rectangle(0, 0, extent.cx, extent.cy);
}

void CTavikView::DrawSplitLegend(plat::Dc& dc) {
  const plat::Size up = PixelsToDoc(50, 50);
  // A negative y puts the legend above the page, whose top edge is at 0.
  const int x0 = 0, y0 = -up.cy;
  plat::LogFont lf{};
  // y0 is negative, so the height comes out positive, a third of the 50 pixels. With up.cy at 600
  // it is 200, and the two rows start at -300 and -500, one above the other without overlapping.
  lf.lfHeight = -plat::MulDiv(y0, 1, 3);
  lf.lfCharSet = theApp().IsNonJapaneseUi() ? 0 : 128;
  lf.lfOutPrecision = 4;
  lf.lfClipPrecision = 0x11;
  // A face name in a LogFont has room for 31 characters and the closing null, hence the cut.
  lf.SetFaceName(CTavikApp::LoadStringRes(34050).substr(0, 31));
  plat::SavedDc saved(dc);
  dc.SelectObject(plat::Font::Create(lf));
  dc.SetBkColor(0xC0C0C0);
  dc.SetBkMode(plat::OPAQUE);
  const bool turned = IsPageTurned();
  // The two rows take their colours from DrawSplitLines, this one from the strip ends and the next
  // from the strip starts. The colour is what ties a text to its lines, so a change there has to
  // be made here as well.
  dc.SetTextColor(0xFF0000);
  dc.TextOut(x0, y0 * 3 / 6, CTavikApp::LoadStringRes(turned ? 34152 : 34006));
  dc.SetTextColor(0x0000FF);
  dc.TextOut(x0, y0 * 5 / 6, CTavikApp::LoadStringRes(turned ? 34153 : 34007));
}
