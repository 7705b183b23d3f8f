// The shape properties dialogs driven by control id: the values shown, the refusals, the
// arrow's sliders, the star's and the polygon's counts, the line width's up-down limits, the
// rotation given back as the angle, the CMYK box by model and document, the values applied in one
// undo step and the line width kept for the next shape; the warning stripe's dialog with its cut
// frame boxes and colour lists; their pictures in build/screens.

#include <gtest/gtest.h>

#include <functional>

#include "design/shell/dialogs/color_combo.h"
#include "design/document/tests/app_environment.h"
#include "design/shapes/draw_arrow.h"
#include "design/shapes/draw_bomb.h"
#include "design/shapes/draw_cloud.h"
#include "design/shapes/draw_poly.h"
#include "design/shapes/shape_dlg.h"
#include "design/shapes/draw_tora.h"
#include "design/shapes/tora_dlg.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/ui/controls.h"
#include "platform/ui/paint_surface.h"

namespace {

using plat::Rect;

// Opens the dialogs mostly through a shape's OnOpen while a Driver plays the user: it reads the
// controls, types, clicks and ends the dialog, and the test then checks the shape's fields. The
// view passed is null throughout, so the output mode comes from the shape's own field. The fixture
// starts each test with a CMYK model, and tests that need another replace it before opening a
// dialog, because the flags are copied into the dialog at that moment.
ModelFlags CmykModel() {
  for (int bit = 0; bit < kModelCount; ++bit)
    if (IsCmykModel(ModelFlags{1} << bit)) return ModelFlags{1} << bit;
  return 0;
}
// The lowest single-bit model without CMYK print, or 0 when there is none. With it the dialogs
// hide the CMYK box, where a cut-only document merely disables it.
ModelFlags OtherModel() {
  for (int bit = 0; bit < kModelCount; ++bit)
    if (!IsCmykModel(ModelFlags{1} << bit)) return ModelFlags{1} << bit;
  return 0;
}

// Runs the given function on the modal dialog that opens while this object lives, so it must be
// declared before OnOpen or DoModal is called. The cast is unchecked: Dlg has to be the class that
// really opens. Tests that open several dialogs put a driver in a block of its own to end it
// before the next one starts.
template <class Dlg>
struct Driver {
  explicit Driver(std::function<void(Dlg&)> drive) : hook([drive](plat::Dialog& d) { drive(static_cast<Dlg&>(d)); }) {}
  plat::ScopedModalDialogHook hook;
};

class ShapeDialogs : public testing::Test {
 protected:
  void SetUp() override {
    // The tests count on starting defaults for the settings, such as a line width of 20 units,
    // which the arrow test still expects for cut documents at its end.
    PrepareTestApplication("shape_dlg_");
    theApp().m_modelFlags = CmykModel();
  }
};

TEST_F(ShapeDialogs, ArrowSlidersLineWidthAndRotation) {
  CDrawArrow arrow({1000, 1000, 1508, 1254});
  arrow.m_nKind = CDrawArrow::kRight;
  arrow.m_dHeadPosition = 37.5;  // left by the tenth handle
  arrow.m_nOutputMode = 1;
  // A process colour, so that clearing the CMYK box has a colour to replace.
  arrow.m_nColorIndex = 15;
  arrow.m_bCmykPrint = 1;
  {
    Driver<CArrowDlg> driver([](CArrowDlg& d) {
      EXPECT_EQ(d.GetWindowText(), u"Arrow Properties");
      EXPECT_EQ(d.GetDlgItemText(CArrowDlg::IDC_WIDTH), u"2.00");
      EXPECT_EQ(d.GetDlgItemText(CArrowDlg::IDC_HEIGHT), u"1.00");
      // The default of 20 units is 0.0787 inch, shown with two decimals.
      EXPECT_EQ(d.GetDlgItemText(CArrowDlg::IDC_LINE_WIDTH), u"0.08");
      EXPECT_EQ(d.GetDlgItemText(CArrowDlg::IDC_NO_INNER_LINE), u"Fill In") << "a print document";
      // The slider's value is the inset on each side: the default 25 leaves 100 - 2 * 25 percent
      // for the shaft.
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
      // Seven clicks lead from 0.08 to 0.01, and the other three must change nothing.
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
      // OK writes the reduced rotation back to its box, which can still be read here after the
      // click.
      EXPECT_EQ(d.GetDlgItemText(CArrowDlg::IDC_ROTATION), u"330");
    });
    arrow.OnOpen(nullptr);
  }
  // 330 clockwise is stored as 360 - 330.
  EXPECT_EQ(arrow.m_nAngle, 30);
  EXPECT_EQ(arrow.m_dShaftInset, 10.0);
  EXPECT_EQ(arrow.m_dHeadPosition, 37.5) << "an untouched slider keeps the fraction";
  // 0.02 inch is 5.08 units, rounded to 5.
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
    // Two full turns reduce to 0, which must be stored as 0 and not as 360.
    d.SetDlgItemText(CArrowDlg::IDC_ROTATION, u"720");
    d.ClickButton(plat::IDOK);
  });
  cut.OnOpen(nullptr);
  EXPECT_EQ(cut.m_nAngle, 0);
  // The arrow above stored its 5 for output mode 1 only; this one writes its own 20 back for mode
  // 2.
  EXPECT_EQ(DefaultShapeLineWidth(2), 20) << "the cut document's own default";
}

TEST_F(ShapeDialogs, StarCountAndDepth) {
  CDrawBomb star({0, 0, 400, 400});
  star.m_dDepthY = 45;  // only the x depth shows
  star.m_nOutputMode = 1;
  // Collects the texts of the message boxes, so that the test can count them after the dialog has
  // closed.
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
      // Four clicks reach 0.04 from 0.08; the rest show that the star stops there, while the arrow
      // goes down to 0.01.
      for (int i = 0; i < 10; ++i) spin->ClickDown();
      EXPECT_EQ(d.GetDlgItemText(CBombDlg::IDC_LINE_WIDTH), u"0.04") << "the star's lower limit";
      d.ClickButton(plat::IDOK);
    });
    star.OnOpen(nullptr);
  }
  // One message for 31 and one for the empty box, which counts as 0. The 2 and the 12 bring none.
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].text, u"Input a number from 3 to 30");
  EXPECT_EQ(star.m_nPoints, 12u);
  EXPECT_EQ(star.m_dDepthX, 30.0);
  EXPECT_EQ(star.m_dDepthY, 45.0) << "OK without the slider keeps both depths";
  Driver<CBombDlg> driver([](CBombDlg& d) {
    // Moving the slider overwrites both depths, so the 45 kept by the first OK is lost here.
    d.Item<plat::Slider>(CBombDlg::IDC_DEPTH)->Move(90);
    d.ClickButton(plat::IDOK);
  });
  star.OnOpen(nullptr);
  EXPECT_EQ(star.m_dDepthX, 90.0);
  EXPECT_EQ(star.m_dDepthY, 90.0);
}

TEST_F(ShapeDialogs, PolygonCornersCmykAndRefusals) {
  // Placed far to the right, so that a moderate width is enough to leave the coordinate range.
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
      // The 1 may begin a number from 10 to 15 and passes in silence. The 2 cannot begin an
      // allowed number, unlike in the star's box, so it is refused at once, as is 16.
      for (const char16_t* typed : {u"1", u"2", u"16", u"12"}) d.SetDlgItemText(CPolyDlg::IDC_POINTS, typed);
      // 10 inches are 2540 units, which from the left edge at 30000 reach 32540.
      d.SetDlgItemText(CPolyDlg::IDC_WIDTH, u"10.00");  // beyond the coordinate range
      d.ClickButton(plat::IDOK);
      // A refused OK leaves the dialog open with the focus on the width, so the same run can
      // correct the value and try again.
      EXPECT_TRUE(d.IsRunning());
      EXPECT_TRUE(d.GetDlgItem(CPolyDlg::IDC_WIDTH)->HasFocus());
      d.SetDlgItemText(CPolyDlg::IDC_WIDTH, u"0.50");
      d.SetDlgItemText(CPolyDlg::IDC_ROTATION, u"370");
      d.ClickButton(plat::IDOK);
    });
    poly.OnOpen(nullptr);
  }
  // Two messages come from the corner count and the third from the refused size.
  ASSERT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(boxes.shown[0].text, u"Input a number from 3 to 15");
  EXPECT_EQ(boxes.shown[2].text, u"Cannot display this at present size\nAdjust Size(width,length,rotation)");
  EXPECT_EQ(poly.m_nCorners, 12u);
  // 370 reduces to 10, and 360 - 10 is stored.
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
      // A single side of 0 is accepted: the balloon becomes a line of no width and keeps its
      // height of 254.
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
    // The width is still 0 from the first dialog, so now both sides are 0.
    d.SetDlgItemText(CCloudDlg::IDC_HEIGHT, u"0");
    d.ClickButton(plat::IDOK);
  });
  balloon.OnOpen(nullptr);
  EXPECT_EQ(balloon.m_rcBase.Width(), 1) << "no size at all becomes a unit square";
  EXPECT_EQ(balloon.m_rcBase.Height(), 1);
}

// The previews show the outer outline inside a black frame 2 pixels in, on white: drawn here on a
// surface of 150 x 100 pixels, the inside (2, 2)-(148, 98), with corners worked out by hand. A
// point of the outline is black within a pixel of where it falls; the points off it are white.
struct PreviewCheck {
  std::vector<plat::Point> outline, off;
};
void ExpectPreview(const CShapeDlg& d, const PreviewCheck& check) {
  // The surface starts in a colour that is neither black nor white, so a white corner proves that
  // DrawPreview paints the background itself.
  plat::PaintSurface surface({150, 100}, RGB(10, 20, 30));
  d.DrawPreview(surface);
  EXPECT_EQ(surface.GetPixel({0, 0}), RGB(255, 255, 255));
  EXPECT_EQ(surface.GetPixel({2, 50}), RGB(0, 0, 0)) << "the frame";
  for (plat::Point p : check.outline) {
    // Looks at the 3 x 3 pixels around the point, which allows for rounding in the hand-worked
    // corners and in the line drawing.
    bool black = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) black = black || surface.GetPixel({p.x + dx, p.y + dy}) == RGB(0, 0, 0);
    EXPECT_TRUE(black) << p.x << "," << p.y;
  }
  // No tolerance here, so these points have to lie clear of the outline by more than its rounding.
  for (plat::Point p : check.off) EXPECT_EQ(surface.GetPixel(p), RGB(255, 255, 255)) << p.x << "," << p.y;
}

TEST_F(ShapeDialogs, PreviewsFollowTheValues) {
  CDrawArrow arrow({0, 0, 508, 254});
  arrow.m_nKind = CDrawArrow::kRight;
  // The position counts from the left, so 75 gives a right arrow a head of 100 - 75 percent.
  arrow.m_dHeadPosition = 75;
  arrow.m_dShaftInset = 20;
  {
    Driver<CArrowDlg> driver([](CArrowDlg& d) {
      EXPECT_EQ(d.Item<plat::StaticControl>(CArrowDlg::IDC_PICTURE)->bitmapResource(), CArrowDlg::IDB_RIGHT_ARROW);
      // A right arrow whose head is 25% long: the head's back at x = 148 - 36, its point at
      // (148, 50), the shaft 19 pixels in from the top and the bottom.
      ExpectPreview(d, {{{112, 21}, {60, 21}, {60, 79}, {112, 10}, {112, 90}, {130, 26}}, {{60, 40}, {125, 8}}});
      d.Item<plat::Slider>(CArrowDlg::IDC_SHAFT)->Move(40);  // the shaft now 38 pixels in
      // The inset is 40% of 96 pixels, about 38, which puts the shaft's edges at y = 40 and y =
      // 60. The old edge at (60, 21) must be gone, so the picture follows the slider before OK.
      ExpectPreview(d, {{{112, 40}, {60, 40}, {60, 60}, {112, 30}}, {{60, 21}, {60, 50}}});
      // Cancel closes the dialog without applying the values tried out here.
      d.ClickButton(plat::IDCANCEL);
    });
    arrow.OnOpen(nullptr);
  }
  // Keeps the defaults of a new arrow: kind left, head position 25 and shaft inset 25.
  CDrawArrow left({0, 0, 508, 254});
  {
    Driver<CArrowDlg> driver([](CArrowDlg& d) {
      EXPECT_EQ(d.Item<plat::StaticControl>(CArrowDlg::IDC_PICTURE)->bitmapResource(), CArrowDlg::IDB_LEFT_ARROW);
      // The head 25% from the left edge (x = 38), the shaft 24 pixels in.
      ExpectPreview(d, {{{38, 26}, {100, 26}, {38, 10}, {100, 74}}, {{100, 50}, {20, 10}}});
      d.ClickButton(plat::IDCANCEL);
    });
    left.OnOpen(nullptr);
  }
  // The shape is square, but its preview takes the proportions of the frame, so the corners lie on
  // an ellipse.
  CDrawPoly poly({0, 0, 400, 400});
  {
    Driver<CPolyDlg> driver([](CPolyDlg& d) {
      // Six corners on the ellipse of the inside, centre (75, 50), half axes 73 and 48: upright
      // sides at x = 138 and x = 11.
      ExpectPreview(d, {{{138, 50}, {11, 50}}, {{75, 50}, {130, 10}}});
      d.SetDlgItemText(CPolyDlg::IDC_POINTS, u"4");  // a diamond on the middles of the frame's sides
      // The points are the middles of two sides: from (75, 2) to (148, 50) the middle is about
      // (111, 26). The hexagon's upright sides must have gone.
      ExpectPreview(d, {{{111, 26}, {39, 74}}, {{138, 50}, {11, 50}}});
      d.ClickButton(plat::IDCANCEL);
    });
    poly.OnOpen(nullptr);
  }
  CDrawBomb star({0, 0, 400, 400});
  star.m_nPoints = 4;
  Driver<CBombDlg> driver([](CBombDlg& d) {
    // Four tips on the middles of the frame's sides, the valleys 30% in: one at (111, 26).
    ExpectPreview(d, {{{111, 26}, {93, 14}}, {{75, 50}, {140, 10}}});
    d.Item<plat::Slider>(CBombDlg::IDC_DEPTH)->Move(90);  // the valleys close to the centre
    // At 90% the valleys keep a tenth of the half axes, which moves this one to about (80, 46) and
    // leaves its old place white.
    ExpectPreview(d, {{{80, 46}}, {{111, 26}, {100, 40}}});
    d.ClickButton(plat::IDCANCEL);
  });
  star.OnOpen(nullptr);
}

// The colour numbers a list holds, in the order of its rows. They come from the item data, since a
// row's position is not its colour number.
std::vector<int> Colors(const plat::Dialog& d, unsigned id) {
  std::vector<int> v;
  auto* box = d.Item<plat::ComboBox>(id);
  for (int i = 0; i < box->GetCount(); ++i) v.push_back(int(box->GetItemData(i)));
  return v;
}

TEST_F(ShapeDialogs, StripeValuesColoursAndApply) {
  CDrawTora stripe({1000, 1000, 1508, 1254});
  // Shown as 360 - 90.
  stripe.m_nAngle = 90;
  stripe.m_nStripeWidth = 127;
  stripe.m_nColor1 = 3;
  stripe.m_nColor2 = 4;
  stripe.m_nPattern = CDrawTora::kVertical;
  stripe.m_bAutoBorder = 1;
  stripe.m_dSpacingWidth = 25.9;  // shown truncated: 25 units
  stripe.m_dSpacingHeight = -51;
  // The width of 100 gives a radius of 50 units, 0.20 inch in the dialog.
  stripe.m_nCornerWidth = stripe.m_nCornerHeight = 100;
  stripe.m_bRoundCorners = 1;
  // Set before OnOpen, which copies the flags into the dialog.
  theApp().m_modelFlags = OtherModel();
  {
    Driver<CToraDlg> driver([](CToraDlg& d) {
      EXPECT_EQ(d.GetWindowText(), u"Warning Stripe Properties");
      const std::pair<unsigned, const char16_t*> shown[] = {
          {CToraDlg::IDC_WIDTH, u"2.00"},          {CToraDlg::IDC_HEIGHT, u"1.00"},
          {CToraDlg::IDC_STRIPE_WIDTH, u"0.50"},   {CToraDlg::IDC_ROTATION, u"270"},
          {CToraDlg::IDC_SPACING_WIDTH, u"0.10"},  {CToraDlg::IDC_SPACING_HEIGHT, u"-0.20"},
          {CToraDlg::IDC_CIRCLE_RADIUS, u"0.20"}};
      for (const auto& [id, text] : shown) EXPECT_EQ(d.GetDlgItemText(id), text) << id;
      EXPECT_EQ(d.IsDlgButtonChecked(CToraDlg::IDC_VERTICAL), 1);
      EXPECT_TRUE(d.GetDlgItem(CToraDlg::IDC_CIRCLE_RADIUS)->IsWindowEnabled());
      EXPECT_FALSE(d.GetDlgItem(CToraDlg::IDC_CMYK_PRINT)->IsWindowVisible()) << "not a CMYK model";
      EXPECT_EQ(Colors(d, CToraDlg::IDC_COLOR1), (std::vector<int>{1, 8, 2, 3, 7, 4, 5, 6, 9, 10, 0}));
      EXPECT_EQ(Colors(d, CToraDlg::IDC_COLOR2), Colors(d, CToraDlg::IDC_COLOR1));
      // Colour 3 happens to stand in row 3, but colour 4 stands in row 5, so the selection is
      // found by item data.
      EXPECT_EQ(d.Item<plat::ComboBox>(CToraDlg::IDC_COLOR1)->GetCurSel(), 3);
      EXPECT_EQ(d.Item<plat::ComboBox>(CToraDlg::IDC_COLOR2)->GetCurSel(), 5);
      EXPECT_EQ(d.m_color2List->m_colors[4], RGB(255, 255, 255)) << "white whatever the table holds";
      tavik_test::SaveScreen(d, "stripe_dlg");
      // Row 1 holds colour 8, the value expected in m_nColor1 below.
      d.Item<plat::ComboBox>(CToraDlg::IDC_COLOR1)->SetCurSel(1);
      d.CheckRadioButton(CToraDlg::IDC_DIAGONAL, CToraDlg::IDC_HORIZONTAL, CToraDlg::IDC_HORIZONTAL);
      d.SetDlgItemText(CToraDlg::IDC_WIDTH, u"1.00");
      d.SetDlgItemText(CToraDlg::IDC_STRIPE_WIDTH, u"0.20");
      d.SetDlgItemText(CToraDlg::IDC_ROTATION, u"-30");
      d.SetDlgItemText(CToraDlg::IDC_CIRCLE_RADIUS, u"0.10");
      d.ClickButton(CToraDlg::IDC_FIX_POSITION);
      d.ClickButton(plat::IDOK);
      EXPECT_EQ(d.GetDlgItemText(CToraDlg::IDC_ROTATION), u"330");
    });
    stripe.OnOpen(nullptr);
  }
  EXPECT_EQ(stripe.m_rcBase.Width(), 254);
  EXPECT_EQ(stripe.m_rcBase.Height(), 254);
  EXPECT_EQ(stripe.m_nAngle, 30);
  // 0.20 inch is 50.8 units, rounded up.
  EXPECT_EQ(stripe.m_nStripeWidth, 51);
  EXPECT_EQ(stripe.m_nColor1, 8);
  EXPECT_EQ(stripe.m_nColor2, 4);
  EXPECT_EQ(stripe.m_nPattern, CDrawTora::kHorizontal);
  // The typed radius of 0.10 is doubled before it is converted: 0.20 inch gives 51, where doubling
  // a converted 25 would give 50.
  EXPECT_EQ(stripe.m_nCornerWidth, 51);
  EXPECT_EQ(stripe.m_nCornerHeight, 51);
  EXPECT_EQ(stripe.m_nCutFrameKind, 1);
  // This field was not touched, yet its fraction is gone: 25.9 went out as 25 units and came back
  // through inches. The stripe has no check for unchanged values as the arrow's sliders do.
  EXPECT_EQ(stripe.m_dSpacingWidth, 25.0) << "0.10 inch";
  EXPECT_EQ(stripe.m_nFixPosition, 1);
  // Stops the test here if there is no cut frame, since the next check reads through the pointer.
  ASSERT_NE(stripe.m_pCutFrame, nullptr);
  EXPECT_EQ(stripe.m_pCutFrame->m_nAngle, 30) << "the cut frame follows the stripe";
  // The next new stripe repeats this one.
  for (auto [id, value] : {std::pair{42, 51u}, {43, 2u}, {44, 8u}, {45, 4u}}) {
    // Begins at 0, which is none of the expected values, so a setting that was not stored fails
    // the check.
    std::uint32_t stored = 0;
    theApp().GetRegSetting(id, &stored);
    EXPECT_EQ(stored, value) << "setting " << id;
  }
}

// Runs the dialog directly, without a stripe, so the test sets the layout, boxes and sizes itself.
TEST_F(ShapeDialogs, StripeCutFrameBoxesFollowTheirChecks) {
  struct Case {
    const char* what;
    int layout, autoBorder, rounded;
    // The expected enabled states. Auto-border opens the spacings and the rounded-corners box, the
    // radius needs both boxes checked, and layout 1 switches everything off whatever the boxes
    // say.
    bool autoBox, spacings, roundedBox, radius;
  } cases[] = {{"page printed in strips", 1, 1, 1, false, false, false, false},
               {"no auto-border", 0, 0, 1, true, false, false, false},
               {"square corners", 0, 1, 0, true, true, true, false},
               {"rounded corners", 0, 1, 1, true, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CToraDlg dlg;
    dlg.m_nLayout = c.layout;
    dlg.m_bAutoBorderCut = c.autoBorder;
    dlg.m_bRoundedCorners = c.rounded;
    dlg.m_fStripeWidth = dlg.m_fWidth = dlg.m_fHeight = 1;
    Driver<CToraDlg> driver([&c](CToraDlg& d) {
      auto enabled = [&d](unsigned id) { return d.GetDlgItem(id)->IsWindowEnabled(); };
      EXPECT_EQ(enabled(CToraDlg::IDC_AUTO_BORDER_CUT), c.autoBox);
      EXPECT_EQ(enabled(CToraDlg::IDC_SPACING_WIDTH), c.spacings);
      EXPECT_EQ(enabled(CToraDlg::IDC_SPACING_HEIGHT), c.spacings);
      EXPECT_EQ(enabled(CToraDlg::IDC_ROUNDED_CORNERS), c.roundedBox);
      EXPECT_EQ(enabled(CToraDlg::IDC_CIRCLE_RADIUS), c.radius);
      // Ends the dialog directly, so OK's checks play no part in these cases.
      d.EndDialog(plat::IDCANCEL);
    });
    dlg.DoModal();
  }

  // Clearing a box brings the values it switches off back into range; the radius of square
  // corners stays below 1.96 inches while auto-border is on.
  CToraDlg dlg;
  dlg.m_bAutoBorderCut = 1;
  dlg.m_bRoundedCorners = 1;
  // Sizes within the allowed ranges, so that the final OK depends only on the values changed
  // below.
  dlg.m_fStripeWidth = dlg.m_fWidth = dlg.m_fHeight = 1;
  Driver<CToraDlg> driver([](CToraDlg& d) {
    d.SetDlgItemText(CToraDlg::IDC_SPACING_WIDTH, u"-7");
    d.SetDlgItemText(CToraDlg::IDC_SPACING_HEIGHT, u"2.5");
    d.SetDlgItemText(CToraDlg::IDC_CIRCLE_RADIUS, u"30");
    // Clearing this box brings the 30 down to 19.68 and disables the radius. The tighter limit of
    // 1.96 comes only when auto-border is switched on again.
    d.ClickButton(CToraDlg::IDC_ROUNDED_CORNERS);
    EXPECT_EQ(d.GetDlgItemText(CToraDlg::IDC_CIRCLE_RADIUS), u"19.68");
    EXPECT_FALSE(d.GetDlgItem(CToraDlg::IDC_CIRCLE_RADIUS)->IsWindowEnabled());
    d.ClickButton(CToraDlg::IDC_AUTO_BORDER_CUT);
    EXPECT_EQ(d.GetDlgItemText(CToraDlg::IDC_SPACING_WIDTH), u"-1.96");
    EXPECT_EQ(d.GetDlgItemText(CToraDlg::IDC_SPACING_HEIGHT), u"1.96");
    EXPECT_FALSE(d.GetDlgItem(CToraDlg::IDC_SPACING_WIDTH)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(CToraDlg::IDC_ROUNDED_CORNERS)->IsWindowEnabled());
    // Checking the box again opens the spacings and lowers the radius from 19.68 to 1.96. The
    // radius stays disabled because the corners are still square.
    d.ClickButton(CToraDlg::IDC_AUTO_BORDER_CUT);
    EXPECT_EQ(d.GetDlgItemText(CToraDlg::IDC_CIRCLE_RADIUS), u"1.96");
    EXPECT_TRUE(d.GetDlgItem(CToraDlg::IDC_SPACING_HEIGHT)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(CToraDlg::IDC_CIRCLE_RADIUS)->IsWindowEnabled());
    d.ClickButton(CToraDlg::IDC_ROUNDED_CORNERS);
    EXPECT_TRUE(d.GetDlgItem(CToraDlg::IDC_CIRCLE_RADIUS)->IsWindowEnabled());
    // OK succeeds because the boxes have already brought the out-of-range entries back within
    // their limits.
    d.ClickButton(plat::IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_FLOAT_EQ(dlg.m_fCircleRadius, 1.96f);
  EXPECT_FLOAT_EQ(dlg.m_fSpacingWidth, -1.96f);
}

TEST_F(ShapeDialogs, StripeRefusalsAndCustomColours) {
  CDrawTora stripe({30000, 0, 30500, 300});
  stripe.m_nOutputMode = 1;
  // Both boxes are on so that the spacing and radius fields are enabled and their ranges can be
  // tried.
  stripe.m_bAutoBorder = stripe.m_bRoundCorners = 1;
  const plat::Rect before = stripe.m_rcBase;
  tavik_test::MessageBoxes boxes;
  // Looks for a model that has both abilities: CMYK print makes the box visible, and custom
  // colours change the colour lists.
  ModelFlags custom = 0;
  for (int bit = 0; bit < kModelCount && custom == 0; ++bit)
    if (IsCustomColorModel(ModelFlags{1} << bit) && IsCmykModel(ModelFlags{1} << bit)) custom = ModelFlags{1} << bit;
  // Without such a model the checks below would mean nothing, so the test stops.
  ASSERT_NE(custom, 0u);
  theApp().m_modelFlags = custom;
  {
    Driver<CToraDlg> driver([](CToraDlg& d) {
      EXPECT_TRUE(d.GetDlgItem(CToraDlg::IDC_CMYK_PRINT)->IsWindowVisible());
      const std::vector<int> colors = Colors(d, CToraDlg::IDC_COLOR1);
      // With custom colours the list drops colour 5 and gains colour 38.
      EXPECT_EQ(std::count(colors.begin(), colors.end(), 5), 0);
      EXPECT_EQ(std::count(colors.begin(), colors.end(), 38), 1);
      EXPECT_EQ(d.m_color1List->m_names[39], u"Custom 2");
      // Each field's range, then the size no page can show.
      const std::pair<unsigned, const char16_t*> refused[] = {
          {CToraDlg::IDC_WIDTH, u"0.03"},          {CToraDlg::IDC_HEIGHT, u"78.75"},
          {CToraDlg::IDC_STRIPE_WIDTH, u"19.69"},  {CToraDlg::IDC_SPACING_HEIGHT, u"-1.97"},
          {CToraDlg::IDC_CIRCLE_RADIUS, u"39.38"}, {CToraDlg::IDC_WIDTH, u"9.00"}};
      for (const auto& [id, text] : refused) {
        // The old text is put back after each refusal, so that the next OK can fail only on its
        // own field.
        const std::u16string kept = d.GetDlgItemText(id);
        d.SetDlgItemText(id, text);
        d.ClickButton(plat::IDOK);
        EXPECT_TRUE(d.IsRunning()) << id;
        // The focus shows which field caused the refusal.
        EXPECT_TRUE(d.GetDlgItem(id)->HasFocus()) << id;
        d.SetDlgItemText(id, kept);
      }
      d.ClickButton(plat::IDCANCEL);
    });
    stripe.OnOpen(nullptr);
  }
  // One message for each refused text. The last width, 9.00, is within its field's range, but 2286
  // units from the left edge at 30000 reach 32286.
  ASSERT_EQ(boxes.shown.size(), 6u);
  EXPECT_EQ(boxes.shown[5].text, u"Cannot display this at present size\nAdjust Size(width,length,rotation)");
  EXPECT_EQ(stripe.m_rcBase, before) << "Cancel changes nothing";
  // A stripe beyond 32000 units is cut back and applied even on Cancel.
  CDrawTora huge({0, 0, 40000, 300});
  // Because the width was cut back, OnOpen goes on after this Cancel and sends the size through
  // inches: 125.98 * 254 is 31998.92, rounded to 31999.
  Driver<CToraDlg> driver([](CToraDlg& d) { d.ClickButton(plat::IDCANCEL); });
  huge.OnOpen(nullptr);
  EXPECT_EQ(huge.m_rcBase.Width(), 31999) << "32000 units by way of 125.98 inches";
}

}  // namespace
