// The editor's drawing for the view on a raster device: handles by kind and selection, the
// chain's current segment in red, and selected loops drawn at an offset.
#include <gtest/gtest.h>

#include "platform/gdi/dc.h"
#include "scan/editor/edit_bezier.h"

namespace scan {
namespace {

constexpr plat::ColorRef kWhite = plat::Rgb(255, 255, 255), kRed = plat::Rgb(255, 0, 0), kBlue = plat::Rgb(0, 0, 255),
                         kGreen = plat::Rgb(0, 164, 0), kBlack = plat::Rgb(0, 0, 0);

// At 254 dpi and zoom 100 a tenth of a millimetre is one pixel.
constexpr unsigned kDpi = 254;

plat::Dc White(int w, int h) {
  plat::Dc dc = plat::Dc::CreateRaster(w, h);
  dc.FillSolidRect({0, 0, w, h}, kWhite);
  return dc;
}

CEditBezier Loop() {
  CEditBezier e;
  // Move-to, a Bezier segment, a line back closing the loop.
  e.m_points = {{20, 20, 6}, {40, 10, 4}, {60, 10, 4}, {80, 20, 4}, {50, 60, 3}};
  e.m_shown = e.m_points;
  return e;
}

TEST(EditBezierDrawTest, HandlesShowNodesControlPointsAndTheSelection) {
  plat::Dc dc = White(120, 90);
  CEditBezier e = Loop();
  e.m_shown[4].type |= kSelected;
  e.DrawAllPoints(dc, kDpi, 100);
  EXPECT_EQ(dc.GetPixel(17, 20), kRed) << "a square's left side on the move-to point";
  EXPECT_EQ(dc.GetPixel(77, 20), kRed) << "the Bezier's end point is a node";
  EXPECT_EQ(dc.GetPixel(80, 20), kBlack) << "inside a node's square the outline shows";
  EXPECT_EQ(dc.GetPixel(40, 7), kBlue) << "a control point's circle";
  EXPECT_EQ(dc.GetPixel(50, 60), kGreen) << "a selected point's handle is filled";
  EXPECT_EQ(dc.GetPixel(35, 40), kBlack) << "the closing line back to the start";
  EXPECT_EQ(dc.GetPixel(5, 85), kWhite);
}

TEST(EditBezierDrawTest, TheChainDrawsTheSegmentAfterTheCurrentPointInRed) {
  plat::Dc dc = White(120, 90);
  CEditBezier e = Loop();
  e.SetCurrentPoint(3);  // the Bezier's end: the line to (50, 60) follows
  e.DrawChain(dc, kDpi, 100, false);
  EXPECT_EQ(dc.GetPixel(65, 40), kRed);
  EXPECT_EQ(dc.GetPixel(80, 20), kRed) << "the current point's handle, filled";
  // Nothing drawn without a current point; the dotted chain only when asked.
  plat::Dc none = White(120, 90);
  e.SetCurrentPoint(-1);
  e.DrawChain(none, kDpi, 100, false);
  e.SetCurrentPoint(0);
  e.DrawChainDotted(none, kDpi, 100, false);
  for (int x = 0; x < 120; x += 3)
    for (int y = 0; y < 90; y += 3) ASSERT_EQ(none.GetPixel(x, y), kWhite);
  e.DrawChainDotted(none, kDpi, 100, true);
  int black = 0;
  for (int x = 20; x < 50; ++x) black += none.GetPixel(x, 20 + (x - 20) * 40 / 30) == kBlack;
  EXPECT_GT(black, 0);
}

TEST(EditBezierDrawTest, SelectedLoopsAreDrawnShiftedAndOthersNot) {
  plat::Dc dc = White(200, 120);
  CEditBezier e = Loop();
  for (TAG_BezierArrayEx p : std::vector<TAG_BezierArrayEx>{{120, 80, 6}, {150, 80, 2}, {150, 100, 3}}) e.m_points.push_back(p);
  e.SelectLoopsInRect({0, 0, 30, 30});
  e.DrawSelectedLoops(dc, kDpi, 100, 10, 5, kBlue);
  EXPECT_EQ(dc.GetPixel(60, 65), kBlue) << "the closing point (50, 60) moved by (10, 5)";
  EXPECT_EQ(dc.GetPixel(135, 80), kWhite) << "the unselected loop";
}

}  // namespace
}  // namespace scan
