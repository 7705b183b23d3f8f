// The outline-editing engine's edits: the edge cases of each edit as tables, and random edit
// sequences that must keep every loop whole or fail without a change.
#include <gtest/gtest.h>

#include <random>

#include "scan/editor/edit_bezier.h"

namespace scan {
namespace {

using P = TAG_BezierArrayEx;

// A square loop of line-to points from (0,0) to (30,30).
std::vector<P> Square() { return {{0, 0, 6}, {30, 0, 2}, {30, 30, 2}, {0, 30, 3}}; }

// Puts the points straight into the engine, with no current point and nothing selected unless the
// types say so. The shown copy starts equal to them.
CEditBezier With(std::vector<P> points) {
  CEditBezier e;
  e.m_points = std::move(points);
  e.m_shown = e.m_points;
  return e;
}

TEST(EditBezierTest, CircleOfZeroWidthOrHeightAddsNothingAndSucceeds) {
  CEditBezier e;
  EXPECT_EQ(e.AddCircle(10, 10, 10, 50), 1);
  EXPECT_EQ(e.AddCircle(10, 10, 50, 10), 1);
  EXPECT_TRUE(e.m_points.empty());
}

TEST(EditBezierTest, CircleIsThirteenPointsOfFourBezierSegments) {
  CEditBezier e = With(Square());
  e.m_points[1].type |= kSelected;
  ASSERT_EQ(e.AddCircle(0, 0, 1000, 2000), 1);
  // Four points of the square plus a start and three points for each of the four curves: 4 + 1 +
  // 12 = 17.
  ASSERT_EQ(e.m_points.size(), 17u);
  EXPECT_EQ(e.m_points[1].type & kSelected, 0u);  // the selection is cleared first
  const std::vector<P> circle(e.m_points.begin() + 4, e.m_points.end());
  // 32772 is 4 with the 0x8000 bit set, and it appears at the three nodes where one curve meets
  // the next. The last node repeats the start at (500, 0) with type 5, so the loop closes on a
  // curve.
  const std::vector<P> want = {{500, 0, 6},       {785, 16, 4},      {992, 431, 4},  {1000, 1000, 32772},
                               {992, 1569, 4},    {785, 1984, 4},    {500, 2000, 32772}, {215, 1984, 4},
                               {8, 1569, 4},      {0, 1000, 32772},  {8, 431, 4},    {215, 16, 4},
                               {500, 0, 5}};
  EXPECT_EQ(circle, want);
  EXPECT_TRUE(LoopsWellFormed(e.m_points));
}

TEST(EditBezierTest, ToggleTurnsALineIntoACurveAndBack) {
  CEditBezier e = With({{0, 0, 6}, {30, 30, 2}, {60, 0, 3}});
  e.SetCurrentPoint(0);
  ASSERT_EQ(e.ToggleStraightCurved(), 1);
  // The control points lie at the thirds of the line, (10, 10) and (20, 20), and its end changes
  // from type 2 to 4. The second toggle drops both and restores type 2; the current point still
  // names the same segment, so it is not set again.
  EXPECT_EQ(e.m_points, (std::vector<P>{{0, 0, 6}, {10, 10, 4}, {20, 20, 4}, {30, 30, 4}, {60, 0, 3}}));
  ASSERT_EQ(e.ToggleStraightCurved(), 1);
  EXPECT_EQ(e.m_points, (std::vector<P>{{0, 0, 6}, {30, 30, 2}, {60, 0, 3}}));
}

TEST(EditBezierTest, ToggleAtTheClosingPointCurvesTheImplicitClosingLine) {
  CEditBezier e = With({{0, 0, 6}, {30, 0, 2}, {30, 30, 3}});
  e.SetCurrentPoint(2);
  ASSERT_EQ(e.ToggleStraightCurved(), 1);
  // The closing line from (30, 30) to the start has no end point of its own, but a curve needs
  // one. The old closing point becomes a plain line point, and two control points and a copy of
  // the start with type 5 follow it.
  EXPECT_EQ(e.m_points, (std::vector<P>{{0, 0, 6}, {30, 0, 2}, {30, 30, 2}, {20, 20, 4}, {10, 10, 4}, {0, 0, 5}}));
  // Closing on the start now: the first segment turns.
  e.SetCurrentPoint(5);
  // Point 5 lies on the start, so the segment after it is (0, 0) to (30, 0), which gets controls
  // at (10, 0) and (20, 0).
  ASSERT_EQ(e.ToggleStraightCurved(), 1);
  EXPECT_EQ(e.m_points[1], (P{10, 0, 4}));
  EXPECT_EQ(e.m_points[3], (P{30, 0, 4}));
  EXPECT_TRUE(LoopsWellFormed(e.m_points));
}

TEST(EditBezierTest, DeletingAPoint) {
  // A currentAfter of -1 leaves the resulting index unchecked; the points themselves are compared
  // in each case.
  struct Case {
    const char* what;
    std::vector<P> points;
    int current;
    std::vector<P> after;
    int currentAfter;
  };
  // Types read as 6 start, 2 line, 3 closing line, 4 curve point and 5 closing end of a curve.
  // Merging two curves at node 3 removes it with the controls beside it, 2 and 4, so controls 1
  // and 5 shape a single curve to (6, 6). Where a closing curve goes, its two controls go too, and
  // the node before them takes type 3.
  const Case cases[] = {
      {"a node of a three-node loop removes the loop", {{0, 0, 6}, {30, 0, 2}, {30, 30, 3}, {50, 50, 6}, {60, 60, 2}, {70, 50, 2}, {60, 40, 3}}, 1,
       {{50, 50, 6}, {60, 60, 2}, {70, 50, 2}, {60, 40, 3}}, -1},
      {"the move-to point before a curve: three points go, the end node starts the loop",
       {{0, 0, 6}, {5, 5, 4}, {8, 8, 4}, {10, 10, 4}, {20, 0, 2}, {20, 20, 2}, {0, 20, 3}}, 0,
       {{10, 10, 6}, {20, 0, 2}, {20, 20, 2}, {0, 20, 3}}, 0},
      {"a closing line point: the one before closes", Square(), 3, {{0, 0, 6}, {30, 0, 2}, {30, 30, 3}}, -1},
      {"a line point", {{0, 0, 6}, {30, 0, 2}, {30, 30, 2}, {15, 40, 2}, {0, 30, 3}}, 2,
       {{0, 0, 6}, {30, 0, 2}, {15, 40, 2}, {0, 30, 3}}, 1},
      {"a curve's closing end: the node before the curve closes",
       {{0, 0, 6}, {30, 0, 2}, {30, 30, 2}, {20, 40, 4}, {10, 40, 4}, {0, 30, 5}}, 5,
       {{0, 0, 6}, {30, 0, 2}, {30, 30, 3}}, 2},
      {"a node between two curves merges them",
       {{0, 0, 6}, {1, 1, 4}, {2, 2, 4}, {3, 3, 4}, {4, 4, 4}, {5, 5, 4}, {6, 6, 4}, {7, 7, 2}, {8, 8, 3}}, 3,
       {{0, 0, 6}, {1, 1, 4}, {5, 5, 4}, {6, 6, 4}, {7, 7, 2}, {8, 8, 3}}, 0},
      {"a curve's end before a line: the line node ends the curve",
       {{0, 0, 6}, {1, 1, 4}, {2, 2, 4}, {3, 3, 4}, {7, 7, 2}, {8, 8, 3}}, 3,
       {{0, 0, 6}, {1, 1, 4}, {2, 2, 4}, {7, 7, 4}, {8, 8, 3}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CEditBezier e = With(c.points);
    e.SetCurrentPoint(c.current);
    EXPECT_EQ(e.DeleteCurrentPoint(), 1);
    EXPECT_EQ(e.m_points, c.after);
    if (c.currentAfter >= 0) {
      EXPECT_EQ(e.GetCurrentIndex(), c.currentAfter);
    }
    EXPECT_TRUE(LoopsWellFormed(e.m_points));
  }
  CEditBezier none = With(Square());
  // With no current point the deletion reports 0 instead of throwing.
  EXPECT_EQ(none.DeleteCurrentPoint(), 0);
}

TEST(EditBezierTest, AddingAPointSplitsTheSegmentAtItsMidpoint) {
  // On a curve: two straight lines through the midpoint of its end nodes.
  CEditBezier e = With({{0, 0, 6}, {0, 40, 4}, {40, 40, 4}, {40, 0, 4}, {40, -20, 2}, {0, -20, 3}});
  e.SetCurrentPoint(0);
  ASSERT_EQ(e.AddPointAfterCurrent(), 1);
  // The curve's controls are dropped: its end nodes (0, 0) and (40, 0) give the midpoint (20, 0),
  // and six points become five.
  EXPECT_EQ(e.m_points, (std::vector<P>{{0, 0, 6}, {20, 0, 2}, {40, 0, 2}, {40, -20, 2}, {0, -20, 3}}));
  // On the closing segment: the midpoint becomes the new closing point.
  e.SetCurrentPoint(4);
  ASSERT_EQ(e.AddPointAfterCurrent(), 1);
  // From (0, -20) back to (0, 0) the midpoint is (0, -10). It takes over type 3, and the former
  // closing point turns into type 2 so that the loop has one end.
  EXPECT_EQ(e.m_points.back(), (P{0, -10, 3}));
  EXPECT_EQ(e.m_points[4], (P{0, -20, 2}));
  EXPECT_TRUE(LoopsWellFormed(e.m_points));
  // Refusals: no current point, a next node on the current one, a control point.
  CEditBezier f = With({{0, 0, 6}, {0, 0, 2}, {9, 9, 3}});
  EXPECT_EQ(f.AddPointAfterCurrent(), -1);
  f.SetCurrentPoint(0);
  EXPECT_EQ(f.AddPointAfterCurrent(), -2);
  CEditBezier g = With({{0, 0, 6}, {1, 1, 4}, {2, 2, 4}, {3, 3, 4}, {4, 4, 4}, {5, 5, 4}, {6, 6, 5}});
  // Index 3 is the node between the two curves; 4 is the first control point after it, where no
  // segment starts.
  g.SetCurrentPoint(4);
  EXPECT_EQ(g.AddPointAfterCurrent(), -3);
}

TEST(EditBezierTest, PastingShiftsByTwentyOrPlacesAtThePositionWithinThePicture) {
  CEditBezier e = With(Square());
  // The rectangle holds just the corner (0, 0), yet the whole loop is selected. Selecting also
  // fills the copy buffer, so no separate copy call comes before the paste.
  ASSERT_EQ(e.SelectLoopsInRect({0, 0, 1, 1}), 1);
  EXPECT_EQ(e.m_clip.size(), 4u);
  ASSERT_EQ(e.PasteLoops(-1, -1, 1000, 1000), 1);
  EXPECT_EQ(e.m_points[4], (P{20, 20, 6 | kSelected}));
  // The shift adds up over repeated pastes, to 20 and then 40, so copies do not land on top of
  // each other.
  ASSERT_EQ(e.PasteLoops(-1, -1, 1000, 1000), 1);
  EXPECT_EQ(e.m_points[8], (P{40, 40, 6 | kSelected}));
  // A given position is where the loop's top left corner goes, and the earlier shifts play no part
  // in it.
  ASSERT_EQ(e.PasteLoops(100, 200, 1000, 1000), 1);
  EXPECT_EQ(e.m_points[12], (P{100, 200, 6 | kSelected}));
  // Beyond the picture: moved to its origin; still too big: nothing pasted.
  ASSERT_EQ(e.PasteLoops(990, 990, 1000, 1000), 1);
  // At 990 the 30-unit square would reach 1020, past 1000, so it goes to the origin. In the 20 by
  // 20 picture below it does not fit even there.
  EXPECT_EQ(e.m_points[16], (P{0, 0, 6 | kSelected}));
  EXPECT_EQ(e.PasteLoops(0, 0, 20, 20), 0);
  // The square and four successful pastes make 20 points; the refused one left nothing behind.
  EXPECT_EQ(e.m_points.size(), 20u);
  CEditBezier empty;
  EXPECT_EQ(empty.PasteLoops(-1, -1, 100, 100), 0);
}

TEST(EditBezierTest, PastingDropsBrokenLoopsOfTheCopyBuffer) {
  CEditBezier e;
  // The first loop has one control point where a curve needs two and an end, and the last point
  // has no start before it. Only the middle loop is whole, and it is pasted with the usual shift
  // of 20.
  e.m_clip = {{0, 0, 6}, {5, 5, 4}, {9, 9, 3}, {1, 1, 6}, {2, 2, 2}, {3, 3, 3}, {7, 7, 2}};
  ASSERT_EQ(e.PasteLoops(-1, -1, 100, 100), 1);
  EXPECT_EQ(e.m_points, (std::vector<P>{{21, 21, 6}, {22, 22, 2}, {23, 23, 3}}));
}

TEST(EditBezierTest, SelectionPicksWholeLoopsAndMovesThem) {
  CEditBezier e = With(Square());
  for (P p : Square()) e.m_points.push_back({p.x + 100, p.y, p.type});
  // The corners come in reverse order; put right they span 129 to 131 and 29 to 31, which takes in
  // the second square's corner (130, 30) and none of the first.
  EXPECT_EQ(e.SelectLoopsInRect({131, 31, 129, 29}), 1);  // normalised, right and bottom exclusive
  for (int i = 0; i < 8; ++i) EXPECT_EQ((e.m_points[std::size_t(i)].type & kSelected) != 0, i >= 4) << i;
  // The shown copy must follow a change of selection, not only a change of coordinates.
  EXPECT_EQ(e.m_shown, e.m_points);
  // An empty rectangle reports 0 but keeps the earlier selection, which is why the move on the
  // next line still finds the second square.
  EXPECT_EQ(e.SelectLoopsInRect({0, 0, 0, 0}), 0);
  ASSERT_EQ(e.MoveSelectedLoops(5, -5), 1);
  EXPECT_EQ(e.m_points[4], (P{105, -5, 6 | kSelected}));
  EXPECT_EQ(e.m_points[0], (P{0, 0, 6}));
  e.CopySelectionToClip();
  EXPECT_EQ(e.m_clip.size(), 4u);
  EXPECT_EQ(e.ClearSelection(), 1);
  EXPECT_EQ(e.HasSelection(), 0);
  // The result tells whether there was a selection to clear, so a second call gives 0.
  EXPECT_EQ(e.ClearSelection(), 0);
  EXPECT_EQ(e.DeleteSelectedPoints(), 0);
  e.SelectLoopsInRect({0, 0, 1, 1});
  EXPECT_EQ(e.DeleteSelectedPoints(), 1);
  EXPECT_EQ(e.m_points.size(), 4u);
}

TEST(EditBezierTest, LoopQueriesAndTheChainAroundTheCurrentPoint) {
  CEditBezier e = With({{0, 0, 6}, {10, 0, 4}, {20, 0, 4}, {30, 0, 4}, {30, 30, 2}, {0, 30, 3}});
  EXPECT_EQ(e.FindLoopStart(4), 0);
  EXPECT_EQ(e.FindLoopEnd(1), 5);
  // Nodes are points 0, 3, 4 and 5; the controls 1 and 2 are not counted.
  EXPECT_EQ(e.CountNodes(0, 5), 4);
  // Six is one past the last index; both calls throw on it instead of clamping.
  EXPECT_THROW(e.FindLoopStart(6), CInvalidArgException);
  EXPECT_THROW(e.SetCurrentPoint(6), CInvalidArgException);
  e.SetCurrentPoint(0);
  // The chain runs from the node before the current one to the node after it, with the controls
  // between. At the start it wraps back to the closing point 5.
  EXPECT_EQ(e.m_chain, (std::vector<int>{5, 0, 1, 2, 3}));
  EXPECT_EQ(e.IsCurrentNode(), 1);
  e.SetCurrentPoint(1);
  EXPECT_EQ(e.IsCurrentNode(), 0);
  // At a control point the chain is just the curve it belongs to, from end node to end node.
  EXPECT_EQ(e.m_chain, (std::vector<int>{0, 1, 2, 3}));
  e.SetCurrentPoint(3);
  EXPECT_EQ(e.IsCurrentNode(), 1);
  // The node at 3 takes the whole curve behind it and the line node 4 ahead.
  EXPECT_EQ(e.m_chain, (std::vector<int>{0, 1, 2, 3, 4}));
  e.SetCurrentPoint(5);
  EXPECT_EQ(e.m_chain, (std::vector<int>{4, 5, 0}));
  EXPECT_EQ(e.GetChainBounds(), (plat::Rect{0, 0, 30, 30}));
  int cleared = -1;
  e.SetCurrentPoint(-1, &cleared);
  // Passing -1 drops the current point, and the out argument reports that there was one; the chain
  // empties with it.
  EXPECT_EQ(cleared, 1);
  EXPECT_TRUE(e.m_chain.empty());
  EXPECT_EQ(e.GetChainBounds(), (plat::Rect{}));
  // A two-point loop: the chain keeps only points that exist.
  CEditBezier two = With({{0, 0, 6}, {4, 2, 3}});
  two.SetCurrentPoint(0);
  // In a loop of two points the neighbour on either side is the same point 1, so it stands in the
  // chain twice.
  EXPECT_EQ(two.m_chain, (std::vector<int>{1, 0, 1}));
  // The points span 0 to 4 and 0 to 2, and this small box grows by 3 on each side, while the 30 by
  // 30 box above is returned as it is.
  EXPECT_EQ(two.GetChainBounds(), (plat::Rect{-3, -3, 7, 5}));
}

TEST(EditBezierTest, OutlineLoadsStoresAndComparesTypeBytesOnly) {
  const Outline outline = {{0, 0, 6}, {30, 0, 2}, {30, 30, 3 | kSelected}};
  CEditBezier e;
  e.LoadFromOutline(outline);
  // Loading drops the selection bit, so an outline stored with selected points comes in
  // unselected.
  EXPECT_EQ(e.m_points[2].type, 3u);
  EXPECT_EQ(e.IsDifferentFrom(outline), 0);
  e.m_points[1].type |= kSelected;
  // A selection bit set here does not count as a difference, so selecting alone never makes the
  // outline look edited.
  EXPECT_EQ(e.IsDifferentFrom(outline), 0);
  // Without a current point, or when the target is where the point already is, the move returns 0;
  // 1 means that something changed.
  EXPECT_EQ(e.MoveCurrentPoint(1, 1), 0);
  e.SetCurrentPoint(1);
  EXPECT_EQ(e.MoveCurrentPoint(30, 0), 0);
  EXPECT_EQ(e.MoveCurrentPoint(31, 0), 1);
  EXPECT_EQ(e.IsDifferentFrom(outline), 1);
  Outline stored;
  e.StoreToOutline(stored);
  // Storing strips the selection bit set on point 1 above, and brings the shown copy level with
  // the points.
  EXPECT_EQ(stored, (Outline{{0, 0, 6}, {31, 0, 2}, {30, 30, 3}}));
  EXPECT_EQ(e.m_shown, e.m_points);
  // An empty polygon throws, while a single point is only refused with 0. With three points the
  // first gets type 6, the middle one 2 and the last 3.
  EXPECT_THROW(e.AddPolygon({}), CInvalidArgException);
  const plat::Point one[] = {{1, 1}};
  EXPECT_EQ(e.AddPolygon(one), 0);
  const plat::Point tri[] = {{1, 1}, {5, 1}, {5, 5}};
  EXPECT_EQ(e.AddPolygon(tri), 1);
  EXPECT_EQ(std::vector<P>(e.m_points.end() - 3, e.m_points.end()), (std::vector<P>{{1, 1, 6}, {5, 1, 2}, {5, 5, 3}}));
}

// Random edits on random outlines: every outline stays whole loops, or the edit reports failure
// and leaves the points as they were.
TEST(EditBezierTest, RandomEditSequencesKeepEveryLoopWhole) {
  // The fixed seed lets a failing run and step come back when the same build is run again.
  std::mt19937 rng(54);
  for (int run = 0; run < 300; ++run) {
    CEditBezier e;
    e.AddCircle(0, 0, 400, 300);
    const plat::Point poly[] = {{500, 0}, {700, 50}, {650, 200}, {520, 180}};
    e.AddPolygon(poly);
    for (int step = 0; step < 40; ++step) {
      const int n = int(e.m_points.size());
      // About one step in three picks a new current point, control points included; the other
      // steps go on from wherever the last edit left it.
      if (n > 0 && rng() % 3 == 0) e.SetCurrentPoint(int(rng() % unsigned(n)));
      const std::vector<P> before = e.m_points;
      // Stays 1 for the rectangle selection, whose result is not taken: it may change type bits,
      // so it is not held to the unchanged check below.
      int result = 1;
      const unsigned op = rng() % 9;
      switch (op) {
        case 0: result = e.AddPointAfterCurrent(); break;
        case 1: result = e.ToggleStraightCurved(); break;
        case 2: result = e.DeleteCurrentPoint(); break;
        case 3: result = e.AddCircle(int(rng() % 500), int(rng() % 500), int(rng() % 500), int(rng() % 500)); break;
        case 4: e.SelectLoopsInRect({int(rng() % 700), int(rng() % 300), int(rng() % 700), int(rng() % 300)}); break;
        case 5: result = e.MoveSelectedLoops(int(rng() % 21) - 10, int(rng() % 21) - 10); break;
        case 6: e.CopySelectionToClip(); result = e.PasteLoops(-1, -1, 5000, 5000); break;
        case 7: result = e.DeleteSelectedPoints(); break;
        case 8: {
          const plat::Point tri[] = {{int(rng() % 900), int(rng() % 900)}, {int(rng() % 900), 5}, {3, int(rng() % 900)}};
          result = e.AddPolygon(tri);
          break;
        }
      }
      ASSERT_TRUE(LoopsWellFormed(e.m_points)) << "run " << run << " step " << step << " edit " << op;
      // A failed edit must leave positions and type bits alike; the comparison covers the
      // selection as well.
      if (result <= 0) {
        ASSERT_EQ(e.m_points, before) << "run " << run << " step " << step;
      }
      // Deletions can leave the current index past the end, so it is dropped before the next step
      // uses it.
      if (e.GetCurrentIndex() >= int(e.m_points.size())) e.SetCurrentPoint(-1);
    }
  }
}

}  // namespace
}  // namespace scan
