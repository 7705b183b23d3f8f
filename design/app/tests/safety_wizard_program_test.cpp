// The safety-sign wizard in the running program over the models tavikprinters installs: the
// command is offered on a print-and-cut label and opens on the start page, a marking and a symbol
// sign are built from the shipped templates, walked through the steps the wizard has and placed
// in the layout, the marking printed through the K9 driver and the TCP/IP port to a listener on
// 127.0.0.1 dot for dot as the label draws it, and Cancel leaves a fresh label of the old size.

#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "design/app/tests/k9_program.h"
#include "design/shapes/draw_tora.h"
#include "design/text/draw_text.h"
#include "design/wizards/signs/safety/safety_save_page.h"
#include "design/wizards/signs/safety/safety_start_page.h"
#include "design/wizards/signs/safety/safety_wizard_dlg.h"
#include "platform/base/path.h"
#include "platform/ui/dialog.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Dlg = CSafetyWizardDlg;

constexpr char16_t kCaution[] = u"[MARK_WARN]注意_[S]トラ_[A]横_[P]上(左)_[T]1_[TYPE]M_[MT]1[ST]0_[END].lsb";
constexpr char16_t kSmoking[] = u"[SMBL_PROH]禁止_[S]smoking_[A]縦_[P]下(右)_[T]2_[TYPE]M_[MT]1[ST]1_[END].lsb";

class SafetyWizardProgram : public ListenedK9Program {
 protected:
  SafetyWizardProgram() : ListenedK9Program("safety_wizard_program") {}
  void SetUp() override {
    ListenedK9Program::SetUp();
    theApp().m_safetySignTemplateFolder = plat::FromFileSystemPath(store.folder() / "MyFolder");
    doc().m_outputMode = 4;
  }
  // Runs the command; `drive` gets the wizard on its start page.
  void RunWizard(const std::function<void(Dlg&)>& drive) {
    bool ran = false;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      auto* wizard = dynamic_cast<Dlg*>(&d);
      ASSERT_NE(wizard, nullptr);
      ASSERT_NE(dynamic_cast<CSafetySignStartPage*>(wizard->CurrentPage()), nullptr) << "opens on the start page";
      ran = true;
      drive(*wizard);
    });
    ASSERT_TRUE(frame().RouteCommand(ID_SAFETY_SIGN));
    EXPECT_TRUE(ran);
  }
  // What the open pages do with a template chosen from the shipped ones.
  static void OpenShipped(Dlg& d, const std::u16string& name) {
    const std::u16string folder = CTavikApp::GetModuleFolder() + u"\\RirezIvad\\Templates";
    d.Builder().m_state.ResetWithFolder(folder);
    ASSERT_EQ(d.OpenTemplate(name, folder), 1);
  }
  // Every step the path offers, in order, by Next.
  static std::vector<int> WalkByNext(Dlg& d) {
    std::vector<int> walked = {d.GetCurrentStep()};
    for (int i = 0; i < 8 && d.GetCurrentStep() < 7; ++i) {
      d.ShowNextStep();
      walked.push_back(d.GetCurrentStep());
    }
    return walked;
  }
};

TEST_F(SafetyWizardProgram, AMarkingIsBuiltPlacedAndPrinted) {
  plat::CmdUI ui(ID_SAFETY_SIGN);
  frame().UpdateCommand(ui);
  EXPECT_TRUE(ui.enabled()) << "the installed models offer the safety-sign wizard";

  messages.answer = plat::IDNO;  // place without saving a template first
  RunWizard([&](Dlg& d) {
    dynamic_cast<CSafetySignStartPage*>(d.CurrentPage())->ClickButton(CSafetySignStartPage::IDC_MARKING);
    ASSERT_EQ(d.GetPath(), Dlg::kMarkingPath);
    OpenShipped(d, kCaution);
    SafetyMarkingText text = d.State().GetMarkingText();
    text.m_item.m_text = u"KEEP CLEAR";
    text.m_cellCount = 3;
    ASSERT_EQ(d.Builder().SetMarkingText(text), 1);
    d.ShowStep(Dlg::kMarkingPath, 2);
    EXPECT_EQ(WalkByNext(d), (std::vector<int>{2, 4, 7}));
    auto* save = dynamic_cast<CSafetySignSavePage*>(d.CurrentPage());
    ASSERT_NE(save, nullptr);
    fs::create_directories(TAVIK_SCREEN_DIR);
    EXPECT_TRUE(d.SaveImage(fs::path(TAVIK_SCREEN_DIR) / "safety_wizard_program.png"));
    save->ClickButton(CSafetySignSavePage::IDC_PLACE);
    EXPECT_FALSE(d.IsRunning());
  });
  EXPECT_EQ(messages.texts, std::vector<std::u16string>{CTavikApp::LoadStringRes(CSafetySignSavePage::kMsgPlaceQuestion)});
  int stripes = 0, texts = 0;
  for (const auto& o : doc().GetObjects()) {
    stripes += dynamic_cast<const CDrawTora*>(o.get()) != nullptr;
    if (const auto* t = dynamic_cast<const CDrawText*>(o.get()); t && t->m_nExtra == kSafetyMarkingElement) ++texts;
  }
  EXPECT_EQ(stripes, 1) << "the marking is in the layout";
  EXPECT_EQ(texts, 3) << "its text in three cells";
  EXPECT_FALSE(doc().OnUpdateEditUndo()) << "undo cannot return to the label before the wizard";

  const std::size_t before = listener.connections().size();
  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) { d.ClickButton(plat::IDOK); });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_PRINT);
  }
  ASSERT_TRUE(listener.WaitForEnded(before + 1, 60s));
  ExpectDrawnDots(Decode(listener.connections()[before].data));
}

TEST_F(SafetyWizardProgram, ASymbolSignWalksItsStepsAndCancelLeavesAFreshLabel) {
  const int length = doc().m_pageLength, width = doc().m_pageWidth;
  messages.answer = plat::IDNO;  // close without saving
  RunWizard([&](Dlg& d) {
    dynamic_cast<CSafetySignStartPage*>(d.CurrentPage())->ClickButton(CSafetySignStartPage::IDC_SYMBOL);
    OpenShipped(d, kSmoking);
    d.ShowStep(Dlg::kSymbolPath, 2);
    EXPECT_EQ(WalkByNext(d), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(doc().GetObjects().empty()) << "the sign is built in the label";
    d.ShowStep(Dlg::kSymbolPath, 3);
    d.OnCancel();
    EXPECT_FALSE(d.IsRunning());
  });
  EXPECT_EQ(messages.texts, std::vector<std::u16string>{CTavikApp::LoadStringRes(Dlg::kMsgCloseWizard)});
  EXPECT_TRUE(doc().GetObjects().empty()) << "Cancel leaves a fresh empty label";
  EXPECT_FALSE(doc().IsModified());
  EXPECT_EQ(doc().m_pageLength, length);
  EXPECT_EQ(doc().m_pageWidth, width);
}

}  // namespace
