// The cut-shape tools in the running program: chosen, a drag on the label with the mouse makes a
// cut shape of the tool's kind there, which the label then keeps.

#include <QWidget>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/cut/draw_cut_frame.h"
#include "design/document/tavik_doc.h"
#include "design/view/tavik_view.h"
#include "platform/ui/tests/window_press.h"

namespace {

TEST(CutToolsProgram, ADragWithTheCutRectangleToolMakesACutShape) {
  StartedApp run("cut_tools_program", ModelFlags{1} << 23);
  ASSERT_TRUE(run.started);
  run.frame().ShowWindow(plat::SW_SHOW);
  CTavikView& view = *run.frame().GetLayoutView();
  view.MoveWindow({0, 0, 1200, 900});
  ASSERT_TRUE(run.frame().RouteCommand(32871));  // "Cut-shape" rectangle
  QWidget* w = view.widget();
  const plat::Point a = view.DocToClient(plat::Point{200, 200}), b = view.DocToClient(plat::Point{700, 500});
  plat::test::HoldAt(w, QPoint(a.x, a.y));
  plat::test::HoverAt(w, QPoint((a.x + b.x) / 2, (a.y + b.y) / 2));
  plat::test::HoverAt(w, QPoint(b.x, b.y));
  plat::test::ReleaseAt(w, QPoint(b.x, b.y));
  const auto& objects = view.GetDocument()->GetObjects();
  ASSERT_EQ(objects.size(), 1u);
  const auto* shape = dynamic_cast<const CDrawCutFrame*>(objects[0].get());
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->m_nKind, CDrawCutFrame::kRectangle);
  EXPECT_EQ(shape->m_strName, u"Cut-shape");
  EXPECT_EQ(shape->m_rcBase.TopLeft(), view.ClientToDoc(a));
  EXPECT_EQ(shape->m_rcBase.BottomRight(), view.ClientToDoc(b));
}

}  // namespace
