// Everything the wizards ship, opened the way a user opens it: every GHS template the search lists
// picked on the search page, every safety-sign symbol template the search lists picked in the list
// and every marking by its category, and every wire profile taken onto both kinds of shape page,
// on the tape of each print-and-cut model of the document's table (100, 200 and 274 mm) in both
// directions of the label; and every shipped board chosen and placed, its page fitted to the
// pieces, and printed, in the program on a printer of each model tavikprinters installs, on that
// model's tape.
// A failure names what did not open, and the model.

#include <QWidget>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "design/app/tests/k9_program.h"
#include "design/app/tests/user_input.h"
#include "design/printing/print_dialog.h"
#include "design/wizards/ghs/ghs_wizard_dlg.h"
#include "design/wizards/ghs/ghs_wizard_open_page.h"
#include "design/wizards/ghs/ghs_wizard_start_page.h"
#include "design/wizards/signs/board/board_size_page.h"
#include "design/wizards/signs/board/board_wizard_dlg.h"
#include "design/wizards/signs/safety/safety_marking_pages.h"
#include "design/wizards/signs/safety/safety_start_page.h"
#include "design/wizards/signs/safety/safety_symbol_open_page.h"
#include "design/wizards/signs/safety/safety_wizard_dlg.h"
#include "design/wiremarking/flag_type_p_dlg.h"
#include "design/wiremarking/flagp_page1.h"
#include "design/wiremarking/wire_cable_wizard.h"
#include "design/wiremarking/wrap_around_dlg.h"
#include "design/wiremarking/wrap_around_page.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "tools/tavikprinters/printer_setup.h"
#include "platform/ui/dialog.h"

// A model in a test's name and messages: its id.
namespace tavikprinters {
void PrintTo(const ModelBuild& build, std::ostream* out) { *out << build.id; }
}  // namespace tavikprinters

namespace {

std::string Utf8(const std::u16string& s) { return plat::ToUtf8(s); }

// The print-and-cut models' tapes: the width each model's page takes.
std::vector<int> PrintAndCutWidths() {
  std::vector<int> widths;
  for (int bit : {23, 24, 25}) widths.push_back(CTavikDoc::ModelPageWidth(ModelFlags{1} << bit).value_or(0));
  return widths;
}

struct Tape {
  int width;
  int orientation;  // 1 the label's length across the tape, 2 along it
  std::string Name() const { return std::to_string(width / 10) + " mm, direction " + std::to_string(orientation); }
};

class ShippedTemplatesProgram : public K9Program {
 protected:
  explicit ShippedTemplatesProgram(std::string model = "K9", int bit = 23)
      : K9Program("shipped_templates_program", std::move(model), bit) {}
  void SetUp() override {
    K9Program::SetUp();
    frame().ShowWindow(plat::SW_SHOW);
    doc().m_outputMode = 4;
    app->PumpMessages(3);
  }
  static std::vector<Tape> Tapes() {
    std::vector<Tape> tapes;
    for (int width : PrintAndCutWidths())
      for (int orientation : {1, 2}) tapes.push_back({width, orientation});
    return tapes;
  }
  // The wizard's label on the tape, as the wizard has it when it starts.
  void PutOn(const Tape& tape) {
    CTavikDoc& d = doc();
    d.m_pageWidth = tape.width;
    d.m_pageWidthMm = tape.width / 10;
    d.m_orientation = tape.orientation;
    d.UpdatePageUnits();
  }
  // A fresh label for the next wizard, as File New makes it: the one placed is not kept.
  void Forget() {
    doc().SetModifiedFlag(false);
    app->NewDocument();
    doc().m_outputMode = 4;
  }
  // `after` sees the label the wizard left, before the next one replaces it.
  template <class Wizard>
  void Run(unsigned command, const std::function<void(Wizard&)>& drive, const std::function<void()>& after = {}) {
    bool ran = false;
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      auto* wizard = dynamic_cast<Wizard*>(&d);
      ASSERT_NE(wizard, nullptr);
      ran = true;
      drive(*wizard);
      if (wizard->IsRunning()) {
        messages.answer = plat::IDNO;
        wizard->widget()->close();
      }
    });
    ClickRibbon(frame(), command);
    EXPECT_TRUE(ran);
    if (after) after();
    Forget();
  }
  // What the user was told since `from`, one text.
  std::string SaidSince(std::size_t from) const {
    std::string all;
    for (std::size_t i = from; i < messages.texts.size(); ++i) all += " \"" + Utf8(messages.texts[i]) + "\"";
    return all;
  }
};

TEST_F(ShippedTemplatesProgram, EveryGhsTemplateTheSearchListsOpens) {
  for (const Tape& tape : Tapes()) {
    SCOPED_TRACE(tape.Name());
    std::vector<std::string> refused;
    std::size_t listed = 0;
    Run<CGhsWizardDlg>(ID_GHS_WIZARD, [&](CGhsWizardDlg& d) {
      PutOn(tape);
      ClickControl(d.CurrentPage()->GetDlgItem(CGhsWizardStartPage::IDC_CREATE_NEW));
      auto* search = dynamic_cast<CGhsWizardOpenPage*>(d.CurrentPage());
      ASSERT_NE(search, nullptr);
      const std::vector<GhsTemplateRow> rows = search->Rows();
      listed = rows.size();
      for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::size_t said = messages.texts.size();
        search->SelectTemplate(int(i));
        const bool opened = d.m_builder.m_state.IsValid() && d.m_builder.m_state.GetTemplateFileName() == rows[i].m_file &&
                            search->GetDlgItem(CGhsWizardPageBase::IDC_NEXT)->IsWindowEnabled();
        if (!opened || messages.texts.size() != said) refused.push_back(Utf8(rows[i].m_file) + SaidSince(said));
      }
    });
    EXPECT_GT(listed, 10u);
    EXPECT_EQ(refused, std::vector<std::string>{});
  }
}

TEST_F(ShippedTemplatesProgram, EverySafetySignSymbolTemplateAndMarkingOpens) {
  using Open = CSafetySignSymbolOpenPage;
  using Marking = CSafetySignMarkingOpenPage;
  for (const Tape& tape : Tapes()) {
    SCOPED_TRACE(tape.Name());
    std::vector<std::string> refused;
    int listed = 0;
    Run<CSafetyWizardDlg>(ID_SAFETY_SIGN, [&](CSafetyWizardDlg& d) {
      PutOn(tape);
      ClickControl(d.CurrentPage()->GetDlgItem(CSafetySignStartPage::IDC_SYMBOL));
      auto* open = dynamic_cast<Open*>(d.CurrentPage());
      ASSERT_NE(open, nullptr);
      auto& list = *open->Item<plat::ListView>(Open::IDC_LIST);
      listed = list.GetItemCount();
      for (int i = 0; i < listed; ++i) {
        const std::u16string name = list.GetItemText(i, 1);
        const std::size_t said = messages.texts.size();
        list.SelectItem(i);
        const bool opened = d.State().m_templateName.GetFileName() == name &&
                            open->GetDlgItem(CSafetySignPageBase::IDC_NEXT)->IsWindowEnabled();
        if (!opened || messages.texts.size() != said) refused.push_back(Utf8(name) + SaidSince(said));
      }
      // The markings, each chosen by its category on the marking page.
      ClickControl(open->GetDlgItem(Open::IDC_MARKING));
      ASSERT_NE(dynamic_cast<Marking*>(d.CurrentPage()), nullptr);
      for (std::size_t c = 0; c < Marking::kCategoryRadios.size(); ++c) {
        const std::size_t said = messages.texts.size();
        ClickControl(d.CurrentPage()->GetDlgItem(Marking::kCategoryRadios[c]));
        const std::u16string name(Marking::kCategories[c].templateFile);
        const bool opened = d.State().m_templateName.GetFileName() == name &&
                            d.CurrentPage()->GetDlgItem(CSafetySignPageBase::IDC_NEXT)->IsWindowEnabled();
        if (!opened || messages.texts.size() != said) refused.push_back(Utf8(name) + SaidSince(said));
      }
    });
    EXPECT_EQ(listed, 306);
    EXPECT_EQ(refused, std::vector<std::string>{});
  }
}

// The program on a printer of one of the models tavikprinters installs: the label's page is that
// model's.
class ShippedBoardsProgram : public ShippedTemplatesProgram,
                             public testing::WithParamInterface<tavikprinters::ModelBuild> {
 protected:
  ShippedBoardsProgram() : ShippedTemplatesProgram(GetParam().id, GetParam().bit) {}
};

TEST_P(ShippedBoardsProgram, EveryShippedBoardPlacesAndPrintsOnTheModelsTape) {
  using Page = CBoardWizardSizePage;
  const std::string model = GetParam().id;
  const int width = CTavikDoc::ModelPageWidth(ModelFlags{1} << GetParam().bit).value_or(0);
  ASSERT_EQ(doc().m_pageWidth, width) << "the " << model << "'s tape";
  const std::string tape = model + " on " + std::to_string(width / 10) + " mm";
  std::size_t boards = 0;
  Run<CBoardWizardDlg>(ID_BOARD_WIZARD, [&](CBoardWizardDlg& d) {
    ASSERT_GE(d.m_lists.boards.size(), std::size_t(d.m_lists.userCount));
    boards = d.m_lists.boards.size() - std::size_t(d.m_lists.userCount);
  });
  ASSERT_GE(boards, 6u);
  for (int orientation : {1, 2}) {
    SCOPED_TRACE(tape + ", direction " + std::to_string(orientation));
    std::vector<std::string> refused;
    for (std::size_t b = 0; b < boards; ++b) {
      std::u16string name;
      bool placed = false;
      std::size_t said = 0;
      bool printed = false;
      doc().m_orientation = orientation;
      // The placed label printed through the ribbon's button and the print dialog's OK.
      const auto print = [&] {
        if (!placed) return;
        plat::ScopedModalDialogHook hook([&](plat::Dialog& p) {
          ASSERT_NE(dynamic_cast<CTavikNewPrnDlg*>(&p), nullptr);
          printed = true;
          ClickControl(p.GetDlgItem(plat::IDOK));
        });
        ClickRibbon(frame(), ID_FILE_PRINT);
      };
      Run<CBoardWizardDlg>(ID_BOARD_WIZARD, [&](CBoardWizardDlg& d) {
        ASSERT_EQ(doc().m_pageWidth, width) << "a new label keeps the model's tape";
        const int index = d.m_lists.userCount + int(b);
        name = d.m_lists.boards[std::size_t(index)].name;
        auto* list = d.SizePage()->Item<plat::ComboBox>(Page::IDC_BOARD);
        ChooseItem(*list, index);
        ASSERT_EQ(list->GetLBText(list->GetCurSel()), name);
        said = messages.texts.size();
        messages.answer = plat::IDOK;
        // Place as the print image, once drawn, leaves it.
        d.GetDlgItem(CBoardWizardDlg::IDC_PRINT_IMAGE)->widget()->grab();
        ClickControl(d.GetDlgItem(CBoardWizardDlg::IDC_PLACE));
        placed = !d.IsRunning();
      }, print);
      // Asked once, and nothing more: neither the wizard's refusal of a board too long for it nor
      // the page's of pieces it cannot hold once they are placed, nor a word from the print.
      const std::vector<std::u16string> told(messages.texts.begin() + std::ptrdiff_t(said), messages.texts.end());
      if (!placed || !printed || told != std::vector<std::u16string>{CTavikApp::LoadStringRes(43338)})
        refused.push_back(Utf8(name) + " on the " + tape + ":" + SaidSince(said));
    }
    EXPECT_EQ(refused, std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(InstalledModels, ShippedBoardsProgram, testing::ValuesIn(tavikprinters::ModelBuilds()),
                         [](const auto& info) { return std::string(info.param.id); });

TEST_F(ShippedTemplatesProgram, EveryWireProfileIsTakenOntoBothShapePages) {
  // The first wrap-around type and the I flag: one wizard of each kind of shape page.
  for (const Tape& tape : Tapes()) {
    SCOPED_TRACE(tape.Name());
    std::vector<std::string> refused;
    int profiles = 0;
    for (int type : {1, 3}) {
      bool shown = false;
      Run<CWireCableWizard>(ID_WIZARDS_WIRECABLEMARKING, [&](CWireCableWizard& menu) {
        PutOn(tape);
        plat::ScopedModalDialogHook wizard([&](plat::Dialog& d) {
          shown = true;
          const auto takeEach = [&](auto* page) {
            using ShapePage = std::remove_pointer_t<decltype(page)>;
            ASSERT_NE(page, nullptr);
            auto* list = page->template Item<plat::ComboBox>(ShapePage::IDC_PROFILES);
            profiles = list->GetCount();
            // The first entry is the user's own size; the others are the file's profiles.
            for (int i = 1; i < list->GetCount(); ++i) {
              const std::size_t said = messages.texts.size();
              ChooseItem(*list, i);
              if (list->GetCurSel() != i || messages.texts.size() != said)
                refused.push_back(std::to_string(type) + ": " + Utf8(list->GetLBText(i)) + SaidSince(said));
            }
          };
          if (type == 3) takeEach(dynamic_cast<CFlagpPage1*>(static_cast<CFlagTypePDlg&>(d).shapePage.get()));
          else takeEach(dynamic_cast<CWrapAroundPage1*>(static_cast<CWrapAroundDlg&>(d).shapePage.get()));
          const std::size_t said = messages.texts.size();
          ClickControl(d.GetDlgItem(plat::IDOK));
          if (d.IsRunning() || messages.texts.size() != said) refused.push_back(std::to_string(type) + ": OK" + SaidSince(said));
        });
        MoveOnto(*menu.GetDlgItem(CWireCableWizard::kPictures[type - 1]));
        ClickControl(menu.GetDlgItem(CWireCableWizard::kPictures[type - 1]));
        app->PumpMessages(3);
      });
      EXPECT_TRUE(shown) << type;
    }
    EXPECT_GT(profiles, 10);
    EXPECT_EQ(refused, std::vector<std::string>{});
  }
}

}  // namespace
