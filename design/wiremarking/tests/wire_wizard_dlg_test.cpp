// The wrap-around and flag wizards run modally over real labels and driven by control id: the
// header of each kind, the tab pages, the text pages' boxes checked as the user types, OK's
// checks in their order, OK writing the label and Cancel leaving it as it was, the previews
// drawn, and pictures of the dialogs checked for cut or overlapping texts. A small shape page of
// the test stands in for the shape pages, which are built apart.

#include <tuple>

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <map>
#include <optional>

#include "design/document/document_view.h"
#include "design/document/tavik_doc.h"
#include "design/document/tests/app_environment.h"
#include "design/shell/dialogs/tests/dialog_test_support.h"
#include "design/shell/tavik_app.h"
#include "design/wiremarking/flag_type_p.h"
#include "design/wiremarking/flag_type_p_dlg.h"
#include "design/wiremarking/flagp_page2.h"
#include "design/wiremarking/wrap_around.h"
#include "design/wiremarking/wrap_around_dlg.h"
#include "design/wiremarking/wrap_around_page2.h"
#include "platform/archive/archive.h"
#include "platform/archive/memory_file.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/paint_surface.h"
#include "platform/ui/tests/window_press.h"

namespace {

using plat::Rect;
using WDlg = CWrapAroundDlg;
using FDlg = CFlagTypePDlg;
using WPage = CWrapAroundPage2;
using FPage = CFlagpPage2;

// Expected messages are fetched by resource id, so a reworded string does not break a test; the
// test then proves which message was shown, not how it reads.
std::u16string Msg(unsigned id) { return CTavikApp::LoadStringRes(id); }

// Gives the wizards a document and a selection without a window. Both hold plain pointers that the
// test fills in and keeps ownership of, so the labels must outlive the dialog that is run on them.
class View : public CDocumentView {
 public:
  CTavikDoc* GetDocument() const override { return doc; }
  std::vector<CFrame*> GetSelection() const override { return selection; }
  // The preview tests count pixels against the first two colours: entry 0, grey 200, is the ground
  // of the placement preview, and entry 1, pale yellow, is the sheet of tape. Changing either here
  // means changing the same RGB values in those tests.
  std::array<std::uint32_t, 5> GetScreenColors() const override {
    return {RGB(200, 200, 200), RGB(255, 255, 160), 0, 0, 0};
  }
  CTavikDoc* doc = nullptr;
  std::vector<CFrame*> selection;
};

// A shape page's value boxes as the wizards check them, with the values the test gives.
plat::DialogTemplate ShapeTemplate(plat::Size size, std::initializer_list<unsigned> ids) {
  plat::DialogTemplate t;
  t.id = 0;
  t.size = size;
  t.styles.insert("CHILD");
  // Rows start at 4 and step by 14 for boxes 12 high. The longest list, twelve ids, ends at 4 + 11
  // * 14 + 12 = 170, which still lies inside the 251 high flag page, so no box falls outside its
  // page.
  int y = 4;
  for (unsigned id : ids) {
    plat::ControlTemplate c;
    c.kind = plat::ControlKind::Edit;
    c.id = static_cast<int>(id);
    c.rect = {4, y, 60, 12};
    y += 14;
    t.controls.push_back(c);
  }
  return t;
}

// Kept outside the page because the wizard creates the page itself through a factory. A test can
// change a value while the dialog is open, and the next check sees it. These globals outlive a
// test, so SetUp has to put them back.
std::map<unsigned, double> g_shapeValues;
bool g_upsideDown = false;

template <class Base, class Label>
class StubShapePage : public Base {
 public:
  // The page's size is that of the real page, which the tab control is sized to.
  StubShapePage(plat::Size size, std::initializer_list<unsigned> ids) : Base(ShapeTemplate(size, ids), nullptr) {}
  // Calls the plat::Dialog version directly, passing over whatever the shape page base might do on
  // opening. The map holds the ids of both wizards, so the loop also names boxes this page does
  // not have and relies on those calls doing nothing.
  bool OnInitDialog() override {
    plat::Dialog::OnInitDialog();
    for (const auto& [id, v] : g_shapeValues) this->SetDlgItemText(id, plat::Format(u"%.3f", v));
    return true;
  }
  // Answers from the map and not from the text in the box, which is how a test spoils a value
  // after the page has opened. An id missing from the map throws std::out_of_range, so each id the
  // wizard checks needs an entry in ValidShapeValues.
  double CheckedValue(unsigned control) const override { return g_shapeValues.at(control); }
  void RenderDiagram() override {}
  // Rotation is the one thing this page writes to a label, so a changed rotation after OK shows
  // that the shape page was asked to apply itself. It is 0 unless a test sets it.
  void ApplyTo(Label& label) const override { label.rotation = rotation; }
  int rotation = 0;
};

// The ten ids are the boxes the wizard may focus when it refuses a value. Each must also be listed
// in ValidShapeValues, or CheckedValue throws.
struct WrapShape : StubShapePage<CWrapAroundShapePage, CWrapAround> {
  WrapShape() : StubShapePage({271, 259}, {2051, 2054, 2052, 2055, 2053, 2050, 2056, 2069, 2068, 2066}) {}
};
// The flag page has twelve boxes, and it also answers UpsideDown from a global, so a test can turn
// the marking preview without having a check box to click.
struct FlagShape : StubShapePage<CFlagShapePage, CFlagTypeP> {
  FlagShape() : StubShapePage({314, 251}, {1938, 2037, 2036, 2042, 2038, 2048, 1935, 2049, 1945, 2044, 2045, 1946}) {}
  bool UpsideDown() const override { return g_upsideDown; }
};

// Gives all 22 ids of both pages a value that OK accepts: 0.236 or 0.79 for lengths, and 0.05 for
// the small ones. Clearing first drops whatever an earlier case spoiled, so cases that change the
// map call this again before they run.
void ValidShapeValues() {
  g_shapeValues.clear();
  for (unsigned id : {2051u, 2054u, 2052u, 2055u, 1938u, 2037u, 2036u, 2042u}) g_shapeValues[id] = 0.236;
  for (unsigned id : {2053u, 2056u, 2069u, 2068u, 2066u, 2038u, 1945u, 2044u, 2045u, 1946u}) g_shapeValues[id] = 0.05;
  for (unsigned id : {2050u, 2048u, 1935u, 2049u}) g_shapeValues[id] = 0.79;
}

template <class T>
std::vector<std::uint8_t> Record(T& label) {
  // Two labels count as equal when their stored bytes are equal, which covers many fields in one
  // comparison but only those that Serialize writes. The flush comes before Detach so that bytes
  // still buffered in the archive reach the memory file.
  plat::MemoryFile f;
  plat::Archive ar(f, plat::Archive::Mode::store);
  label.Serialize(ar);
  ar.Flush();
  return f.Detach();
}

std::vector<std::u16string> Texts(const tavik_test::MessageBoxes& boxes) {
  std::vector<std::u16string> t;
  for (const auto& b : boxes.shown) t.push_back(b.text);
  return t;
}

// Builds laid out labels and runs either wizard on them. The shape page factories are static
// members of the dialog classes, so SetUp installs them and TearDown removes them; otherwise tests
// elsewhere in the same program would get these pages too.
class WireWizardTest : public testing::Test {
 protected:
  void SetUp() override {
    PrepareTestApplication("wire_wizard_");
    // Every character set allowed and the character height shown.
    theApp().m_modelInfo.LoadFrom([](void* record) {
      // Writes 0xFF into bytes 140 to 147 of the raw record. The offset is tied to the layout of
      // that record and has to move with it.
      std::fill_n(static_cast<std::uint8_t*>(record) + 140, 8, 0xFF);
      return 0;
    });
    theApp().FillColorTable(RGB(255, 255, 255), {}, {});
    // The placement preview needs a page width to lay labels along the tape. One test sets it to 0
    // to cover the case without a width.
    doc.m_pageWidthMm = 24;
    doc.m_orientation = 2;
    view.doc = &doc;
    ValidShapeValues();
    g_upsideDown = false;
    WDlg::shapePageFactory = [](WDlg&) -> std::unique_ptr<CWrapAroundShapePage> { return std::make_unique<WrapShape>(); };
    FDlg::shapePageFactory = [](FDlg&) -> std::unique_ptr<CFlagShapePage> { return std::make_unique<FlagShape>(); };
  }
  void TearDown() override {
    WDlg::shapePageFactory = nullptr;
    FDlg::shapePageFactory = nullptr;
  }

  // Makes a wrap-around label with a known text and font. Face, character height and colour are
  // held by the label and again by its parts, so both copies are set here; a label with differing
  // copies would not be what the wizard expects to open.
  std::unique_ptr<CWrapAround> Wrap(int kind, const std::u16string& text = u"W12") {
    auto w = std::make_unique<CWrapAround>(Rect{0, 0, 0, 0}, kind);
    w->kind = kind;
    w->labelColor = w->labelBody->m_nColorIndex = 4;
    w->m_nOutputMode = 4;
    w->fontName = u"Liberation Sans";
    w->textBox->m_strFaceName = w->fontName;
    w->textBox->SetText(text);
    w->textBox->m_nCharHeight = w->textSize;
    // Comes last because it works out the places of the label's parts from the fields set above. A
    // field changed after this point leaves the places stale until EndTrack is called again, as
    // the test with the 900 mm cable does.
    w->EndTrack(nullptr, 0);
    return w;
  }
  // The flag has two text boxes, and they get different texts, L1 and L2, so a test can tell which
  // of them ended up in a box.
  std::unique_ptr<CFlagTypeP> Flag(int kind) {
    auto f = std::make_unique<CFlagTypeP>(Rect{0, 0, 0, 0}, kind);
    f->kind = kind;
    f->labelColor = f->labelBody->m_nColorIndex = 4;
    f->m_nOutputMode = 4;
    f->fontName = u"Liberation Sans";
    for (CDrawText* t : {f->text1Box.get(), f->text2Box.get()}) {
      t->m_strFaceName = f->fontName;
      t->m_nCharHeight = f->textSize;
    }
    f->text1Box->SetText(u"L1");
    f->text2Box->SetText(u"L2");
    f->EndTrack(nullptr, 0);
    return f;
  }

  // Runs the wizard on `label` with `drive`; its result.
  template <class Dlg, class Label, class Drive>
  std::intptr_t Run(Label& label, Drive drive, int page = 0) {
    // The dialog type is named by the caller, the label and the driver are deduced. The driver
    // runs while the dialog is open, and may return without pressing OK or Cancel, as many tests
    // do; Run still returns.
    Dlg dlg;
    dlg.view = &view;
    dlg.label = &label;
    // The dialog owns this clone and gets the label itself only as a pointer. The cast from the
    // clone's base type holds because cloning a label gives an object of the same class. Tests
    // then look at the original to see whether OK wrote to it.
    dlg.workingCopy.reset(static_cast<Label*>(label.CloneForUndo().release()));
    dlg.currentPage = page;
    // Replaces the selection with this one label. A test that needs several selected objects has
    // to set up the dialog by hand.
    view.selection = {&label};
    // The hook must be alive when DoModal starts and goes away with this function, so the next run
    // installs its own driver. The cast is right because the dialog opened below is a Dlg.
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) { drive(static_cast<Dlg&>(d)); });
    return dlg.DoModal();
  }

  CTavikDoc doc;
  View view;
};

TEST_F(WireWizardTest, EachKindShowsItsHeaderAndTheTabsTheirPages) {
  // The seven kinds are split between the wizards: 0, 1, 5 and 6 are wrap-around, 2, 3 and 4 are
  // flags. Titles run from 43209 to 43215 and each description is its title plus 7, so kind 5 has
  // 43211 and 43218.
  struct Case {
    int kind;
    unsigned bitmap, title, description;
  };
  for (const Case& c : {Case{0, 299, 43209, 43216}, Case{1, 300, 43210, 43217}, Case{5, 301, 43211, 43218},
                        Case{6, 302, 43212, 43219}}) {
    SCOPED_TRACE(c.kind);
    auto w = Wrap(c.kind);
    Run<WDlg>(*w, [&](WDlg& d) {
      EXPECT_EQ(d.GetWindowText(), u"Wire & Cable Marking Wizard");
      EXPECT_EQ(d.Item<plat::StaticControl>(WDlg::IDC_HEADER)->bitmapResource(), c.bitmap);
      EXPECT_EQ(d.GetDlgItemText(WDlg::IDC_TITLE), Msg(c.title));
      EXPECT_EQ(d.GetDlgItemText(WDlg::IDC_DESCRIPTION), Msg(c.description));
      // Without this, a missing string would pass the comparison above, since the box and the
      // resource would both be empty.
      EXPECT_FALSE(Msg(c.description).empty());
      auto* tab = d.Item<plat::TabControl>(WDlg::IDC_TAB);
      ASSERT_EQ(tab->GetItemCount(), 2);
      EXPECT_EQ(tab->GetItemText(0), u"Label shape");
      EXPECT_EQ(tab->GetItemText(1), u"        Text        ");
      EXPECT_EQ(tab->GetCurSel(), 0);
      EXPECT_TRUE(d.shapePage->IsWindowVisible());
      EXPECT_FALSE(d.textPage->IsWindowVisible());
      EXPECT_TRUE(tab->IsItemHighlighted(0));
      // The user's tab choice shows the other page.
      tab->ClickTab(1);
      EXPECT_FALSE(d.shapePage->IsWindowVisible());
      EXPECT_TRUE(d.textPage->IsWindowVisible());
      EXPECT_EQ(d.currentPage, 1);
      EXPECT_TRUE(tab->IsItemHighlighted(1));
      EXPECT_FALSE(tab->IsItemHighlighted(0));
    });
  }
  for (const Case& c : {Case{2, 303, 43213, 43220}, Case{3, 273, 43214, 43221}, Case{4, 304, 43215, 43222}}) {
    SCOPED_TRACE(c.kind);
    auto f = Flag(c.kind);
    Run<FDlg>(*f, [&](FDlg& d) {
      EXPECT_EQ(d.Item<plat::StaticControl>(FDlg::IDC_HEADER)->bitmapResource(), c.bitmap);
      EXPECT_EQ(d.GetDlgItemText(FDlg::IDC_TITLE), Msg(c.title));
      EXPECT_EQ(d.GetDlgItemText(FDlg::IDC_DESCRIPTION), Msg(c.description));
      // Opened on the text page: tab 1 chosen and its page shown.
      EXPECT_EQ(d.Item<plat::TabControl>(FDlg::IDC_TAB)->GetCurSel(), 1);
      EXPECT_TRUE(d.textPage->IsWindowVisible());
      EXPECT_FALSE(d.shapePage->IsWindowVisible());
    }, 1);
  }
  // A kind of the other wizard leaves the header empty.
  auto odd = Wrap(0);
  // The label is built and laid out as kind 0 and only then given a flag kind, so the wizard opens
  // on a sound wrap-around label whose kind has no header of its own.
  odd->kind = 3;
  Run<WDlg>(*odd, [](WDlg& d) {
    EXPECT_EQ(d.GetDlgItemText(WDlg::IDC_TITLE), u"");
    EXPECT_FALSE(d.GetDlgItem(WDlg::IDC_HEADER)->IsWindowVisible());
  });
}

TEST_F(WireWizardTest, ThePreviewButtonsShowTheirFrameAndThePlacementNote) {
  auto w = Wrap(0);
  Run<WDlg>(*w, [](WDlg& d) {
    const unsigned frames[3] = {WDlg::IDC_MARKING_FRAME, WDlg::IDC_LABEL_FRAME, WDlg::IDC_PLACEMENT_FRAME};
    const unsigned radios[3] = {WDlg::IDC_MARKING_PREVIEW, WDlg::IDC_LABEL_PREVIEW, WDlg::IDC_PLACEMENT_PREVIEW};
    EXPECT_EQ(d.IsDlgButtonChecked(WDlg::IDC_MARKING_PREVIEW), 1) << "the marking preview first";
    // Starts with a mode other than the one the dialog opens in, so the first click is a real
    // change, and returns to 2 at the end to show that the placement note comes back after being
    // hidden.
    for (int mode : {2, 1, 0, 2}) {
      d.ClickButton(radios[mode]);
      EXPECT_EQ(d.previewMode, mode);
      for (int f = 0; f < 3; ++f) EXPECT_EQ(d.GetDlgItem(frames[f])->IsWindowVisible(), f == mode) << mode;
      EXPECT_EQ(d.GetDlgItem(WDlg::IDC_PLACEMENT_NOTE)->IsWindowVisible(), mode == 2);
    }
    EXPECT_EQ(d.GetDlgItemText(WDlg::IDC_PLACEMENT_NOTE),
              u"Show the preview when mutiple labels are placed 0.02\" apart. Position changes depending on the "
              u"output direction of the tape (horizontal or vertical) and the rotation settings.\nThis wizard "
              u"only generates one label.");
  });
}

TEST_F(WireWizardTest, ScrollRequestsMoveByAFiftiethOrATenthOfTheRange) {
  // With a range of 500 a line is 500 / 50 = 10 and a page 500 / 10 = 50, so 50 goes to 60 or 100.
  // With a range of 9 both divisions give 0 and the step is raised to 1, so 7 goes to 8. Results
  // are held inside the range: 495 plus 10 stops at 500, 30 minus 50 at 0, and a thumb at 900 at
  // 500. Ending a scroll leaves the position alone.
  struct Case {
    int pos, hi, code, thumb, expected;
  } const cases[] = {
      {50, 500, plat::SB_LINEDOWN, 0, 60},  {50, 500, plat::SB_LINEUP, 0, 40},   {50, 500, plat::SB_PAGEDOWN, 0, 100},
      {30, 500, plat::SB_PAGEUP, 0, 0},     {495, 500, plat::SB_LINEDOWN, 0, 500}, {7, 9, plat::SB_LINEDOWN, 0, 8},
      {7, 9, plat::SB_PAGEDOWN, 0, 8},      {0, 500, plat::SB_THUMBTRACK, 321, 321}, {0, 500, plat::SB_THUMBPOSITION, 900, 500},
      {99, 500, plat::SB_TOP, 0, 0},        {99, 500, plat::SB_BOTTOM, 0, 500},    {99, 500, plat::SB_ENDSCROLL, 0, 99},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WireWizardDlg::ScrollTarget(c.pos, 0, c.hi, c.code, c.thumb), c.expected) << c.pos << " " << c.code;
}

// --- the wrap-around text page ---

TEST_F(WireWizardTest, WrapTextPageOpensWithTheLabelsFormat) {
  // A label's code maps to a button: 0 is the automatic format, 1 single side, 2 both sides, and a
  // larger one is a repeat count. Code 7 therefore opens with 7 copies and the count box enabled.
  // Codes outside the range, 150 and -1, open as a repeat of 4, and 4 is also what the disabled
  // box shows for the other formats.
  struct Case {
    int code;
    int choice, pageCode, count;
    bool countEnabled;
  } const cases[] = {
      {0, 3, 0, 4, false}, {1, 0, 1, 4, false},  {2, 1, 2, 4, false},
      {7, 2, 7, 7, true},  {150, 2, 4, 4, true}, {-1, 2, 4, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    auto w = Wrap(0);
    w->repeatCode = c.code;
    Run<WDlg>(*w, [&](WDlg& d) {
      WPage& p = *d.textPage;
      EXPECT_EQ(p.formatChoice, c.choice);
      EXPECT_EQ(p.repeatCode, c.pageCode);
      EXPECT_EQ(p.repeatCount, c.count);
      EXPECT_EQ(p.GetDlgItemText(WPage::IDC_REPEAT_COUNT), plat::Format(u"%d", c.count));
      EXPECT_EQ(p.GetDlgItem(WPage::IDC_REPEAT_COUNT)->IsWindowEnabled(), c.countEnabled);
      // The choice is added to the first button's id, so the four radio buttons must keep
      // consecutive ids in the order single side, both sides, repeat, automatic.
      EXPECT_EQ(p.IsDlgButtonChecked(WPage::IDC_SINGLE_SIDE + unsigned(c.choice)), 1);
    }, 1);
  }
}

TEST_F(WireWizardTest, WrapTextPageChecksTheBoxesAsTheUserTypes) {
  // While typing, a width of 0 or a size of "." is let through because the user may not have
  // finished; a 0 is refused at OK. Numbers out of bounds are moved to the nearest bound: 40000
  // becomes 32000 and a size of 0.01 becomes 0.04. Text that is no number, or a width too large
  // for 32 bits, brings back the earlier value instead, here 100 or 0.20.
  struct Case {
    unsigned box;
    const char16_t* typed;
    const char16_t* field;  // the page's value afterwards
    unsigned message;       // 0: none
    const char16_t* shown;  // what the box shows afterwards
  } const cases[] = {
      {WPage::IDC_WIDTH, u"0", u"0", 0, u"0"},
      {WPage::IDC_WIDTH, u"-5", u"1", 43241, u"1"},
      {WPage::IDC_WIDTH, u"40000", u"32000", 43241, u"32000"},
      {WPage::IDC_WIDTH, u"99999999999", u"100", 43241, u"100"},
      {WPage::IDC_WIDTH, u"-99999999999", u"100", 43241, u"100"},
      {WPage::IDC_WIDTH, u"12x", u"100", 43241, u"100"},
      {WPage::IDC_WIDTH, u"150", u"150", 0, u"150"},
      {WPage::IDC_SIZE, u".", u"0.20", 0, u"."},
      {WPage::IDC_SIZE, u"0", u"0", 0, u"0"},
      {WPage::IDC_SIZE, u"200", u"125.98", 43229, u"125.98"},
      {WPage::IDC_SIZE, u"0.01", u"0.04", 43229, u"0.04"},
      {WPage::IDC_SIZE, u"abc", u"0.20", 43229, u"0.20"},
      {WPage::IDC_SIZE, u"0.5", u"0.5", 0, u"0.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
    auto w = Wrap(0);
    // Sizes are stored in tenths of a millimetre: 51 is 5.1 mm, and 5.1 / 25.4 is 0.2008, shown
    // with two decimals. The cases that fall back to 0.20 depend on this.
    w->textSize = 51;  // 0.20 inch
    tavik_test::MessageBoxes boxes;
    Run<WDlg>(*w, [&](WDlg& d) {
      WPage& p = *d.textPage;
      // Drops messages given while the dialog opened, so the comparison below sees only what the
      // typing caused.
      boxes.shown.clear();
      // The width is a combo box and takes typing through its own call; the size is a plain edit
      // box.
      if (c.box == WPage::IDC_WIDTH) p.Item<plat::ComboBox>(c.box)->Type(c.typed);
      else p.TypeText(c.box, c.typed);
      const std::u16string& field = c.box == WPage::IDC_WIDTH ? p.textWidthPercentText : p.textSizeText;
      EXPECT_EQ(field, c.field);
      EXPECT_EQ(p.GetDlgItemText(c.box), c.shown);
      EXPECT_EQ(Texts(boxes), c.message ? std::vector<std::u16string>{Msg(c.message)} : std::vector<std::u16string>{});
    }, 1);
  }
}

TEST_F(WireWizardTest, WrapTextPageRepeatCountAndFormats) {
  auto w = Wrap(0);
  // A code above 2 opens the page with Repeat chosen and the count box enabled, which the typing
  // below needs.
  w->repeatCode = 5;
  tavik_test::MessageBoxes boxes;
  Run<WDlg>(*w, [&](WDlg& d) {
    WPage& p = *d.textPage;
    // A count of 0 passes without a message while typing, but the code it gives, 0, is also that
    // of the automatic format, which is why OK has to look at the count itself when Repeat is
    // chosen.
    p.TypeText(WPage::IDC_REPEAT_COUNT, u"0");
    EXPECT_EQ(p.repeatCount, 0);
    EXPECT_EQ(p.repeatCode, 0);
    EXPECT_TRUE(boxes.shown.empty());
    p.TypeText(WPage::IDC_REPEAT_COUNT, u"150");
    EXPECT_EQ(p.repeatCount, 100);
    EXPECT_EQ(p.GetDlgItemText(WPage::IDC_REPEAT_COUNT), u"100");
    EXPECT_EQ(Texts(boxes), std::vector<std::u16string>{Msg(43240)});
    // The spin stays within 1 to 100.
    auto* spin = p.Item<plat::SpinButton>(WPage::IDC_REPEAT_SPIN);
    // The count is already 100, so a step up has to leave it there. Further on, a step down from 1
    // is held the same way, and two steps up from 1 give 3, with the code following the count.
    spin->ClickUp();
    EXPECT_EQ(p.GetDlgItemText(WPage::IDC_REPEAT_COUNT), u"100");
    p.TypeText(WPage::IDC_REPEAT_COUNT, u"1");
    spin->ClickDown();
    EXPECT_EQ(p.repeatCount, 1);
    spin->ClickUp();
    spin->ClickUp();
    EXPECT_EQ(p.GetDlgItemText(WPage::IDC_REPEAT_COUNT), u"3");
    EXPECT_EQ(p.repeatCode, 3);
    // The format buttons give their codes; "Repeat" the count.
    const std::pair<unsigned, int> formats[] = {{WPage::IDC_SINGLE_SIDE, 1}, {WPage::IDC_BOTH_SIDES, 2},
                                                {WPage::IDC_AUTO_FIXED_SIZE, 0}, {WPage::IDC_REPEAT, 3}};
    // Repeat comes last so that its code, 3, shows that the count typed before survived the choice
    // of the three other formats.
    for (const auto& [button, code] : formats) {
      p.ClickButton(button);
      EXPECT_EQ(p.repeatCode, code) << button;
      EXPECT_EQ(p.GetDlgItem(WPage::IDC_REPEAT_COUNT)->IsWindowEnabled(), button == WPage::IDC_REPEAT);
    }
    // "Repeat" with 2 is "Both sides" in the label.
    p.TypeText(WPage::IDC_REPEAT_COUNT, u"2");
    d.ClickButton(plat::IDOK);
  }, 1);
  EXPECT_EQ(w->repeatCode, 2);
}

TEST_F(WireWizardTest, OkWritesTheTextPageIntoTheLabelAndCancelLeavesIt) {
  auto w = Wrap(1);
  w->repeatCode = 1;
  // Taken before the first run and compared after Cancel. The previews are clicked in that run as
  // well, because drawing them must not leave typed values in the real label.
  const std::vector<std::uint8_t> before = Record(*w);
  // Cancel after previews drawn and values changed.
  EXPECT_EQ(Run<WDlg>(*w, [](WDlg& d) {
              WPage& p = *d.textPage;
              p.TypeText(WPage::IDC_TEXT, u"CABLE\r\n7");
              p.ClickButton(WPage::IDC_BOTH_SIDES);
              d.ClickButton(WDlg::IDC_LABEL_PREVIEW);
              d.ClickButton(WDlg::IDC_PLACEMENT_PREVIEW);
              d.ClickButton(plat::IDCANCEL);
            }, 1),
            plat::IDCANCEL);
  EXPECT_EQ(Record(*w), before);

  EXPECT_EQ(Run<WDlg>(*w, [](WDlg& d) {
              WPage& p = *d.textPage;
              p.TypeText(WPage::IDC_TEXT, u"CABLE\r\n7");
              p.ClickButton(WPage::IDC_ALIGN_RIGHT);
              p.ClickButton(WPage::IDC_BOLD);
              p.TypeText(WPage::IDC_SIZE, u"0.12");
              p.Item<plat::ComboBox>(WPage::IDC_WIDTH)->Type(u"75");
              // The cast relies on the factory installed in SetUp. The value is 1 because the page
              // starts with 0, which would not show whether ApplyTo had run.
              static_cast<WrapShape&>(*d.shapePage).rotation = 1;
              d.ClickButton(plat::IDOK);
              EXPECT_FALSE(d.IsRunning());
            }, 1),
            plat::IDOK);
  // The text is kept with its line break and again split into lines with a count, and OK has to
  // bring all three up to date together.
  EXPECT_EQ(w->textBox->m_strText, u"CABLE\r\n7");
  EXPECT_EQ(w->textBox->m_aLines, (std::vector<std::u16string>{u"CABLE", u"7"}));
  EXPECT_EQ(w->textBox->m_nLineCount, 2);
  EXPECT_EQ(w->textAlignment, 2);
  EXPECT_EQ(w->textAlignmentCopy, 2);
  EXPECT_EQ(w->bold, 1);
  EXPECT_EQ(w->textSize, CTavikApp::InchToTenthMm(0.12f));
  EXPECT_EQ(w->textWidthPercent, 75);
  // The cancelled run above had clicked Both sides, which is code 2. Finding 1 here shows that
  // nothing of that run was carried into this one.
  EXPECT_EQ(w->repeatCode, 1) << "the single side kept";
  EXPECT_EQ(w->rotation, 1) << "the shape page's half";
  EXPECT_EQ(w->fontName, u"Liberation Sans");
}

TEST_F(WireWizardTest, OkRefusesTheFirstBadValueOnItsPageAndFocusesIt) {
  // Each case damages one value while the wizard is open and names the box, page and message
  // expected for it. The upper case uses 126 because lengths are accepted up to 125.984, and the
  // tape width uses 0.03 because it has to be at least 0.04.
  struct Case {
    const char* what;
    unsigned control;
    int page;
    unsigned message;
    std::function<void(WDlg&)> spoil;
  };
  const Case cases[] = {
      {"diameter 0", 2051, 0, 43227, [](WDlg&) { g_shapeValues[2051] = 0; }},
      {"hidden width past its bound", 2052, 0, 43227, [](WDlg&) { g_shapeValues[2052] = 126; }},
      {"tape width below 0.04", 2050, 0, 43229, [](WDlg&) { g_shapeValues[2050] = 0.03; }},
      {"label corner radius negative", 2066, 0, 43228, [](WDlg&) { g_shapeValues[2066] = -0.01; }},
      {"repeat 0", WPage::IDC_REPEAT_COUNT, 1, 43240,
       [](WDlg& d) {
         d.Item<plat::TabControl>(WDlg::IDC_TAB)->ClickTab(1);
         d.textPage->ClickButton(WPage::IDC_REPEAT);
         d.textPage->TypeText(WPage::IDC_REPEAT_COUNT, u"0");
       }},
      {"size 0", WPage::IDC_SIZE, 1, 43229, [](WDlg& d) { d.textPage->TypeText(WPage::IDC_SIZE, u"0"); }},
      {"width 0", WPage::IDC_WIDTH, 1, 43241,
       [](WDlg& d) { d.textPage->Item<plat::ComboBox>(WPage::IDC_WIDTH)->Type(u"0"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases write into the global map, so without this the diameter of 0 from the first case
    // would be the fault reported by those after it.
    ValidShapeValues();
    auto w = Wrap(0);
    const std::vector<std::uint8_t> before = Record(*w);
    tavik_test::MessageBoxes boxes;
    // The wizard opens on the shape page. The cases for size and width 0 do not change the tab, so
    // for them the refusal itself must turn to the text page before it can focus the box.
    Run<WDlg>(*w, [&](WDlg& d) {
      c.spoil(d);
      boxes.shown.clear();
      d.ClickButton(plat::IDOK);
      EXPECT_TRUE(d.IsRunning());
      EXPECT_EQ(Texts(boxes), std::vector<std::u16string>{Msg(c.message)});
      EXPECT_EQ(d.currentPage, c.page);
      // The two pages have different classes, and the cast on one side gives the conditional
      // expression their common base as its type.
      plat::Dialog& page = c.page == 0 ? static_cast<plat::Dialog&>(*d.shapePage) : *d.textPage;
      EXPECT_TRUE(page.IsWindowVisible());
      EXPECT_EQ(d.Item<plat::TabControl>(WDlg::IDC_TAB)->GetCurSel(), c.page);
      EXPECT_TRUE(page.GetDlgItem(c.control)->HasFocus());
      d.ClickButton(plat::IDCANCEL);
    });
    EXPECT_EQ(Record(*w), before);
  }
}

TEST_F(WireWizardTest, ALabelBeyondTheCoordinateRangeIsRefused) {
  auto w = Wrap(0);
  // Such a label cannot be written (its record would not load): its place tells it.
  const auto place = [&] { return std::tuple(w->diameter, w->m_rcPosition, w->labelBody->m_rcBase, w->cutLines->m_rcBase); };
  // Kept to prove, at the end of the test, that the larger diameter really moved the parts.
  const auto before = place();
  w->diameter = 9000;  // a cable of 900 mm: the strip is longer than the range
  w->EndTrack(nullptr, 0);
  // Taken after the layout and before the wizard runs: the refused OK has to leave the label at
  // these places, not at those of the smaller cable.
  const auto big = place();
  tavik_test::MessageBoxes boxes;
  Run<WDlg>(*w, [&](WDlg& d) {
    d.ClickButton(plat::IDOK);
    EXPECT_TRUE(d.IsRunning());
    EXPECT_EQ(Texts(boxes), std::vector<std::u16string>{Msg(43225)});
    d.ClickButton(plat::IDCANCEL);
  });
  // The first check shows that the refusal changed nothing. The second keeps the test honest,
  // since a layout that ignored the diameter would make the first one meaningless.
  EXPECT_TRUE(place() == big);
  EXPECT_FALSE(big == before);
}

TEST_F(WireWizardTest, WithoutAShapePageTheWizardRunsAndTheLabelTakesNothing) {
  // Undoes what SetUp installed. The dialog then ends with IDOK although the typed text was not
  // written, so a caller cannot take IDOK alone as a sign that the label changed.
  WDlg::shapePageFactory = nullptr;
  auto w = Wrap(0);
  const std::vector<std::uint8_t> before = Record(*w);
  tavik_test::MessageBoxes boxes;
  EXPECT_EQ(Run<WDlg>(*w, [](WDlg& d) {
              EXPECT_EQ(d.shapePage, nullptr);
              d.textPage->TypeText(WPage::IDC_TEXT, u"X");
              d.ClickButton(plat::IDOK);
            }, 1),
            plat::IDOK);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(Record(*w), before);
}

// --- the flag text page ---

TEST_F(WireWizardTest, FlagTextPageSameAsText1AndItsRows) {
  auto f = Flag(3);
  f->sameAsText1 = 1;
  // An alignment of -1 selects none of the three buttons, which is why all of them are expected to
  // be unchecked below. The second text stays in its box while it is disabled, so it is there
  // again once the check box is cleared.
  f->text2Alignment = -1;
  tavik_test::MessageBoxes boxes;
  EXPECT_EQ(Run<FDlg>(*f, [&](FDlg& d) {
              FPage& p = *d.textPage;
              EXPECT_EQ(p.IsDlgButtonChecked(FPage::IDC_SAME_AS_TEXT1), 1);
              EXPECT_FALSE(p.GetDlgItem(FPage::IDC_TEXT2)->IsWindowEnabled());
              EXPECT_EQ(p.GetDlgItemText(FPage::IDC_TEXT2), u"L2");
              for (unsigned id : {FPage::IDC_TEXT2_LEFT, FPage::IDC_TEXT2_CENTER, FPage::IDC_TEXT2_RIGHT}) {
                EXPECT_FALSE(p.GetDlgItem(id)->IsWindowEnabled());
                EXPECT_EQ(p.IsDlgButtonChecked(id), 0);
              }
              EXPECT_TRUE(p.GetDlgItem(FPage::IDC_TEXT1_LEFT)->IsWindowEnabled());
              EXPECT_FALSE(p.GetDlgItem(FPage::IDC_HIDDEN_TEXT1)->IsWindowVisible());
              p.ClickButton(FPage::IDC_SAME_AS_TEXT1);
              EXPECT_EQ(p.sameAsText1, 0);
              EXPECT_TRUE(p.GetDlgItem(FPage::IDC_TEXT2)->IsWindowEnabled());
              p.TypeText(FPage::IDC_TEXT1, u"FROM");
              p.TypeText(FPage::IDC_TEXT2, u"TO");
              p.ClickButton(FPage::IDC_DIRECTION_270);
              EXPECT_EQ(p.textDirection, 3);
              p.ClickButton(FPage::IDC_TEXT1_RIGHT);
              EXPECT_EQ(p.text1Alignment, 2);
              // A width past the 32-bit range is kept and saturated.
              auto* width = p.Item<plat::ComboBox>(FPage::IDC_WIDTH);
              // This page differs from the wrap-around one, which goes back to its earlier width
              // for such a number. Here the sign decides the bound, 32000 or 1, and each of the
              // two entries gives one message.
              width->Type(u"99999999999");
              EXPECT_EQ(p.textWidthPercentText, u"32000");
              width->Type(u"-99999999999");
              EXPECT_EQ(p.textWidthPercentText, u"1");
              EXPECT_EQ(Texts(boxes), (std::vector<std::u16string>{Msg(43241), Msg(43241)}));
              width->Type(u"90");
              d.ClickButton(plat::IDOK);
            }, 1),
            plat::IDOK);
  EXPECT_EQ(f->sameAsText1, 0);
  EXPECT_EQ(f->text1Box->m_strText, u"FROM");
  EXPECT_EQ(f->text2Box->m_strText, u"TO");
  EXPECT_EQ(f->textDirection, 3);
  EXPECT_EQ(f->text1Alignment, 2);
  EXPECT_EQ(f->textWidthPercent, 90);
}

TEST_F(WireWizardTest, FlagOkChecksOnlyTheTextsThatAreThere) {
  // Text2 empty is not checked at OK, whatever its box holds; a text too small is refused on the text page.
  auto f = Flag(2);
  // With the texts no longer tied together, the empty second text stands for itself, and OK has to
  // accept it and leave it empty.
  f->sameAsText1 = 0;
  f->text2Box->SetText(u"");
  tavik_test::MessageBoxes boxes;
  EXPECT_EQ(Run<FDlg>(*f, [](FDlg& d) { d.ClickButton(plat::IDOK); }, 1), plat::IDOK);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(f->text2Box->m_strText, u"");
  // All twelve shape values are checked whatever the kind.
  for (unsigned id : {1938u, 2037u, 2036u, 2042u, 2038u, 2048u, 1935u, 2049u, 1945u, 2044u, 2045u, 1946u}) {
    // Restores all values first, so that just one box is wrong in each pass, and 200 is above the
    // accepted range. One message per pass then shows that checking stops at the fault it finds.
    ValidShapeValues();
    g_shapeValues[id] = 200;
    boxes.shown.clear();
    Run<FDlg>(*f, [&](FDlg& d) {
      d.ClickButton(plat::IDOK);
      EXPECT_TRUE(d.IsRunning()) << id;
      EXPECT_TRUE(d.shapePage->GetDlgItem(id)->HasFocus()) << id;
      d.ClickButton(plat::IDCANCEL);
    });
    EXPECT_EQ(boxes.shown.size(), 1u) << id;
  }
}

TEST_F(WireWizardTest, TheFontListFindsTheFaceByItsBeginningOrSaysItIsMissing) {
  // A face is matched from its beginning without regard to case, so "liberation s" finds
  // Liberation Sans. With one object selected an unknown face gives the message and no entry; with
  // two the first entry is chosen silently. A null entry means that the test does not compare
  // which one that is.
  struct Case {
    const char16_t* face;
    int selections;
    bool told;              // "Cannot find font"
    bool chosen;            // an entry chosen
    const char16_t* entry;  // the chosen entry
  } const cases[] = {
      {u"Liberation Sans", 1, false, true, u"Liberation Sans"},
      {u"liberation s", 1, false, true, u"Liberation Sans"},  // the first entry it begins, any case
      {u"No Such Face", 1, true, false, u""},
      {u"No Such Face", 2, false, true, nullptr},  // several objects chosen: the first entry stays
      {u"", 1, false, true, u""},                   // the empty entry first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face, c.face + std::char_traits<char16_t>::length(c.face)));
    auto w = Wrap(0);
    w->fontName = c.face;
    CWrapAround other;
    tavik_test::MessageBoxes boxes;
    // Set up by hand because Run would reset the selection to a single label, and one case needs
    // two.
    WDlg dlg;
    dlg.view = &view;
    dlg.label = w.get();
    dlg.workingCopy.reset(static_cast<CWrapAround*>(w->CloneForUndo().release()));
    dlg.currentPage = 1;
    view.selection = {w.get()};
    if (c.selections == 2) view.selection.push_back(&other);
    plat::ScopedModalDialogHook hook([&](plat::Dialog& dd) {
      WPage& p = *static_cast<WDlg&>(dd).textPage;
      auto* fonts = p.Item<plat::ComboBox>(WPage::IDC_FONT);
      EXPECT_EQ(fonts->GetCurSel() >= 0, c.chosen);
      if (c.entry && c.chosen) {
        EXPECT_EQ(fonts->GetLBText(fonts->GetCurSel()), c.entry);
      }
      // A face that is not installed stays in the page's field even though no list entry is
      // chosen, so the name is not lost merely by opening the wizard on another machine.
      EXPECT_EQ(p.fontName, c.face) << "the page keeps the label's face";
      // The character height needs a face and a size of at least 0.04 inch.
      const bool face = fonts->GetCurSel() >= 0 && !fonts->GetLBText(fonts->GetCurSel()).empty();
      EXPECT_EQ(p.GetDlgItemText(WPage::IDC_CHAR_HEIGHT).empty(), !face);
      if (face) {
        // The capital height is smaller than the nominal size. The label's size is about 0.2 inch,
        // and any result between 0.1 and 0.2 is accepted because the exact figure depends on the
        // installed font.
        const double h = LeadingDecimal(p.GetDlgItemText(WPage::IDC_CHAR_HEIGHT));
        EXPECT_GT(h, 0.2 * 0.5);
        EXPECT_LT(h, 0.2);
        p.TypeText(WPage::IDC_SIZE, u"0.03");  // refused, 0.04 put in
        EXPECT_EQ(p.GetDlgItemText(WPage::IDC_SIZE), u"0.04");
        EXPECT_FALSE(p.GetDlgItemText(WPage::IDC_CHAR_HEIGHT).empty());
      }
    });
    dlg.DoModal();
    // Looks at the first message only, because the size typed in the driver may add a message of
    // its own after it.
    const bool told = !boxes.shown.empty() && boxes.shown.front().text == Msg(34005);
    EXPECT_EQ(told, c.told);
  }
}

TEST_F(WireWizardTest, EnterAndEscapeNeverEndAPage) {
  auto w = Wrap(0);
  Run<WDlg>(*w, [](WDlg& d) {
    // The keys are given straight to the page's filter. False means that the page did not take the
    // key, and the two running checks show that neither the page nor the wizard was ended by it.
    EXPECT_FALSE(d.textPage->PreTranslateKey(plat::VK_RETURN));
    EXPECT_FALSE(d.textPage->PreTranslateKey(plat::VK_ESCAPE));
    EXPECT_TRUE(d.textPage->IsRunning());
    EXPECT_TRUE(d.IsRunning());
  }, 1);
}

TEST_F(WireWizardTest, EveryStringAndPictureTheWizardsNameIsInTheResources) {
  // The range covers the seven titles and seven descriptions used for the headers. A missing
  // string would otherwise show up only as an empty box in one kind of label.
  for (unsigned id = 43209; id <= 43222; ++id) EXPECT_FALSE(Msg(id).empty()) << id;
  for (unsigned id : {43198u, 43207u, 43225u, 43226u, 43227u, 43228u, 43229u, 43230u, 43231u, 43240u, 43241u, 43253u,
                      43254u, 43255u, 34005u, 34055u})
    EXPECT_FALSE(Msg(id).empty()) << id;
  for (unsigned id : {273u, 288u, 289u, 290u, 299u, 300u, 301u, 302u, 303u, 304u, 309u})
    EXPECT_GT(plat::LoadBitmapResource(id).Width(), 0) << id;
  for (unsigned id : {296u, 298u, 285u, 287u}) {
    // The loader fills in this text when it fails, and it is printed beside the id to tell why a
    // template could not be read.
    std::string error;
    EXPECT_NE(plat::DialogTemplate::Load(id, &error), nullptr) << id << " " << error;
  }
}

// --- previews and pictures ---

int InkPixels(const plat::PaintSurface& s, COLORREF background) {
  // Counts the pixels that differ from the ground. Only the low 24 bits are compared, so a value
  // in the top byte does not turn a background pixel into ink.
  int n = 0;
  const plat::Size size = s.GetSize();
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x)
      if ((s.GetPixel({x, y}) & 0xFFFFFF) != (background & 0xFFFFFF)) ++n;
  return n;
}

TEST_F(WireWizardTest, EveryPreviewDrawsTheLabelAndTheDialogsShowNothingCut) {
  auto w = Wrap(0, u"W12");
  auto f = Flag(3);
  Run<WDlg>(*w, [&](WDlg& d) {
    for (int mode = 0; mode < 3; ++mode) {
      plat::PaintSurface s({330, 340}, RGB(255, 255, 255));
      d.PaintPreview(mode, s);
      // The placement preview is counted against its grey ground. Against white its whole surface
      // would count as ink, and the check would pass with no label drawn.
      EXPECT_GT(InkPixels(s, mode == 2 ? RGB(200, 200, 200) : RGB(255, 255, 255)), 200) << mode;
    }
    // The placement preview shows the tape in the sheet colour.
    plat::PaintSurface s({330, 340}, RGB(255, 255, 255));
    d.PaintPreview(2, s);
    int sheet = 0;
    for (int y = 0; y < 340; ++y)
      for (int x = 0; x < 330; ++x) sheet += (s.GetPixel({x, y}) & 0xFFFFFF) == RGB(255, 255, 160);
    EXPECT_GT(sheet, 500);
    EXPECT_EQ(tavik_test::LayoutFaults(d), std::vector<std::string>{});
    EXPECT_EQ(tavik_test::LayoutFaults(*d.textPage), std::vector<std::string>{});
    tavik_test::SaveScreen(d, "wrap_around_wizard_text");
  }, 1);
  Run<FDlg>(*f, [&](FDlg& d) {
    for (int mode = 0; mode < 3; ++mode) {
      plat::PaintSurface s({320, 320}, RGB(255, 255, 255));
      d.PaintPreview(mode, s);
      EXPECT_GT(InkPixels(s, mode == 2 ? RGB(200, 200, 200) : RGB(255, 255, 255)), 200) << mode;
    }
    // Chosen before the layout is checked, so that the flag wizard is measured with the placement
    // controls showing, while the wrap-around wizard above was measured with the marking preview.
    d.ClickButton(FDlg::IDC_PLACEMENT_PREVIEW);
    EXPECT_EQ(tavik_test::LayoutFaults(d), std::vector<std::string>{});
    EXPECT_EQ(tavik_test::LayoutFaults(*d.textPage), std::vector<std::string>{});
    tavik_test::SaveScreen(d, "flag_wizard_text");
  }, 1);
}

TEST_F(WireWizardTest, OkTakesTheBoundsThemselvesAndAPageWithoutATapeDrawsOneLabel) {
  // The pages hold most lengths in single precision: a box at 125.98 passes.
  g_shapeValues[2066] = static_cast<double>(125.98f);
  // The upper bound for lengths itself, which has to pass. The 0 on the next line is for a box
  // where zero is a valid value.
  g_shapeValues[2051] = 125.984;
  g_shapeValues[2053] = 0;
  auto w = Wrap(0);
  tavik_test::MessageBoxes boxes;
  Run<WDlg>(*w, [&](WDlg& d) {
    unsigned refused = 0;
    // The trial may still find the label too large; only the value checks are looked at here.
    d.ClickButton(plat::IDOK);
    // Only the two messages about lengths and corner radii count as a refusal here. Another
    // message, such as the one for a label that is too large, is allowed at these extreme values.
    for (const auto& b : boxes.shown)
      if (b.text == Msg(43227) || b.text == Msg(43228)) refused = 1;
    EXPECT_EQ(refused, 0u);
    // OK may have closed the dialog or not, depending on that trial, so Cancel is pressed only
    // while it is still open.
    if (d.IsRunning()) d.ClickButton(plat::IDCANCEL);
  });
  // A document without a tape width: the placement preview shows one label and divides by nothing.
  ValidShapeValues();
  doc.m_pageWidthMm = 0;
  auto small = Wrap(0);
  Run<WDlg>(*small, [](WDlg& d) {
    plat::PaintSurface s({330, 340}, RGB(255, 255, 255));
    d.PaintPreview(2, s);
    EXPECT_GT(InkPixels(s, RGB(200, 200, 200)), 200);
  });
}

std::vector<COLORREF> Pixels(const plat::PaintSurface& s) {
  // Collects the picture row by row without the top byte, so two surfaces of the same size can be
  // compared as plain vectors.
  std::vector<COLORREF> p;
  for (int y = 0; y < s.GetSize().cy; ++y)
    for (int x = 0; x < s.GetSize().cx; ++x) p.push_back(s.GetPixel({x, y}) & 0xFFFFFF);
  return p;
}

TEST_F(WireWizardTest, ShowUpsideDownTurnsTheMarkingPreviewOnly) {
  auto f = Flag(3);
  // Indexed by the upside down flag: 0 holds the upright pictures and 1 the turned ones.
  std::vector<COLORREF> marking[2], label[2];
  for (bool upsideDown : {false, true}) {
    // Set before the run because the page returns this global when asked. A fresh dialog is opened
    // for each value, and the label stays the same, so a difference in the pictures can only come
    // from the flag.
    g_upsideDown = upsideDown;
    Run<FDlg>(*f, [&](FDlg& d) {
      plat::PaintSurface m({320, 320}, RGB(255, 255, 255)), l({320, 320}, RGB(255, 255, 255));
      d.PaintPreview(0, m);
      d.PaintPreview(1, l);
      marking[upsideDown] = Pixels(m);
      label[upsideDown] = Pixels(l);
    });
  }
  EXPECT_NE(marking[0], marking[1]);
  // The flag concerns how the marking is looked at, not the label that is printed, so the label
  // preview has to match pixel for pixel.
  EXPECT_EQ(label[0], label[1]);
}

TEST_F(WireWizardTest, ATextThatNoLongerFitsIsRefusedOnTheTextPage) {
  auto w = Wrap(0);
  const std::vector<std::uint8_t> before = Record(*w);
  tavik_test::MessageBoxes boxes;
  Run<WDlg>(*w, [&](WDlg& d) {
    WPage& p = *d.textPage;
    p.ClickButton(WPage::IDC_REPEAT);
    p.TypeText(WPage::IDC_REPEAT_COUNT, u"100");
    p.TypeText(WPage::IDC_TEXT, u"THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789");
    // Typing this text may already have caused messages; only the refusal given by OK is to be
    // compared.
    boxes.shown.clear();
    d.ClickButton(plat::IDOK);
    EXPECT_TRUE(d.IsRunning());
    EXPECT_EQ(Texts(boxes), std::vector<std::u16string>{Msg(43226)});
    EXPECT_TRUE(p.GetDlgItem(WPage::IDC_TEXT)->HasFocus());
    d.ClickButton(plat::IDCANCEL);
  }, 1);
  EXPECT_EQ(Record(*w), before);
}

// Typed on the text page as a user types: a text laid out below 1 mm (a hundred repeats of a long
// text) is said to be too small on the page itself, and no more once it is short again; "PUMP-12
// L1" on both sides lies inside the cut outline, squeezed into the band.
TEST_F(WireWizardTest, TheTextPageSaysWhileTheTextIsTooSmallAndOkKeepsTheTextOnTheLabel) {
  auto w = Wrap(0);
  tavik_test::MessageBoxes boxes;
  // Goes through the Qt widget with a mouse press, unlike ClickButton in the other tests, so the
  // path from the real input event to the handler is covered as well.
  const auto click = [](plat::Dialog& dialog, unsigned id) {
    QWidget* widget = dialog.GetDlgItem(id)->widget();
    plat::test::PressAt(widget);
  };
  // Presses into the box to focus it, then selects all and deletes, since keyClicks inserts at the
  // cursor and would otherwise add to the old text. The handlers run on the intermediate states
  // too, among them the empty box.
  const auto type = [](plat::Dialog& dialog, unsigned id, const char* text) {
    QWidget* widget = dialog.GetDlgItem(id)->widget();
    plat::test::PressAt(widget);
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_Delete);
    QTest::keyClicks(widget, text);
  };
  EXPECT_EQ(Run<WDlg>(*w, [&](WDlg& d) {
    WPage& p = *d.textPage;
    plat::Control* note = p.GetDlgItem(WPage::IDC_FIT_NOTE);
    // A failing ASSERT leaves only this lambda, which keeps the null pointer from being used
    // below. The dialog is then not ended by OK, so the comparison around Run fails as well.
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->IsShownFlag());
    click(p, WPage::IDC_REPEAT);
    type(p, WPage::IDC_REPEAT_COUNT, "100");
    type(p, WPage::IDC_TEXT, "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789");
    EXPECT_EQ(p.repeatCode, 100);
    EXPECT_TRUE(note->IsShownFlag()) << "a hundred copies of this text print below 1 mm";
    EXPECT_EQ(note->GetWindowText(), Msg(43226));
    // Both sides cuts the hundred copies to two and the next line shortens the text. The note is
    // looked at after both steps, so the test does not say which of them removes it.
    click(p, WPage::IDC_BOTH_SIDES);
    type(p, WPage::IDC_TEXT, "PUMP-12 L1");
    EXPECT_FALSE(note->IsShownFlag());
    click(d, plat::IDOK);
  }, 1), plat::IDOK);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(w->textBox->m_strText, u"PUMP-12 L1");
  // Both sides gives two texts on the label. This is an ASSERT because with an empty list the loop
  // below would check nothing and pass.
  ASSERT_EQ(w->Texts().size(), 2u);
  // Normalizing puts left before right and top before bottom. Without it, a rectangle stored the
  // other way round would make the four comparisons below meaningless.
  const Rect cut = w->cutLines->m_rcPosition.Normalized();
  for (const CDrawText* t : w->Texts()) {
    const Rect r = t->m_rcPosition.Normalized();
    EXPECT_GE(r.left, cut.left);
    EXPECT_LE(r.right, cut.right);
    EXPECT_GE(r.top, cut.top);
    EXPECT_LE(r.bottom, cut.bottom);
  }
}

}  // namespace
