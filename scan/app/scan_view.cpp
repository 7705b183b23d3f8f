/*
 * Shows the scanned picture with its grid and outline, and handles the zoom, scrolling, background
 * and grid commands. A zoom change goes through SetZoom, which checks the size limit, rebuilds the
 * display picture and scroll sizes and updates the zoom box; FullRedraw then paints. OnDraw has
 * two paths: a full paint of picture, grid and outline, or, during a drawing gesture, a copy of
 * the saved backBuffer with the moving shape on top. The flag backgroundValid chooses between
 * them, so whatever changes the scroll position, window size or picture has to clear it. Points
 * are held either in view pixels, which depend on the zoom, or in tenths of a millimetre, which do
 * not.
 */
#include "scan/app/scan_view.h"

#include <cmath>

#include "platform/gdi/dc.h"
#include "platform/ui/paint_surface.h"
#include "platform/system/resources.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"
#include "scan/app/main_frame.h"
#include "scan/app/tavik_scan_app.h"
#include "scan/editor/scan_helpers.h"
#include "scan/editor/scan_doc.h"

namespace {

constexpr unsigned ID_ZOOM_IN = 32778, ID_ZOOM_OUT = 32779, ID_AREA_ZOOM_IN = 32789, ID_AREA_ZOOM_OUT = 32790,
                   ID_ZOOM_IN_OUT = 32804, ID_STANDARD_VIEW = 32791, ID_DISPLAY_BACKGROUND = 32828,
                   ID_DISPLAY_BACKGROUND_2 = 32809, ID_SET_GRID = 32794, ID_ADJUST_TILT = 32829,
                   ID_MAKE_OUTLINE = 32830, ID_MAKE_OUTLINE_2 = 32810, ID_EDIT_TOOL = 32831, ID_ADD_POINTS = 32832,
                   ID_DRAW_POLYGON = 32835, ID_DRAW_CIRCLE = 32843, ID_DELETE_POINTS = 32833,
                   ID_STRAIGHT_CURVED = 32834, ID_DELETE_POLYGON = 32836, ID_HIDE_LINE = 34107, ID_DELETE = 32850,
                   ID_EDIT_UNDO = 57643, ID_EDIT_COPY = 57634, ID_EDIT_CUT = 57635, ID_EDIT_PASTE = 57637;
// The zoom level commands in the order of kScanZoomLevels.
constexpr std::array<unsigned, 14> kZoomLevelIds = {32780, 32781, 32837, 32838, 32782, 32839, 32783,
                                                    32840, 32841, 32784, 32785, 32786, 32787, 32788};
// A ColorRef has blue in the high byte and red in the low one, so 0xC09080 is red 128, green 144,
// blue 192.
constexpr plat::ColorRef kPictureBlack = 0xC09080, kWhite = 0xFFFFFF, kOutside = 0x808080;

}  // namespace

// At either end of the list the zoom itself comes back, which SetZoom then treats as no change. A
// zoom that is not in the list leads to 100 in both directions.
int NextZoom(int direction, int z) {
  const auto at = std::find(kScanZoomLevels.begin(), kScanZoomLevels.end(), z);
  if (at == kScanZoomLevels.end()) return 100;
  if (direction > 0) return at + 1 == kScanZoomLevels.end() ? z : *(at + 1);
  return at == kScanZoomLevels.begin() ? z : *(at - 1);
}

// Gives the smallest interval in inches at which the grid is drawn, so that lines do not crowd at
// small zooms. At 10% and 400 dpi the limit is 0.39 inch, about 16 pixels, so a 0.20 inch grid
// stays hidden. A zoom without a row has no limit.
double MinimumGridInterval(int z, unsigned dpi) {
  struct Row {
    int zoom;
    double high, low;  // resolution of 200 dpi and more, below 200 dpi
  };
  static constexpr Row rows[] = {{10, 0.39, 0.79}, {20, 0.2, 0.39}, {30, 0.16, 0.32}, {40, 0.12, 0.2},
                                 {50, 0.08, 0.16}, {60, 0.08, 0.16}, {70, 0.08, 0.12}, {80, 0, 0.08},
                                 {90, 0, 0.08},    {100, 0, 0.08},   {150, 0, 0.08}};
  for (const Row& r : rows)
    if (r.zoom == z) return dpi >= 200 ? r.high : r.low;
  return 0;
}

// The grid dialog keeps a reference to the application's settings, so these must outlive the view.
// The colour is copied once, and a later change of the setting does not reach this view.
CTavikScanView::CTavikScanView() : gridSettings(theScanApp().m_settings) {
  gridColour = theScanApp().m_settings.GridColor;
}

CTavikScanView::~CTavikScanView() = default;

void CTavikScanView::SetScanDocument(scan::CTavikScanDoc* doc) {
  m_pDoc = doc;
  if (doc != nullptr) doc->SetView(this);
}

void CTavikScanView::UpdateView() {
  UpdateScrollSizes();
  Invalidate(true);
}

// Null when the parent is not a CMainFrame, so callers test the result before using it.
CMainFrame* CTavikScanView::Frame() const { return dynamic_cast<CMainFrame*>(GetParent()); }

const plat::CommandMap& CTavikScanView::GetCommandMap() const {
  // The zoom levels occupy two separate id ranges, nine ids and five, with other commands between
  // them. Both ranges share one handler, which finds the level through kZoomLevelIds.
  static const plat::CommandMap map(&plat::ScrollView::GetCommandMap(), {
      plat::on::Command(ID_ZOOM_IN, &CTavikScanView::OnZoomIn),
      plat::on::Update(ID_ZOOM_IN, &CTavikScanView::OnUpdateZoomIn),
      plat::on::Command(ID_ZOOM_OUT, &CTavikScanView::OnZoomOut),
      plat::on::Update(ID_ZOOM_OUT, &CTavikScanView::OnUpdateZoomOut),
      plat::on::CommandRange(32780, 32788, &CTavikScanView::OnZoomLevel),
      plat::on::UpdateRange(32780, 32788, &CTavikScanView::OnUpdateZoomLevel),
      plat::on::CommandRange(32837, 32841, &CTavikScanView::OnZoomLevel),
      plat::on::UpdateRange(32837, 32841, &CTavikScanView::OnUpdateZoomLevel),
      plat::on::Command(ID_STANDARD_VIEW, &CTavikScanView::OnStandardView),
      plat::on::Update(ID_STANDARD_VIEW, &CTavikScanView::OnUpdateNoPolygon),
      plat::on::CommandRange(ID_AREA_ZOOM_IN, ID_AREA_ZOOM_OUT, &CTavikScanView::OnAreaZoom),
      plat::on::UpdateRange(ID_AREA_ZOOM_IN, ID_AREA_ZOOM_OUT, &CTavikScanView::OnUpdateAreaZoom),
      plat::on::CommandRange(ID_ZOOM_IN_OUT, ID_ZOOM_IN_OUT, &CTavikScanView::OnAreaZoom),
      plat::on::UpdateRange(ID_ZOOM_IN_OUT, ID_ZOOM_IN_OUT, &CTavikScanView::OnUpdateAreaZoom),
      plat::on::Command(ID_DISPLAY_BACKGROUND, &CTavikScanView::OnDisplayBackground),
      plat::on::Update(ID_DISPLAY_BACKGROUND, &CTavikScanView::OnUpdateDisplayBackground),
      plat::on::Command(ID_DISPLAY_BACKGROUND_2, &CTavikScanView::OnDisplayBackground),
      plat::on::Command(ID_SET_GRID, &CTavikScanView::OnSetGrid),
      plat::on::Update(ID_SET_GRID, &CTavikScanView::OnUpdateNoPolygon),
      plat::on::Command(ID_EDIT_TOOL, &CTavikScanView::OnEditTool),
      plat::on::Update(ID_EDIT_TOOL, &CTavikScanView::OnUpdateEditTool),
      plat::on::Command(ID_ADD_POINTS, &CTavikScanView::OnAddPoints),
      plat::on::Update(ID_ADD_POINTS, &CTavikScanView::OnUpdateShapeTool),
      plat::on::Command(ID_DRAW_POLYGON, &CTavikScanView::OnDrawPolygon),
      plat::on::Update(ID_DRAW_POLYGON, &CTavikScanView::OnUpdateShapeTool),
      plat::on::Command(ID_DRAW_CIRCLE, &CTavikScanView::OnDrawCircle),
      plat::on::Update(ID_DRAW_CIRCLE, &CTavikScanView::OnUpdateShapeTool),
      plat::on::Command(ID_MAKE_OUTLINE, &CTavikScanView::OnMakeOutline),
      plat::on::Command(ID_MAKE_OUTLINE_2, &CTavikScanView::OnMakeOutline),
      plat::on::Update(ID_MAKE_OUTLINE, &CTavikScanView::OnUpdateOutlineCommands),
      plat::on::Command(ID_ADJUST_TILT, &CTavikScanView::OnAdjustTilt),
      plat::on::Update(ID_ADJUST_TILT, &CTavikScanView::OnUpdateOutlineCommands),
      plat::on::Command(ID_DELETE_POLYGON, &CTavikScanView::OnDeletePolygon),
      plat::on::Update(ID_DELETE_POLYGON, &CTavikScanView::OnUpdateSelection),
      plat::on::Command(ID_HIDE_LINE, &CTavikScanView::OnHideLine),
      plat::on::Update(ID_HIDE_LINE, &CTavikScanView::OnUpdateSelection),
      plat::on::Command(ID_DELETE_POINTS, &CTavikScanView::OnDeletePoints),
      plat::on::Update(ID_DELETE_POINTS, &CTavikScanView::OnUpdateNode),
      plat::on::Command(ID_STRAIGHT_CURVED, &CTavikScanView::OnStraightCurved),
      plat::on::Update(ID_STRAIGHT_CURVED, &CTavikScanView::OnUpdateNode),
      plat::on::Command(ID_DELETE, &CTavikScanView::OnDelete),
      plat::on::Update(ID_DELETE, &CTavikScanView::OnUpdateDelete),
      plat::on::Command(ID_EDIT_UNDO, &CTavikScanView::OnUndo),
      plat::on::Update(ID_EDIT_UNDO, &CTavikScanView::OnUpdateUndo),
      plat::on::Command(ID_EDIT_COPY, &CTavikScanView::OnEditCopy),
      plat::on::Update(ID_EDIT_COPY, &CTavikScanView::OnUpdateSelection),
      plat::on::Command(ID_EDIT_CUT, &CTavikScanView::OnEditCut),
      plat::on::Update(ID_EDIT_CUT, &CTavikScanView::OnUpdateSelection),
      plat::on::Command(ID_EDIT_PASTE, &CTavikScanView::OnEditPaste),
      plat::on::Update(ID_EDIT_PASTE, &CTavikScanView::OnUpdatePaste),
      plat::on::Update(ID_THRESHOLD_LABEL, &CTavikScanView::OnUpdateThreshold),
      plat::on::Update(ID_THRESHOLD_SLIDER, &CTavikScanView::OnUpdateThreshold),
      plat::on::Message(WM_SCAN_BACKGROUND, &CTavikScanView::OnBackgroundMessage),
      plat::on::Message(WM_SCAN_ZOOM, &CTavikScanView::OnZoomMessage),
      plat::on::Message(WM_SCAN_THRESHOLD, &CTavikScanView::OnThresholdMessage),
  });
  return map;
}

// --- state, zoom and mapping ---

void CTavikScanView::ResetView() {
  displayPicture.reset();
  backBuffer = {};
  polygonPoints.clear();
  backgroundValid = 0;
  // Set directly, because SetZoom refuses any change while displayPicture is empty.
  zoom = 100;
  zoomCursor = 0;
  tool = kToolNone;
  pressPoint = lastPoint = currentPoint = {};
  rubberDrawn = 0;
  moved = 0;
  polygonInProgress = 0;
}

void CTavikScanView::SetTool(int t) {
  tool = t;
  // The window cannot be resized while the polygon tool is active; choosing another tool allows it
  // again.
  if (CMainFrame* frame = Frame()) frame->EnableResizing(t != kToolPolygon);
  // A zoom cursor takes precedence over the tool's cursor, so it has to be cleared before
  // UpdateCursor runs.
  zoomCursor = 0;
  UpdateCursor();
  SetFocus();
}

void CTavikScanView::UpdateCursor() {
  // The magnifiers of the zoom modes and the tilt cursor are resources of the program.
  static constexpr unsigned kZoomInOutCursor = 139, kAreaZoomInCursor = 140, kAreaZoomOutCursor = 141,
                            kTiltCursor = 148;
  plat::Cursor cursor = plat::Cursor::Standard(plat::StandardCursor::Arrow);
  if (zoomCursor == 1) cursor = plat::Cursor::FromResource(kAreaZoomInCursor);
  else if (zoomCursor == 2) cursor = plat::Cursor::FromResource(kAreaZoomOutCursor);
  else if (zoomCursor == 3) cursor = plat::Cursor::FromResource(kZoomInOutCursor);
  else if (tool == kToolTilt) cursor = plat::Cursor::FromResource(kTiltCursor);
  else if (tool == kToolAddPoints) cursor = plat::Cursor::Standard(plat::StandardCursor::Cross);
  SetCursor(cursor);
}

int CTavikScanView::RebuildDisplay(int) {
  scan::CTavikScanDoc* doc = GetScanDocument();
  scan::IKImageInfo info;
  // Only a one-bit picture can be shown. This and the checks below return 0 before any member
  // changes, so a failed rebuild leaves the earlier display picture in place.
  if (doc == nullptr || scan::IKGetImageType(doc->GetMonoPicture(), &info) != 1 || info.bitsPerPixel != 1) return 0;
  plat::WaitCursor wait;
  auto dib = plat::Dib::FromPacked(doc->GetMonoPicture()->packed);
  if (!dib) return 0;
  // The picture's white (1) bits show white, its black (0) bits in a light blue-grey.
  if (dib->colors.size() < 2) return 0;
  dib->colors[0] = plat::RgbQuad::FromColor(kPictureBlack);
  dib->colors[1] = plat::RgbQuad::FromColor(kWhite);
  // The picture is kept at its own size; OnDraw stretches it to the zoom. The zoom affects the
  // scroll sizes, which are therefore recalculated here as well.
  displayPicture = std::move(*dib);
  displayZoom = zoom;
  backgroundValid = 0;
  UpdateScrollSizes();
  doc->Editor().RenderOutlineMask();
  doc->Editor().RenderNodeMask();
  return 1;
}

void CTavikScanView::UpdateScrollSizes() {
  scan::CTavikScanDoc* doc = GetScanDocument();
  const plat::Size size = doc != nullptr ? doc->GetPictureSize(true, zoom) : plat::Size{};
  SetScrollSizes(size);
}

// Without a display picture no zoom is possible; otherwise both sides of the zoomed picture must
// stay within kMaxViewPixels.
int CTavikScanView::CanZoom(int z) const {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (!displayPicture || doc == nullptr) return 0;
  const plat::Size size = doc->GetPictureSize(true, z);
  return size.cx <= kMaxViewPixels && size.cy <= kMaxViewPixels ? 1 : 0;
}

// Returns 1 only when the zoom really changed; the current zoom, one that is too large and a
// failed rebuild all give 0. It does not repaint, so callers follow it with FullRedraw.
int CTavikScanView::SetZoom(int z) {
  if (z == zoom || !CanZoom(z)) return 0;
  const int old = zoom;
  // The new zoom must be in place before the rebuild, which reads the member, so a failure has to
  // put the old one back.
  zoom = z;
  plat::WaitCursor wait;
  if (RebuildDisplay(0) == 0) {
    zoom = old;
    return 0;
  }
  if (CMainFrame* frame = Frame()) frame->SetZoomBox(z);
  return 1;
}

// Unlike SetZoom, this neither tests the size limit nor goes back on failure, and it leaves the
// frame's zoom box alone.
void CTavikScanView::SetZoomAndRebuild(int z) {
  zoom = z;
  RebuildDisplay(0);
}

// Zooms one level and scrolls so that the picture point under x, y comes to the middle of the
// window. A document must be set.
void CTavikScanView::ZoomAt(int direction, int x, int y) {
  // Read before SetZoom, which changes the scroll sizes; the formula below needs the position that
  // belongs to the old zoom.
  const plat::Point scroll = GetScrollPosition();
  const int zo = zoom;
  SetZoom(NextZoom(direction, zo));
  const int zn = zoom;
  const plat::Size picture = GetScanDocument()->GetPictureSize(true, zn);
  const plat::Rect window = GetWindowRect();
  const int w = window.Width(), h = window.Height();
  int sx = 0, sy = 0;
  // The point's picture position is scaled by new over old zoom, limited to the picture, and moved
  // back by half the window. From 100 to 200 with x 300, scroll 100 and a window 600 wide: 400
  // becomes 800, and the scroll position is 500. A picture narrower than the window stays at 0.
  if (picture.cx > w) sx = std::max(0, std::min((x + scroll.x) * zn / zo, picture.cx) - w / 2);
  if (picture.cy > h) sy = std::max(0, std::min((y + scroll.y) * zn / zo, picture.cy) - h / 2);
  ScrollToPosition({sx, sy});
  FullRedraw();
}

void CTavikScanView::FullRedraw() {
  const int keptTool = tool, keptZoomCursor = zoomCursor;
  // With the edit tool OnDraw always takes the full path. UpdateWindow paints before the real tool
  // is put back; with Invalidate alone the paint would come later, under the restored tool.
  tool = kToolEdit;
  backgroundValid = 0;
  Invalidate(true);
  UpdateWindow();
  tool = keptTool;
  zoomCursor = keptZoomCursor;
}

void CTavikScanView::RepaintWithTool() {
  const int keptTool = tool;
  tool = kToolEdit;
  Invalidate(true);
  UpdateWindow();
  tool = keptTool;
}

// Adds the scroll position and limits the result to the picture, edges included, so a drag beyond
// the picture stops at its border. Without a document the result is 0, 0.
plat::Point CTavikScanView::ToViewPixels(plat::Point window) const {
  const plat::Point scroll = GetScrollPosition();
  const plat::Size size = GetScanDocument() != nullptr ? GetScanDocument()->GetPictureSize(true, zoom) : plat::Size{};
  return {std::clamp(window.x + scroll.x, 0, std::max(size.cx, 0)), std::clamp(window.y + scroll.y, 0, std::max(size.cy, 0))};
}

plat::Point CTavikScanView::ViewPixelsToTenthMm(plat::Point view) const {
  scan::CTavikScanDoc* doc = GetScanDocument();
  const plat::Size size = doc != nullptr ? doc->GetPictureSize(true, zoom) : plat::Size{};
  // A point outside the picture gives -1, -1, so callers must test for it before using the result
  // as a position. Points from ToViewPixels already lie inside.
  if (doc == nullptr || view.x < 0 || view.y < 0 || view.x > size.cx || view.y > size.cy) return {-1, -1};
  return {scan::PixelsToTenthMm(view.x, doc->GetDpi(), zoom), scan::PixelsToTenthMm(view.y, doc->GetDpi(), zoom)};
}

plat::Point CTavikScanView::TenthMmToViewPixels(plat::Point p) const {
  // Without a document the conversion assumes 400 dpi, the same resolution that the New Size
  // dialog counts pixels with.
  const unsigned dpi = GetScanDocument() != nullptr ? GetScanDocument()->GetDpi() : 400;
  return {scan::TenthMmToPixels(p.x, dpi, zoom), scan::TenthMmToPixels(p.y, dpi, zoom)};
}

void CTavikScanView::ReportCursor(plat::Point tenthMm) {
  if (CMainFrame* frame = Frame()) frame->SetCursorPosition(tenthMm.x, tenthMm.y);
}

void CTavikScanView::OnSize(int cx, int cy) {
  plat::ScrollView::OnSize(cx, cy);
  UpdateScrollSizes();
  // The saved background has the size of the old client area and cannot be reused.
  backgroundValid = 0;
}

void CTavikScanView::OnHScroll(int code, int pos) {
  // Cleared before the base class scrolls, so that a paint during scrolling does not copy a
  // background saved at the old position. The vertical scroll and the wheel do the same.
  backgroundValid = 0;
  plat::ScrollView::OnHScroll(code, pos);
}

void CTavikScanView::OnVScroll(int code, int pos) {
  backgroundValid = 0;
  plat::ScrollView::OnVScroll(code, pos);
}

bool CTavikScanView::OnMouseWheel(unsigned flags, int delta, plat::Point point) {
  // A wheel turn during a drawn gesture would move the picture under its shape.
  if (tool == kToolTilt || tool == kToolMovePoint || tool == kToolPolygon || tool == kToolCircle) return true;
  backgroundValid = 0;
  return plat::ScrollView::OnMouseWheel(flags, delta, point);
}

void CTavikScanView::OnActivateView(bool activate, plat::View*, plat::View*) {
  if (!activate) return;
  // Back from another window, the polygon tool takes the mouse again for its next point; any
  // other tool repaints from the picture, which the other window may have covered.
  if (tool == kToolPolygon && zoomCursor == 0) {
    UpdateCursor();
    SetCapture();
    Invalidate(true);
  } else {
    backgroundValid = 0;
  }
}

// --- painting ---

void CTavikScanView::OnDraw(plat::PaintSurface& surface) {
  scan::CTavikScanDoc* doc = GetScanDocument();
  if (doc == nullptr) return;
  plat::Dc& dc = surface.dc();
  const plat::Size size = doc->GetPictureSize(true, zoom);
  // Drawing coordinates start at the picture's corner, not the window's, so whatever must cover
  // the visible area is placed at the scroll position.
  const plat::Point scroll = GetScrollPosition();
  const plat::Rect client = GetClientRect();
  // Outside the picture the window shows grey.
  dc.FillSolidRect({scroll.x, scroll.y, scroll.x + client.Width(), scroll.y + client.Height()}, kOutside);
  if (!doc->HasPicture()) return;
  // The quick path for gestures: the saved picture is copied back and only the moving shape is
  // drawn anew, which also removes the shape's previous position. The idle, edit and add-points
  // tools always paint in full.
  if (backgroundValid && backBuffer && tool != kToolNone && tool != kToolEdit && tool != kToolAddPoints) {
    plat::Dc saved = plat::Dc::CreateCompatibleDc(&dc);
    saved.SelectObject(backBuffer);
    dc.BitBlt(scroll.x, scroll.y, backBuffer.Width(), backBuffer.Height(), &saved, 0, 0, plat::SRCCOPY);
    DrawTransient(dc);
    return;
  }
  // Any mode other than 0 shows the picture; otherwise the outline stands on a white area of the
  // same size.
  if (backgroundMode != 0 && doc->HasSourcePicture() && displayPicture) {
    dc.StretchDIBits(0, 0, size.cx, size.cy, 0, 0, displayPicture->width, displayPicture->AbsHeight(), *displayPicture,
                     plat::SRCCOPY);
  } else {
    dc.FillSolidRect({0, 0, size.cx, size.cy}, kWhite);
  }
  // The order sets what covers what: the grid lies over the picture and under the points and the
  // outline.
  DrawGrid(dc);
  doc->Editor().DrawAllPoints(dc, doc->GetDpi(), zoom);
  doc->Editor().DrawChain(dc, doc->GetDpi(), zoom, moved != 0);
  backgroundValid = 1;
}

void CTavikScanView::DrawTransient(plat::Dc& dc) {
  scan::CTavikScanDoc* doc = GetScanDocument();
  const plat::Pen oldPen = dc.SelectObject(plat::Pen::Create(plat::PS_SOLID, 1, 0));
  // With the null brush the rectangle and the circle are drawn as outlines and leave the picture
  // inside them visible.
  const plat::Brush oldBrush = dc.SelectObject(plat::Brush::Null());
  switch (tool) {
    case kToolSelectRect:
      dc.Rectangle(pressPoint.x, pressPoint.y, currentPoint.x, currentPoint.y);
      rubberDrawn = 1;
      break;
    case kToolPolygon:
      if (!polygonPoints.empty()) {
        // The polygon's corners are stored in tenths of a millimetre and converted at each paint,
        // whereas pressPoint and currentPoint are already view pixels.
        dc.MoveTo(TenthMmToViewPixels(polygonPoints.front()));
        for (const plat::Point& p : polygonPoints) dc.LineTo(TenthMmToViewPixels(p));
      }
      // The polygon goes on into the tilt case for its last piece, the line that follows the
      // cursor. It is drawn only once a first corner exists.
      [[fallthrough]];
    case kToolTilt:
      if (tool == kToolTilt || !polygonPoints.empty()) {
        dc.MoveTo(pressPoint);
        dc.LineTo(currentPoint);
      }
      break;
    case kToolCircle:
      dc.Ellipse(pressPoint.x, pressPoint.y, currentPoint.x, currentPoint.y);
      rubberDrawn = 1;
      break;
    default:
      break;
  }
  lastPoint = currentPoint;
  // The old pen and brush are put back before the editor draws its dotted chain and the selected
  // loops.
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
  doc->Editor().DrawChainDotted(dc, doc->GetDpi(), zoom, moved != 0);
  // The loops being moved are drawn at the distance dragged since the button press, in view
  // pixels.
  if (tool == kToolMoveLoops)
    doc->Editor().DrawSelectedLoops(dc, doc->GetDpi(), zoom, currentPoint.x - pressPoint.x, currentPoint.y - pressPoint.y, 0);
}

void CTavikScanView::SaveBackground() {
  const plat::Rect client = GetClientRect();
  if (client.Width() <= 0 || client.Height() <= 0) return;
  // What the window shows: a full paint of the client area at the scroll position.
  plat::PaintSurface surface({client.Width(), client.Height()}, kWhite);
  // Forces the full path in OnDraw. Otherwise the paint could copy the old buffer and put the
  // moving shape into the new background.
  backgroundValid = 0;
  OnPaint(surface);
  backBuffer = surface.bitmap().Clone();
}

void CTavikScanView::DrawGrid(plat::Dc& dc) {
  scan::CTavikScanDoc* doc = GetScanDocument();
  // Only a display value of 1 shows the grid. The members of the grid dialog are read directly, so
  // they must hold accepted values whenever the dialog is closed.
  if (doc == nullptr || !doc->HasPicture() || gridSettings.display != 1) return;
  const double interval = gridSettings.spacing;
  if (interval < MinimumGridInterval(zoom, doc->GetDpi())) return;
  const plat::Size size = doc->GetPictureSize(true, zoom);
  // Pixels between lines: 400 dpi with 0.20 inch at 50% gives 40.
  const float step = float(double(doc->GetDpi()) * interval * zoom / 100);
  // A step of 0 would keep the loops below from ever reaching the picture's edge.
  if (step <= 0) return;
  const plat::Pen old = dc.SelectObject(plat::Pen::Create(plat::PS_DOT, 1, gridColour));
  // The position is added up as a fraction and rounded only for drawing, so rounding errors do not
  // pile up: a step of 43.2 gives lines at 43, 86 and 130, where a rounded step would give 129.
  for (float y = step; scan::RoundToInt(y) < size.cy; y += step) {
    dc.MoveTo(0, scan::RoundToInt(y));
    dc.LineTo(size.cx, scan::RoundToInt(y));
  }
  for (float x = step; scan::RoundToInt(x) < size.cx; x += step) {
    dc.MoveTo(scan::RoundToInt(x), 0);
    dc.LineTo(scan::RoundToInt(x), size.cy);
  }
  dc.SelectObject(old);
}

// --- zoom commands ---

void CTavikScanView::OnZoomIn() {
  SetZoom(NextZoom(1, zoom));
  // Repaints even when SetZoom refused the change.
  FullRedraw();
}

void CTavikScanView::OnZoomOut() {
  SetZoom(NextZoom(-1, zoom));
  FullRedraw();
}

void CTavikScanView::OnZoomLevel(unsigned id) {
  const auto at = std::find(kZoomLevelIds.begin(), kZoomLevelIds.end(), id);
  if (at == kZoomLevelIds.end()) return;
  // The position in kZoomLevelIds is used as the index into kScanZoomLevels, so both lists must
  // keep the same order and length.
  SetZoom(kScanZoomLevels[std::size_t(at - kZoomLevelIds.begin())]);
  FullRedraw();
}

void CTavikScanView::OnStandardView() {
  SetZoom(100);
  FullRedraw();
}

// Choosing the active zoom mode again switches it off and brings back the earlier tool; choosing
// another mode switches directly to it.
void CTavikScanView::OnAreaZoom(unsigned id) {
  const int mode = id == ID_AREA_ZOOM_IN ? 1 : id == ID_AREA_ZOOM_OUT ? 2 : 3;
  if (zoomCursor == mode) {
    zoomCursor = 0;
    tool = toolBeforeZoomCursor;
    UpdateCursor();
    return;
  }
  // Saved only when no zoom mode was on. Going from one mode to another would otherwise store the
  // edit tool set just below and lose the user's real tool.
  if (zoomCursor == 0) toolBeforeZoomCursor = tool;
  tool = kToolEdit;
  zoomCursor = mode;
  UpdateCursor();
}

void CTavikScanView::OnDisplayBackground() {
  // Toggles between 0 and 3; any other mode received through WM_SCAN_BACKGROUND goes to 3 first.
  backgroundMode = backgroundMode == 3 ? 0 : 3;
  backgroundValid = 0;
  RepaintWithTool();
}

void CTavikScanView::OnSetGrid() {
  // After Cancel nothing needs painting, since the dialog has put its members back to the stored
  // values.
  if (gridSettings.DoModal() == plat::IDOK) Invalidate(true);
}

void CTavikScanView::OnUpdateZoomLevel(plat::CmdUI& ui) {
  const auto at = std::find(kZoomLevelIds.begin(), kZoomLevelIds.end(), ui.id());
  if (at == kZoomLevelIds.end()) return;
  const int level = kScanZoomLevels[std::size_t(at - kZoomLevelIds.begin())];
  ui.SetCheck(level == zoom ? 1 : 0);
  ui.Enable(CanZoom(level) && polygonInProgress == 0);
}

// At the last level NextZoom returns the current zoom, which CanZoom accepts, so the comparison
// with 800 is what greys the command. The comparison with 10 does the same for zooming out.
void CTavikScanView::OnUpdateZoomIn(plat::CmdUI& ui) { ui.Enable(CanZoom(NextZoom(1, zoom)) && zoom != 800); }
void CTavikScanView::OnUpdateZoomOut(plat::CmdUI& ui) { ui.Enable(CanZoom(NextZoom(-1, zoom)) && zoom != 10); }

void CTavikScanView::OnUpdateAreaZoom(plat::CmdUI& ui) {
  const int mode = ui.id() == ID_AREA_ZOOM_IN ? 1 : ui.id() == ID_AREA_ZOOM_OUT ? 2 : 3;
  ui.SetCheck(zoomCursor == mode ? 1 : 0);
  // Asking about the current zoom amounts to asking whether a displayable picture is loaded.
  if (mode == 3) ui.Enable(CanZoom(zoom) != 0);
}

void CTavikScanView::OnUpdateNoPolygon(plat::CmdUI& ui) {
  // The grid command is greyed as soon as the polygon tool is chosen, even before
  // polygonInProgress is set; the other commands using this handler wait for that flag.
  ui.Enable(polygonInProgress == 0 && !(ui.id() == ID_SET_GRID && tool == kToolPolygon));
}

void CTavikScanView::OnUpdateDisplayBackground(plat::CmdUI& ui) {
  scan::CTavikScanDoc* doc = GetScanDocument();
  ui.Enable(doc != nullptr && doc->HasSourcePicture());
  ui.SetCheck(backgroundMode == 3 ? 1 : 0);
}

std::intptr_t CTavikScanView::OnBackgroundMessage(std::uintptr_t wParam, std::intptr_t) {
  // A repeated message with the same mode causes no repaint.
  if (backgroundMode != int(wParam)) {
    backgroundMode = int(wParam);
    Invalidate(true);
  }
  return 0;
}

std::intptr_t CTavikScanView::OnZoomMessage(std::uintptr_t wParam, std::intptr_t) {
  SetZoom(int(wParam));
  FullRedraw();
  return 0;
}
