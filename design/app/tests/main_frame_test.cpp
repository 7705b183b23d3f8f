// The main frame after a real start-up: every command of the ribbon and the bars is handled or
// waits, disabled, for the part that owns it; the swatches follow the model and the document;
// the bars hide and come back around print preview; the zoom slider refuses a zoom the page
// cannot take; the quick-access row comes back from the settings; the font box lists what
// fontconfig has for the model's character sets; symbols arrive over the socket.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <chrono>
#include <optional>
#include <thread>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include "design/app/bar_rules.h"
#include "design/app/design_app.h"
#include "design/app/main_frame.h"
#include "design/app/tests/user_input.h"
#include "design/picture/draw_pict.h"
#include "design/app/splash_wnd.h"
#include "design/app/tests/app_test_support.h"
#include "design/document/tavik_doc.h"
#include "design/shell/tavik_app.h"
#include "design/view/object_commands.h"
#include "design/view/text_style.h"
#include "platform/base/text.h"
#include "platform/ui/menu.h"
#include "platform/gdi/font_database.h"
#include "platform/system/resources.h"
#include "platform/system/settings_store.h"
#include "platform/ui/dialog.h"
#include "platform/ui/local_server.h"
#include "platform/ui/tests/window_press.h"
#include "platform/ui/ui_runtime.h"

namespace {

namespace fs = std::filesystem;

constexpr ModelFlags Bit(int b) { return ModelFlags{1} << b; }

// Commands whose handlers belong to parts of the program still to come, by owner.
const std::map<std::string, std::vector<unsigned>>& LaterCommands() {
  static const std::map<std::string, std::vector<unsigned>> owners = {};
  return owners;
}

// The Setting tab's "Options" button opens the menu of the settings commands, the table's cell
// margins among them.
TEST(MainFrame, OptionsOpensTheSettingsMenu) {
  StartedApp run("options", Bit(23));
  ASSERT_TRUE(run.started);
  const plat::RibbonElement* options = nullptr;
  for (const plat::RibbonCategory& category : run.frame().m_wndRibbonBar.layout().categories)
    for (const plat::RibbonPanel& panel : category.panels)
      for (const plat::RibbonElement& element : panel.elements)
        if (element.id == ID_OPTIONS) options = &element;
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->kind, plat::RibbonElement::Kind::DropDown);
  ASSERT_TRUE(options->menu);
  std::vector<unsigned> items;
  for (int i = 0; i < options->menu->GetMenuItemCount(); ++i) items.push_back(unsigned(options->menu->GetMenuItemID(i)));
  EXPECT_EQ(items, (std::vector<unsigned>{ID_TEXTBOX_OPTION, ID_TABLECELL_MARGIN, ID_DEFAULT_SETTING,
                                          ID_CUSTOM_COLOR_SETTING}));
  EXPECT_FALSE(run.frame().HasCommandHandler(ID_OPTIONS));
}

TEST(MainFrame, EveryCommandIsHandledOrDisabledUntilItsOwnerArrives) {
  StartedApp run("commands", Bit(23));
  ASSERT_TRUE(run.started);
  CMainFrame& frame = run.frame();
  std::vector<unsigned> ids = frame.m_wndRibbonBar.layout().CommandIds();
  for (unsigned resource : {128u, 162u, 135u, 155u, 166u, 198u, 346u, 347u, 260u}) {
    const auto buttons = plat::ToolBar::LoadButtons(resource);
    ASSERT_TRUE(buttons) << resource;
    for (unsigned id : *buttons)
      if (id != 0 && id != 32771 && id != 32948 && std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
  }
  std::set<unsigned> later;
  for (const auto& [owner, commands] : LaterCommands()) later.insert(commands.begin(), commands.end());
  for (unsigned id : ids) {
    plat::CmdUI ui(id);
    frame.UpdateCommand(ui);
    if (frame.HasCommandHandler(id)) {
      EXPECT_EQ(later.count(id), 0u) << id << " is handled now: take it off the list";
    } else {
      EXPECT_EQ(later.count(id), 1u) << id << " has no handler and no owner";
      EXPECT_FALSE(ui.enabled()) << id;
    }
  }
  // The frame's own commands.
  for (unsigned id : {ID_FILE_NEW, IDC_ZOOM_CUSTOM, ID_EDIT_FONT, ID_ZOOM_SLIDER, ID_VIEW_COLOR_BAR, 32868u, 32869u})
    EXPECT_TRUE(frame.HasCommandHandler(id)) << id;
  plat::CmdUI disabled(ID_ALWAYS_DISABLED);
  frame.UpdateCommand(disabled);
  EXPECT_FALSE(disabled.enabled());
}


// The standard commands show the desktop theme's pictures on the ribbon (large, with the text
// under them) and on the tool bar.
TEST(MainFrame, StandardCommandsShowTheirPictures) {
  StartedApp run("pictures", Bit(23));
  ASSERT_TRUE(run.started);
  run.frame().ShowWindow(plat::SW_SHOW);
  for (unsigned id : {57600u, 57601u, 57603u, 57643u, 57644u, 57635u, 57634u, 57637u}) {
    SCOPED_TRACE(id);
    const auto buttons = run.frame().widget()->findChildren<QToolButton*>(QString::number(id));
    ASSERT_FALSE(buttons.empty());
    for (const QToolButton* button : buttons) {
      EXPECT_FALSE(button->icon().pixmap(16, 16).isNull()) << "the icon theme has the picture";
      if (button->toolButtonStyle() != Qt::ToolButtonIconOnly) {
        EXPECT_FALSE(button->text().isEmpty());
      }
    }
  }
}

// The label tools and the commands the icon themes lack (zoom, about, exit) show pictures drawn
// for them, at 16 and 32 pixels, on the bars and in the drop-downs.
TEST(MainFrame, LabelToolsShowTheirDrawnPictures) {
  StartedApp run("drawn_pictures", Bit(23));
  ASSERT_TRUE(run.started);
  run.frame().ShowWindow(plat::SW_SHOW);
  const auto painted = [](const QPixmap& picture) {
    const QImage image = picture.toImage();
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 128;
    return opaque;
  };
  // Tool bar buttons (16 px) and ribbon buttons (large ones 32 px with the text under them).
  for (unsigned id : {32803u, 32804u, 32805u, 32806u, 32807u, 32808u, 32809u, 32919u, 43017u, 32892u, 32910u, 32991u,
                      32929u, 32813u, 43019u, 32871u, 32872u, 32873u, 32874u, 32924u, 32925u, 32995u, 32876u, 32877u,
                      32797u, 32798u, 32839u, 57664u, 33057u, 33026u, 33039u, 33033u}) {
    SCOPED_TRACE(id);
    const auto buttons = run.frame().widget()->findChildren<QToolButton*>(QString::number(id));
    ASSERT_FALSE(buttons.empty());
    for (const QToolButton* button : buttons) {
      const QIcon icon = button->icon();
      ASSERT_FALSE(icon.isNull());
      for (const int size : {16, 32}) {
        const QPixmap picture = icon.pixmap(size, size);
        EXPECT_EQ(picture.size(), QSize(size, size));
        EXPECT_GT(painted(picture), size / 2) << "a picture, not an empty square, at " << size;
      }
      if (button->toolButtonStyle() != Qt::ToolButtonIconOnly) {
        EXPECT_FALSE(button->text().isEmpty());
      }
    }
  }
  // The drop-downs' items: the shapes and the main button's Exit.
  const auto itemIcon = [&](unsigned dropDown, unsigned item) {
    for (QToolButton* button : run.frame().widget()->findChildren<QToolButton*>(QString::number(dropDown))) {
      if (!button->menu()) continue;
      emit button->menu()->aboutToShow();
      for (QAction* action : button->menu()->actions())
        if (action->data().toUInt() == item) return action->icon();
    }
    return QIcon();
  };
  EXPECT_GT(painted(itemIcon(33026, 32803).pixmap(16, 16)), 16);
  EXPECT_GT(painted(itemIcon(0, 57665).pixmap(16, 16)), 16);

  // The small buttons keep their texts beside the pictures while the ribbon has room, and show
  // the pictures alone (the text in the tip) when the window is too narrow for them.
  const auto textOptions = [&] {
    for (QToolButton* button : run.frame().widget()->findChildren<QToolButton*>("33057"))
      if (button->menu()) return button;
    return static_cast<QToolButton*>(nullptr);
  };
  ASSERT_NE(textOptions(), nullptr);
  run.frame().MoveWindow({0, 0, 1900, 900});
  run.app->PumpMessages();
  EXPECT_EQ(textOptions()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
  run.frame().MoveWindow({0, 0, 1000, 900});
  run.app->PumpMessages();
  EXPECT_EQ(textOptions()->toolButtonStyle(), Qt::ToolButtonIconOnly);
  EXPECT_EQ(textOptions()->toolTip(), "Text Options");
  // A command with a prompt: on the ribbon its tip says the short name, then what the command
  // does; on the classic tool bar the short name.
  const auto tips = [&](unsigned id) {
    std::set<QString> found;
    for (QToolButton* button : run.frame().widget()->findChildren<QToolButton*>(QString::number(id)))
      found.insert(button->toolTip());
    return found;
  };
  EXPECT_EQ(tips(32932), (std::set<QString>{"Tape Mode", "Tape Mode\nMake a new file in Tape Mode"}));
}

TEST(MainFrame, SwatchesFollowTheModelAndTheDocument) {
  struct Case {
    ModelFlags model;
    std::vector<unsigned> shown, hidden;
  } cases[] = {
      {Bit(23), {32844, 32845, 32843, 32853, 32855, 32879, 32856, 33020, 33021, 33022},
       {33000, 33001, 33008, 33002, 33003, 33009, 32857, 33023, 33024, 33025}},
      {Bit(24), {32844, 32843, 32853, 32879, 33001, 33003, 32856}, {32845, 32855, 33008, 33009, 32857}},
      {Bit(25), {32844, 32845, 32853, 33008, 33003, 33009, 32857}, {32843, 32855, 32879, 32856}},
      {Bit(32), {33023, 33024, 33025, 32844, 32853, 32879, 33001, 33008, 33003, 32856}, {32845, 32843, 32855, 33020}},
      {Bit(22), {32844, 32845, 32843, 32853, 32855, 32879, 32857}, {32856, 33023}},
  };
  for (const Case& c : cases) {
    StartedApp run("swatches", c.model);
    ASSERT_TRUE(run.started);
    CColorBar& bar = run.frame().m_wndColorBar;
    for (unsigned id : c.shown) EXPECT_TRUE(bar.IsControlShown(id)) << std::hex << c.model << std::dec << " " << id;
    for (unsigned id : c.hidden) EXPECT_FALSE(bar.IsControlShown(id)) << std::hex << c.model << std::dec << " " << id;
    // The current colour carries the mark.
    EXPECT_TRUE(bar.GetSwatch(32840)->m_marked);
    EXPECT_FALSE(bar.GetSwatch(32841)->m_marked);
  }
}

TEST(MainFrame, StartupAlignmentMovesAColourTheModelLacksToBlack) {
  StartedApp run("alignment", Bit(23));
  ASSERT_TRUE(run.started);
  CMainFrame& frame = run.frame();
  CDocumentView* view = frame.GetActiveView();
  struct Case {
    ModelFlags model;
    int current, after;
    bool processSwatches;
  } cases[] = {{Bit(23), 27, 1, true}, {Bit(23), 26, 26, true}, {Bit(22), 5, 5, false}, {Bit(22), 12, 1, false},
               {Bit(25), 10, 1, false}, {Bit(16), 9, 1, true}, {Bit(16), 6, 6, true}};
  for (const Case& c : cases) {
    frame.m_wndColorBar.ShowColorButtons();
    view->SetCurColor(c.current);
    frame.AlignColorBarWithModel(c.model);
    EXPECT_EQ(view->GetCurColor(), c.after) << std::hex << c.model << std::dec << " " << c.current;
    EXPECT_EQ(frame.m_wndColorBar.AreColorButtonsShown(), c.processSwatches) << std::hex << c.model;
  }
  // The cut-shape bar's command follows the model.
  for (ModelFlags model : {Bit(3), Bit(23)}) {
    theApp().m_modelFlags = model;
    plat::CmdUI ui(ID_VIEW_CUTSHAPE_BAR);
    frame.UpdateCommand(ui);
    EXPECT_EQ(ui.enabled(), model != Bit(3));
  }
}

TEST(MainFrame, ToolPaneMarksAndOutputMode) {
  StartedApp run("tool_pane", Bit(23));
  ASSERT_TRUE(run.started);
  CMainFrame& frame = run.frame();
  CDocumentView* view = frame.GetActiveView();
  CColorBar& bar = frame.m_wndColorBar;
  theApp().m_colorTable[37] = RGB(255, 255, 0);
  theApp().m_colorTable[38] = RGB(200, 200, 200);

  struct Case {
    int current;
    bool processShown;
    unsigned marked;
  } cases[] = {{2, false, 32841}, {15, false, 32856}, {15, true, 1774}, {11, false, 32856}, {40, false, 33025},
               {30, false, 0}};
  for (const Case& c : cases) {
    view->SetCurColor(c.current);
    if (c.processShown) bar.ShowColorButtons();
    else bar.HideColorButtons();
    frame.UpdateToolPane(theApp().GetColorRgb(0), nullptr, view);
    for (int i = 0; i <= 40; ++i) {
      if (CColorSwatch* s = frame.m_swatches[std::size_t(i)]) {
        EXPECT_EQ(s->m_marked, s->GetDlgCtrlID() == c.marked) << c.current << " swatch " << s->GetDlgCtrlID();
      }
    }
  }
  // Custom colours take a label that stands out from them.
  EXPECT_EQ(frame.m_swatches[38]->m_text, u"1");
  EXPECT_EQ(frame.m_swatches[38]->m_textColor, RGB(255, 255, 255));
  EXPECT_EQ(frame.m_swatches[39]->m_textColor, RGB(0, 0, 0));
  EXPECT_EQ(frame.m_swatches[0]->m_text, u"Tape");

  // Cut only: a shown colour bar goes; a hidden one is updated all the same.
  CTavikDoc* doc = frame.GetDocument();
  doc->m_outputMode = 2;
  view->SetCurColor(3);
  frame.UpdateToolPane(theApp().GetColorRgb(0), doc, view);
  EXPECT_FALSE(bar.IsShownFlag());
  EXPECT_FALSE(frame.m_swatches[3]->m_marked);
  frame.UpdateToolPane(theApp().GetColorRgb(0), doc, view);
  EXPECT_TRUE(frame.m_swatches[3]->m_marked);
  plat::CmdUI ui(ID_VIEW_COLOR_BAR);
  frame.UpdateCommand(ui);
  EXPECT_FALSE(ui.enabled());
  doc->m_outputMode = 4;
  frame.OnViewColorBar();
  frame.UpdateCommand(ui);
  EXPECT_TRUE(ui.enabled());
  EXPECT_EQ(ui.checked(), 1);
}

// Records the texts the status bar's edit panes showed when they were painted.
class PaintedTexts : public QObject {
 public:
  explicit PaintedTexts(QWidget* bar) {
    for (QLineEdit* edit : bar->findChildren<QLineEdit*>()) edit->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      if (auto* edit = qobject_cast<QLineEdit*>(watched)) texts.insert(edit->text().toStdU16String());
    return false;
  }
  std::set<std::u16string> texts;
};

// Both texts are painted before the call returns, while the mouse is still moving and no event
// loop has come round.
TEST(MainFrame, StatusTextsByTextOrStringIdShowAtOnce) {
  StartedApp run("status_texts", Bit(23));
  ASSERT_TRUE(run.started);
  CMainFrame& frame = run.frame();
  QCoreApplication::processEvents();
  const struct {
    std::function<void()> set;
    unsigned pane;
    std::u16string text;
  } cases[] = {{[&] { frame.SetObjectSizeText(u"X=12.5 Y=3.0"); }, ID_STATUS_SIZE, u"X=12.5 Y=3.0"},
               {[&] { frame.SetCursorPositionText(34055u); }, ID_STATUS_CURSOR, u"Tape"},
               {[&] { frame.SetObjectSizeText(34055u); }, ID_STATUS_SIZE, u"Tape"},
               {[&] { frame.SetCursorPositionText(u"X=1.0 Y=2.0"); }, ID_STATUS_CURSOR, u"X=1.0 Y=2.0"}};
  for (const auto& c : cases) {
    PaintedTexts painted(frame.m_wndStatusBar.widget());
    c.set();
    EXPECT_EQ(frame.m_wndStatusBar.GetPaneText(c.pane), c.text);
    EXPECT_TRUE(painted.texts.count(c.text)) << plat::ToUtf8(c.text) << " waits for the next paint";
  }
}

TEST(MainFrame, BarsHideAndComeBackAroundPreview) {
  StartedApp run("show_bars", Bit(23));
  ASSERT_TRUE(run.started);
  CMainFrame& frame = run.frame();
  frame.m_wndColorBar.ShowColorButtons();
  frame.m_wndSideBar2.ShowBar(false);
  frame.ShowBars(0);
  frame.ShowBars(0);
  for (plat::ControlBar* bar : std::initializer_list<plat::ControlBar*>{&frame.m_wndStatusBar, &frame.m_wndColorBar,
                                                                       &frame.m_wndSideBar1, &frame.m_wndSideBar2})
    EXPECT_FALSE(bar->IsShownFlag());
  frame.ShowBars(1);
  EXPECT_FALSE(frame.m_wndStatusBar.IsShownFlag()) << "two hides need two restores";
  frame.ShowBars(1);
  EXPECT_TRUE(frame.m_wndStatusBar.IsShownFlag());
  EXPECT_TRUE(frame.m_wndColorBar.IsShownFlag());
  EXPECT_TRUE(frame.m_wndSideBar1.IsShownFlag());
  EXPECT_FALSE(frame.m_wndSideBar2.IsShownFlag());
  EXPECT_TRUE(frame.m_wndColorBar.AreColorButtonsShown());
}

// The text bar's command leaves the bar as it is and only carries its check mark.
TEST(MainFrame, TextBarCommandOnlyShowsTheBarsState) {
  StartedApp run("text_bar", Bit(23));
  ASSERT_TRUE(run.started);
  CMainFrame& frame = run.frame();
  for (const bool shown : {false, true}) {
    frame.m_wndTextBar.ShowBar(shown);
    EXPECT_TRUE(frame.RouteCommand(ID_VIEW_TEXT_BAR)) << "handled, so it is not greyed";
    EXPECT_EQ(frame.m_wndTextBar.IsShownFlag(), shown);
    plat::CmdUI ui(ID_VIEW_TEXT_BAR);
    frame.UpdateCommand(ui);
    EXPECT_EQ(ui.checked(), shown ? 1 : 0);
  }
}

// The cell-alignment panel comes up only when asked with 0.
TEST(MainFrame, CellAlignPanelShowsOnlyForZero) {
  StartedApp run("cell_align_panel", Bit(23));
  ASSERT_TRUE(run.started);
  CMainFrame& frame = run.frame();
  frame.ShowCellAlignPanel(1, {10, 10});
  EXPECT_FALSE(frame.m_wndCellAlign.IsWindowVisible());
  EXPECT_FALSE(frame.m_wndCellAlign.IsWindowEnabled());
  frame.ShowCellAlignPanel(0, {10, 10});
  EXPECT_TRUE(frame.m_wndCellAlign.IsWindowVisible());
  EXPECT_TRUE(frame.m_wndCellAlign.IsWindowEnabled());
}

// The ribbon's Ruler command hides both rulers and shows them again; it is checked while both show.
TEST(MainFrame, RulerCommandShowsAndHidesBothRulers) {
  StartedApp run("ruler", Bit(23));
  ASSERT_TRUE(run.started);
  CMainFrame& frame = run.frame();
  for (const bool shown : {false, true}) {
    ASSERT_TRUE(frame.RouteCommand(ID_VIEW_RULER));
    EXPECT_EQ(frame.m_wndRuler.IsShownFlag(), shown);
    EXPECT_EQ(frame.m_wndRulerVert.IsShownFlag(), shown);
    plat::CmdUI ui(ID_VIEW_RULER);
    frame.UpdateCommand(ui);
    EXPECT_EQ(ui.checked(), shown ? 1 : 0);
  }
  frame.m_wndRulerVert.ShowBar(false);
  plat::CmdUI ui(ID_VIEW_RULER);
  frame.UpdateCommand(ui);
  EXPECT_EQ(ui.checked(), 0) << "checked only while both rulers show";
}

TEST(MainFrame, ZoomSliderRefusesAZoomThePageCannotTake) {
  StartedApp run("zoom", Bit(23));
  ASSERT_TRUE(run.started);
  CMainFrame& frame = run.frame();
  CTavikDoc* doc = frame.GetDocument();
  doc->m_pageLengthMm = 3000;
  doc->m_pageWidthMm = 100;
  struct Case {
    int position;
    int zoom;      // what the document shows afterwards
    int slider;    // where the slider ends
  } cases[] = {{60, 200, 60}, {80, 200, 60}, {70, 200, 60}, {15, 25, 10}, {0, 10, 0}};
  for (const Case& c : cases) {
    frame.m_wndStatusBar.SetSliderPos(ID_ZOOM_SLIDER, c.position);
    frame.OnZoomSlider();
    EXPECT_EQ(doc->m_zoom, c.zoom) << c.position;
    EXPECT_EQ(frame.m_wndStatusBar.GetSliderPos(ID_ZOOM_SLIDER), c.slider) << c.position;
  }
  EXPECT_EQ(frame.m_wndStatusBar.GetPaneText(ID_STATUS_ZOOM_RATE), u"10%");
  EXPECT_EQ(frame.m_wndRibbonBar.GetComboText(IDC_ZOOM_CUSTOM), u"10%");
  EXPECT_EQ(frame.m_wndToolBar.GetComboText(IDC_TOOLBAR_ZOOM), u"10%");

  // On a page so large that 400 % does not fit, the zoom boxes offer 10 % to 200 % only (with the
  // zoom in force).
  frame.SetZoomText();
  const std::vector<std::u16string> upTo200 = {u"10%", u"25%", u"50%", u"75%", u"100%", u"150%", u"200%"};
  EXPECT_EQ(frame.m_wndRibbonBar.GetComboItems(IDC_ZOOM_CUSTOM), upTo200);
  EXPECT_EQ(frame.m_wndToolBar.GetComboItems(IDC_TOOLBAR_ZOOM), upTo200);
  doc->m_pageLengthMm = 100;
  frame.SetZoomText();
  EXPECT_EQ(frame.m_wndRibbonBar.GetComboItems(IDC_ZOOM_CUSTOM).back(), u"800%");
  doc->m_pageLengthMm = 3000;
  frame.SetZoomText();

  // The zoom boxes take "<n>%" texts the same way.
  // The slider shows a zoom that is no step in its middle.
  struct Text {
    std::u16string text;
    int zoom, slider;
  } texts[] = {{u"150%", 150, 50}, {u"800%", 150, 50}, {u"33%", 33, 40}, {u"abc", 33, 40}, {u"0%", 33, 40}};
  for (const Text& t : texts) {
    frame.ApplyZoomText(t.text);
    EXPECT_EQ(doc->m_zoom, t.zoom) << plat::ToUtf8(t.text);
    EXPECT_EQ(frame.m_wndStatusBar.GetSliderPos(ID_ZOOM_SLIDER), t.slider) << plat::ToUtf8(t.text);
    EXPECT_EQ(frame.m_wndRibbonBar.GetComboText(IDC_ZOOM_CUSTOM), plat::Format(u"%d%%", t.zoom));
    EXPECT_EQ(frame.m_wndToolBar.GetComboText(IDC_TOOLBAR_ZOOM), plat::Format(u"%d%%", t.zoom));
  }
  // A zoom shown that the page cannot take (a label's stored one) becomes no item of the box.
  frame.ShowZoom(800);
  const std::vector<std::u16string> items = frame.m_wndRibbonBar.GetComboItems(IDC_ZOOM_CUSTOM);
  EXPECT_EQ(std::count(items.begin(), items.end(), u"800%"), 0);
}

// The ribbon's zoom box is a list: choosing an item with the keys on the View tab zooms to it and
// logs the box's command.
TEST(MainFrame, TheRibbonZoomBoxZoomsToTheChosenItemAndLogsIt) {
  StartedApp run("zoom_box", Bit(23));
  ASSERT_TRUE(run.started);
  CMainFrame& frame = run.frame();
  CTavikDoc* doc = frame.GetDocument();
  // A page every zoom fits.
  doc->m_pageLengthMm = doc->m_pageWidthMm = 50;
  QComboBox* box = nullptr;
  for (QComboBox* c : frame.widget()->findChildren<QComboBox*>(QString::number(IDC_ZOOM_CUSTOM)))
    if (qobject_cast<QToolBar*>(c->parentWidget()) == nullptr) box = c;
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->isEditable());
  QTabWidget* tabs = nullptr;
  for (QWidget* p = box->parentWidget(); p != nullptr && tabs == nullptr; p = p->parentWidget())
    tabs = qobject_cast<QTabWidget*>(p);
  ASSERT_NE(tabs, nullptr);
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->widget(i)->isAncestorOf(box)) plat::test::PressAt(tabs->tabBar(), tabs->tabBar()->tabRect(i).center());
  run.app->PumpMessages(3);
  ASSERT_TRUE(box->isVisible());
  const std::u16string before = frame.m_wndRibbonBar.GetComboText(IDC_ZOOM_CUSTOM);
  ASSERT_EQ(before, plat::Format(u"%d%%", doc->m_zoom));
  QTest::keyClick(box, Qt::Key_Down);
  run.app->PumpMessages(3);
  const int chosen = plat::ParseInt(frame.m_wndRibbonBar.GetComboText(IDC_ZOOM_CUSTOM));
  EXPECT_NE(frame.m_wndRibbonBar.GetComboText(IDC_ZOOM_CUSTOM), before);
  EXPECT_EQ(doc->m_zoom, chosen);
  EXPECT_EQ(frame.m_wndStatusBar.GetPaneText(ID_STATUS_ZOOM_RATE), plat::Format(u"%d%%", chosen));
  std::ifstream in(theApp().m_commandLog.FilePath(plat::GetLocalTime()), std::ios::binary);
  const std::string log{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(log.find(",IDC_ZOOM_CUSTOM,"), std::string::npos) << log;
}

// The ribbon's Cut Shapes drop-down is off on a label split into strips, and Cutting Tools on a
// label that prints; both are on otherwise.
TEST(MainFrame, TheCutDropDownsFollowTheLabelsStripsAndOutput) {
  StartedApp run("cut_menus", Bit(23));
  ASSERT_TRUE(run.started);
  CMainFrame& frame = run.frame();
  CTavikDoc* doc = frame.GetDocument();
  QToolButton* shapes = RibbonButton(frame, kRibbonCutShapes);
  QToolButton* tools = RibbonButton(frame, 33034);
  ASSERT_NE(shapes, nullptr);
  ASSERT_NE(tools, nullptr);
  struct Case {
    int layoutMode, outputMode;
    bool shapesOn, toolsOn;
  } cases[] = {{0, 1, true, false}, {1, 1, false, false}, {0, 2, true, true}, {1, 2, false, true}, {0, 4, true, false}};
  for (const Case& c : cases) {
    doc->m_layoutMode = c.layoutMode;
    doc->m_outputMode = c.outputMode;
    frame.OnIdleUpdateCmdUI();
    EXPECT_EQ(shapes->isEnabled(), c.shapesOn) << c.layoutMode << " " << c.outputMode;
    EXPECT_EQ(tools->isEnabled(), c.toolsOn) << c.layoutMode << " " << c.outputMode;
  }
}

void StoreQuickAccess(std::uint32_t count, const std::vector<std::uint8_t>& bytes) {
  // The key is named by the program's resources.
  plat::SetProgramResources(plat::Resources::Load(u"Eng"));
  plat::RegKey key;
  ASSERT_EQ(plat::RegKey::Create(plat::Hive::CurrentUser, CTavikRibbonBar::QuickAccessKeyPath(), key),
            plat::RegStatus::Success);
  key.SetDword(u"QATvolume", count);
  key.SetBinary(u"QuickAccessToolBar", bytes.data(), bytes.size());
}

TEST(MainFrame, QuickAccessRowComesBackFromTheSettings) {
  // 57601 and 32839: bytes 0x01 0xE1 0 0 0x47 0x80 0 0, sum 0x1A9.
  const std::vector<std::uint8_t> good = {0x01, 0xE1, 0, 0, 0x47, 0x80, 0, 0, 0xA9, 0x01};
  std::vector<std::uint8_t> badSum = good;
  badSum[8] ^= 1;
  const std::vector<unsigned> defaults = {57603, 57643, 57644, 57609, 33066, 32839};
  struct Case {
    std::uint32_t count;
    std::vector<std::uint8_t> bytes;
    std::vector<unsigned> row;
  } cases[] = {{2, good, {57601, 32839}}, {2, badSum, defaults}, {3, good, defaults}, {0, {0, 0}, {}}};
  for (const Case& c : cases) {
    StartedApp run("quick_access", Bit(23), 0x7FFFF, [&c] { StoreQuickAccess(c.count, c.bytes); });
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.frame().m_wndRibbonBar.GetQuickAccessCommands(), c.row) << c.count;
  }
}

TEST(MainFrame, FontBoxListsWhatFontconfigHasForTheModel) {
  const std::set<std::u16string> all = FcFamilies(":outline=true");
  const std::set<std::u16string> japanese = FcFamilies(":outline=true:lang=ja");
  ASSERT_FALSE(all.empty());
  struct Case {
    std::uint32_t charsets;
    const std::set<std::u16string>* pool;
  } cases[] = {{0x7FFFF, &all}, {1u << 11, &japanese}, {0, nullptr}};
  for (const Case& c : cases) {
    StartedApp run("fonts", Bit(23), c.charsets);
    ASSERT_TRUE(run.started);
    std::vector<std::u16string> names;
    run.frame().m_wndRibbonBar.GetFontNameList(names);
    const std::set<std::u16string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), names.size()) << "each family once";
    if (!c.pool) {
      EXPECT_TRUE(names.empty());
      continue;
    }
    for (const auto& name : names) {
      EXPECT_EQ(c.pool->count(name), 1u) << plat::ToUtf8(name);
      EXPECT_NE(name.front(), u'@');
    }
    // Every family fontconfig has for those sets is offered (in one of its names).
    EXPECT_GE(names.size(), c.pool == &japanese ? 2u : 4u);
  }
}

TEST(MainFrame, FontBoxShowsKnownNamesOnly) {
  StartedApp run("font_box", Bit(23));
  ASSERT_TRUE(run.started);
  CTavikRibbonBar& ribbon = run.frame().m_wndRibbonBar;
  std::vector<std::u16string> names;
  ribbon.GetFontNameList(names);
  ASSERT_FALSE(names.empty());
  ribbon.SetFontName(names.front());
  EXPECT_EQ(run.frame().GetRibbonFontName(), names.front());
  ribbon.SetFontName(u"No Such Font");
  EXPECT_EQ(run.frame().GetRibbonFontName(), names.front());
  // A face that label files name shows as the first installed family that stands in for it.
  std::u16string standIn;
  for (std::u16string_view family : plat::FontDatabase::SubstituteFamilies(u"Arial"))
    if (standIn.empty() && std::find(names.begin(), names.end(), family) != names.end()) standIn = family;
  ASSERT_FALSE(standIn.empty()) << "no stand-in for Arial installed";
  ribbon.SetFontName(u"Arial");
  EXPECT_EQ(run.frame().GetRibbonFontName(), standIn);
  ribbon.SetFontName(u"Times New Roman Nonexistent");
  EXPECT_EQ(run.frame().GetRibbonFontName(), standIn);
  ribbon.SetFontName(u"");
  EXPECT_EQ(run.frame().GetRibbonFontName(), u"");
}

std::vector<std::uint8_t> Payload(const fs::path& folder, const std::string& name) {
  std::ifstream in(folder / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Sends a record from another thread while this one runs the message loop; the answer byte.
int Send(CTavikDesignApp& app, const std::vector<std::uint8_t>& payload) {
  std::optional<std::vector<std::uint8_t>> answer;
  bool done = false;
  std::thread client([&] {
    answer = plat::SendLocalMessage(CMainFrame::SymbolSocketPath(int(::getpid())), payload);
    done = true;
  });
  for (int i = 0; i < 500 && !done; ++i) {
    app.PumpMessages(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  client.join();
  return answer && !answer->empty() ? (*answer)[0] : -1;
}

TEST(MainFrame, SymbolRecordsArriveOverTheSocketAndBecomeOutlinePictures) {
  StartedApp run("symbols", Bit(23));
  ASSERT_TRUE(run.started);
  const fs::path folder = run.store.folder() / "payloads";
  ASSERT_EQ(std::system(("python3 '" + std::string(TAVIK_APP_TEST_DIR) + "/make_symbol_payloads.py' '" + folder.string() + "'").c_str()), 0);
  CMainFrame& frame = run.frame();
  CTavikDoc& doc = *frame.GetDocument();
  const std::size_t before = doc.GetObjectPointers().size();

  ASSERT_EQ(Send(*run.app, Payload(folder, "square.1.bin")), 1);
  run.app->PumpMessages(3);
  ASSERT_EQ(doc.GetObjectPointers().size(), before + 1);
  const auto* square = dynamic_cast<const CDrawPict*>(doc.GetObjectPointers().back());
  ASSERT_NE(square, nullptr);
  EXPECT_EQ(square->m_outline.points, (std::vector<plat::Point>{{0, 0}, {100, 0}, {100, 100}, {0, 100}}));
  EXPECT_EQ(square->m_outline.types, (std::vector<std::uint8_t>{6, 2, 2, 3}));
  EXPECT_EQ(square->m_rcPosition.Width(), 100);
  // The frame's record is consumed by the view.
  EXPECT_EQ(frame.m_receivedSymbol.count, 0);

  // A refused record adds nothing.
  EXPECT_EQ(Send(*run.app, Payload(folder, "one_point_too_many.0.bin")), 0);
  run.app->PumpMessages(3);
  EXPECT_EQ(doc.GetObjectPointers().size(), before + 1);
  ASSERT_EQ(Send(*run.app, Payload(folder, "most_points.1.bin")), 1);
  run.app->PumpMessages(3);
  ASSERT_EQ(doc.GetObjectPointers().size(), before + 2);
  const auto* most = dynamic_cast<const CDrawPict*>(doc.GetObjectPointers().back());
  ASSERT_NE(most, nullptr);
  ASSERT_EQ(most->m_outline.points.size(), std::size_t(kSymbolMaxPoints));
  EXPECT_EQ(most->m_outline.points.back(), (plat::Point{kSymbolMaxPoints - 1, -(kSymbolMaxPoints - 1)}));
}

// Shown only when enabled and only once; with no main frame its timer closes it and asks nobody
// for a new label.
TEST(Splash, ShowsOnceWhenEnabledAndClosesWithoutAFrame) {
  ASSERT_EQ(plat::Application::Current(), nullptr);
  // The picture comes from the program's resources, which a start would load.
  plat::SetProgramResources(plat::Resources::Load(u"Eng"));
  CSplashWnd::EnableSplashScreen(false);
  CSplashWnd::ShowSplashScreen(nullptr);
  EXPECT_EQ(CSplashWnd::c_pSplashWnd, nullptr) << "not enabled";
  CSplashWnd::EnableSplashScreen(true);
  CSplashWnd::SetPostFileNew(true);
  CSplashWnd::ShowSplashScreen(nullptr);
  CSplashWnd* shown = CSplashWnd::c_pSplashWnd;
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->IsWindowVisible());
  CSplashWnd::ShowSplashScreen(nullptr);
  EXPECT_EQ(CSplashWnd::c_pSplashWnd, shown) << "a second one";
  shown->OnTimer(1);
  EXPECT_EQ(CSplashWnd::c_pSplashWnd, nullptr);
  CSplashWnd::SetPostFileNew(false);
  CSplashWnd::EnableSplashScreen(false);
}

TEST(Splash, SwallowsPressesWhileShownAndAsksForANewLabelWhenItGoes) {
  StartedApp run("splash", Bit(23));
  ASSERT_TRUE(run.started);
  const unsigned presses[] = {plat::WM_KEYDOWN, plat::WM_SYSKEYDOWN, plat::WM_LBUTTONDOWN, plat::WM_RBUTTONDOWN,
                              plat::WM_MBUTTONDOWN, plat::WM_NCLBUTTONDOWN, plat::WM_NCRBUTTONDOWN, plat::WM_NCMBUTTONDOWN};
  const unsigned others[] = {plat::WM_KEYUP, plat::WM_LBUTTONUP, plat::WM_MOUSEMOVE, plat::WM_COMMAND, plat::WM_TIMER};
  for (unsigned m : presses) EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage({nullptr, m, 0, 0})) << "no splash " << m;

  CSplashWnd::EnableSplashScreen(true);
  CSplashWnd::ShowSplashScreen(nullptr);
  ASSERT_NE(CSplashWnd::c_pSplashWnd, nullptr);
  EXPECT_EQ(CSplashWnd::c_pSplashWnd->GetClientRect().Width(), 480);
  for (unsigned m : presses) EXPECT_TRUE(CSplashWnd::PreTranslateAppMessage({nullptr, m, 0, 0})) << m;
  for (unsigned m : others) EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage({nullptr, m, 0, 0})) << m;

  // The timer closes it; with the post flag the frame gets File New, which replaces the label.
  CTavikDoc* before = run.frame().GetDocument();
  CSplashWnd::SetPostFileNew(true);
  CSplashWnd::c_pSplashWnd->OnTimer(1);
  EXPECT_EQ(CSplashWnd::c_pSplashWnd, nullptr);
  {
    // With a bound printer the new label's page setup follows; it is cancelled here.
    plat::ScopedModalDialogHook hook([](plat::Dialog& d) { d.EndDialog(plat::IDCANCEL); });
    run.app->PumpMessages(5);
  }
  EXPECT_NE(run.frame().GetDocument(), before);
  CSplashWnd::SetPostFileNew(false);
  CSplashWnd::EnableSplashScreen(false);
}

}  // namespace

namespace {

TEST(MainFrame, TheLabelShowsInTheLayoutView) {
  StartedApp run("layoutview", Bit(23));
  ASSERT_TRUE(run.started);
  CTavikView* view = run.frame().GetLayoutView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(run.frame().GetActiveView(), view);
  EXPECT_EQ(view->GetDocument()->m_zoom, int(view->GetZoom()));
  const plat::Point inside = view->DocToClient(plat::Point{10, 10});
  EXPECT_EQ(view->ScreenPicture().GetPixel(inside.x, inside.y), 0x808080u) << "the page";
}

}  // namespace
