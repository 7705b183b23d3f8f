// The safety-sign wizard's frame over the shipped templates: the step tables of the three paths
// and Next and Back through them, step button 1 and the close box that ask before a sign is given
// up, the panels and the preview over its backgrounds, the start and save pages, and a sign saved
// as a user template on a fresh settings folder and opened again.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
#include <filesystem>
#include <functional>

#include "design/cut/draw_cut_frame.h"
#include "design/document/tavik_doc.h"
#include "design/picture/draw_pict.h"
#include "design/shapes/draw_tora.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/shell/tavik_app.h"
#include "design/text/draw_text.h"
#include "design/wizards/common/user_templates.h"
#include "design/wizards/ghs/tests/ghs_test_support.h"
#include "design/wizards/signs/safety/safety_save_page.h"
#include "design/wizards/signs/safety/safety_start_page.h"
#include "design/wizards/signs/safety/safety_template_dlgs.h"
#include "design/wizards/signs/safety/safety_wizard_dlg.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/system/tests/watchdog.h"
#include "platform/ui/controls.h"
#include "platform/ui/paint_surface.h"

namespace {

namespace fs = std::filesystem;
using Dlg = CSafetyWizardDlg;

// The "[T]" count decides which text steps the symbol path offers, so the three symbol names cover
// 2, 0 and 1 lines. The fourth name is a marking and belongs to the other path.
constexpr char16_t kSmoking[] = u"[SMBL_PROH]禁止_[S]smoking_[A]縦_[P]下(右)_[T]2_[TYPE]M_[MT]1[ST]1_[END].lsb";
constexpr char16_t kNoText[] = u"[SMBL_FIRE]防火_[S]alarm_[A]縦_[P]上(左)_[T]0_[TYPE]M_[MT]0[ST]0_[END].lsb";
constexpr char16_t kOneLine[] = u"[SMBL_FIRE]防火_[S]alarm_[A]縦_[P]上(左)_[T]1_[TYPE]M_[MT]1[ST]0_[END].lsb";
constexpr char16_t kCaution[] = u"[MARK_WARN]注意_[S]トラ_[A]横_[P]上(左)_[T]1_[TYPE]M_[MT]1[ST]0_[END].lsb";

// The templates that come with the program, so these tests depend on the names above being among
// them.
std::u16string ShippedFolder() { return CTavikApp::GetModuleFolder() + u"\\RirezIvad\\Templates"; }

// Gives each test a document to receive the sign, an empty store for user templates and helpers
// that drive the wizard while it runs modally.
class SafetyWizardDlgTest : public ghs_test::GhsTest {
 protected:
  // The base set-up comes first and its tear-down last, so the base fixture is in place for all
  // that is done here. The object kinds are registered before any template is opened.
  void SetUp() override {
    GhsTest::SetUp();
    RegisterCutFrameTraits();
    RegisterPictTraits();
    RegisterToraTraits();
    RegisterTextObjectTraits();
    // The model flags belong to the one application object and would carry over to later tests, so
    // TearDown puts them back.
    savedModel_ = theApp().m_modelFlags;
    theApp().m_modelFlags = ModelFlags{1} << 23;  // a print-and-cut model with a 100 mm page
    theApp().m_colorTable[0] = 0xFFFFFF;
    doc_.m_outputMode = 4;
    // In tenths of a millimetre: 1000 is the 100 mm page.
    doc_.m_pageWidth = 1000;
    theApp().m_safetySignTemplateFolder = plat::FromFileSystemPath(dir / "MyFolder");
    // The save and open dialogs work on this group folder. It lies in the test's own directory, so
    // a saved sign is the only one there.
    ASSERT_TRUE(PrepareUserTemplateStore(dir / "MyFolder", kSafetySignUserTemplates.firstGroup));
  }
  void TearDown() override {
    theApp().m_modelFlags = savedModel_;
    GhsTest::TearDown();
  }

  // Runs the wizard; `drive` gets the frame once it is up, `nested` each dialog it opens.
  int Run(const std::function<void(Dlg&)>& drive, const std::function<void(plat::Dialog&)>& nested = {}) {
    // The frame lives on this stack, so a test may use it inside `drive` but not after Run has
    // returned. What is left to look at then is the result code and doc_.
    Dlg dlg;
    EXPECT_EQ(dlg.SetResultDocument(&doc_), 1);
    // The hook is called from within DoModal below, once the dialog is up. Its argument is not
    // needed, since `drive` gets the same frame with its own type.
    plat::ScopedModalDialogHook hook([&](plat::Dialog&) {
      // The hook runs without itself: the dialogs the wizard opens get their own.
      plat::ScopedModalDialogHook inner([&](plat::Dialog& d) {
        // `nested` is empty for tests that open no further dialog, and calling an empty
        // std::function throws.
        if (nested) nested(d);
      });
      drive(dlg);
    });
    return int(dlg.DoModal());
  }
  // The order matters: the page of step 1 starts a fresh search, which would drop a template
  // chosen before it. The reset then points the state at the shipped folder, and the template is
  // opened last. The frame is left at step 1, and 1 is returned on success.
  static int Open(Dlg& d, int path, const std::u16string& name) {
    d.ShowStep(path, 1);
    d.Builder().m_state.ResetWithFolder(ShippedFolder());
    return d.OpenTemplate(name, ShippedFolder());
  }
  // The steps the current path and template allow, with the start page as step 0. An offered step
  // need not have an enabled button.
  static std::vector<int> OfferedSteps(const Dlg& d) {
    std::vector<int> steps;
    for (const auto& [step, entry] : d.Steps())
      if (entry.Offered()) steps.push_back(step);
    return steps;
  }
  // Button ids are stored from index 0 for step 1. The start page, step 0, has no button, so the
  // result never holds 0.
  static std::vector<int> EnabledButtons(const Dlg& d) {
    std::vector<int> steps;
    for (int step = 1; step <= 7; ++step)
      if (d.GetDlgItem(Dlg::kStepButtonIds[std::size_t(step - 1)])->IsWindowEnabled()) steps.push_back(step);
    return steps;
  }

  // A member, so that the document outlives the wizard and can be examined after Run.
  CTavikDoc doc_;

 private:
  ModelFlags savedModel_{};
};

TEST_F(SafetyWizardDlgTest, OpensOnTheStartPageWithEveryStepButtonDisabled) {
  // Catches the message boxes for as long as it lives, so it is made before the wizard runs and
  // read after it.
  tavik_test::MessageBoxes boxes;
  EXPECT_EQ(Run([&](Dlg& d) {
              EXPECT_EQ(d.GetPath(), Dlg::kStartPath);
              EXPECT_EQ(d.GetCurrentStep(), 0);
              EXPECT_EQ(OfferedSteps(d), std::vector<int>{0});
              EXPECT_TRUE(EnabledButtons(d).empty());
              auto* start = dynamic_cast<CSafetySignStartPage*>(d.CurrentPage());
              ASSERT_NE(start, nullptr);
              EXPECT_EQ(start->GetWizard(), &d);
              EXPECT_EQ(start->GetWindowRect().TopLeft(), plat::Point(0, 0)) << "at the page area's corner";
              EXPECT_EQ(d.HeaderBitmap(), 444u);
              EXPECT_FALSE(d.GetDlgItem(Dlg::IDC_PREVIEW)->IsShownFlag()) << "no template yet: the placeholder";
              EXPECT_TRUE(d.GetDlgItem(Dlg::IDC_PLACEHOLDER)->IsShownFlag());
              EXPECT_FALSE(d.GetDlgItem(Dlg::IDC_HIDDEN_BUTTON)->IsShownFlag());
              // Enter and Escape reach neither the page nor the frame as OK or Cancel.
              for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
                // The keys are sent to a control on the page and to one on the frame, because the
                // two are separate dialogs and each could treat them as OK or Cancel.
                QTest::keyClick(start->GetDlgItem(CSafetySignStartPage::IDC_SYMBOL)->widget(), Qt::Key(key));
                QTest::keyClick(d.GetDlgItem(2)->widget(), Qt::Key(key));
              }
              EXPECT_TRUE(d.IsRunning());
              EXPECT_TRUE(tavik_test::LayoutFaults(d).empty()) << ::testing::PrintToString(tavik_test::LayoutFaults(d));
              EXPECT_TRUE(tavik_test::LayoutFaults(*start).empty()) << ::testing::PrintToString(tavik_test::LayoutFaults(*start));
              tavik_test::SaveScreen(d, "safety_wizard_2533_start");
              d.OnCancel();
            }),
            plat::IDCANCEL);
  EXPECT_TRUE(boxes.shown.empty()) << "closing at step 0 asks nothing";
}

TEST_F(SafetyWizardDlgTest, TheStartPageButtonsLeadToStepOneOfTheirPathOrTheTemplateChoice) {
  tavik_test::MessageBoxes boxes;
  int opened = 0;
  Run(
      [&](Dlg& d) {
        auto* start = dynamic_cast<CSafetySignStartPage*>(d.CurrentPage());
        ASSERT_NE(start, nullptr);
        start->ClickButton(CSafetySignStartPage::IDC_SYMBOL);
        EXPECT_EQ(d.GetPath(), Dlg::kSymbolPath);
        EXPECT_EQ(d.GetCurrentStep(), 1);
        EXPECT_EQ(EnabledButtons(d), std::vector<int>{1}) << "no template: only step 1";
        // Going back to the start page comes before each further button, and the page is fetched
        // again each time instead of using the pointer from the first visit.
        d.ShowStartStep();
        dynamic_cast<CSafetySignStartPage*>(d.CurrentPage())->ClickButton(CSafetySignStartPage::IDC_MARKING);
        EXPECT_EQ(d.GetPath(), Dlg::kMarkingPath);
        EXPECT_EQ(d.GetCurrentStep(), 1);
        d.ShowStartStep();
        dynamic_cast<CSafetySignStartPage*>(d.CurrentPage())->ClickButton(CSafetySignStartPage::IDC_USER_TEMPLATE);
        // The choice dialog is modal, so the click returns only after the nested handler has
        // cancelled it. The counter is therefore already 1 here.
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(d.GetPath(), Dlg::kStartPath) << "a cancelled choice leaves the start page";
        EXPECT_EQ(d.GetCurrentStep(), 0);
        d.OnCancel();
      },
      [&](plat::Dialog& nested) {
        EXPECT_EQ(nested.templateId(), 463u);
        EXPECT_NE(dynamic_cast<CSafetySignTemplateOpenDlg*>(&nested), nullptr);
        EXPECT_TRUE(tavik_test::LayoutFaults(nested).empty()) << ::testing::PrintToString(tavik_test::LayoutFaults(nested));
        tavik_test::SaveScreen(nested, "safety_wizard_463_open");
        ++opened;
        // Ends the choice without a template, which must leave path and step as they were.
        nested.EndDialog(plat::IDCANCEL);
      });
}

TEST_F(SafetyWizardDlgTest, StepTablesOfThePathsAndNextAndBackThroughThem) {
  tavik_test::MessageBoxes boxes;
  Run([&](Dlg& d) {
    // Marking: 2 -> 4 -> 7, steps 3, 5 and 6 not offered.
    ASSERT_EQ(Open(d, Dlg::kMarkingPath, kCaution), 1);
    EXPECT_EQ(OfferedSteps(d), (std::vector<int>{0, 1, 2, 4, 7}));
    d.ShowStep(Dlg::kMarkingPath, 2);
    EXPECT_EQ(EnabledButtons(d), (std::vector<int>{1, 2, 4, 7}));
    d.ShowNextStep();
    EXPECT_EQ(d.GetCurrentStep(), 4);
    d.ShowNextStep();
    EXPECT_EQ(d.GetCurrentStep(), 7);
    EXPECT_NE(dynamic_cast<CSafetySignSavePage*>(d.CurrentPage()), nullptr);
    // Pressing Next on the last step must do nothing, neither wrap round nor leave the path.
    d.ShowNextStep();
    EXPECT_EQ(d.GetCurrentStep(), 7) << "nothing after the last step";
    d.ShowPreviousStep();
    EXPECT_EQ(d.GetCurrentStep(), 4);
    d.ShowPreviousStep();
    EXPECT_EQ(d.GetCurrentStep(), 2);
    // The buttons show progress, not just the place: at step 2 both button 1 and button 2 are
    // checked.
    for (int step = 1; step <= 7; ++step)
      EXPECT_EQ(d.StepButton(step).GetChecked(), step <= 2) << step;

    // Symbol, no text lines: steps 4 and 5 skipped both ways.
    struct Case {
      const char16_t* name;
      std::vector<int> offered;
    };
    // The symbol path drops step 4 when there are no text lines and step 5 when there are fewer
    // than two. Steps 3 and 6 stay in all three cases.
    for (const Case& c : {Case{kNoText, {0, 1, 2, 3, 6, 7}}, Case{kOneLine, {0, 1, 2, 3, 4, 6, 7}},
                          Case{kSmoking, {0, 1, 2, 3, 4, 5, 6, 7}}}) {
      ASSERT_EQ(Open(d, Dlg::kSymbolPath, c.name), 1) << plat::ToUtf8(c.name);
      EXPECT_EQ(OfferedSteps(d), c.offered) << plat::ToUtf8(c.name);
      d.ShowStep(Dlg::kSymbolPath, 1);
      std::vector<int> walked = {1};
      // Eight presses are more than the path has steps, so the walk is sure to reach its end.
      // Presses that change nothing are not recorded; for the template without text the list
      // becomes 1, 2, 3, 6, 7.
      for (int i = 0; i < 8; ++i) {
        d.ShowNextStep();
        if (d.GetCurrentStep() != walked.back()) walked.push_back(d.GetCurrentStep());
      }
      // The walk starts at step 1, so the start page at the front of the offered steps is left
      // off.
      std::vector<int> expected(c.offered.begin() + 1, c.offered.end());
      EXPECT_EQ(walked, expected) << plat::ToUtf8(c.name);
      std::vector<int> back = {7};
      // Back goes one step further than the walk forward began, down to the start page, so here
      // the whole list of offered steps is expected in reverse.
      for (int i = 0; i < 8; ++i) {
        d.ShowPreviousStep();
        if (d.GetCurrentStep() != back.back()) back.push_back(d.GetCurrentStep());
      }
      EXPECT_EQ(back, std::vector<int>(c.offered.rbegin(), c.offered.rend())) << "back to the start page";
      // The template page starts every visit with a fresh search: the template is chosen again.
      ASSERT_EQ(Open(d, Dlg::kSymbolPath, c.name), 1);
      d.ShowStep(Dlg::kSymbolPath, 2);
      std::vector<int> buttons(c.offered.begin() + 1, c.offered.end());
      EXPECT_EQ(EnabledButtons(d), buttons);
    }
    // EndDialog closes at once, where OnCancel would first ask about the sign when the wizard is
    // past the start page.
    d.EndDialog(plat::IDCANCEL);
  });
}

TEST_F(SafetyWizardDlgTest, StepOneAndTheCloseBoxAskBeforeTheSignIsGivenUp) {
  // Answers Cancel to each question outside the inner scopes. The boxes made further down take
  // over with No while they live.
  tavik_test::MessageBoxes stay(plat::IDCANCEL);
  int result = Run([&](Dlg& d) {
    ASSERT_EQ(Open(d, Dlg::kSymbolPath, kSmoking), 1);
    d.ShowStep(Dlg::kSymbolPath, 3);
    // Button 1 leads back to the choice of a template, which would lose the sign, so it asks
    // first.
    d.ClickButton(Dlg::kStepButtonIds[0]);
    ASSERT_EQ(stay.shown.size(), 1u);
    EXPECT_EQ(stay.shown[0].text, CTavikApp::LoadStringRes(Dlg::kMsgLeaveTemplate));
    EXPECT_EQ(d.GetCurrentStep(), 3) << "Cancel keeps the step";
    EXPECT_TRUE(d.State().IsValid()) << "and the state";
    d.OnCancel();
    ASSERT_EQ(stay.shown.size(), 2u);
    EXPECT_EQ(stay.shown[1].text, CTavikApp::LoadStringRes(Dlg::kMsgCloseWizard));
    EXPECT_TRUE(d.IsRunning());
    {
      // Lives for this block only, so its list counts the questions answered with No apart from
      // those answered with Cancel.
      tavik_test::MessageBoxes no(plat::IDNO);
      d.ClickButton(Dlg::kStepButtonIds[0]);
      EXPECT_EQ(d.GetCurrentStep(), 1);
      EXPECT_FALSE(d.State().IsValid()) << "No gives the sign up";
      d.ShowStep(Dlg::kSymbolPath, 1);
      // The list still holds the one question from the first press, so this second press added
      // none.
      d.ClickButton(Dlg::kStepButtonIds[0]);
      EXPECT_EQ(no.shown.size(), 1u) << "step 1 at step 1 asks nothing";
    }
    // The sign was given up above, so another is opened to have one at stake when the wizard is
    // closed.
    ASSERT_EQ(Open(d, Dlg::kSymbolPath, kSmoking), 1);
    d.ShowStep(Dlg::kSymbolPath, 2);
    tavik_test::MessageBoxes no(plat::IDNO);
    // The answer No lets the wizard close without saving, and it ends with the Cancel result
    // checked below.
    d.OnCancel();
  });
  EXPECT_EQ(result, plat::IDCANCEL);
}

TEST_F(SafetyWizardDlgTest, ClosingLaterWithYesAndACancelledSaveKeepsTheWizardOpen) {
  // Yes means save before closing, so the close box leads on to the save dialog.
  tavik_test::MessageBoxes yes(plat::IDYES);
  int saves = 0;
  Run(
      [&](Dlg& d) {
        ASSERT_EQ(Open(d, Dlg::kMarkingPath, kCaution), 1);
        d.ShowStep(Dlg::kMarkingPath, 4);
        d.OnCancel();
        EXPECT_EQ(saves, 1);
        // A save that was called off must also call off the closing, or the sign would be lost
        // after the user asked to keep it.
        EXPECT_TRUE(d.IsRunning());
        EXPECT_EQ(d.GetCurrentStep(), 4);
        d.EndDialog(plat::IDCANCEL);
      },
      [&](plat::Dialog& nested) {
        EXPECT_EQ(nested.templateId(), 464u);
        EXPECT_TRUE(tavik_test::LayoutFaults(nested).empty()) << ::testing::PrintToString(tavik_test::LayoutFaults(nested));
        tavik_test::SaveScreen(nested, "safety_wizard_464_save");
        ++saves;
        // Cancels the save itself, not the question before it.
        nested.EndDialog(plat::IDCANCEL);
      });
}

TEST_F(SafetyWizardDlgTest, PanelsFollowPathStepAndCategory) {
  tavik_test::MessageBoxes boxes;
  Run([&](Dlg& d) {
    ASSERT_EQ(Open(d, Dlg::kMarkingPath, kCaution), 1);
    // The state already holds a warning marking here, yet step 1 shows the general header: the
    // step counts before the category does.
    d.ShowStep(Dlg::kMarkingPath, 1);
    EXPECT_EQ(d.HeaderBitmap(), 444u) << "marking step 1: no category yet";
    EXPECT_EQ(d.PlaceholderBitmap(), 448u);
    EXPECT_TRUE(d.GetDlgItem(Dlg::IDC_PLACEHOLDER)->IsShownFlag()) << "even with a valid state";
    EXPECT_FALSE(d.GetDlgItem(Dlg::IDC_PREVIEW)->IsShownFlag());
    d.ShowStep(Dlg::kMarkingPath, 2);
    EXPECT_EQ(d.HeaderBitmap(), 455u) << "the warning marking";
    // Preview and placeholder take turns in the same place, so both flags are checked whenever one
    // changes.
    EXPECT_TRUE(d.GetDlgItem(Dlg::IDC_PREVIEW)->IsShownFlag());
    EXPECT_FALSE(d.GetDlgItem(Dlg::IDC_PLACEHOLDER)->IsShownFlag());

    // Open shows step 1 (whose page starts with a fresh search) and then chooses the template.
    ASSERT_EQ(Open(d, Dlg::kSymbolPath, kSmoking), 1);
    EXPECT_EQ(d.HeaderBitmap(), 444u) << "symbol step 1";
    EXPECT_EQ(d.PlaceholderBitmap(), 447u);
    d.ShowStep(Dlg::kSymbolPath, 3);
    EXPECT_EQ(d.HeaderBitmap(), 445u) << "prohibition from step 2 on";
    // The header takes its width from a second control that gives the size, whichever bitmap it
    // shows.
    EXPECT_EQ(d.GetDlgItem(Dlg::IDC_HEADER)->GetWindowRect().Width(),
              d.GetDlgItem(Dlg::IDC_HEADER_SIZE)->GetClientRect().Width());
    EXPECT_TRUE(tavik_test::LayoutFaults(d).empty()) << ::testing::PrintToString(tavik_test::LayoutFaults(d));
    tavik_test::SaveScreen(d, "safety_wizard_2533_symbol");
    d.EndDialog(plat::IDCANCEL);
  });
}

TEST_F(SafetyWizardDlgTest, ThePreviewDrawsTheSignAtTheInnerCornerOverTheChosenBackground) {
  tavik_test::MessageBoxes boxes;
  Run([&](Dlg& d) {
    ASSERT_EQ(Open(d, Dlg::kSymbolPath, kSmoking), 1);
    d.ShowStep(Dlg::kSymbolPath, 2);
    int w = 0, h = 0;
    ASSERT_EQ(d.GetTemplateCutSize(&w, &h), 1);
    // The edge checks below hold for a label taller than it is wide, so the test stops here if the
    // template is not.
    ASSERT_LT(w, h) << "the smoking sign stands upright";
    ASSERT_EQ(d.Backgrounds().size(), 8u);
    for (const auto& [index, entry] : d.Backgrounds()) {
      // The radio buttons have consecutive ids: background 0 has the first one and background 5
      // the first plus 5. Clicking by sum below relies on this.
      EXPECT_EQ(entry.radioControl, Dlg::IDC_BACKGROUND_FIRST + unsigned(index));
      ASSERT_TRUE(entry.filePicture) << "backimage_0" << index + 1;
      EXPECT_EQ(d.Item<plat::Button>(entry.radioControl)->bitmapResource(), entry.radioBitmap);
    }
    for (int chosen : {0, 5}) {
      d.ClickButton(Dlg::IDC_BACKGROUND_FIRST + unsigned(chosen));
      EXPECT_EQ(d.ChosenBackground(), chosen);
      // One surface gets the whole preview and the other the background alone. A pixel equal on
      // both was left uncovered by the sign, and a differing one was drawn over.
      plat::PaintSurface surface({300, 200}, 0), background({300, 200}, 0);
      d.PaintPreview(surface);
      d.DrawBackgroundPicture(background.dc(), background.GetClientRect());
      const plat::Bitmap& picture = *d.Backgrounds().at(chosen).filePicture;
      EXPECT_EQ(background.GetPixel({0, 0}), plat::FromPixel(picture.Pixels()[0])) << "the chosen picture";
      EXPECT_EQ(surface.GetPixel({0, 0}), background.GetPixel({0, 0})) << "the background picture under all";
      // A tall label fills the inner height from its top-left corner, 15 and 10 pixels in.
      const plat::Rect inner = Dlg::PreviewInnerRect({0, 0, 300, 200});
      // The margins are taken off on both sides: 300 - 15 = 285 and 200 - 10 = 190.
      EXPECT_EQ(inner, plat::Rect(15, 10, 285, 190));
      const plat::Size viewport = Dlg::PreviewViewport(inner, w, h);
      EXPECT_EQ(viewport.cy, inner.Height());
      EXPECT_LT(viewport.cx, inner.Width());
      // Halfway down the label, where the left and right edges are probed.
      const int middle = inner.top + viewport.cy / 2;
      for (const plat::Point outside : {plat::Point{inner.left - 1, middle}, plat::Point{inner.left + viewport.cx + 1, middle},
                                        plat::Point{inner.left + 5, inner.top - 1}, plat::Point{inner.left + 5, inner.bottom + 1}})
        EXPECT_EQ(surface.GetPixel(outside), background.GetPixel(outside)) << outside.x << "," << outside.y;
      // The first and last columns and the top row of the label must differ from the background,
      // so the sign reaches its edges and does not just lie somewhere within them.
      for (const plat::Point edge : {plat::Point{inner.left, middle}, plat::Point{inner.left + viewport.cx - 1, middle},
                                     plat::Point{inner.left + 5, inner.top}})
        EXPECT_NE(surface.GetPixel(edge), background.GetPixel(edge)) << edge.x << "," << edge.y;
    }
    d.EndDialog(plat::IDCANCEL);
  });
  // Both sides scale by a tenth here, so the label fills the area exactly. The square one is held
  // by the height, 100 of 1000, and uses half of the width.
  const plat::Size wide = Dlg::PreviewViewport({0, 0, 200, 100}, 2000, 1000);
  EXPECT_EQ(wide, plat::Size(200, 100));
  EXPECT_EQ(Dlg::PreviewViewport({0, 0, 200, 100}, 1000, 1000), plat::Size(100, 100)) << "square fills the height";
}

// A background picture that is no file, a pipe nobody writes to or a folder, is passed over: the
// wizard opens at once, plain behind that choice, with the other pictures. The wizard reads them
// beside the program: the test runs again from a copy of the program folder that holds them so.
TEST_F(SafetyWizardDlgTest, ABackgroundPictureThatIsNoFileIsPassedOverWithoutWaiting) {
  // The wizard looks for its pictures beside the running program, so this folder differs between
  // the two runs of the test.
  const fs::path shipped = plat::ProgramFolder() / "RirezIvad" / "BackImage";
  // The shipped picture is a regular file; a pipe is found here only when the program is the copy
  // started below. This branch returns early, or the copy would make yet another copy and start
  // it.
  if (fs::is_fifo(shipped / "backimage_01.bmp")) {
    // The run from the copy.
    Run([&](Dlg& d) {
      EXPECT_FALSE(d.Backgrounds().at(0).filePicture) << "the pipe";
      EXPECT_FALSE(d.Backgrounds().at(1).filePicture) << "the folder";
      EXPECT_TRUE(d.Backgrounds().at(2).filePicture) << "a picture";
      d.EndDialog(plat::IDCANCEL);
    });
    return;
  }
  const fs::path program = dir / "program", pictures = program / "RirezIvad" / "BackImage";
  fs::create_directories(pictures);
  // Opening a pipe for reading normally blocks until somebody opens it for writing. A wizard that
  // opened this one like a file would hang.
  ASSERT_EQ(::mkfifo((pictures / "backimage_01.bmp").c_str(), 0600), 0);
  fs::create_directory(pictures / "backimage_02.bmp");
  // The remaining six pictures are real ones. Files count from 1 and backgrounds from 0, so
  // backimage_03 is the background 2 that must still load.
  for (int i = 3; i <= 8; ++i) {
    const std::string name = "backimage_0" + std::to_string(i) + ".bmp";
    fs::copy_file(shipped / name, pictures / name);
  }
  const fs::path self = fs::read_symlink("/proc/self/exe"), copy = program / self.filename();
  std::error_code linked;
  // A hard link is quick but cannot cross file systems, so a real copy is the fallback. A symbolic
  // link would not do, as it leads back to the program in its own folder.
  fs::create_hard_link(self, copy, linked);
  if (linked) fs::copy_file(self, copy);
  // Limits the copy to this one test; without a filter it would run the whole suite again.
  const std::string filter = std::string("--gtest_filter=") + ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() +
                             "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const pid_t child = ::fork();
  // The child replaces itself with the copy at once. If that fails, _exit leaves without running
  // on into the parent's test, and 127 is not the 0 expected below.
  if (child == 0) {
    ::execl(copy.c_str(), copy.c_str(), filter.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(child, 0);
  // The child's exit code carries the result: 0 means its checks on the pipe, the folder and the
  // picture passed. The callback opens the writing end of the pipe, which lets a reader stuck on
  // it go on.
  EXPECT_EQ(plat::testing::ExitsWithoutWaiting("the wizard beside a pipe for a picture", child,
                                               [&] { plat::testing::OpenWritingEnd(pictures / "backimage_01.bmp"); }),
            0);
}

TEST_F(SafetyWizardDlgTest, TheSavePagePlacesTheSignOrSavesItFirst) {
  struct Case {
    int answer;
    bool finished;
  };
  // Cancel keeps the wizard open with nothing placed, while No places the sign without saving it.
  // Yes has its own test below.
  for (const Case& c : {Case{plat::IDCANCEL, false}, Case{plat::IDNO, true}}) {
    tavik_test::MessageBoxes boxes(c.answer);
    const int result = Run([&](Dlg& d) {
      ASSERT_EQ(Open(d, Dlg::kMarkingPath, kCaution), 1);
      d.ShowStep(Dlg::kMarkingPath, 7);
      auto* save = dynamic_cast<CSafetySignSavePage*>(d.CurrentPage());
      ASSERT_NE(save, nullptr);
      EXPECT_TRUE(tavik_test::LayoutFaults(*save).empty()) << ::testing::PrintToString(tavik_test::LayoutFaults(*save));
      tavik_test::SaveScreen(d, "safety_wizard_2545_save");
      EXPECT_FALSE(save->GetDlgItem(CSafetySignSavePage::IDC_VSCROLL)->IsShownFlag()) << "a short label needs no scrolling";
      EXPECT_FALSE(save->GetDlgItem(CSafetySignSavePage::IDC_HSCROLL)->IsShownFlag());
      save->ClickButton(CSafetySignSavePage::IDC_PLACE);
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].text, CTavikApp::LoadStringRes(CSafetySignSavePage::kMsgPlaceQuestion));
      // After Cancel the wizard is still up and has to be ended from here. The odd result cannot
      // be taken for the OK that a placed sign gives.
      if (d.IsRunning()) d.EndDialog(plat::IDCANCEL + 100);
    });
    EXPECT_EQ(result == plat::IDOK, c.finished) << c.answer;
  }
}

TEST_F(SafetyWizardDlgTest, ASavedSignPlacesWithoutAskingAndReopensFromAFreshStore) {
  tavik_test::MessageBoxes boxes(plat::IDYES);
  std::u16string savedName;
  const int result = Run(
      [&](Dlg& d) {
        ASSERT_EQ(Open(d, Dlg::kSymbolPath, kSmoking), 1);
        // The first two items are the two main lines. They are copied and handed over together, as
        // SetMainText takes both even when only the first has changed.
        SafetyTextItem line1 = d.State().m_items[0], line2 = d.State().m_items[1];
        line1.m_text = u"NO OPEN FLAMES";
        ASSERT_EQ(d.Builder().SetMainText(line1, line2), 1);
        d.ShowStep(Dlg::kSymbolPath, 7);
        auto* save = dynamic_cast<CSafetySignSavePage*>(d.CurrentPage());
        ASSERT_NE(save, nullptr);
        save->ClickButton(CSafetySignSavePage::IDC_PLACE);  // Yes: save first, stay
        EXPECT_EQ(save->m_saved, 1);
        EXPECT_TRUE(d.IsRunning());
        // The first press saved the sign and set m_saved, so this one places it and ends the
        // wizard with OK. The count of boxes stays at the one from before.
        save->ClickButton(CSafetySignSavePage::IDC_PLACE);
        EXPECT_EQ(boxes.shown.size(), 1u) << "saved: placed without asking";
      },
      [&](plat::Dialog& nested) {
        auto* dlg = dynamic_cast<CSafetySignTemplateSaveDlg*>(&nested);
        ASSERT_NE(dlg, nullptr);
        // Typed without an extension; the result name read below has ".lsb" added.
        dlg->TypeText(CWizardTemplateSaveDlg::IDC_NAME, u"Workshop door");
        dlg->OnOK();
        // Copied while the dialog still exists, for the checks after the wizard has closed.
        savedName = dlg->m_resultName;
      });
  EXPECT_EQ(result, plat::IDOK);
  ASSERT_EQ(savedName, u"Workshop door.lsb");
  const fs::path group = dir / "MyFolder" / plat::ToFileSystemPath(std::u16string(kSafetySignUserTemplates.firstGroup));
  // Looks at the folder on disk, so the save is proven apart from what the dialog reported.
  const std::vector<UserTemplateFile> files = ListUserTemplates(group, u".lsb");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].userName, u"Workshop door.lsb");

  // Opened again from the store: the template's path at step 2 with the text as saved.
  CTavikDoc fresh;
  fresh.m_outputMode = 4;
  fresh.m_pageWidth = 1000;
  // A second wizard with a second document, so the text can reach it only through the saved file.
  // Run is not used, as it is tied to doc_.
  Dlg again;
  again.SetResultDocument(&fresh);
  plat::ScopedModalDialogHook hook([&](plat::Dialog&) {
    plat::ScopedModalDialogHook inner([&](plat::Dialog& d) {
      auto* open = dynamic_cast<CSafetySignTemplateOpenDlg*>(&d);
      ASSERT_NE(open, nullptr);
      auto* list = open->Item<plat::ListView>(kSafetySignUserTemplates.openFiles);
      ASSERT_NE(list, nullptr);
      ASSERT_EQ(list->GetItemCount(), 1);
      // The list must hold exactly the one saved sign, which makes row 0 the right one to open.
      list->SelectItem(0);
      open->OnOK();
    });
    // The click returns once the inner hook has accepted the file, so path, step and text can be
    // checked straight after it. The path is not chosen by hand here; it follows from the
    // template.
    dynamic_cast<CSafetySignStartPage*>(again.CurrentPage())->ClickButton(CSafetySignStartPage::IDC_USER_TEMPLATE);
    EXPECT_EQ(again.GetPath(), Dlg::kSymbolPath);
    EXPECT_EQ(again.GetCurrentStep(), 2);
    EXPECT_EQ(again.State().m_items[0].m_text, u"NO OPEN FLAMES");
    again.EndDialog(plat::IDCANCEL);
  });
  again.DoModal();
}

TEST_F(SafetyWizardDlgTest, FinishingNeedsATemplateAndLeavesTheSignInTheDocument) {
  tavik_test::MessageBoxes boxes;
  Dlg bare;
  // A missing document is refused with 0, where Run expects 1 for a real one.
  EXPECT_EQ(bare.SetResultDocument(nullptr), 0);
  EXPECT_EQ(bare.FinishWizard(), 0) << "no template chosen";
  const int result = Run([&](Dlg& d) {
    // OK can be called with nothing chosen yet, so it has to leave the wizard open.
    d.OnOK();
    EXPECT_TRUE(d.IsRunning()) << "OK without a template stays";
    ASSERT_EQ(Open(d, Dlg::kSymbolPath, kSmoking), 1);
    // Finishing ends the modal run by itself, with OK as the result, so this test has no
    // EndDialog.
    EXPECT_EQ(d.FinishWizard(), 1);
  });
  EXPECT_EQ(result, plat::IDOK);
  // The frame is gone by now, so the objects found here belong to the document.
  EXPECT_FALSE(doc_.GetObjects().empty());
}

}  // namespace
