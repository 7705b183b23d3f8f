// The GHS label wizard in the running program over the models tavikprinters installs: the command
// is offered and opens the wizard, the search finds the shipped templates, a walk over the steps
// the program has ends in Insert, which leaves the label (its switched-off pictogram gone, no undo
// history) that prints through the K9 driver and the TCP/IP port to a listener dot for dot as it
// draws; and closing the wizard leaves a fresh empty label of the old size.

#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "design/app/tests/k9_program.h"
#include "design/picture/color_symbol.h"
#include "design/wizards/ghs/ghs_wizard_dlg.h"
#include "design/wizards/ghs/ghs_wizard_open_page.h"
#include "design/wizards/ghs/ghs_wizard_save_page.h"
#include "design/wizards/ghs/ghs_wizard_start_page.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class GhsWizardProgram : public ListenedK9Program {
 protected:
  GhsWizardProgram() : ListenedK9Program("ghs_wizard_program") {}
  // Runs the GHS command; `drive` gets the wizard on its start page.
  void RunWizard(const std::function<void(CGhsWizardDlg&)>& drive) {
    bool ran = false;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      auto* wizard = dynamic_cast<CGhsWizardDlg*>(&d);
      ASSERT_NE(wizard, nullptr);
      ASSERT_NE(dynamic_cast<CGhsWizardStartPage*>(wizard->CurrentPage()), nullptr);
      ran = true;
      drive(*wizard);
    });
    ASSERT_TRUE(frame().RouteCommand(ID_GHS_WIZARD));
    EXPECT_TRUE(ran);
  }
  // Create New, then the search's template with `tag` in its name.
  static void ChooseTemplate(CGhsWizardDlg& d, std::u16string_view tag) {
    d.CurrentPage()->ClickButton(CGhsWizardStartPage::IDC_CREATE_NEW);
    auto* search = dynamic_cast<CGhsWizardOpenPage*>(d.CurrentPage());
    ASSERT_NE(search, nullptr);
    ASSERT_FALSE(search->Rows().empty()) << "the shipped templates are found";
    for (std::size_t i = 0; i < search->Rows().size(); ++i)
      if (search->Rows()[i].m_file.find(tag) != std::u16string::npos) {
        search->SelectTemplate(int(i));
        break;
      }
    ASSERT_TRUE(d.m_builder.m_state.IsValid());
    ASSERT_NE(d.m_builder.m_state.GetTemplateFileName().find(tag), std::u16string::npos);
  }
};

TEST_F(GhsWizardProgram, AShippedTemplateIsWalkedInsertedAndPrinted) {
  doc().m_outputMode = 4;
  plat::CmdUI ui(ID_GHS_WIZARD);
  frame().UpdateCommand(ui);
  ASSERT_TRUE(ui.enabled()) << "the installed models offer the GHS wizard";

  messages.answer = plat::IDNO;  // Insert without saving first
  RunWizard([&](CGhsWizardDlg& d) {
    ChooseTemplate(d, u"[P]2_[W]1_[S]1_[R]1_");
    // Every step the program has pages for, forwards to the last and back again.
    std::vector<int> walked{d.CurrentStep()};
    while (d.CurrentStep() < 10) {
      const int before = d.CurrentStep();
      d.CurrentPage()->ClickButton(CGhsWizardPageBase::IDC_NEXT);
      ASSERT_GT(d.CurrentStep(), before);
      walked.push_back(d.CurrentStep());
    }
    for (int step = 0; step <= 10; ++step)
      EXPECT_EQ(std::count(walked.begin(), walked.end(), step), step >= 1 && d.HasPage(step) ? 1 : 0) << step;
    d.CurrentPage()->ClickButton(CGhsWizardPageBase::IDC_PREVIOUS);
    EXPECT_EQ(d.CurrentStep(), walked[walked.size() - 2]);
    // Back at the search the choice starts again.
    if (dynamic_cast<CGhsWizardOpenPage*>(d.CurrentPage()) != nullptr) {
      EXPECT_FALSE(d.m_builder.m_state.IsValid());
      ChooseTemplate(d, u"[P]2_[W]1_[S]1_[R]1_");
    }
    d.ClickButton(CGhsWizardDlg::IDC_FIRST_STEP_BUTTON + 9);
    ASSERT_NE(dynamic_cast<CGhsWizardSavePage*>(d.CurrentPage()), nullptr);
    // The second pictogram switched off.
    GhsPictogramSlots pictograms = d.m_builder.m_state.m_pictograms;
    pictograms[1].m_enabled = 0;
    ASSERT_EQ(d.m_builder.SetPictogramSlots(pictograms), 1);
    fs::create_directories(TAVIK_SCREEN_DIR);
    EXPECT_TRUE(d.SaveImage(fs::path(TAVIK_SCREEN_DIR) / "ghs_wizard_program.png"));
    d.CurrentPage()->ClickButton(CGhsWizardSavePage::IDC_INSERT);
    EXPECT_FALSE(d.IsRunning());
  });
  ASSERT_EQ(messages.texts, (std::vector<std::u16string>{CTavikApp::LoadStringRes(CGhsWizardSavePage::kMsgSaveFirst)}));
  int pictograms = 0;
  for (const auto& o : doc().GetObjects())
    if (auto* s = dynamic_cast<CColorSymbol*>(o.get())) {
      ++pictograms;
      EXPECT_NE(s->m_nSettingA, 2u) << "the switched-off pictogram left the label";
    }
  EXPECT_EQ(pictograms, 1);
  EXPECT_FALSE(doc().OnUpdateEditUndo()) << "the wizard's steps are no undo history";

  // Through the driver and the port: the printer gets the label's drawing dot for dot.
  const std::size_t before = listener.connections().size();
  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) { d.ClickButton(plat::IDOK); });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_PRINT);
  }
  ASSERT_TRUE(listener.WaitForEnded(before + 1, 60s));
  ExpectDrawnDots(Decode(listener.connections()[before].data));
}

TEST_F(GhsWizardProgram, ClosingLeavesAFreshEmptyLabelOfTheOldSize) {
  doc().m_outputMode = 4;
  const int length = doc().m_pageLength, width = doc().m_pageWidth, widthMm = doc().m_pageWidthMm;
  // At the start the close box closes at once.
  RunWizard([&](CGhsWizardDlg& d) {
    d.OnCancel();
    EXPECT_FALSE(d.IsRunning());
  });
  EXPECT_TRUE(messages.texts.empty());
  // With a template chosen and at the last step, after the question, answered No.
  doc().m_outputMode = 4;
  messages.answer = plat::IDNO;
  RunWizard([&](CGhsWizardDlg& d) {
    ChooseTemplate(d, u"[P]1_");
    EXPECT_FALSE(CTavikDoc::GetMainFrame() == nullptr);
    d.ClickButton(CGhsWizardDlg::IDC_FIRST_STEP_BUTTON + 9);
    EXPECT_FALSE(frame().GetDocument()->GetObjects().empty()) << "the label is built in the open document";
    d.OnCancel();
    EXPECT_FALSE(d.IsRunning());
  });
  ASSERT_EQ(messages.texts, (std::vector<std::u16string>{CTavikApp::LoadStringRes(CGhsWizardDlg::kMsgCloseQuestion)}));
  EXPECT_TRUE(doc().GetObjects().empty());
  EXPECT_FALSE(doc().IsModified());
  EXPECT_EQ(doc().m_pageLength, length);
  EXPECT_EQ(doc().m_pageWidth, width);
  EXPECT_EQ(doc().m_pageWidthMm, widthMm);
}

}  // namespace
