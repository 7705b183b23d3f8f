// Commands on a label of 10,000 objects in the running program: Select All, moving the
// selection with the mouse, Delete and Undo each end, window updates included, in a time a user
// can wait for (in the processor time they take); the status bar shows the selection's size once they have.

#include <functional>
#include <memory>

#include <QWidget>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/document/draw_rect.h"
#include "design/document/tavik_doc.h"
#include "design/view/tavik_view.h"
#include "platform/system/tests/processor_time.h"
#include "platform/ui/tests/window_press.h"

namespace {

constexpr ModelFlags kK9 = ModelFlags{1} << 23;
constexpr int kObjects = 10000;
// Far above what the commands take (tens of milliseconds) and far below the minutes a repaint
// or a walk over the selection per object costs; counted in the processor time of the program's
// thread, which other work on the machine does not stretch as it stretches the clock's.
constexpr double kLimitSeconds = 3.0;


TEST(LargeSelection, SelectAllMoveDeleteAndUndoOnTenThousandObjectsEachEndQuickly) {
  StartedApp started("large_selection", kK9);
  ASSERT_TRUE(started.started);
  CMainFrame& frame = started.frame();
  frame.ShowWindow(plat::SW_SHOW);
  CTavikView& view = *frame.GetLayoutView();
  CTavikDoc& doc = *frame.GetDocument();
  // One large object to take hold of, the others small, below it.
  doc.AddObject(std::make_unique<CDrawRect>(plat::Rect{20, 20, 420, 320}));
  for (int i = 1; i < kObjects; ++i) {
    const int x = 20 + (i % 100) * 9, y = 400 + (i / 100) * 6;
    doc.AddObject(std::make_unique<CDrawRect>(plat::Rect{x, y, x + 6, y + 4}));
  }
  started.app->PumpMessages(5);

  auto timed = [&](const char* what, const std::function<void()>& command) {
    const double start = plat::testing::ThreadProcessorSeconds();
    command();
    started.app->PumpMessages(5);
    frame.OnIdleUpdateCmdUI();
    EXPECT_LT(plat::testing::ThreadProcessorSeconds() - start, kLimitSeconds) << what;
  };

  timed("select all", [&] { frame.SendMessage(plat::WM_COMMAND, ID_EDIT_SELECT_ALL); });
  ASSERT_EQ(view.GetSelection().size(), std::size_t(kObjects));
  EXPECT_EQ(frame.m_wndStatusBar.GetPaneText(ID_STATUS_SIZE), view.GetObjectSizeText());
  EXPECT_FALSE(view.GetObjectSizeText().empty());

  const plat::Rect first = doc.GetObjects().front()->m_rcBase;
  timed("move", [&] {
    const plat::Point from = view.DocToClient(first.Center());
    plat::test::DragAt(view.widget(), QPoint(from.x, from.y), QPoint(from.x + 40, from.y + 30), 5);
  });
  EXPECT_NE(doc.GetObjects().front()->m_rcBase, first) << "the selection moved";
  EXPECT_EQ(view.GetSelection().size(), std::size_t(kObjects));

  timed("delete", [&] { frame.SendMessage(plat::WM_COMMAND, ID_EDIT_DELETE); });
  EXPECT_TRUE(doc.GetObjects().empty());
  EXPECT_EQ(frame.m_wndStatusBar.GetPaneText(ID_STATUS_SIZE), u"");

  timed("undo", [&] { frame.SendMessage(plat::WM_COMMAND, ID_EDIT_UNDO); });
  EXPECT_EQ(doc.GetObjects().size(), std::size_t(kObjects));
}

}  // namespace
