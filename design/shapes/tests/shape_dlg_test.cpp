// The shape properties dialogs driven by control id: the values shown, the refusals, the
// arrow's sliders, the star's and the polygon's counts, the line width's up-down limits, the
// rotation given back as the angle, the CMYK box by model and document, the values applied in one
// undo step and the line width kept for the next shape; their pictures in build/screens.

#include <gtest/gtest.h>

#include <functional>

#include "design/document/tests/app_environment.h"
#include "design/shapes/draw_arrow.h"
#include "design/shapes/draw_bomb.h"
#include "design/shapes/draw_cloud.h"
#include "design/shapes/draw_poly.h"
#include "design/shapes/shape_dlg.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/ui/controls.h"

namespace {

using plat::Rect;

ModelFlags CmykModel() {
  for (int bit = 0; bit < kModelCount; ++bit)
    if (IsCmykModel(ModelFlags{1} << bit)) return ModelFlags{1} << bit;
  return 0;
}
ModelFlags OtherModel() {
  for (int bit = 0; bit < kModelCount; ++bit)
    if (!IsCmykModel(ModelFlags{1} << bit)) return ModelFlags{1} << bit;
  return 0;
}

template <class Dlg>
struct Driver {
  explicit Driver(std::function<void(Dlg&)> drive) : hook([drive](plat::Dialog& d) { drive(static_cast<Dlg&>(d)); }) {}
  plat::ScopedModalDialogHook hook;
};

class ShapeDialogs : public testing::Test {
 protected:
  void SetUp() override {
    PrepareTestApplication("shape_dlg_");
    theApp().m_modelFlags = CmykModel();
  }
};

TEST_F(ShapeDialogs, ArrowSlidersLineWidthAndRotation) {
  CDrawArrow arrow({1000, 1000, 1508, 1254});
  arrow.m_nKind = CDrawArrow::kRight;
  arrow.m_dHeadPosition = 37.5;  // left by the tenth handle
  arrow.m_nOutputMode = 1;
  arrow.m_nColorIndex = 15;
  arrow.m_bCmykPrint = 1;
  {
    Driver<CArrowDlg> driver([](CArrowDlg& d) {
      EXPECT_EQ(d.GetWindowText(), u"Arrow Properties");
      EXPECT_EQ(d.GetDlgItemText(CArrowDlg::IDC_WIDTH), u"2.00");
      EXPECT_EQ(d.GetDlgItemText(CArrowDlg::IDC_HEIGHT), u"1.00");
      EXPECT_EQ(d.GetDlgItemText(CArrowDlg::IDC_LINE_WIDTH), u"0.08");
      EXPECT_EQ(d.GetDlgItemText(CArrowDlg::IDC_NO_INNER_LINE), u"Fill In") << "a print document";
      EXPECT_EQ(d.ShaftText(), u"50%");
      EXPECT_EQ(d.HeadText(), u"63%") << "a right arrow's head is 100 minus its position long";
      tavik_test::SaveScreen(d, "arrow_dlg");
      // The no-inner-line box switches the line width off and on.
      d.ClickButton(CArrowDlg::IDC_NO_INNER_LINE);
      EXPECT_FALSE(d.GetDlgItem(CArrowDlg::IDC_LINE_WIDTH)->IsWindowEnabled());
      d.ClickButton(CArrowDlg::IDC_NO_INNER_LINE);
      EXPECT_TRUE(d.GetDlgItem(CArrowDlg::IDC_LINE_WIDTH)->IsWindowEnabled());
      // The up-down steps a hundredth of an inch and stops at 0.01.
      auto* spin = d.Item<plat::SpinButton>(CArrowDlg::IDC_LINE_WIDTH_SPIN);
      for (int i = 0; i < 10; ++i) spin->ClickDown();
      EXPECT_EQ(d.GetDlgItemText(CArrowDlg::IDC_LINE_WIDTH), u"0.01");
      spin->ClickUp();
      EXPECT_EQ(d.GetDlgItemText(CArrowDlg::IDC_LINE_WIDTH), u"0.02");
      // Only the body slider moves.
      d.Item<plat::Slider>(CArrowDlg::IDC_SHAFT)->Move(10);
      EXPECT_EQ(d.ShaftText(), u"80%");
      d.ClickButton(CArrowDlg::IDC_CMYK_PRINT);
      d.SetDlgItemText(CArrowDlg::IDC_ROTATION, u"-30");
      d.ClickButton(plat::IDOK);
      EXPECT_EQ(d.GetDlgItemText(CArrowDlg::IDC_ROTATION), u"330");
    });
    arrow.OnOpen(nullptr);
  }
  EXPECT_EQ(arrow.m_nAngle, 30);
  EXPECT_EQ(arrow.m_dShaftInset, 10.0);
  EXPECT_EQ(arrow.m_dHeadPosition, 37.5) << "an untouched slider keeps the fraction";
  EXPECT_EQ(arrow.m_nLineWidth, 5);
  EXPECT_EQ(arrow.m_bCmykPrint, 0);
  EXPECT_EQ(arrow.m_nColorIndex, 1) << "the process colour goes with CMYK print";
  EXPECT_EQ(DefaultShapeLineWidth(1), 5) << "the next shape in a print document";
  // A cut-only document: the CMYK box is disabled and the flag keeps its own name.
  CDrawArrow cut({0, 0, 254, 254});
  cut.m_nOutputMode = 2;
  Driver<CArrowDlg> driver([](CArrowDlg& d) {
    EXPECT_EQ(d.GetDlgItemText(CArrowDlg::IDC_NO_INNER_LINE), u"No Internal Line Set");
    EXPECT_FALSE(d.GetDlgItem(CArrowDlg::IDC_CMYK_PRINT)->IsWindowEnabled());
    d.SetDlgItemText(CArrowDlg::IDC_ROTATION, u"720");
    d.ClickButton(plat::IDOK);
  });
  cut.OnOpen(nullptr);
  EXPECT_EQ(cut.m_nAngle, 0);
  EXPECT_EQ(DefaultShapeLineWidth(2), 20) << "the cut document's own default";
}

TEST_F(ShapeDialogs, StarCountAndDepth) {
  CDrawBomb star({0, 0, 400, 400});
  star.m_dDepthY = 45;  // only the x depth shows
  star.m_nOutputMode = 1;
  tavik_test::MessageBoxes boxes;
  {
    Driver<CBombDlg> driver([](CBombDlg& d) {
      EXPECT_EQ(d.GetWindowText(), u"Star Properties");
      EXPECT_EQ(d.GetDlgItemText(CBombDlg::IDC_POINTS), u"10");
      EXPECT_EQ(d.Item<plat::Slider>(CBombDlg::IDC_DEPTH)->GetPos(), 30);
      tavik_test::SaveScreen(d, "star_dlg");
      d.SetDlgItemText(CBombDlg::IDC_POINTS, u"2");   // may begin 20-something: nothing said
      d.SetDlgItemText(CBombDlg::IDC_POINTS, u"31");  // said at once
      d.SetDlgItemText(CBombDlg::IDC_POINTS, u"");
      d.SetDlgItemText(CBombDlg::IDC_POINTS, u"12");
      auto* spin = d.Item<plat::SpinButton>(CBombDlg::IDC_LINE_WIDTH_SPIN);
      for (int i = 0; i < 10; ++i) spin->ClickDown();
      EXPECT_EQ(d.GetDlgItemText(CBombDlg::IDC_LINE_WIDTH), u"0.04") << "the star's lower limit";
      d.ClickButton(plat::IDOK);
    });
    star.OnOpen(nullptr);
  }
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].text, u"Input a number from 3 to 30");
  EXPECT_EQ(star.m_nPoints, 12u);
  EXPECT_EQ(star.m_dDepthX, 30.0);
  EXPECT_EQ(star.m_dDepthY, 45.0) << "OK without the slider keeps both depths";
  Driver<CBombDlg> driver([](CBombDlg& d) {
    d.Item<plat::Slider>(CBombDlg::IDC_DEPTH)->Move(90);
    d.ClickButton(plat::IDOK);
  });
  star.OnOpen(nullptr);
  EXPECT_EQ(star.m_dDepthX, 90.0);
  EXPECT_EQ(star.m_dDepthY, 90.0);
}

TEST_F(ShapeDialogs, PolygonCornersCmykAndRefusals) {
  CDrawPoly poly({30000, 0, 31000, 500});
  poly.m_nOutputMode = 2;
  tavik_test::MessageBoxes boxes;
  theApp().m_modelFlags = OtherModel();
  {
    Driver<CPolyDlg> driver([](CPolyDlg& d) {
      EXPECT_EQ(d.GetWindowText(), u"Polygon Properties");
      EXPECT_EQ(d.GetDlgItemText(CPolyDlg::IDC_POINTS), u"6");
      EXPECT_EQ(d.GetDlgItemText(CPolyDlg::IDC_LINE_WIDTH), u"0.08");
      EXPECT_FALSE(d.GetDlgItem(CPolyDlg::IDC_CMYK_PRINT)->IsWindowVisible());
      tavik_test::SaveScreen(d, "polygon_dlg");
      for (const char16_t* typed : {u"1", u"2", u"16", u"12"}) d.SetDlgItemText(CPolyDlg::IDC_POINTS, typed);
      d.SetDlgItemText(CPolyDlg::IDC_WIDTH, u"10.00");  // beyond the coordinate range
      d.ClickButton(plat::IDOK);
      EXPECT_TRUE(d.IsRunning());
      EXPECT_TRUE(d.GetDlgItem(CPolyDlg::IDC_WIDTH)->HasFocus());
      d.SetDlgItemText(CPolyDlg::IDC_WIDTH, u"0.50");
      d.SetDlgItemText(CPolyDlg::IDC_ROTATION, u"370");
      d.ClickButton(plat::IDOK);
    });
    poly.OnOpen(nullptr);
  }
  ASSERT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(boxes.shown[0].text, u"Input a number from 3 to 15");
  EXPECT_EQ(boxes.shown[2].text, u"Cannot display this at present size\nAdjust Size(width,length,rotation)");
  EXPECT_EQ(poly.m_nCorners, 12u);
  EXPECT_EQ(poly.m_nAngle, 350);
}

TEST_F(ShapeDialogs, BalloonSizesAndProcessColour) {
  CDrawCloud balloon({100, 100, 608, 354});
  balloon.m_nOutputMode = 1;
  balloon.m_nColorIndex = 20;
  balloon.m_bCmykPrint = 1;
  {
    Driver<CCloudDlg> driver([](CCloudDlg& d) {
      EXPECT_EQ(d.GetWindowText(), u"Talk Balloon Properties");
      EXPECT_EQ(d.GetDlgItemText(CCloudDlg::IDC_WIDTH), u"2.00");
      EXPECT_TRUE(d.GetDlgItem(CCloudDlg::IDC_CMYK_PRINT)->IsWindowEnabled());
      tavik_test::SaveScreen(d, "balloon_dlg");
      d.SetDlgItemText(CCloudDlg::IDC_WIDTH, u"0");
      d.ClickButton(CCloudDlg::IDC_CMYK_PRINT);
      d.ClickButton(CCloudDlg::IDC_NO_INNER_LINE);
      d.ClickButton(plat::IDOK);
    });
    balloon.OnOpen(nullptr);
  }
  EXPECT_EQ(balloon.m_rcBase.Width(), 0);
  EXPECT_EQ(balloon.m_rcBase.Height(), 254);
  EXPECT_EQ(balloon.m_nColorIndex, 1);
  EXPECT_EQ(balloon.m_nLineStyle, 1);
  Driver<CCloudDlg> driver([](CCloudDlg& d) {
    d.SetDlgItemText(CCloudDlg::IDC_HEIGHT, u"0");
    d.ClickButton(plat::IDOK);
  });
  balloon.OnOpen(nullptr);
  EXPECT_EQ(balloon.m_rcBase.Width(), 1) << "no size at all becomes a unit square";
  EXPECT_EQ(balloon.m_rcBase.Height(), 1);
}

}  // namespace
