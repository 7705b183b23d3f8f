// The group settings dialog: the three-state boxes as the user clicks them, and when CMYK
// printing cannot be changed.

#include <gtest/gtest.h>

#include "design/shell/dialogs/batch_setting_dlg.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"

namespace {

// Drives the group settings dialog modally and compares the fields it writes back after OK with
// the clicks made. A test sets the fields, RunDialog opens the dialog and hands it to the test's
// lambda, and the fields are read once DoModal has returned. Model supplies the flags by asking
// IsCmykModel about bits 0 to 35 in turn and returning the first that answers as wanted, or 0 when
// none does.
ModelFlags Model(bool cmyk) {
  for (int bit = 0; bit < 36; ++bit)
    if (IsCmykModel(ModelFlags{1} << bit) == cmyk) return ModelFlags{1} << bit;
  return 0;
}

template <class Drive>
std::intptr_t RunDialog(CBatchSettingDlg& dlg, Drive drive) {
  // The cast holds because the dialog handed to the hook is the one DoModal opens below; the hook
  // ends with this function.
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) { drive(static_cast<CBatchSettingDlg&>(d)); });
  return dlg.DoModal();
}

TEST(BatchSettingDlgTest, AMixedSelectionOpensIndeterminateAndClicksNeverReturnToIt) {
  CBatchSettingDlg dlg;
  dlg.m_nFixPosition = 2;
  dlg.m_nCmykPrint = 2;
  dlg.m_modelFlags = Model(true);
  const auto result = RunDialog(dlg, [](CBatchSettingDlg& d) {
    EXPECT_EQ(d.GetWindowText(), u"Group Settings");
    EXPECT_EQ(d.GetDlgItemText(1053), u"Fix Position");
    EXPECT_EQ(d.GetDlgItemText(1209), u"CMYK Print");
    EXPECT_EQ(d.IsDlgButtonChecked(1053), 2);
    EXPECT_EQ(d.IsDlgButtonChecked(1209), 2);
    EXPECT_TRUE(d.GetDlgItem(1209)->IsWindowEnabled());
    EXPECT_TRUE(d.Item<plat::Button>(plat::IDOK)->IsDefault());
    tavik_test::SaveScreen(d, "batch_setting_dlg");
    // The first click leaves indeterminate for 0, and from there the box alternates; the fifth
    // click ends at 0, the value expected after OK.
    for (int expected : {0, 1, 0, 1, 0}) {
      d.ClickButton(CBatchSettingDlg::IDC_FIX_POSITION);
      EXPECT_EQ(d.IsDlgButtonChecked(1053), expected);
    }
    // Two clicks take the box 2, 0, 1, so OK stores 1.
    d.ClickButton(CBatchSettingDlg::IDC_CMYK_PRINT);
    d.ClickButton(CBatchSettingDlg::IDC_CMYK_PRINT);
    d.ClickButton(plat::IDOK);
  });
  EXPECT_EQ(result, plat::IDOK);
  EXPECT_EQ(dlg.m_nFixPosition, 0);
  EXPECT_EQ(dlg.m_nCmykPrint, 1);
}

TEST(BatchSettingDlgTest, CmykPrintIsDisabledWithoutACmykModelInCutOnlyDocumentsOrWithoutASetting) {
  // The first row is the enabled one, and each later row has one reason for disabling: no CMYK
  // model, output mode 2, or a setting of -1. Their start values must come back unchanged, -1
  // included. The number of clicks is odd so that a box that did take them would end on another
  // value.
  const struct {
    bool cmykModel;
    int outputMode;
    int cmyk;
    bool enabled;
    int after;
  } cases[] = {
      {true, 0, 1, true, 0}, {false, 0, 1, false, 1}, {true, 2, 0, false, 0}, {true, 0, -1, false, -1},
  };
  for (const auto& c : cases) {
    CBatchSettingDlg dlg;
    dlg.m_nCmykPrint = c.cmyk;
    dlg.m_modelFlags = Model(c.cmykModel);
    dlg.m_outputMode = c.outputMode;
    RunDialog(dlg, [&](CBatchSettingDlg& d) {
      EXPECT_EQ(d.GetDlgItem(CBatchSettingDlg::IDC_CMYK_PRINT)->IsWindowEnabled(), c.enabled);
      // 1 -> (indeterminate ->) 0 -> 1 -> 0; a disabled box takes no click.
      for (int i = 0; i < 3; ++i) d.ClickButton(CBatchSettingDlg::IDC_CMYK_PRINT);
      d.ClickButton(plat::IDOK);
    });
    EXPECT_EQ(dlg.m_nCmykPrint, c.after) << c.cmykModel << c.outputMode << c.cmyk;
  }
}

}  // namespace
