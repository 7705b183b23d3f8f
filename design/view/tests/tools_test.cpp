// The mouse tools driven by Qt's mouse and key events on the real view widget: the registry and
// shape commands, creation by drag and by click, picking, rubber band, Shift, Ctrl and Alt,
// nudges with their limits, resizing by every handle, rotation, Ctrl-drag copies, fixed objects,
// the zoom tool, and undo steps that restore the document's exact bytes.

#include <algorithm>
#include <numeric>
#include <set>
#include <typeinfo>
#include <vector>

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "design/archtext/arc_text_dlg.h"
#include "design/archtext/draw_arc_rect.h"
#include "design/archtext/draw_arc_text.h"
#include "design/datetime/time_box_dlg.h"
#include "design/bordertext/draw_frame_text.h"
#include "design/bordertext/frame_text_dlg.h"
#include "design/linetext/draw_line_text.h"
#include "design/linetext/line_text_dlg.h"
#include "design/text/draw_text.h"
#include "design/document/draw_tool.h"
#include "design/view/tests/view_fixture.h"
#include "design/shell/tavik_app.h"
#include "design/view/tools/draw_tools.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/window_press.h"

namespace view_test {
namespace {

// The table: a kind that does not exist yet, standing in for any kind that joins.
constexpr int kStandInShape = 18;
constexpr unsigned kStandInCommand = 32892;
constexpr unsigned kFrameTextCommand = 33081;

class ToolsTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    view_->MoveWindow({0, 0, 1200, 900});
    doc_->m_pageLength = 2000;
    doc_->m_pageWidth = 1500;
    view_->OnInitialUpdate();
  }
  int Count() const { return int(doc_->GetObjects().size()); }
  CFrame* Object(int i) const { return doc_->GetObjects()[std::size_t(i)].get(); }
  void Choose(unsigned command) { ASSERT_TRUE(view_->RouteCommand(command)); }
};

// The tools register in shape order, one of its own class for each shape 0 to 37, and each
// one's cancel returns to the select tool.
TEST(ToolRegistry, EveryShapeHasExactlyOneToolOfItsClassInShapeOrder) {
  RegisterDrawTools();
  const auto classOf = [](int shape) -> const std::type_info& {
    switch (shape) {
      case 0: return typeid(CSelectTool);
      case 5: case 6: case 7: case 8: return typeid(CArrowTool);
      case 10: case 11: case 12: return typeid(CCloudTool);
      case 13: return typeid(CZoomTool);
      case 14: case 15: case 16: case 17: case 23: case 24: case 26: return typeid(CCutFrameTool);
      case 19: return typeid(CSelectCellTool);
      case 28: return typeid(CSenbunCutTool);
      default: return typeid(CRectTool);
    }
  };
  std::vector<int> order;
  for (CDrawTool* tool : CDrawTool::s_toolList) {
    order.push_back(tool->m_nShape);
    EXPECT_TRUE(typeid(*tool) == classOf(tool->m_nShape)) << tool->m_nShape << " is a " << typeid(*tool).name();
    EXPECT_EQ(CDrawTool::FindTool(tool->m_nShape), tool);
    CDrawTool::s_nCurrentShape = tool->m_nShape == 0 ? 2 : tool->m_nShape;
    tool->OnCancel();
    EXPECT_EQ(CDrawTool::s_nCurrentShape, 0) << tool->m_nShape;
  }
  std::vector<int> shapes(38);
  std::iota(shapes.begin(), shapes.end(), 0);
  EXPECT_EQ(order, shapes);
  EXPECT_EQ(CDrawTool::FindTool(38), nullptr);
  EXPECT_EQ(CDrawTool::FindTool(-1), nullptr);
}

TEST_F(ToolsTest, ShapeCommandsAreEnabledOnlyForKindsThatExist) {
  struct Case {
    unsigned command;
    bool enabled;
  };
  const Case cases[] = {{ID_OBJECT_RECT, true},  {ID_OBJECT_ROUND_RECT, true}, {ID_OBJECT_ELLIPSE, true},
                        {ID_OBJECT_LINE, true},  {ID_OBJECT_TEXTBOX, true},    {ID_OBJECT_TIMEBOX, true},    {ID_OBJECT_LINETEXT, true},    {ID_OBJECT_ARCTEXT, true},     {ID_OBJECT_ARCRECT, true},
                        {32806 /* polygon */, false}, {kFrameTextCommand, true},
                        {kStandInCommand, false}, {32871 /* cut rectangle */, false}};
  for (const Case& c : cases) {
    plat::CmdUI ui(c.command);
    view_->UpdateCommand(ui);
    EXPECT_EQ(ui.enabled(), c.enabled) << c.command;
  }
  // A kind joins through the registry: its command is enabled and chooses its shape.
  ShapeMaker maker = *FindShapeMaker(2);
  RegisterShapeMaker(kStandInShape, maker);
  plat::CmdUI text(kStandInCommand);
  view_->UpdateCommand(text);
  EXPECT_TRUE(text.enabled());
  Choose(kStandInCommand);
  EXPECT_EQ(CDrawTool::s_nCurrentShape, kStandInShape);
  view_->UpdateCommand(text);
  EXPECT_EQ(text.checked(), 1);
  UnregisterShapeMaker(kStandInShape);
  // A disabled shape that is current falls back to the select tool at the next update.
  view_->UpdateCommand(text);
  EXPECT_FALSE(text.enabled());
  EXPECT_EQ(CDrawTool::s_nCurrentShape, 0);
}

TEST_F(ToolsTest, EachKindIsCreatedByDragAsOneUndoStep) {
  struct Case {
    unsigned command;
    int kind;
    plat::Point to;  // document units; the drag starts at (200, 200)
  };
  const Case cases[] = {{ID_OBJECT_RECT, CDrawRect::kRectangle, {600, 500}},
                        {ID_OBJECT_ROUND_RECT, CDrawRect::kRoundRect, {600, 500}},
                        {ID_OBJECT_ELLIPSE, CDrawRect::kEllipse, {600, 500}},
                        {ID_OBJECT_LINE, CDrawRect::kLine, {600, 500}},
                        {ID_OBJECT_LINE, CDrawRect::kLine, {600, 200}}};
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> before = Saved();
    Choose(c.command);
    Drag(At({200, 200}), At(c.to));
    ASSERT_EQ(Count(), 1) << c.command;
    auto* obj = dynamic_cast<CDrawRect*>(Object(0));
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->m_nShapeKind, c.kind);
    const plat::Point a = view_->ClientToDoc(At({200, 200})), b = view_->ClientToDoc(At(c.to));
    EXPECT_EQ(obj->m_rcBase.TopLeft(), a) << c.command;
    EXPECT_EQ(obj->m_rcBase.BottomRight(), b) << c.command;
    EXPECT_EQ(obj->m_nColorIndex, 1);
    EXPECT_EQ(CDrawTool::s_nCurrentShape, 0) << "creation tools are one-shot";
    EXPECT_EQ(view_->GetSelection(), std::vector<CFrame*>{obj});
    const std::vector<std::uint8_t> after = Saved();
    ASSERT_TRUE(doc_->OnUpdateEditUndo());
    doc_->OnEditUndo();
    EXPECT_EQ(Saved(), before) << c.command;
    doc_->OnEditRedo();
    EXPECT_EQ(Saved(), after) << c.command;
    doc_->OnEditUndo();
    doc_->ClearUndoHistory();
  }
}

TEST_F(ToolsTest, DegenerateDragsAndClicksLeaveNothingBehind) {
  CDrawRect* existing = AddRect({1000, 1000, 1300, 1200});
  // A rectangle dragged along a line has no area and goes; no undo step is written.
  Choose(ID_OBJECT_RECT);
  Drag(At({200, 200}), At({600, 200}));
  EXPECT_EQ(Count(), 1);
  EXPECT_FALSE(doc_->OnUpdateEditUndo());
  // A click with the rectangle tool creates nothing and selects what lies under it.
  Choose(ID_OBJECT_ELLIPSE);
  Click(At({1100, 1100}));
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(view_->GetSelection(), std::vector<CFrame*>{existing});
  EXPECT_EQ(CDrawTool::s_nCurrentShape, 0);
  // Near the coordinate limit: a shape with one end beyond 32000 stays, one wholly beyond goes.
  view_->SetZoomPercent(10);
  view_->ScrollToDevicePos(0, 0);
  view_->ScrollToDevicePos(At({31700, 200}).x, 0);
  Choose(ID_OBJECT_RECT);
  Drag(At({31900, 200}), At({32100, 400}));
  EXPECT_EQ(Count(), 2);
  Choose(ID_OBJECT_RECT);
  Drag(At({32050, 200}), At({32150, 400}));
  EXPECT_EQ(Count(), 2);
}

TEST_F(ToolsTest, ClickCreationMakesAFortyByTwentyMillimetreObject) {
  int edits = 0;
  bool confirm = true;
  ShapeMaker maker = *FindShapeMaker(2);
  maker.clickCreate = true;
  maker.edit = [&](CTavikView&, CFrame*, bool clickCreate) {
    ++edits;
    EXPECT_TRUE(clickCreate);
    return confirm;
  };
  RegisterShapeMaker(kStandInShape, maker);
  Choose(kStandInCommand);
  const plat::Point at = view_->ClientToDoc(At({1000, 1000}));
  Click(At({1000, 1000}));
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(Object(0)->m_rcBase, (plat::Rect{at.x, at.y - 100, at.x + 400, at.y + 100}));
  EXPECT_EQ(edits, 1);
  // Cancelling the dialog leaves nothing.
  confirm = false;
  Choose(kStandInCommand);
  Click(At({300, 300}));
  EXPECT_EQ(Count(), 1);
  // Too near the coordinate limit: refused with a message.
  view_->SetZoomPercent(10);
  view_->ScrollToDevicePos(0, 0);
  std::u16string shown;
  plat::ScopedMessageBoxHook hook([&](const plat::MessageBoxRequest& r) {
    shown = r.text;
    return plat::IDOK;
  });
  Choose(kStandInCommand);
  const plat::Point far = At({31700, 1000});
  ASSERT_LT(far.x, view_->GetClientRect().right);
  Click(far);
  EXPECT_EQ(shown, u"Cannot create a text box /nbecause it is larger than the display area.");
  EXPECT_EQ(Count(), 1);
  // Down the page: a box whose top would lie at 31800 is made, one lower is refused. A grid with
  // a line at the click's point puts the click there exactly; no pixel and no grid line lands on
  // 31901, so the first refused top a click can ask for is 31802.
  confirm = true;
  const auto hasLineAt = [](int pitch, int y) {
    for (int k = 1; GridLine(pitch, k) <= y; ++k)
      if (GridLine(pitch, k) == y) return true;
    return false;
  };
  for (const int top : {31800, 31802}) {
    SCOPED_TRACE(top);
    int pitch = 30;
    while (pitch < 400 && !hasLineAt(pitch, top + 100)) ++pitch;
    ASSERT_LT(pitch, 400);
    doc_->m_gridSnap = 1;
    doc_->m_gridPitch = pitch;
    shown.clear();
    const int before = Count();
    Choose(kStandInCommand);
    // Scrolled down, as a user scrolls, until the click's point shows in the view.
    const plat::Point scroll = view_->GetScrollPosition();
    view_->ScrollToDevicePos(scroll.x, scroll.y + At({1000, top + 100}).y - view_->GetClientRect().Height() / 2);
    ASSERT_TRUE(view_->GetClientRect().Contains(At({1000, top + 100})));
    Click(At({1000, top + 100}));
    EXPECT_EQ(Count(), top == 31800 ? before + 1 : before);
    EXPECT_EQ(shown.empty(), top == 31800);
  }
  doc_->m_gridSnap = 0;
  UnregisterShapeMaker(kStandInShape);
}

TEST_F(ToolsTest, PickingFindsAFlatLineWithinThreeUnits) {
  CDrawRect* line = AddRect({200, 500, 800, 500}, CDrawRect::kLine);
  // A stroke of 6 units reaches 3 units either side of the flat line.
  line->m_nLineWidth = 6;
  struct Case {
    int top, bottom;
    bool found;
  };
  for (const Case& c : {Case{502, 550, true}, Case{503, 550, false}, Case{450, 498, true}, Case{450, 497, false}}) {
    view_->SelectObjectsInRect({300, c.top, 400, c.bottom}, false);
    EXPECT_EQ(view_->IsSelected(line), c.found) << c.top << " " << c.bottom;
  }
  // A click on the line selects it (its document point is within a pixel of it).
  view_->Select(nullptr, false, false);
  Click(At({500, 500}));
  EXPECT_TRUE(view_->IsSelected(line));
}

TEST_F(ToolsTest, RubberBandShiftCtrlAndAlt) {
  CDrawRect* a = AddRect({100, 100, 300, 300});
  CDrawRect* b = AddRect({400, 100, 600, 300});
  CDrawRect* c = AddRect({700, 100, 900, 300});
  // The band selects what it merely touches.
  Drag(At({50, 50}), At({450, 350}));
  EXPECT_EQ(view_->GetSelection(), (std::vector<CFrame*>{a, b}));
  EXPECT_FALSE(doc_->OnUpdateEditUndo());
  // Shift+click adds, Shift+click on a selected object removes.
  Click(At({800, 200}), Qt::ShiftModifier);
  EXPECT_EQ(view_->GetSelection(), (std::vector<CFrame*>{a, b, c}));
  Click(At({500, 200}), Qt::ShiftModifier);
  EXPECT_EQ(view_->GetSelection(), (std::vector<CFrame*>{a, c}));
  // A click on a selected object among several keeps the selection and writes no undo step.
  Click(At({200, 200}));
  EXPECT_EQ(view_->GetSelection(), (std::vector<CFrame*>{a, c}));
  EXPECT_FALSE(doc_->OnUpdateEditUndo());
  // Shift+band on empty space keeps the selection and adds what it meets.
  Drag(At({450, 50}), At({550, 350}), Qt::ShiftModifier);
  EXPECT_EQ(view_->GetSelection(), (std::vector<CFrame*>{a, c, b}));
  // A plain click on empty space clears it.
  Click(At({1500, 1000}));
  EXPECT_TRUE(view_->GetSelection().empty());
}

TEST_F(ToolsTest, AltClickCyclesDownAStackAndWraps) {
  CDrawRect* bottom = AddRect({100, 100, 500, 500});
  CDrawRect* middle = AddRect({150, 150, 550, 550});
  CDrawRect* top = AddRect({200, 200, 600, 600});
  Click(At({300, 300}));
  EXPECT_EQ(view_->GetSelection(), std::vector<CFrame*>{top});
  for (CFrame* next : {static_cast<CFrame*>(middle), static_cast<CFrame*>(bottom), static_cast<CFrame*>(top)}) {
    Click(At({300, 300}), Qt::AltModifier);
    EXPECT_EQ(view_->GetSelection(), std::vector<CFrame*>{next});
  }
  // With Shift held Alt does not cycle: the selected top object leaves the selection.
  Click(At({300, 300}), Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_TRUE(view_->GetSelection().empty());
}

TEST_F(ToolsTest, MovesFollowTheMouseShiftKeepsOneAxisAndFixedObjectsStay) {
  CDrawRect* obj = AddRect({200, 200, 400, 400});
  const std::vector<std::uint8_t> before = Saved();
  const plat::Point from = At({300, 300});
  Drag(from, {from.x + 40, from.y + 20});
  const plat::Point moved = view_->ClientToDoc(plat::Point{from.x + 40, from.y + 20});
  const plat::Point start = view_->ClientToDoc(from);
  EXPECT_EQ(obj->m_rcBase, (plat::Rect{200 + moved.x - start.x, 200 + moved.y - start.y, 400 + moved.x - start.x,
                                       400 + moved.y - start.y}));
  const std::vector<std::uint8_t> after = Saved();
  doc_->OnEditUndo();
  EXPECT_EQ(Saved(), before);
  doc_->OnEditRedo();
  EXPECT_EQ(Saved(), after);
  obj = dynamic_cast<CDrawRect*>(Object(0));
  view_->Select(nullptr, false, false);
  // Shift+press on an unselected object adds it; equal travel on both axes moves horizontally
  // only.
  const plat::Rect was = obj->m_rcBase;
  const plat::Point p = At(obj->m_rcBase.Center());
  Drag(p, {p.x + 30, p.y + 30}, Qt::ShiftModifier);
  EXPECT_EQ(obj->m_rcBase.top, was.top);
  EXPECT_GT(obj->m_rcBase.left, was.left);
  // A fixed object does not move, and the drag writes no undo step.
  doc_->ClearUndoHistory();
  obj->m_nFixPosition = 1;
  const plat::Rect fixed = obj->m_rcBase;
  const plat::Point q = At(obj->m_rcBase.Center());
  Drag(q, {q.x + 50, q.y + 50});
  EXPECT_EQ(obj->m_rcBase, fixed);
  EXPECT_FALSE(doc_->OnUpdateEditUndo());
}

TEST_F(ToolsTest, CtrlDragCopiesTheSelectionAndLeavesTheOriginals) {
  CDrawRect* a = AddRect({200, 200, 400, 400});
  CDrawRect* b = AddRect({500, 200, 700, 400});
  view_->Select(a, false, false);
  view_->Select(b, true, false);
  const plat::Point from = At({300, 300});
  Drag(from, {from.x + 60, from.y + 60}, Qt::ControlModifier);
  ASSERT_EQ(Count(), 4);
  EXPECT_EQ(a->m_rcBase, (plat::Rect{200, 200, 400, 400}));
  EXPECT_EQ(b->m_rcBase, (plat::Rect{500, 200, 700, 400}));
  const auto selection = view_->GetSelection();
  ASSERT_EQ(selection.size(), 2u);
  EXPECT_EQ(selection[0], Object(2));
  EXPECT_EQ(selection[1], Object(3));
  EXPECT_GT(Object(2)->m_rcBase.left, 200);
  EXPECT_EQ(Object(3)->m_rcBase.left - Object(2)->m_rcBase.left, 300);
  doc_->OnEditUndo();
  EXPECT_EQ(Count(), 2);
  // A Ctrl-click without movement copies nothing.
  view_->Select(nullptr, false, false);
  Click(At({300, 300}), Qt::ControlModifier);
  EXPECT_EQ(Count(), 2);
}

TEST_F(ToolsTest, EveryHandleResizesItsOwnEdges) {
  struct Case {
    int handle;
    bool left, top, right, bottom;
  };
  const Case cases[] = {{1, true, true, false, false},  {2, false, true, false, false},
                        {3, false, true, true, false},  {4, false, false, true, false},
                        {5, false, false, true, true},  {6, false, false, false, true},
                        {7, true, false, false, true},  {8, true, false, false, false}};
  for (const Case& c : cases) {
    ClearObjects();
    CDrawRect* obj = AddRect({400, 400, 800, 700});
    view_->Select(obj, false, false);
    plat::Point h;
    obj->GetHandle(&h, c.handle, view_.get());
    const plat::Point from = At(h);
    Drag(from, {from.x + 20, from.y + 20});
    const plat::Rect r = obj->m_rcBase;
    EXPECT_EQ(r.left != 400, c.left) << c.handle;
    EXPECT_EQ(r.top != 400, c.top) << c.handle;
    EXPECT_EQ(r.right != 800, c.right) << c.handle;
    EXPECT_EQ(r.bottom != 700, c.bottom) << c.handle;
    EXPECT_EQ(obj->m_nAngle, 0);
    EXPECT_TRUE(doc_->OnUpdateEditUndo()) << c.handle;
    doc_->ClearUndoHistory();
  }
}

TEST_F(ToolsTest, RotationHandleTurnsInFifteenDegreeStepsWithShift) {
  CDrawRect* obj = AddRect({400, 400, 800, 700});
  view_->Select(obj, false, false);
  plat::Point h;
  obj->GetHandle(&h, RotationHandle, view_.get());
  const plat::Point from = At(h);
  const plat::Point centre = At({600, 550});
  // Up and to the right of the centre at an angle that is no multiple of 15.
  Drag(from, {centre.x + 100, centre.y - 37}, Qt::ShiftModifier);
  EXPECT_NE(obj->m_nAngle, 0);
  EXPECT_EQ(obj->m_nAngle % 15, 0) << obj->m_nAngle;
  EXPECT_TRUE(doc_->OnUpdateEditUndo());
}

TEST_F(ToolsTest, ArrowKeysNudgeByGridStepsMillimetresAndUnitsWithinLimits) {
  struct Case {
    bool grid;
    int left;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int dx, dy;
  };
  // Pitch 50: lines at 0, 51, 102, 152 ...
  const Case cases[] = {{false, 120, Qt::Key_Right, Qt::NoModifier, 10, 0},
                        {false, 120, Qt::Key_Up, Qt::NoModifier, 0, -10},
                        {true, 120, Qt::Key_Left, Qt::NoModifier, -18, 0},
                        {true, 120, Qt::Key_Right, Qt::NoModifier, 32, 0},
                        {true, 102, Qt::Key_Left, Qt::NoModifier, -51, 0},
                        {true, 120, Qt::Key_Right, Qt::ControlModifier, 1, 0},
                        {true, 120, Qt::Key_Right, Qt::ShiftModifier, 100, 0},
                        {false, 120, Qt::Key_Down, Qt::ShiftModifier, 0, 100},
                        // Shift wins over Ctrl.
                        {true, 120, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier, 100, 0}};
  for (const Case& c : cases) {
    ClearObjects();
    doc_->ClearUndoHistory();
    doc_->m_gridSnap = c.grid ? 1 : 0;
    CDrawRect* obj = AddRect({c.left, 102, c.left + 100, 202});
    view_->Select(obj, false, false);
    Key(c.key, c.mods);
    EXPECT_EQ(obj->m_rcBase.left - c.left, c.dx) << c.left << " " << c.key;
    EXPECT_EQ(obj->m_rcBase.top - 102, c.dy) << c.left << " " << c.key;
    EXPECT_TRUE(doc_->OnUpdateEditUndo());
  }
  // Exactly onto 32000: allowed.
  ClearObjects();
  doc_->ClearUndoHistory();
  doc_->m_gridSnap = 0;
  CDrawRect* onEdge = AddRect({31000, 100, 31990, 200});
  view_->Select(onEdge, false, false);
  Key(Qt::Key_Right);
  EXPECT_EQ(onEdge->m_rcBase.right, 32000);
  EXPECT_TRUE(doc_->OnUpdateEditUndo());
  // Beyond 32000: refused, nothing written.
  ClearObjects();
  doc_->ClearUndoHistory();
  CDrawRect* edge = AddRect({31000, 100, 31995, 200});
  view_->Select(edge, false, false);
  Key(Qt::Key_Right);
  EXPECT_EQ(edge->m_rcBase.right, 31995);
  EXPECT_FALSE(doc_->OnUpdateEditUndo());
  // Fixed objects stay and write no step; other keys do nothing.
  edge->m_nFixPosition = 1;
  Key(Qt::Key_Left);
  EXPECT_EQ(edge->m_rcBase.right, 31995);
  EXPECT_FALSE(doc_->OnUpdateEditUndo());
  edge->m_nFixPosition = 0;
  Key(Qt::Key_A);
  EXPECT_EQ(edge->m_rcBase.right, 31995);
}

TEST_F(ToolsTest, ZoomToolZoomsOneStepPerClickAndStaysCurrent) {
  Choose(ID_VIEW_ZOOM_PERT);
  EXPECT_EQ(CDrawTool::s_nCurrentShape, 13);
  Click(At({500, 500}));
  EXPECT_EQ(doc_->m_zoom, 150);
  EXPECT_EQ(CDrawTool::s_nCurrentShape, 13);
  Click({300, 300});
  EXPECT_EQ(doc_->m_zoom, 200);
  Choose(ID_VIEW_ZOOM_PERT);
  EXPECT_EQ(CDrawTool::s_nCurrentShape, 0);
}

}  // namespace
}  // namespace view_test

namespace view_test {
namespace {

TEST_F(ToolsTest, MovesStopAtTheCoordinateLimit) {
  // An object reaching from 10 units inside the limit into the page, pressed where it shows.
  CDrawRect* obj = AddRect({-31990, 100, 300, 300});
  const plat::Point from = At({200, 200});
  ASSERT_TRUE(view_->GetClientRect().Contains(from));
  Drag(from, {from.x - 20, from.y});
  EXPECT_EQ(obj->m_rcBase.left, -32000);
  EXPECT_EQ(obj->m_rcBase.right, 290);
}

TEST_F(ToolsTest, DragFeedbackShowsTheOutlineAtTheNewPlaceBeforeTheRelease) {
  AddRect({200, 200, 400, 400});
  const plat::Point from = At({300, 300}), to = At({600, 300});
  const int moved = view_->ClientToDoc(to).x - view_->ClientToDoc(from).x;
  const plat::Point newRightEdge = At({400 + moved, 300});
  ASSERT_EQ(Pixel(newRightEdge), 0x808080u);
  Press(from);
  Move({from.x + 2, from.y});
  Move(to);
  EXPECT_NE(Pixel(newRightEdge), 0x808080u) << "the tracking outline is drawn";
  Release(to);
}

TEST_F(ToolsTest, RubberBandBeyondTheEdgeScrollsByALineThenByAPage) {
  const plat::Rect client = view_->GetClientRect();
  const plat::Size line = view_->GetLineStep(), page = view_->GetPageStep();
  ASSERT_GT(page.cy, line.cy);
  Press({400, 400});
  Move({400, client.bottom + 2});
  EXPECT_EQ(view_->GetScrollPosition().y, line.cy);
  Move({400, client.bottom + 3});  // every second move rests
  EXPECT_EQ(view_->GetScrollPosition().y, line.cy);
  Move({400, client.bottom + page.cy + 5});
  EXPECT_EQ(view_->GetScrollPosition().y, line.cy + page.cy);
  // A page away scrolls a page; a dot less, a line.
  Move({400, client.bottom + 1});
  Move({400, client.bottom + page.cy - 1});
  EXPECT_EQ(view_->GetScrollPosition().y, 2 * line.cy + page.cy);
  Move({400, client.bottom + 1});
  Move({400, client.bottom + page.cy});
  EXPECT_EQ(view_->GetScrollPosition().y, 2 * line.cy + 2 * page.cy);
  Release({400, client.bottom + page.cy});
}

}  // namespace
}  // namespace view_test

namespace view_test {
namespace {

TEST_F(ToolsTest, DoubleClickOpensTheObjectsProperties) {
  CDrawRect* obj = AddRect({200, 200, 400, 400});
  obj->m_strName = CDrawRect::DisplayName(0);
  std::u16string title;
  plat::ScopedModalDialogHook hook([&title](plat::Dialog& dlg) {
    title = dlg.GetWindowText();
    dlg.EndDialog(plat::IDCANCEL);
  });
  plat::test::DoubleClickAt(view_->widget(), QPoint(At({300, 300}).x, At({300, 300}).y));
  EXPECT_EQ(title, u"Rectangle Properties");
  EXPECT_EQ(view_->GetSelection(), std::vector<CFrame*>{obj});
  EXPECT_EQ(view_->GetObjectSizeText(), u"X=0.79 Y=0.79");
}

}  // namespace
}  // namespace view_test

namespace view_test {
namespace {

TEST_F(ToolsTest, ALabelFileOpenedEditedAndSavedKeepsTheMove) {
  AddRect({200, 200, 400, 400});
  const auto path = dir_ / "moved.lpb";
  doc_->SaveToFile(path);
  auto opened = std::make_unique<CTavikDoc>();
  opened->LoadFromFile(path);
  view_->AttachDocument(opened.get());
  view_->OnInitialUpdate();
  const plat::Point from = At({300, 300}), to = At({500, 350});
  Drag(from, to);
  const plat::Point moved = view_->ClientToDoc(to), start = view_->ClientToDoc(from);
  opened->SaveToFile(path);
  CTavikDoc reread;
  reread.LoadFromFile(path);
  ASSERT_EQ(reread.GetObjects().size(), 1u);
  EXPECT_EQ(reread.GetObjects()[0]->m_rcBase.TopLeft(),
            (plat::Point{200 + moved.x - start.x, 200 + moved.y - start.y}));
  view_->AttachDocument(doc_.get());
}

}  // namespace
}  // namespace view_test

namespace view_test {
namespace {

TEST_F(ToolsTest, WithTheGridOnAMoveLandsTheFirstCornerOnAGridLine) {
  doc_->m_gridSnap = 1;  // pitch 50: lines at 0, 51, 102, 152, 203, 254 ...
  CDrawRect* obj = AddRect({120, 130, 320, 330});
  const plat::Point from = At({220, 230});
  Drag(from, {from.x + 23, from.y + 9});
  std::set<int> lines;
  for (int k = -2; k < 20; ++k) lines.insert(GridLine(50, k));
  EXPECT_TRUE(lines.count(obj->m_rcBase.left)) << obj->m_rcBase.left;
  EXPECT_TRUE(lines.count(obj->m_rcBase.top)) << obj->m_rcBase.top;
  EXPECT_EQ(obj->m_rcBase.Width(), 200);
  EXPECT_GT(obj->m_rcBase.left, 120);
}

// With the grid on, a line text's guide handles past the turning handle move to grid lines.
TEST_F(ToolsTest, WithTheGridOnALineTextsGuideHandleLandsOnAGridLine) {
  RegisterLineTextTraits();
  doc_->m_gridSnap = 1;  // pitch 50: lines at 0, 51, 102, 152, 203, 254 ...
  auto owned = std::make_unique<CDrawLineText>(plat::Rect{0, 0, 1000, 1000});
  CDrawLineText* text = owned.get();
  doc_->AddObject(std::move(owned));
  view_->Select(text, false, false);
  plat::Point h;
  text->GetHandle(&h, 11, view_.get());  // the right end of the top guide
  Drag(At(h), At({1000, 237}));
  std::set<int> lines;
  for (int k = 0; k < 20; ++k) lines.insert(GridLine(50, k));
  // The guide's height in per cent of the box, 1000 units high.
  const int y = int(std::lround(text->m_ptPattern[1].y * 10));
  EXPECT_TRUE(lines.count(y)) << y;
  EXPECT_NE(y, 237);
}

TEST_F(ToolsTest, AHandleOfOneOfSeveralSelectedObjectsResizesThatOneAlone) {
  CDrawRect* a = AddRect({200, 200, 400, 400});
  CDrawRect* b = AddRect({600, 200, 800, 400});
  view_->Select(a, false, false);
  view_->Select(b, true, false);
  plat::Point h;
  a->GetHandle(&h, 5, view_.get());
  const plat::Point from = At(h);
  Drag(from, {from.x + 30, from.y + 30});
  EXPECT_EQ(view_->GetSelection(), std::vector<CFrame*>{a});
  EXPECT_GT(a->m_rcBase.right, 400);
  EXPECT_EQ(b->m_rcBase, (plat::Rect{600, 200, 800, 400}));
}

TEST_F(ToolsTest, AFixedObjectIsNotResizedAndWritesNoStep) {
  CDrawRect* obj = AddRect({200, 200, 400, 400});
  obj->m_nFixPosition = 1;
  view_->Select(obj, false, false);
  plat::Point h;
  obj->GetHandle(&h, 5, view_.get());
  const plat::Point from = At(h);
  Drag(from, {from.x + 30, from.y + 30});
  EXPECT_EQ(obj->m_rcBase, (plat::Rect{200, 200, 400, 400}));
  EXPECT_FALSE(doc_->OnUpdateEditUndo());
}

}  // namespace
}  // namespace view_test

namespace view_test {
namespace {

TEST_F(ToolsTest, NewShapesTakeTheViewsColourTheLineWidthSettingAndTheirName) {
  struct Case {
    unsigned command;
    int colour, outputMode;
    int cmyk, lineWidth;
    std::u16string name;
  };
  const Case cases[] = {{ID_OBJECT_RECT, 3, 1, 0, 10, u"Rectangle "},
                        {ID_OBJECT_ELLIPSE, 15, 1, 1, 10, u"Circle, Elipse "},
                        {ID_OBJECT_ROUND_RECT, 26, 2, 1, 20, u"Rounded Rectangle, Oval "},
                        {ID_OBJECT_LINE, 27, 2, 0, 20, u"Straight Line "}};
  for (const Case& c : cases) {
    ClearObjects();
    doc_->m_outputMode = c.outputMode;
    view_->m_nCurColor = c.colour;
    Choose(c.command);
    Drag(At({200, 200}), At({500, 450}));
    ASSERT_EQ(Count(), 1);
    auto* obj = dynamic_cast<CDrawRect*>(Object(0));
    EXPECT_EQ(obj->m_nColorIndex, c.colour) << c.command;
    EXPECT_EQ(obj->IsCmykPrint(), c.cmyk) << c.command;
    EXPECT_EQ(obj->m_nLineWidth, c.lineWidth) << c.command;
    EXPECT_EQ(obj->m_strName, c.name);
  }
}

}  // namespace
}  // namespace view_test

namespace view_test {
namespace {

TEST_F(ToolsTest, ShapesFollowTheOutputModeAndTheModel) {
  struct Case {
    int shape, outputMode, layoutMode;
    bool allowed;
  };
  // The test application's model word is 0: no cutter, no ordinary model.
  const Case cases[] = {{29, 1, 0, true},  {29, 4, 0, true},  {29, 2, 0, false}, {9, 2, 0, true},
                        {9, 1, 0, false},  {9, 4, 0, false},  {14, 1, 0, false}, {26, 2, 0, false},
                        {28, 2, 0, false}, {2, 2, 1, true},   {25, 1, 0, true}};
  for (const Case& c : cases) {
    doc_->m_outputMode = c.outputMode;
    doc_->m_layoutMode = c.layoutMode;
    EXPECT_EQ(IsShapeAllowed(c.shape, doc_.get()), c.allowed) << c.shape << " " << c.outputMode;
  }
  EXPECT_FALSE(IsShapeAllowed(2, nullptr));
  // An ordinary model (a bit other than 3, 14 and 15) draws cut shapes on single-strip pages.
  doc_->m_layoutMode = 0;
  theApp().m_modelFlags = ModelFlags{1} << 14;
  EXPECT_FALSE(IsShapeAllowed(14, doc_.get()));
  theApp().m_modelFlags = ModelFlags{1} << 4;
  EXPECT_TRUE(IsShapeAllowed(14, doc_.get()));
  EXPECT_TRUE(IsShapeAllowed(24, doc_.get()));
  doc_->m_layoutMode = 1;
  EXPECT_FALSE(IsShapeAllowed(14, doc_.get()));
  // Two columns (layout mode 2) are one strip: cut shapes stay.
  doc_->m_layoutMode = 2;
  EXPECT_TRUE(IsShapeAllowed(14, doc_.get()));
  theApp().m_modelFlags = 0;
}

}  // namespace
}  // namespace view_test

namespace view_test {
namespace {

TEST_F(ToolsTest, TheSizeReadOutFollowsANewShapeWhileItIsDragged) {
  Choose(ID_OBJECT_RECT);
  const plat::Point from = At({254, 254});
  Press(from);
  Move({from.x + 10, from.y + 10});
  const plat::Point to = At({254 + 508, 254 + 254});
  Move(to);
  EXPECT_EQ(frame_.sizeText, u"X=2.00 Y=1.00");
  Release(to);
}

}  // namespace
}  // namespace view_test

namespace view_test {
namespace {

TEST_F(ToolsTest, HoveringAHandleShowsItsSizeCursor) {
  CDrawRect* obj = AddRect({200, 200, 400, 400});
  view_->Select(obj, false, false);
  struct Case {
    int handle;
    Qt::CursorShape shape;
  };
  for (const Case& c : {Case{5, Qt::SizeFDiagCursor}, Case{3, Qt::SizeBDiagCursor}, Case{2, Qt::SizeVerCursor},
                        Case{8, Qt::SizeHorCursor}}) {
    plat::Point h;
    obj->GetHandle(&h, c.handle, view_.get());
    Move(At(h));
    EXPECT_EQ(view_->widget()->cursor().shape(), c.shape) << c.handle;
  }
  Move(At({800, 800}));
  EXPECT_EQ(view_->widget()->cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
}  // namespace view_test

namespace view_test {
namespace {

TEST_F(ToolsTest, TheTextToolMakesATextBoxThroughItsPropertiesDialog) {
  int dialogs = 0;
  int answer = plat::IDCANCEL;
  // The dialog may tell about the fonts it finds; the test only answers.
  plat::ScopedMessageBoxHook boxes([](const plat::MessageBoxRequest&) { return plat::IDOK; });
  plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
    ++dialogs;
    dlg.EndDialog(answer);
  });
  // Cancelled: nothing stays and no undo step is written.
  Choose(ID_OBJECT_TEXTBOX);
  Drag(At({200, 200}), At({700, 400}));
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(Count(), 0);
  EXPECT_FALSE(doc_->OnUpdateEditUndo());
  // Confirmed, by a click: a 40 x 20 mm box at the click, one undo step, aligned with its border
  // as the last text was.
  answer = plat::IDOK;
  theApp().SetRegSetting(17, 1);
  Choose(ID_OBJECT_TEXTBOX);
  Click(At({1000, 1000}));
  theApp().SetRegSetting(17, 0);
  EXPECT_EQ(dialogs, 2);
  ASSERT_EQ(Count(), 1);
  EXPECT_TRUE(IsObjectKind(Object(0), {ObjectKind::Text}));
  EXPECT_EQ(static_cast<CDrawText*>(Object(0))->m_bAlignBorder, 1);
  EXPECT_EQ(Object(0)->m_rcBase.Width(), 400);
  EXPECT_EQ(Object(0)->m_rcBase.Height(), 200);
  ASSERT_TRUE(doc_->OnUpdateEditUndo());
  doc_->OnEditUndo();
  EXPECT_EQ(Count(), 0);
}

TEST_F(ToolsTest, TheStampToolPlacesADateTimeStampAsOneUndoStep) {
  int stampDialogs = 0;
  int answer = plat::IDCANCEL;
  plat::ScopedMessageBoxHook boxes([](const plat::MessageBoxRequest&) { return plat::IDOK; });
  plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
    stampDialogs += dynamic_cast<CTimeBoxDlg*>(&dlg) != nullptr;
    dlg.EndDialog(answer);
  });
  // Cancelled: nothing stays and no undo step is written.
  Choose(ID_OBJECT_TIMEBOX);
  Drag(At({200, 200}), At({700, 400}));
  ASSERT_EQ(stampDialogs, 1);
  EXPECT_EQ(Count(), 0);
  EXPECT_FALSE(doc_->OnUpdateEditUndo());
  // Confirmed: the stamp keeps the dragged rectangle and the view's colour; one undo step.
  answer = plat::IDOK;
  view_->m_nCurColor = 12;
  const std::vector<std::uint8_t> before = Saved();
  Choose(ID_OBJECT_TIMEBOX);
  Drag(At({200, 200}), At({700, 400}));
  EXPECT_EQ(stampDialogs, 2);
  ASSERT_EQ(Count(), 1);
  EXPECT_TRUE(IsObjectKind(Object(0), {ObjectKind::TimeBox}));
  EXPECT_EQ(Object(0)->m_rcBase.TopLeft(), view_->ClientToDoc(At({200, 200})));
  EXPECT_EQ(Object(0)->m_nColorIndex, 12);
  EXPECT_EQ(CDrawTool::s_nCurrentShape, 0);
  ASSERT_TRUE(doc_->OnUpdateEditUndo());
  doc_->OnEditUndo();
  EXPECT_EQ(Saved(), before);
  EXPECT_FALSE(doc_->OnUpdateEditUndo()) << "the placing is a single step";
}

// The line text tool: a box dragged onto the label, its dialog at once; cancelled, nothing stays;
// confirmed, the line text as typed is one undo step, its face the next text's.
TEST_F(ToolsTest, TheLineTextToolPlacesALineTextAsOneUndoStep) {
  theApp().SetRegSetting(17, 0);  // the last line text did not align with its border
  // A model whose faces are all offered.
  theApp().m_modelInfo.LoadFrom([](void* record) {
    std::fill_n(static_cast<std::uint8_t*>(record) + 140, 4, 0xFF);
    return 0;
  });
  bool confirm = false;
  int dialogs = 0;
  plat::ScopedMessageBoxHook boxes([](const plat::MessageBoxRequest&) { return plat::IDOK; });
  plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
    auto* d = dynamic_cast<CLineTextDlg*>(&dlg);
    ASSERT_NE(d, nullptr);
    ++dialogs;
    EXPECT_EQ(d->IsDlgButtonChecked(CLineTextDlg::IDC_ALIGN_BORDER), 0);
    if (!confirm) {
      d->ClickButton(plat::IDCANCEL);
      return;
    }
    d->SetDlgItemText(CLineTextDlg::IDC_TEXT, u"Road");
    auto* fonts = d->Item<plat::ComboBox>(CLineTextDlg::IDC_FONT);
    fonts->Choose(fonts->FindStringExact(-1, u"Liberation Serif"));
    d->ClickButton(plat::IDOK);
  });
  Choose(ID_OBJECT_LINETEXT);
  EXPECT_EQ(CDrawTool::s_nCurrentShape, kLineTextShape);
  Drag(At({200, 200}), At({700, 400}));
  ASSERT_EQ(dialogs, 1);
  EXPECT_EQ(Count(), 0);
  EXPECT_FALSE(doc_->OnUpdateEditUndo());

  confirm = true;
  view_->m_nCurColor = 12;
  const std::vector<std::uint8_t> before = Saved();
  Choose(ID_OBJECT_LINETEXT);
  Drag(At({200, 200}), At({700, 400}));
  ASSERT_EQ(dialogs, 2);
  ASSERT_EQ(Count(), 1);
  auto* text = dynamic_cast<CDrawLineText*>(Object(0));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->m_strText, u"Road");
  EXPECT_EQ(text->m_rcBase.TopLeft(), view_->ClientToDoc(At({200, 200})));
  EXPECT_EQ(text->m_nColorIndex, 12);
  EXPECT_EQ(text->m_bCmykPrint, 1);
  EXPECT_EQ(text->m_bAlignBorder, 0);
  EXPECT_EQ(text->m_rcLayout, text->m_rcBase) << "the box follows the text";
  EXPECT_EQ(g_strCurrentFontName, u"Liberation Serif");
  ASSERT_TRUE(doc_->OnUpdateEditUndo());
  doc_->OnEditUndo();
  EXPECT_EQ(Saved(), before);
  EXPECT_FALSE(doc_->OnUpdateEditUndo()) << "the placing is a single step";
}

// The arch text tool opens the arch text's dialog on the dragged box (Cancel leaves nothing); the
// arch shape tool has no dialog. Each placing is one undo step.
TEST_F(ToolsTest, TheArchToolsPlaceArchesAsOneUndoStep) {
  theApp().SetRegSetting(17, 0);  // "TextEquality"
  theApp().SetRegSetting(15, 4);  // a cut line width below 1 mm
  theApp().m_modelInfo.LoadFrom([](void* record) {
    std::fill_n(static_cast<std::uint8_t*>(record) + 140, 4, 0xFF);
    return 0;
  });
  bool confirm = false;
  int dialogs = 0;
  plat::ScopedMessageBoxHook boxes([](const plat::MessageBoxRequest&) { return plat::IDOK; });
  plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
    auto* d = dynamic_cast<CArcTextDlg*>(&dlg);
    ASSERT_NE(d, nullptr);
    ++dialogs;
    if (!confirm) {
      d->ClickButton(plat::IDCANCEL);
      return;
    }
    d->SetDlgItemText(CArcTextDlg::IDC_TEXT, u"Arch");
    d->SetDlgItemText(CArcTextDlg::IDC_SIZE, u"0.20");
    auto* fonts = d->Item<plat::ComboBox>(CArcTextDlg::IDC_FONT);
    fonts->Choose(fonts->FindStringExact(-1, u"Liberation Serif"));
    d->ClickButton(plat::IDOK);
  });
  Choose(ID_OBJECT_ARCTEXT);
  EXPECT_EQ(CDrawTool::s_nCurrentShape, kArcTextShape);
  Drag(At({200, 200}), At({700, 500}));
  ASSERT_EQ(dialogs, 1);
  EXPECT_EQ(Count(), 0) << "cancelled";
  EXPECT_FALSE(doc_->OnUpdateEditUndo());

  confirm = true;
  view_->m_nCurColor = 12;
  const std::vector<std::uint8_t> before = Saved();
  Choose(ID_OBJECT_ARCTEXT);
  Drag(At({200, 200}), At({700, 500}));
  ASSERT_EQ(dialogs, 2);
  ASSERT_EQ(Count(), 1);
  auto* text = dynamic_cast<CDrawArcText*>(Object(0));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, u"Arch");
  EXPECT_EQ(text->m_nColorIndex, 12);
  EXPECT_EQ(text->cmykPrint, 1);
  EXPECT_EQ(text->textEquality, 0);
  EXPECT_EQ(text->m_rcBase.Width(), text->m_rcBase.Height()) << "a new arch text is dragged square";
  EXPECT_EQ(g_strCurrentFontName, u"Liberation Serif");
  ASSERT_TRUE(doc_->OnUpdateEditUndo());
  doc_->OnEditUndo();
  EXPECT_EQ(Saved(), before);
  EXPECT_FALSE(doc_->OnUpdateEditUndo()) << "the placing is a single step";

  doc_->m_outputMode = 2;
  Choose(ID_OBJECT_ARCRECT);
  Drag(At({200, 200}), At({700, 500}));
  EXPECT_EQ(dialogs, 2) << "the arch shape has no dialog";
  ASSERT_EQ(Count(), 1);
  auto* arch = dynamic_cast<CDrawArcRect*>(Object(0));
  ASSERT_NE(arch, nullptr);
  EXPECT_EQ(arch->m_rcBase.TopLeft(), view_->ClientToDoc(At({200, 200})));
  EXPECT_EQ(arch->m_rcBase.BottomRight(), view_->ClientToDoc(At({700, 500})));
  EXPECT_EQ(arch->m_nLineWidth, 10) << "at least 1 mm";
  EXPECT_EQ(arch->m_bCmykPrint, 1);
  ASSERT_TRUE(doc_->OnUpdateEditUndo());
  doc_->OnEditUndo();
  EXPECT_EQ(Count(), 0);
  EXPECT_FALSE(doc_->OnUpdateEditUndo());
}

// The text box with border tool: a box clicked onto the label, its dialog at once; cancelled,
// nothing stays; confirmed with a typed text, the box is one undo step, and a double click edits
// it again as one more step.
TEST_F(ToolsTest, TheFrameTextToolPlacesABorderedBoxAsOneUndoStep) {
  theApp().m_modelInfo.LoadFrom([](void* record) {
    std::fill_n(static_cast<std::uint8_t*>(record) + 140, 4, 0xFF);
    return 0;
  });
  theApp().SetRegSetting(87, 1);
  bool confirm = false;
  std::u16string typed = u"Exit";
  int dialogs = 0;
  plat::ScopedMessageBoxHook boxes([](const plat::MessageBoxRequest&) { return plat::IDOK; });
  plat::ScopedModalDialogHook hook([&](plat::Dialog& dlg) {
    auto* d = dynamic_cast<CFrameTextBoxDlg*>(&dlg);
    ASSERT_NE(d, nullptr);
    ++dialogs;
    if (!confirm) {
      d->ClickButton(plat::IDCANCEL);
      return;
    }
    d->Item<plat::Edit>(CFrameTextBoxDlg::IDC_TEXT)->Type(typed);
    auto* fonts = d->Item<plat::ComboBox>(CFrameTextBoxDlg::IDC_FONT);
    fonts->Choose(fonts->FindStringExact(-1, u"Liberation Serif"));
    d->ClickButton(plat::IDOK);
  });
  Choose(kFrameTextCommand);
  EXPECT_EQ(CDrawTool::s_nCurrentShape, 37);
  Click(At({1000, 1000}));
  ASSERT_EQ(dialogs, 1);
  EXPECT_EQ(Count(), 0);
  EXPECT_FALSE(doc_->OnUpdateEditUndo());

  confirm = true;
  view_->m_nCurColor = 12;
  const std::vector<std::uint8_t> before = Saved();
  Choose(kFrameTextCommand);
  Click(At({1000, 1000}));
  ASSERT_EQ(dialogs, 2);
  ASSERT_EQ(Count(), 1);
  auto* box = dynamic_cast<CDrawFrameText*>(Object(0));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->m_strText, u"Exit");
  EXPECT_EQ(box->m_strFaceName, u"Liberation Serif");
  EXPECT_EQ(box->m_nColorIndex, 12);
  EXPECT_EQ(box->m_bCmykPrint, 1);
  EXPECT_EQ(box->m_bAutoLineBreak, 1) << "setting 87";
  EXPECT_NEAR(box->m_rcBase.Width(), 400, 1) << "1.57 inch";
  EXPECT_NEAR(box->m_rcBase.Height(), 200, 1) << "0.79 inch";
  EXPECT_EQ(g_strCurrentFontName, u"Liberation Serif");
  const plat::Rect placedBase = box->m_rcBase;

  typed = u"Exit here";
  box->OnOpen(view_.get());
  ASSERT_EQ(dialogs, 3);
  EXPECT_EQ(box->m_strText, u"Exit here");
  ASSERT_TRUE(doc_->OnUpdateEditUndo());
  doc_->OnEditUndo();
  ASSERT_EQ(Count(), 1);
  box = dynamic_cast<CDrawFrameText*>(Object(0));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->m_strText, u"Exit") << "the edit is one step";
  EXPECT_EQ(box->m_rcBase, placedBase);
  doc_->OnEditUndo();
  EXPECT_EQ(Saved(), before) << "the placing is one step";
  EXPECT_FALSE(doc_->OnUpdateEditUndo());
}

}  // namespace
}  // namespace view_test
