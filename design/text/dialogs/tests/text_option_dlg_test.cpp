// The text printing options dialog driven by control id: what it shows, the spin's steps and
// ends, the switch enabling the size, the range refusal, and the command storing the options.

#include <gtest/gtest.h>

#include "design/document/tests/app_environment.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/text/dialogs/text_option_dlg.h"
#include "design/text/text_options.h"
#include "platform/ui/controls.h"

namespace {

// Runs whatever opens the dialog, either the command or DoModal, with a hook that lives just for
// this call. The driver has to close the dialog itself, since the modal call returns only then.
template <class Drive>
std::intptr_t RunDialog(Drive drive, auto run) {
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) { drive(static_cast<CTextOptionDlg&>(d)); });
  return run();
}

class TextOptionDlgTest : public testing::Test {
 protected:
  // The options are loaded after the test application is prepared, because they are read from its
  // settings.
  void SetUp() override {
    PrepareTestApplication("text_option_dlg_");
    LoadTextOutputOptions();
  }
};

TEST_F(TextOptionDlgTest, AFreshInstallationShowsTheSwitchOnAndTwentyEightHundredths) {
  const auto result = RunDialog(
      [](CTextOptionDlg& d) {
        EXPECT_EQ(d.GetWindowText(), u"Text Box Printing Options");
        EXPECT_EQ(d.GetDlgItemText(CTextOptionDlg::IDC_FINE_DATA), u"Convert to fine data");
        EXPECT_EQ(d.IsDlgButtonChecked(CTextOptionDlg::IDC_FINE_DATA), 1);
        EXPECT_EQ(d.GetDlgItemText(CTextOptionDlg::IDC_LIMIT), u"0.28");
        EXPECT_TRUE(d.GetDlgItem(CTextOptionDlg::IDC_LIMIT)->IsWindowEnabled());
        // Both start at -1, so the expected 0 is known to come from the control. This range is not
        // the range of the size: the ends 0.01 and 0.39 are tried in the next test.
        int lower = -1, upper = -1;
        d.Item<plat::SpinButton>(CTextOptionDlg::IDC_LIMIT_SPIN)->GetRange(lower, upper);
        EXPECT_EQ(lower, 0);
        EXPECT_EQ(upper, 10);
        tavik_test::SaveScreen(d, "text_option_dlg");
        d.ClickButton(plat::IDCANCEL);
      },
      [] { return EditTextOutputOptions(nullptr) ? plat::IDOK : plat::IDCANCEL; });
  EXPECT_EQ(result, plat::IDCANCEL);
  std::uint32_t limit = 0;
  theApp().GetRegSetting(13, &limit);
  // The stored 70 is shown as 0.28, and 0.28 x 254 would round to 71. A 70 here therefore means
  // the field was not written back.
  EXPECT_EQ(limit, 70u) << "Cancel leaves the settings";
}

// Inside the range a click moves by 0.01; at 0.39 and 0.01 it stays put. A value above the range
// is brought to its end, so 0.5 goes down to 0.39 and not 0.49. An empty field counts as zero, and
// one step up gives 0.01.
TEST_F(TextOptionDlgTest, SpinStepsAHundredthAndStopsAtTheEnds) {
  const struct {
    const char16_t* text;
    bool up;
    const char16_t* shown;
  } cases[] = {
      {u"0.28", true, u"0.29"}, {u"0.28", false, u"0.27"}, {u"0.39", true, u"0.39"},
      {u"0.01", false, u"0.01"}, {u"0.5", false, u"0.39"},  {u"", true, u"0.01"},
  };
  // Opened directly rather than through the command, so the members have to be set before DoModal.
  CTextOptionDlg dlg;
  dlg.m_bFineData = true;
  dlg.m_fLimit = 0.28f;
  RunDialog(
      [&](CTextOptionDlg& d) {
        auto* spin = d.Item<plat::SpinButton>(CTextOptionDlg::IDC_LIMIT_SPIN);
        for (const auto& c : cases) {
          // Each case writes its own starting text, so one dialog serves them all and their order
          // does not matter.
          d.SetDlgItemText(CTextOptionDlg::IDC_LIMIT, c.text);
          if (c.up) spin->ClickUp();
          else spin->ClickDown();
          EXPECT_EQ(d.GetDlgItemText(CTextOptionDlg::IDC_LIMIT), c.shown);
        }
        d.ClickButton(plat::IDCANCEL);
      },
      [&] { return dlg.DoModal(); });
}

TEST_F(TextOptionDlgTest, TheSwitchEnablesTheSizeUnlessTheSizeIsOutOfRange) {
  CTextOptionDlg dlg;
  dlg.m_bFineData = true;
  dlg.m_fLimit = 0.10f;
  tavik_test::MessageBoxes boxes;
  RunDialog(
      [&](CTextOptionDlg& d) {
        // Off and on again with a size inside the range. The single message counted further down
        // also proves that these two clicks raised none.
        d.ClickButton(CTextOptionDlg::IDC_FINE_DATA);
        EXPECT_EQ(d.IsDlgButtonChecked(CTextOptionDlg::IDC_FINE_DATA), 0);
        EXPECT_FALSE(d.GetDlgItem(CTextOptionDlg::IDC_LIMIT)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(CTextOptionDlg::IDC_LIMIT_SPIN)->IsWindowEnabled());
        d.ClickButton(CTextOptionDlg::IDC_FINE_DATA);
        EXPECT_TRUE(d.GetDlgItem(CTextOptionDlg::IDC_LIMIT)->IsWindowEnabled());
        // An out-of-range size keeps the switch on.
        d.SetDlgItemText(CTextOptionDlg::IDC_LIMIT, u"0.5");
        d.ClickButton(CTextOptionDlg::IDC_FINE_DATA);
        EXPECT_EQ(d.IsDlgButtonChecked(CTextOptionDlg::IDC_FINE_DATA), 1);
        EXPECT_EQ(boxes.shown.size(), 1u);
        d.ClickButton(plat::IDCANCEL);
      },
      [&] { return dlg.DoModal(); });
}

TEST_F(TextOptionDlgTest, OkStoresTheOptionsAndRefusesASizeOutOfRange) {
  tavik_test::MessageBoxes boxes;
  const auto result = RunDialog(
      [&](CTextOptionDlg& d) {
        d.SetDlgItemText(CTextOptionDlg::IDC_LIMIT, u"0.5");
        d.ClickButton(plat::IDOK);
        EXPECT_TRUE(d.IsRunning()) << "0.5 inch is refused";
        ASSERT_EQ(boxes.shown.size(), 1u);
        // The size has to be put right before the switch is clicked, because an out-of-range size
        // would keep the switch on.
        d.SetDlgItemText(CTextOptionDlg::IDC_LIMIT, u"0.39");
        d.ClickButton(CTextOptionDlg::IDC_FINE_DATA);
        d.ClickButton(plat::IDOK);
      },
      [] { return EditTextOutputOptions(nullptr) ? plat::IDOK : plat::IDCANCEL; });
  EXPECT_EQ(result, plat::IDOK);
  EXPECT_EQ(g_bTextOutput, 0);
  // 0.39 x 254 is 99.06, stored as 99. The size is kept although the switch is now off and its
  // field disabled.
  EXPECT_EQ(g_nTextLimitSize, 99) << "0.39 inch";
  // The starting values differ from the expected ones, so a read that wrote nothing would show.
  // The globals and the stored settings are checked separately because OK must update both.
  std::uint32_t output = 9, limit = 0;
  theApp().GetRegSetting(12, &output);
  theApp().GetRegSetting(13, &limit);
  EXPECT_EQ(output, 0u);
  EXPECT_EQ(limit, 99u);
}

}  // namespace
