// The cut-shape tools in the running program: chosen, a drag on the label with the mouse makes a
// cut shape of the tool's kind there, which the label then keeps; on a cut-only label the line
// segment and frame cut tools make their cuts the same way.

#include <QWidget>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/cut/draw_cut_frame.h"
#include "design/cut/senbun_cut.h"
#include "design/document/tavik_doc.h"
#include "design/view/tavik_view.h"
#include "platform/ui/tests/window_press.h"

namespace {

// Plays a whole drag in client pixels: press at a, move through the midpoint, then to b, and
// release there. The tool thus sees movement before the end point is reached.
void DragOn(CTavikView& view, plat::Point a, plat::Point b) {
  QWidget* w = view.widget();
  plat::test::HoldAt(w, QPoint(a.x, a.y));
  plat::test::HoverAt(w, QPoint((a.x + b.x) / 2, (a.y + b.y) / 2));
  plat::test::HoverAt(w, QPoint(b.x, b.y));
  plat::test::ReleaseAt(w, QPoint(b.x, b.y));
}

TEST(CutToolsProgram, ADragWithTheCutRectangleToolMakesACutShape) {
  StartedApp run("cut_tools_program", ModelFlags{1} << 23);
  ASSERT_TRUE(run.started);
  run.frame().ShowWindow(plat::SW_SHOW);
  CTavikView& view = *run.frame().GetLayoutView();
  // The size is set before points are converted, and gives the view room for the drags that
  // follow.
  view.MoveWindow({0, 0, 1200, 900});
  ASSERT_TRUE(run.frame().RouteCommand(32871));  // "Cut-shape" rectangle
  const plat::Point a = view.DocToClient(plat::Point{200, 200}), b = view.DocToClient(plat::Point{700, 500});
  DragOn(view, a, b);
  const auto& objects = view.GetDocument()->GetObjects();
  ASSERT_EQ(objects.size(), 1u);
  const auto* shape = dynamic_cast<const CDrawCutFrame*>(objects[0].get());
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->m_nKind, CDrawCutFrame::kRectangle);
  EXPECT_EQ(shape->m_strName, u"Cut-shape");
  // The expected corner is the client point converted back, not the literal 200, 200: the mouse
  // works in whole pixels, so the round trip may not return the exact document value.
  EXPECT_EQ(shape->m_rcBase.TopLeft(), view.ClientToDoc(a));
  EXPECT_EQ(shape->m_rcBase.BottomRight(), view.ClientToDoc(b));
}

TEST(CutToolsProgram, DragsWithTheLineAndFrameCutToolsMakeTheirCuts) {
  StartedApp run("cut_tools_program", ModelFlags{1} << 23);
  ASSERT_TRUE(run.started);
  run.frame().ShowWindow(plat::SW_SHOW);
  CTavikView& view = *run.frame().GetLayoutView();
  view.MoveWindow({0, 0, 1200, 900});
  // The mode is set before either tool is chosen, so both cuts are made on a cut-only label.
  view.GetDocument()->m_outputMode = 2;  // cut only
  ASSERT_TRUE(run.frame().RouteCommand(43019));  // "Straight Cut Line"
  const plat::Point a = view.DocToClient(plat::Point{200, 200}), b = view.DocToClient(plat::Point{700, 500});
  // Dragged from b back to a, so that the start point can be told apart from the top-left corner:
  // the rectangle below is still ordered, while m_ptLineStart keeps where the drag began.
  DragOn(view, b, a);
  ASSERT_TRUE(run.frame().RouteCommand(32813));  // "Cut Border"
  // This drag starts at y 600, below the line's area, which ends at y 500, so the press does not
  // land on the first cut.
  const plat::Point c = view.DocToClient(plat::Point{300, 600}), d = view.DocToClient(plat::Point{900, 800});
  DragOn(view, c, d);
  const auto& objects = view.GetDocument()->GetObjects();
  // The order matters for the casts below: the line was drawn first and is objects[0], the frame
  // is objects[1].
  ASSERT_EQ(objects.size(), 2u);
  const auto* line = dynamic_cast<const CSenbunCut*>(objects[0].get());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->m_rcBase, (plat::Rect{view.ClientToDoc(a).x, view.ClientToDoc(a).y, view.ClientToDoc(b).x,
                                        view.ClientToDoc(b).y}));
  EXPECT_EQ(line->m_ptLineStart, view.ClientToDoc(b)) << "drawn up and left, it starts at the bottom-right";
  const auto* frame = dynamic_cast<const CDrawWakuCut*>(objects[1].get());
  // dynamic_cast gives null for an object of another kind, so the test stops here before the
  // pointer is read.
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->m_rcBase.TopLeft(), view.ClientToDoc(c));
  EXPECT_EQ(frame->m_rcBase.BottomRight(), view.ClientToDoc(d));
}

}  // namespace
