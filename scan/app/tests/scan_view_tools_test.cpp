// The scan view's tools through the program's window: mouse and keys as the user gives them
// (polygons, circles, added points, arrow-key moves with and without grid snap, F8), the rubber
// band painted over the background saved when the gesture began, the cursors, and Paste from the
// context menu at the place it was asked for.
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/window_press.h"
#include "scan/app/main_frame.h"
#include "scan/app/scan_view.h"
#include "scan/app/tavik_scan_app.h"
#include "scan/app/tests/scan_program_fixture.h"
#include "scan/editor/scan_helpers.h"

namespace {

constexpr unsigned ID_EDIT_TOOL = 32831, ID_ADD_POINTS = 32832, ID_DELETE = 32850, ID_DRAW_POLYGON = 32835, ID_DRAW_CIRCLE = 32843,
                   ID_EDIT_COPY = 57634, ID_EDIT_PASTE = 57637;

class ScanViewTools : public scan_test::ScanProgram {
 protected:
  void SetUp() override {
    ScanProgram::SetUp();
    app_ = std::make_unique<CTavikScanApp>(std::vector<std::string>{}, Services());
    ASSERT_TRUE(app_->InitInstance());
    frame_ = app_->GetMainFrame();
    view_ = frame_->GetView();
    doc_ = frame_->GetDocument();
    ASSERT_EQ(doc_->SetSymbol(square_.record, std::u16string_view(u"square")), 1);
    view_->gridSettings.snap = 0;
    view_->gridSettings.display = 0;
    Command(ID_EDIT_TOOL);
  }
  void TearDown() override {
    app_->ExitInstance();
    app_.reset();
    ScanProgram::TearDown();
  }
  void Command(unsigned id) { frame_->SendMessage(plat::WM_COMMAND, id, 0); }
  QWidget* Widget() const { return view_->widget(); }
  // The window point of a document point in 0.1 mm.
  QPoint At(plat::Point mm) const {
    const plat::Point v = view_->TenthMmToViewPixels(mm), scroll = view_->GetScrollPosition();
    return {v.x - scroll.x, v.y - scroll.y};
  }
  plat::Point Margin() const { return doc_->GetMargin(); }
  QPoint Corner(int index) const {
    const auto& p = square_.points[std::size_t(index)];
    return At({p.x + Margin().x, p.y + Margin().y});
  }
  void Press(QPoint p) { plat::test::HoldAt(Widget(), p); }
  void Release(QPoint p) { plat::test::ReleaseAt(Widget(), p); }
  void Move(QPoint p) { plat::test::MoveTo(Widget(), p); }
  void Click(QPoint p) {
    Press(p);
    Release(p);
  }
  // As a double click comes: a click, then the second press as a double click, then its release.
  void DoubleClick(QPoint p) { plat::test::DoubleClickAt(Widget(), p); }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(Widget(), key, mods); }
  plat::Point PointAt(int index) const {
    const auto& p = doc_->GetOutline()[std::size_t(index)];
    return {p.x, p.y};
  }
  int PixelsAt100(int mm) const { return scan::TenthMmToPixels(mm, doc_->GetDpi(), 100); }

  // A square loop on a page of 200 x 150 mm.
  scan_test::SymbolRecord square_{{{100, 100}, {400, 100}, {400, 300}, {100, 300}}, {6, 2, 2, 3}, 2000, 1500};
  std::unique_ptr<CTavikScanApp> app_;
  CMainFrame* frame_ = nullptr;
  CTavikScanView* view_ = nullptr;
  scan::CTavikScanDoc* doc_ = nullptr;
};

// A loop whose curve and closing line lie just left of the picture: a click beside them finds no
// segment, and the closing line after the curve, drawn outside the raster, is said to have failed.
TEST_F(ScanViewTools, AClosingLineTheHitTestCannotDrawIsSaid) {
  const plat::Point column[] = {{-1, 100}, {-1, 200}, {-1, 900}};
  ASSERT_EQ(doc_->AddPolygon(column), 1);
  const int loop = int(doc_->GetOutline().size()) - 3;
  doc_->Editor().SetCurrentPoint(loop + 1);
  ASSERT_EQ(doc_->ToggleStraightCurve(), 1);
  ASSERT_EQ(doc_->GetOutline()[std::size_t(loop + 4)].type & 0xFF, 5u);
  std::vector<std::u16string> said;
  plat::ScopedMessageBoxHook boxes([&](const plat::MessageBoxRequest& r) {
    said.push_back(r.text);
    return plat::IDOK;
  });
  const std::size_t before = doc_->GetOutline().size();
  Command(ID_ADD_POINTS);
  // Picture pixel (0, 866): inside the closing line's test box, far from every node.
  const plat::Point scroll = view_->GetScrollPosition();
  Click(QPoint(-scroll.x, 866 * view_->zoom / 100 - scroll.y));
  EXPECT_EQ(doc_->GetOutline().size(), before);
  EXPECT_EQ(said, (std::vector<std::u16string>{u"Failed at BEZIERTO, CLOSE_FIGURE."}));
  // A click on a drawn segment says nothing.
  said.clear();
  Click(At({250 + Margin().x, 100 + Margin().y}));
  EXPECT_TRUE(said.empty());
}

// While a polygon is drawn the bar toggles and the zoom box are greyed, as the zoom levels are;
// they come back when it ends. Without a picture the zoom box stays greyed.
TEST_F(ScanViewTools, APolygonBeingDrawnGreysTheBarTogglesAndTheZoomBox) {
  constexpr unsigned kToolBarToggle = 59392, kStatusBarToggle = 59393, kImageBarToggle = 32801, kZoomBox = 1224;
  QWidget* zoomBox = frame_->m_wndToolBar.widget()->findChild<QWidget*>(QString::number(kZoomBox));
  ASSERT_NE(zoomBox, nullptr);
  auto offered = [&](unsigned id) {
    frame_->OnIdleUpdateCmdUI();
    return (frame_->GetMenu()->GetMenuState(id) & plat::MF_GRAYED) == 0;
  };
  for (unsigned id : {kToolBarToggle, kStatusBarToggle, kImageBarToggle}) EXPECT_TRUE(offered(id)) << id;
  EXPECT_TRUE(zoomBox->isEnabled());
  Command(ID_DRAW_POLYGON);
  Click(At({600, 100}));
  ASSERT_EQ(view_->polygonInProgress, 1);
  for (unsigned id : {kToolBarToggle, kStatusBarToggle, kImageBarToggle}) EXPECT_FALSE(offered(id)) << id;
  EXPECT_FALSE(zoomBox->isEnabled());
  Key(Qt::Key_Escape);
  for (unsigned id : {kToolBarToggle, kStatusBarToggle, kImageBarToggle}) EXPECT_TRUE(offered(id)) << id;
  EXPECT_TRUE(zoomBox->isEnabled());
  view_->ResetView();
  frame_->OnIdleUpdateCmdUI();
  EXPECT_FALSE(zoomBox->isEnabled());
}

// Coming back from another window, the polygon tool takes the mouse again (no press needed); any
// other tool, or the polygon tool under a zoom mode, paints again from the picture.
TEST_F(ScanViewTools, BackFromAnotherWindowThePolygonToolTakesTheMouseAgain) {
  QWidget other;
  other.resize(100, 100);
  other.show();
  const auto awayAndBack = [&] {
    plat::test::ActivateWindowOf(&other);
    plat::test::ActivateWindowOf(Widget());
  };
  Command(ID_DRAW_POLYGON);
  plat::Window::ReleaseCapture();
  view_->SetCursor(plat::Cursor::Standard(plat::StandardCursor::Wait));
  awayAndBack();
  EXPECT_EQ(plat::Window::GetCapture(), view_);
  EXPECT_EQ(Widget()->cursor().shape(), Qt::ArrowCursor);
  plat::Window::ReleaseCapture();
  constexpr unsigned ID_AREA_ZOOM_IN = 32789;
  Command(ID_AREA_ZOOM_IN);
  view_->GetPaintedPixel({1, 1});
  ASSERT_EQ(view_->backgroundValid, 1);
  awayAndBack();
  EXPECT_EQ(plat::Window::GetCapture(), nullptr);
  EXPECT_EQ(view_->backgroundValid, 0);
  Command(ID_EDIT_TOOL);
  view_->GetPaintedPixel({1, 1});
  ASSERT_EQ(view_->backgroundValid, 1);
  awayAndBack();
  EXPECT_EQ(view_->backgroundValid, 0);
}

// The Delete key deletes the selected loops in the tool it finds, or else the current point as
// Delete Points does: only a node, and the tool becomes Edit. The menu's Delete does the same
// after its loop deletion.
TEST_F(ScanViewTools, DeleteTakesTheSelectedLoopsOrTheCurrentNodeOnly) {
  ASSERT_EQ(doc_->AddPolygon(std::vector<plat::Point>{{600, 100}, {800, 100}, {700, 250}}), 1);
  ASSERT_EQ(doc_->GetOutline().size(), 7u);
  // One of the square's edges made a curve: it gets two control points.
  doc_->Editor().SetCurrentPoint(1);
  ASSERT_EQ(doc_->ToggleStraightCurve(), 1);
  const std::size_t all = doc_->GetOutline().size();
  ASSERT_EQ(all, 9u);
  int control = 0;
  for (doc_->Editor().SetCurrentPoint(control); doc_->IsCurrentNode() != 0;) doc_->Editor().SetCurrentPoint(++control);
  ASSERT_LT(control, 4);
  Key(Qt::Key_Delete);
  EXPECT_EQ(doc_->GetOutline().size(), all);
  Command(ID_ADD_POINTS);
  doc_->Editor().SetCurrentPoint(control);
  Command(ID_DELETE);
  EXPECT_EQ(doc_->GetOutline().size(), all);
  EXPECT_EQ(view_->tool, CTavikScanView::kToolEdit);

  Command(ID_ADD_POINTS);
  doc_->Editor().SetCurrentPoint(int(all) - 1);
  ASSERT_EQ(doc_->IsCurrentNode(), 1);
  Key(Qt::Key_Delete);
  EXPECT_EQ(doc_->GetOutline().size(), all - 3);  // the triangle had three nodes only
  EXPECT_EQ(view_->tool, CTavikScanView::kToolEdit);

  Command(ID_ADD_POINTS);
  doc_->Editor().SelectLoopsInRect({0, 0, 2000, 1500});
  doc_->Editor().SetCurrentPoint(0);
  Key(Qt::Key_Delete);
  EXPECT_TRUE(doc_->GetOutline().empty());
  EXPECT_EQ(view_->tool, CTavikScanView::kToolAddPoints);
  EXPECT_EQ(doc_->Editor().GetCurrentIndex(), -1);
}

TEST_F(ScanViewTools, PolygonsCirclesAndAddedPointsComeFromTheMouse) {
  ASSERT_EQ(doc_->GetOutline().size(), 4u);
  const QPoint a = At({600, 100}), b = At({800, 100}), c = At({700, 250});

  // A click and a double click leave two points: nothing is added.
  Command(ID_DRAW_POLYGON);
  EXPECT_EQ(view_->tool, CTavikScanView::kToolPolygon);
  Click(a);
  EXPECT_EQ(view_->polygonInProgress, 1);
  DoubleClick(b);
  EXPECT_EQ(doc_->GetOutline().size(), 4u);
  EXPECT_EQ(view_->polygonInProgress, 0);
  EXPECT_EQ(view_->tool, CTavikScanView::kToolEdit);

  // Two clicks and a double click make a triangle through the clicked places, in one undo step.
  Command(ID_DRAW_POLYGON);
  Click(a);
  Click(b);
  DoubleClick(c);
  ASSERT_EQ(doc_->GetOutline().size(), 7u);
  const std::vector<std::uint32_t> types = {doc_->GetOutline()[4].type & 0xFF, doc_->GetOutline()[5].type & 0xFF,
                                            doc_->GetOutline()[6].type & 0xFF};
  EXPECT_EQ(types, (std::vector<std::uint32_t>{6, 2, 3}));
  const plat::Point first = view_->ViewPixelsToTenthMm(view_->ToViewPixels({a.x(), a.y()}));
  EXPECT_EQ(PointAt(4), first);
  Command(57643);  // Undo
  EXPECT_EQ(doc_->GetOutline().size(), 4u);

  // Esc ends a polygon being drawn and gives the commands back.
  Command(ID_DRAW_POLYGON);
  Click(a);
  Key(Qt::Key_Escape);
  EXPECT_EQ(view_->polygonInProgress, 0);
  EXPECT_TRUE(view_->polygonPoints.empty());
  EXPECT_EQ(view_->tool, CTavikScanView::kToolEdit);

  // A circle dragged 100 pixels right and 40 down is 40 pixels across.
  Command(ID_DRAW_CIRCLE);
  EXPECT_EQ(view_->tool, CTavikScanView::kToolCircle);
  Press(a);
  for (int i = 1; i <= 4; ++i) Move(a + QPoint(25 * i, 10 * i));
  Release(a + QPoint(100, 40));
  ASSERT_GT(doc_->GetOutline().size(), 4u);
  int left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
  for (std::size_t i = 4; i < doc_->GetOutline().size(); ++i) {
    const auto& p = doc_->GetOutline()[i];
    left = std::min(left, p.x), right = std::max(right, p.x), top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  }
  const int across = scan::PixelsToTenthMm(40, doc_->GetDpi(), view_->zoom);
  EXPECT_NEAR(right - left, across, 2);
  EXPECT_NEAR(bottom - top, across, 2);
  EXPECT_EQ(view_->tool, CTavikScanView::kToolEdit);
  Command(57643);
  ASSERT_EQ(doc_->GetOutline().size(), 4u);

  // Add Points: a click on the middle of the top edge puts a point there.
  Command(ID_ADD_POINTS);
  EXPECT_EQ(view_->tool, CTavikScanView::kToolAddPoints);
  EXPECT_EQ(Widget()->cursor().shape(), Qt::CrossCursor);
  Click(At({250 + Margin().x, 100 + Margin().y}));
  EXPECT_EQ(doc_->GetOutline().size(), 5u);
  EXPECT_EQ(view_->tool, CTavikScanView::kToolAddPoints);
}

TEST_F(ScanViewTools, ArrowKeysMoveByStepsOrToTheGridAndF8SplitsTheSegment) {
  // The corner at (400, 100) becomes the current point.
  Click(Corner(1));
  ASSERT_EQ(doc_->Editor().GetCurrentIndex(), 1);
  const int x0 = PixelsAt100(PointAt(1).x), y0 = PixelsAt100(PointAt(1).y);
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int dx, dy;
  } steps[] = {{Qt::Key_Right, Qt::NoModifier, 16, 0}, {Qt::Key_Down, Qt::ShiftModifier, 0, 160},
               {Qt::Key_Left, Qt::ControlModifier, -8, 0}, {Qt::Key_Up, Qt::NoModifier, 0, -16}};
  int dx = 0, dy = 0;
  for (const Step& s : steps) {
    const int undoBefore = doc_->CanUndo();
    Key(s.key, s.mods);
    dx += s.dx, dy += s.dy;
    // Each key press is one edit of the outline; the point lands within a pixel of its place.
    EXPECT_NEAR(PixelsAt100(PointAt(1).x), x0 + dx, 1) << s.key;
    EXPECT_NEAR(PixelsAt100(PointAt(1).y), y0 + dy, 1) << s.key;
    EXPECT_TRUE(doc_->CanUndo() || undoBefore);
    EXPECT_EQ(view_->tool, CTavikScanView::kToolEdit);
  }
  // With grid snap on a plain arrow jumps to the next grid line (0.1 inch: 40 pixels at 400 dpi).
  view_->gridSettings.snap = 1;
  view_->gridSettings.spacing = 0.1;
  const int before = PixelsAt100(PointAt(1).x);
  Key(Qt::Key_Right);
  EXPECT_NEAR(PixelsAt100(PointAt(1).x), GridKeyTarget(before, 40, 1), 1);
  EXPECT_EQ(PixelsAt100(PointAt(1).x) % 40 <= 1 || PixelsAt100(PointAt(1).x) % 40 >= 39, true);
  view_->gridSettings.snap = 0;

  // F8 puts a point in the middle of the segment after the current node.
  Key(Qt::Key_F8);
  EXPECT_EQ(doc_->GetOutline().size(), 5u);

  // A selected loop moves with the arrows as a whole, by 16 pixels.
  Command(ID_EDIT_TOOL);
  const QPoint outside = At({20, 20});
  Press(outside);
  Move(outside + QPoint(300, 300));
  Release(outside + QPoint(300, 300));
  ASSERT_TRUE(doc_->Editor().HasSelection());
  const scan::Outline loop = doc_->GetOutline();
  Key(Qt::Key_Right);
  const int shift = scan::PixelsToTenthMm(16, doc_->GetDpi(), 100);
  for (std::size_t i = 0; i < loop.size(); ++i) {
    EXPECT_EQ(doc_->GetOutline()[i].x, loop[i].x + shift) << i;
    EXPECT_EQ(doc_->GetOutline()[i].y, loop[i].y) << i;
  }
}

TEST_F(ScanViewTools, TheRubberBandIsDrawnOverTheBackgroundOfTheGestureStart) {
  const QPoint from = At({20, 20}), to = from + QPoint(120, 80);
  Press(from);
  Move(from + QPoint(60, 40));
  Move(to);
  EXPECT_EQ(view_->tool, CTavikScanView::kToolSelectRect);
  // The rectangle's edge shows black.
  EXPECT_EQ(view_->GetPaintedPixel({to.x() - 1, from.y() + 30}), 0u);
  // A grid switched on during the gesture is not painted until it ends: the gesture paints only
  // its shape over what the window showed when it began.
  const int line = scan::TenthMmToPixels(127, doc_->GetDpi(), view_->zoom) - view_->GetScrollPosition().y;
  auto row = [&] {
    std::vector<unsigned> pixels;
    for (int x = to.x() + 5; x < to.x() + 105; ++x) pixels.push_back(view_->GetPaintedPixel({x, line}));
    return pixels;
  };
  const std::vector<unsigned> withoutGrid = row();
  view_->gridSettings.display = 1;
  view_->gridSettings.spacing = 0.5;
  EXPECT_EQ(row(), withoutGrid);
  Release(to);
  EXPECT_NE(row(), withoutGrid);
}

TEST_F(ScanViewTools, CursorsFollowTheToolAndZoomModes) {
  struct Case {
    unsigned command;
    Qt::CursorShape shape;
  } cases[] = {{32829, Qt::BitmapCursor}, {32831, Qt::ArrowCursor}, {32789, Qt::BitmapCursor},
               {32789, Qt::ArrowCursor}, {32804, Qt::BitmapCursor}, {32832, Qt::CrossCursor}};
  // Adjust Tilt needs a picture from a source: the symbol's blank picture takes the tilt cursor
  // through the tool itself.
  view_->SetTool(CTavikScanView::kToolTilt);
  EXPECT_EQ(Widget()->cursor().shape(), Qt::BitmapCursor);
  for (const Case& c : cases) {
    if (c.command == 32829) continue;
    Command(c.command);
    EXPECT_EQ(Widget()->cursor().shape(), c.shape) << c.command;
  }
}

TEST_F(ScanViewTools, PasteFromTheContextMenuPutsTheLoopsWhereTheMenuWasAsked) {
  const QPoint outside = At({20, 20});
  Press(outside);
  Move(outside + QPoint(300, 300));
  Release(outside + QPoint(300, 300));
  ASSERT_TRUE(doc_->Editor().HasSelection());
  Command(ID_EDIT_COPY);
  std::vector<bool> pasteOffered;
  plat::ScopedPopupMenuHook menus([&](const plat::Menu& menu) {
    pasteOffered.push_back((menu.GetMenuState(ID_EDIT_PASTE) & plat::MF_GRAYED) == 0);
    return ID_EDIT_PASTE;
  });
  const QPoint where = At({900, 400});
  plat::test::PressAt(Widget(), where, Qt::NoModifier, Qt::RightButton);
  ASSERT_EQ(pasteOffered, std::vector<bool>{true});
  ASSERT_EQ(doc_->GetOutline().size(), 8u);
  const plat::Point wanted = view_->ViewPixelsToTenthMm(view_->ToViewPixels({where.x(), where.y()}));
  int left = INT32_MAX, top = INT32_MAX;
  for (std::size_t i = 4; i < 8; ++i) left = std::min(left, doc_->GetOutline()[i].x), top = std::min(top, doc_->GetOutline()[i].y);
  EXPECT_EQ(left, wanted.x);
  EXPECT_EQ(top, wanted.y);
  EXPECT_EQ(view_->pastePoint, (plat::Point{-1, -1}));
}

}  // namespace
