// The arrangement commands and the rulers in the running program: commands sent to the main frame
// by id reach the layout view, each change is one undo step that gives back the saved label, and
// the rulers beside the view follow its scroll and the cursor at the application's idle passes.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/document/draw_rect.h"
#include "design/document/group_frame.h"
#include "design/document/tavik_doc.h"
#include "design/text/draw_text.h"
#include "design/view/dialogs/arrange_dlg.h"
#include "design/view/tavik_view.h"
#include "platform/base/text.h"
#include "platform/ui/dialog.h"

namespace {

namespace fs = std::filesystem;

// A fixture that starts the whole program for each test and keeps borrowed pointers to its frame,
// view and document. They belong to the program and are valid from the end of SetUp until
// TearDown.
class RunningProgram : public testing::Test {
 protected:
  void SetUp() override {
    store_ = std::make_unique<TestStore>("arrange");
    // The definition and the discovery below name the same model, bit 23, so the program finds
    // what is installed without asking a real spooler.
    store_->InstallModelDefinition(ModelFlags{1} << 23);
    StartupServices services;
    services.discoverPrinters = [] { return ModelFlags{1} << 23; };
    services.applyModelPrinter = [](std::uint64_t) {};
    services.tableName = u"TavikArrangeTest" + plat::FromUtf8(std::to_string(::getpid()));
    services.showSplash = false;
    services.listenForSymbols = false;
    app_ = std::make_unique<CTavikDesignApp>(std::vector<std::string>{}, services);
    // A failed ASSERT in SetUp makes Google Test skip the test body, so the tests can use the
    // pointers unchecked. TearDown still runs.
    ASSERT_TRUE(app_->InitInstance());
    frame_ = app_->GetMainFrame();
    view_ = frame_->GetLayoutView();
    ASSERT_NE(view_, nullptr);
    doc_ = view_->GetDocument();
  }
  void TearDown() override {
    // The pointer is null if SetUp stopped before making the program.
    if (app_) app_->ExitInstance();
  }

  // Sends the message straight to the frame, so the command has been handled when this returns. It
  // does not look at whether the command is enabled; the tests ask Enabled for that.
  void Command(unsigned id) { frame_->SendMessage(plat::WM_COMMAND, id); }
  // Asks the frame's update handler, as a menu or bar would, and reads back the state it left.
  bool Enabled(unsigned id) {
    plat::CmdUI ui(id);
    frame_->UpdateCommand(ui);
    return ui.enabled();
  }
  // Saving also empties the undo history, which the arrangement test relies on to count the steps
  // of one command.
  std::vector<char> SavedFile(const std::string& name) {
    const fs::path path = store_->folder() / name;
    doc_->SaveToFile(path);
    return ReadBytes(path);
  }
  // The document takes ownership, and the returned pointer is only borrowed. Adding this way
  // records no undo step.
  CFrame* Add(std::unique_ptr<CFrame> obj) { return doc_->AddObject(std::move(obj)); }

  // Members are destroyed from last to first, so the program goes before the recorder and the
  // store it uses.
  std::unique_ptr<TestStore> store_;
  MessageRecorder messages_;
  std::unique_ptr<CTavikDesignApp> app_;
  CMainFrame* frame_ = nullptr;
  CTavikView* view_ = nullptr;
  CTavikDoc* doc_ = nullptr;
};

// Three objects of different kinds and sizes are used, so that each command really changes
// something and the undo has a difference to take back.
TEST_F(RunningProgram, ArrangementCommandsByIdAreOneUndoStepEach) {
  auto rect = std::make_unique<CDrawRect>(plat::Rect{0, 0, 101, 50});
  rect->m_nShapeKind = CDrawRect::kRectangle;
  Add(std::move(rect));
  auto ellipse = std::make_unique<CDrawRect>(plat::Rect{10, 100, 21, 160});
  ellipse->m_nShapeKind = CDrawRect::kEllipse;
  Add(std::move(ellipse));
  Add(std::make_unique<CDrawText>(plat::Rect{300, 200, 500, 260}));

  // Nothing is selected yet, so there is nothing to align.
  EXPECT_FALSE(Enabled(ID_ARRANGE_LEFT));
  Command(ID_EDIT_SELECT_ALL);
  ASSERT_EQ(view_->m_selection.size(), 3u);

  // Answers the dialog of the horizontal arrangement with OK and its default values. Any other
  // dialog type fails; that ASSERT leaves only the callback, not the test.
  plat::ScopedModalDialogHook hook([](plat::Dialog& d) {
    ASSERT_NE(dynamic_cast<CArrangeHorzDlg*>(&d), nullptr);
    d.ClickButton(plat::IDOK);
  });
  const unsigned commands[] = {ID_ARRANGE_LEFT, ID_ARRANGE_LR_CENTER, ID_ARRANGE_RIGHT, ID_ARRANGE_UP,
                               ID_ARRANGE_UD_CENTER, ID_ARRANGE_DOWN, ID_ARRANGE_HORZ, ID_OBJECT_GROUP,
                               ID_MIRROR, ID_ROTATE};
  for (unsigned id : commands) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(Enabled(id));
    // The save comes before the command for two reasons: it gives the bytes to compare with, and
    // it clears the history so that the undo found afterwards is this command's own.
    const auto before = SavedFile("before.lpb");
    ASSERT_FALSE(doc_->OnUpdateEditUndo());
    Command(id);
    EXPECT_TRUE(doc_->OnUpdateEditUndo()) << "an undo step";
    doc_->OnEditUndo();
    EXPECT_FALSE(doc_->OnUpdateEditUndo()) << "one step only";
    // Comparing whole files covers each saved property of the label, not just the positions.
    EXPECT_EQ(SavedFile("after.lpb"), before);
    // Undo put copies in place; the view selects them all again.
    Command(ID_EDIT_SELECT_ALL);
  }
  // The geometry the view gives (one case; the view's tests hold the tables).
  Command(ID_ARRANGE_LR_CENTER);
  // The objects span 0 to 500 across, so the middle is 250. The ellipse is 11 wide and goes from
  // 245 to 256, while its top and bottom stay at 100 and 160.
  EXPECT_EQ(doc_->GetObjects()[1]->m_rcPosition, (plat::Rect{245, 100, 256, 160}));
  // Group: one object, front-most; order commands need exactly that one.
  Command(ID_OBJECT_GROUP);
  ASSERT_EQ(doc_->GetObjects().size(), 1u);
  EXPECT_NE(dynamic_cast<CGroupFrame*>(doc_->GetObjects()[0].get()), nullptr);
  EXPECT_TRUE(Enabled(ID_ORDER_TOP));
  EXPECT_TRUE(Enabled(ID_OBJECT_UN_GROUP));
  Command(ID_OBJECT_UN_GROUP);
  EXPECT_EQ(doc_->GetObjects().size(), 3u);
  // Ungrouping leaves the three parts selected, which is why the delete below needs no new
  // selection.
  EXPECT_EQ(view_->m_selection.size(), 3u);
  Command(ID_EDIT_DELETE);
  EXPECT_TRUE(doc_->GetObjects().empty());
  EXPECT_FALSE(Enabled(ID_EDIT_SELECT_ALL));
}

// Walks one deletion back and forth and checks at each stop which of the two commands is offered.
TEST_F(RunningProgram, UndoAndRedoByIdTakeBackAndRedoTheLastStep) {
  EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
  EXPECT_FALSE(Enabled(ID_EDIT_REDO));
  Add(std::make_unique<CDrawRect>(plat::Rect{0, 0, 101, 50}));
  Command(ID_EDIT_SELECT_ALL);
  Command(ID_EDIT_DELETE);
  ASSERT_TRUE(doc_->GetObjects().empty());
  ASSERT_TRUE(Enabled(ID_EDIT_UNDO));
  EXPECT_FALSE(Enabled(ID_EDIT_REDO));
  Command(ID_EDIT_UNDO);
  ASSERT_EQ(doc_->GetObjects().size(), 1u);
  EXPECT_EQ(doc_->GetObjects()[0]->m_rcPosition, (plat::Rect{0, 0, 101, 50}));
  // The deletion was the only step: adding the rectangle straight to the document, and selecting
  // it, left none.
  EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
  ASSERT_TRUE(Enabled(ID_EDIT_REDO));
  Command(ID_EDIT_REDO);
  EXPECT_TRUE(doc_->GetObjects().empty());
  EXPECT_TRUE(Enabled(ID_EDIT_UNDO));
  // Saving ends the history, as it always has.
  SavedFile("saved.lpb");
  EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
}

TEST_F(RunningProgram, RulersBesideTheViewFollowScrollAndCursorAtIdle) {
  CRulerBar& horz = frame_->m_wndRuler;
  CRulerBarVert& vert = frame_->m_wndRulerVert;
  ASSERT_TRUE(horz.IsWindowVisible());
  ASSERT_TRUE(vert.IsWindowVisible());
  // These are screen rectangles, taken once. Scrolling moves the content and not the windows, so
  // they stay valid for the checks after it.
  const plat::Rect h = horz.GetWindowRect(), v = vert.GetWindowRect(), pane = view_->GetWindowRect();
  EXPECT_EQ(h.bottom, pane.top);
  EXPECT_EQ(v.right, pane.left);
  EXPECT_EQ(h.left, pane.left);

  // A long page gives the view room to scroll by 200 pixels; the initial update is run again to
  // take up the new length.
  doc_->m_pageLength = 8000;
  view_->OnInitialUpdate();
  // The rulers are brought up to date in the idle pass, so each change in this test needs one
  // before the ruler is read.
  app_->OnIdle(0);
  // Gives a pixel column inside the ruler. Adding the ruler's left edge turns it into a screen
  // position that can be compared with the view's.
  auto column = [&](int x) { return horz.RulerMapping(*view_).ToDevice({x, 0}).x; };
  // One inch: a tick under the view's column of that position.
  EXPECT_EQ(h.left + column(254), pane.left + view_->DocToClient(plat::Point{254, 0}).x);
  EXPECT_EQ(horz.Picture().GetPixel(column(254), 24), 0x000000u);

  view_->ScrollToDevicePos(200, 0);
  app_->OnIdle(0);
  // Positions count 254 to the inch, so 762 is three inches. At 96 pixels an inch with the page
  // starting 50 pixels in, that is 50 + 288 - 200 = 138.
  EXPECT_EQ(column(762), 50 + 3 * 96 - 200) << "three inches";
  EXPECT_EQ(h.left + column(762), pane.left + view_->DocToClient(plat::Point{762, 0}).x);
  EXPECT_EQ(horz.Picture().GetPixel(column(762), 24), 0x000000u);

  view_->OnMouseMove(0, {300, 120});
  app_->OnIdle(0);
  // The marker is looked up through the document position the view stored, not through pixel 300,
  // so rounding between the two cannot miss it.
  const int x = view_->m_ptCursorDoc.x;
  // The lowest byte of a COLORREF is red, so 0x0000FF is pure red and not blue.
  EXPECT_EQ(horz.Picture().GetPixel(column(x), 12), 0x0000FFu) << "the red marker on the page band";

  // The preview hides the rulers with the other bars and brings them back.
  frame_->ShowBars(0);
  EXPECT_FALSE(horz.IsShownFlag());
  EXPECT_FALSE(vert.IsShownFlag());
  frame_->ShowBars(1);
  EXPECT_TRUE(horz.IsShownFlag());
  EXPECT_TRUE(vert.IsShownFlag());
}

}  // namespace
