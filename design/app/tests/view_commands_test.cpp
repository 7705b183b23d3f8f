// The layout view's colour, properties and context-menu commands in the running program: the
// colour bar's swatches colour the selection and carry the mark, the process colours open and
// close on the bar, the right button's menu runs the chosen command, and the custom colours
// are offered only where the model has them.

#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/app_test_support.h"
#include "design/bordertext/draw_frame_text.h"
#include "design/document/object_traits.h"
#include "design/document/dialogs/rect_dlg.h"
#include "design/document/draw_rect.h"
#include "design/document/status_bar_frame.h"
#include "design/document/tavik_doc.h"
#include "design/numbering/place_copy_dlg.h"
#include "design/view/tavik_view.h"
#include "platform/base/local_time.h"
#include "platform/base/text.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "platform/ui/tests/window_press.h"

namespace {

constexpr ModelFlags Bit(int b) { return ModelFlags{1} << b; }

CDrawRect* AddRect(CTavikView& view, const plat::Rect& r) {
  auto rect = std::make_unique<CDrawRect>(r);
  rect->m_nShapeKind = CDrawRect::kRectangle;
  auto* raw = static_cast<CDrawRect*>(view.GetDocument()->AddObject(std::move(rect)));
  view.Select(raw, false, true);
  return raw;
}

void ClickSwatch(StartedApp& run, unsigned id) {
  CColorSwatch* swatch = run.frame().m_wndColorBar.GetSwatch(id);
  ASSERT_NE(swatch, nullptr);
  plat::test::PressAt(swatch->widget());
  run.app->PumpMessages(5);
}

TEST(ViewCommands, SwatchesColourTheSelectionAndTheProcessColoursOpenOnTheBar) {
  StartedApp run("view_colours", Bit(23));
  ASSERT_TRUE(run.started);
  CMainFrame& frame = run.frame();
  CTavikView& view = *frame.GetLayoutView();
  CTavikDoc& doc = *frame.GetDocument();
  doc.m_outputMode = 1;
  CDrawRect* rect = AddRect(view, {100, 100, 400, 300});

  ClickSwatch(run, 32841);  // red
  EXPECT_EQ(rect->m_nColorIndex, 2);
  EXPECT_EQ(view.m_nCurColor, 2);
  EXPECT_TRUE(frame.m_wndColorBar.GetSwatch(32841)->m_marked);
  EXPECT_FALSE(frame.m_wndColorBar.GetSwatch(32840)->m_marked);
  EXPECT_TRUE(doc.OnUpdateEditUndo());

  // The process colours: shown by their command, chosen on the bar, closed by its button.
  ASSERT_TRUE(frame.RouteCommand(ID_COLOR_CMYK));
  EXPECT_TRUE(frame.m_wndColorBar.AreColorButtonsShown());
  EXPECT_TRUE(frame.m_wndColorBar.IsControlShown(1771));
  ClickSwatch(run, 1771);
  EXPECT_EQ(rect->m_nColorIndex, 12);
  EXPECT_EQ(rect->m_bCmykPrint, 1);
  EXPECT_TRUE(frame.m_wndColorBar.GetSwatch(1771)->m_marked);
  ClickSwatch(run, 1786);
  EXPECT_FALSE(frame.m_wndColorBar.AreColorButtonsShown());
  EXPECT_FALSE(frame.m_wndColorBar.IsControlShown(1771));
  EXPECT_TRUE(frame.m_wndColorBar.GetSwatch(32856)->m_marked) << "a process colour marks the process button";

  // Process colours cannot be chosen where the frame refuses them (a picture selected) or the
  // model has none; they close again by their own command.
  ASSERT_TRUE(frame.RouteCommand(ID_COLOR_CMYK));
  ASSERT_TRUE(frame.RouteCommand(ID_COLOR_CMYK));
  EXPECT_FALSE(frame.m_wndColorBar.AreColorButtonsShown());
  for (auto [model, allowed, expected] : {std::tuple{Bit(23), 1, true}, std::tuple{Bit(23), 0, false},
                                          std::tuple{Bit(22), 1, false}}) {
    theApp().m_modelFlags = model;
    frame.m_processColorAllowed = allowed;
    plat::CmdUI ui(ID_COLOR_CMYK);
    frame.UpdateCommand(ui);
    EXPECT_EQ(ui.enabled(), expected) << std::hex << model << " " << allowed;
  }
  theApp().m_modelFlags = Bit(23);
  frame.m_processColorAllowed = 1;

  // A cut-only document takes no ink: the commands are off.
  doc.m_outputMode = 2;
  plat::CmdUI red(32841);
  frame.UpdateCommand(red);
  EXPECT_FALSE(red.enabled());
  plat::CmdUI cmyk(ID_COLOR_CMYK);
  frame.UpdateCommand(cmyk);
  EXPECT_FALSE(cmyk.enabled());
}

TEST(ViewCommands, TheRightButtonMenuRunsTheChosenCommand) {
  StartedApp run("view_menu", Bit(23));
  ASSERT_TRUE(run.started);
  CMainFrame& frame = run.frame();
  CTavikView& view = *frame.GetLayoutView();
  CDrawRect* rect = AddRect(view, {100, 100, 400, 300});
  view.Select(nullptr, false, true);
  std::vector<int> states;
  plat::ScopedPopupMenuHook menu([&](const plat::Menu& shown) {
    states = {shown.GetMenuState(ID_OBJECT_PROPERTY), shown.GetMenuState(ID_OBJECT_CHN_CUTF)};
    return ID_OBJECT_PROPERTY;
  });
  int rectDialogs = 0;
  plat::ScopedModalDialogHook dialogs([&](plat::Dialog& d) {
    rectDialogs += dynamic_cast<CRectDlg*>(&d) != nullptr;
    d.EndDialog(plat::IDCANCEL);
  });
  const plat::Point p = view.DocToClient(plat::Point{200, 200});
  plat::test::PressAt(view.widget(), QPoint(p.x, p.y), Qt::NoModifier, Qt::RightButton);
  EXPECT_EQ(view.m_selection, std::vector<CFrame*>{rect});
  EXPECT_EQ(states, (std::vector<int>{0, 0})) << "Properties and Convert to Cut on for one rectangle";
  EXPECT_EQ(rectDialogs, 1);

  // Items of other commands only route by id: Align Left from the menu aligns the selection.
  CDrawRect* other = AddRect(view, {600, 500, 800, 700});
  view.Select(rect, true, true);
  plat::ScopedPopupMenuHook align([&](const plat::Menu& shown) {
    states = {shown.GetMenuState(32821), shown.GetMenuState(32818)};
    return 32821u;
  });
  plat::test::PressAt(view.widget(), QPoint(p.x, p.y), Qt::NoModifier, Qt::RightButton);
  EXPECT_EQ(view.m_selection.size(), 2u) << "a selected object keeps the selection";
  EXPECT_EQ(states, (std::vector<int>{0, int(plat::MF_GRAYED)})) << "Align Left on, the order items off";
  EXPECT_EQ(other->m_rcPosition.left, 100);
  EXPECT_TRUE(run.frame().GetDocument()->OnUpdateEditUndo());
}

// Properties counts the lines a bordered text box that breaks its own lines shows, broken again
// at its width: a box whose new text wraps into several lines is a multi-line text beside a
// one-line box, so Properties is greyed for the two; a box that breaks no lines keeps its one line.
TEST(ViewCommands, PropertiesCountsTheLinesABorderedBoxWrapsItsTextTo) {
  StartedApp run("view_wrap", Bit(23));
  ASSERT_TRUE(run.started);
  CMainFrame& frame = run.frame();
  CTavikView& view = *frame.GetLayoutView();
  const auto box = [&](const plat::Rect& r, int autoBreak) {
    auto t = std::make_unique<CDrawFrameText>(r);
    t->m_strFaceName = u"Liberation Sans";
    t->m_nCharHeight = 40;
    t->m_bAutoLineBreak = autoBreak;
    t->SetText(u"Lot");
    t->RecalcLayout();
    return static_cast<CDrawFrameText*>(view.GetDocument()->AddObject(std::move(t)));
  };
  for (const int autoBreak : {1, 0}) {
    SCOPED_TRACE(autoBreak);
    const std::vector<CFrame*> earlier = view.GetSelection();
    view.Select(nullptr, false, true);
    view.GetDocument()->RemoveObjects(earlier);
    CDrawFrameText* changed = box({100, 100, 400, 300}, autoBreak);
    CDrawFrameText* other = box({600, 100, 900, 300}, autoBreak);
    // New text, far wider than the box: a box that breaks its lines shows it on several lines
    // from the next paint on.
    changed->SetText(u"Lot 2207 of wild flower honey from the north");
    ASSERT_LT(TextLineCount(changed), 2) << "the count of the text before";
    view.Select(changed, false, true);
    view.Select(other, true, true);
    plat::CmdUI properties(ID_OBJECT_PROPERTY);
    frame.UpdateCommand(properties);
    EXPECT_EQ(properties.enabled(), autoBreak == 0);
    EXPECT_EQ(TextLineCount(changed) >= 2, autoBreak == 1);
  }
}

TEST(ViewCommands, CustomColoursAreOfferedOnlyWhereTheModelHasThemAndBothSettingsAreLogged) {
  for (ModelFlags model : {Bit(23), Bit(32)}) {
    StartedApp run("view_custom", model);
    ASSERT_TRUE(run.started);
    plat::CmdUI custom(ID_CUSTOM_COLOR_SETTING);
    run.frame().UpdateCommand(custom);
    EXPECT_EQ(custom.enabled(), model == Bit(32)) << std::hex << model;
  }
  StartedApp run("view_settings_log", Bit(32));
  ASSERT_TRUE(run.started);
  plat::ScopedModalDialogHook cancel([](plat::Dialog& d) { d.EndDialog(plat::IDCANCEL); });
  ASSERT_TRUE(run.frame().RouteCommand(ID_CUSTOM_COLOR_SETTING));
  ASSERT_TRUE(run.frame().RouteCommand(ID_DEFAULT_SETTING));
  std::ifstream in(theApp().m_commandLog.FilePath(plat::GetLocalTime()), std::ios::binary);
  const std::string log{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(log.find(",ID_CUSTOM_COLOR_SETTING,"), std::string::npos) << log;
  EXPECT_NE(log.find(",ID_DEFAULT_SETTING,"), std::string::npos) << log;
}

// The tool bar's Serial Numbering/Auto Copy button opens its pop-up under itself, the items
// greyed by their rules; Auto Copy chosen there runs, and a layout of more than a hundred copies
// shows its progress in the status bar while it is built, one of a hundred does not.
TEST(ViewCommands, TheSequenceRepeatButtonOffersTheCopyCommandsAndLargeLayoutsShowTheirProgress) {
  StartedApp run("view_sequence_menu", Bit(23));
  ASSERT_TRUE(run.started);
  CMainFrame& frame = run.frame();
  frame.ShowWindow(plat::SW_SHOW);
  frame.m_wndToolBar.ShowBar(true);
  run.app->PumpMessages(5);
  CTavikView& view = *frame.GetLayoutView();
  CTavikDoc& doc = *frame.GetDocument();
  auto* button = frame.m_wndToolBar.widget()->findChild<QToolButton*>("32917");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isVisible());
  plat::StatusBar& bar = *dynamic_cast<CStatusBarFrame&>(frame).GetStatusBar();
  AddRect(view, {0, 0, 20, 20});

  struct Case {
    int copies;
    bool progress;
  };
  for (const Case c : {Case{100, false}, Case{101, true}}) {
    SCOPED_TRACE(c.copies);
    bar.SetPaneText(ID_STATUS_LABEL, u"");
    bar.SetProgressRange(ID_STATUS_PROGRESS, 0, 1);
    bar.SetProgressPos(ID_STATUS_PROGRESS, 0);
    std::vector<int> states;
    plat::Point shownAt;
    plat::ScopedPopupMenuHook menu([&](const plat::Menu& shown) {
      states = {shown.GetMenuState(32907), shown.GetMenuState(32915), shown.GetMenuState(32916)};
      shownAt = shown.TrackedAt();
      return 32915u;
    });
    plat::ScopedModalDialogHook dialogs([&](plat::Dialog& d) {
      ASSERT_NE(dynamic_cast<CPlaceCopyDlg*>(&d), nullptr) << d.templateId();
      d.SetDlgItemText(CPlaceCopyDlg::IDC_COPIES, plat::Format(u"%d", c.copies));
      plat::test::PressAt(d.GetDlgItem(plat::IDOK)->widget());
    });
    run.app->OnIdle(0);  // the tool bar's buttons follow the selection
    ASSERT_TRUE(button->isEnabled());
    plat::test::PressAt(button);
    run.app->PumpMessages(5);
    const QPoint under = button->mapToGlobal(QPoint(0, button->height()));
    EXPECT_EQ(shownAt, (plat::Point{under.x(), under.y()}));
    EXPECT_EQ(states, (std::vector<int>{int(plat::MF_GRAYED), 0, int(plat::MF_GRAYED)}))
        << "a rectangle has no number and no record";
    EXPECT_EQ(doc.GetObjects().size(), std::size_t(c.copies));
    EXPECT_EQ(bar.GetPaneText(ID_STATUS_LABEL), c.progress ? u"Creating Layout..." : u"");
    EXPECT_EQ(bar.GetProgressMax(ID_STATUS_PROGRESS), c.progress ? 102 : 1);
    EXPECT_EQ(bar.GetProgressPos(ID_STATUS_PROGRESS), c.progress ? 101 : 0);
    EXPECT_FALSE(bar.IsPaneVisible(ID_STATUS_LABEL)) << "hidden again when the layout is done";
    EXPECT_FALSE(bar.IsPaneVisible(ID_STATUS_PROGRESS));
    // One copy selected for the next round.
    view.Select(doc.GetObjects().front().get(), false, true);
    while (doc.GetObjects().size() > 1) doc.Remove(doc.GetObjects().back().get());
  }
}

}  // namespace
