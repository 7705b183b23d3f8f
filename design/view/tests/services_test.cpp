// View services: selection and its size read-out, bounds of object lists, undo steps, update
// hints, the wheel and the initial update's settings.

#include <gtest/gtest.h>

#include "design/document/draw_tool.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "design/view/tests/stand_in_objects.h"
#include "design/view/tests/view_fixture.h"
#include "platform/ui/ui_types.h"

namespace view_test {
namespace {

// Drives a live view over a document through the fixture's view_, doc_ and frame_, and compares
// what the view answers, stores in the document and reports to the frame. Lengths are in document
// units: 254 of them read as 1.00 in the size pane and cover 96 client pixels at 100 % zoom, with
// the page origin at client (50, 50). The chosen tool (CDrawTool::s_nCurrentShape) is static, so
// it outlives a single test and has to be back at 0 when one ends. The last group of tests uses
// EditingTest instead, because it needs tables that answer for their selected cells.
class ServicesTest : public ViewTest {};

// ShowSizeText takes the rectangle by reference and swaps its edges in place, so the caller's
// variable changes too. The 100 x 50 units then read as 100/254 = 0.39 and 50/254 = 0.20.
TEST_F(ServicesTest, SizeReadOutNormalisesTheCallersRectangle) {
  plat::Rect r{100, 50, 0, 0};
  view_->ShowSizeText(r);
  EXPECT_EQ(r, (plat::Rect{0, 0, 100, 50}));
  EXPECT_EQ(view_->GetObjectSizeText(), u"X=0.39 Y=0.20");
}

TEST_F(ServicesTest, RedrawAreaCoversTheHandlesOfSelectedObjects) {
  // 40 x 8 pixels at 100 %: 106 x 21 units from the page origin (client 50, 50).
  CDrawRect* obj = AddRect({0, 0, 106, 21});
  ASSERT_EQ(view_->DocToClient(obj->m_rcPosition), (plat::Rect{50, 50, 90, 58}));
  // An unselected object is widened by a single pixel on each side.
  EXPECT_EQ(view_->ObjectScreenArea(obj), (plat::Rect{49, 49, 91, 59}));
  view_->Select(obj, false, false);
  // With handles the margin is the larger of 35 pixels and a quarter of the size, plus 1. For 40 x
  // 8 pixels the quarters are 10 and 2, so 35 applies on both axes and gives 36.
  EXPECT_EQ(view_->ObjectScreenArea(obj), (plat::Rect{50 - 36, 50 - 36, 90 + 36, 58 + 36}));
  // A large object widens by a quarter of its size.
  CDrawRect* large = AddRect({0, 0, 1058, 530});  // 400 x 200 pixels
  view_->Select(large, false, false);
  // Width and height are judged separately: 400/4 + 1 = 101 pixels at the sides, 200/4 + 1 = 51
  // above and below.
  EXPECT_EQ(view_->ObjectScreenArea(large), (plat::Rect{50 - 101, 50 - 51, 450 + 101, 250 + 51}));
}

// The pane shows the bounds of the whole selection, not the last object. Together a and b span 508
// x 508 units, hence 2.00 x 2.00; b alone is 254 x 381, hence 1.00 x 1.50. The view's own text and
// the copy sent to the frame must agree, also when both become empty.
TEST_F(ServicesTest, SelectDeselectAndTheReadOut) {
  CDrawRect* a = AddRect({0, 0, 254, 127});
  CDrawRect* b = AddRect({254, 127, 508, 508});
  view_->Select(a, false, false);
  EXPECT_EQ(view_->GetObjectSizeText(), u"X=1.00 Y=0.50");
  // Selecting the only selected object again without adding clears and selects it again.
  view_->Select(a, false, false);
  EXPECT_EQ(view_->GetSelection(), std::vector<CFrame*>{a});
  view_->Select(b, true, false);
  EXPECT_EQ(view_->GetObjectSizeText(), u"X=2.00 Y=2.00");
  EXPECT_EQ(frame_.sizeText, u"X=2.00 Y=2.00");
  view_->Deselect(a);
  EXPECT_EQ(view_->GetObjectSizeText(), u"X=1.00 Y=1.50");
  view_->Deselect(a);  // not selected: nothing changes
  EXPECT_EQ(view_->GetSelection(), std::vector<CFrame*>{b});
  view_->DeselectAndRefresh(b);
  EXPECT_TRUE(view_->GetSelection().empty());
  EXPECT_EQ(view_->GetObjectSizeText(), u"");
  EXPECT_EQ(frame_.sizeText, u"");
  view_->Select(a, false, false);
  // A null object without the adding flag is the way to clear the selection.
  view_->Select(nullptr, false, false);
  EXPECT_TRUE(view_->GetSelection().empty());
  EXPECT_EQ(view_->GetObjectSizeText(), u"");
}

TEST_F(ServicesTest, DocumentRectangleRedrawIsNormalisedAndWidenedForHandles) {
  // 40 x 8 pixels given right to left: at least 35 pixels more on each side, and 1.
  EXPECT_EQ(view_->DocRectScreenArea({106, 21, 0, 0}), (plat::Rect{50 - 36, 50 - 36, 90 + 36, 58 + 36}));
  // 400 x 200 pixels: a quarter of its width and of its height.
  EXPECT_EQ(view_->DocRectScreenArea({0, 530, 1058, 0}), (plat::Rect{50 - 101, 50 - 51, 450 + 101, 250 + 51}));
}

// Selecting what is selected already, Deselect and DeselectAndRefresh each touch only their own
// read-outs: the size pane and the text tool state.
TEST_F(ServicesTest, SelectionCallsLeaveTheReadOutsTheyDoNotOwn) {
  auto owned = std::make_unique<CDrawText>(plat::Rect{0, 0, 254, 127});
  CDrawText* text = owned.get();
  doc_->AddObject(std::move(owned));
  CDrawRect* box = AddRect({0, 0, 508, 508});
  view_->Select(text, false, false);
  EXPECT_EQ(view_->GetTextToolState().m_nTextCount, 1);
  EXPECT_EQ(view_->GetObjectSizeText(), u"X=1.00 Y=0.50");
  // The position is changed behind the view's back. A fresh measurement would read X=3.00, so the
  // unchanged 1.00 below shows that selecting an object again returns before the pane is updated.
  text->m_rcPosition = {0, 0, 762, 127};
  view_->Select(text, true, true);
  EXPECT_EQ(view_->GetSelection(), std::vector<CFrame*>{text});
  EXPECT_EQ(view_->GetObjectSizeText(), u"X=1.00 Y=0.50") << "an object selected already changes nothing";
  view_->Deselect(text);
  EXPECT_EQ(view_->GetObjectSizeText(), u"");
  EXPECT_EQ(view_->GetTextToolState().m_nTextCount, 1) << "Deselect leaves the text tool state";
  view_->Select(text, true, false);
  // Text and box are now both selected and span 762 x 508 units. Once the text leaves, only the
  // box's 508 x 508 may remain in the pane.
  view_->Select(box, true, false);
  view_->DeselectAndRefresh(text);
  EXPECT_EQ(view_->GetSelection(), std::vector<CFrame*>{box});
  EXPECT_EQ(view_->GetObjectSizeText(), u"X=2.00 Y=2.00");
  EXPECT_EQ(view_->GetTextToolState().m_nTextCount, 0) << "DeselectAndRefresh counts again";
  // Adding nothing keeps the selection and only clears the size pane.
  view_->Select(nullptr, true, false);
  EXPECT_EQ(view_->GetSelection(), std::vector<CFrame*>{box});
  EXPECT_EQ(view_->GetObjectSizeText(), u"");
}

TEST_F(ServicesTest, SizeReadOutOfADragUsesTheTrackedRectangles) {
  CDrawRect* box = AddRect({0, 0, 254, 254});
  view_->Select(box, false, false);
  // The tracked rectangle is stored reversed, as a drag up and to the left leaves it, and must
  // still read as a positive 2.00 x 2.00. The flag of UpdateSizeIndicator picks between this
  // rectangle (true) and the object's resting position (false).
  box->m_rcTrackPosition = {508, 508, 0, 0};
  view_->UpdateSizeIndicator(view_->GetSelection(), true);
  EXPECT_EQ(view_->GetObjectSizeText(), u"X=2.00 Y=2.00");
  view_->UpdateSizeIndicator(view_->GetSelection(), false);
  EXPECT_EQ(view_->GetObjectSizeText(), u"X=1.00 Y=1.00");
  view_->UpdateSizeIndicator({}, false);
  EXPECT_EQ(view_->GetObjectSizeText(), u"") << "an empty list clears the pane";
}

TEST_F(ServicesTest, ListBoundsTakeEachContributionAsItStands) {
  CDrawRect* reversed = AddRect({0, 0, 10, 10});
  // Set after the object is added, so that the bounds code meets a rectangle whose edges are
  // swapped.
  reversed->m_rcPosition = {100, 100, 0, 0};
  CDrawRect* wide = AddRect({50, 50, 200, 20});
  plat::Rect out;
  ASSERT_TRUE(CTavikView::GetObjectListBounds(&out, {reversed}, 0));
  EXPECT_EQ(out, (plat::Rect{100, 100, 0, 0})) << "the first contribution is taken unchanged";
  ASSERT_TRUE(CTavikView::GetObjectListBounds(&out, {reversed, wide}, 0));
  // Edges merge one by one, smaller left and top, larger right and bottom, with no normalising
  // first: left min(100, 50) = 50, top min(100, 50) = 50, right max(0, 200) = 200, bottom max(0,
  // 20) = 20. Normalising both first would give {0, 0, 200, 100} instead.
  EXPECT_EQ(out, (plat::Rect{50, 50, 200, 20}));
}

TEST_F(ServicesTest, ListBoundsUseTheLinesStrokeAndRefuseAnEmptyList) {
  plat::Rect out{1, 2, 3, 4};
  EXPECT_FALSE(CTavikView::GetObjectListBounds(&out, {}, 0));
  // On an empty list the output keeps its old value, so callers have to look at the return value
  // before using it.
  EXPECT_EQ(out, (plat::Rect{1, 2, 3, 4}));
  CDrawRect* line = AddRect({100, 200, 500, 200}, CDrawRect::kLine);
  // The line's own rectangle has no height; only its stroke can push the bounds above and below
  // 200.
  line->m_nLineWidth = 40;
  ASSERT_TRUE(CTavikView::GetObjectListBounds(&out, {line}, 0));
  EXPECT_LT(out.top, 200);
  EXPECT_GT(out.bottom, 200);
  CDrawRect* box = AddRect({0, 0, 50, 50});
  box->m_rcTrackPosition = {600, 600, 700, 700};
  // The last argument 1 selects the tracked rectangle, 0 the position.
  ASSERT_TRUE(CTavikView::GetObjectListBounds(&out, {box}, 1));
  EXPECT_EQ(out, (plat::Rect{600, 600, 700, 700}));
}

TEST_F(ServicesTest, UndoStepsCommitOnlyChangesAndKeepFive) {
  CDrawRect* obj = AddRect({0, 0, 100, 100});
  view_->BeginUndoStep();
  view_->EndUndoStep(false);
  EXPECT_FALSE(doc_->OnUpdateEditUndo());
  view_->BeginUndoStep();
  view_->DiscardUndoStep();
  view_->EndUndoStep(true);
  EXPECT_EQ(doc_->m_undoValid[0], 1);
  // Ending with true marked slot 0 valid even after the discard, so the history is emptied for the
  // count below to start from nothing.
  doc_->ClearUndoHistory();
  for (int i = 1; i <= 6; ++i) {
    view_->BeginUndoStep();
    // The object is looked up again after every BeginUndoStep instead of trusting a pointer from
    // before the snapshot.
    obj = dynamic_cast<CDrawRect*>(doc_->GetObjects()[0].get());
    obj->Offset(10, 0);
    view_->EndUndoStep(true);
  }
  int undos = 0;
  while (doc_->OnUpdateEditUndo()) {
    doc_->OnEditUndo();
    ++undos;
  }
  EXPECT_EQ(undos, 5);
  // Six moves of 10 bring the left edge to 60. Five undos lead back to 10, not 0, since the
  // snapshot taken at 0 was pushed out by the sixth step.
  EXPECT_EQ(doc_->GetObjects()[0]->m_rcBase.left, 10) << "the oldest step went";
}

// A step ended unchanged stays pending until the next one replaces it; the snapshot keeps the
// selection, and a new step drops what could be redone.
TEST_F(ServicesTest, PendingSnapshotIsReplacedAndCarriesTheSelection) {
  AddRect({0, 0, 100, 100});
  // Fetches the object anew on each use, because an undo may put a different instance in its
  // place.
  auto first = [this] { return doc_->GetObjects()[0].get(); };
  view_->BeginUndoStep();
  first()->Offset(10, 0);
  view_->EndUndoStep(false);
  EXPECT_FALSE(doc_->OnUpdateEditUndo());
  view_->Select(first(), false, false);
  view_->BeginUndoStep();
  first()->Offset(10, 0);
  view_->EndUndoStep(true);
  doc_->OnEditUndo();
  // The first snapshot held left = 0 and the second left = 10. The object stood at 20 before the
  // undo, so 10 proves that the second one was restored.
  EXPECT_EQ(first()->m_rcBase.left, 10) << "the second snapshot, taken after the first move";
  EXPECT_EQ(view_->GetSelection(), std::vector<CFrame*>{first()});
  ASSERT_TRUE(doc_->OnUpdateEditRedo());
  view_->BeginUndoStep();
  first()->Offset(5, 0);
  view_->EndUndoStep(true);
  EXPECT_FALSE(doc_->OnUpdateEditRedo());
  EXPECT_TRUE(doc_->OnUpdateEditUndo());
  view_->Select(nullptr, false, false);
}

TEST_F(ServicesTest, RemovalHintLeavesTheViewsOwnSelectionAlone) {
  CDrawRect* a = AddRect({0, 0, 100, 100});
  view_->Select(a, false, false);
  // Hint 3 with an object takes that object out of the view's selection. The object itself stays
  // in the document, which is why it can be selected again for the real removal below.
  view_->OnUpdate(nullptr, 3, a);
  EXPECT_TRUE(view_->GetSelection().empty());
  view_->Select(a, false, false);
  doc_->Remove(a);
  EXPECT_TRUE(view_->GetSelection().empty());
}

TEST_F(ServicesTest, CursorPositionAndZoomReachTheFrame) {
  Move(At({254, 508}));
  EXPECT_EQ(frame_.cursorText, u"X=1.00 Y=2.00");
  view_->RouteCommand(ID_VIEW_ZOOM_UP);
  EXPECT_EQ(frame_.zoom, 150);
}

TEST_F(ServicesTest, CtrlWheelZoomsAroundThePointShiftDoesNothing) {
  EXPECT_TRUE(view_->OnMouseWheel(plat::MK_CONTROL, 120, {300, 300}));
  EXPECT_EQ(doc_->m_zoom, 150);
  EXPECT_EQ(frame_.zoom, 150);
  EXPECT_TRUE(view_->OnMouseWheel(plat::MK_CONTROL, -120, {300, 300}));
  EXPECT_EQ(doc_->m_zoom, 100);
  // Shift together with Ctrl makes the handler return false and leave the zoom as it is; so does a
  // drawing tool other than 0, tried next.
  EXPECT_FALSE(view_->OnMouseWheel(plat::MK_CONTROL | plat::MK_SHIFT, 120, {300, 300}));
  EXPECT_EQ(doc_->m_zoom, 100);
  CDrawTool::s_nCurrentShape = 2;
  EXPECT_FALSE(view_->OnMouseWheel(plat::MK_CONTROL, 120, {300, 300}));
  EXPECT_EQ(doc_->m_zoom, 100);
  CDrawTool::s_nCurrentShape = 0;
  // Without Ctrl the wheel scrolls three lines.
  const int before = view_->GetScrollPosition().y;
  view_->OnMouseWheel(0, -120, {300, 300});
  EXPECT_EQ(view_->GetScrollPosition().y, before + 3 * view_->GetLineStep().cy);
}

TEST_F(ServicesTest, GuideDistanceOutsideItsRangeIsReadAsTenAndStored) {
  // The constructor reads setting 85. A value out of range, here 600, is replaced by 10 and also
  // written back, so the next view reads a valid one; 25 is within range and is kept.
  theApp().SetRegSetting(85, 600);
  CTavikView other;
  EXPECT_EQ(other.m_nGuideDistance, 10);
  std::uint32_t stored = 0;
  theApp().GetRegSetting(85, &stored);
  EXPECT_EQ(stored, 10u);
  theApp().SetRegSetting(85, 25);
  CTavikView third;
  EXPECT_EQ(third.m_nGuideDistance, 25);
}

TEST_F(ServicesTest, InitialUpdateAppliesTheStoredZoomAndSelectsTheSelectTool) {
  // Only the document's field is set here; the view takes the zoom over in OnInitialUpdate.
  doc_->m_zoom = 200;
  CDrawTool::s_nCurrentShape = 2;
  view_->OnInitialUpdate();
  EXPECT_EQ(view_->GetZoom(), 200);
  EXPECT_EQ(CDrawTool::s_nCurrentShape, 0);
  // At 200 % the 254 units cover 2 x 96 = 192 pixels, counted from the page origin at 50 and moved
  // by the scroll position.
  EXPECT_EQ(view_->DocToClient(plat::Point{254, 254}).x, 50 + 192 - view_->GetScrollPosition().x);
}

}  // namespace
}  // namespace view_test

namespace view_test {
namespace {

TEST_F(ServicesTest, ResetZoomReturnsToOneHundredPercentAtTheOriginForRealPages) {
  view_->SetZoomPercent(200);
  view_->ScrollToDevicePos(100, 80);
  // Page sizes are in tenths of a millimetre, so 9 is 0.9 mm and ResetZoom does nothing, while
  // 1000 is a 100 mm page.
  doc_->m_pageWidth = 9;
  view_->ResetZoom();
  EXPECT_EQ(doc_->m_zoom, 200) << "a page under 1 mm is left alone";
  doc_->m_pageWidth = 1000;
  view_->ResetZoom();
  EXPECT_EQ(doc_->m_zoom, 100);
  EXPECT_EQ(view_->GetZoom(), 100);
  EXPECT_EQ(view_->GetScrollPosition(), (plat::Point{0, 0}));
}

}  // namespace
}  // namespace view_test

namespace view_test {
namespace {

// Builds on EditingTest because the question about selected cells is answered through the traits
// registered for CTestTable.
class TableCellSelectionTest : public EditingTest {};

// Exactly two entries, the first a table with exactly one selected cell; the second is not asked.
TEST_F(TableCellSelectionTest, TwoEntriesFirstATableWithOneSelectedCell) {
  auto* table = Add<CTestTable>({0, 0, 500, 500});
  auto* other = Add<CTestTable>({600, 0, 900, 300});
  CDrawRect* box = AddRect({0, 600, 100, 700});
  struct Case {
    std::vector<CFrame*> selection;
    int selectedCells;
    bool cellSelection;
  };
  // The pair {table, other} holds although the second table has no selected cell, and {box, table}
  // fails although it has the same members as the first case: position in the selection decides.
  const Case cases[] = {
      {{table, box}, 1, true},         {{table, other}, 1, true},  {{table, box}, 2, false},
      {{table, box}, 0, false},        {{table}, 1, false},        {{box, table}, 1, false},
      {{table, box, other}, 1, false},
  };
  for (const Case& c : cases) {
    table->selectedCells = c.selectedCells;
    view_->Select(nullptr, false, false);
    // Objects are added one at a time, so the selection has the order of the case's list.
    for (CFrame* o : c.selection) view_->Select(o, true, false);
    EXPECT_EQ(view_->IsTableCellSelection(), c.cellSelection) << c.selection.size() << " " << c.selectedCells;
  }
  view_->Select(nullptr, false, false);
}

}  // namespace
}  // namespace view_test
