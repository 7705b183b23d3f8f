// The GHS wizard's step pages in the running frame over the shipped templates, driven by control
// id as a user drives them: the texts typed and applied on leaving the box, on Enter and by the
// layout buttons, an emptied text refused; the signal word replaced in its box; the size kept in
// its aspect ratio and applied; pictograms switched off and changed through the chooser (a file
// that is no pictogram refused); each page as a user sees it, and its keyboard order.

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <functional>

#include "design/bordertext/draw_frame_text.h"
#include "design/cut/draw_cut_frame.h"
#include "design/document/tavik_doc.h"
#include "design/picture/color_symbol.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/wizards/ghs/ghs_signal_word.h"
#include "design/wizards/ghs/ghs_text_table.h"
#include "design/wizards/ghs/ghs_wizard_dlg.h"
#include "design/wizards/ghs/ghs_wizard_evocation_page.h"
#include "design/wizards/ghs/ghs_wizard_size_page.h"
#include "design/wizards/ghs/ghs_wizard_symbol_insert_dlg.h"
#include "design/wizards/ghs/ghs_wizard_symbol_page.h"
#include "design/wizards/ghs/ghs_wizard_text_pages.h"
#include "design/wizards/ghs/tests/ghs_test_support.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"

namespace {

namespace fs = std::filesystem;
using Frame = CGhsWizardDlg;
using Base = CGhsWizardPageBase;
using Text = CGhsWizardTextPage;

constexpr char16_t kFull[] = u"Portrait[GHS]Label_[P]2_[W]1_[S]1_[R]1_[END].lgb";
constexpr char16_t kNoSupplier[] = u"Portrait[GHS]Label_[P]2_[W]1_[S]0_[R]1_[END].lgb";
constexpr char16_t kFourPictograms[] = u"Portrait[GHS]Label_[P]4_[W]1_[S]1_[R]1_[END].lgb";

fs::path ShippedFolder() { return plat::ToFileSystemPath(CTavikApp::GetModuleFolder()) / "RazEzuruzo"; }

class GhsWizardPagesTest : public ghs_test::GhsTest {
 protected:
  void SetUp() override {
    GhsTest::SetUp();
    SetLanguages(2, 2);
    RegisterColorSymbolTraits();
    RegisterCutFrameTraits();
    RegisterFrameTextTraits();
    savedModel_ = theApp().m_modelFlags;
    theApp().m_modelFlags = ModelFlags{1} << 23;  // a print-and-cut model with a 100 mm page
    doc_.m_outputMode = 4;
    doc_.m_pageWidth = 1000;
  }
  void TearDown() override {
    theApp().m_modelFlags = savedModel_;
    GhsTest::TearDown();
  }

  // The wizard with `name` open at `step`; `drive` gets the frame and the step's page.
  template <class P>
  void AtStep(const std::u16string& name, int step, const std::function<void(Frame&, P&)>& drive,
              const fs::path& folder = ShippedFolder() / "Templates") {
    Frame dlg;
    ASSERT_TRUE(dlg.SetResultDocument(&doc_));
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      auto& frame = static_cast<Frame&>(d);
      frame.m_builder.m_bStartMode = false;
      // The sub-templates come from the template's folder.
      frame.m_builder.m_state.ResetWithFolder(plat::FromFileSystemPath(folder));
      ASSERT_EQ(frame.OpenTemplate(name, plat::FromFileSystemPath(folder)), 1);
      ASSERT_EQ(frame.ShowStep(false, step), 1);
      auto* page = dynamic_cast<P*>(frame.CurrentPage());
      ASSERT_NE(page, nullptr);
      drive(frame, *page);
      frame.EndDialog(plat::IDCANCEL);
    });
    dlg.DoModal();
  }

  // The text box of the label of `kind`.
  const CDrawFrameText* Box(int kind) const {
    for (const CDrawFrameText* box : ObjectsOf<CDrawFrameText>(doc_))
      if (box->m_nGhsTextKind == kind) return box;
    return nullptr;
  }
  const CColorSymbol* Pictogram(std::uint32_t slot) const {
    for (const CColorSymbol* s : ObjectsOf<CColorSymbol>(doc_))
      if (s->m_nSettingA == slot) return s;
    return nullptr;
  }
  // As a user leaves a box for another control.
  static void Leave(plat::Dialog& page, unsigned to) { page.GotoDlgCtrl(to); }

  CTavikDoc doc_;
  ModelFlags savedModel_{};
};

TEST_F(GhsWizardPagesTest, EachTextPageShowsItsTextAndAppliesItOnLeavingOnEnterAndByItsLayoutButtons) {
  struct Case {
    int step, kind;
    const char16_t* title;
    unsigned explanation;  // 0: the text table's
    const char* screen;
  };
  const Case cases[] = {
      {3, kGhsSubstanceName, u"Enter Chemical Substance Name", 44130, "ghs_page_name"},
      {6, kGhsHazardStatements, u"Enter Hazard Statements", 44160, "ghs_page_hazard"},
      {7, kGhsPrecautionaryStatements, u"Enter Precautionary Statements", 44170, "ghs_page_caution"},
      {8, kGhsSupplierInformation, u"Enter Supplier Information", 44180, "ghs_page_supplier"},
      {9, kGhsProductIdentifier, u"Enter Product Identifier", 0, "ghs_page_remarks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    tavik_test::MessageBoxes boxes;
    AtStep<Text>(kFull, c.step, [&](Frame& d, Text& page) {
      EXPECT_EQ(page.GetDlgItemText(Base::IDC_TITLE), c.title);
      EXPECT_EQ(page.GetDlgItemText(Base::IDC_EXPLANATION),
                c.explanation ? CTavikApp::LoadStringRes(c.explanation) : GetGhsText(u"Remarks_ExplainStatic"));
      const std::u16string before = Box(c.kind)->m_strText;
      ASSERT_FALSE(before.empty());
      EXPECT_EQ(page.GetDlgItemText(Text::IDC_TEXT), before);
      EXPECT_EQ(tavik_test::LayoutFaults(page), std::vector<std::string>{});
      EXPECT_EQ(d.ClippedControls(), std::vector<std::string>{});
      tavik_test::SaveScreen(d, c.screen);
      // The keyboard goes text, layout buttons, Apply, Previous, Next.
      EXPECT_EQ(page.GetTabOrder(), (std::vector<unsigned>{Text::IDC_TEXT, 6600, 6601, 6602, 6603, 6604, 6605, 6606, 6608,
                                                           Base::IDC_APPLY, Base::IDC_PREVIOUS, Base::IDC_NEXT}));

      // Typed, then left for Apply: the label takes the text.
      page.GotoDlgCtrl(Text::IDC_TEXT);
      page.TypeText(Text::IDC_TEXT, u"Acetone\r\nUN 1090");
      EXPECT_EQ(Box(c.kind)->m_strText, before) << "typing alone changes nothing";
      Leave(page, Base::IDC_APPLY);
      EXPECT_EQ(Box(c.kind)->m_strText, u"Acetone\r\nUN 1090");
      // Emptied and left: refused with 44002, the label keeps the text.
      page.GotoDlgCtrl(Text::IDC_TEXT);
      page.TypeText(Text::IDC_TEXT, u"");
      Leave(page, Base::IDC_NEXT);
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].text, u"The textbox is empty. Enter text.");
      EXPECT_EQ(Box(c.kind)->m_strText, u"Acetone\r\nUN 1090");
      // Enter takes even an empty text without the question; the label, rebuilt from its
      // sub-template, then shows the template's own text (the builder writes no empty text).
      page.GotoDlgCtrl(Text::IDC_TEXT);
      QTest::keyClick(page.GetDlgItem(Text::IDC_TEXT)->widget(), Qt::Key_Return);
      EXPECT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(Box(c.kind)->m_strText, before);
      // Enter applies the text as it stood, then the box starts a new line.
      page.TypeText(Text::IDC_TEXT, u"Ethanol");
      QTest::keyClick(page.GetDlgItem(Text::IDC_TEXT)->widget(), Qt::Key_End);
      QTest::keyClick(page.GetDlgItem(Text::IDC_TEXT)->widget(), Qt::Key_Return);
      EXPECT_EQ(Box(c.kind)->m_strText, u"Ethanol");
      EXPECT_EQ(page.GetDlgItemText(Text::IDC_TEXT), u"Ethanol\r\n");
      EXPECT_TRUE(d.IsRunning()) << "Enter closes nothing";
      // A layout button applies the text and the layout at once: right, spread over the height.
      page.TypeText(Text::IDC_TEXT, u"Methanol");
      page.ClickButton(6602);
      page.ClickButton(6608);
      GhsTextItem back;
      ASSERT_EQ(d.m_builder.GetTextItem(c.kind, &back, false), 1);
      EXPECT_EQ(back, (GhsTextItem{1, c.kind, u"Methanol", 2, 3}));
      EXPECT_EQ(Box(c.kind)->m_bJustifyV, 1);
      // The box takes at most 1000 characters.
      page.TypeText(Text::IDC_TEXT, std::u16string(1001, u'x'));
      EXPECT_EQ(page.GetDlgItemText(Text::IDC_TEXT).size(), 1000u);
      QTest::keyClick(page.widget(), Qt::Key_Escape);
      EXPECT_TRUE(d.IsRunning()) << "Escape closes nothing";
    });
    EXPECT_EQ(boxes.shown.size(), 1u);
  }
}

TEST_F(GhsWizardPagesTest, ALayoutButtonReachesTheLabelAndTheNextStepAppliesTheTextFirst) {
  tavik_test::MessageBoxes boxes;
  AtStep<Text>(kFull, 3, [&](Frame& d, Text& page) {
    page.GotoDlgCtrl(Text::IDC_TEXT);
    page.TypeText(Text::IDC_TEXT, u"Toluene");
    // Next takes the focus from the box before its click is heard.
    page.GotoDlgCtrl(Base::IDC_NEXT);
    page.ClickButton(Base::IDC_NEXT);
    EXPECT_EQ(Box(kGhsSubstanceName)->m_strText, u"Toluene");
    EXPECT_EQ(d.CurrentStep(), 4);
  });
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(GhsWizardPagesTest, ALabelThatCannotBeRebuiltIsSaidAndThePageKeepsWhatWasTyped) {
  // The template's own folder, whose sub-template goes away while the page is open.
  const fs::path folder = dir / "Templates";
  fs::create_directories(folder);
  fs::copy_file(ShippedFolder() / "Templates" / kFull, folder / kFull);
  tavik_test::MessageBoxes boxes;
  AtStep<Text>(kFull, 6, [&](Frame& d, Text& page) {
    const std::u16string before = Box(kGhsHazardStatements)->m_strText;
    fs::remove(folder / kFull);
    page.GotoDlgCtrl(Text::IDC_TEXT);
    page.TypeText(Text::IDC_TEXT, u"Causes serious eye irritation");
    page.GotoDlgCtrl(Base::IDC_APPLY);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().id, 44004u) << "Unable to change the Setting.";
    EXPECT_EQ(Box(kGhsHazardStatements)->m_strText, before) << "no half-built label";
    EXPECT_EQ(page.GetDlgItemText(Text::IDC_TEXT), u"Causes serious eye irritation");
    EXPECT_EQ(d.CurrentStep(), 6);
  }, folder);
}

TEST_F(GhsWizardPagesTest, WithoutASupplierBoxThePageOpensEmptyCentredAndTakesAnEmptyText) {
  tavik_test::MessageBoxes boxes;
  AtStep<Text>(kNoSupplier, 3, [&](Frame& d, Text& page) {
    // The supplier step is not offered; the page itself still opens empty for that kind.
    EXPECT_FALSE(d.Steps().Entry(8).m_bOffered);
    CGhsWizardSupplierPage supplier;
    supplier.SetWizard(&d);
    ASSERT_TRUE(supplier.CreateChild(d.GetDlgItem(Frame::IDC_PAGE_AREA)));
    EXPECT_EQ(supplier.GetDlgItemText(Text::IDC_TEXT), u"");
    EXPECT_EQ(supplier.IsDlgButtonChecked(6601), 1);
    EXPECT_EQ(supplier.IsDlgButtonChecked(6605), 1);
    supplier.GotoDlgCtrl(Text::IDC_TEXT);
    supplier.GotoDlgCtrl(Base::IDC_APPLY);
    EXPECT_EQ(Box(kGhsSupplierInformation), nullptr);
    supplier.DestroyWindow();
    page.GotoDlgCtrl(Text::IDC_TEXT);
  });
  EXPECT_TRUE(boxes.shown.empty()) << "an absent item's empty text is no mistake";
}

TEST_F(GhsWizardPagesTest, TheSignalWordPageReplacesTheBoxsWordAndStoresColourAndInverse) {
  tavik_test::MessageBoxes boxes;
  AtStep<CGhsWizardEvocationPage>(kFull, 5, [&](Frame& d, CGhsWizardEvocationPage& page) {
    using P = CGhsWizardEvocationPage;
    auto* words = page.Item<plat::ComboBox>(P::IDC_WORD);
    ASSERT_EQ(words->GetCount(), 3);
    EXPECT_EQ(words->GetLBText(0), u"DANGER");
    EXPECT_EQ(words->GetLBText(1), u"WARNING");
    EXPECT_EQ(words->GetLBText(2), u"ATTENTION");
    const std::u16string text = Box(kGhsSignalWord)->m_strText;
    EXPECT_EQ(words->GetLBText(words->GetCurSel()), RecognizeSignalWord(text));
    EXPECT_EQ(page.GetDlgItemText(Base::IDC_EXPLANATION), GetGhsText(u"Evocation_ExplainStatic"));
    EXPECT_EQ(tavik_test::LayoutFaults(page), std::vector<std::string>{});
    EXPECT_EQ(d.ClippedControls(), std::vector<std::string>{});
    tavik_test::SaveScreen(d, "ghs_page_signal_word");
    EXPECT_EQ(page.GetTabOrder(), (std::vector<unsigned>{P::IDC_WORD, P::IDC_COLOR, P::IDC_INVERSE, Base::IDC_PREVIOUS,
                                                         Base::IDC_NEXT}));
    // Each choice replaces the word the one before wrote.
    for (int choice : {1, 2, 0}) {
      words->Choose(choice);
      EXPECT_EQ(Box(kGhsSignalWord)->m_strText, words->GetLBText(choice));
    }
    // Inverse with the second colour: the box is filled with entry 2.
    auto* colours = page.Item<plat::ComboBox>(P::IDC_COLOR);
    ASSERT_EQ(colours->GetCount(), 2);
    colours->Choose(1);
    page.ClickButton(P::IDC_INVERSE);
    GhsTextItem back;
    ASSERT_EQ(d.m_builder.GetTextItem(kGhsSignalWord, &back, false), 1);
    EXPECT_EQ(back, (GhsTextItem{1, kGhsSignalWord, u"DANGER", 2, 1}));
    EXPECT_EQ(Box(kGhsSignalWord)->m_nFrameStyle, 2);
    EXPECT_EQ(Box(kGhsSignalWord)->m_nFrameColor, 2);
    QTest::keyClick(words->widget(), Qt::Key_Return);
    QTest::keyClick(words->widget(), Qt::Key_Escape);
    EXPECT_TRUE(d.IsRunning());
  });
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(GhsWizardPagesTest, TheSizePageKeepsTheAspectRatioAndAppliesTheHeightWhenLeftForAnotherControl) {
  tavik_test::MessageBoxes boxes(plat::IDCANCEL);
  AtStep<CGhsWizardSizePage>(kFull, 2, [&](Frame& d, CGhsWizardSizePage& page) {
    using P = CGhsWizardSizePage;
    const plat::Size size = d.LabelSize();
    EXPECT_EQ(page.GetDlgItemText(P::IDC_HEIGHT), GhsInchText(size.cy));
    EXPECT_EQ(page.GetDlgItemText(P::IDC_WIDTH), GhsInchText(size.cx));
    EXPECT_EQ(tavik_test::LayoutFaults(page), std::vector<std::string>{});
    EXPECT_EQ(d.ClippedControls(), std::vector<std::string>{});
    tavik_test::SaveScreen(d, "ghs_page_size");
    EXPECT_EQ(page.GetTabOrder(),
              (std::vector<unsigned>{P::IDC_HEIGHT, P::IDC_WIDTH, P::IDC_ROUNDED, Base::IDC_PREVIOUS, Base::IDC_NEXT}));
    // Typing a height shows the width at once; moving to the width box applies nothing.
    page.GotoDlgCtrl(P::IDC_HEIGHT);
    page.TypeText(P::IDC_HEIGHT, u"4.00");
    const double ratio = double(size.cy) / size.cx;
    EXPECT_EQ(page.GetDlgItemText(P::IDC_WIDTH), GhsOtherSideText(u"4.00", ratio, true));
    EXPECT_EQ(page.GetDlgItemText(P::IDC_HEIGHT), u"4.00") << "the width shown moves nothing back";
    page.GotoDlgCtrl(P::IDC_WIDTH);
    EXPECT_EQ(d.LabelSize(), size);
    // The width typed moves the height the same way.
    page.TypeText(P::IDC_WIDTH, u"3.00");
    const std::u16string height = GhsOtherSideText(u"3.00", ratio, false);
    EXPECT_EQ(page.GetDlgItemText(P::IDC_HEIGHT), height);
    // Leaving for another control applies the height; the width follows the ratio.
    page.GotoDlgCtrl(Base::IDC_NEXT);
    EXPECT_EQ(d.LabelSize().cy, CTavikApp::InchToTenthMm(float(plat::ParseDouble(height))));
    EXPECT_EQ(page.GetDlgItemText(P::IDC_WIDTH), GhsInchText(d.LabelSize().cx));
    // A box takes 8 characters.
    page.TypeText(P::IDC_HEIGHT, u"1234567890");
    EXPECT_EQ(page.GetDlgItemText(P::IDC_HEIGHT), u"12345678");
    // Too low a height is refused by the layout area with its message; the label stays.
    const plat::Size applied = d.LabelSize();
    page.GotoDlgCtrl(P::IDC_HEIGHT);
    page.TypeText(P::IDC_HEIGHT, u"0.50");
    QTest::keyClick(page.GetDlgItem(P::IDC_HEIGHT)->widget(), Qt::Key_Return);
    EXPECT_EQ(d.LabelSize(), applied);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u"Height:Minimum : 1.18 inch.");
    EXPECT_TRUE(d.IsRunning()) << "Enter closes nothing";
    // Previous asks 44802; Cancel keeps the page.
    page.ClickButton(Base::IDC_PREVIOUS);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, CTavikApp::LoadStringRes(44802));
    EXPECT_EQ(d.CurrentStep(), 2);
  });
}

TEST_F(GhsWizardPagesTest, TheRoundedSwitchTurnsTheCornersOverAndAppliesTheHeight) {
  tavik_test::MessageBoxes boxes;
  AtStep<CGhsWizardSizePage>(kFull, 2, [&](Frame& d, CGhsWizardSizePage& page) {
    using P = CGhsWizardSizePage;
    GhsLayoutArea area;
    ASSERT_EQ(d.m_builder.GetLayout(&area, false), 1);
    const int rounded = area.IsRounded();
    page.TypeText(P::IDC_HEIGHT, u"3.00");
    page.ClickButton(P::IDC_ROUNDED);
    ASSERT_EQ(d.m_builder.GetLayout(&area, false), 1);
    EXPECT_EQ(area.IsRounded(), 1 - rounded);
    EXPECT_EQ(d.LabelSize().cy, CTavikApp::InchToTenthMm(3.0f));
    const auto cuts = ObjectsOf<CDrawCutFrame>(doc_);
    ASSERT_FALSE(cuts.empty());
  });
  EXPECT_TRUE(boxes.shown.empty());
}

using GhsPictogramPageTest = GhsWizardPagesTest;

TEST_F(GhsPictogramPageTest, RowsFollowTheTemplatesPositionsAndPictogramsAreSwitchedOffAndChanged) {
  tavik_test::MessageBoxes boxes;
  using P = CGhsWizardSymbolPage;
  AtStep<P>(kFourPictograms, 4, [&](Frame& d, P& page) {
    // Four positions: rows 1 to 4 open and named, 5 to 9 closed with no name.
    for (int i = 0; i < 9; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(page.GetDlgItem(P::CheckId(i))->IsWindowEnabled(), i < 4);
      EXPECT_EQ(page.GetDlgItem(P::IDC_FIRST_NAME + unsigned(i))->IsWindowEnabled(), i < 4);
      EXPECT_EQ(page.GetDlgItem(P::IDC_FIRST_CHANGE + unsigned(i))->IsWindowEnabled(), i < 4);
      const std::u16string name = i < 4 ? page.m_slots[std::size_t(i)].GetTypeName() : u"";
      EXPECT_EQ(page.GetDlgItemText(P::IDC_FIRST_NAME + unsigned(i)), name);
    }
    EXPECT_EQ(P::CheckId(4), 7405u);
    EXPECT_EQ(page.GetDlgItem(7404), nullptr);
    EXPECT_EQ(tavik_test::LayoutFaults(page), std::vector<std::string>{});
    EXPECT_EQ(d.ClippedControls(), std::vector<std::string>{});
    tavik_test::SaveScreen(d, "ghs_page_pictograms");
    // Switched off: its Change button closes at once and the label stops drawing it.
    page.ClickButton(P::CheckId(0));
    EXPECT_FALSE(page.GetDlgItem(P::IDC_FIRST_CHANGE)->IsWindowEnabled());
    EXPECT_EQ(Pictogram(1)->m_nDrawFlag, 0);
    EXPECT_EQ(Pictogram(2)->m_nDrawFlag, 1);

    // Row 2 changed through the chooser, which opens on the row's pictogram.
    const std::u16string current = page.m_slots[1].GetTypeName();
    std::u16string opened;
    {
      plat::ScopedModalDialogHook chooser([&](plat::Dialog& dlg) {
        auto& c = static_cast<CGhsWizardSymbolInsertDlg&>(dlg);
        EXPECT_EQ(c.GetWindowText(), u"Change Pictogram");
        EXPECT_FALSE(c.GetDlgItem(CVnSymbolInsertDlg::IDC_GROUPS)->IsWindowVisible());
        opened = c.GetDlgItemText(CVnSymbolInsertDlg::IDC_CURRENT_FILE);
        auto* files = c.Item<plat::ListView>(CVnSymbolInsertDlg::IDC_FILES);
        for (int i = 0; i < files->GetItemCount(); ++i)
          if (files->GetItemText(i, 0) == u"Aquatic Toxicity") files->SelectItem(i);
        EXPECT_EQ(tavik_test::LayoutFaults(c), std::vector<std::string>{});
        EXPECT_EQ(c.ClippedControls(), std::vector<std::string>{});
        tavik_test::SaveScreen(c, "ghs_pictogram_chooser");
        c.ClickButton(plat::IDOK);
      });
      page.ClickButton(P::IDC_FIRST_CHANGE + 1);
    }
    EXPECT_EQ(opened, current);
    EXPECT_EQ(page.m_slots[1].m_type, 7);
    EXPECT_EQ(page.GetDlgItemText(P::IDC_FIRST_NAME + 1), u"Aquatic Toxicity");
    EXPECT_EQ(Pictogram(2)->m_nSettingB, 8u);
    GhsPictogramSlots positions;
    ASSERT_EQ(d.m_builder.GetPictogramSlots(&positions, false), 1);
    EXPECT_EQ(positions[1].m_type, 7);
    EXPECT_EQ(positions[0].m_enabled, 0);

    // A file of the folder that is none of the nine (here a label file of a pictogram's name):
    // said, and the pictogram stays.
    {
      plat::ScopedModalDialogHook chooser([&](plat::Dialog& dlg) {
        auto& c = static_cast<CGhsWizardSymbolInsertDlg&>(dlg);
        c.Item<plat::ListView>(CVnSymbolInsertDlg::IDC_FILES)->SelectItem(0);
        c.m_nCurrentKind = 1;
        dlg.ClickButton(plat::IDOK);
      });
      page.ClickButton(P::IDC_FIRST_CHANGE + 1);
    }
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(u"none of the nine"), std::u16string::npos);
    EXPECT_EQ(page.m_slots[1].m_type, 7);
    EXPECT_EQ(Pictogram(2)->m_nSettingB, 8u);
    // Cancelled: nothing changes.
    {
      plat::ScopedModalDialogHook chooser([&](plat::Dialog& dlg) { dlg.ClickButton(plat::IDCANCEL); });
      page.ClickButton(P::IDC_FIRST_CHANGE + 1);
    }
    EXPECT_EQ(page.m_slots[1].m_type, 7);
    QTest::keyClick(page.widget(), Qt::Key_Return);
    EXPECT_TRUE(d.IsRunning());
  });
  EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(GhsPictogramPageTest, TheChooserRefusesAFolderItCannotUse) {
  struct Case {
    std::vector<const char*> folders;  // under the chooser's root; none: no root
    const char16_t* said;              // null: the system's text, captioned "Error"
  };
  const Case cases[] = {
      {{"Arrows"}, u"Cannot find group.\nCannot insert multi color clipart."},
      {{""}, u"Cannot find group.\nCannot insert multi color clipart."},
      {{}, nullptr},
  };
  for (const Case& c : cases) {
    const fs::path root = dir / "ColorSymbol";
    fs::remove_all(root);
    for (const char* folder : c.folders) fs::create_directories(root / folder);
    tavik_test::MessageBoxes boxes;
    CGhsWizardSymbolInsertDlg chooser;
    chooser.SetFolder(plat::FromFileSystemPath(root));
    chooser.m_strCurrentName = u"Flammable";
    plat::ScopedModalDialogHook hook([](plat::Dialog&) {});
    EXPECT_EQ(chooser.DoModal(), plat::IDCANCEL);
    ASSERT_EQ(boxes.shown.size(), 1u);
    if (c.said) {
      EXPECT_EQ(boxes.shown[0].text, c.said);
    } else {
      EXPECT_EQ(boxes.shown[0].caption, u"Error");
    }
  }
}

TEST_F(GhsPictogramPageTest, WithoutAMatchTheChooserSelectsNothingAndOkWaitsForAFile) {
  tavik_test::MessageBoxes boxes;
  CGhsWizardSymbolPage page;
  std::u16string chosen;
  {
    plat::ScopedModalDialogHook chooser([&](plat::Dialog& dlg) {
      auto& c = static_cast<CGhsWizardSymbolInsertDlg&>(dlg);
      EXPECT_EQ(c.GetDlgItemText(CVnSymbolInsertDlg::IDC_CURRENT_FILE), u"");
      EXPECT_FALSE(c.GetDlgItem(plat::IDOK)->IsWindowEnabled());
      c.OnOK();
      EXPECT_TRUE(c.IsRunning()) << "nothing picked: OK does nothing";
      c.Item<plat::ListView>(CVnSymbolInsertDlg::IDC_FILES)->SelectItem(0);
      c.OnOK();
    });
    chosen = page.ChoosePictogram(u"No such pictogram");
  }
  EXPECT_EQ(chosen, plat::FromFileSystemPath(ShippedFolder() / "ColorSymbol/Pictogram/Acute Toxicity.lcb"));
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
