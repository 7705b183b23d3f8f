// The GHS label wizard in the running program over the models tavikprinters installs: the command
// is offered and opens the wizard, the search finds the shipped templates, a user walks every step
// through the pages' controls (texts typed, a pictogram switched off and one changed through the
// chooser, a signal word chosen, the size changed) with Enter and Escape closing nothing, and
// Insert leaves the label with the answers in its objects and no undo history, which prints
// through the K9 driver and the TCP/IP port to a listener dot for dot as it draws. Closing the
// wizard leaves a fresh empty label of the old size; user templates are saved from the last page,
// listed with previews, reopened from the start page and overwritten only when the user says so.

#include <QTest>
#include <QTreeWidget>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "design/app/tests/k9_program.h"
#include "design/bordertext/draw_frame_text.h"
#include "design/cut/draw_cut_frame.h"
#include "design/picture/color_symbol.h"
#include "design/shell/setting_table.h"
#include "design/wizards/common/user_template_open_dlg.h"
#include "design/wizards/common/user_template_save_dlg.h"
#include "design/wizards/common/user_templates.h"
#include "design/wizards/ghs/ghs_wizard_dlg.h"
#include "design/wizards/ghs/ghs_wizard_evocation_page.h"
#include "design/wizards/ghs/ghs_wizard_open_page.h"
#include "design/wizards/ghs/ghs_wizard_save_page.h"
#include "design/wizards/ghs/ghs_wizard_size_page.h"
#include "design/wizards/ghs/ghs_wizard_start_page.h"
#include "design/wizards/ghs/ghs_wizard_symbol_insert_dlg.h"
#include "design/wizards/ghs/ghs_wizard_symbol_page.h"
#include "design/wizards/ghs/ghs_wizard_text_pages.h"
#include "platform/base/path.h"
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
  // Create New, then the search's template with `tag` in its name: the rows scrolled with the
  // bar's lower arrow until it is in view, then its preview cell clicked.
  static void ChooseTemplate(CGhsWizardDlg& d, std::u16string_view tag) {
    ClickControl(d.CurrentPage()->GetDlgItem(CGhsWizardStartPage::IDC_CREATE_NEW));
    auto* search = dynamic_cast<CGhsWizardOpenPage*>(d.CurrentPage());
    ASSERT_NE(search, nullptr);
    ASSERT_FALSE(search->Rows().empty()) << "the shipped templates are found";
    int row = -1;
    for (std::size_t i = 0; i < search->Rows().size() && row < 0; ++i)
      if (search->Rows()[i].m_file.find(tag) != std::u16string::npos) row = int(i);
    ASSERT_GE(row, 0);
    plat::Control* bar = search->GetDlgItem(CGhsWizardOpenPage::IDC_ROW_SCROLL);
    for (int lines = 0; row > search->FirstVisibleRow(); ++lines) {
      ASSERT_LT(lines, int(search->Rows().size()));
      QWidget* w = bar->widget();
      ClickControl(bar, w, QPoint(w->width() / 2, w->height() - 3));
    }
    ASSERT_GE(row + 1, search->FirstVisibleRow());
    ASSERT_FALSE(d.m_builder.m_state.IsValid()) << "nothing chosen before the click";
    ClickControl(search->GetDlgItem(CGhsWizardOpenPage::IDC_ROW_SCROLL + 1 + unsigned(row + 1 - search->FirstVisibleRow())));
    ASSERT_TRUE(d.m_builder.m_state.IsValid());
    ASSERT_NE(d.m_builder.m_state.GetTemplateFileName().find(tag), std::u16string::npos);
    EXPECT_TRUE(search->GetDlgItem(CGhsWizardPageBase::IDC_NEXT)->IsWindowEnabled());
  }
  static void ClickNext(CGhsWizardDlg& d) { ClickControl(d.CurrentPage()->GetDlgItem(CGhsWizardPageBase::IDC_NEXT)); }

  // The frame at its page as the user sees it: no text cut or on top of another on the page, no
  // control cut off by the page area or the frame; and its picture.
  static void CheckScreen(CGhsWizardDlg& d, const std::string& name) {
    std::vector<std::string> faults;
    for (std::string& p : d.CurrentPage()->LayoutProblems())
      if (!(p.starts_with("overlap") && p.find("QGroupBox") != std::string::npos)) faults.push_back(std::move(p));
    EXPECT_EQ(faults, std::vector<std::string>{}) << name;
    EXPECT_EQ(d.ClippedControls(), std::vector<std::string>{}) << name;
    fs::create_directories(TAVIK_SCREEN_DIR);
    EXPECT_TRUE(d.SaveImage(fs::path(TAVIK_SCREEN_DIR) / (name + ".png")));
  }
  // Enter and Escape pressed on the page and on the frame close nothing and keep the step.
  static void PressEnterAndEscape(CGhsWizardDlg& d) {
    const int step = d.CurrentStep();
    for (const bool onPage : {true, false})
      for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        QTest::keyClick(onPage ? d.CurrentPage()->widget() : d.widget(), key);
        ASSERT_TRUE(d.IsRunning()) << "step " << step << (onPage ? " page" : " frame") << " key " << key;
        ASSERT_EQ(d.CurrentStep(), step);
      }
  }
  static CDrawFrameText* Box(CTavikDoc& doc, int kind) {
    for (const auto& o : doc.GetObjects())
      if (auto* box = dynamic_cast<CDrawFrameText*>(o.get()); box && box->m_nGhsTextKind == kind) return box;
    return nullptr;
  }
  // Every text box kind of a text page's step, and what the user types there.
  struct Typed {
    int step, kind;
    std::u16string text;
  };
  static const std::vector<Typed>& TypedTexts() {
    static const std::vector<Typed> typed{
        {3, kGhsSubstanceName, u"Acetone"},
        {6, kGhsHazardStatements, u"H225 Highly flammable liquid and vapour.\r\nH319 Causes serious eye irritation."},
        {7, kGhsPrecautionaryStatements, u"P210 Keep away from heat.\r\nP233 Keep container tightly closed."},
        {8, kGhsSupplierInformation, u"Tavik Chemicals, 1 Main Street, 0123 456789"},
        {9, kGhsProductIdentifier, u"UN 1090"},
    };
    return typed;
  }
  // The user clicks into the text page's box, types `text` and clicks Next, which takes the
  // focus from the box.
  static void TypeAndGoOn(CGhsWizardDlg& d, const std::u16string& text) {
    CGhsWizardPageBase* page = d.CurrentPage();
    ASSERT_NE(dynamic_cast<CGhsWizardTextPage*>(page), nullptr) << d.CurrentStep();
    plat::Control* box = page->GetDlgItem(CGhsWizardTextPage::IDC_TEXT);
    ClickControl(box);
    TypeKeys(box->widget(), text);
    ClickNext(d);
  }
};

constexpr char16_t kFull[] = u"Portrait[GHS]Label_[P]2_[W]1_[S]1_[R]1_";

TEST_F(GhsWizardProgram, EveryStepIsWalkedThroughItsControlsThenInsertedAndPrinted) {
  doc().m_outputMode = 4;
  plat::CmdUI ui(ID_GHS_WIZARD);
  frame().UpdateCommand(ui);
  ASSERT_TRUE(ui.enabled()) << "the installed models offer the GHS wizard";

  plat::Size inserted;
  messages.answer = plat::IDNO;  // Insert without saving first
  RunWizard([&](CGhsWizardDlg& d) {
    CheckScreen(d, "ghs_walk_start");
    ASSERT_NO_FATAL_FAILURE(PressEnterAndEscape(d));
    ASSERT_NO_FATAL_FAILURE(ChooseTemplate(d, kFull));
    CheckScreen(d, "ghs_walk_search");
    ASSERT_NO_FATAL_FAILURE(PressEnterAndEscape(d));
    ClickNext(d);
    std::vector<int> walked;
    while (d.IsRunning()) {
      const int step = d.CurrentStep();
      walked.push_back(step);
      ASSERT_LE(walked.size(), 9u);
      CheckScreen(d, "ghs_walk_step" + std::to_string(step));
      ASSERT_NO_FATAL_FAILURE(PressEnterAndEscape(d));
      CGhsWizardPageBase* page = d.CurrentPage();
      const auto text = std::find_if(TypedTexts().begin(), TypedTexts().end(), [&](const Typed& t) { return t.step == step; });
      if (text != TypedTexts().end()) {
        TypeAndGoOn(d, text->text);
      } else if (dynamic_cast<CGhsWizardSizePage*>(page) != nullptr) {
        // A height of 4 inches, applied when the box is left for Next; the width follows the
        // template.
        plat::Control* height = page->GetDlgItem(CGhsWizardSizePage::IDC_HEIGHT);
        ClickControl(height);
        TypeKeys(height->widget(), u"4.00");
        ClickNext(d);
        EXPECT_EQ(d.LabelSize().cy, CTavikApp::InchToTenthMm(4.0f));
      } else if (dynamic_cast<CGhsWizardSymbolPage*>(page) != nullptr) {
        // The second pictogram switched off, the first changed through the chooser: its row
        // clicked in the file list, then OK.
        using P = CGhsWizardSymbolPage;
        ClickControl(page->GetDlgItem(P::CheckId(1)));
        {
          plat::ScopedModalDialogHook chooser([&](plat::Dialog& dlg) {
            auto* files = dlg.Item<plat::ListView>(CVnSymbolInsertDlg::IDC_FILES);
            ASSERT_NE(files, nullptr);
            auto* view = static_cast<QTreeWidget*>(files->widget());
            const auto found = view->findItems(QStringLiteral("Aquatic Toxicity"), Qt::MatchExactly, 0);
            ASSERT_EQ(found.size(), 1);
            view->scrollToItem(found.front());
            ClickControl(files, view->viewport(), view->visualItemRect(found.front()).center());
            ClickControl(dlg.GetDlgItem(plat::IDOK));
            EXPECT_FALSE(dlg.IsRunning());
          });
          ClickControl(page->GetDlgItem(P::IDC_FIRST_CHANGE));
        }
        EXPECT_EQ(page->GetDlgItemText(P::IDC_FIRST_NAME), u"Aquatic Toxicity");
        ClickNext(d);
      } else if (dynamic_cast<CGhsWizardEvocationPage*>(page) != nullptr) {
        // "WARNING" chosen in the closed box with the arrow key.
        auto* words = page->Item<plat::ComboBox>(CGhsWizardEvocationPage::IDC_WORD);
        ASSERT_EQ(words->GetLBText(1), u"WARNING");
        for (int keys = 0; words->GetCurSel() != 1; ++keys) {
          ASSERT_LT(keys, 3);
          ClickKey(words->widget(), words->GetCurSel() < 1 ? Qt::Key_Down : Qt::Key_Up);
        }
        ClickNext(d);
      } else {
        ASSERT_NE(dynamic_cast<CGhsWizardSavePage*>(page), nullptr) << step;
        inserted = d.LabelSize();
        ClickControl(page->GetDlgItem(CGhsWizardSavePage::IDC_INSERT));
        EXPECT_FALSE(d.IsRunning());
        break;
      }
      ASSERT_GT(d.CurrentStep(), step) << "Next goes on";
    }
    EXPECT_EQ(walked, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10})) << "the template offers every step";
  });
  ASSERT_EQ(messages.texts, (std::vector<std::u16string>{CTavikApp::LoadStringRes(CGhsWizardSavePage::kMsgSaveFirst)}));

  // The label holds the answers.
  for (const Typed& t : TypedTexts()) {
    const CDrawFrameText* box = Box(doc(), t.kind);
    ASSERT_NE(box, nullptr) << t.kind;
    EXPECT_EQ(box->m_strText, t.text) << t.kind;
  }
  ASSERT_NE(Box(doc(), kGhsSignalWord), nullptr);
  EXPECT_EQ(Box(doc(), kGhsSignalWord)->m_strText, u"WARNING");
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pictograms;  // slot, code
  int cuts = 0;
  for (const auto& o : doc().GetObjects()) {
    if (auto* s = dynamic_cast<CColorSymbol*>(o.get())) pictograms.emplace_back(s->m_nSettingA, s->m_nSettingB);
    if (auto* c = dynamic_cast<CDrawCutFrame*>(o.get())) {
      ++cuts;
      EXPECT_EQ(std::abs(c->m_rcPosition.Width()), inserted.cx);
      EXPECT_EQ(std::abs(c->m_rcPosition.Height()), inserted.cy);
    }
  }
  EXPECT_EQ(pictograms, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, 8}}))
      << "the aquatic pictogram in the first position, the switched-off second one gone";
  EXPECT_EQ(cuts, 1);
  EXPECT_EQ(inserted.cy, CTavikApp::InchToTenthMm(4.0f));
  EXPECT_FALSE(doc().OnUpdateEditUndo()) << "the wizard's steps are no undo history";

  // Through the driver and the port: the printer gets the label's drawing dot for dot. The label
  // is wider than the tape: its two columns print along a page of twice its length, and the
  // label is its own length again afterwards.
  ASSERT_EQ(doc().m_layoutMode, 2);
  const std::int32_t length = doc().m_pageLength;
  const std::size_t before = listener.connections().size();
  {
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) { ClickControl(d.GetDlgItem(plat::IDOK)); });
    frame().SendMessage(plat::WM_COMMAND, ID_FILE_PRINT);
  }
  EXPECT_EQ(doc().m_pageLength, length);
  ASSERT_TRUE(listener.WaitForEnded(before + 1, 60s));
  ExpectDrawnDots(Decode(listener.connections()[before].data));
}

TEST_F(GhsWizardProgram, TheCloseBoxLeavesAFreshEmptyLabelOfTheOldSize) {
  doc().m_outputMode = 4;
  const int length = doc().m_pageLength, width = doc().m_pageWidth, widthMm = doc().m_pageWidthMm;
  auto expectFresh = [&] {
    EXPECT_TRUE(doc().GetObjects().empty());
    EXPECT_FALSE(doc().IsModified());
    EXPECT_EQ(doc().m_pageLength, length);
    EXPECT_EQ(doc().m_pageWidth, width);
    EXPECT_EQ(doc().m_pageWidthMm, widthMm);
    doc().m_outputMode = 4;
  };
  // At the start the close box closes at once.
  RunWizard([&](CGhsWizardDlg& d) {
    d.widget()->close();
    EXPECT_FALSE(d.IsRunning());
  });
  EXPECT_TRUE(messages.texts.empty());
  expectFresh();
  // At a middle step and at the last one, after the question: Cancel stays, No closes.
  const std::u16string question = CTavikApp::LoadStringRes(CGhsWizardDlg::kMsgCloseQuestion);
  for (const bool last : {false, true}) {
    SCOPED_TRACE(last ? "last step" : "middle step");
    messages.texts.clear();
    RunWizard([&](CGhsWizardDlg& d) {
      ASSERT_NO_FATAL_FAILURE(ChooseTemplate(d, kFull));
      ClickNext(d);
      ClickNext(d);
      ASSERT_EQ(d.CurrentStep(), 3);
      TypeAndGoOn(d, u"Acetone");
      if (last) ClickControl(d.GetDlgItem(CGhsWizardDlg::IDC_FIRST_STEP_BUTTON + 9));
      const int step = d.CurrentStep();
      EXPECT_EQ(step, last ? 10 : 4);
      EXPECT_NE(Box(doc(), kGhsSubstanceName), nullptr) << "the label is built in the open document";
      messages.answer = plat::IDCANCEL;
      d.widget()->close();
      EXPECT_TRUE(d.IsRunning());
      EXPECT_EQ(d.CurrentStep(), step);
      messages.answer = plat::IDNO;
      d.widget()->close();
      EXPECT_FALSE(d.IsRunning());
    });
    EXPECT_EQ(messages.texts, (std::vector<std::u16string>{question, question}));
    expectFresh();
  }
}

// The inserted label stands on the layout as a plain label does: inside its cut frame in the
// labels' colour (white), not in the page's grey, as the wizard's own preview showed it.
TEST_F(GhsWizardProgram, TheInsertedLabelStandsInTheLabelColourInsideItsCutFrame) {
  doc().m_outputMode = 4;
  messages.answer = plat::IDNO;  // Insert without saving first
  RunWizard([&](CGhsWizardDlg& d) {
    ASSERT_NO_FATAL_FAILURE(ChooseTemplate(d, kFull));
    ClickNext(d);
    ClickControl(d.GetDlgItem(CGhsWizardDlg::IDC_FIRST_STEP_BUTTON + 9));
    ASSERT_NE(dynamic_cast<CGhsWizardSavePage*>(d.CurrentPage()), nullptr);
    ClickControl(d.CurrentPage()->GetDlgItem(CGhsWizardSavePage::IDC_INSERT));
    EXPECT_FALSE(d.IsRunning());
  });
  const CDrawCutFrame* cut = nullptr;
  for (const auto& o : doc().GetObjects())
    if (auto* c = dynamic_cast<const CDrawCutFrame*>(o.get())) cut = c;
  ASSERT_NE(cut, nullptr);
  // The frame's rectangle on the screen, less its rounded corners, within the view's client area.
  view().InvalidateAll();
  const plat::Bitmap& screen = view().ScreenPicture();
  plat::Rect r = view().DocToClient(cut->m_rcPosition.Normalized());
  r.Normalize();
  const plat::Size corner = view().DocToClient(plat::Point{cut->m_nCornerWidth, cut->m_nCornerHeight}) -
                            view().DocToClient(plat::Point{0, 0});
  r.Deflate(std::abs(corner.cx) + 2, std::abs(corner.cy) + 2);
  r = plat::Rect::Intersection(r, {0, 0, screen.Width(), screen.Height()});
  ASSERT_FALSE(r.IsEmpty()) << "the label is in view";
  int grey = 0, label = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const std::uint32_t pixel = screen.GetPixel(x, y);
      grey += pixel == 0x808080u;
      label += pixel == 0xFFFFFFu;
    }
  EXPECT_EQ(grey, 0) << "no page grey inside the cut frame";
  EXPECT_GT(label, r.Width() * r.Height() / 4) << "the label's body is white";
}

TEST_F(GhsWizardProgram, UserTemplatesAreSavedListedReopenedAndOverwrittenOnlyWhenSaidSo) {
  doc().m_outputMode = 4;
  // A fresh settings folder: the store's setting starts in the user's data folder.
  std::u16string location;
  ASSERT_TRUE(theApp().GetRegString(kSetGhsWizardTemplate, &location));
  EXPECT_EQ(plat::ToFileSystemPath(location), store.folder() / "data" / "tavik" / "RazEzuruzo" / "MyFolder") << "the user's own";
  // The store in this test's folder: the command makes it with its first group.
  const fs::path root = store.folder() / "MyFolder";
  ASSERT_TRUE(theApp().SetRegString(kSetGhsWizardTemplate, plat::FromFileSystemPath(root)));
  theApp().m_ghsTemplateFolder = plat::FromFileSystemPath(root);

  GhsLabelState saved;
  plat::Size savedSize;
  fs::path file;
  RunWizard([&](CGhsWizardDlg& d) {
    EXPECT_TRUE(fs::is_directory(root / "GHS Labels"));
    ASSERT_NO_FATAL_FAILURE(ChooseTemplate(d, kFull));
    ClickNext(d);
    ClickNext(d);
    TypeAndGoOn(d, u"Acetone");
    ClickControl(d.GetDlgItem(CGhsWizardDlg::IDC_FIRST_STEP_BUTTON + 9));
    ASSERT_NE(dynamic_cast<CGhsWizardSavePage*>(d.CurrentPage()), nullptr);
    // Saved from the page under a name of the user's.
    {
      plat::ScopedModalDialogHook save([&](plat::Dialog& dlg) {
        EXPECT_EQ(dlg.Item<plat::ComboBox>(CWizardTemplateSaveDlg::IDC_GROUPS)->GetLBText(0), u"GHS Labels");
        dlg.SetDlgItemText(CWizardTemplateSaveDlg::IDC_NAME, u"Acetone");
        EXPECT_EQ(dlg.ClippedControls(), std::vector<std::string>{});
        dlg.ClickButton(plat::IDOK);
      });
      d.CurrentPage()->ClickButton(CGhsWizardSavePage::IDC_SAVE);
    }
    saved = d.m_builder.m_state;
    savedSize = d.LabelSize();
    file = root / "GHS Labels" / plat::ToFileSystemPath(d.m_builder.GetUserTemplatePrefix() + u"Acetone.lgb");
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(messages.texts.empty());
    // The same name again: asked, No keeps the dialog and the file, Yes writes it.
    for (const int answer : {int(plat::IDNO), int(plat::IDYES)}) {
      messages.texts.clear();
      messages.answer = answer;
      bool stayed = false;
      {
        plat::ScopedModalDialogHook save([&](plat::Dialog& dlg) {
          dlg.Item<plat::ListView>(CWizardTemplateSaveDlg::IDC_FILES)->SelectItem(0);
          dlg.ClickButton(plat::IDOK);
          stayed = dlg.IsRunning();
          if (stayed) dlg.ClickButton(plat::IDCANCEL);
        });
        d.CurrentPage()->ClickButton(CGhsWizardSavePage::IDC_SAVE);
      }
      EXPECT_EQ(messages.texts, std::vector<std::u16string>{u"Acetone.lgb already exists. \nDo you want to overwrite?"});
      EXPECT_EQ(stayed, answer == plat::IDNO);
    }
    messages.answer = plat::IDNO;
    d.widget()->close();
    EXPECT_FALSE(d.IsRunning());
  });
  ASSERT_FALSE(file.empty());

  // Reopened from the start page: listed in its group with a preview, opened with its answers.
  messages.texts.clear();
  RunWizard([&](CGhsWizardDlg& d) {
    {
      plat::ScopedModalDialogHook open([&](plat::Dialog& dlg) {
        auto* files = dlg.Item<plat::ListView>(kGhsUserTemplates.openFiles);
        ASSERT_EQ(files->GetItemCount(), 1);
        EXPECT_EQ(files->GetItemText(0, 0), u"Acetone.lgb");
        EXPECT_EQ(dlg.Item<plat::ComboBox>(kGhsUserTemplates.openGroups)->GetLBText(0), u"GHS Labels");
        files->SelectItem(0);
        std::map<COLORREF, int> seen;
        const plat::Window* preview = dlg.GetDlgItem(kGhsUserTemplates.openPreview);
        const plat::Rect r = preview->GetClientRect();
        for (int y = 0; y < r.Height(); y += 3)
          for (int x = 0; x < r.Width(); x += 3) ++seen[preview->GetPaintedPixel({x, y})];
        EXPECT_GT(seen[RGB(255, 255, 255)], 0) << "the sheet";
        EXPECT_GT(seen[RGB(0, 0, 0)], 0) << "the outline, the texts and the pictograms";
        EXPECT_EQ(dlg.ClippedControls(), std::vector<std::string>{});
        dlg.ClickButton(plat::IDOK);
      });
      d.CurrentPage()->ClickButton(CGhsWizardStartPage::IDC_LOAD_USER_TEMPLATE);
    }
    EXPECT_EQ(d.CurrentStep(), 2);
    EXPECT_EQ(d.m_builder.m_state.m_substanceName, saved.m_substanceName);
    EXPECT_EQ(d.m_builder.m_state.m_substanceName.m_text, u"Acetone");
    EXPECT_EQ(d.m_builder.m_state.m_pictograms, saved.m_pictograms);
    EXPECT_EQ(d.LabelSize(), savedSize);
    ASSERT_NE(Box(doc(), kGhsSubstanceName), nullptr);
    EXPECT_EQ(Box(doc(), kGhsSubstanceName)->m_strText, u"Acetone");
    messages.answer = plat::IDNO;
    d.widget()->close();
  });
}

}  // namespace
