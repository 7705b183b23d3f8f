// Placement on the tape: rows and columns across the usable width with their gaps, the start at
// the first object, split pages, the stop at the coordinate limit, cut frames that widen a text
// box's extent (alone and inside a group), the preview's flow into a list, groups made of a list
// and the page length fitted to the objects.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "design/document/draw_rect.h"
#include "design/document/group_frame.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "design/view/tests/view_fixture.h"

// The cut frame a text box owns, as the cutting module's class answers the registry.
class CLayoutCutFrame : public CDrawRect {
  PLAT_SERIAL(CLayoutCutFrame, CDrawRect, 0)

 public:
  using CDrawRect::CDrawRect;
};

namespace view_test {
namespace {

using plat::Rect;

class TapeLayoutTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    RegisterObjectTraits(CLayoutCutFrame::runtimeClass,
                         {.kinds = {ObjectKind::CutFrame}, .createOutline = [](const Rect& r) -> std::unique_ptr<CFrame> {
                            return std::make_unique<CLayoutCutFrame>(r);
                          }});
    RegisterTextObjectTraits();
    doc_->m_layoutMode = 0;
  }
  void TearDown() override {
    UnregisterObjectTraits(CLayoutCutFrame::runtimeClass);
    ViewTest::TearDown();
  }
  // Rectangles of w x h somewhere off the tape, to be placed.
  static CTavikDoc::ObjectList Boxes(int count, int w, int h) {
    CTavikDoc::ObjectList list;
    for (int i = 0; i < count; ++i) list.push_back(std::make_unique<CDrawRect>(Rect{500 + i, 700, 500 + i + w, 700 + h}));
    return list;
  }
  std::vector<plat::Point> PlacedCorners() const {
    std::vector<plat::Point> corners;
    for (const auto& obj : doc_->GetObjects()) corners.push_back({obj->m_rcPosition.left, obj->m_rcPosition.top});
    return corners;
  }
  // A text box with its square cut frame `margin` units outside it.
  static std::unique_ptr<CDrawText> CutText(const Rect& r, double margin) {
    auto text = std::make_unique<CDrawText>(r);
    text->m_bSquareCut = 1;
    text->m_dCutMarginX = text->m_dCutMarginY = margin;
    return text;
  }
};

TEST_F(TapeLayoutTest, RowsAndColumnsFillTheWidthThenAdvance) {
  struct Case {
    int orientation, w, h;
    std::vector<plat::Point> expected;
  } cases[] = {
      {1, 100, 50, {{0, 0}, {110, 0}, {0, 60}}},
      {2, 100, 100, {{0, 0}, {0, 110}, {110, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    doc_->RemoveObjects(doc_->GetObjectPointers());
    doc_->m_orientation = c.orientation;
    doc_->m_pageWidth = 240;
    CTavikDoc::ObjectList list = Boxes(3, c.w, c.h);
    EXPECT_EQ(view_->PlaceObjectsOnTape(list, 10, 10, false, false), 0);
    EXPECT_EQ(PlacedCorners(), c.expected);
    EXPECT_EQ(view_->GetSelection().size(), 3u);
    for (const auto& entry : list) EXPECT_EQ(entry, nullptr);  // the document took every one
  }
}

TEST_F(TapeLayoutTest, LowestBottomCountsOverEveryRowPlacedSoFar) {
  doc_->m_orientation = 1;
  doc_->m_pageWidth = 240;
  CTavikDoc::ObjectList list;
  for (int h : {200, 50, 50, 50}) list.push_back(std::make_unique<CDrawRect>(Rect{0, 0, 100, h}));
  view_->PlaceObjectsOnTape(list, 10, 10, false, false);
  // The tall first object pushes every later row below itself.
  EXPECT_EQ(PlacedCorners(), (std::vector<plat::Point>{{0, 0}, {110, 0}, {0, 210}, {110, 210}}));
}

TEST_F(TapeLayoutTest, UsableWidthOfSplitPages) {
  doc_->m_pageWidth = 500;
  doc_->m_layoutMode = 0;
  EXPECT_EQ(CTavikView::GetUsableTapeWidth(*doc_), 500);
  doc_->m_layoutMode = 1;
  doc_->m_stripCount = 3;
  EXPECT_EQ(CTavikView::GetUsableTapeWidth(*doc_), 1300);
  doc_->m_stripCount = 2;
  EXPECT_EQ(CTavikView::GetUsableTapeWidth(*doc_), 900);
  // Two strips of 500 hold four objects of 200 in one row.
  doc_->m_orientation = 1;
  CTavikDoc::ObjectList list = Boxes(5, 200, 50);
  view_->PlaceObjectsOnTape(list, 10, 10, false, false);
  EXPECT_EQ(PlacedCorners().back(), (plat::Point{0, 60}));
  EXPECT_EQ(PlacedCorners()[3], (plat::Point{630, 0}));
}

TEST_F(TapeLayoutTest, StartAtTheFirstObject) {
  struct Case {
    int orientation;
    Rect first;
    plat::Point start;
  } cases[] = {
      {1, {-30, 40, 70, 90}, {0, 40}},
      {2, {-30, 40, 70, 90}, {0, 40}},
      // Reaching past the usable width: the next column (row) starts beyond the first object.
      {2, {50, 40, 150, 300}, {150, 0}},
      {1, {40, 50, 300, 150}, {0, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    doc_->RemoveObjects(doc_->GetObjectPointers());
    doc_->m_orientation = c.orientation;
    doc_->m_pageWidth = 240;
    CTavikDoc::ObjectList list;
    list.push_back(std::make_unique<CDrawRect>(c.first));
    view_->PlaceObjectsOnTape(list, 10, 10, true, false);
    EXPECT_EQ(PlacedCorners().front(), c.start);
  }
}

TEST_F(TapeLayoutTest, SelectionIsKeptOnlyWhenAsked) {
  CDrawRect* earlier = AddRect({0, 0, 10, 10});
  view_->Select(earlier, false, false);
  CTavikDoc::ObjectList list = Boxes(1, 10, 10);
  view_->PlaceObjectsOnTape(list, 10, 10, false, true);
  EXPECT_TRUE(view_->IsSelected(earlier));
  CTavikDoc::ObjectList none;
  EXPECT_EQ(view_->PlaceObjectsOnTape(none, 10, 10, false, false), 0);
  EXPECT_TRUE(view_->GetSelection().empty());
}

TEST_F(TapeLayoutTest, StopsAtTheCoordinateLimit) {
  doc_->m_orientation = 2;
  doc_->m_pageWidth = 100;
  // Columns of 10000 along the tape: the fourth would end beyond 32000.
  CTavikDoc::ObjectList list = Boxes(5, 10000, 80);
  EXPECT_EQ(view_->PlaceObjectsOnTape(list, 10, 10, false, false), 1);
  EXPECT_EQ(doc_->GetObjects().size(), 3u);
  ASSERT_NE(list[3], nullptr);
  EXPECT_EQ(list[3]->m_rcPosition.left, 30030);  // moved, not placed
  EXPECT_EQ(list[4]->m_rcPosition.left, 504);    // not touched
}

TEST_F(TapeLayoutTest, CutFramesWidenTheLayoutExtent) {
  doc_->m_orientation = 1;
  doc_->m_pageWidth = 1000;
  CTavikDoc::ObjectList list;
  list.push_back(CutText({300, 300, 400, 350}, 20));
  auto group = std::make_unique<CGroupFrame>();
  group->AddMember(std::make_unique<CDrawRect>(Rect{0, 0, 50, 50}));
  group->AddMember(CutText({60, 0, 110, 50}, 20));
  list.push_back(std::move(group));
  list.push_back(std::make_unique<CDrawRect>(Rect{0, 0, 10, 10}));
  EXPECT_EQ(CTavikView::GetLayoutExtent(list[0].get()), (Rect{280, 280, 420, 370}));
  EXPECT_EQ(CTavikView::GetLayoutExtent(list[1].get()), (Rect{0, -20, 130, 70}));
  view_->PlaceObjectsOnTape(list, 10, 10, false, false);
  const auto& placed = doc_->GetObjects();
  // The text box sits inside its cut frame; the next object follows the frame, not the box.
  EXPECT_EQ(placed[0]->m_rcPosition, (Rect{20, 20, 120, 70}));
  EXPECT_EQ(placed[1]->m_rcPosition.left, 150);
  EXPECT_EQ(placed[1]->m_rcPosition.top, 20);
  EXPECT_EQ(placed[2]->m_rcPosition.left, 290);
}

TEST_F(TapeLayoutTest, FlowIntoAListLeavesTheDocumentAlone) {
  CTavikDoc::ObjectList source = Boxes(3, 100, 50), preview;
  // 24 mm across: the third box starts a new row, cut frames play no part.
  source.push_back(CutText({0, 0, 100, 50}, 20));
  EXPECT_EQ(CTavikView::FlowObjectsOnTape(source, preview, 24, 1, 10, 10), 0);
  ASSERT_EQ(preview.size(), 4u);
  EXPECT_EQ(preview[2]->m_rcPosition, (Rect{0, 60, 100, 110}));
  EXPECT_EQ(preview[3]->m_rcPosition, (Rect{110, 60, 210, 110}));
  EXPECT_TRUE(doc_->GetObjects().empty());
  CTavikDoc::ObjectList empty, none;
  EXPECT_EQ(CTavikView::FlowObjectsOnTape(empty, none, 24, 1, 10, 10), 0);
  // Along the tape up to the limit: what does not fit stays behind.
  CTavikDoc::ObjectList longOnes = Boxes(4, 100, 12000), kept;
  EXPECT_EQ(CTavikView::FlowObjectsOnTape(longOnes, kept, 10, 1, 10, 10), 1);
  EXPECT_EQ(kept.size(), 2u);
}

TEST_F(TapeLayoutTest, GroupOfAListPlacesMembersByFractions) {
  CTavikDoc::ObjectList none;
  EXPECT_EQ(CTavikView::MakeGroupFromList(none), nullptr);
  CTavikDoc::ObjectList list;
  list.push_back(std::make_unique<CDrawRect>(Rect{0, 0, 200, 100}));
  list.push_back(std::make_unique<CDrawRect>(Rect{50, 25, 150, 75}));
  auto group = CTavikView::MakeGroupFromList(list);
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(list.empty());
  ASSERT_EQ(group->Members().size(), 2u);
  const CFrame& inner = *group->Members()[1];
  EXPECT_DOUBLE_EQ(inner.m_dGroupLeft, 0.25);
  EXPECT_DOUBLE_EQ(inner.m_dGroupTop, 0.25);
  EXPECT_DOUBLE_EQ(inner.m_dGroupRight, 0.75);
  EXPECT_DOUBLE_EQ(inner.m_dGroupBottom, 0.75);
}

TEST_F(TapeLayoutTest, FitTapeLengthFollowsTheObjects) {
  theApp().m_modelFlags = Flag(ModelBit::QLPK9);
  theApp().AppDevMode = nullptr;
  doc_->m_orientation = 1;
  doc_->m_pageWidth = 500;
  doc_->m_pageLength = 800;
  doc_->UpdatePageUnits();
  doc_->SetModifiedFlag(false);
  view_->FitTapeLength();
  EXPECT_EQ(doc_->m_pageLength, 100);  // an empty label: the shortest tape
  EXPECT_EQ(doc_->m_pageWidth, 500);   // no printer bound: the width stays
  EXPECT_TRUE(doc_->IsModified());
  AddRect({0, 0, 100, 4995});
  doc_->SetModifiedFlag(false);
  doc_->m_pageLength = 5018;  // the same millimetres: not a change
  doc_->UpdatePageUnits();
  view_->FitTapeLength();
  EXPECT_EQ(doc_->m_pageLength, 5015);
  EXPECT_FALSE(doc_->IsModified());
}

}  // namespace
}  // namespace view_test
