// The GHS wizard's windows over the shipped templates: the frame and its pages as a user sees
// them (no cut or overlapping texts), the page base's look and keys, the steps the chosen
// template offers, the close rules, and the label left behind by Insert.

#include <gtest/gtest.h>

#include <QColor>
#include <QFontInfo>
#include <QImage>
#include <QPixmap>
#include <QPalette>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "design/document/dialogs/template_preview.h"
#include "design/document/tavik_doc.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/wizards/ghs/ghs_wizard_dlg.h"
#include "design/picture/color_symbol.h"
#include "design/wizards/common/user_template_save_dlg.h"
#include "design/wizards/common/user_templates.h"
#include "design/wizards/ghs/ghs_wizard_open_page.h"
#include "design/wizards/ghs/ghs_wizard_save_page.h"
#include "design/wizards/ghs/ghs_wizard_start_page.h"
#include "platform/base/path.h"
#include "design/wizards/ghs/tests/ghs_test_support.h"
#include "platform/base/text.h"
#include "platform/system/resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/tests/window_press.h"

namespace {

using Frame = CGhsWizardDlg;
using Base = CGhsWizardPageBase;

COLORREF TextColour(const plat::Window* w) {
  const QColor c = w->widget()->palette().color(QPalette::WindowText);
  return COLORREF(c.red() | (c.green() << 8) | (c.blue() << 16));
}

namespace fs = std::filesystem;
using Open = CGhsWizardOpenPage;
using Save = CGhsWizardSavePage;

// The shipped templates as the folder holds them, in name order.
std::vector<std::string> ShippedTemplates() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(plat::ToFileSystemPath(CTavikApp::GetModuleFolder()) / "RazEzuruzo/Templates"))
    if (e.path().extension() == ".lgb") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The keyboard reaches `ids` in this order (others may come between).
void ExpectTabOrder(const plat::Dialog& page, const std::vector<unsigned>& ids) {
  const std::vector<unsigned> order = page.GetTabOrder();
  std::size_t at = 0;
  for (unsigned id : order)
    if (at < ids.size() && id == ids[at]) ++at;
  EXPECT_EQ(at, ids.size()) << "reached in order up to " << (at < ids.size() ? ids[at] : 0);
}

// Pixels of the control's picture that are not `background` (and are `only`, when given).
int PaintedPixels(const plat::Window* w, COLORREF background, COLORREF only = 0xFFFFFFFF) {
  const QImage image = w->widget()->grab().toImage();
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor q = image.pixelColor(x, y);
      const COLORREF c = COLORREF(q.red() | (q.green() << 8) | (q.blue() << 16));
      n += c != background && (only == 0xFFFFFFFF || c == only);
    }
  return n;
}

class GhsWizardDlgTest : public ghs_test::GhsTest {
 protected:
  void SetUp() override {
    ghs_test::GhsTest::SetUp();
    savedStore_ = theApp().m_ghsTemplateFolder;
    store_ = dir / "store";
    ASSERT_TRUE(PrepareUserTemplateStore(store_, kGhsUserTemplates.firstGroup));
    theApp().m_ghsTemplateFolder = plat::FromFileSystemPath(store_);
    // The wizard runs on a print-and-cut label of a GHS model.
    savedModel_ = theApp().m_modelFlags;
    theApp().m_modelFlags = ModelFlags{1} << 23;
    doc_.m_outputMode = 4;
  }
  void TearDown() override {
    theApp().m_modelFlags = savedModel_;
    theApp().m_ghsTemplateFolder = savedStore_;
    ghs_test::GhsTest::TearDown();
  }
  // From the start page to the template search.
  static Open& Search(Frame& d) {
    d.CurrentPage()->ClickButton(CGhsWizardStartPage::IDC_CREATE_NEW);
    auto* open = dynamic_cast<Open*>(d.CurrentPage());
    if (open == nullptr) throw std::runtime_error("no search page");
    return *open;
  }
  // A template picked on the search page, then the last step.
  static Save& ToSavePage(Frame& d, int row) {
    Search(d).SelectTemplate(row);
    d.ClickButton(Frame::IDC_FIRST_STEP_BUTTON + 9);
    auto* save = dynamic_cast<Save*>(d.CurrentPage());
    if (save == nullptr) throw std::runtime_error("no save page");
    return *save;
  }
  // Saves through the save dialog under `name`.
  static plat::ScopedModalDialogHook SaveAs(std::u16string name) {
    return plat::ScopedModalDialogHook([name](plat::Dialog& s) {
      s.Item<plat::Edit>(CWizardTemplateSaveDlg::IDC_NAME)->SetWindowText(name);
      s.ClickButton(plat::IDOK);
    });
  }
  fs::path store_;
  std::u16string savedStore_;
  ModelFlags savedModel_ = 0;

  // Runs the wizard on the test's document; `drive` gets the frame.
  int Run(const std::function<void(Frame&)>& drive) {
    doc_.m_outputMode = 4;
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
              EXPECT_EQ(d.ClippedControls(), std::vector<std::string>{});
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

TEST_F(GhsWizardDlgTest, CreateNewListsEveryShippedTemplateAndAPickOpensIt) {
  tavik_test::MessageBoxes boxes;
  const std::vector<std::string> shipped = ShippedTemplates();
  ASSERT_GT(shipped.size(), 3u);
  Run([&](Frame& d) {
    Open& page = Search(d);
    EXPECT_FALSE(d.StartMode());
    EXPECT_EQ(d.CurrentStep(), 1);
    // Count All and every answer All: every template, in name order within a count.
    ASSERT_EQ(page.Rows().size(), shipped.size());
    std::vector<std::string> listed;
    for (const GhsTemplateRow& r : page.Rows()) listed.push_back(plat::ToUtf8(r.m_file));
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, shipped);
    EXPECT_EQ(page.FirstVisibleRow(), 1);
    EXPECT_EQ(page.ScrollRange(), int(shipped.size() - 2) * 100);
    EXPECT_EQ(page.SelectedCell(), 0);
    EXPECT_FALSE(page.GetDlgItem(Base::IDC_NEXT)->IsWindowEnabled());
    EXPECT_FALSE(d.m_builder.m_state.IsValid());
    // Only the step-1 button is on while no template is chosen.
    for (int step = 1; step <= 10; ++step)
      EXPECT_EQ(d.GetDlgItem(Frame::IDC_FIRST_STEP_BUTTON + unsigned(step - 1))->IsWindowEnabled(), step == 1) << step;
    // Both cells show a drawn label.
    EXPECT_GT(PaintedPixels(page.GetDlgItem(Open::IDC_ROW_SCROLL + 1), 0xFFFFFF), 50);
    EXPECT_GT(PaintedPixels(page.GetDlgItem(Open::IDC_ROW_SCROLL + 2), 0xFFFFFF), 50);
    EXPECT_EQ(tavik_test::LayoutFaults(page), std::vector<std::string>{});
    ExpectTabOrder(page, {Open::IDC_CREATE_NEW, Open::IDC_LOAD_USER_TEMPLATE, Open::IDC_COUNT, Open::IDC_RESET,
                          Open::IDC_SEARCH, Open::IDC_SIGNAL_ALL, Open::IDC_SUPPLIER_ALL, Open::IDC_IDENTIFIER_ALL});
    EXPECT_EQ(d.ClippedControls(), std::vector<std::string>{});
    tavik_test::SaveScreen(d, "ghs_wizard_search");

    // A click on the second cell opens its template into the label.
    plat::test::PressAt(page.GetDlgItem(Open::IDC_ROW_SCROLL + 2)->widget());
    EXPECT_EQ(page.SelectedCell(), 2);
    EXPECT_EQ(d.m_builder.m_state.GetTemplateFileName(), page.Rows()[1].m_file);
    EXPECT_TRUE(page.GetDlgItem(Base::IDC_NEXT)->IsWindowEnabled());
    EXPECT_FALSE(doc_.GetObjects().empty());
    EXPECT_TRUE(d.GetDlgItem(Frame::IDC_PREVIEW)->IsWindowVisible());
    EXPECT_FALSE(d.GetDlgItem(Frame::IDC_PLACEHOLDER)->IsWindowVisible());
    EXPECT_GT(PaintedPixels(d.GetDlgItem(Frame::IDC_PREVIEW), template_preview::ViewScreenColour(0, 6)), 100);
    // The steps the template offers are those the frame has pages for, and always the last.
    for (int step = 1; step <= 10; ++step)
      EXPECT_EQ(d.GetDlgItem(Frame::IDC_FIRST_STEP_BUTTON + unsigned(step - 1))->IsWindowEnabled(), d.HasPage(step)) << step;
    EXPECT_TRUE(d.HasPage(10));
    EXPECT_EQ(d.ClippedControls(), std::vector<std::string>{});
    tavik_test::SaveScreen(d, "ghs_wizard_search_chosen");
    d.EndDialog(plat::IDCANCEL);
  });
  for (const auto& b : boxes.shown) ADD_FAILURE() << plat::ToUtf8(b.text);
}

// The live preview draws the label at its own aspect ratio, as large as the pane's inner part
// (a twentieth in from each side) allows: a wide label fills its width, a tall one its height.
TEST_F(GhsWizardDlgTest, ThePreviewKeepsTheLabelsAspectRatioInsideThePane) {
  tavik_test::MessageBoxes boxes;
  Run([&](Frame& d) {
    Open& page = Search(d);
    int fitsWidth = 0, fitsHeight = 0;
    for (const char16_t* kind : {u"Landscape", u"Portrait"}) {
      SCOPED_TRACE(plat::ToUtf8(kind));
      int row = -1;
      for (std::size_t i = 0; i < page.Rows().size() && row < 0; ++i)
        if (page.Rows()[i].m_file.starts_with(kind)) row = int(i);
      ASSERT_GE(row, 0);
      page.SelectTemplate(row);
      const plat::Size label = d.LabelSize();
      ASSERT_GT(label.cx, 0);
      ASSERT_GT(label.cy, 0);
      const QImage image = d.GetDlgItem(Frame::IDC_PREVIEW)->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
      const QRgb back = QColor::fromRgb(int(template_preview::ViewScreenColour(0, 6) & 0xFF),
                                        int((template_preview::ViewScreenColour(0, 6) >> 8) & 0xFF),
                                        int((template_preview::ViewScreenColour(0, 6) >> 16) & 0xFF)).rgb();
      // The drawn label: every pixel that is not the pane's background.
      int left = image.width(), top = image.height(), right = -1, bottom = -1;
      for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
          if ((line[x] & 0xFFFFFF) != (back & 0xFFFFFF)) {
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
          }
      }
      ASSERT_GE(right, left);
      const int W = image.width() - 2 * (image.width() / 20), H = image.height() - 2 * (image.height() / 20);
      EXPECT_EQ(left, image.width() / 20);
      EXPECT_EQ(top, image.height() / 20);
      const int w = right - left + 1, h = bottom - top + 1;
      EXPECT_LE(w, W + 1);
      EXPECT_LE(h, H + 1);
      EXPECT_NEAR(double(w) / h, double(label.cx) / label.cy, 0.03) << w << " x " << h << " in " << W << " x " << H;
      fitsWidth += std::abs(w - W) <= 1;
      fitsHeight += std::abs(h - H) <= 1;
    }
    EXPECT_EQ(fitsWidth, 1) << "the landscape label fills the width";
    EXPECT_EQ(fitsHeight, 1) << "the portrait label fills the height";
    d.EndDialog(plat::IDCANCEL);
  });
  for (const auto& b : boxes.shown) ADD_FAILURE() << plat::ToUtf8(b.text);
}

// A template the label's tape cannot take is refused and does not count as chosen: Next and the
// steps stay off, and a click on them goes nowhere, so Insert cannot leave the raw template.
TEST_F(GhsWizardDlgTest, ATemplateTheTapeCannotTakeIsNotChosen) {
  doc_.m_pageWidth = 120;
  doc_.m_pageWidthMm = 12;
  doc_.UpdatePageUnits();
  Run([&](Frame& d) {
    Open& page = Search(d);
    int refused = -1;
    for (int row = 0; row < int(page.Rows().size()) && refused < 0; ++row) {
      const std::size_t shown = messages.size();
      page.SelectTemplate(row);
      if (messages.size() > shown && messages.back().id == 44009) refused = row;
    }
    ASSERT_GE(refused, 0) << "some template is too large for a 12 mm tape";
    EXPECT_FALSE(d.m_builder.m_state.IsValid());
    EXPECT_FALSE(page.GetDlgItem(Base::IDC_NEXT)->IsWindowEnabled());
    for (int step = 2; step <= 10; ++step)
      EXPECT_FALSE(d.GetDlgItem(Frame::IDC_FIRST_STEP_BUTTON + unsigned(step - 1))->IsWindowEnabled()) << step;
    plat::test::PressAt(page.GetDlgItem(Base::IDC_NEXT)->widget());
    plat::test::PressAt(d.GetDlgItem(Frame::IDC_FIRST_STEP_BUTTON + 9)->widget());
    plat::test::PressAt(d.GetDlgItem(Frame::IDC_FIRST_STEP_BUTTON + 1)->widget());
    EXPECT_EQ(d.CurrentStep(), 1) << "no step opens on the refused template";
    d.EndDialog(plat::IDCANCEL);
  });
}

TEST_F(GhsWizardDlgTest, TheAnswersNarrowTheSearchAndNothingFoundSaysSo) {
  tavik_test::MessageBoxes boxes;
  Run([&](Frame& d) {
    Open& page = Search(d);
    // "More than 3": the templates with 3 or more positions, grouped by count.
    page.Item<plat::ComboBox>(Open::IDC_COUNT)->SetCurSel(3);
    page.ClickButton(Open::IDC_SIGNAL_ALL + 1);
    page.ClickButton(Open::IDC_SEARCH);
    ASSERT_FALSE(page.Rows().empty());
    int last = 0;
    for (const GhsTemplateRow& r : page.Rows()) {
      const std::size_t at = r.m_file.find(u"[P]");
      ASSERT_NE(at, std::u16string::npos);
      const int count = r.m_file[at + 3] - u'0';
      EXPECT_GE(count, 3) << plat::ToUtf8(r.m_file);
      EXPECT_GE(count, last) << "grouped by count";
      last = count;
      EXPECT_NE(r.m_file.find(u"[W]1_"), std::u16string::npos) << plat::ToUtf8(r.m_file);
    }
    EXPECT_TRUE(boxes.shown.empty());
    // An earlier choice is dropped by a search that finds nothing.
    page.SelectTemplate(0);
    ASSERT_TRUE(d.m_builder.m_state.IsValid());
    page.Item<plat::ComboBox>(Open::IDC_COUNT)->SetCurSel(9);
    page.ClickButton(Open::IDC_SIGNAL_ALL + 2);
    page.ClickButton(Open::IDC_SEARCH);
    EXPECT_TRUE(page.Rows().empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, CTavikApp::LoadStringRes(Open::kMsgNothingFound));
    EXPECT_FALSE(page.GetDlgItem(Base::IDC_NEXT)->IsWindowEnabled());
    EXPECT_FALSE(page.GetDlgItem(Open::IDC_ROW_SCROLL)->IsWindowEnabled());
    EXPECT_FALSE(d.m_builder.m_state.IsValid());
    EXPECT_EQ(PaintedPixels(page.GetDlgItem(Open::IDC_ROW_SCROLL + 1), 0xFFFFFF), 0);
    // Reset lists everything again.
    page.ClickButton(Open::IDC_RESET);
    EXPECT_EQ(page.Rows().size(), ShippedTemplates().size());
    EXPECT_EQ(page.Item<plat::ComboBox>(Open::IDC_COUNT)->GetCurSel(), 0);
    EXPECT_TRUE(page.IsDlgButtonChecked(Open::IDC_SIGNAL_ALL));
    d.EndDialog(plat::IDCANCEL);
  });
}

TEST_F(GhsWizardDlgTest, ScrollingMovesTheRowsAndTheTemplateInTheSelectedCellIsChosen) {
  tavik_test::MessageBoxes boxes;
  Run([&](Frame& d) {
    Open& page = Search(d);
    auto* bar = page.Item<plat::ScrollBar>(Open::IDC_ROW_SCROLL);
    const int n = int(page.Rows().size());
    plat::test::PressAt(page.GetDlgItem(Open::IDC_ROW_SCROLL + 1)->widget());
    EXPECT_EQ(d.m_builder.m_state.GetTemplateFileName(), page.Rows()[0].m_file);
    // One row down: the second template moves into the selected cell and is opened.
    bar->Scroll(plat::SB_LINEDOWN);
    EXPECT_EQ(page.FirstVisibleRow(), 2);
    EXPECT_EQ(bar->GetScrollPos(), 100);
    EXPECT_EQ(page.SelectedCell(), 1);
    EXPECT_EQ(d.m_builder.m_state.GetTemplateFileName(), page.Rows()[1].m_file);
    // A press on the page beside the preview area picks nothing.
    plat::test::PressAt(page.widget(), QPoint(2, 2));
    EXPECT_EQ(page.SelectedRow(), 1);
    // A thumb dropped short of half a row stays on the row; past it, the next row.
    bar->Scroll(plat::SB_THUMBTRACK, 50);
    EXPECT_EQ(page.FirstVisibleRow(), 1);
    bar->Scroll(plat::SB_THUMBTRACK, 51);
    EXPECT_EQ(page.FirstVisibleRow(), 2);
    bar->Scroll(plat::SB_THUMBTRACK, 150);
    EXPECT_EQ(page.FirstVisibleRow(), 2);
    bar->Scroll(plat::SB_THUMBTRACK, 151);
    EXPECT_EQ(page.FirstVisibleRow(), 3);
    bar->Scroll(plat::SB_BOTTOM);
    EXPECT_EQ(page.FirstVisibleRow(), n - 1);
    EXPECT_EQ(d.m_builder.m_state.GetTemplateFileName(), page.Rows()[std::size_t(n - 2)].m_file);
    bar->Scroll(plat::SB_TOP);
    EXPECT_EQ(page.FirstVisibleRow(), 1);
    // Choosing a template out of view brings its row to the bottom cell.
    page.SelectTemplate(5);
    EXPECT_EQ(page.FirstVisibleRow(), 5);
    EXPECT_EQ(page.SelectedCell(), 2);
    EXPECT_EQ(bar->GetScrollPos(), 400);
    d.EndDialog(plat::IDCANCEL);
  });
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(GhsWizardDlgTest, InsertWithoutSavingAsksAndNoLeavesTheLabelWithoutItsHiddenPictograms) {
  int result = Run([&](Frame& d) {
    // The 9-pictogram template, one pictogram switched off.
    Open& open = Search(d);
    int nine = -1;
    for (std::size_t i = 0; i < open.Rows().size(); ++i)
      if (open.Rows()[i].m_file.find(u"[P]9_") != std::u16string::npos) nine = int(i);
    ASSERT_GE(nine, 0);
    Save& page = ToSavePage(d, nine);
    GhsPictogramSlots pictograms = d.m_builder.m_state.m_pictograms;
    pictograms[3].m_enabled = 0;
    ASSERT_EQ(d.m_builder.SetPictogramSlots(pictograms), 1);
    EXPECT_EQ(d.CurrentStep(), 10);
    EXPECT_EQ(tavik_test::LayoutFaults(page), std::vector<std::string>{});
    ExpectTabOrder(page, {Save::IDC_SAVE, Save::IDC_INSERT, Base::IDC_PREVIOUS});
    EXPECT_GT(PaintedPixels(page.GetDlgItem(Save::IDC_PREVIEW), Save::kPreviewBack), 100);
    EXPECT_EQ(d.ClippedControls(), std::vector<std::string>{});
    tavik_test::SaveScreen(d, "ghs_wizard_save");
    {
      tavik_test::MessageBoxes cancel(plat::IDCANCEL);
      page.ClickButton(Save::IDC_INSERT);
      ASSERT_EQ(cancel.shown.size(), 1u);
      EXPECT_EQ(cancel.shown[0].text, CTavikApp::LoadStringRes(Save::kMsgSaveFirst));
      EXPECT_TRUE(d.IsRunning());
    }
    tavik_test::MessageBoxes no(plat::IDNO);
    page.ClickButton(Save::IDC_INSERT);
    EXPECT_FALSE(d.IsRunning());
  });
  EXPECT_EQ(result, plat::IDOK);
  std::vector<std::uint32_t> pictograms;
  for (const auto& o : doc_.GetObjects())
    if (auto* s = dynamic_cast<CColorSymbol*>(o.get())) pictograms.push_back(s->m_nSettingA);
  EXPECT_EQ(pictograms.size(), 8u);
  EXPECT_EQ(std::count(pictograms.begin(), pictograms.end(), 4u), 0) << "the switched-off pictogram left the label";
  for (const auto& m : messages) ADD_FAILURE() << m.id << " " << plat::ToUtf8(m.text);
}

TEST_F(GhsWizardDlgTest, InsertAfterSavingInsertsAtOnceAndTheTemplateOpensAgain) {
  std::u16string saved;
  EXPECT_EQ(Run([&](Frame& d) {
              Save& page = ToSavePage(d, 2);
              {
                tavik_test::MessageBoxes yes(plat::IDYES);
                auto dialog = SaveAs(u"Acetone");
                page.ClickButton(Save::IDC_INSERT);
                ASSERT_EQ(yes.shown.size(), 1u);
                EXPECT_TRUE(d.IsRunning()) << "Yes saves and stays on the page";
                EXPECT_EQ(page.m_saved, 1);
              }
              saved = d.m_builder.GetUserTemplatePrefix() + u"Acetone.lgb";
              tavik_test::MessageBoxes none;
              page.ClickButton(Save::IDC_INSERT);
              EXPECT_TRUE(none.shown.empty());
              EXPECT_FALSE(d.IsRunning());
            }),
            plat::IDOK);
  const fs::path file = store_ / plat::ToFileSystemPath(std::u16string(kGhsUserTemplates.firstGroup)) / plat::ToFileSystemPath(saved);
  ASSERT_TRUE(fs::exists(file)) << file;
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  // The start page's Load User Template File opens it at the label's size step.
  CTavikDoc reopened;
  reopened.m_outputMode = 4;
  Frame dlg;
  ASSERT_TRUE(dlg.SetResultDocument(&reopened));
  plat::ScopedModalDialogHook hook([&](plat::Dialog& f) {
    auto& d = static_cast<Frame&>(f);
    plat::ScopedModalDialogHook open([](plat::Dialog& o) {
      o.Item<plat::ListView>(kGhsUserTemplates.openFiles)->SelectItem(0);
      o.ClickButton(plat::IDOK);
    });
    d.CurrentPage()->ClickButton(CGhsWizardStartPage::IDC_LOAD_USER_TEMPLATE);
    EXPECT_FALSE(d.StartMode());
    EXPECT_EQ(d.CurrentStep(), 2);
    EXPECT_EQ(d.m_builder.m_state.GetTemplateFileName(), saved);
    EXPECT_EQ(reopened.GetObjects().size(), doc_.GetObjects().size());
    d.EndDialog(plat::IDCANCEL);
  });
  dlg.DoModal();
  for (const auto& m : messages) ADD_FAILURE() << m.id << " " << plat::ToUtf8(m.text);
}

TEST_F(GhsWizardDlgTest, FromStepTwoOnClosingAndGoingBackToTheSearchAsk) {
  Run([&](Frame& d) {
    ToSavePage(d, 0);
    const std::u16string chosen = d.m_builder.m_state.GetTemplateFileName();
    // The close box: Cancel stays with the label as it was.
    {
      tavik_test::MessageBoxes cancel(plat::IDCANCEL);
      d.OnCancel();
      ASSERT_EQ(cancel.shown.size(), 1u);
      EXPECT_EQ(cancel.shown[0].text, CTavikApp::LoadStringRes(Frame::kMsgCloseQuestion));
      EXPECT_TRUE(d.IsRunning());
    }
    // The step-1 button: Cancel stays; No drops the answers and shows the search.
    {
      tavik_test::MessageBoxes cancel(plat::IDCANCEL);
      d.ClickButton(Frame::IDC_FIRST_STEP_BUTTON);
      ASSERT_EQ(cancel.shown.size(), 1u);
      EXPECT_EQ(cancel.shown[0].text, CTavikApp::LoadStringRes(Frame::kMsgLeaveTemplate));
      EXPECT_EQ(d.CurrentStep(), 10);
      EXPECT_EQ(d.m_builder.m_state.GetTemplateFileName(), chosen);
    }
    {
      tavik_test::MessageBoxes no(plat::IDNO);
      d.ClickButton(Frame::IDC_FIRST_STEP_BUTTON);
      EXPECT_EQ(d.CurrentStep(), 1);
      EXPECT_NE(dynamic_cast<Open*>(d.CurrentPage()), nullptr);
    }
    // At the search the step-1 button asks nothing, and the close box closes.
    tavik_test::MessageBoxes none;
    d.ClickButton(Frame::IDC_FIRST_STEP_BUTTON);
    EXPECT_EQ(d.CurrentStep(), 1);
    d.OnCancel();
    EXPECT_TRUE(none.shown.empty());
    EXPECT_FALSE(d.IsRunning());
  });
  // Back at step 10, No closes without saving.
  EXPECT_EQ(Run([&](Frame& d) {
              ToSavePage(d, 0);
              tavik_test::MessageBoxes no(plat::IDNO);
              d.OnCancel();
              EXPECT_FALSE(d.IsRunning());
            }),
            plat::IDCANCEL);
  EXPECT_TRUE(fs::is_empty(store_ / plat::ToFileSystemPath(std::u16string(kGhsUserTemplates.firstGroup))));
}

// From step 2 on (the size page, the first after the search; and the next one), the step-1 button
// and the close box ask before the label is left. Cancel stays, and so does Yes when its save is
// cancelled: the label is kept untouched and nothing is saved.
TEST_F(GhsWizardDlgTest, FromTheSizeStepOnYesWithTheSaveCancelledKeepsTheLabel) {
  const fs::path group = store_ / plat::ToFileSystemPath(std::u16string(kGhsUserTemplates.firstGroup));
  for (int step : {2, 3}) {
    for (bool closeBox : {false, true}) {
      SCOPED_TRACE(testing::Message() << "step " << step << (closeBox ? ", the close box" : ", the step-1 button"));
      Run([&](Frame& d) {
        Search(d).SelectTemplate(0);
        d.ClickButton(Frame::IDC_FIRST_STEP_BUTTON + unsigned(step - 1));
        ASSERT_EQ(d.CurrentStep(), step);
        const std::u16string chosen = d.m_builder.m_state.GetTemplateFileName();
        const std::size_t objects = doc_.GetObjects().size();
        const auto press = [&] {
          if (closeBox) d.widget()->close();
          else plat::test::PressAt(d.GetDlgItem(Frame::IDC_FIRST_STEP_BUTTON)->widget());
        };
        const std::u16string question =
            CTavikApp::LoadStringRes(closeBox ? Frame::kMsgCloseQuestion : Frame::kMsgLeaveTemplate);
        for (int answer : {plat::IDCANCEL, plat::IDYES}) {
          SCOPED_TRACE(answer);
          tavik_test::MessageBoxes boxes(answer);
          int saveDialogs = 0;
          plat::ScopedModalDialogHook cancelSave([&](plat::Dialog& s) {
            ++saveDialogs;
            s.ClickButton(plat::IDCANCEL);
          });
          press();
          ASSERT_EQ(boxes.shown.size(), 1u);
          EXPECT_EQ(boxes.shown[0].text, question);
          EXPECT_EQ(saveDialogs, answer == plat::IDYES ? 1 : 0);
          EXPECT_TRUE(d.IsRunning());
          EXPECT_EQ(d.CurrentStep(), step);
          EXPECT_EQ(d.m_builder.m_state.GetTemplateFileName(), chosen);
          EXPECT_EQ(doc_.GetObjects().size(), objects);
        }
        // Yes with the save done leaves: the close box closes, the step-1 button shows the search
        // with the answers dropped.
        tavik_test::MessageBoxes yes(plat::IDYES);
        auto saved = SaveAs(u"Kept");
        press();
        EXPECT_EQ(yes.shown.size(), 1u);
        EXPECT_EQ(d.IsRunning(), !closeBox);
        if (!closeBox) {
          EXPECT_EQ(d.CurrentStep(), 1);
          EXPECT_FALSE(d.m_builder.m_state.IsValid());
          d.EndDialog(plat::IDCANCEL);
        }
      });
      EXPECT_FALSE(fs::is_empty(group)) << "saved once Yes had its save";
      for (const auto& e : fs::directory_iterator(group)) fs::remove_all(e.path());
    }
  }
  for (const auto& m : messages) ADD_FAILURE() << m.id << " " << plat::ToUtf8(m.text);
}

TEST_F(GhsWizardDlgTest, TheSavePageShowsTheColumnGuidesOfATwoColumnLabel) {
  Run([&](Frame& d) {
    Save& page = ToSavePage(d, 0);
    const plat::Window* preview = page.GetDlgItem(Save::IDC_PREVIEW);
    constexpr COLORREF kBlue = plat::RgbColor(0, 0, 255), kRed = plat::RgbColor(255, 0, 0);
    EXPECT_EQ(PaintedPixels(preview, Save::kPreviewBack, kBlue), 0);
    doc_.m_layoutMode = 1;
    doc_.m_stripCount = 2;
    // The blue guide where a column ends (W); the red one 10 mm before it, where the next column
    // starts, lies under the label and shows once the label is out of the way.
    EXPECT_GT(PaintedPixels(preview, Save::kPreviewBack, kBlue), 20);
    EXPECT_EQ(page.ClippedControls(), std::vector<std::string>{});
    tavik_test::SaveScreen(page, "ghs_wizard_save_columns");
    std::vector<CFrame*> all;
    for (const auto& o : doc_.GetObjects()) all.push_back(o.get());
    doc_.RemoveObjects(all);
    EXPECT_GT(PaintedPixels(preview, Save::kPreviewBack, kRed), 20);
    d.EndDialog(plat::IDCANCEL);
  });
}

// The pictures the frame and its pages name: the step buttons' faces (three a step), the page
// buttons' faces, the search page's grid choices, the hidden button, the header, the placeholder
// and the help mark.
std::vector<unsigned> WizardPictureIds() {
  std::vector<unsigned> ids;
  for (unsigned id = 600; id <= 629; ++id) ids.push_back(id);
  for (unsigned id : {650u, 651u, 652u, 653u, 654u, 655u, 657u, 659u, 660u, 663u, 665u, 666u, 667u, 668u, 669u, 670u,
                      671u, 682u, 683u, 684u, 689u, 691u, 693u, 695u, 697u})
    ids.push_back(id);
  return ids;
}

TEST_F(GhsWizardDlgTest, EveryPictureTheWizardNamesLoadsAtASaneSize) {
  const std::vector<unsigned> ids = WizardPictureIds();
  for (unsigned id : ids) {
    const plat::Bitmap picture = plat::LoadBitmapResource(id);
    ASSERT_FALSE(picture.IsNull()) << id;
    EXPECT_GE(picture.Width(), 8) << id;
    EXPECT_GE(picture.Height(), 8) << id;
    EXPECT_LE(picture.Width(), 640) << id;
    EXPECT_LE(picture.Height(), 640) << id;
    // Drawn, not a plain fill.
    bool drawn = false;
    for (int y = 0; y < picture.Height() && !drawn; ++y)
      for (int x = 0; x < picture.Width() && !drawn; ++x) drawn = picture.GetPixel(x, y) != picture.GetPixel(0, 0);
    EXPECT_TRUE(drawn) << id;
  }
  // The step buttons' faces keep the buttons' shape (74 x 33, the last 74 x 40).
  for (unsigned id = 600; id <= 629; ++id) {
    const plat::Bitmap face = plat::LoadBitmapResource(id);
    EXPECT_NEAR(double(face.Width()) / face.Height(), id >= 627 ? 74.0 / 40 : 74.0 / 33, 0.1) << id;
  }
  // The icon between the step buttons: a 32-pixel picture, clear around its sign.
  const auto icon = plat::ProgramResources().LoadFile("ICON", 692);
  ASSERT_TRUE(icon);
  QImage image;
  ASSERT_TRUE(image.loadFromData(icon->data(), int(icon->size())));
  EXPECT_EQ(image.size(), QSize(32, 32));
  EXPECT_TRUE(image.hasAlphaChannel());
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(image.pixel(16, 19)), 255);
  // Every look of the pages names one of them.
  const std::vector<std::unique_ptr<CGhsWizardPageBase>> pages = [] {
    std::vector<std::unique_ptr<CGhsWizardPageBase>> p;
    p.push_back(std::make_unique<CGhsWizardStartPage>());
    p.push_back(std::make_unique<Open>());
    p.push_back(std::make_unique<Save>());
    return p;
  }();
  for (const auto& page : pages)
    for (const PageButtonLooks& b : page->ButtonLooks())
      for (const PageButtonLooks::Look& look : {b.hot, b.normal, b.pressed, b.disabled})
        EXPECT_NE(std::find(ids.begin(), ids.end(), look.bitmapId), ids.end()) << b.controlId << " " << look.bitmapId;
}

// Pixels of `image` inside `r` for which `match` holds.
int CountPixels(const QImage& image, const QRect& r, const std::function<bool(QColor)>& match) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += match(image.pixelColor(x, y));
  return n;
}

TEST_F(GhsWizardDlgTest, TheFrameShowsItsHeaderStepBadgesAndIcons) {
  Run([&](Frame& d) {
    const fs::path shot = tavik_test::SaveScreen(d, "ghs_wizard_pictures");
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(shot.string())));
    // The picture holds the window below a caption strip, one pixel of border around.
    const QPoint origin(1, image.height() - d.widget()->height() - 1);
    const auto area = [&](unsigned id) {
      QWidget* w = d.GetDlgItem(id)->widget();
      return QRect(w->mapTo(d.widget(), QPoint(0, 0)) + origin, w->size());
    };
    const auto red = [](QColor c) { return c.red() > 180 && c.green() < 80 && c.blue() < 80; };
    const auto green = [](QColor c) { return c.rgb() == QColor(0x5F, 0xA4, 0x46).rgb(); };
    // The header: the pictograms' red frames and the green name and rule, over the whole panel.
    const QRect header = area(Frame::IDC_HEADER);
    EXPECT_GT(header.width(), 300);
    EXPECT_GT(CountPixels(image, header, red), 500);
    EXPECT_GT(CountPixels(image, header, green), 500);
    EXPECT_GT(CountPixels(image, header.adjusted(0, header.height() - 4, 0, 0), green), header.width() * 3)
        << "the rule is stretched to the panel's foot";
    // The disabled step buttons show their numbered badge; the icons their green sign.
    const auto badge = [](QColor c) { return c.rgb() == QColor(140, 140, 140).rgb(); };
    for (unsigned id = Frame::IDC_FIRST_STEP_BUTTON; id <= Frame::IDC_FIRST_STEP_BUTTON + 9; ++id)
      EXPECT_GT(CountPixels(image, area(id), badge), 60) << id;
    EXPECT_GT(CountPixels(image, area(2480), green), 40);
    EXPECT_GT(CountPixels(image, area(2481), green), 40);
    // The hidden button, drawn anyway, wears its own face.
    const plat::Window* hidden = d.GetDlgItem(Frame::IDC_HIDDEN_BUTTON);
    EXPECT_FALSE(hidden->IsWindowVisible());
    const QSize size = hidden->widget()->size();
    EXPECT_GT(PaintedPixels(hidden, 0, 0x707070), size.width() * size.height() / 2);
    d.EndDialog(plat::IDCANCEL);
  });
}

TEST_F(GhsWizardDlgTest, ThePlaceholderShowsOnlyForAnEnglishModelWithAnEnglishInterface) {
  struct Case {
    std::uint32_t model;
    int ui;
    bool shown;
  };
  for (const Case& c : {Case{2, 2, true}, Case{1, 2, false}, Case{2, 1, false}, Case{1, 1, false}, Case{3, 2, false}}) {
    SetLanguages(c.model, c.ui);
    Run([&](Frame& d) {
      const plat::Window* placeholder = d.GetDlgItem(Frame::IDC_PLACEHOLDER);
      EXPECT_TRUE(placeholder->IsWindowVisible());
      const int drawn = PaintedPixels(placeholder, Frame::kLight);
      if (c.shown) EXPECT_GT(drawn, 5000) << c.model << " " << c.ui;
      else EXPECT_EQ(drawn, 0) << c.model << " " << c.ui;
      if (c.shown) tavik_test::SaveScreen(d, "ghs_wizard_placeholder");
      d.EndDialog(plat::IDCANCEL);
    });
  }
}

}  // namespace
