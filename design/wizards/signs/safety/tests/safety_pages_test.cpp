// The safety-sign wizard's marking and symbol pages, each made by the running frame for its step
// on the shipped templates and driven by control id: what reaches the result document, what is
// refused with which message, the keys, the focus order, and their pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "design/cut/draw_cut_frame.h"
#include "design/document/draw_rect.h"
#include "design/picture/draw_pict.h"
#include "design/shapes/draw_tora.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/shell/model_flags.h"
#include "design/text/draw_text.h"
#include "design/wizards/ghs/tests/ghs_test_support.h"
#include "design/wizards/signs/safety/safety_marking_pages.h"
#include "design/wizards/signs/safety/safety_page_kit.h"
#include "design/wizards/signs/safety/safety_symbol_open_page.h"
#include "design/wizards/signs/safety/safety_symbol_pages.h"
#include "design/wizards/signs/safety/safety_symbol_text_pages.h"
#include "design/wizards/signs/safety/safety_wizard_dlg.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/paint_surface.h"

namespace {

namespace fs = std::filesystem;
using ghs_test::GhsTest;

// The two shipped templates the tests open by name. A template's file name carries its properties
// in bracketed parts, and this one differs from the next in [A], [P], [T] and [ST]: two text lines
// here, one line there. Both must be files in SafetyTemplateFolder(), because OpenSymbol passes
// the name together with that folder.
constexpr char16_t kSmoking[] = u"[SMBL_PROH]禁止_[S]smoking_[A]縦_[P]下(右)_[T]2_[TYPE]M_[MT]1[ST]1_[END].lsb";
// The search test narrows the smoking templates to one line, across, top or left, and expects
// exactly this name back. A second shipped template with the same choices would break that test.
constexpr char16_t kSmokingOneLine[] = u"[SMBL_PROH]禁止_[S]smoking_[A]横_[P]上(左)_[T]1_[TYPE]M_[MT]1[ST]0_[END].lsb";

std::string Utf8(const std::u16string& s) { return plat::ToUtf8(s); }

// Drives one wizard against one result document. Tests act through control ids and then read three
// places: the wizard's state, the objects in doc, and the message boxes shown. gtest builds a new
// fixture object for each test, so doc, wizard and boxes start fresh, while theApp() is shared and
// has its flags put back in TearDown.
class SafetyPagesTest : public GhsTest {
 protected:
  void SetUp() override {
    GhsTest::SetUp();
    RegisterCutFrameTraits();
    RegisterPictTraits();
    RegisterToraTraits();
    RegisterTextObjectTraits();
    // The flags belong to the application object that later tests use too, so they are saved
    // before being overwritten.
    savedFlags_ = theApp().m_modelFlags;
    theApp().m_modelFlags = ModelFlags{1} << 23;  // a print-and-cut model with a 100 mm page
    theApp().m_colorTable[0] = 0xFFFFFF;
    doc.m_outputMode = 4;
    // Lengths in the document are tenths of a millimetre, so 1000 is the 100 mm page.
    doc.m_pageWidth = 1000;
    // The document is handed over before the window is created, and the flags, the output mode and
    // the page width are set before both. A failed ASSERT here ends SetUp, and gtest then skips
    // the test body.
    ASSERT_EQ(wizard.SetResultDocument(&doc), 1);
    ASSERT_TRUE(wizard.Create());
  }
  // The window goes first, while the flags it was created under still stand; the base fixture is
  // taken down last.
  void TearDown() override {
    wizard.DestroyWindow();
    theApp().m_modelFlags = savedFlags_;
    GhsTest::TearDown();
  }
  // Shows a step and returns its page as the expected type. The checks are EXPECT because ASSERT
  // cannot be used in a function that returns a value; the throw keeps a null page from being
  // dereferenced, and gtest reports it as a failure. The reference is to the wizard's current
  // page, so a test that shows a step again takes the new reference.
  template <class Page>
  Page& Show(int path, int step) {
    EXPECT_EQ(wizard.ShowStep(path, step), 1) << path << "/" << step;
    auto* page = dynamic_cast<Page*>(wizard.CurrentPage());
    EXPECT_NE(page, nullptr) << path << "/" << step;
    if (page == nullptr) throw std::runtime_error("no page");
    return *page;
  }
  // A symbol template chosen as the template page chooses it.
  void OpenSymbol(const std::u16string& name) {
    // The state is reset before opening, so a test that opens a template several times, as the
    // text page test does in its loop, carries nothing over from the previous sign.
    wizard.Builder().m_state.Reset();
    ASSERT_EQ(wizard.OpenTemplate(name, SafetyTemplateFolder()), 1) << Utf8(name);
  }
  // Collects the document's objects of type T in document order. A negative element takes them
  // all; otherwise m_nExtra must equal the element number, which is how a text and the rectangle
  // behind or around it are found under the same number. The pointers belong to the document, so
  // tests collect them again after a change instead of keeping them.
  template <class T>
  std::vector<T*> Objects(int element = -1) const {
    std::vector<T*> found;
    for (const auto& o : doc.GetObjects())
      if (auto* t = dynamic_cast<T*>(o.get()); t && (element < 0 || t->m_nExtra == element)) found.push_back(t);
    return found;
  }
  // A marking has exactly one stripe. None or several throws, since a reference has to be
  // returned. Calling this again after each action reads the stripe as it is now.
  const CDrawTora& Stripe() const {
    const auto stripes = Objects<CDrawTora>();
    if (stripes.size() != 1) throw std::runtime_error("not one stripe");
    return *stripes[0];
  }
  // The colour index is the item data of a row, not its position. The order is that of the box,
  // which the tests compare as well; a control that is missing or is no combo box gives an empty
  // list.
  std::vector<int> ListedColours(const plat::Dialog& page, unsigned id) const {
    std::vector<int> colours;
    if (const auto* box = page.Item<plat::ComboBox>(id))
      for (int i = 0; i < box->GetCount(); ++i) colours.push_back(int(box->GetItemData(i)));
    return colours;
  }
  // Picks a colour by its index, whatever row it is in: colour 8 in a list of {4, 8} is row 1. The
  // tests expect the page to act on the choice at once, with no further notification. A colour
  // that is not listed fails the test.
  void Choose(plat::Dialog& page, unsigned id, int colour) {
    auto* box = page.Item<plat::ComboBox>(id);
    ASSERT_NE(box, nullptr);
    for (int i = 0; i < box->GetCount(); ++i)
      if (int(box->GetItemData(i)) == colour) return box->Choose(i);
    FAIL() << "colour " << colour << " not listed in " << id;
  }
  // Types into a box with an edit field and leaves it, as the user does.
  void TypeAndLeave(plat::Dialog& page, unsigned id, std::u16string_view text, int leaveCode) {
    // The same helper serves combo boxes and plain edit fields; the cast finds out which one the
    // id names.
    if (auto* box = page.Item<plat::ComboBox>(id)) box->Type(text);
    else page.TypeText(id, text);
    // Leaving is sent by hand, as typing alone does not leave the field. The code has to suit the
    // control: CBN_KILLFOCUS for a combo box, EN_KILLFOCUS for an edit field.
    page.OnChildNotify(id, leaveCode, nullptr);
  }
  // The texts of the boxes shown since the list was last cleared, in order. Comparing the whole
  // list also catches a second, unexpected box. Loops clear boxes.shown before each case so that
  // an earlier refusal is not counted again.
  std::vector<std::u16string> Said() const {
    std::vector<std::u16string> texts;
    for (const auto& r : boxes.shown) texts.push_back(r.text);
    return texts;
  }
  // Expected wording is read from the string resources, so a reworded message does not break the
  // tests.
  static std::u16string Text(unsigned id) { return CTavikApp::LoadStringRes(id); }
  // The picture is saved before the check, so there is one to look at when the layout fails. The
  // streamed lambda runs only on failure, as gtest evaluates the message just then, and lists one
  // fault per line.
  void ExpectLooksRight(const plat::Dialog& page, const std::string& name) {
    tavik_test::SaveScreen(page, name);
    EXPECT_TRUE(tavik_test::LayoutFaults(page).empty()) << name << ": " << [&] {
      std::string all;
      for (const std::string& f : tavik_test::LayoutFaults(page)) all += f + "\n";
      return all;
    }();
  }

  // doc is declared before wizard and so is destroyed after it: the wizard is given a pointer to
  // doc and must not outlive it.
  CTavikDoc doc;
  CSafetyWizardDlg wizard;
  // Answers OK to message boxes. A test that needs another answer declares its own MessageBoxes,
  // which takes over the boxes for as long as it is in scope.
  tavik_test::MessageBoxes boxes{plat::IDOK};

 private:
  ModelFlags savedFlags_{};
};

TEST_F(SafetyPagesTest, TheMarkingTemplatePageStartsFromTheCautionMarkingAndEachCategorySetsItsColours) {
  auto& page = Show<CSafetySignMarkingOpenPage>(SafetySignBuilder::kMarkingPath, 1);
  EXPECT_EQ(wizard.GetPath(), SafetySignBuilder::kMarkingPath);
  // With nothing chosen yet, showing the page has already opened a template. The other marking
  // tests rely on this when they show step 1 merely to get a marking into the document.
  EXPECT_EQ(wizard.State().m_templateName.GetStem(), u"[MARK_WARN]注意_[S]トラ_[A]横_[P]上(左)_[T]1_");
  EXPECT_EQ(ListedColours(page, CSafetySignMarkingOpenPage::IDC_SHEET_COLOUR), (std::vector<int>{4, 8}));
  EXPECT_EQ(page.m_colorChoice, page.m_stripe.m_baseColor) << "the sheet colour read from the document";
  ExpectLooksRight(page, "safety_marking_template_page");

  // One category: its radio button, the start of the template name it opens, the sheet colours it
  // lists in order, and the stripe colours A and B it sets.
  struct Case {
    unsigned radio;
    std::u16string_view stem;
    std::vector<int> sheets;
    int a, b;
  };
  // The caution category comes last although the page opens with it, so its values are tested
  // after a change away from it, and the checks after the loop start from A = 8 and B = 1.
  for (const Case& c : {Case{2363, u"[MARK_KOUT]禁止_", {4, 2}, 2, 4}, Case{2364, u"[MARK_MAND]指示_", {4, 3}, 3, 4},
                        Case{2365, u"[MARK_SAFE]安全_", {4, 6}, 6, 4}, Case{2497, u"[MARK_WARN]注意_", {4, 8}, 8, 1}}) {
    page.ClickButton(c.radio);
    EXPECT_TRUE(wizard.State().m_templateName.GetStem().starts_with(c.stem)) << c.radio;
    EXPECT_EQ(ListedColours(page, CSafetySignMarkingOpenPage::IDC_SHEET_COLOUR), c.sheets) << c.radio;
    const SafetyStripe& stripe = wizard.State().m_stripe;
    EXPECT_EQ(stripe.m_colorA, c.a) << c.radio;
    EXPECT_EQ(stripe.m_colorB, c.b) << c.radio;
    // The stripe leaves out (colour 0) the colour the sheet already has.
    EXPECT_EQ(Stripe().m_nColor1, c.a == stripe.m_baseColor ? 0 : c.a) << c.radio;
    // For the prohibition case A is 2 and B is 4: on a sheet of colour 4 the stripe is drawn with
    // 2 and 0, on a sheet of colour 2 with 0 and 4.
    EXPECT_EQ(Stripe().m_nColor2, c.b == stripe.m_baseColor ? 0 : c.b) << c.radio;
  }
  // The sheet colour goes into the stripe's base colour; the colours A and B stay.
  Choose(page, CSafetySignMarkingOpenPage::IDC_SHEET_COLOUR, 8);
  // A is 8 and B is 1 from the caution case, so a sheet of colour 8 leaves A out of the drawing
  // and keeps B: the stripe holds 0 and 1 while the state still says 8 and 1.
  EXPECT_EQ(wizard.State().m_stripe.m_baseColor, 8);
  EXPECT_EQ(wizard.State().m_stripe.m_colorA, 8);
  EXPECT_EQ(Stripe().m_nColor1, 0);
  EXPECT_EQ(Stripe().m_nColor2, 1);
  EXPECT_TRUE(boxes.shown.empty());
  // Messages collected by the fixture are separate from the boxes. A loop of failures names each
  // one, where a plain check for emptiness would just say there were some.
  for (const auto& m : messages) ADD_FAILURE() << m.id << " " << Utf8(m.text);

  // The symbol button leaves for the symbol path.
  page.ClickButton(CSafetySignMarkingOpenPage::IDC_SYMBOL);
  EXPECT_EQ(wizard.GetPath(), SafetySignBuilder::kSymbolPath);
  EXPECT_NE(dynamic_cast<CSafetySignSymbolOpenPage*>(wizard.CurrentPage()), nullptr);
}

TEST_F(SafetyPagesTest, TheMarkingSizePageTakesTenthsOfMillimetresAndAStripeFrom1To500) {
  // The size page works on a marking that is already there; showing the template page first puts
  // one into the document.
  Show<CSafetySignMarkingOpenPage>(SafetySignBuilder::kMarkingPath, 1);
  auto& page = Show<CSafetySignMarkingLayoutSizePage>(SafetySignBuilder::kMarkingPath, 2);
  // The box shows millimetres with one decimal, the object holds tenths: a stripe of 200 reads
  // "20.0".
  EXPECT_EQ(Utf8(page.GetDlgItemText(2416)), Utf8(plat::Format(u"%.1f", Stripe().m_nStripeWidth / 10.0)));
  ExpectLooksRight(page, "safety_marking_size_page");

  // Sizes are rounded to the nearest tenth, not cut off: 12.35 mm is 123.5 tenths and becomes 124,
  // 80.04 mm becomes 800, and 12.34 mm becomes 123.
  TypeAndLeave(page, CSafetySignMarkingLayoutSizePage::IDC_HEIGHT, u"12.35", plat::CBN_KILLFOCUS);
  TypeAndLeave(page, CSafetySignMarkingLayoutSizePage::IDC_WIDTH, u"80.04", plat::CBN_KILLFOCUS);
  EXPECT_EQ(Stripe().m_rcPosition.Height(), 124);
  EXPECT_EQ(Stripe().m_rcPosition.Width(), 800);
  TypeAndLeave(page, CSafetySignMarkingLayoutSizePage::IDC_HEIGHT, u"12.34", plat::CBN_KILLFOCUS);
  EXPECT_EQ(Stripe().m_rcPosition.Height(), 123);

  // An empty side changes nothing and says nothing.
  TypeAndLeave(page, CSafetySignMarkingLayoutSizePage::IDC_WIDTH, u"", plat::CBN_KILLFOCUS);
  EXPECT_EQ(Stripe().m_rcPosition.Width(), 800);
  EXPECT_TRUE(boxes.shown.empty());
  // Fills the width again, so the stripe cases below run with both sides given.
  page.Item<plat::ComboBox>(CSafetySignMarkingLayoutSizePage::IDC_WIDTH)->Type(u"80");

  // Widths are stored in tenths of a millimetre. Zero can stand for a refusal because the smallest
  // width accepted is 10.
  struct Case {
    std::u16string_view text;
    int stored;  // 0: refused
  };
  for (const Case& c : {Case{u"0.9", 0}, Case{u"1.0", 10}, Case{u"500.1", 0}, Case{u"500.0", 5000}, Case{u"x", 0}}) {
    boxes.shown.clear();
    // Read anew for each case, since accepted values move it: after "1.0" the stripe is 10 and the
    // refused "500.1" has to leave it at 10, while "x" has to leave the 5000 set just before.
    const int before = Stripe().m_nStripeWidth;
    TypeAndLeave(page, CSafetySignMarkingLayoutSizePage::IDC_STRIPE, c.text, plat::CBN_KILLFOCUS);
    EXPECT_EQ(Stripe().m_nStripeWidth, c.stored ? c.stored : before) << Utf8(std::u16string(c.text));
    EXPECT_EQ(Said(), c.stored ? std::vector<std::u16string>{} : std::vector<std::u16string>{Text(2910)})
        << Utf8(std::u16string(c.text));
  }
  // Enter applies the stripe value and the size with it, and keeps the page.
  page.Item<plat::ComboBox>(CSafetySignMarkingLayoutSizePage::IDC_STRIPE)->Type(u"20");
  // Both boxes are typed into but not left, so it is Enter that has to apply them: 20 mm becomes
  // 200 and 90 mm becomes 900.
  page.Item<plat::ComboBox>(CSafetySignMarkingLayoutSizePage::IDC_WIDTH)->Type(u"90");
  EXPECT_TRUE(page.PreTranslateKey(plat::VK_RETURN));
  EXPECT_EQ(Stripe().m_nStripeWidth, 200);
  EXPECT_EQ(Stripe().m_rcPosition.Width(), 900);
  // A true result means the page has taken the key itself, so it does not go on to the dialog's
  // usual handling, where Escape means cancel.
  EXPECT_TRUE(page.PreTranslateKey(plat::VK_ESCAPE));
  EXPECT_EQ(wizard.CurrentPage(), &page);
}

TEST_F(SafetyPagesTest, BackFromASizePageAsksFirstAndStayingKeepsThePage) {
  Show<CSafetySignMarkingOpenPage>(SafetySignBuilder::kMarkingPath, 1);
  auto& page = Show<CSafetySignMarkingLayoutSizePage>(SafetySignBuilder::kMarkingPath, 2);
  {
    // This object answers Cancel in place of the fixture's OK, and the box shown is recorded in
    // its own list. The inner scope ends it before the No answer takes over.
    tavik_test::MessageBoxes cancel{plat::IDCANCEL};
    page.ClickButton(CSafetySignPageBase::IDC_BACK);
    ASSERT_EQ(cancel.shown.size(), 1u);
    EXPECT_EQ(cancel.shown[0].text, Text(2904));
    // Comparing addresses shows that the same page is still there, with whatever the user has
    // typed, rather than a new one made for the same step.
    EXPECT_EQ(wizard.CurrentPage(), &page);
    EXPECT_EQ(wizard.GetCurrentStep(), 2);
  }
  // Answering No still leaves the page; of the two answers tried, Cancel is the one that stays.
  tavik_test::MessageBoxes no{plat::IDNO};
  page.ClickButton(CSafetySignPageBase::IDC_BACK);
  EXPECT_EQ(wizard.GetCurrentStep(), 1) << "leaving the marking goes back to its template";

  OpenSymbol(kSmoking);
  auto& size = Show<CSafetySignSymbolLayoutSizePage>(SafetySignBuilder::kSymbolPath, 2);
  tavik_test::MessageBoxes cancel{plat::IDCANCEL};
  size.ClickButton(CSafetySignPageBase::IDC_BACK);
  EXPECT_EQ(cancel.shown.size(), 1u);
  EXPECT_EQ(wizard.CurrentPage(), &size);
}

TEST_F(SafetyPagesTest, TheMarkingTextPageRepeatsItsTextInTheCellsTheUserCounts) {
  Show<CSafetySignMarkingOpenPage>(SafetySignBuilder::kMarkingPath, 1);
  auto& page = Show<CSafetySignMarkingMainTextPage>(SafetySignBuilder::kMarkingPath, 4);
  // Collects the texts again at each call, because a new count or text changes the objects in the
  // document.
  const auto cells = [&] { return Objects<CDrawText>(kSafetyMarkingElement); };
  // A marking without any text still shows a count of 1, the smallest the box accepts.
  EXPECT_EQ(Utf8(page.GetDlgItemText(CSafetySignMarkingMainTextPage::IDC_CELL_COUNT)),
            std::to_string(std::max<std::size_t>(1, cells().size())));
  EXPECT_EQ(ListedColours(page, CSafetySignMarkingMainTextPage::IDC_COLOUR).back(), 0) << "the tape's colour comes last";
  ExpectLooksRight(page, "safety_marking_text_page");

  // The leading digits count and the rest is ignored, so "3abc" gives three cells. In the refused
  // cases further down, "abc" has no digits to start with.
  TypeAndLeave(page, CSafetySignMarkingMainTextPage::IDC_CELL_COUNT, u"3abc", plat::CBN_KILLFOCUS);
  ASSERT_EQ(cells().size(), 3u);
  EXPECT_EQ(Objects<CDrawRect>(kSafetyMarkingElement).size(), 3u) << "the shipped marking frames its text to be read";
  page.ClickButton(CSafetySignMarkingMainTextPage::IDC_NO_FRAMES);
  EXPECT_TRUE(Objects<CDrawRect>(kSafetyMarkingElement).empty());
  page.ClickButton(CSafetySignMarkingMainTextPage::IDC_FRAMES);
  EXPECT_EQ(Objects<CDrawRect>(kSafetyMarkingElement).size(), 3u) << "a frame round every cell";

  // The count runs from 1 to 100: 0 and 101 lie just outside, and the three cells from before have
  // to remain each time.
  for (std::u16string_view bad : {u"0", u"101", u"abc"}) {
    boxes.shown.clear();
    TypeAndLeave(page, CSafetySignMarkingMainTextPage::IDC_CELL_COUNT, bad, plat::CBN_KILLFOCUS);
    EXPECT_EQ(Said(), std::vector<std::u16string>{Text(2909)}) << Utf8(std::u16string(bad));
    EXPECT_EQ(cells().size(), 3u) << "the marking keeps its cells";
  }
  // The new count is typed but not left, so it waits in the box. A refused text below leaves the
  // three cells alone; the first accepted text applies the waiting count with it and gives two.
  page.Item<plat::ComboBox>(CSafetySignMarkingMainTextPage::IDC_CELL_COUNT)->Type(u"2");

  // A refusal of 0 means the text is accepted; otherwise it is the string id of the message
  // expected.
  struct Case {
    std::u16string text;
    unsigned refusal;
  };
  // The limit is 1000 characters, tested on both sides: 1001 is refused with 2917 and 1000 goes
  // through. An empty text has its own message, 2905.
  for (const Case& c : {Case{u"", 2905}, Case{std::u16string(1001, u'A'), 2917}, Case{std::u16string(1000, u'B'), 0},
                        Case{u"KEEP CLEAR", 0}}) {
    boxes.shown.clear();
    TypeAndLeave(page, CSafetySignMarkingMainTextPage::IDC_TEXT, c.text, plat::EN_KILLFOCUS);
    if (c.refusal) {
      EXPECT_EQ(Said(), std::vector<std::u16string>{Text(c.refusal)}) << c.text.size();
      EXPECT_EQ(cells().size(), 3u) << "nothing applied";
    } else {
      EXPECT_TRUE(boxes.shown.empty()) << c.text.size();
      ASSERT_EQ(cells().size(), 2u);
      for (const CDrawText* cell : cells()) EXPECT_EQ(cell->m_strText, c.text);
    }
  }
  // A marking of more cells than the box offers shows the largest count; the sign is left as it is.
  SafetyMarkingText many = wizard.State().GetMarkingText();
  // The count is set through the builder because the page itself would refuse 150.
  many.m_cellCount = 150;
  ASSERT_EQ(wizard.Builder().SetMarkingText(many), 1);
  auto& again = Show<CSafetySignMarkingMainTextPage>(SafetySignBuilder::kMarkingPath, 4);
  EXPECT_EQ(Utf8(again.GetDlgItemText(CSafetySignMarkingMainTextPage::IDC_CELL_COUNT)), "100");
  // Showing the page must not write the clipped 100 back. The marking keeps its 150 cells until
  // the user leaves the box with a new count.
  EXPECT_EQ(cells().size(), 150u);
  again.Item<plat::ComboBox>(CSafetySignMarkingMainTextPage::IDC_CELL_COUNT)->Type(u"2");
  again.OnChildNotify(CSafetySignMarkingMainTextPage::IDC_CELL_COUNT, plat::CBN_KILLFOCUS, nullptr);
  ASSERT_EQ(cells().size(), 2u);

  // Enter applies the colour and the count without the text checks.
  Choose(again, CSafetySignMarkingMainTextPage::IDC_COLOUR, 2);
  EXPECT_EQ(cells()[0]->m_nColorIndex, 2);
  again.Item<plat::ComboBox>(CSafetySignMarkingMainTextPage::IDC_CELL_COUNT)->Type(u"4");
  // Leaving this field empty was refused above with 2905. Enter with the same empty text shows no
  // box and still applies the four cells.
  again.TypeText(CSafetySignMarkingMainTextPage::IDC_TEXT, u"");
  EXPECT_TRUE(again.PreTranslateKey(plat::VK_RETURN));
  EXPECT_EQ(cells().size(), 4u);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SafetyPagesTest, TheSymbolSizePageKeepsTheProportionAndAppliesTheHeight) {
  OpenSymbol(kSmoking);
  auto& page = Show<CSafetySignSymbolLayoutSizePage>(SafetySignBuilder::kSymbolPath, 2);
  int w = 0, h = 0;
  wizard.State().m_layout.GetSize(&w, &h);
  EXPECT_EQ(Utf8(page.GetDlgItemText(CSafetySignSymbolLayoutSizePage::IDC_HEIGHT)), Utf8(plat::Format(u"%.1f", h / 10.0)));
  ExpectLooksRight(page, "safety_symbol_size_page");
  // The ratio is height over width, as the checks below use it: with 1.5, a height of 90 gives a
  // width of 60, and a width of 60 gives a height of 90. It is a divisor there, hence the ASSERT
  // that it is positive.
  const double aspect = page.m_layout.GetAspectRatio();
  ASSERT_GT(aspect, 0.0);

  auto* height = page.Item<plat::ComboBox>(CSafetySignSymbolLayoutSizePage::IDC_HEIGHT);
  auto* width = page.Item<plat::ComboBox>(CSafetySignSymbolLayoutSizePage::IDC_WIDTH);
  // Typing alone makes the other box follow, before either is left. The expected value is rounded
  // to a tenth first, so formatting has no half left to decide.
  height->Type(u"90");
  EXPECT_EQ(Utf8(width->GetWindowText()), Utf8(plat::Format(u"%.1f", std::round(90 / aspect * 10) / 10)));
  width->Type(u"60");
  EXPECT_EQ(Utf8(height->GetWindowText()), Utf8(plat::Format(u"%.1f", std::round(60 * aspect * 10) / 10)));
  EXPECT_EQ(doc.GetObjects().empty(), false);

  // Measures the first cut frame in the document. at(0) throws when there is none, which fails the
  // test instead of reading past the end.
  const auto cutHeight = [&] { return Objects<CDrawCutFrame>().at(0)->m_rcPosition.Height(); };
  // 90.04 mm is 900.4 tenths and gives 900; 90.05 mm is 900.5 and rounds up to 901. The drawn
  // frame and the state's layout have to agree.
  for (auto [text, tenths] : {std::pair{u"90.04", 900}, {u"90.05", 901}, {u"120", 1200}}) {
    TypeAndLeave(page, CSafetySignSymbolLayoutSizePage::IDC_HEIGHT, text, plat::CBN_KILLFOCUS);
    EXPECT_EQ(cutHeight(), tenths) << Utf8(text);
    EXPECT_EQ(wizard.State().m_layout.GetRect().Height(), tenths);
  }
  // The width typed only changes the height box; leaving it applies that height.
  TypeAndLeave(page, CSafetySignSymbolLayoutSizePage::IDC_WIDTH, u"100", plat::CBN_KILLFOCUS);
  // Follows the value through the height box: the height is rounded to the one decimal shown there
  // and then turned into tenths. With a ratio of 1.414, a width of 100 shows 141.4 and gives 1414.
  EXPECT_EQ(cutHeight(), int(std::lround(std::round(100 * aspect * 10) / 10 * 10)));
  const int before = cutHeight();
  TypeAndLeave(page, CSafetySignSymbolLayoutSizePage::IDC_HEIGHT, u"", plat::CBN_KILLFOCUS);
  EXPECT_EQ(cutHeight(), before) << "an empty height applies nothing";
  TypeAndLeave(page, CSafetySignSymbolLayoutSizePage::IDC_HEIGHT, u"40", plat::CBN_KILLFOCUS);
  EXPECT_EQ(cutHeight(), before) << "below 50 mm is refused";
  // This refusal comes through the fixture's collected messages, not through a message box with
  // one of the page's texts.
  EXPECT_FALSE(messages.empty()) << "with the size's own message";

  // The corners toggle applies the height again with rounded corners switched.
  page.Item<plat::ComboBox>(CSafetySignSymbolLayoutSizePage::IDC_HEIGHT)->Type(u"100");
  const int rounded = wizard.State().m_layout.IsRounded();
  page.ClickButton(CSafetySignSymbolLayoutSizePage::IDC_ROUNDED);
  EXPECT_EQ(wizard.State().m_layout.IsRounded(), rounded ? 0 : 1);
  // The 100 was typed but not left, so the click on the corners button is what applied it.
  EXPECT_EQ(cutHeight(), 1000);
}

TEST_F(SafetyPagesTest, TheOutlinePageTakesWidthsFrom02To50AndSwitchesItsControlsWithTheOutline) {
  OpenSymbol(kSmoking);
  auto& page = Show<CSafetySignSymbolOutlinePage>(SafetySignBuilder::kSymbolPath, 3);
  ExpectLooksRight(page, "safety_symbol_outline_page");
  // The width is in tenths of a millimetre; 0 marks a refusal, as the smallest width accepted is
  // 2.
  struct Case {
    std::u16string_view text;
    int width;  // 0: refused
  };
  // Just outside the range, 0.1 and 5.1 are refused. 0.25 is inside it and rounds from 2.5 tenths
  // up to 3.
  for (const Case& c : {Case{u"0.2", 2}, Case{u"5.0", 50}, Case{u"0.1", 0}, Case{u"5.1", 0}, Case{u"0.25", 3},
                        Case{u"thin", 0}}) {
    boxes.shown.clear();
    // A copy of the whole outline, so a refusal is shown to leave its colour and its shown flag
    // alone too, not just the width.
    const SafetyOutline before = wizard.State().m_outline;
    TypeAndLeave(page, CSafetySignSymbolOutlinePage::IDC_LINE_WIDTH, c.text, plat::CBN_KILLFOCUS);
    if (c.width) {
      EXPECT_TRUE(boxes.shown.empty()) << Utf8(std::u16string(c.text));
      EXPECT_EQ(wizard.State().m_outline.m_lineWidth, c.width) << Utf8(std::u16string(c.text));
    } else {
      EXPECT_EQ(Said(), std::vector<std::u16string>{Text(2906)}) << Utf8(std::u16string(c.text));
      EXPECT_EQ(wizard.State().m_outline, before);
    }
  }
  // With a width the outline takes, the colour goes with it.
  page.Item<plat::ComboBox>(CSafetySignSymbolOutlinePage::IDC_LINE_WIDTH)->Type(u"1.0");
  Choose(page, CSafetySignSymbolOutlinePage::IDC_COLOUR, 2);
  EXPECT_EQ(wizard.State().m_outline.m_colorIndex, 2);
  EXPECT_EQ(wizard.State().m_outline.m_lineWidth, 10);

  page.ClickButton(CSafetySignSymbolOutlinePage::IDC_SHOWN);
  EXPECT_EQ(wizard.State().m_outline.m_shown, 0);
  // The ids come from the page's own list; one that has no control in this dialog is skipped.
  for (unsigned id : CSafetySignSymbolOutlinePage::kOutlineControls)
    if (const plat::Control* c = page.GetDlgItem(id)) {
      EXPECT_FALSE(c->IsWindowEnabled()) << id;
    }
  EXPECT_EQ(wizard.State().m_outline.m_colorIndex, 2) << "a hidden outline keeps its colour";
  page.ClickButton(CSafetySignSymbolOutlinePage::IDC_SHOWN);
  EXPECT_EQ(wizard.State().m_outline.m_shown, 1);
  EXPECT_TRUE(page.GetDlgItem(CSafetySignSymbolOutlinePage::IDC_LINE_WIDTH)->IsWindowEnabled());
}

TEST_F(SafetyPagesTest, TheTextPagesWriteTheirPairsAndRefuseEmptyOrOverlongTexts) {
  // One page type serves steps 4 to 6. first is the number of the page's first text item and its
  // second item is first + 1; the same numbers mark the items' objects in the document.
  struct Case {
    int step;
    int first;
    const char* name;
  };
  for (const Case& c : {Case{4, kSafetyMainText1, "safety_symbol_main_text_page"},
                        Case{5, kSafetySubText1, "safety_symbol_sub_text_page"},
                        Case{6, kSafetyHeader, "safety_symbol_header_footer_page"}}) {
    // Opened again for each page, so texts and switches from the previous pass do not carry over.
    OpenSymbol(kSmoking);
    auto& page = Show<CSafetySignSymbolTextPage>(SafetySignBuilder::kSymbolPath, c.step);
    ExpectLooksRight(page, c.name);
    const bool headerFooter = c.first == kSafetyHeader;
    if (headerFooter) {
      // The header is switched on: it is never applied without a colour.
      EXPECT_EQ(wizard.State().Item(kSafetyHeader)->m_enabled, 0);
      page.ClickButton(CSafetySignSymbolTextPage::IDC_FIRST_SHOWN);
      EXPECT_EQ(wizard.State().Item(kSafetyHeader)->m_enabled, 1);
      EXPECT_EQ(wizard.State().Item(kSafetyHeader)->m_colorIndex, 1);
      EXPECT_TRUE(page.GetDlgItem(CSafetySignSymbolTextPage::IDC_FIRST_TEXT)->IsWindowEnabled());
    }
    for (auto [text, refusal] : {std::pair{std::u16string(), 2905u}, {std::u16string(1001, u'W'), 2917u},
                                 {std::u16string(1000, u'V'), 0u}, {std::u16string(u"DANGER ZONE"), 0u}}) {
      boxes.shown.clear();
      // Copied by value, because Item points into the live state and a pointer would be compared
      // with itself.
      const SafetyTextItem before = *wizard.State().Item(c.first);
      TypeAndLeave(page, CSafetySignSymbolTextPage::IDC_FIRST_TEXT, text, plat::EN_KILLFOCUS);
      if (refusal) {
        EXPECT_EQ(Said(), std::vector<std::u16string>{Text(refusal)}) << c.step << " " << text.size();
        EXPECT_EQ(*wizard.State().Item(c.first), before);
      } else {
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(wizard.State().Item(c.first)->m_text, text);
        ASSERT_EQ(Objects<CDrawText>(c.first).size(), 1u);
        EXPECT_EQ(Objects<CDrawText>(c.first)[0]->m_strText, text);
      }
    }
    // The second item switched on: the main text's gets the default text at once, the footer none.
    page.ClickButton(CSafetySignSymbolTextPage::IDC_SECOND_SHOWN);
    // A reference into the state, taken after the click that switches the item on.
    const SafetyTextItem& second = *wizard.State().Item(c.first + 1);
    EXPECT_EQ(second.m_enabled, 1) << c.step;
    EXPECT_TRUE(page.GetDlgItem(CSafetySignSymbolTextPage::IDC_SECOND_TEXT)->IsWindowEnabled());
    if (!headerFooter) {
      EXPECT_EQ(second.m_text, Text(2960));
      EXPECT_EQ(Objects<CDrawText>(c.first + 1).size(), 1u);
    }
    // Enter applies the page.
    page.TypeText(CSafetySignSymbolTextPage::IDC_SECOND_TEXT, u"ZONE B");
    EXPECT_TRUE(page.PreTranslateKey(plat::VK_RETURN));
    EXPECT_EQ(wizard.State().Item(c.first + 1)->m_text, u"ZONE B");
    EXPECT_EQ(wizard.CurrentPage(), &page);
    if (headerFooter) {
      // Switched off again, the header goes without a colour and its controls are disabled.
      page.ClickButton(CSafetySignSymbolTextPage::IDC_FIRST_SHOWN);
      EXPECT_EQ(wizard.State().Item(kSafetyHeader)->m_enabled, 0);
      EXPECT_EQ(wizard.State().Item(kSafetyHeader)->m_colorIndex, 0);
      EXPECT_FALSE(page.GetDlgItem(CSafetySignSymbolTextPage::IDC_FIRST_TEXT)->IsWindowEnabled());
    }
  }
}

TEST_F(SafetyPagesTest, AColouredBackingTakesTheColourAndTheTextStandsOutOnIt) {
  OpenSymbol(kSmokingOneLine);
  auto& page = Show<CSafetySignSymbolTextPage>(SafetySignBuilder::kSymbolPath, 4);
  // The button toggles, so it is clicked only when the template opens without a backing; a click
  // on one already set would switch it off.
  if (wizard.State().Item(kSafetyMainText1)->m_backColorFlag == 0) page.ClickButton(CSafetySignSymbolTextPage::IDC_FIRST_BACK);
  ASSERT_EQ(wizard.State().Item(kSafetyMainText1)->m_backColorFlag, 1);
  // Pairs of backing colour and the text colour expected on it: 8 gives text colour 1, and 3 gives
  // 0. The test picks just the backing; the text colour has to follow, both in the state and in
  // the objects drawn.
  for (auto [colour, text] : {std::pair{8, 1}, {3, 0}}) {
    Choose(page, CSafetySignSymbolTextPage::IDC_FIRST_COLOUR, colour);
    const SafetyTextItem& item = *wizard.State().Item(kSafetyMainText1);
    EXPECT_EQ(item.m_backColorIndex, colour);
    EXPECT_EQ(item.m_colorIndex, text) << colour;
    ASSERT_EQ(Objects<CDrawText>(kSafetyMainText1).size(), 1u);
    EXPECT_EQ(Objects<CDrawText>(kSafetyMainText1)[0]->m_nColorIndex, text) << colour;
    ASSERT_FALSE(Objects<CDrawRect>(kSafetyMainText1).empty());
    EXPECT_EQ(Objects<CDrawRect>(kSafetyMainText1)[0]->m_nColorIndex, colour);
  }
}


// The shipped symbol templates a search lists, straight from the folder: name parts as given.
std::vector<std::string> ShippedSymbolTemplates(std::initializer_list<std::string_view> parts) {
  // Works out the expected lists from the file names alone, without the page's own search. With no
  // parts given, it returns every name that starts with [SMBL_ and contains [TYPE]M_. The match is
  // case-sensitive, so parts are written as in the names: "[S]smoking_", although the test types
  // "Smoking" as its keyword.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(plat::ToFileSystemPath(SafetyTemplateFolder()))) {
    const std::string name = e.path().filename().string();
    bool all = name.starts_with("[SMBL_") && name.find("[TYPE]M_") != std::string::npos;
    for (std::string_view part : parts) all = all && name.find(part) != std::string::npos;
    if (all) names.push_back(name);
  }
  return names;
}

// Column 1 of the list holds the file name; the search test reads the row number from column 0 and
// the folder from column 2.
std::vector<std::string> ListedFiles(const plat::ListView& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.GetItemCount(); ++i) names.push_back(Utf8(list.GetItemText(i, 1)));
  return names;
}

TEST_F(SafetyPagesTest, TheSymbolTemplatePageSearchesTheShippedTemplatesByChoicesAndKeyword) {
  auto& page = Show<CSafetySignSymbolOpenPage>(SafetySignBuilder::kSymbolPath, 1);
  auto& list = *page.Item<plat::ListView>(CSafetySignSymbolOpenPage::IDC_LIST);
  auto& bar = *page.Item<plat::ScrollBar>(CSafetySignSymbolOpenPage::IDC_SCROLL);
  const plat::Control& next = *page.GetDlgItem(CSafetySignPageBase::IDC_NEXT);

  // Opening lists every symbol template, those without text first; nothing is chosen yet.
  const std::vector<std::string> all = ShippedSymbolTemplates({});
  // The grid has eight cells, so more than eight templates are needed for the scroll bar to have
  // anything to move.
  ASSERT_GT(all.size(), 8u);
  std::vector<std::string> listed = ListedFiles(list);
  // Compared without regard to order, since a directory iterator promises none. The order that
  // does matter is checked next: from the first template with text onwards, no name may contain
  // [T]0_.
  EXPECT_EQ(std::multiset<std::string>(listed.begin(), listed.end()), std::multiset<std::string>(all.begin(), all.end()));
  const auto firstWithText = std::find_if(listed.begin(), listed.end(), [](const std::string& n) {
    return n.find("[T]0_") == std::string::npos;
  });
  EXPECT_TRUE(std::all_of(firstWithText, listed.end(), [](const std::string& n) { return n.find("[T]0_") == std::string::npos; }));
  EXPECT_EQ(Utf8(list.GetItemText(3, 0)), "3");
  EXPECT_EQ(plat::ToFileSystemPath(list.GetItemText(3, 2)), plat::ToFileSystemPath(SafetyTemplateFolder()));
  EXPECT_FALSE(next.IsWindowEnabled());
  int low = -1, high = -1;
  bar.GetScrollRange(low, high);
  EXPECT_EQ(low, 1);
  // Two templates make a grid row, four rows are visible, and each further row is worth 100 on the
  // bar. With 21 templates there are 11 rows, 7 of them out of view, so the range ends at 700.
  EXPECT_EQ(high, (int((all.size() + 1) / 2) - 4) * 100);
  EXPECT_TRUE(bar.IsWindowEnabled());

  // A keyword keeps the templates of its tokens; the choices narrow them down further.
  page.TypeText(CSafetySignSymbolOpenPage::IDC_KEYWORD, u"Smoking");
  page.ClickButton(CSafetySignSymbolOpenPage::IDC_SEARCH);
  listed = ListedFiles(list);
  EXPECT_EQ(listed.size(), ShippedSymbolTemplates({"[S]smoking_"}).size());
  // Marking the radio buttons does not search by itself; the choices take effect with the click on
  // the search button below. The arguments are the first and last button of the group and the one
  // to mark.
  page.CheckRadioButton(2384, 2389, 2385);  // prohibition
  page.CheckRadioButton(2368, 2371, 2370);  // one line
  page.CheckRadioButton(2373, 2375, 2375);  // across
  page.CheckRadioButton(2377, 2380, 2378);  // top or left
  page.ClickButton(CSafetySignSymbolOpenPage::IDC_SEARCH);
  EXPECT_EQ(ListedFiles(list), std::vector<std::string>{Utf8(kSmokingOneLine)});
  EXPECT_FALSE(bar.IsWindowEnabled()) << "one row fits the grid";
  ExpectLooksRight(page, "safety_symbol_template_page");

  // A keyword no line has finds nothing, says so and leaves the bar off.
  page.TypeText(CSafetySignSymbolOpenPage::IDC_KEYWORD, u"Zebra");
  page.ClickButton(CSafetySignSymbolOpenPage::IDC_SEARCH);
  EXPECT_EQ(list.GetItemCount(), 0);
  // The boxes are not cleared anywhere in this test, so a single text also shows that the searches
  // before it said nothing.
  EXPECT_EQ(Said(), std::vector<std::u16string>{Text(2911)});
  EXPECT_FALSE(bar.IsWindowEnabled());

  // Reset: every choice back to any, the keyword emptied, everything listed again.
  page.ClickButton(CSafetySignSymbolOpenPage::IDC_RESET);
  EXPECT_EQ(page.GetDlgItemText(CSafetySignSymbolOpenPage::IDC_KEYWORD), u"");
  EXPECT_EQ(std::size_t(list.GetItemCount()), all.size());
  EXPECT_EQ(page.m_category, 0);
  EXPECT_EQ(page.m_position, 0);
}

TEST_F(SafetyPagesTest, TheSymbolTemplatePagesGridOpensWhatIsClickedAndFollowsTheListAndTheBar) {
  auto& page = Show<CSafetySignSymbolOpenPage>(SafetySignBuilder::kSymbolPath, 1);
  auto& list = *page.Item<plat::ListView>(CSafetySignSymbolOpenPage::IDC_LIST);
  auto& bar = *page.Item<plat::ScrollBar>(CSafetySignSymbolOpenPage::IDC_SCROLL);

  // A click on the second cell opens its template and offers Next.
  const plat::Rect second = page.GetDlgItem(CSafetySignSymbolOpenPage::IDC_FIRST_CELL + 1)->GetWindowRect();
  page.OnLButtonDown(0, {second.left + 5, second.top + 5});
  // List rows count from 0 and grid cells from 1, so the second cell is row 1 and cell 2.
  EXPECT_EQ(list.GetSelectedItem(), 1);
  EXPECT_EQ(page.m_grid.selectedCell, 2);
  EXPECT_EQ(Utf8(wizard.State().m_templateName.GetFileName()), Utf8(list.GetItemText(1, 1)));
  EXPECT_TRUE(page.GetDlgItem(CSafetySignPageBase::IDC_NEXT)->IsWindowEnabled());
  EXPECT_FALSE(doc.GetObjects().empty()) << "the template is in the result document";

  // The picture: the chosen cell framed green, the others' templates drawn on white.
  tavik_test::SaveScreen(page, "safety_symbol_template_grid");
  const plat::Control& cell = *page.GetDlgItem(CSafetySignSymbolOpenPage::IDC_FIRST_CELL + 1);
  const plat::Rect r = cell.GetClientRect();
  // Samples the frame near the left edge, halfway down. The offset grows with the cell: at a width
  // of 96 it is pixel 4.
  EXPECT_EQ(cell.GetPaintedPixel({r.Width() / 32 + 1, r.Height() / 2}), CSafetySignSymbolOpenPage::kSelectionColour);
  const plat::Control& other = *page.GetDlgItem(CSafetySignSymbolOpenPage::IDC_FIRST_CELL + 4);
  // Counts the pixels that are not white on every second row and column of a cell that is not
  // selected. More than 20 means a template was drawn there, without fixing what it looks like.
  int inked = 0;
  for (int y = 0; y < r.Height(); y += 2)
    for (int x = 0; x < r.Width(); x += 2) inked += other.GetPaintedPixel({x, y}) != 0xFFFFFF;
  EXPECT_GT(inked, 20) << "a template drawn in the fifth cell";

  // Row 9 below the grid: the grid moves down a row and the selection sits in cell 8.
  list.SelectItem(9);
  // Row 9 is the tenth template and lies in the fifth grid row. With four rows visible the top row
  // has to be 2, which shows list rows 2 to 9, so row 9 falls in cell 8. The bar stands at (2 - 1)
  // * 100 = 100.
  EXPECT_EQ(page.m_grid.topRow, 2);
  EXPECT_EQ(page.m_grid.selectedCell, 8);
  EXPECT_EQ(bar.GetScrollPos(), 100);

  // The bar moves the grid a row at a time; the selection follows its cell.
  bar.Scroll(plat::SB_LINEDOWN);
  EXPECT_EQ(page.m_grid.topRow, 3);
  EXPECT_EQ(bar.GetScrollPos(), 200);
  // The list row is worked out from the cell: the first shown row plus the cell number less 1, as
  // cells count from 1. In the step before, that was 2 + 8 - 1 = 9.
  EXPECT_EQ(list.GetSelectedItem(), page.m_grid.FirstShownRow() + page.m_grid.selectedCell - 1);
  bar.Scroll(plat::SB_THUMBTRACK, 151);
  // A dragged position goes to the nearest row: 151 is closer to 200 than to 100, so the top row
  // is 3 and not 2.
  EXPECT_EQ(page.m_grid.topRow, 3);
  bar.Scroll(plat::SB_TOP);
  EXPECT_EQ(page.m_grid.topRow, 1);
  // The selection moved with the grid, and the template opened has to be the one in the row
  // selected now.
  EXPECT_EQ(Utf8(wizard.State().m_templateName.GetFileName()), Utf8(list.GetItemText(list.GetSelectedItem(), 1)));
}

TEST_F(SafetyPagesTest, EveryPageTakesTheKeyboardInItsOwnOrderAndEnterOrEscapeCloseNothing) {
  OpenSymbol(kSmoking);
  struct Case {
    int path, step;
    std::vector<unsigned> order;
  };
  const int symbol = SafetySignBuilder::kSymbolPath;
  for (const Case& c : {Case{symbol, 2, {2410, 2411, 2506, 2547, 2546}},
                        Case{symbol, 3, {2507, 2439, 2444, 2508, 2547, 2546}},
                        Case{symbol, 4, {2392, 2394, 2395, 2396, 2488, 2510, 2511, 2547, 2546}}}) {
    wizard.ShowStep(c.path, c.step);
    // Held as the base dialog, because the steps have different page types and just the tab order
    // and the keys are needed.
    plat::Dialog& page = *wizard.CurrentPage();
    std::vector<unsigned> order = page.GetTabOrder();
    // The second line's controls wait until it is switched on.
    EXPECT_EQ(order, c.order) << c.step;
    // Both keys have to be taken by the page; the check after the loop shows that neither changed
    // the page.
    for (int key : {plat::VK_RETURN, plat::VK_ESCAPE}) EXPECT_TRUE(page.PreTranslateKey(key));
    EXPECT_EQ(wizard.CurrentPage(), &page);
  }
}

TEST_F(SafetyPagesTest, EveryIdThePagesNameIsInTheResources) {
  for (unsigned dialog : {2534u, 2535u, 2536u, 2539u, 2540u, 2541u, 2542u, 2543u, 2544u}) {
    std::string error;
    // Load reports its reason in error. The ASSERT stops the test there, since the template is
    // dereferenced on the next line.
    const auto t = plat::DialogTemplate::Load(dialog, &error);
    ASSERT_TRUE(t) << dialog << ": " << error;
    for (int id : {2481, 2482, 2546, 2547, 2425}) EXPECT_NE(t->Find(id), nullptr) << dialog << " lacks " << id;
  }
  // The tests above compare the boxes shown with Text(id). If a string were missing and both sides
  // came back empty, such a comparison would still pass, so the texts are checked here to be
  // present.
  for (unsigned id : {2905u, 2906u, 2909u, 2910u, 2911u, 2917u, 2960u, 4000u, 4001u, 4100u, 4101u, 4102u, 4200u,
                      4201u, 4202u, 4203u, 4204u, 4300u, 4301u, 4302u, 4400u, 4401u, 4402u, 4500u, 4501u, 4502u,
                      5000u, 5001u, 5100u, 5301u, 5302u, 5303u, 34055u})
    EXPECT_FALSE(Text(id).empty()) << id;
  for (unsigned id : {374u, 375u, 376u, 379u, 381u, 382u, 383u, 385u, 387u, 388u, 389u, 390u, 391u, 392u, 393u, 395u,
                      397u, 398u, 401u})
    EXPECT_FALSE(plat::LoadBitmapResource(id).IsNull()) << id;
}

}  // namespace
