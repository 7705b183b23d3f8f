// The safety-sign page base as a page shows it in the frame's page area: the page grey, grey
// statics with a green title, the Meiryo page fonts, the twelve looks of the navigation buttons,
// tooltips only on controls the page has, Enter and Escape that close nothing, and the folder of
// the shipped templates entered.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QPalette>
#include <QTest>
#include <QWidget>
#include <filesystem>

#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/shell/tavik_app.h"
#include "design/wizards/signs/safety/safety_sign_page_base.h"
#include "design/wizards/signs/safety/safety_wizard_dlg.h"
#include "platform/base/path.h"
#include "platform/ui/controls.h"

namespace {

constexpr unsigned kPageDialog = 2545;
constexpr unsigned kPreviewPane = 2562;

// A page of the base alone, on a template that has the three navigation buttons and a title.
class BasePage : public CSafetySignPageBase {
 public:
  BasePage() : CSafetySignPageBase(kPageDialog) {}
  bool SetWizardState(SafetySignState state) override {
    received = state.IsValid();
    return true;
  }
  void InitPage() override {
    ++inits;
    // One of the controls is not on the page.
    SetPageToolTips({{IDC_TIP_ANCHOR, 4600}, {9999, 3000}});
  }
  int inits = 0;
  bool received = true;
};

// Packs the colour as a COLORREF, red in the lowest byte. The title's 0x46A45F is thus red 0x5F,
// green 0xA4 and blue 0x46, a green, and not the other way round as in web notation.
COLORREF TextColourOf(const plat::Window& w) {
  const QColor c = w.widget()->palette().color(QPalette::WindowText);
  return COLORREF(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// The page is created as a child of the frame's page area, so the host has to exist first, and it
// is destroyed before the host. The host is a plain dialog and not the wizard frame class, which
// is why the page has no frame to navigate.
class SafetySignPageBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host_.Create());
    ASSERT_TRUE(page_.CreateChild(host_.GetDlgItem(CSafetyWizardDlg::IDC_PAGE_AREA)));
  }
  void TearDown() override {
    page_.DestroyWindow();
    host_.DestroyWindow();
  }
  plat::Dialog host_{CSafetyWizardDlg::IDD};
  BasePage page_;
};

TEST_F(SafetySignPageBaseTest, StaticsAreGreyOnThePageColourAndTheTitleGreenInThePageFonts) {
  EXPECT_EQ(page_.inits, 1);
  // Two pixels in from the left and bottom edges, where the bare page colour is expected.
  EXPECT_EQ(page_.GetPaintedPixel({2, page_.GetClientRect().bottom - 2}), CWizardPageBase::kBackground);
  const plat::Control* title = page_.GetDlgItem(CSafetySignPageBase::IDC_TITLE);
  const plat::Control* text = page_.GetDlgItem(CSafetySignPageBase::IDC_TIP_ANCHOR);
  ASSERT_NE(title, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(TextColourOf(*title), 0x46A45Fu);
  EXPECT_EQ(TextColourOf(*text), 0x707070u);
  // The title in the 30-pixel cell, every other control in the 20-pixel one, both Meiryo.
  const QFontInfo titleFont(title->widget()->font());
  EXPECT_EQ(titleFont.weight(), 600);
  EXPECT_LE(titleFont.pixelSize(), 30);
  for (const auto& c : page_.controls()) {
    if (c->GetDlgCtrlID() == CSafetySignPageBase::IDC_TITLE) continue;
    const QFontInfo body(c->widget()->font());
    EXPECT_EQ(body.weight(), 500) << c->GetDlgCtrlID();
    EXPECT_LE(body.pixelSize(), 20) << c->GetDlgCtrlID();
    EXPECT_GE(body.pixelSize(), 15) << c->GetDlgCtrlID();
    EXPECT_GT(titleFont.pixelSize(), body.pixelSize()) << c->GetDlgCtrlID();
  }
  // Asks for the requested family and not the one found, so it holds on a machine without that
  // font.
  EXPECT_EQ(page_.widget()->font().family(), QString::fromUtf16(u"メイリオ"));
}

TEST_F(SafetySignPageBaseTest, NavigationButtonsTakeTheTwelveLooksOfTheBoardPages) {
  struct Expected {
    unsigned id;
    int state;
    COLORREF text, fill;
    unsigned bitmap;
  };
  using B = CCustomButton;
  // Three buttons with four states each. The colours are COLORREF values, so 0x00C8C8 is yellow
  // (red and green) and 0x00C800 green. Pressed and hover look alike on button 2425 but differ on
  // the other two.
  const Expected table[] = {
      {2425, B::kNormal, 0x46A45F, 0xDEDEDE, 373}, {2425, B::kPressed, 0xFFFFFF, 0x000000, 372},
      {2425, B::kHover, 0xFFFFFF, 0x000000, 372},  {2425, B::kDisabled, 0x969696, 0x646464, 373},
      {2547, B::kNormal, 0x707070, 0x00C8C8, 377}, {2547, B::kPressed, 0x707070, 0x00C800, 377},
      {2547, B::kHover, 0xFFFFFF, 0x707070, 460},  {2547, B::kDisabled, 0xDEDEDE, 0x646464, 377},
      {2546, B::kNormal, 0x707070, 0x00C8C8, 378}, {2546, B::kPressed, 0x707070, 0x00C800, 378},
      {2546, B::kHover, 0xFFFFFF, 0x707070, 462},  {2546, B::kDisabled, 0xDEDEDE, 0x646464, 461},
  };
  for (const Expected& e : table) {
    CCustomButton* button = page_.PageButton(e.id);
    ASSERT_NE(button, nullptr) << e.id;
    const ButtonTextStyle& look = button->Look(e.state);
    EXPECT_EQ(look.textColor, e.text) << e.id << " state " << e.state;
    EXPECT_EQ(look.background, e.fill) << e.id << " state " << e.state;
    EXPECT_EQ(look.bitmapId, e.bitmap) << e.id << " state " << e.state;
    // From here on the values are common to all twelve looks.
    EXPECT_EQ(look.font.lfHeight, 18);
    EXPECT_EQ(look.font.lfWeight, 600);
    EXPECT_EQ(look.format, 0x2015u);
    EXPECT_EQ(look.hover, 1);
  }
}

TEST_F(SafetySignPageBaseTest, TooltipsGoToTheControlsThePageHasAndSkipTheOthers) {
  // Both entries stay in the list, including the one whose control is not on the page; that one is
  // skipped when the tips are set.
  EXPECT_EQ(page_.m_toolTips.size(), 2u);
  const plat::Control* tip = page_.GetDlgItem(CSafetySignPageBase::IDC_TIP_ANCHOR);
  EXPECT_EQ(tip->widget()->toolTip().toStdU16String(), CTavikApp::LoadStringRes(4600));
  // Without this, a string that failed to load would make the comparison above pass with two empty
  // texts.
  EXPECT_FALSE(CTavikApp::LoadStringRes(4600).empty());
  EXPECT_EQ(page_.GetDlgItem(kPreviewPane)->widget()->toolTip(), QString());
}

TEST_F(SafetySignPageBaseTest, EnterAndEscapeNeverClosePageOrHost) {
  for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    // The keys go to a button as well as to the page itself, since a child control may handle a
    // key or pass it up to its parent.
    QTest::keyClick(page_.GetDlgItem(CSafetySignPageBase::IDC_NEXT)->widget(), Qt::Key(key));
    QTest::keyClick(page_.widget(), Qt::Key(key));
  }
  EXPECT_TRUE(page_.IsWindow());
  EXPECT_TRUE(page_.IsShownFlag());
  // A host ended by one of the keys would have a result other than this.
  EXPECT_EQ(host_.GetResult(), 0);
}

TEST_F(SafetySignPageBaseTest, NextAndBackWithoutAFrameDoNothing) {
  // The test is passed by getting through both clicks with the page still there.
  page_.ClickButton(CSafetySignPageBase::IDC_NEXT);
  page_.ClickButton(CSafetySignPageBase::IDC_BACK);
  EXPECT_TRUE(page_.IsWindow());
}

TEST(EnterSafetySignFolderTest, EntersTheShippedTemplatesBesideTheProgram) {
  // The current folder belongs to the whole process, so it is noted here and restored at the end
  // for the tests that follow. The ASSERT comes before the change; after it only EXPECT is used,
  // so a failed check still reaches the restore.
  const std::filesystem::path before = std::filesystem::current_path();
  const std::filesystem::path templates = plat::ToFileSystemPath(CTavikApp::GetModuleFolder()) / "RirezIvad" / "Templates";
  ASSERT_TRUE(std::filesystem::is_directory(templates)) << templates;
  EXPECT_TRUE(EnterSafetySignFolder());
  // Compares the folders themselves and not their spelling, so a link or another form of the same
  // path also passes.
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), templates));
  std::filesystem::current_path(before);
}

}  // namespace
