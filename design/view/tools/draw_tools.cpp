// The tool registry, the drawing-shape commands, and the base, creation and zoom tools.

#include "design/view/tools/draw_tools.h"

#include <algorithm>
#include <map>

#include "design/archtext/draw_arc_rect.h"
#include "design/document/draw_rect.h"
#include "design/shell/tavik_app.h"
#include "design/view/tavik_view.h"
#include "platform/ui/message_box.h"

// Holds the state and behaviour that the mouse tools share, and turns shape numbers into tools and
// new objects. Tools enter s_toolList on construction and are found by shape, while makers sit in
// a separate map that says how to build each object. A creation press adds a zero-size object and
// sets the static drag state so that the select tool resizes it; the release then keeps, edits or
// drops it. Because the drag state is static, only one drag can run at a time, and
// RegisterDrawTools must run before a creation tool is used.
std::list<CDrawTool*> CDrawTool::s_toolList;
SelectMode CDrawTool::s_selectMode = SelectMode::None;
int CDrawTool::s_dragHandle = 0;
// In client coordinates, for telling an unmoved click; s_downPointDoc is the same point in
// document units.
plat::Point CDrawTool::s_downPoint;
plat::Point CDrawTool::s_downPointDoc;
plat::Point CDrawTool::s_lastPointDoc;

CDrawTool::CDrawTool(int shape) : m_nShape(shape) { s_toolList.push_back(this); }

// The list holds plain pointers and owns no tool, so each must leave it before it dies or FindTool
// would read a dead object.
CDrawTool::~CDrawTool() { std::erase(s_toolList, this); }

CDrawTool* CDrawTool::FindTool(int shape) {
  for (CDrawTool* tool : s_toolList) {
    if (tool->m_nShape == shape) return tool;
  }
  return nullptr;
}

void CDrawTool::OnLButtonDown(CTavikView* view, std::uint32_t, plat::Point point) {
  view->SetCapture();
  s_downPoint = point;
  s_downPointDoc = s_lastPointDoc = view->ClientToDoc(point);
  view->m_bGuidesShown = false;
  view->m_bSpacingShown = false;
}

void CDrawTool::OnLButtonDblClk(CTavikView*, std::uint32_t, plat::Point) {}

void CDrawTool::OnLButtonUp(CTavikView*, std::uint32_t, plat::Point point) {
  plat::Window::ReleaseCapture();
  // A release on the very pixel of the press is a plain click and returns to the select shape; a
  // drag keeps the shape.
  if (point == s_downPoint) s_nCurrentShape = 0;
}

void CDrawTool::OnMouseMove(CTavikView* view, std::uint32_t, plat::Point point) {
  s_lastPointDoc = view->ClientToDoc(point);
  view->SetCursor(plat::Cursor::Standard(plat::StandardCursor::Arrow));
}

void CDrawTool::OnCancel() { s_nCurrentShape = 0; }

// --- shape commands ---

const std::array<ShapeCommand, 29> kShapeCommands{{
    {ID_OBJECT_TEXTBOX, 1}, {ID_TEXTBOX_MENU, 1}, {ID_OBJECT_RECT, 2},  {ID_OBJECT_ROUND_RECT, 3},
    {ID_OBJECT_ELLIPSE, 4}, {32806, 5},           {32807, 6},           {32808, 7},
    {32809, 8},             {32813, 9},           {32810, 10},          {32811, 11},
    {32812, 12},            {32871, 14},          {32872, 15},          {32873, 16},
    {32874, 17},            {32892, 18},          {ID_OBJECT_ARCTEXT, kArcTextShape},          {ID_OBJECT_LINETEXT, kLineTextShape},
    {ID_OBJECT_ARCRECT, kArcRectShape},            {32924, 23},          {32925, 24},          {ID_OBJECT_LINE, 25},
    {32995, 26},            {ID_OBJECT_TIMEBOX, kTimeBoxShape},          {43019, 28},          {32991, 29},
    {33081, kFrameTextShape},
}};

int ShapeOfCommand(unsigned id) {
  for (const ShapeCommand& c : kShapeCommands) {
    if (c.id == id) return c.shape;
  }
  // Zero cannot stand for "none" because it is the select tool's shape.
  return -1;
}

namespace {

// What the shape rules ask of the label and the model.
struct ShapeConditions {
  int mode;
  bool prints, multiStrip, cutter, ordinary;
};

ShapeConditions ConditionsOf(const CTavikDoc& doc) {
  const ModelFlags flags = theApp().m_modelFlags;
  // A model is ordinary when it has a flag other than bits 3, 14 and 15: bit 14 alone gives false,
  // bits 0 and 14 together give true.
  const ModelFlags ignored = (ModelFlags{1} << 3) | (ModelFlags{1} << 14) | (ModelFlags{1} << 15);
  return {doc.m_outputMode, (doc.m_outputMode & (1 | 4)) != 0, doc.m_layoutMode == 1, theApp().IsCutterModel(flags),
          (flags & ~ignored) != 0};
}

}  // namespace

bool IsShapeAllowed(int shape, const CTavikDoc* doc) {
  if (doc == nullptr) return false;
  const ShapeConditions c = ConditionsOf(*doc);
  switch (shape) {
    case 29: return c.prints;
    case 9: return !c.prints;
    case 14: case 15: case 16: case 17: case 23: case 24: return c.ordinary && !c.multiStrip;
    case 26: return c.cutter && !c.multiStrip;
    case 28: return c.cutter && (c.mode & 2) != 0;
    // Shapes without a rule of their own are allowed on any document; only a null document refuses
    // them.
    default: return true;
  }
}

bool IsCutShapesMenuAllowed(const CTavikDoc* doc) {
  if (doc == nullptr) return false;
  const ShapeConditions c = ConditionsOf(*doc);
  return !c.multiStrip && (c.ordinary || c.cutter);
}

bool IsCuttingToolsMenuAllowed(const CTavikDoc* doc) {
  if (doc == nullptr) return false;
  const ShapeConditions c = ConditionsOf(*doc);
  // Output mode 2 passes on any model, since it has neither bit 1 nor bit 4; mode 3 passes only on
  // a cutter, and mode 1 never does.
  return !c.prints || (c.cutter && (c.mode & 2) != 0);
}

namespace {

std::map<int, ShapeMaker>& Makers() {
  // Built on first use, so a maker can be registered from another source file's static
  // initialisation too.
  static std::map<int, ShapeMaker> makers;
  return makers;
}

std::uint16_t LineWidthSetting(const CTavikView& view) {
  // The starting value stands if the setting call writes nothing. Only a mode of exactly 2 reads
  // setting 15; mode 3 reads 16.
  std::uint32_t width = 10;
  const bool cut = view.GetDocument() != nullptr && view.GetDocument()->m_outputMode == 2;
  theApp().GetRegSetting(cut ? 15 : 16, &width);
  return std::uint16_t(width);
}

// The rectangle object in one of its kinds, as the rectangle tools make it.
ShapeMaker RectangleMaker(int kind, std::uint32_t nameId) {
  ShapeMaker maker;
  maker.isLine = kind == CDrawRect::kLine;
  // The kind and name id are captured by value because the maker outlives this call in the map.
  maker.make = [kind, nameId](CTavikView& view, const plat::Rect& rect) -> std::unique_ptr<CFrame> {
    auto obj = std::make_unique<CDrawRect>(rect);
    obj->m_nShapeKind = kind;
    obj->m_nColorIndex = view.m_nCurColor;
    obj->SetCmykPrint(view.m_nCurColor >= 11 && view.m_nCurColor <= 26 ? 1 : 0);
    obj->m_nLineWidth = LineWidthSetting(view);
    obj->m_strName = CTavikApp::LoadStringRes(nameId);
    if (kind != CDrawRect::kRoundRect) obj->m_nCornerWidth = obj->m_nCornerHeight = 0;
    if (kind == CDrawRect::kLine) {
      obj->m_nLineStyle = 1;
      // A creation press passes an empty rectangle, so the line starts at the snapped press point.
      obj->m_ptLineStart = rect.TopLeft();
    }
    return obj;
  };
  return maker;
}

// The arch shape in the view's colour, framed in the line width of new shapes (at least 1 mm).
// It has no dialog: the tool commits it as it is dragged.
ShapeMaker ArcRectMaker() {
  ShapeMaker maker;
  maker.make = [](CTavikView& view, const plat::Rect& rect) -> std::unique_ptr<CFrame> {
    auto arch = std::make_unique<CDrawArcRect>(rect);
    arch->m_nColorIndex = view.m_nCurColor;
    arch->SetCmykPrint(view.m_nCurColor >= 11 && view.m_nCurColor <= 26 ? 1 : 0);
    // A setting of 3 becomes 10, while 25 stays 25.
    arch->m_nLineWidth = std::max<std::uint16_t>(LineWidthSetting(view), 10);
    return arch;
  };
  return maker;
}

}  // namespace

void RegisterShapeMaker(int shape, ShapeMaker maker) { Makers()[shape] = std::move(maker); }
void UnregisterShapeMaker(int shape) { Makers().erase(shape); }

// The pointer refers into the map: registering other shapes leaves it valid, unregistering this
// one does not.
const ShapeMaker* FindShapeMaker(int shape) {
  const auto it = Makers().find(shape);
  return it == Makers().end() ? nullptr : &it->second;
}

// The cast holds because RegisterDrawTools gives shape 0 to a CSelectTool; before that call the
// result is null.
CSelectTool* SelectToolOf() { return static_cast<CSelectTool*>(CDrawTool::FindTool(0)); }

void RegisterDrawTools() {
  // The static initialiser runs the body once, so later calls add no second set of tools. The
  // tools are static as well and live until the program ends.
  static const bool done = [] {
    static CSelectTool select;
    static std::vector<std::unique_ptr<CDrawTool>> tools;
    // Starts at 1 because the select tool above already has 0. Numbers not singled out get a
    // CRectTool, even without a maker; its press then returns without doing anything.
    for (int shape = 1; shape < CDrawTool::kShapeCount; ++shape) {
      if (shape == kZoomShape) tools.push_back(std::make_unique<CZoomTool>());
      else if (shape == kCellShape) tools.push_back(std::make_unique<CSelectCellTool>());
      else if (shape >= 5 && shape <= 8) tools.push_back(std::make_unique<CArrowTool>(shape));
      else if (shape >= 10 && shape <= 12) tools.push_back(std::make_unique<CCloudTool>(shape));
      else if ((shape >= 14 && shape <= 17) || shape == 23 || shape == 24 || shape == 26)
        tools.push_back(std::make_unique<CCutFrameTool>(shape));
      else if (shape == 28) tools.push_back(std::make_unique<CSenbunCutTool>(shape));
      else tools.push_back(std::make_unique<CRectTool>(shape));
    }
    RegisterShapeMaker(2, RectangleMaker(CDrawRect::kRectangle, 34002));
    RegisterShapeMaker(3, RectangleMaker(CDrawRect::kRoundRect, 34004));
    RegisterShapeMaker(4, RectangleMaker(CDrawRect::kEllipse, 34003));
    RegisterShapeMaker(kLineShape, RectangleMaker(CDrawRect::kLine, 43018));
    RegisterShapeMaker(kArcRectShape, ArcRectMaker());
    RegisterTextBoxTool();
    RegisterTimeBoxTool();
    RegisterLineTextTool();
    RegisterArcTextTool();
    RegisterFrameTextTool();
    return true;
  }();
  (void)done;
}

// --- creation tools ---

void CCreationTool::OnLButtonDown(CTavikView* view, std::uint32_t flags, plat::Point point) {
  const ShapeMaker* maker = FindShapeMaker(m_nShape);
  CTavikDoc* doc = view->GetDocument();
  // Leaves before the capture is taken and the undo step begun, so a refused press has nothing to
  // undo.
  if (maker == nullptr || doc == nullptr) return;
  CDrawTool::OnLButtonDown(view, flags, point);
  view->Select(nullptr, false, false);
  view->BeginUndoStep();
  plat::Point p = view->ClientToDoc(point);
  view->SnapToGrid(p);
  // The document takes ownership and obj is only a borrowed pointer. The step is begun beforehand
  // so that it covers the addition.
  CFrame* obj = doc->AddObject(maker->make(*view, {p.x, p.y, p.x, p.y}));
  view->Select(obj, false, false);
  // With this mode and handle, the select tool treats the following moves as a resize of the new
  // object.
  s_selectMode = SelectMode::Resize;
  s_dragHandle = 5;
}

void CCreationTool::OnMouseMove(CTavikView* view, std::uint32_t flags, plat::Point point) {
  view->SetCursor(plat::Cursor::Standard(plat::StandardCursor::Cross));
  SelectToolOf()->OnMouseMove(view, flags, point);
}

bool CCreationTool::IsDropped(CTavikView* view, plat::Point point) const {
  plat::Point a = view->ClientToDoc(point);
  plat::Point b = view->ClientToDoc(s_downPoint);
  // Both ends are snapped as the press was, so a drag that stays on one grid point counts as no
  // extent.
  view->SnapToGrid(a);
  view->SnapToGrid(b);
  // A press at x 32100 released at 32500 is dropped, but one from 31900 to 32500 is not, as only
  // one end lies beyond 32000.
  const bool beyondX = a.x > 32000 && b.x > 32000;
  const bool beyondY = a.y > 32000 && b.y > 32000;
  const ShapeMaker* maker = FindShapeMaker(m_nShape);
  // A level line from (100,100) to (500,100) is kept, whereas a rectangle with those corners has
  // no height and is dropped.
  if (maker != nullptr && maker->isLine) return a == b || beyondX || beyondY;
  return a.x == b.x || a.y == b.y || beyondX || beyondY;
}

void CCreationTool::DropObject(CTavikView* view, CFrame* obj) {
  // Must come before the removal, which destroys the object; callers must not use obj afterwards.
  view->InvalObj(obj);
  if (CTavikDoc* doc = view->GetDocument()) doc->Remove(obj);
}

void CRectTool::OnLButtonDown(CTavikView* view, std::uint32_t flags, plat::Point point) {
  CCreationTool::OnLButtonDown(view, flags, point);
  const ShapeMaker* maker = FindShapeMaker(m_nShape);
  m_clickCreate = maker != nullptr && maker->clickCreate;
}

void CRectTool::OnMouseMove(CTavikView* view, std::uint32_t flags, plat::Point point) {
  if (m_clickCreate && plat::Window::GetCapture() == view) {
    plat::Point a = view->ClientToDoc(point), b = s_downPointDoc;
    view->SnapToGrid(a);
    view->SnapToGrid(b);
    // Once the pointer reaches another grid point the press is a drag for good; coming back to the
    // start does not restore click creation.
    if (a != b) m_clickCreate = false;
  }
  CCreationTool::OnMouseMove(view, flags, point);
}

void CRectTool::OnLButtonUp(CTavikView* view, std::uint32_t flags, plat::Point point) {
  CSelectTool* select = SelectToolOf();
  const ShapeMaker* maker = FindShapeMaker(m_nShape);
  CFrame* created = nullptr;
  // Tested before the select tool's release below, which may give up the capture.
  if (plat::Window::GetCapture() == view && !view->m_selection.empty()) {
    created = view->m_selection.back();
    if (IsDropped(view, point)) {
      DropObject(view, created);
      created = nullptr;
      // Replays the press on the select tool after the empty object is gone, so the click can pick
      // what lies beneath and the release below has a press to match.
      select->OnLButtonDown(view, flags, point);
    }
  }
  select->OnLButtonUp(view, flags, point);
  bool refused = false;
  if (m_clickCreate && maker != nullptr && created == nullptr) {
    plat::Point q = view->ClientToDoc(point);
    view->SnapToGrid(q);
    // The default object is 400 by 200, centred vertically on the click: a click at (1000,1000)
    // gives (1000,900) to (1400,1100).
    const int x = q.x, y = q.y - 100;
    // These limits keep the far edges within 32000: 31600 + 400 and 31800 + 200.
    if (x > 31600 || y > 31800) {
      plat::MessageBoxById(34266, plat::MB_OK, view);
      refused = true;
    } else if (CTavikDoc* doc = view->GetDocument()) {
      created = doc->AddObject(maker->make(*view, {x, y, x + 400, y + 200}));
      view->Select(created, false, false);
      // Sets the tool's shape again, since the replayed click may have reset it to 0.
      s_nCurrentShape = m_nShape;
    }
  }
  if (created != nullptr && maker != nullptr && maker->edit) {
    // The flag tells the editor whether a click or a drag made the object, so it is cleared only
    // at the end. A false result removes the object.
    if (!maker->edit(*view, created, m_clickCreate)) {
      DropObject(view, created);
    } else {
      plat::Rect r = created->m_rcTrackPosition;
      view->ShowSizeText(r);
    }
  } else if (created != nullptr && s_nCurrentShape != 0) {
    // A dropped object leaves no undo entry.
    view->EndUndoStep(true);
  }
  if (!refused) m_clickCreate = false;
}

void CArrowTool::OnLButtonUp(CTavikView* view, std::uint32_t flags, plat::Point point) {
  CSelectTool* select = SelectToolOf();
  if (plat::Window::GetCapture() == view && !view->m_selection.empty() && IsDropped(view, point)) {
    // Removed before the click is replayed, so the select tool cannot pick the empty object. The
    // step then ends with false, where a kept object ends it with true.
    DropObject(view, view->m_selection.back());
    select->OnLButtonDown(view, flags, point);
    select->OnLButtonUp(view, flags, point);
    view->EndUndoStep(false);
    return;
  }
  select->OnLButtonUp(view, flags, point);
  if (s_nCurrentShape != 0) view->EndUndoStep(true);
}

// --- zoom tool ---

void CZoomTool::OnLButtonDown(CTavikView* view, std::uint32_t, plat::Point point) {
  // The base press is not called: no capture is taken, and with the empty release the zoom shape
  // stays current, so each further click zooms again.
  const plat::Point p = view->ClientToDoc(point);
  // Table cells stay selected: the cell tool goes on at the new zoom.
  if (!view->IsTableCellSelection()) view->Select(nullptr, false, false);
  view->BeginUndoStep();
  view->ZoomStepAt(p, false);
}

void CZoomTool::OnMouseMove(CTavikView* view, std::uint32_t, plat::Point) {
  view->SetCursor(plat::Cursor::FromResource(155));
}
