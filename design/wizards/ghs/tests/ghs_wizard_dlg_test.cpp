// The GHS wizard's windows over the shipped templates: the frame and its pages as a user sees
// them (no cut or overlapping texts), the page base's look and keys, the steps the chosen
// template offers, the close rules, and the label left behind by Insert.

#include <gtest/gtest.h>

#include <QColor>
#include <QFontInfo>
#include <QPalette>
#include <QTest>
#include <QWidget>
#include <functional>

#include "design/document/tavik_doc.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/wizards/ghs/ghs_wizard_dlg.h"
#include "design/wizards/ghs/ghs_wizard_start_page.h"
#include "design/wizards/ghs/tests/ghs_test_support.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/controls.h"

namespace {

using Frame = CGhsWizardDlg;
using Base = CGhsWizardPageBase;

COLORREF TextColour(const plat::Window* w) {
  const QColor c = w->widget()->palette().color(QPalette::WindowText);
  return COLORREF(c.red() | (c.green() << 8) | (c.blue() << 16));
}

class GhsWizardDlgTest : public ghs_test::GhsTest {
 protected:
  // Runs the wizard on the test's document; `drive` gets the frame.
  int Run(const std::function<void(Frame&)>& drive) {
    Frame dlg;
    EXPECT_TRUE(dlg.SetResultDocument(&doc_));
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) { drive(static_cast<Frame&>(d)); });
    return int(dlg.DoModal());
  }
  CTavikDoc doc_;
};

TEST_F(GhsWizardDlgTest, OpensOnTheStartPageInStartModeWithTheStepButtonsOff) {
  tavik_test::MessageBoxes boxes;
  EXPECT_EQ(Run([&](Frame& d) {
              EXPECT_EQ(d.GetWindowText(), u"Tavik GHS Label Creator");
              EXPECT_TRUE(d.StartMode());
              EXPECT_EQ(d.CurrentStep(), 0);
              auto* page = dynamic_cast<CGhsWizardStartPage*>(d.CurrentPage());
              ASSERT_NE(page, nullptr);
              for (unsigned id = Frame::IDC_FIRST_STEP_BUTTON; id <= Frame::IDC_FIRST_STEP_BUTTON + 9; ++id)
                EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
              EXPECT_EQ(page->GetDlgItemText(Base::IDC_EXPLANATION), CTavikApp::LoadStringRes(44100));
              EXPECT_EQ(tavik_test::LayoutFaults(d), std::vector<std::string>{});
              EXPECT_EQ(tavik_test::LayoutFaults(*page), std::vector<std::string>{});
              tavik_test::SaveScreen(d, "ghs_wizard_start");
              // Enter and Escape, in the frame and on the page, close nothing.
              for (QWidget* w : {d.widget(), page->widget(), page->GetDlgItem(CGhsWizardStartPage::IDC_CREATE_NEW)->widget()}) {
                QTest::keyClick(w, Qt::Key_Escape);
                QTest::keyClick(w, Qt::Key_Return);
              }
              EXPECT_TRUE(d.IsRunning());
              // The close box at the start closes without a question.
              d.OnCancel();
              EXPECT_FALSE(d.IsRunning());
            }),
            plat::IDCANCEL);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(GhsWizardDlgTest, ThePageBaseGivesGreyStaticsAGreenTitleAndItsFonts) {
  Run([&](Frame& d) {
    Base* page = d.CurrentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(TextColour(page->GetDlgItem(Base::IDC_TITLE)), COLORREF(0x46A45F));
    EXPECT_EQ(TextColour(page->GetDlgItem(Base::IDC_EXPLANATION)), COLORREF(0x707070));
    EXPECT_EQ(page->GetPaintedPixel({1, 1}), CWizardPageBase::kBackground);
    // The title in the 24-pixel cell, the body in the 16-pixel one, both of string 44810's face;
    // the explanation in its own font.
    const QFontInfo title(page->GetDlgItem(Base::IDC_TITLE)->widget()->font());
    const QFontInfo body(page->GetDlgItem(CGhsWizardStartPage::IDC_CREATE_NEW)->widget()->font());
    const QFontInfo explanation(page->GetDlgItem(Base::IDC_EXPLANATION)->widget()->font());
    EXPECT_GT(title.pixelSize(), body.pixelSize());
    EXPECT_LT(body.pixelSize(), 16) << "16 is the cell, not the character height";
    EXPECT_GE(body.pixelSize(), 12);
    EXPECT_LT(explanation.pixelSize(), body.pixelSize());
    EXPECT_EQ(title.weight(), 600);
    EXPECT_EQ(body.weight(), 500);
    EXPECT_EQ(page->widget()->font().family(), QString("Arial"));
    // The help mark's tip comes from the page.
    EXPECT_EQ(page->GetDlgItem(Base::IDC_HELP_MARK)->widget()->toolTip().toStdU16String(), CTavikApp::LoadStringRes(44300));
    EXPECT_TRUE(page->GetDlgItem(CGhsWizardStartPage::IDC_CREATE_NEW)->widget()->toolTip().isEmpty());
    d.EndDialog(plat::IDCANCEL);
  });
}

TEST_F(GhsWizardDlgTest, APageFontHeightThatIsNoNumberGivesTheDefaultHeight) {
  // The heights come from the string table as the C runtime reads numbers.
  EXPECT_EQ(Base::Font(Base::PageFont::Title).lfHeight, 24);
  EXPECT_EQ(Base::Font(Base::PageFont::Explanation).lfHeight, 14);
  EXPECT_EQ(Base::Font(Base::PageFont::Title).lfFaceName, u"Arial");
  // A language whose heights are no numbers, or numbers followed by more.
  WriteFile("Lang/fonts.res", "STRING 44813 \"big\"\nSTRING 44816 \" 18px\"\n");
  const plat::Resources saved = plat::ProgramResources();
  std::string error;
  std::shared_ptr<const plat::ResourceSet> language = plat::ResourceSet::LoadFolder(dir / "Lang", &error);
  ASSERT_TRUE(language) << error;
  std::shared_ptr<const plat::ResourceSet> english = plat::ResourceSet::LoadFolder(TAVIK_SOURCE_DIR "/resources/Eng", &error);
  plat::SetProgramResources(plat::Resources(language, english));
  EXPECT_EQ(Base::Font(Base::PageFont::Title).lfHeight, 0);
  EXPECT_EQ(Base::Font(Base::PageFont::Body).lfHeight, 18);
  EXPECT_EQ(Base::Font(Base::PageFont::Body).lfFaceName, u"Arial");
  plat::SetProgramResources(saved);
}

}  // namespace
