// The safety-sign wizard in the running program over the models tavikprinters installs: the
// command is offered on a print-and-cut label and opens on the start page. A symbol sign is walked
// through its pages' controls (category and keyword search, a symbol picked in the grid, size,
// outline, main and sub text) and a marking through its own (category, size and stripe, a text
// repeated in a count of cells), Enter and Escape closing nothing at any step; each is placed in
// the layout with what was typed and printed through the K9 driver and the TCP/IP port to a
// listener on 127.0.0.1 dot for dot as the label draws it; in colour each ink of the sign comes
// on a page of its own. Cancel leaves a fresh label of the old size. A user template is saved from
// the last page into a fresh store (0600), listed in the open dialog and reopened with its answers.

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "design/app/tests/k9_program.h"
#include "design/shapes/draw_tora.h"
#include "design/cut/draw_cut_frame.h"
#include "design/printing/color_print.h"
#include "design/shell/setting_table.h"
#include "design/wizards/common/user_template_open_dlg.h"
#include "design/wizards/common/user_template_save_dlg.h"
#include "design/wizards/common/user_templates.h"
#include "design/printing/used_inks.h"
#include "design/document/draw_rect.h"
#include "design/text/draw_text.h"
#include "design/wizards/signs/safety/safety_marking_pages.h"
#include "design/wizards/signs/safety/safety_save_page.h"
#include "design/wizards/signs/safety/safety_start_page.h"
#include "design/wizards/signs/safety/safety_symbol_open_page.h"
#include "design/wizards/signs/safety/safety_symbol_pages.h"
#include "design/wizards/signs/safety/safety_symbol_text_pages.h"
#include "design/wizards/signs/safety/safety_wizard_dlg.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/base/wildcard.h"
#include "platform/ui/controls.h"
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
  // Enter and Escape pressed on the page and on the frame close nothing and keep the step.
  static void PressEnterAndEscape(Dlg& d) {
    const int step = d.GetCurrentStep();
    for (const bool onPage : {true, false})
      for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        QTest::keyClick(onPage ? d.CurrentPage()->widget() : d.widget(), key);
        ASSERT_TRUE(d.IsRunning()) << "step " << step << (onPage ? " page" : " frame") << " key " << key;
        ASSERT_EQ(d.GetCurrentStep(), step);
      }
  }
  // The user types `text` into box `id` of the page and leaves it for the next control; a box
  // with an edit field takes the text in its field.
  static void TypeAndLeave(Dlg& d, unsigned id, std::u16string_view text) {
    plat::Dialog& page = *d.CurrentPage();
    page.GotoDlgCtrl(id);
    if (auto* box = page.Item<plat::ComboBox>(id)) box->Type(text);
    else page.TypeText(id, text);
    page.GotoDlgCtrl(CSafetySignPageBase::IDC_NEXT);
  }
  // The user clicks into box `id` of the page (its edit field, when it has one) and types `text`;
  // the next click elsewhere leaves it.
  static void ClickAndType(Dlg& d, unsigned id, std::u16string_view text) {
    plat::Control* box = d.CurrentPage()->GetDlgItem(id);
    ASSERT_NE(box, nullptr) << id;
    QWidget* field = box->widget();
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit()) field = combo->lineEdit();
    ClickControl(box, field, field->rect().center());
    TypeKeys(field, text);
  }
  static void ClickNext(Dlg& d) { ClickControl(d.CurrentPage()->GetDlgItem(CSafetySignPageBase::IDC_NEXT)); }
  template <class T>
  std::vector<T*> Objects(int element = -1) {
    std::vector<T*> found;
    for (const auto& o : doc().GetObjects())
      if (auto* t = dynamic_cast<T*>(o.get()); t && (element < 0 || t->m_nExtra == element)) found.push_back(t);
    return found;
  }
  // Prints the label through the print dialog and the K9 driver; the listener gets its drawing.
  void PrintAndExpectDrawnDots() {
    const std::size_t before = listener.connections().size();
    {
      plat::ScopedModalDialogHook hook([](plat::Dialog& d) { ClickControl(d.GetDlgItem(plat::IDOK)); });
      frame().SendMessage(plat::WM_COMMAND, ID_FILE_PRINT);
    }
    ASSERT_TRUE(listener.WaitForEnded(before + 1, 60s));
    ExpectDrawnDots(Decode(listener.connections()[before].data));
  }
  static fs::path ShippedFolder() {
    return plat::ToFileSystemPath(CTavikApp::GetModuleFolder()) / "RirezIvad" / "Templates";
  }
  // The grid's cell of list row `row`, brought into view with the bar's lower arrow as the user
  // scrolls, then clicked.
  static void ClickRow(CSafetySignSymbolOpenPage& open, int row) {
    using Open = CSafetySignSymbolOpenPage;
    plat::Control* bar = open.GetDlgItem(Open::IDC_SCROLL);
    for (int clicks = 0; row >= open.m_grid.FirstShownRow() + open.m_grid.CellCount(); ++clicks) {
      ASSERT_LT(clicks, 100) << "row " << row << " never comes into view";
      QWidget* w = bar->widget();
      ClickControl(bar, w, QPoint(w->width() / 2, w->height() - 3));
    }
    ASSERT_GE(row, open.m_grid.FirstShownRow());
    ClickControl(open.GetDlgItem(Open::IDC_FIRST_CELL + unsigned(row - open.m_grid.FirstShownRow())));
  }
  // What the layout view shows now, as its window paints it.
  QImage ViewShown() { return view().widget()->grab().toImage(); }
  // The label's dots as the print dialog leaves it for the job, of the objects `keep` keeps (the
  // others leave the label while it is drawn).
  std::vector<std::vector<bool>> LabelDots(const PrintablePage& page, const std::function<bool(const CFrame&)>& keep) {
    CTavikDoc::ObjectList all = std::move(doc().m_objects);
    doc().m_objects.clear();
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < all.size(); ++i)
      if (keep(*all[i])) {
        kept.push_back(i);
        doc().m_objects.push_back(std::move(all[i]));
      }
    g_nPrintKind = 0;
    g_nPrintPass = 1;
    auto dots = ReferenceDots(doc(), page.horzres, page.vertres, page, true);
    g_nPrintKind = -1;
    for (std::size_t k = 0; k < kept.size(); ++k) all[kept[k]] = std::move(doc().m_objects[k]);
    doc().m_objects = std::move(all);
    return dots;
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

TEST_F(SafetyWizardProgram, ASymbolSignIsWalkedThroughItsPagesControlsThenPlacedAndPrinted) {
  messages.answer = plat::IDNO;  // place without saving a template first
  int height = 0;
  RunWizard([&](Dlg& d) {
    ASSERT_NO_FATAL_FAILURE(PressEnterAndEscape(d));
    ClickControl(d.CurrentPage()->GetDlgItem(CSafetySignStartPage::IDC_SYMBOL));
    using Open = CSafetySignSymbolOpenPage;
    auto* open = dynamic_cast<Open*>(d.CurrentPage());
    ASSERT_NE(open, nullptr);
    ASSERT_NO_FATAL_FAILURE(PressEnterAndEscape(d));
    // Prohibition signs of two text lines, upright with the text below, found by a keyword of
    // the shipped list.
    for (unsigned radio : {2385u, 2369u, 2374u, 2380u}) ClickControl(open->GetDlgItem(radio));
    ASSERT_NO_FATAL_FAILURE(ClickAndType(d, Open::IDC_KEYWORD, u"Smoking"));
    ClickControl(open->GetDlgItem(Open::IDC_SEARCH));
    auto& list = *open->Item<plat::ListView>(Open::IDC_LIST);
    int found = -1;
    for (int i = 0; i < list.GetItemCount(); ++i) {
      EXPECT_NE(list.GetItemText(i, 1).find(u"[S]smoking_"), std::u16string::npos) << plat::ToUtf8(list.GetItemText(i, 1));
      if (list.GetItemText(i, 1) == kSmoking) found = i;
    }
    ASSERT_GE(found, 0) << "the keyword finds the shipped sign";
    ASSERT_LT(found, Open::kCellWindows);
    ASSERT_FALSE(open->GetDlgItem(CSafetySignPageBase::IDC_NEXT)->IsWindowEnabled());
    // Picked in the grid: a click on its cell.
    ClickControl(open->GetDlgItem(Open::IDC_FIRST_CELL + unsigned(found)));
    ASSERT_EQ(d.State().m_templateName.GetFileName(), kSmoking);
    ASSERT_NO_FATAL_FAILURE(PressEnterAndEscape(d));
    ClickNext(d);

    ASSERT_EQ(d.GetCurrentStep(), 2);
    ASSERT_NE(dynamic_cast<CSafetySignSymbolLayoutSizePage*>(d.CurrentPage()), nullptr);
    ASSERT_NO_FATAL_FAILURE(PressEnterAndEscape(d));
    ASSERT_NO_FATAL_FAILURE(ClickAndType(d, CSafetySignSymbolLayoutSizePage::IDC_HEIGHT, u"90.05"));
    ClickNext(d);
    height = d.State().m_layout.GetRect().Height();
    EXPECT_EQ(height, 901);

    ASSERT_EQ(d.GetCurrentStep(), 3);
    ASSERT_NE(dynamic_cast<CSafetySignSymbolOutlinePage*>(d.CurrentPage()), nullptr);
    ASSERT_NO_FATAL_FAILURE(PressEnterAndEscape(d));
    ASSERT_NO_FATAL_FAILURE(ClickAndType(d, CSafetySignSymbolOutlinePage::IDC_LINE_WIDTH, u"1.5"));
    ClickNext(d);
    EXPECT_EQ(d.State().m_outline.m_lineWidth, 15);

    for (auto [step, text] : {std::pair{4, u"NO SMOKING"}, {5, u"FLAMMABLE STORE"}}) {
      ASSERT_EQ(d.GetCurrentStep(), step);
      ASSERT_NE(dynamic_cast<CSafetySignSymbolTextPage*>(d.CurrentPage()), nullptr) << step;
      ASSERT_NO_FATAL_FAILURE(PressEnterAndEscape(d));
      ASSERT_NO_FATAL_FAILURE(ClickAndType(d, CSafetySignSymbolTextPage::IDC_FIRST_TEXT, text));
      ClickNext(d);
    }
    ASSERT_EQ(d.GetCurrentStep(), 6);
    ASSERT_NO_FATAL_FAILURE(PressEnterAndEscape(d));
    ClickNext(d);

    ASSERT_EQ(d.GetCurrentStep(), 7);
    auto* save = dynamic_cast<CSafetySignSavePage*>(d.CurrentPage());
    ASSERT_NE(save, nullptr);
    ASSERT_NO_FATAL_FAILURE(PressEnterAndEscape(d));
    fs::create_directories(TAVIK_SCREEN_DIR);
    EXPECT_TRUE(d.SaveImage(fs::path(TAVIK_SCREEN_DIR) / "safety_wizard_symbol_walk.png"));
    ClickControl(save->GetDlgItem(CSafetySignSavePage::IDC_PLACE));
    EXPECT_FALSE(d.IsRunning());
  });
  EXPECT_EQ(messages.texts, std::vector<std::u16string>{CTavikApp::LoadStringRes(CSafetySignSavePage::kMsgPlaceQuestion)});

  // The layout holds what was typed: the texts, the size and the outline.
  for (auto [element, text] : {std::pair{int(kSafetyMainText1), u"NO SMOKING"}, {int(kSafetySubText1), u"FLAMMABLE STORE"}}) {
    const auto texts = Objects<CDrawText>(element);
    ASSERT_EQ(texts.size(), 1u) << element;
    EXPECT_EQ(texts[0]->m_strText, text);
  }
  const auto cuts = Objects<CDrawCutFrame>();
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_EQ(std::abs(cuts[0]->m_rcPosition.Height()), 901);
  int outlines = 0;
  for (const CDrawRect* r : Objects<CDrawRect>())
    if (r->m_nShapeKind == CDrawRect::kRoundRect) {
      ++outlines;
      EXPECT_EQ(r->m_nLineWidth, 15);
    }
  EXPECT_EQ(outlines, 1);
  EXPECT_FALSE(doc().OnUpdateEditUndo());
  PrintAndExpectDrawnDots();
}

TEST_F(SafetyWizardProgram, AMarkingIsWalkedThroughItsPagesControlsThenPlacedAndPrinted) {
  messages.answer = plat::IDNO;
  RunWizard([&](Dlg& d) {
    ClickControl(d.CurrentPage()->GetDlgItem(CSafetySignStartPage::IDC_MARKING));
    using Open = CSafetySignMarkingOpenPage;
    ASSERT_NE(dynamic_cast<Open*>(d.CurrentPage()), nullptr);
    ASSERT_NO_FATAL_FAILURE(PressEnterAndEscape(d));
    ClickControl(d.CurrentPage()->GetDlgItem(Open::kCategoryRadios[2]));  // mandatory action
    ASSERT_TRUE(d.State().m_templateName.GetStem().starts_with(u"[MARK_MAND]"));
    ClickNext(d);

    using Size = CSafetySignMarkingLayoutSizePage;
    ASSERT_EQ(d.GetCurrentStep(), 2);
    ASSERT_NE(dynamic_cast<Size*>(d.CurrentPage()), nullptr);
    ASSERT_NO_FATAL_FAILURE(PressEnterAndEscape(d));
    ASSERT_NO_FATAL_FAILURE(ClickAndType(d, Size::IDC_HEIGHT, u"20"));
    ASSERT_NO_FATAL_FAILURE(ClickAndType(d, Size::IDC_WIDTH, u"150"));
    ASSERT_NO_FATAL_FAILURE(ClickAndType(d, Size::IDC_STRIPE, u"15"));
    ClickNext(d);

    using Text = CSafetySignMarkingMainTextPage;
    ASSERT_EQ(d.GetCurrentStep(), 4) << "the marking has no outline step";
    ASSERT_NE(dynamic_cast<Text*>(d.CurrentPage()), nullptr);
    ASSERT_NO_FATAL_FAILURE(PressEnterAndEscape(d));
    ASSERT_NO_FATAL_FAILURE(ClickAndType(d, Text::IDC_CELL_COUNT, u"4"));
    ASSERT_NO_FATAL_FAILURE(ClickAndType(d, Text::IDC_TEXT, u"EYE PROTECTION"));
    ClickNext(d);

    ASSERT_EQ(d.GetCurrentStep(), 7);
    ASSERT_NO_FATAL_FAILURE(PressEnterAndEscape(d));
    ClickControl(d.CurrentPage()->GetDlgItem(CSafetySignSavePage::IDC_PLACE));
    EXPECT_FALSE(d.IsRunning());
  });
  const auto stripes = Objects<CDrawTora>();
  ASSERT_EQ(stripes.size(), 1u);
  EXPECT_EQ(stripes[0]->m_nStripeWidth, 150);
  EXPECT_EQ(std::abs(stripes[0]->m_rcPosition.Height()), 200);
  EXPECT_EQ(std::abs(stripes[0]->m_rcPosition.Width()), 1500);
  const auto cells = Objects<CDrawText>(kSafetyMarkingElement);
  ASSERT_EQ(cells.size(), 4u);
  for (const CDrawText* cell : cells) EXPECT_EQ(cell->m_strText, u"EYE PROTECTION");
  PrintAndExpectDrawnDots();
}

TEST_F(SafetyWizardProgram, AColourSignPrintsEachOfItsInksOnItsOwnPage) {
  messages.answer = plat::IDNO;
  RunWizard([&](Dlg& d) {
    d.CurrentPage()->ClickButton(CSafetySignStartPage::IDC_SYMBOL);
    OpenShipped(d, kSmoking);
    ASSERT_EQ(d.ShowStep(Dlg::kSymbolPath, 7), 1);
    d.CurrentPage()->ClickButton(CSafetySignSavePage::IDC_PLACE);
    EXPECT_FALSE(d.IsRunning());
  });
  std::set<int> colours;
  for (const auto& o : doc().GetObjects())
    if (dynamic_cast<const CDrawCutFrame*>(o.get()) == nullptr) colours.insert(o->m_nColorIndex);
  FindUsedInkColors(doc());
  const std::vector<int> inks = InkPageSelectors(theApp());
  EXPECT_EQ(std::set<int>(inks.begin(), inks.end()), colours) << "a page for every ink of the sign";
  ASSERT_GE(inks.size(), 2u) << "the prohibition sign is red and black";
  plat::CmdUI ui(ID_FILE_COLORFUL_PRINT);
  frame().UpdateCommand(ui);
  ASSERT_TRUE(ui.enabled());

  // The sign in one colour first: what the label draws.
  std::size_t before = listener.connections().size();
  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) { d.ClickButton(plat::IDOK); });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_PRINT);
  }
  ASSERT_TRUE(listener.WaitForEnded(before + 1, 60s));
  const ReceivedJob mono = Decode(listener.connections()[before].data);
  ExpectDrawnDots(mono);
  ASSERT_EQ(mono.pages.size(), 1u);

  // In colour: one page per ink, each inked, no dot on two pages, and together the same dots.
  before = listener.connections().size();
  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) { d.ClickButton(plat::IDOK); });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_COLORFUL_PRINT);
  }
  ASSERT_TRUE(listener.WaitForEnded(before + 1, 60s));
  const ReceivedJob colour = Decode(listener.connections()[before].data);
  ASSERT_EQ(colour.pages.size(), inks.size());
  // Rows as wide as the widest sent, a blank end as zeros.
  std::size_t width = 0;
  for (const auto& row : mono.pages[0].rows) width = std::max(width, row.size());
  for (const auto& page : colour.pages)
    for (const auto& row : page.rows) width = std::max(width, row.size());
  auto widened = [width](std::vector<std::vector<std::uint8_t>> rows) {
    for (auto& row : rows) row.resize(width, 0);
    return rows;
  };
  const auto rows = widened(mono.pages[0].rows);
  std::vector<std::vector<std::uint8_t>> together(rows.size(), std::vector<std::uint8_t>(width, 0));
  for (std::size_t p = 0; p < inks.size(); ++p) {
    SCOPED_TRACE(inks[p]);
    const auto page = widened(colour.pages[p].rows);
    ASSERT_EQ(page.size(), rows.size());
    std::size_t inked = 0, shared = 0;
    for (std::size_t y = 0; y < page.size(); ++y) {
      for (std::size_t x = 0; x < width; ++x) {
        inked += page[y][x] != 0;
        shared += (page[y][x] & together[y][x]) != 0;
        together[y][x] |= page[y][x];
      }
    }
    EXPECT_GT(inked, 0u);
    EXPECT_EQ(shared, 0u);
  }
  EXPECT_TRUE(together == rows) << "the ink pages together print what the sign draws";
}

TEST_F(SafetyWizardProgram, AUserTemplateIsSavedFromTheWizardListedAndReopenedWithItsAnswers) {
  // A fresh settings folder: the store's setting names the user's data folder; this test's store
  // has no folder yet, and the command makes it with its first group.
  std::u16string location;
  ASSERT_TRUE(theApp().GetRegString(kSetSafetySignTemplate, &location));
  EXPECT_EQ(plat::ToFileSystemPath(location), store.folder() / "data" / "tavik" / "RirezIvad" / "MyFolder") << "the user's own";
  const fs::path root = store.folder() / "MyFolder";
  ASSERT_FALSE(fs::exists(root));
  ASSERT_TRUE(theApp().SetRegString(kSetSafetySignTemplate, plat::FromFileSystemPath(root)));
  const fs::path group = root / plat::ToFileSystemPath(std::u16string(kSafetySignUserTemplates.firstGroup));

  SafetySignState saved;
  messages.answer = plat::IDNO;
  RunWizard([&](Dlg& d) {
    EXPECT_TRUE(fs::is_directory(group));
    d.CurrentPage()->ClickButton(CSafetySignStartPage::IDC_SYMBOL);
    OpenShipped(d, kSmoking);
    ASSERT_EQ(d.ShowStep(Dlg::kSymbolPath, 2), 1);
    TypeAndLeave(d, CSafetySignSymbolLayoutSizePage::IDC_HEIGHT, u"110");
    ASSERT_EQ(d.State().m_layout.GetRect().Height(), 1100);
    ASSERT_EQ(d.ShowStep(Dlg::kSymbolPath, 4), 1);
    TypeAndLeave(d, CSafetySignSymbolTextPage::IDC_FIRST_TEXT, u"NO OPEN FLAMES");
    ASSERT_EQ(d.State().m_items[0].m_text, u"NO OPEN FLAMES");
    ASSERT_EQ(d.ShowStep(Dlg::kSymbolPath, 7), 1);
    {
      plat::ScopedModalDialogHook save([&](plat::Dialog& dlg) {
        EXPECT_EQ(dlg.Item<plat::ComboBox>(CWizardTemplateSaveDlg::IDC_GROUPS)->GetLBText(0), kSafetySignUserTemplates.firstGroup);
        dlg.TypeText(CWizardTemplateSaveDlg::IDC_NAME, u"Workshop door");
        dlg.ClickButton(plat::IDOK);
        EXPECT_FALSE(dlg.IsRunning());
      });
      d.CurrentPage()->ClickButton(CSafetySignSavePage::IDC_SAVE);
    }
    saved = d.State();
    d.OnCancel();
    EXPECT_FALSE(d.IsRunning());
  });
  const std::vector<UserTemplateFile> files = ListUserTemplates(group, u".lsb");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].userName, u"Workshop door.lsb");
  const fs::path file = group / plat::ToFileSystemPath(files[0].fileName);
  ASSERT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  // Listed in the open dialog and reopened from the start page: the answers as saved.
  messages.texts.clear();
  RunWizard([&](Dlg& d) {
    {
      plat::ScopedModalDialogHook open([&](plat::Dialog& dlg) {
        auto* list = dlg.Item<plat::ListView>(kSafetySignUserTemplates.openFiles);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetItemCount(), 1);
        EXPECT_EQ(list->GetItemText(0, 0), u"Workshop door.lsb");
        list->SelectItem(0);
        dlg.ClickButton(plat::IDOK);
      });
      d.CurrentPage()->ClickButton(CSafetySignStartPage::IDC_USER_TEMPLATE);
    }
    EXPECT_EQ(d.GetPath(), Dlg::kSymbolPath);
    EXPECT_EQ(d.GetCurrentStep(), 2);
    EXPECT_EQ(d.State().m_items, saved.m_items);
    EXPECT_EQ(d.State().m_outline, saved.m_outline);
    EXPECT_EQ(d.State().m_layout.GetRect().Height(), 1100);
    EXPECT_EQ(d.State().m_layout.GetRect(), saved.m_layout.GetRect());
    ASSERT_EQ(Objects<CDrawText>(kSafetyMainText1).size(), 1u);
    EXPECT_EQ(Objects<CDrawText>(kSafetyMainText1)[0]->m_strText, u"NO OPEN FLAMES");
    d.OnCancel();
  });
}

// A template in the search that cannot be read is not chosen: its pick with the mouse says why and
// leaves Next and the later steps closed, as before anything was picked.
TEST_F(SafetyWizardProgram, ARefusedTemplatesPickLeavesNextAndTheLaterStepsClosed) {
  frame().ShowWindow(plat::SW_SHOW);
  app->PumpMessages(3);
  // The search lists only templates that ship; one of them, cut short, stands in a second row's
  // place for a template that cannot be read.
  const fs::path broken = store.folder() / "Refused";
  fs::create_directories(broken);
  fs::copy_file(ShippedFolder() / plat::ToFileSystemPath(kSmoking), broken / plat::ToFileSystemPath(kSmoking));
  fs::resize_file(broken / plat::ToFileSystemPath(kSmoking), 20);
  RunWizard([&](Dlg& d) {
    using Open = CSafetySignSymbolOpenPage;
    ClickControl(d.CurrentPage()->GetDlgItem(CSafetySignStartPage::IDC_SYMBOL));
    auto* open = dynamic_cast<Open*>(d.CurrentPage());
    ASSERT_NE(open, nullptr);
    auto& list = *open->Item<plat::ListView>(Open::IDC_LIST);
    ASSERT_GT(list.GetItemCount(), 2);
    list.SetItemText(1, 1, kSmoking);
    list.SetItemText(1, 2, plat::FromFileSystemPath(broken));
    const plat::Control& next = *open->GetDlgItem(CSafetySignPageBase::IDC_NEXT);

    // A template that opens: Next and its steps are offered.
    ClickControl(open->GetDlgItem(Open::IDC_FIRST_CELL));
    ASSERT_TRUE(d.State().m_templateName.IsValid());
    ASSERT_TRUE(next.IsWindowEnabled());
    ASSERT_TRUE(d.GetDlgItem(Dlg::kStepButtonIds[1])->IsWindowEnabled());
    ASSERT_TRUE(messages.texts.empty());

    // The one that does not: said, and nothing is chosen any more.
    ClickControl(open->GetDlgItem(Open::IDC_FIRST_CELL + 1));
    ASSERT_EQ(messages.texts.size(), 2u) << "the file's fault, then the wizard's refusal";
    EXPECT_TRUE(messages.texts[0].starts_with(CTavikApp::LoadStringRes(61697))) << plat::ToUtf8(messages.texts[0]);
    EXPECT_EQ(messages.texts[1], u"Error:Failed to Open SafetyWizard File.");
    EXPECT_EQ(d.GetCurrentStep(), 1);
    EXPECT_FALSE(d.State().m_templateName.IsValid());
    EXPECT_FALSE(next.IsWindowEnabled()) << "Next would lead to a sign of no size";
    for (int step = 2; step <= 7; ++step)
      EXPECT_FALSE(d.GetDlgItem(Dlg::kStepButtonIds[std::size_t(step - 1)])->IsWindowEnabled()) << step;
    int width = -1, height = -1;
    d.State().m_layout.GetSize(&width, &height);
    EXPECT_EQ(width, 0) << "no size is shown for it";
    EXPECT_EQ(height, 0);
    d.OnCancel();
    EXPECT_FALSE(d.IsRunning());
  });
}

// Tried as a new user tries the wizard: each of the seventeen symbols in each of its three
// positions, the sign across with no text (the search's first rows), found by its category and
// "no text", picked in the grid, taken through every step by Next and placed; the layout shows
// at once what the label holds, and the label prints through the K9 driver dot for dot.
TEST_F(SafetyWizardProgram, EverySymbolInEachPositionIsFoundPlacedAndPrinted) {
  using Open = CSafetySignSymbolOpenPage;
  frame().ShowWindow(plat::SW_SHOW);
  app->PumpMessages(3);
  const std::vector<std::u16string> signs =
      plat::FindMatchingFiles(ShippedFolder(), u"[SMBL_*_[A]横_*_[T]0_[TYPE]M_*.lsb").value_or(std::vector<std::u16string>{});
  ASSERT_EQ(signs.size(), 51u) << "17 symbols in 3 positions";
  messages.answer = plat::IDNO;  // place without saving a template first
  for (const std::u16string& sign : signs) {
    SCOPED_TRACE(plat::ToUtf8(sign));
    doc().SetModifiedFlag(false);
    messages.texts.clear();
    RunWizard([&](Dlg& d) {
      ClickControl(d.CurrentPage()->GetDlgItem(CSafetySignStartPage::IDC_SYMBOL));
      auto* open = dynamic_cast<Open*>(d.CurrentPage());
      ASSERT_NE(open, nullptr);
      ClickControl(open->GetDlgItem(2385u + unsigned(CategoryCodeOfName(sign))));  // its category
      ClickControl(open->GetDlgItem(2371u));                                       // no text
      ClickControl(open->GetDlgItem(Open::IDC_SEARCH));
      auto& list = *open->Item<plat::ListView>(Open::IDC_LIST);
      int row = -1;
      for (int i = 0; i < list.GetItemCount(); ++i)
        if (list.GetItemText(i, 1) == sign) row = i;
      ASSERT_GE(row, 0) << "the search finds it";
      ASSERT_NO_FATAL_FAILURE(ClickRow(*open, row));
      ASSERT_EQ(d.State().m_templateName.GetFileName(), sign);
      ASSERT_TRUE(messages.texts.empty()) << plat::ToUtf8(messages.texts.front());
      for (int i = 0; i < 7 && d.GetCurrentStep() < 7; ++i) {
        const int step = d.GetCurrentStep();
        ClickNext(d);
        ASSERT_GT(d.GetCurrentStep(), step) << "Next from step " << step;
      }
      ASSERT_EQ(d.GetCurrentStep(), 7);
      ASSERT_TRUE(messages.texts.empty()) << plat::ToUtf8(messages.texts.front());
      ViewShown();  // the layout as it stood behind the wizard
      ClickControl(d.CurrentPage()->GetDlgItem(CSafetySignSavePage::IDC_PLACE));
      EXPECT_FALSE(d.IsRunning());
    });
    EXPECT_EQ(messages.texts, std::vector<std::u16string>{CTavikApp::LoadStringRes(CSafetySignSavePage::kMsgPlaceQuestion)});
    ASSERT_EQ(Objects<CDrawCutFrame>().size(), 1u);
    int width = 0, height = 0;
    const plat::Rect cut = Objects<CDrawCutFrame>()[0]->m_rcPosition.Normalized();
    width = cut.Width();
    height = cut.Height();
    EXPECT_GE(width, SafetyLayoutArea::kMinSide);
    EXPECT_GE(height, SafetyLayoutArea::kMinSide);
    // What the layout draws right after Place, with no other repaint, is the label it holds.
    const QImage shown = ViewShown();
    view().InvalidateAll();
    EXPECT_TRUE(shown == ViewShown()) << "the layout shows a picture of the template, not the label";
    ASSERT_NO_FATAL_FAILURE(PrintAndExpectDrawnDots());
  }
}

// Each shipped marking, chosen by its category and placed as it ships, has its text where it can
// be read: drawn for the printer and printed through the K9 driver, most of the text's dots differ
// from what the label has under them without the text.
TEST_F(SafetyWizardProgram, EveryShippedMarkingsTextCanBeReadDrawnAndPrinted) {
  using Open = CSafetySignMarkingOpenPage;
  frame().ShowWindow(plat::SW_SHOW);
  app->PumpMessages(3);
  messages.answer = plat::IDNO;
  for (std::size_t category = 0; category < Open::kCategoryRadios.size(); ++category) {
    SCOPED_TRACE(category);
    doc().SetModifiedFlag(false);
    messages.texts.clear();
    RunWizard([&](Dlg& d) {
      ClickControl(d.CurrentPage()->GetDlgItem(CSafetySignStartPage::IDC_MARKING));
      ASSERT_NE(dynamic_cast<Open*>(d.CurrentPage()), nullptr);
      ClickControl(d.CurrentPage()->GetDlgItem(Open::kCategoryRadios[category]));
      for (int i = 0; i < 7 && d.GetCurrentStep() < 7; ++i) ClickNext(d);
      ASSERT_EQ(d.GetCurrentStep(), 7);
      ClickControl(d.CurrentPage()->GetDlgItem(CSafetySignSavePage::IDC_PLACE));
      EXPECT_FALSE(d.IsRunning());
    });
    ASSERT_FALSE(Objects<CDrawText>(kSafetyMarkingElement).empty());

    PrintablePage page = Printable(u"Label printer", std::vector<std::uint8_t>(theApp().AppDevMode->begin(),
                                                                               theApp().AppDevMode->end()));
    const bool turned = doc().m_orientation == 1;
    page.widthTenths = turned ? doc().m_pageWidth : doc().m_pageLength;
    page.lengthTenths = turned ? doc().m_pageLength : doc().m_pageWidth;
    const auto isText = [](const CFrame& o) { return dynamic_cast<const CDrawText*>(&o) != nullptr; };
    const auto drawn = LabelDots(page, [](const CFrame&) { return true; });
    const auto under = LabelDots(page, [&](const CFrame& o) { return !isText(o); });
    const auto glyphs = LabelDots(page, isText);
    const std::size_t before = listener.connections().size();
    {
      plat::ScopedModalDialogHook hook([](plat::Dialog& d) { ClickControl(d.GetDlgItem(plat::IDOK)); });
      frame().SendMessage(plat::WM_COMMAND, ID_FILE_PRINT);
    }
    ASSERT_TRUE(listener.WaitForEnded(before + 1, 60s));
    const ReceivedJob job = Decode(listener.connections()[before].data);
    ExpectDrawnDots(job);
    ASSERT_EQ(job.pages.size(), 1u);
    const auto& rows = job.pages[0].rows;
    // A dot of the page, where the label's drawing has it (the driver sends the page turned).
    const auto printed = [&](int x, int y) {
      const int px = turned ? x : page.vertres - 1 - y, py = turned ? y : x;
      return py < int(rows.size()) && Dot(rows[std::size_t(py)], px);
    };
    std::size_t text = 0, standsOutDrawn = 0, standsOutPrinted = 0;
    for (int y = 0; y < page.vertres; ++y)
      for (int x = 0; x < page.horzres; ++x) {
        if (!glyphs[std::size_t(y)][std::size_t(x)]) continue;
        ++text;
        const bool below = under[std::size_t(y)][std::size_t(x)];
        standsOutDrawn += drawn[std::size_t(y)][std::size_t(x)] != below;
        standsOutPrinted += printed(x, y) != below;
      }
    ASSERT_GT(text, 500u) << "the text is drawn";
    EXPECT_GT(standsOutDrawn, text * 9 / 10) << "drawn: " << standsOutDrawn << " of " << text << " text dots stand out";
    EXPECT_GT(standsOutPrinted, text * 9 / 10) << "printed: " << standsOutPrinted << " of " << text << " text dots stand out";
  }
}

}  // namespace
