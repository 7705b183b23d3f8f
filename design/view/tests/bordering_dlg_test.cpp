// The bordering dialogs, their controls pressed where they show: the folded details part, the
// refused Fine choice, the width's range on OK and under the spin, and the progress window's
// cancel rules and status.

#include <QWidget>

#include <gtest/gtest.h>

#include "design/document/tests/app_environment.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/view/dialogs/bordering_dlg.h"
#include "platform/ui/application.h"
#include "platform/ui/tests/window_press.h"

namespace {

using Dlg = CFuchidoreUIDlg;

// Drives both dialogs by presses and key strokes on their widgets. For the modal one, a test sets
// the members, installs a hook and calls DoModal; the hook's lambda works the running dialog and
// ends by pressing OK, after which the members hold the chosen values. The hook must therefore be
// in place before DoModal. The progress window needs no hook: the test creates it, steps it and
// destroys it itself.
class BorderingDialogs : public testing::Test {
 protected:
  void SetUp() override { PrepareTestApplication("bordering_dlg_"); }
  static bool Visible(plat::Dialog& d, unsigned id) { return d.GetDlgItem(id)->IsWindowVisible(); }
};

TEST_F(BorderingDialogs, DetailsUnfoldTheQualityAndAccuracyButNeverTheSlowProcessorCheck) {
  Dlg dlg;
  dlg.m_nQuality = 0;
  dlg.m_nAccuracy = 3;
  plat::ScopedModalDialogHook hook([](plat::Dialog& base) {
    auto& d = static_cast<Dlg&>(base);
    // The test sets no width, so this is the dialog's own starting value.
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_WIDTH), u"0.08");
    EXPECT_EQ(d.Item<plat::Slider>(Dlg::IDC_ACCURACY)->GetPos(), 3);
    // Taken before the first press of Details, so that folding back can be checked against the
    // exact starting height.
    const int folded = d.GetWindowRect().Height();
    for (unsigned id : {Dlg::IDC_QUALITY_BOX, Dlg::IDC_FINE, Dlg::IDC_ACCURACY, Dlg::IDC_SLOW_PROCESSOR})
      EXPECT_FALSE(Visible(d, id)) << id;
    tavik_test::SaveScreen(d, "bordering_dlg");
    plat::test::PressAt(d.GetDlgItem(Dlg::IDC_DETAILS)->widget());
    EXPECT_TRUE(d.m_bExpanded);
    EXPECT_GT(d.GetWindowRect().Height(), folded);
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_DETAILS), u"<< &Details");
    for (unsigned id : {Dlg::IDC_QUALITY_BOX, Dlg::IDC_FINE, Dlg::IDC_ROUGH, Dlg::IDC_ACCURACY, Dlg::IDC_ACCURACY_BOX})
      EXPECT_TRUE(Visible(d, id)) << id;
    // Left out of the list above because unfolding must not bring it up; it also stays disabled.
    EXPECT_FALSE(Visible(d, Dlg::IDC_SLOW_PROCESSOR));
    EXPECT_FALSE(d.GetDlgItem(Dlg::IDC_SLOW_PROCESSOR)->IsWindowEnabled());
    tavik_test::SaveScreen(d, "bordering_dlg_details");
    plat::test::PressAt(d.GetDlgItem(Dlg::IDC_ROUGH)->widget());
    // The slider taken to its rough end with the End key.
    QWidget* slider = d.GetDlgItem(Dlg::IDC_ACCURACY)->widget();
    // Wherever this press leaves the slider, End then takes it to its last step, so the accuracy
    // goes from 3 to 9.
    plat::test::PressAt(slider);
    plat::test::HoldKeys(slider, {Qt::Key_End}, false);
    plat::test::LetGoKeys(slider, {Qt::Key_End}, false);
    // Folded again before OK, so the results below also show that choices made in controls now
    // hidden are still read back.
    plat::test::PressAt(d.GetDlgItem(Dlg::IDC_DETAILS)->widget());
    EXPECT_EQ(d.GetWindowRect().Height(), folded);
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_DETAILS), u"&Details >>");
    plat::test::PressAt(d.GetDlgItem(Dlg::IDC_OUTER_ONLY)->widget());
    plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
  });
  ASSERT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(dlg.m_nQuality, 2);
  EXPECT_TRUE(dlg.m_bOuterOnly);
  EXPECT_EQ(dlg.m_nAccuracy, 9);
  EXPECT_FLOAT_EQ(dlg.m_fBorderWidth, 0.08f);
}

TEST_F(BorderingDialogs, FineIsRefusedWhenNotAllowed) {
  Dlg dlg;
  // Asks for Fine (0) although the flag below forbids it, so the dialog has to open on Normal and
  // hand back 1.
  dlg.m_nQuality = 0;
  dlg.m_nAccuracy = 5;
  dlg.m_bFineAllowed = false;
  plat::ScopedModalDialogHook hook([](plat::Dialog& base) {
    auto& d = static_cast<Dlg&>(base);
    EXPECT_FALSE(d.GetDlgItem(Dlg::IDC_FINE)->IsWindowEnabled());
    EXPECT_EQ(d.IsDlgButtonChecked(Dlg::IDC_NORMAL), 1);
    plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
  });
  ASSERT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(dlg.m_nQuality, 1);
}

TEST_F(BorderingDialogs, TheWidthStaysWithinItsRange) {
  tavik_test::MessageBoxes boxes;
  Dlg dlg;
  dlg.m_nQuality = 0;
  dlg.m_nAccuracy = 3;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& base) {
    auto& d = static_cast<Dlg&>(base);
    QWidget* spin = d.GetDlgItem(Dlg::IDC_WIDTH_SPIN)->widget();
    // One pixel from the top edge hits the spin's upper arrow; the lambda below aims near the
    // bottom edge for the lower one.
    const auto up = [&] { plat::test::PressAt(spin, QPoint(spin->width() / 2, 1)); };
    const auto down = [&] { plat::test::PressAt(spin, QPoint(spin->width() / 2, spin->height() - 2)); };
    d.TypeText(Dlg::IDC_WIDTH, u"1.95");
    // Two presses from 1.95 end at 1.96, not 1.97: the spin stops at its upper limit.
    up();
    up();
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_WIDTH), u"1.96");
    d.TypeText(Dlg::IDC_WIDTH, u"0.00");
    down();
    EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_WIDTH), u"0.00");
    // Typed past the range: OK is refused with a message and the dialog stays.
    d.TypeText(Dlg::IDC_WIDTH, u"2.5");
    plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
    EXPECT_TRUE(d.IsRunning());
    EXPECT_EQ(boxes.shown.size(), 1u);
    // The refused OK left DoModal running, so a width in range and a second OK are needed to end
    // it.
    d.TypeText(Dlg::IDC_WIDTH, u"0.79");
    plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
  });
  ASSERT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_FLOAT_EQ(dlg.m_fBorderWidth, 0.79f);
}

TEST_F(BorderingDialogs, ProgressHonoursCancelOnlyBeforeEighty) {
  CProgressFuchidoraisDlg progress;
  ASSERT_TRUE(progress.Create());
  EXPECT_EQ(progress.GetWindowText(), u"Now Bordering");
  // StepTo returns the position it replaces: 0 on a new window, and further down 79 for the step
  // to 85.
  EXPECT_EQ(progress.StepTo(40), 0);
  plat::test::PressAt(progress.GetDlgItem(plat::IDCANCEL)->widget());
  EXPECT_FALSE(progress.GetDlgItem(plat::IDCANCEL)->IsWindowEnabled());
  // PumpMessages reports the pending cancel once and clears it, so the next call gives 0.
  EXPECT_EQ(progress.PumpMessages(), 1);
  EXPECT_EQ(progress.PumpMessages(), 0) << "read once";
  progress.DestroyWindow();

  // From 80 on Cancel is greyed and a press of it does nothing: the run goes on to its end.
  CProgressFuchidoraisDlg late;
  ASSERT_TRUE(late.Create());
  EXPECT_EQ(late.StepTo(79), 0);
  EXPECT_TRUE(late.GetDlgItem(plat::IDCANCEL)->IsWindowEnabled());
  EXPECT_EQ(late.StepTo(85), 79);
  EXPECT_FALSE(late.GetDlgItem(plat::IDCANCEL)->IsWindowEnabled());
  plat::test::PressAt(late.GetDlgItem(plat::IDCANCEL)->widget());
  // The flag is checked as well as the pump's result, so a press that was recorded but not
  // reported would show.
  EXPECT_FALSE(late.m_bCancelRequested);
  EXPECT_EQ(late.PumpMessages(), 0);
  EXPECT_EQ(late.StepTo(95), 85);
  EXPECT_EQ(late.GetDlgItemText(CProgressFuchidoraisDlg::IDC_STATUS), u"Loading border data... 95");
  EXPECT_EQ(late.Item<plat::ProgressBar>(CProgressFuchidoraisDlg::IDC_PROGRESS)->GetPos(), 95);
  tavik_test::SaveScreen(late, "bordering_progress");
  late.DestroyWindow();
}

}  // namespace
