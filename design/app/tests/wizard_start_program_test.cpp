// Where a user starts the wizards, in the running program over the models tavikprinters installs:
// each wizard's ribbon button follows its command's rule and a click on it opens the wizard; a
// start with the safety-sign wizard as the start-up choice offers it only after Product Label
// Setup is done, on the label that set up; a File New that arrives while a wizard runs leaves the
// wizard its label; the faces of the tool drop-downs do what their commands do.

#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "design/app/splash_wnd.h"
#include "design/app/tests/k9_program.h"
#include "design/app/tests/user_input.h"
#include "design/document/draw_tool.h"
#include "design/printing/dialogs/new_sheet_dlg.h"
#include "design/shell/setting_table.h"
#include "design/view/tools/draw_tools.h"
#include "design/wiremarking/wire_cable_wizard.h"
#include "design/wizards/ghs/ghs_wizard_dlg.h"
#include "design/wizards/signs/board/board_wizard_dlg.h"
#include "design/wizards/signs/safety/safety_marking_pages.h"
#include "design/wizards/signs/safety/safety_start_page.h"
#include "design/wizards/signs/safety/safety_wizard_dlg.h"
#include "platform/base/path.h"
#include "platform/ui/dialog.h"

namespace {

using namespace std::chrono_literals;

// Closes a wizard as its user does: its Cancel button, else (a frame without one) its close box.
void CloseWizard(plat::Dialog& d) {
  if (plat::Control* cancel = d.GetDlgItem(plat::IDCANCEL); cancel != nullptr && cancel->IsWindowVisible())
    ClickControl(cancel);
  if (d.IsRunning()) d.widget()->close();
  EXPECT_FALSE(d.IsRunning());
}

class WizardStartProgram : public K9Program {
 protected:
  WizardStartProgram() : K9Program("wizard_start_program") {}
  void SetUp() override {
    K9Program::SetUp();
    theApp().m_safetySignTemplateFolder = plat::FromFileSystemPath(store.folder() / "Signs");
    theApp().m_ghsTemplateFolder = plat::FromFileSystemPath(store.folder() / "Ghs");
    messages.answer = plat::IDNO;
  }
};

TEST_F(WizardStartProgram, EachWizardStandsOnTheRibbonUnderItsRuleAndAClickOpensIt) {
  struct Case {
    unsigned id;
    const char* name;
    std::function<bool(plat::Dialog&)> opened;
  } const cases[] = {
      {ID_GHS_WIZARD, "GHS", [](plat::Dialog& d) { return dynamic_cast<CGhsWizardDlg*>(&d) != nullptr; }},
      {ID_SAFETY_SIGN, "safety sign", [](plat::Dialog& d) { return dynamic_cast<CSafetyWizardDlg*>(&d) != nullptr; }},
      {ID_BOARD_WIZARD, "board", [](plat::Dialog& d) { return dynamic_cast<CBoardWizardDlg*>(&d) != nullptr; }},
      {ID_WIZARDS_WIRECABLEMARKING, "wire", [](plat::Dialog& d) { return dynamic_cast<CWireCableWizard*>(&d) != nullptr; }},
  };
  frame().ShowWindow(plat::SW_SHOW);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QToolButton* button = RibbonButton(frame(), c.id);
    ASSERT_NE(button, nullptr) << "on the ribbon";
    // Greyed on a print-only label, offered on a print-and-cut one.
    doc().m_outputMode = 1;
    app->PumpMessages(3);
    frame().OnIdleUpdateCmdUI();
    EXPECT_FALSE(button->isEnabled());
    doc().m_outputMode = 4;
    frame().OnIdleUpdateCmdUI();
    EXPECT_TRUE(button->isEnabled());
    bool opened = false;
    {
      plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
        opened = c.opened(d);
        EXPECT_TRUE(opened) << "dialog " << d.templateId();
        CloseWizard(d);
      });
      ClickRibbon(frame(), c.id);
    }
    EXPECT_TRUE(opened);
  }
  // The wizard buttons stand beside each other on the File tab, in the Wizard panel.
  const plat::RibbonElement* ghs = frame().m_wndRibbonBar.layout().FindElement(ID_GHS_WIZARD);
  ASSERT_NE(ghs, nullptr);
  for (const auto& category : frame().m_wndRibbonBar.layout().categories)
    for (const auto& panel : category.panels)
      for (const auto& e : panel.elements)
        if (e.id == ID_SAFETY_SIGN || e.id == ID_BOARD_WIZARD) {
          EXPECT_EQ(category.caption, u"File");
          EXPECT_EQ(panel.caption, u"Wizard");
        }
  EXPECT_TRUE(messages.texts.empty()) << plat::ToUtf8(messages.texts.front());
}

// What the README and tavikprinters --help say: every model the tool installs offers every wizard
// on a print-and-cut label, and the wire marking not on a label of several strips.
TEST_F(WizardStartProgram, EveryModelTheToolInstallsOffersEveryWizard) {
  for (int bit : {23, 22, 24, 11}) {
    theApp().m_modelFlags = ModelFlags{1} << bit;
    for (int layout : {0, 1}) {
      doc().m_outputMode = 4;
      doc().m_layoutMode = layout;
      for (unsigned id : {ID_GHS_WIZARD, ID_SAFETY_SIGN, ID_BOARD_WIZARD, ID_WIZARDS_WIRECABLEMARKING}) {
        plat::CmdUI ui(id);
        frame().UpdateCommand(ui);
        EXPECT_EQ(ui.enabled(), layout == 0 || id != ID_WIZARDS_WIRECABLEMARKING) << "bit " << bit << ", command " << id;
      }
    }
  }
}

// A File New that reaches the window while a wizard runs (one posted before it opened) changes
// nothing: the wizard goes on building in the label shown.
TEST_F(WizardStartProgram, AFileNewWhileAWizardRunsLeavesTheWizardItsLabel) {
  frame().ShowWindow(plat::SW_SHOW);
  doc().m_outputMode = 4;
  bool ran = false;
  {
    plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
      auto* wizard = dynamic_cast<CSafetyWizardDlg*>(&d);
      ASSERT_NE(wizard, nullptr);
      ran = true;
      // Product Label Setup of a new label would be a window the test did not expect.
      frame().PostMessage(plat::WM_COMMAND, ID_FILE_NEW);
      app->PumpMessages(3);
      ASSERT_EQ(wizard->GetResultDocument(), &doc()) << "the wizard's label is the one shown";
      ClickControl(wizard->CurrentPage()->GetDlgItem(CSafetySignStartPage::IDC_MARKING));
      EXPECT_FALSE(doc().GetObjects().empty()) << "the marking template is in the label shown";
      EXPECT_NE(dynamic_cast<CSafetySignMarkingOpenPage*>(wizard->CurrentPage()), nullptr);
      EXPECT_EQ(wizard->GetResultDocument(), &doc());
      CloseWizard(d);
    });
    ClickRibbon(frame(), ID_SAFETY_SIGN);
  }
  EXPECT_TRUE(ran);
}

// The faces of the Select and Text Options drop-downs choose their tools as their menus' first
// items do; Select Shape's face has no command and opens its menu.
TEST_F(WizardStartProgram, TheToolDropDownsFacesDoWhatTheirCommandsDo) {
  frame().ShowWindow(plat::SW_SHOW);
  CDrawTool::s_nCurrentShape = 0;
  EXPECT_FALSE(ClickRibbon(frame(), ID_TEXTBOX_MENU)) << "the face is no menu";
  EXPECT_EQ(CDrawTool::s_nCurrentShape, 1) << "the text box tool";
  EXPECT_FALSE(ClickRibbon(frame(), ID_SELECT_MENU));
  EXPECT_EQ(CDrawTool::s_nCurrentShape, 0) << "the select tool";
  EXPECT_TRUE(ClickRibbon(frame(), 33026)) << "Select Shape's face opens its menu";
  EXPECT_EQ(CDrawTool::s_nCurrentShape, 0);
}

// A start as a user makes it, the safety-sign wizard chosen for start-up: the start-up picture,
// then Product Label Setup for the new label; the wizard opens once that is done, on the label set
// up, and builds in it.
class StartupWizardProgram : public K9Program {
 protected:
  StartupWizardProgram() : K9Program("startup_wizard_program") {}
  void SetUp() override {
    // The start-up choice as Basic Configuration stores it, in a store the program has made.
    K9Program::SetUp();
    ASSERT_TRUE(theApp().SetRegSetting(kSetWizardStartup, 1));
    Stop();
    theApp().m_safetySignTemplateFolder = plat::FromFileSystemPath(store.folder() / "Signs");
    StartupServices services;
    services.tableName = u"TavikStartupWizard" + plat::FromUtf8(std::to_string(::getpid()));
    services.listenForSymbols = false;
    app = std::make_unique<CTavikDesignApp>(std::vector<std::string>{}, services);
    ASSERT_TRUE(app->InitInstance());
  }
  void TearDown() override {
    CSplashWnd::EnableSplashScreen(false);
    CSplashWnd::SetPostFileNew(false);
    K9Program::TearDown();
  }
};

TEST_F(StartupWizardProgram, TheWizardWaitsForProductLabelSetupAndBuildsInTheLabelSetUp) {
  ASSERT_NE(CSplashWnd::c_pSplashWnd, nullptr) << "a plain start shows its picture";
  messages.answer = plat::IDNO;
  std::vector<std::string> order;
  bool wizardDone = false;
  plat::ScopedModalDialogHook hook([&](plat::Dialog& d) {
    if (dynamic_cast<CNewSheetDlg*>(&d) != nullptr) {
      order.push_back("setup");
      EXPECT_EQ(CSplashWnd::c_pSplashWnd, nullptr) << "after the start-up picture";
      // The user takes a moment over the dialog; the program goes idle meanwhile.
      QTest::qWait(400);
      ClickControl(d.GetDlgItem(plat::IDOK));
      EXPECT_FALSE(d.IsRunning());
      return;
    }
    auto* wizard = dynamic_cast<CSafetyWizardDlg*>(&d);
    if (wizard == nullptr) {
      ADD_FAILURE() << "dialog " << d.templateId() << " at start-up";
      return;
    }
    order.push_back("wizard");
    EXPECT_EQ(doc().m_outputMode, 4) << "the label as Product Label Setup left it";
    EXPECT_EQ(wizard->GetResultDocument(), &doc());
    {
      ClickControl(wizard->CurrentPage()->GetDlgItem(CSafetySignStartPage::IDC_MARKING));
    }
    EXPECT_FALSE(doc().GetObjects().empty()) << "the marking template is in the label shown";
    EXPECT_NE(dynamic_cast<CSafetySignMarkingOpenPage*>(wizard->CurrentPage()), nullptr) << "the marking templates";
    CloseWizard(d);
    wizardDone = true;
  });
  // The program's own loop, ended once the wizard has gone, or after a minute whatever happened.
  QTimer done;
  QObject::connect(&done, &QTimer::timeout, [&] {
    if (wizardDone && !plat::IsModalWindowOpen()) app->Quit(0);
  });
  done.start(50);
  // A timer of this test's own: it goes with the test instead of firing in a later one.
  QTimer giveUp;
  giveUp.setSingleShot(true);
  QObject::connect(&giveUp, &QTimer::timeout, [&] {
    ADD_FAILURE() << "the start-up did not end";
    QApplication::closeAllWindows();
    app->Quit(1);
  });
  giveUp.start(60s);
  EXPECT_EQ(app->Run(), 0);
  app.reset();
  EXPECT_EQ(order, (std::vector<std::string>{"setup", "wizard"}));
}

}  // namespace
