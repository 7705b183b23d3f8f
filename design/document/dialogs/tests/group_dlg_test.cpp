// The group properties dialog: initial values, hidden and disabled controls, the three-state
// boxes, the range refusals and the coordinate-range check of OK.

#include <gtest/gtest.h>

#include "design/document/dialogs/group_dlg.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/shell/tavik_app.h"

namespace {

// Returns the lowest single model flag that counts as CMYK, or 0 if none of the 36 bits does. The
// shift starts from a ModelFlags value because a plain int has no room for bits above 31.
ModelFlags AnyCmykModel() {
  for (int bit = 0; bit < 36; ++bit)
    if (IsCmykModel(ModelFlags{1} << bit)) return ModelFlags{1} << bit;
  return 0;
}
// The counterpart for the hidden CMYK box: the lowest flag that is not a CMYK model.
ModelFlags AnyOtherModel() {
  for (int bit = 0; bit < 36; ++bit)
    if (!IsCmykModel(ModelFlags{1} << bit)) return ModelFlags{1} << bit;
  return 0;
}

// A group of 1000 x 500 units at (100, 200) on a CMYK model.
void Fill(CGroupDlg& dlg) {
  // Left, top, right, bottom in tenths of a millimetre: 1100 - 100 = 1000 wide and 700 - 200 = 500
  // high, matching the two sizes in inches below.
  dlg.m_rcBase = {100, 200, 1100, 700};
  dlg.m_fWidth = CTavikApp::TenthMmToInch(1000);
  dlg.m_fHeight = CTavikApp::TenthMmToInch(500);
  // The rotation is the index of a radio button, so 1 means 90 degrees. For the check boxes 0 is
  // unchecked, 1 checked and 2 mixed.
  dlg.m_nRotation = 1;
  dlg.m_nFixPosition = 2;
  dlg.m_nCmykPrint = 1;
  dlg.m_modelFlags = AnyCmykModel();
}

template <class Drive>
std::intptr_t RunDialog(CGroupDlg& dlg, Drive drive) {
  // The cast holds because the hook is set only for the run of this one dialog; it must outlive
  // DoModal.
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) { drive(static_cast<CGroupDlg&>(d)); });
  return dlg.DoModal();
}

TEST(GroupDlgTest, ShowsTheGroupsValues) {
  // Every test that uses Fill for a CMYK model rests on such a flag existing, so a 0 is caught
  // here by name.
  ASSERT_NE(AnyCmykModel(), 0u);
  CGroupDlg dlg;
  Fill(dlg);
  RunDialog(dlg, [](CGroupDlg& d) {
    EXPECT_EQ(d.GetWindowText(), u"Grouped Object Properties");
    // 1000 tenths of a millimetre are 100 mm, or 3.937 inches, shown as 3.94; half of that is
    // 1.969, shown as 1.97.
    EXPECT_EQ(d.GetDlgItemText(CGroupDlg::IDC_WIDTH), u"3.94");
    EXPECT_EQ(d.GetDlgItemText(CGroupDlg::IDC_HEIGHT), u"1.97");
    EXPECT_EQ(d.GetDlgItemText(CGroupDlg::IDC_ROTATION_BOX), u"Rotation (Deg)");
    EXPECT_EQ(d.IsDlgButtonChecked(CGroupDlg::IDC_ROTATION_90), 1);
    EXPECT_EQ(d.IsDlgButtonChecked(CGroupDlg::IDC_ROTATION_0), 0);
    EXPECT_EQ(d.IsDlgButtonChecked(CGroupDlg::IDC_FIX_POSITION), 2);
    EXPECT_EQ(d.GetDlgItemText(CGroupDlg::IDC_FIX_POSITION), u"Fix Position");
    EXPECT_TRUE(d.GetDlgItem(CGroupDlg::IDC_CMYK_PRINT)->IsWindowVisible());
    EXPECT_EQ(d.IsDlgButtonChecked(CGroupDlg::IDC_CMYK_PRINT), 1);
    EXPECT_TRUE(d.GetDlgItem(CGroupDlg::IDC_ROTATION_0)->IsWindowEnabled());
    tavik_test::SaveScreen(d, "group_dlg");
    d.ClickButton(plat::IDCANCEL);
  });
}

TEST(GroupDlgTest, AnOleMemberDisablesTheRotation) {
  CGroupDlg dlg;
  Fill(dlg);
  dlg.m_bHasOleMember = true;
  RunDialog(dlg, [](CGroupDlg& d) {
    // With an OLE member in the group all these rotation controls go grey, while the size can
    // still be edited.
    for (unsigned id : {1797u, 1798u, 1799u, 1800u, 1805u}) EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
    EXPECT_TRUE(d.GetDlgItem(CGroupDlg::IDC_WIDTH)->IsWindowEnabled());
    d.ClickButton(plat::IDCANCEL);
  });
}

// Three conditions must hold together for the box to show: a CMYK model, an output mode other than
// 2, and a CMYK value other than -1. The last case shows that mode 4 and the mixed value 2 do not
// hide it.
TEST(GroupDlgTest, CmykBoxIsHiddenWithoutACmykModelInCutOnlyDocumentsOrWithoutCmykMembers) {
  const struct {
    ModelFlags model;
    int outputMode;
    int cmyk;
    bool shown;
  } cases[] = {
      {AnyCmykModel(), 0, 1, true}, {AnyOtherModel(), 0, 1, false}, {AnyCmykModel(), 2, 1, false},
      {AnyCmykModel(), 0, -1, false}, {AnyCmykModel(), 4, 2, true},
  };
  for (const auto& c : cases) {
    CGroupDlg dlg;
    Fill(dlg);
    dlg.m_modelFlags = c.model;
    dlg.m_outputMode = c.outputMode;
    dlg.m_nCmykPrint = c.cmyk;
    RunDialog(dlg, [&](CGroupDlg& d) {
      EXPECT_EQ(d.GetDlgItem(CGroupDlg::IDC_CMYK_PRINT)->IsWindowVisible(), c.shown) << c.outputMode << " " << c.cmyk;
      d.ClickButton(plat::IDCANCEL);
    });
  }
}

// State 2 can only come from the caller. A click on a mixed box goes to unchecked, and from there
// clicks switch between 0 and 1, so the user cannot get back to 2.
TEST(GroupDlgTest, TheMixedStateCanBeShownButNotChosen) {
  CGroupDlg dlg;
  Fill(dlg);
  dlg.m_nCmykPrint = 2;
  const auto result = RunDialog(dlg, [](CGroupDlg& d) {
    // Fix Position: mixed -> unchecked -> checked -> unchecked ...
    for (int expected : {0, 1, 0, 1}) {
      d.ClickButton(CGroupDlg::IDC_FIX_POSITION);
      EXPECT_EQ(d.IsDlgButtonChecked(CGroupDlg::IDC_FIX_POSITION), expected);
    }
    for (int expected : {0, 1, 0}) {
      d.ClickButton(CGroupDlg::IDC_CMYK_PRINT);
      EXPECT_EQ(d.IsDlgButtonChecked(CGroupDlg::IDC_CMYK_PRINT), expected);
    }
    d.ClickButton(CGroupDlg::IDC_ROTATION_0);
    d.ClickButton(plat::IDOK);
  });
  EXPECT_EQ(result, plat::IDOK);
  // Four clicks from the mixed state end at checked, while the three on the CMYK box end at
  // unchecked.
  EXPECT_EQ(dlg.m_nFixPosition, 1);
  EXPECT_EQ(dlg.m_nCmykPrint, 0);
  EXPECT_EQ(dlg.m_nRotation, 0);
}

TEST(GroupDlgTest, RefusesSizesOutOfRangeWithTheDialogStillOpen) {
  // The first two texts are numbers just outside the limits, the other two are no numbers. Zero is
  // refused here, so a group cannot be given an empty width.
  for (const char16_t* width : {u"0.00", u"125.99", u"x", u""}) {
    CGroupDlg dlg;
    Fill(dlg);
    tavik_test::MessageBoxes boxes;
    RunDialog(dlg, [&](CGroupDlg& d) {
      d.SetDlgItemText(CGroupDlg::IDC_WIDTH, width);
      d.ClickButton(plat::IDOK);
      EXPECT_TRUE(d.IsRunning());
      EXPECT_TRUE(d.GetDlgItem(CGroupDlg::IDC_WIDTH)->HasFocus());
      // The bad text is still in the box, yet Cancel closes without a second message, which keeps
      // the count below at one.
      d.ClickButton(plat::IDCANCEL);
    });
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(u"number"), std::u16string::npos);
  }
}

TEST(GroupDlgTest, ASizeThatLeavesTheCoordinateRangeIsRefusedWithMessage34084) {
  CGroupDlg dlg;
  Fill(dlg);
  // A left edge of 30000 leaves little room on the right, so an ordinary width is enough to run
  // out of the coordinate range.
  dlg.m_rcBase = {30000, 0, 31000, 500};
  tavik_test::MessageBoxes boxes;
  const auto result = RunDialog(dlg, [&](CGroupDlg& d) {
    // 10.00 passes the width's own limits; only the later check of the resulting rectangle can
    // refuse it. That check also has to put the focus back on the width.
    d.SetDlgItemText(CGroupDlg::IDC_WIDTH, u"10.00");  // 2540 units: right edge 32540
    d.ClickButton(plat::IDOK);
    EXPECT_TRUE(d.IsRunning());
    EXPECT_TRUE(d.GetDlgItem(CGroupDlg::IDC_WIDTH)->HasFocus());
    d.SetDlgItemText(CGroupDlg::IDC_WIDTH, u"7.87");  // 1999 units: right edge 31999
    d.ClickButton(plat::IDOK);
  });
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, u"Cannot display this at present size\nAdjust Size(width,length,rotation)");
  EXPECT_EQ(boxes.shown[0].flags, plat::MB_OK);
  EXPECT_EQ(result, plat::IDOK);
  // The width comes back as typed. Converting the 1999 units back to inches would give 7.8701
  // instead.
  EXPECT_FLOAT_EQ(dlg.m_fWidth, 7.87f);
}

}  // namespace
