// The grid settings dialog: what it shows, its spin arithmetic and its refusals, pressed at its
// controls' points inside a modal run.

#include <gtest/gtest.h>

#include "design/document/dialogs/grid_dlg.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "platform/ui/tests/window_press.h"

#include <QPoint>
#include <QWidget>

namespace {

using plat::SpinButton;

// A click on control `id` of the dialog, at its point in the dialog's window.
void Press(plat::Dialog& d, unsigned id) { plat::test::PressAt(d.GetDlgItem(id)->widget()); }

// A click on the upper or the lower arrow of the spacing's up-down control.
void PressArrow(plat::Dialog& d, bool up) {
  // The up-down control is one widget with two halves, so the click point picks the arrow: a
  // quarter of the way down lands on the upper arrow, three quarters on the lower.
  QWidget* arrows = d.GetDlgItem(CGridDlg::IDC_SPACING_SPIN)->widget();
  plat::test::PressAt(arrows, QPoint(arrows->width() / 2, up ? arrows->height() / 4 : arrows->height() * 3 / 4));
}

// Runs the dialog with `spacing` and lets `drive` act as the user.
template <class Drive>
std::intptr_t RunDialog(CGridDlg& dlg, Drive drive) {
  // The hook has to be in place before DoModal starts, since it is what calls `drive` from inside
  // the modal run. Each `drive` here ends by pressing OK or Cancel, and that button becomes the
  // result returned.
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) { drive(static_cast<CGridDlg&>(d)); });
  return dlg.DoModal();
}

TEST(GridDlgTest, OpensWithTheTemplatesControlsAndNoRadioChosen) {
  CGridDlg dlg;
  RunDialog(dlg, [](CGridDlg& d) {
    EXPECT_EQ(d.GetWindowText(), u"Change Grid Settings");
    EXPECT_EQ(d.GetDlgItemText(1021), u"Display Design &Grid");
    EXPECT_EQ(d.GetDlgItemText(1025), u"Set Grid Spacing");
    EXPECT_EQ(d.GetDlgItemText(1029), u"Align Objects With Grid");
    EXPECT_EQ(d.GetDlgItemText(1030), u"Align objects to Alignment guide line");
    // The ids come in Yes/No pairs: display grid, align to grid, align to guide line. A member
    // value of 0 checks the first button of its pair and 1 the second.
    for (unsigned id : {1000u, 1003u, 1015u, 1018u, 2583u, 1019u}) {
      ASSERT_NE(d.Item<plat::Button>(id), nullptr) << id;
      EXPECT_EQ(d.IsDlgButtonChecked(id), 0) << id;
    }
    EXPECT_EQ(d.GetDlgItemText(1000), u"Yes");
    EXPECT_EQ(d.GetDlgItemText(1003), u"No");
    EXPECT_EQ(d.GetDlgItemText(CGridDlg::IDC_SPACING), u"0.00");
    int lower = 0, upper = 0;
    // This range belongs to the arrows' own position, not to the spacing, which runs from 0.04 to
    // 2.00.
    d.Item<SpinButton>(CGridDlg::IDC_SPACING_SPIN)->GetRange(lower, upper);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 50);
    // Without a buddy the control writes no text itself, so the spacing box changes only through
    // the dialog's handler.
    EXPECT_EQ(d.Item<SpinButton>(CGridDlg::IDC_SPACING_SPIN)->GetBuddy(), nullptr);
    tavik_test::SaveScreen(d, "grid_dlg_empty");
    Press(d, plat::IDCANCEL);
  });
}

// The handler reads the leading number of the text, steps by 0.01 and then clamps to 0.04..2.00.
// Empty text or "abc" counts as 0, so one step up gives 0.01, which is raised to 0.04; "7" steps
// down to 6.99 and is cut to 2.00; "1.5x" is read as 1.5 and gives 1.51.
TEST(GridDlgTest, SpinStepsAHundredthWithinTheRangeWhateverTheTextHeld) {
  const struct {
    const char16_t* text;
    bool up;
    const char16_t* shown;
  } cases[] = {
      {u"0.50", true, u"0.51"},  {u"0.50", false, u"0.49"}, {u"2.00", true, u"2.00"},  {u"0.04", false, u"0.04"},
      {u"", true, u"0.04"},      {u"abc", true, u"0.04"},   {u"1.999", true, u"2.00"}, {u"7", false, u"2.00"},
      {u"0.05", false, u"0.04"}, {u"1.5x", true, u"1.51"},
  };
  CGridDlg dlg;
  // A valid value that no case leaves in the box at the end, so the check after Cancel can tell an
  // untouched member from a stepped one.
  dlg.m_fSpacing = 0.5f;
  RunDialog(dlg, [&](CGridDlg& d) {
    for (const auto& c : cases) {
      d.SetDlgItemText(CGridDlg::IDC_SPACING, c.text);
      PressArrow(d, c.up);
      EXPECT_EQ(d.GetDlgItemText(CGridDlg::IDC_SPACING), c.shown) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    }
    // Many clicks keep stepping although the arrows' own position stops at 50.
    d.SetDlgItemText(CGridDlg::IDC_SPACING, u"0.04");
    // Sixty steps from 0.04 add 0.60, ten more than the arrows' range of 50 could count.
    for (int i = 0; i < 60; ++i) PressArrow(d, true);
    EXPECT_EQ(d.GetDlgItemText(CGridDlg::IDC_SPACING), u"0.64");
    Press(d, plat::IDCANCEL);
  });
  EXPECT_FLOAT_EQ(dlg.m_fSpacing, 0.5f);  // Cancel: untouched
}

TEST(GridDlgTest, ShowsTheCallersValuesToTwoDecimalsAndReturnsTheChoices) {
  CGridDlg dlg;
  // The third decimal is there to be lost: the box shows 0.12 and the member follows it.
  dlg.m_fSpacing = 0.123f;
  dlg.m_nShowGrid = 0;
  dlg.m_nSnapToGrid = 1;
  dlg.m_nSnapToGuide = 0;
  const auto result = RunDialog(dlg, [](CGridDlg& d) {
    EXPECT_EQ(d.GetDlgItemText(CGridDlg::IDC_SPACING), u"0.12");
    EXPECT_FLOAT_EQ(d.m_fSpacing, 0.12f);  // read back as shown
    EXPECT_EQ(d.IsDlgButtonChecked(1000), 1);
    EXPECT_EQ(d.IsDlgButtonChecked(1018), 1);
    EXPECT_EQ(d.IsDlgButtonChecked(2583), 1);
    tavik_test::SaveScreen(d, "grid_dlg");
    Press(d, CGridDlg::IDC_SHOW_GRID_NO);
    Press(d, CGridDlg::IDC_SNAP_GRID_YES);
    // One step from the shown 0.12 gives the 0.13 expected after OK; a step from the original
    // 0.123 would leave 0.133 in the member.
    PressArrow(d, true);
    Press(d, plat::IDOK);
  });
  EXPECT_EQ(result, plat::IDOK);
  EXPECT_FLOAT_EQ(dlg.m_fSpacing, 0.13f);
  EXPECT_EQ(dlg.m_nShowGrid, 1);
  EXPECT_EQ(dlg.m_nSnapToGrid, 0);
  // Nobody pressed a guide line button, so the caller's 0 must come back unchanged.
  EXPECT_EQ(dlg.m_nSnapToGuide, 0);
}

TEST(GridDlgTest, RefusesASpacingOutOfRangeOrNotANumberAndStaysOpen) {
  // 2.01 and 0.03 lie one step outside the limits. OK reads more strictly than the arrows do:
  // "1,5" is refused as a whole instead of being taken as 1.
  for (const char16_t* text : {u"2.01", u"0.03", u"", u"1,5", u"0"}) {
    CGridDlg dlg;
    dlg.m_fSpacing = 1.0f;
    // Declared inside the loop so that the count starts at zero for each text, and before the run
    // so that it catches the refusal.
    tavik_test::MessageBoxes boxes;
    const auto result = RunDialog(dlg, [&](CGridDlg& d) {
      d.SetDlgItemText(CGridDlg::IDC_SPACING, text);
      Press(d, plat::IDOK);
      EXPECT_TRUE(d.IsRunning());
      EXPECT_TRUE(d.GetDlgItem(CGridDlg::IDC_SPACING)->HasFocus());
      // The upper limit itself is accepted, which lets the second OK close the dialog without
      // another message.
      d.SetDlgItemText(CGridDlg::IDC_SPACING, u"2.00");
      Press(d, plat::IDOK);
    });
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(u"number"), std::u16string::npos);
    EXPECT_EQ(result, plat::IDOK);
    EXPECT_FLOAT_EQ(dlg.m_fSpacing, 2.0f);
  }
}

TEST(GridDlgTest, AnOutOfRangeValueFromTheCallerIsShownWithoutAMessage) {
  CGridDlg dlg;  // spacing 0: shown as 0.00, refused only when the user presses OK
  tavik_test::MessageBoxes boxes;
  RunDialog(dlg, [&](CGridDlg& d) {
    // Opening the dialog also passes the values through the controls, but the range rule must stay
    // silent until OK.
    EXPECT_TRUE(boxes.shown.empty());
    Press(d, plat::IDOK);
    EXPECT_EQ(boxes.shown.size(), 1u);
    Press(d, plat::IDCANCEL);
  });
}

}  // namespace
