// The cut objects' properties dialogs, their controls pressed where they show: the layouts by
// shape kind, the perfect-circle rule, a line's length scaling its box, the rotation brought
// into 0..359, the refusals, and what the openers apply (sizes and corners through two decimals
// of inches, a side beyond 32000 cut back even on Cancel, the frame cut's quarter turns, the
// arrows' own dialog without its line settings).

#include <gtest/gtest.h>

#include <functional>

#include "design/cut/cut_frame_dlg.h"
#include "design/cut/draw_cut_frame.h"
#include "design/cut/draw_cut_fuchidore.h"
#include "design/cut/senbun_cut.h"
#include "design/document/tests/app_environment.h"
#include "design/shapes/shape_dlg.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/base/text.h"
#include "platform/ui/tests/window_press.h"

namespace {

using plat::Rect;

// Runs whatever dialog opens next with `drive`.
template <class Dialog>
struct Driver {
  explicit Driver(std::function<void(Dialog&)> drive)
      : hook([drive](plat::Dialog& d) { drive(static_cast<Dialog&>(d)); }) {}
  plat::ScopedModalDialogHook hook;
};

class CutDialogs : public testing::Test {
 protected:
  void SetUp() override { PrepareTestApplication("cut_dlg_"); }
  static bool Visible(plat::Dialog& d, unsigned id) { return d.GetDlgItem(id)->IsWindowVisible(); }
};

TEST_F(CutDialogs, TheShapeKindChoosesTheControls) {
  struct Case {
    int kind;
    bool length, size, radius, circle;
    const char16_t* caption;
    const char* screen;
  } cases[] = {{0, false, true, false, false, u"Cutting Properties", "cut_frame_dlg"},
               {1, false, true, true, false, u"Cutting Properties", "cut_frame_dlg_rounded"},
               {2, false, true, false, true, u"Cutting Properties", nullptr},
               {4, false, true, false, false, u"Cutting Properties", nullptr},
               {6, true, false, false, false, u"Line Segment Properties", "cut_frame_dlg_line"}};
  int fullHeight = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CCutFrameDlg dlg;
    dlg.m_nShapeKind = c.kind;
    dlg.m_strCaption = u"Line Segment Properties";
    dlg.m_fWidth = 1.5f;
    dlg.m_fHeight = 0.754f;
    dlg.m_fRadius = 0.2f;
    dlg.m_fLength = 1.68f;
    Driver<CCutFrameDlg> driver([&](CCutFrameDlg& d) {
      EXPECT_EQ(d.GetWindowText(), c.caption);
      EXPECT_EQ(Visible(d, CCutFrameDlg::IDC_LENGTH), c.length);
      EXPECT_EQ(Visible(d, CCutFrameDlg::IDC_LENGTH_LABEL), c.length);
      EXPECT_EQ(Visible(d, CCutFrameDlg::IDC_WIDTH), c.size);
      EXPECT_EQ(Visible(d, CCutFrameDlg::IDC_HEIGHT_LABEL), c.size);
      EXPECT_EQ(Visible(d, CCutFrameDlg::IDC_RADIUS), c.radius);
      EXPECT_EQ(Visible(d, CCutFrameDlg::IDC_PERFECT_CIRCLE), c.circle);
      EXPECT_TRUE(Visible(d, CCutFrameDlg::IDC_ROTATION));
      EXPECT_EQ(d.GetDlgItemText(CCutFrameDlg::IDC_HEIGHT), u"0.75");
      EXPECT_EQ(d.GetDlgItemText(CCutFrameDlg::IDC_LENGTH), u"1.68");
      if (c.kind == 6) {
        // The compact layout: the buttons beside the length, rotation below it, a shorter window.
        const Rect ok = d.GetDlgItem(plat::IDOK)->GetWindowRect();
        const Rect length = d.GetDlgItem(CCutFrameDlg::IDC_LENGTH)->GetWindowRect();
        const Rect rotation = d.GetDlgItem(CCutFrameDlg::IDC_ROTATION)->GetWindowRect();
        EXPECT_EQ(ok.top, length.top);
        EXPECT_GT(rotation.top, length.top);
        EXPECT_LT(d.GetClientRect().Height(), fullHeight - ok.Height()) << "ends where the buttons' row was";
        EXPECT_GT(d.GetClientRect().Height(), ok.bottom);
      }
      if (c.kind == 0) fullHeight = d.GetClientRect().Height();
      if (c.screen) tavik_test::SaveScreen(d, c.screen);
      plat::test::PressAt(d.GetDlgItem(plat::IDCANCEL)->widget());
    });
    dlg.DoModal();
  }
}

// Rotations come back within 0..359; "Prefect Circle" makes both sides the smaller one whenever
// it is clicked; a line's new length scales both sides of its box.
TEST_F(CutDialogs, RotationPerfectCircleAndLength) {
  for (auto [typed, kept] : {std::pair{-90, 270}, {360, 0}, {725, 5}}) {
    CCutFrameDlg dlg;
    Driver<CCutFrameDlg> driver([&](CCutFrameDlg& d) {
      d.SetDlgItemText(CCutFrameDlg::IDC_WIDTH, u"1.00");
      d.SetDlgItemText(CCutFrameDlg::IDC_HEIGHT, u"1.00");
      d.SetDlgItemText(CCutFrameDlg::IDC_ROTATION, plat::Format(u"%d", typed));
      plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
    });
    EXPECT_EQ(dlg.DoModal(), plat::IDOK);
    EXPECT_EQ(dlg.m_nRotation, kept) << typed;
  }
  CCutFrameDlg circle;
  circle.m_nShapeKind = 2;
  Driver<CCutFrameDlg> circleDriver([](CCutFrameDlg& d) {
    d.SetDlgItemText(CCutFrameDlg::IDC_WIDTH, u"2.50");
    d.SetDlgItemText(CCutFrameDlg::IDC_HEIGHT, u"1.25");
    plat::test::PressAt(d.GetDlgItem(CCutFrameDlg::IDC_PERFECT_CIRCLE)->widget());
    EXPECT_EQ(d.GetDlgItemText(CCutFrameDlg::IDC_WIDTH), u"1.25");
    d.SetDlgItemText(CCutFrameDlg::IDC_WIDTH, u"0.50");
    // Cleared: the smaller side still wins.
    plat::test::PressAt(d.GetDlgItem(CCutFrameDlg::IDC_PERFECT_CIRCLE)->widget());
    EXPECT_EQ(d.GetDlgItemText(CCutFrameDlg::IDC_HEIGHT), u"0.50");
    plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
  });
  EXPECT_EQ(circle.DoModal(), plat::IDOK);
  EXPECT_FLOAT_EQ(circle.m_fHeight, 0.5f);
  CCutFrameDlg line;
  line.m_nShapeKind = 6;
  line.m_fWidth = 1.2f;
  line.m_fHeight = 0.5f;
  line.m_fLength = 1.3f;
  Driver<CCutFrameDlg> lineDriver([](CCutFrameDlg& d) {
    d.SetDlgItemText(CCutFrameDlg::IDC_LENGTH, u"2.60");
    plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
  });
  EXPECT_EQ(line.DoModal(), plat::IDOK);
  EXPECT_FLOAT_EQ(line.m_fWidth, 2.4f);
  EXPECT_FLOAT_EQ(line.m_fHeight, 1.0f);
}

// A typed value out of range and a size that leaves the coordinate range keep the dialog open
// with their messages and the focus on the width.
TEST_F(CutDialogs, RefusalsKeepTheDialogOpen) {
  CDrawCutFrame shape(Rect{30000, 0, 31000, 500});
  CCutFrameDlg dlg;
  dlg.m_ptBaseTopLeft = {30000, 0};
  dlg.m_isInCoordinateRange = [&](const Rect& r, int angle) {
    return shape.IsInCoordinateRange(r, shape.m_ptCenter.x, shape.m_ptCenter.y, angle);
  };
  tavik_test::MessageBoxes boxes;
  Driver<CCutFrameDlg> driver([](CCutFrameDlg& d) {
    d.SetDlgItemText(CCutFrameDlg::IDC_WIDTH, u"126.00");
    plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
    EXPECT_TRUE(d.IsRunning());
    d.SetDlgItemText(CCutFrameDlg::IDC_WIDTH, u"10.00");  // 2540 units: right edge 32540
    d.SetDlgItemText(CCutFrameDlg::IDC_HEIGHT, u"1.00");
    plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
    EXPECT_TRUE(d.IsRunning());
    EXPECT_TRUE(d.GetDlgItem(CCutFrameDlg::IDC_WIDTH)->HasFocus());
    plat::test::PressAt(d.GetDlgItem(plat::IDCANCEL)->widget());
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_NE(boxes.shown[0].text.find(u"number"), std::u16string::npos);
  EXPECT_EQ(boxes.shown[1].text, u"Cannot display this at present size\nAdjust Size(width,length,rotation)");
}

// The openers: confirming unchanged re-derives the corner (100 -> radius 0.20 -> 102) and the
// sides through two decimals of inches (100 -> 99, 500 stays); a shape wider than 32000 units
// is cut back even when the dialog is cancelled; the rotation becomes the angle.
TEST_F(CutDialogs, OpenersApplyTheValues) {
  CDrawCutFrame rounded(Rect{0, 0, 500, 100});
  rounded.m_nKind = 1;
  {
    Driver<CCutFrameDlg> driver([](CCutFrameDlg& d) {
      EXPECT_EQ(d.GetDlgItemText(CCutFrameDlg::IDC_RADIUS), u"0.20");
      plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
    });
    rounded.OnOpen(nullptr);
  }
  EXPECT_EQ(rounded.m_nCornerWidth, 102);
  EXPECT_EQ(rounded.m_rcBase, (Rect{0, 0, 500, 99}));

  CDrawCutFrame wide(Rect{0, 0, 40000, 100});
  {
    Driver<CCutFrameDlg> driver([](CCutFrameDlg& d) { plat::test::PressAt(d.GetDlgItem(plat::IDCANCEL)->widget()); });
    wide.OnOpen(nullptr);
  }
  // 32000 units shown as 125.98 inches come back as 31999.
  EXPECT_EQ(wide.m_rcBase.Width(), 31999);

  CSenbunCut line(Rect{100, 100, 300, 100});
  line.m_ptLineStart = {100, 100};
  line.m_nLineDirection = 1;
  {
    Driver<CCutFrameDlg> driver([](CCutFrameDlg& d) {
      EXPECT_EQ(d.GetWindowText(), u"Line Segment Properties");
      d.SetDlgItemText(CCutFrameDlg::IDC_ROTATION, u"-90");
      plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
    });
    line.OnOpen(nullptr);
  }
  EXPECT_EQ(line.m_nAngle, 90);

  CDrawWakuCut frame(Rect{100, 100, 500, 300});
  {
    Driver<CWakuCutDlg> driver([](CWakuCutDlg& d) {
      EXPECT_EQ(d.GetDlgItemText(CWakuCutDlg::IDC_WIDTH), u"1.57");
      plat::test::PressAt(d.GetDlgItem(CWakuCutDlg::IDC_ROTATION_90)->widget());
      plat::test::PressAt(d.GetDlgItem(CWakuCutDlg::IDC_FIX_POSITION)->widget());
      tavik_test::SaveScreen(d, "waku_cut_dlg");
      plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
    });
    frame.OnOpen(nullptr);
  }
  EXPECT_EQ(frame.m_nQuarterTurns, 1);
  EXPECT_EQ(frame.m_nAngle, 90);
  EXPECT_EQ(frame.m_nFixPosition, 1);
  // Turned a quarter, an axis-aligned frame of the other shape (200 units are 0.79 inch: 201).
  EXPECT_EQ(frame.m_rcPosition.Width(), 201);
  EXPECT_EQ(frame.m_rcPosition.Height(), 399);

  CDrawCutFuchidore bordering(Rect{0, 0, 200, 200});
  {
    Driver<CCutFrameDlg> driver([](CCutFrameDlg& d) {
      EXPECT_FALSE(d.GetDlgItem(CCutFrameDlg::IDC_RADIUS)->IsWindowVisible());
      d.SetDlgItemText(CCutFrameDlg::IDC_WIDTH, u"1.57");
      plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
    });
    bordering.OnOpen(nullptr);
  }
  EXPECT_EQ(bordering.m_rcBase, (Rect{0, 0, 399, 201}));
}

TEST_F(CutDialogs, ArrowsOpenTheArrowDialogWithoutLineSettings) {
  CDrawCutFrame arrow(Rect{0, 0, 508, 254});
  arrow.m_nKind = CDrawCutFrame::kRightArrow;
  arrow.m_dHeadPosition = 62.5;  // left by the arrow handle
  arrow.m_dShaftInset = 20.0;
  arrow.m_nLineWidth = 20;
  {
    Driver<CArrowDlg> driver([](CArrowDlg& d) {
      EXPECT_EQ(d.GetWindowText(), u"Arrow Properties");
      EXPECT_EQ(d.GetDlgItemText(CArrowDlg::IDC_WIDTH), u"2.00");
      EXPECT_EQ(d.HeadText(), u"38%") << "a right arrow's head is 100 minus its position long";
      EXPECT_EQ(d.ShaftText(), u"60%");
      for (unsigned id : {CArrowDlg::IDC_NO_INNER_LINE, CArrowDlg::IDC_LINE_WIDTH, CArrowDlg::IDC_LINE_WIDTH_SPIN,
                          CArrowDlg::IDC_CMYK_PRINT})
        EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
      EXPECT_TRUE(d.GetDlgItem(CArrowDlg::IDC_FIX_POSITION)->IsWindowEnabled());
      tavik_test::SaveScreen(d, "cut_arrow_dlg");
      d.Item<plat::Slider>(CArrowDlg::IDC_SHAFT)->Move(10);
      d.SetDlgItemText(CArrowDlg::IDC_HEIGHT, u"0.50");
      d.SetDlgItemText(CArrowDlg::IDC_ROTATION, u"-90");
      plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
    });
    arrow.OnOpen(nullptr);
  }
  EXPECT_EQ(arrow.m_dShaftInset, 10.0);
  EXPECT_EQ(arrow.m_dHeadPosition, 62.5) << "an untouched slider keeps the fraction";
  EXPECT_EQ(arrow.m_nLineWidth, 20);
  EXPECT_EQ(arrow.m_rcBase.Height(), 127);
  EXPECT_EQ(arrow.m_nAngle, 90);

  // A left arrow shows its head position as it is; Cancel changes nothing.
  CDrawCutFrame left(Rect{0, 0, 400, 200});
  left.m_nKind = CDrawCutFrame::kLeftArrow;
  left.m_dHeadPosition = 30.0;
  Driver<CArrowDlg> driver([](CArrowDlg& d) {
    EXPECT_EQ(d.HeadText(), u"30%");
    d.Item<plat::Slider>(CArrowDlg::IDC_HEAD)->Move(50);
    plat::test::PressAt(d.GetDlgItem(plat::IDCANCEL)->widget());
  });
  left.OnOpen(nullptr);
  EXPECT_EQ(left.m_dHeadPosition, 30.0);
  EXPECT_EQ(left.m_rcBase, (Rect{0, 0, 400, 200}));
}

}  // namespace
