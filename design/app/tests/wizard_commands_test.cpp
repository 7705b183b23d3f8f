// The wizard commands in the running application with stand-in wizards: when each is offered,
// the document each starts on, what OK and cancel leave, and the wizards that refuse or fail.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/document/draw_rect.h"
#include "design/document/tavik_doc.h"
#include "design/shell/model_info.h"
#include "design/shell/setting_table.h"
#include "platform/base/le_bytes.h"
#include "platform/base/path.h"
#include "platform/base/text.h"

namespace {

// What the stand-in wizards do, and what they saw.
struct WizardScript {
  bool accept = true;          // SetResultDocument's answer
  int result = plat::IDOK;     // DoModal's
  bool throwText = false;      // DoModal throws a text for the user
  plat::Rect drawn{};          // a rectangle the wizard puts on its document, when not empty
  CTavikDoc* handed = nullptr;
  int runs = 0;
};

class StandInWizard : public CLabelWizard {
 public:
  StandInWizard(WizardScript& script, CMainFrame& frame) : script_(script), frame_(frame) {}
  bool SetResultDocument(CTavikDoc* doc) override {
    script_.handed = doc;
    return script_.accept;
  }
  int DoModal() override {
    ++script_.runs;
    if (script_.throwText) throw std::runtime_error("The board data is missing.");
    if (!script_.drawn.IsEmpty()) frame_.GetDocument()->AddObject(std::make_unique<CDrawRect>(script_.drawn));
    return script_.result;
  }

 private:
  WizardScript& script_;
  CMainFrame& frame_;
};

std::uint32_t g_wizardsOffered = 3;  // bit 0: the safety-sign wizard, bit 1: the GHS wizard
int FillDefinition(void* record) {
  const plat::ByteSpan r{static_cast<std::uint8_t*>(record), CModelInfo::kRecordSize};
  plat::PutU32(r, 140, 0xFFFFFFFFu);
  plat::PutU32(r, 712, g_wizardsOffered & 1u);         // safety-sign wizard
  plat::PutU32(r, 972, (g_wizardsOffered >> 1) & 1u);  // GHS wizard
  return 256;
}

class WizardCommands : public testing::Test {
 protected:
  void SetUp() override {
    app = StartWithK9Printer(u"TavikWizardTest");
    ASSERT_TRUE(app);
    const auto maker = [this] { return [this]() -> std::unique_ptr<CLabelWizard> {
      return std::make_unique<StandInWizard>(script, frame());
    }; };
    app->m_wizards = {maker(), maker(), maker(), maker()};
  }
  void TearDown() override {
    if (app) app->ExitInstance();
  }
  CMainFrame& frame() { return *app->GetMainFrame(); }
  CTavikDoc& doc() { return *frame().GetDocument(); }
  // A changed label, 300 mm long on a 50 mm tape, with one object.
  void MakeLabel() {
    doc().AddObject(std::make_unique<CDrawRect>(plat::Rect{100, 100, 400, 400}));
    doc().m_pageLength = 3000;
    doc().m_pageWidth = 500;
    doc().UpdatePageUnits();
    doc().SetModifiedFlag(true);
  }

  // The label left is the one File New makes on the printer bound now, not the page MakeLabel set.
  void ExpectTheLabelFileNewMakes() {
    const int length = doc().m_pageLengthMm, width = doc().m_pageWidthMm;
    EXPECT_NE(length, 300) << "the page of the label the wizard started from";
    app->NewDocument();
    EXPECT_EQ(length, doc().m_pageLengthMm);
    EXPECT_EQ(width, doc().m_pageWidthMm);
  }

  TestStore store{"wizard_commands"};
  MessageRecorder messages;
  WizardScript script;
  WizardScript wireScript;  // the wire and cable marking wizard of the start-up offer
  std::unique_ptr<CTavikDesignApp> app;
};

// The program as tavikprinters installs the models offers the GHS wizard on a print-and-cut
// label: the definition it writes says so (MD21).
TEST_F(WizardCommands, TheInstalledModelsOfferTheGhsWizard) {
  EXPECT_TRUE(theApp().IsGhsWizardModel(theApp().m_modelFlags));
  doc().m_outputMode = 4;
  plat::CmdUI ui(ID_GHS_WIZARD);
  frame().UpdateCommand(ui);
  EXPECT_TRUE(ui.enabled());
}

TEST_F(WizardCommands, OfferedForPrintAndCutLabelsOfTheirModels) {
  const auto bit = [](int n) { return ModelFlags{1} << n; };
  struct Case {
    const char* name;
    ModelFlags model;
    std::uint32_t offered;  // the model definition's wizard switches
    int outputMode, layoutMode;
    bool ghs, safety, wire;
  } cases[] = {
      {"print and cut", bit(23), 3, 4, 0, true, true, true},
      {"print only", bit(23), 3, 1, 0, false, false, false},
      {"cut only", bit(23), 3, 2, 0, false, false, false},
      {"layout 1: no wire marking", bit(23), 3, 4, 1, true, true, false},
      {"layout 2", bit(23), 3, 4, 2, true, true, true},
      {"bit 9 has no wizards", bit(9), 3, 4, 0, false, false, false},
      {"bit 10 has no wizards", bit(10), 3, 4, 0, false, false, false},
      {"wizards switched off", bit(23), 0, 4, 0, false, false, true},
      {"only the GHS wizard", bit(23), 2, 4, 0, true, false, true},
      {"only the safety-sign wizard", bit(23), 1, 4, 0, false, true, true},
      {"no wire marking model", bit(1), 3, 4, 0, true, true, false},
  };
  for (const Case& c : cases) {
    g_wizardsOffered = c.offered;
    ASSERT_TRUE(theApp().m_modelInfo.LoadFrom(FillDefinition));
    theApp().m_modelFlags = c.model;
    doc().m_outputMode = c.outputMode;
    doc().m_layoutMode = c.layoutMode;
    const std::pair<unsigned, bool> expected[] = {{ID_GHS_WIZARD, c.ghs},
                                                  {ID_SAFETY_SIGN, c.safety},
                                                  {ID_BOARD_WIZARD, c.safety},
                                                  {ID_WIZARDS_WIRECABLEMARKING, c.wire}};
    for (const auto& [id, enabled] : expected) {
      plat::CmdUI ui(id);
      frame().UpdateCommand(ui);
      EXPECT_EQ(ui.enabled(), enabled) << c.name << ", command " << id;
    }
  }
}

// A fresh installation's user template stores get their first group when their wizard first runs.
TEST_F(WizardCommands, EachWizardFindsAGroupInItsUserTemplateStore) {
  const std::filesystem::path ghs = store.folder() / "RazEzuruzo" / "MyFolder";
  const std::filesystem::path safety = store.folder() / "RirezIvad" / "MyFolder";
  theApp().m_ghsTemplateFolder = plat::FromFileSystemPath(ghs);
  theApp().m_safetySignTemplateFolder = plat::FromFileSystemPath(safety);
  ASSERT_TRUE(frame().RouteCommand(ID_GHS_WIZARD));
  EXPECT_EQ(script.runs, 1);
  EXPECT_TRUE(std::filesystem::is_directory(ghs / "GHS Labels"));
  EXPECT_FALSE(std::filesystem::exists(safety)) << "each store is made by its own wizard";
  ASSERT_TRUE(frame().RouteCommand(ID_SAFETY_SIGN));
  EXPECT_EQ(script.runs, 2);
  EXPECT_TRUE(std::filesystem::is_directory(safety / "Safety Signs"));
}

TEST_F(WizardCommands, GhsWizardBuildsOnAFreshLabelAndACancelLeavesANewOne) {
  for (int result : {plat::IDOK, plat::IDCANCEL}) {
    MakeLabel();
    messages.answer = plat::IDYES;
    messages.ids.clear();
    script = {};
    script.result = result;
    script.drawn = {10, 10, 200, 200};
    ASSERT_TRUE(frame().RouteCommand(ID_GHS_WIZARD));
    EXPECT_EQ(messages.ids, (std::vector<std::uint32_t>{43339})) << "the question before the label is replaced";
    EXPECT_EQ(script.runs, 1);
    if (result == plat::IDOK) {
      ASSERT_EQ(script.handed, &doc()) << "the wizard builds in the label shown";
      EXPECT_EQ(doc().GetObjects().size(), 1u) << "only what the wizard drew";
      EXPECT_FALSE(doc().OnUpdateEditUndo());
    } else {
      EXPECT_TRUE(doc().GetObjects().empty());
      EXPECT_FALSE(doc().IsModified());
      EXPECT_EQ(doc().GetTitle(), u"Untitled");
    }
  }
  // A cancelled safety-sign wizard leaves a new empty label, as File New makes it, not the page
  // of the label it started from.
  MakeLabel();
  doc().SetModifiedFlag(false);
  script = {};
  script.result = plat::IDCANCEL;
  ASSERT_TRUE(frame().RouteCommand(ID_SAFETY_SIGN));
  EXPECT_TRUE(doc().GetObjects().empty());
  ExpectTheLabelFileNewMakes();
}

TEST_F(WizardCommands, SafetySignWizardTakesTheLabelAsItIs) {
  MakeLabel();
  doc().SetModifiedFlag(false);
  CTavikDoc* before = &doc();
  ASSERT_TRUE(frame().RouteCommand(ID_SAFETY_SIGN));
  EXPECT_EQ(script.handed, before);
  EXPECT_EQ(&doc(), before);
  EXPECT_EQ(doc().GetObjects().size(), 1u) << "its objects stay for the wizard";
}

// A plain start arms the start-up offer; the idle handler's pass 10 then runs the safety-sign
// wizard once when WizardStartup is 1, the wire and cable marking wizard once when it is 2 (on a
// model that has both), and neither for 0.
TEST_F(WizardCommands, TheStartUpOfferRunsTheWizardTheSettingNamesOnce) {
  // The program started again on the installed printer, as a user starts it.
  const auto restart = [&](std::uint32_t setting) {
    app->ExitInstance();
    app.reset();
    ASSERT_TRUE(theApp().SetRegSetting(kSetWizardStartup, setting));
    StartupServices services;
    services.tableName = u"TavikWizardTest" + plat::FromUtf8(std::to_string(::getpid()));
    services.showSplash = false;
    services.listenForSymbols = false;
    app = std::make_unique<CTavikDesignApp>(std::vector<std::string>{}, services);
    ASSERT_TRUE(app->InitInstance());
    app->m_wizards.safetySign = [this]() -> std::unique_ptr<CLabelWizard> {
      return std::make_unique<StandInWizard>(script, frame());
    };
    app->m_wizards.wireCable = [this]() -> std::unique_ptr<CLabelWizard> {
      return std::make_unique<StandInWizard>(wireScript, frame());
    };
    script = {};
    wireScript = {};
  };
  struct Case {
    std::uint32_t setting;
    int layoutMode;
    int safetySignRuns, wireRuns;
  };
  for (const Case& c : {Case{0, 0, 0, 0}, Case{1, 0, 1, 0}, Case{2, 0, 0, 1}, Case{2, 1, 0, 0}}) {
    ASSERT_NO_FATAL_FAILURE(restart(c.setting));
    doc().m_outputMode = 4;
    doc().m_layoutMode = c.layoutMode;
    ASSERT_TRUE(theApp().IsSafetySignWizardModel(theApp().m_modelFlags));
    ASSERT_TRUE(theApp().IsWireMarkingModel(theApp().m_modelFlags));
    for (long pass = 0; pass <= 10; ++pass) app->OnIdle(pass);
    app->OnIdle(10);
    EXPECT_EQ(script.runs, c.safetySignRuns) << "WizardStartup " << c.setting << ", layout " << c.layoutMode;
    EXPECT_EQ(wireScript.runs, c.wireRuns) << "WizardStartup " << c.setting << ", layout " << c.layoutMode;
  }
  // A label of another output mode is not offered the wizard, and the offer is spent.
  ASSERT_NO_FATAL_FAILURE(restart(1));
  doc().m_outputMode = 1;
  app->OnIdle(10);
  doc().m_outputMode = 4;
  app->OnIdle(10);
  EXPECT_EQ(script.runs, 0);
}

TEST_F(WizardCommands, RefusalsFailuresAndMissingWizards) {
  // A wizard that refuses the document: its message, the wizard never runs.
  script.accept = false;
  ASSERT_TRUE(frame().RouteCommand(ID_SAFETY_SIGN));
  EXPECT_EQ(script.runs, 0);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts.back(), u"Failed to init safety wizard.");
  ASSERT_TRUE(frame().RouteCommand(ID_GHS_WIZARD));
  EXPECT_EQ(messages.texts.back(), u"Failed to init ghs wizard.");

  // The board wizard's own error text reaches the user.
  script = {};
  script.throwText = true;
  ASSERT_TRUE(frame().RouteCommand(ID_BOARD_WIZARD));
  EXPECT_EQ(messages.texts.back(), u"The board data is missing.");

  // A finished board fits the page 0.9 mm beyond its farthest object.
  script = {};
  script.drawn = {0, 0, 2000, 500};
  ASSERT_TRUE(frame().RouteCommand(ID_BOARD_WIZARD));
  EXPECT_EQ(doc().m_pageLength, 2009 + 20) << "the page fit adds its margin along the tape";

  // Without a wizard the label is left new and empty, as after a cancel.
  MakeLabel();
  doc().SetModifiedFlag(false);
  app->m_wizards = {};
  ASSERT_TRUE(frame().RouteCommand(ID_SAFETY_SIGN));
  EXPECT_TRUE(doc().GetObjects().empty());
  ExpectTheLabelFileNewMakes();
  ASSERT_TRUE(frame().RouteCommand(ID_WIZARDS_WIRECABLEMARKING));
}

}  // namespace
